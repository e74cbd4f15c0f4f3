#pragma once

#include "app/models/customer.h"

#include <QWidget>

namespace pdv {

// The line under a customer's name: an identity-card icon and the tax number, an e-mail icon
// and the address, a phone icon and the number, each pair only when its text is not empty.
class CustomerContactLine : public QWidget
{
    Q_OBJECT

public:
    explicit CustomerContactLine(const Customer &customer, QWidget *parent = nullptr);
};

} // namespace pdv
