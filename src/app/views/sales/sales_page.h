#pragma once

#include "app/logic/cart.h"
#include "app/logic/posted_sale.h"
#include "app/models/product.h"
#include "app/models/service.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QPushButton;

namespace pdv {

namespace ui {
class Overlay;
} // namespace ui

class CartTable;
class OpenRegisterFlow;
class PeoplePanel;
class QuickCards;
class SalesTotals;

// The new-sale screen, body 0 of the home shell: quick cards, the cart, who sells to whom, the
// totals and the way to the payment. Each showing of body 0 makes a new one, with an empty
// cart, the signed-in operator as the professional and a fresh open-register check.
class SalesPage : public QWidget
{
    Q_OBJECT

public:
    explicit SalesPage(QWidget *parent = nullptr);

    // Adds a row to the live new-sale screen: the one created last. The pickers open over it
    // and add through here.
    static void addRow(const CartItem &item);
    static SalesPage *live();

    const Cart &cart() const { return m_cart; }
    const QList<Product> &cardProducts() const { return m_cardProducts; }
    const QList<Service> &cardServices() const { return m_cardServices; }
    OpenRegisterFlow *openRegisterFlow() const { return m_openRegister; }

    // The professional picker's choice.
    void handleSelectedProfessional(std::optional<qint64> id, const QString &name,
                                    const QString &photo);
    // The customer picker's choice; an absent id is a counter sale.
    void handleSelectedCustomer(std::optional<qint64> id, const QString &name);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Where the cart's sale stands. From "Finalizar venda" on, the cart and "Realizar Pagamento"
    // take nothing: while the post is under way, and once it is posted until the new-sale
    // screen is shown afresh. A failed post makes the cart payable again.
    enum class SaleState
    {
        Open,
        Posting,
        Posted,
    };

    void addRowHere(const CartItem &item);
    QWidget *buildLeftArea();
    QWidget *buildRightArea();
    QWidget *buildBottomBar();

    QCoro::Task<> fetchProducts();
    QCoro::Task<> showCashierPosition();
    void showCards();
    // The whole screen: the people blocks, the cart and the totals.
    void rebuild();
    // What a change to the cart's rows changes: the rows it touched and the totals.
    void showCart();
    // A change made from inside a dialog shows a second after it.
    void refreshTable();

    void tapProduct(const Product &product, Quantity quantity);
    void tapService(const Service &service, Quantity quantity);
    void offerCourtesy(int row);
    void offerDiscount(int row);
    void usePoints(int row);
    void confirmRemoval(int row);
    void chooseProfessional();
    void chooseCustomer();
    void realizarPagamento();
    QCoro::Task<> followPost(QCoro::Task<bool> posting);
    void showSaleState(SaleState state);

    Cart m_cart;
    // What is known of the cart's posts: one whose answer was lost is looked for among the
    // day's sales before the cart is posted again.
    std::shared_ptr<SaleAttempts> m_attempts = std::make_shared<SaleAttempts>();
    QList<Product> m_cardProducts;
    QList<Service> m_cardServices;
    OpenRegisterFlow *m_openRegister;
    SaleState m_saleState = SaleState::Open;
    QPointer<ui::Overlay> m_payment;

    std::optional<QString> m_operatorName;
    std::optional<qint64> m_operatorId;
    std::optional<QString> m_operatorPhoto;
    std::optional<QString> m_professionalName;
    std::optional<qint64> m_professionalId;
    std::optional<QString> m_professionalPhoto;
    std::optional<QString> m_customerName;
    std::optional<qint64> m_customerId;

    QWidget *m_leftArea = nullptr;
    QWidget *m_bottomBar = nullptr;
    QPushButton *m_payButton = nullptr;
    QuickCards *m_quickCards = nullptr;
    CartTable *m_table = nullptr;
    PeoplePanel *m_people = nullptr;
    SalesTotals *m_totals = nullptr;
    int m_cardWidth = -1; // none built yet
};

} // namespace pdv
