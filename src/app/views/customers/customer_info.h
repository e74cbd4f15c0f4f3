#pragma once

#include "ui/alert_dialog.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

class QHBoxLayout;

namespace pdv {

struct CustomerInfoTexts;

namespace ui {
class Overlay;
} // namespace ui

// One customer's record and last sales in the unit, loaded from the backend as the raw contact.
// A sale's magnifier opens the sale's details.
class CustomerInfo : public ui::AlertDialog
{
    Q_OBJECT

public:
    static constexpr int maximumContentHeight = 500;

    explicit CustomerInfo(qint64 customerId, QWidget *parent = nullptr);

    // Shows a new dialog over the window; it loads the contact at once.
    static ui::Overlay *open(qint64 customerId);

    qint64 customerId() const { return m_customerId; }
    // The contact as the backend sent it; empty until it arrives.
    const QJsonObject &customerDetails() const { return m_customerDetails; }

signals:
    void finished();

private:
    QCoro::Task<> fetchCustomerDetails();
    void rebuild();
    QWidget *buildLeftColumn(const CustomerInfoTexts &texts);
    QWidget *buildRightColumn(const CustomerInfoTexts &texts);

    qint64 m_customerId;
    QJsonObject m_customerDetails;
    QHBoxLayout *m_columns;
};

} // namespace pdv
