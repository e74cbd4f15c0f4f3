#pragma once

#include "app/models/payment.h"
#include "ui/alert_dialog.h"

#include <QJsonArray>
#include <QList>
#include <qcoro/qcorotask.h>

class QTableWidget;

namespace pdv {

namespace ui {
class Overlay;
} // namespace ui

// One professional's totals by payment method. The methods' names are asked for each time the
// dialog opens; until they arrive, and when they cannot be loaded, the lines show the amounts
// alone.
class DetailsModal : public ui::AlertDialog
{
    Q_OBJECT

public:
    static constexpr int dialogWidth = 520;
    static constexpr int rowHeight = 40;
    static constexpr int headerHeight = 44;
    static constexpr int visibleRows = 8;

    enum Column
    {
        methodColumn,
        amountColumn,
        columnCount,
    };

    DetailsModal(QJsonArray payments, const QString &professionalName, QWidget *parent = nullptr);

    // Shows a new dialog over the window; "Fechar" or a tap beside it closes it.
    static ui::Overlay *open(QJsonArray payments, QString professionalName);

    const QList<Payment> &paymentMethods() const { return m_paymentMethods; }
    QTableWidget *table() const { return m_table; }

signals:
    void finished();

private:
    QCoro::Task<> fetchPaymentMethods();
    void rebuild();

    QJsonArray m_payments;
    QList<Payment> m_paymentMethods;
    QTableWidget *m_table;
};

} // namespace pdv
