#pragma once

#include "app/models/customer.h"

#include <QWidget>

class QLineEdit;
class QVBoxLayout;

namespace pdv {

class CustomerSearch;

// The customers screen, body 2 of the home shell: nothing is listed until two characters are
// typed; the contacts found show as cards whose name opens the customer's details.
class CustomerShow : public QWidget
{
    Q_OBJECT

public:
    explicit CustomerShow(QWidget *parent = nullptr);

    const CustomerSearch &search() const { return *m_search; }
    QLineEdit *searchField() const { return m_searchField; }

private:
    QWidget *buildHeader();
    void buildContent();
    QWidget *customerCard(const Customer &customer);

    CustomerSearch *m_search;
    QLineEdit *m_searchField;
    QWidget *m_content;
    QVBoxLayout *m_contentLayout;
};

} // namespace pdv
