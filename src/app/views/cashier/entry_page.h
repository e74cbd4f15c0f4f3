#pragma once

#include "app/models/entries_cashier.h"
#include "ui/alert_dialog.h"

#include <QList>
#include <qcoro/qcorotask.h>

class QTableWidget;

namespace pdv {

namespace ui {
class Overlay;
} // namespace ui

// The entries of the open register, in a dialog that also books an expense, a withdrawal or a
// top-up. It shows the entries loaded when it was opened.
class EntryPage : public ui::AlertDialog
{
    Q_OBJECT

public:
    enum Column
    {
        hourColumn,
        categoryColumn,
        amountColumn,
        paymentMethodColumn,
        operatorColumn,
        descriptionColumn,
        columnCount,
    };

    explicit EntryPage(qint64 cashierId, QWidget *parent = nullptr);

    // Shows a new dialog over the window with the entries of the register.
    static ui::Overlay *open(qint64 cashierId);

    qint64 cashierId() const { return m_cashierId; }
    // Empty until the backend answers, and after a failed load.
    const QList<EntriesCashier> &entries() const { return m_entries; }
    QTableWidget *table() const { return m_table; }

signals:
    // "Fechar" was pressed.
    void finished();

private:
    QCoro::Task<> getEntries();
    void rebuild();
    void bookWithdrawalOrTopUp(std::optional<qint64> categoryId, const QString &kindWord);

    qint64 m_cashierId;
    QList<EntriesCashier> m_entries;
    QTableWidget *m_table;
};

} // namespace pdv
