#pragma once

#include <QLineEdit>

namespace pdv {

// The customer search field: the hint "Pesquisar" behind a search icon.
class CustomerSearchField : public QLineEdit
{
    Q_OBJECT

public:
    explicit CustomerSearchField(QWidget *parent = nullptr);
};

} // namespace pdv
