#pragma once

#include "app/models/customer.h"
#include "ui/alert_dialog.h"

#include <QString>

#include <functional>
#include <optional>

class QLineEdit;
class QVBoxLayout;

namespace pdv {

class CustomerSearch;

namespace ui {
class HoverButton;
class Overlay;
class ResultCursor;
} // namespace ui

// The customer picker: staff look a customer up, choose one, go back to a counter sale, or
// open the customer form for a new customer or for one of the results. Up and Down from the
// search walk the results; Enter chooses.
class ModalSalesType : public ui::AlertDialog
{
    Q_OBJECT

public:
    // The chosen customer's id and short name ("" when it has none); no id and "VENDA BALCÃO"
    // when the customer is removed from the sale.
    using Callback = std::function<void(std::optional<qint64> id, const QString &name)>;

    static constexpr int dialogWidth = 800;
    static constexpr int dialogHeight = 600;

    explicit ModalSalesType(Callback onSelected, QWidget *parent = nullptr);

    // Shows a new picker over the window, with an empty search.
    static ui::Overlay *open(Callback onSelected);

    const CustomerSearch &search() const { return *m_search; }
    QLineEdit *searchField() const { return m_searchField; }

signals:
    // A choice, "Remover Cliente" and "Fechar" close the picker.
    void finished();

private:
    void buildContent();
    ui::HoverButton *customerTile(const Customer &customer);
    void choose(std::optional<qint64> id, const QString &name);

    Callback m_onSelected;
    CustomerSearch *m_search;
    QLineEdit *m_searchField;
    QWidget *m_resultArea;
    QVBoxLayout *m_resultLayout;
    ui::ResultCursor *m_cursor;
};

} // namespace pdv
