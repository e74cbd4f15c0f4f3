#pragma once

#include "app/logic/payment_session.h"
#include "app/logic/posted_sale.h"
#include "app/models/payment.h"
#include "ui/alert_dialog.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QGridLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace pdv {

class SalesController;

namespace ui {
class MoneyField;
class Overlay;
} // namespace ui

// "EFETUAR PAGAMENTO DO PEDIDO DE VENDA": the payments of one cart, method by method, until
// nothing is due; "Finalizar venda" hands the sale to the sales controller and closes at once.
// The cart itself is never changed here.
class SalesModal : public ui::AlertDialog
{
    Q_OBJECT

public:
    // Called once the sale has been handed over, with its post: the task ends true once the
    // backend has the sale, false when the post failed.
    using Completion = std::function<void(QCoro::Task<bool> posting)>;

    // attempts: what the cart's screen knows of the cart's earlier posts; none for a cart that
    // was never posted before.
    SalesModal(Completion onComplete, const Cart &cart, qint64 salesmanId, qint64 operatorId,
               qint64 cashierId, std::optional<qint64> customerId,
               std::shared_ptr<SaleAttempts> attempts = nullptr, QWidget *parent = nullptr);

    // Shows a new dialog over the window.
    static ui::Overlay *open(Completion onComplete, const Cart &cart, qint64 salesmanId,
                             qint64 operatorId, qint64 cashierId, std::optional<qint64> customerId,
                             std::shared_ptr<SaleAttempts> attempts = nullptr);

    const PaymentSession &session() const { return m_session; }
    ui::MoneyField *amountField() const { return m_amount; }
    // The button of the method of that name, once the methods have arrived.
    QPushButton *methodButton(const QString &name) const;
    QPushButton *finishButton() const { return m_finish; }

signals:
    // "Finalizar venda" and "Cancelar" both close the dialog.
    void finished();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildAmountArea();
    QWidget *buildSummary();
    QCoro::Task<> fetchPaymentMethods();
    void showMethods();
    void refresh();
    void showPayments();
    void press(const Payment &method);
    void record(const Payment &method, Money amount, const QString &parcels,
                const QString &nsu = QString());
    void removePayment(qsizetype index);
    void proposeRemaining();
    void finish();

    Completion m_onComplete;
    // "Finalizar venda" hands the sale over once; a second press before the dialog has gone
    // does nothing.
    bool m_handedOver = false;
    PaymentSession m_session;
    qint64 m_salesmanId;
    qint64 m_cashierId;
    std::optional<qint64> m_customerId;
    std::shared_ptr<SalesController> m_controller;
    std::shared_ptr<SaleAttempts> m_attempts;
    QList<Payment> m_methods;
    QList<QPushButton *> m_methodButtons;

    ui::MoneyField *m_amount = nullptr;
    QGridLayout *m_methodGrid = nullptr;
    QVBoxLayout *m_paymentList = nullptr;
    QLabel *m_toPay = nullptr;
    QLabel *m_paid = nullptr;
    QWidget *m_changeRow = nullptr;
    QLabel *m_change = nullptr;
    QPushButton *m_finish = nullptr;
};

} // namespace pdv
