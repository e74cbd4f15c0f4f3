/*
 * Shows the entries of one register in a read-only table and offers buttons that open the expense,
 * withdrawal and top-up dialogs. The constructor registers an EntriesController in the shared
 * container for this page and reloads whenever that controller emits entriesMayHaveChanged.
 * getEntries() fetches the list from the API without blocking, stores it, and rebuild() refills
 * the table with one row per entry, using the text helpers in the anonymous namespace. Withdrawal
 * and top-up share one dialog and differ only in the category id read from the signed-in state and
 * the word passed with it.
 */
#include "entry_page.h"

#include "app/controllers/entries_controller.h"
#include "app/logic/money.h"
#include "app/views/cashier/cost_modal.h"
#include "app/views/cashier/sangria_modal.h"
#include "services/api/api_service_cashier.h"
#include "services/storage/signed_in_state.h"
#include "ui/container.h"
#include "ui/feedback.h"
#include "ui/overlay_host.h"
#include "ui/table_cells.h"

#include <QDebug>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>

#include <exception>

namespace pdv {

namespace {

// The order must match the Column enum. rowTexts builds its six texts in the same order, and
// rebuild reads them by column index.
const QStringList headers = {
    QStringLiteral("Horario"),        QStringLiteral("Categoria"), QStringLiteral("Valor"),
    QStringLiteral("Forma de Pgto."), QStringLiteral("Operador"),  QStringLiteral("Descrição"),
};

const QString greyAction = QStringLiteral("QPushButton { color: #999999; }");

// Hours and minutes of the entry's creation, on the machine's clock.
QString hourText(const std::optional<QDateTime> &createdAt)
{
    if (!createdAt || !createdAt->isValid())
        return QString();
    // A missing or invalid time leaves the cell empty. A valid time is converted to local time
    // before formatting.
    return createdAt->toLocalTime().toString(QStringLiteral("HH:mm"));
}

QString amountText(const QString &amount)
{
    const std::optional<Money> money = Money::fromText(amount);
    // A text that is no amount is shown as it came rather than as some amount it is not.
    return money ? money->currencyText() : QStringLiteral("R$") + amount;
}

QStringList rowTexts(const EntriesCashier &entry)
{
    // A missing category or payment method shows "-". A missing operator shows an empty cell.
    return {
        hourText(entry.createdAt),         entry.category.value_or(QStringLiteral("-")),
        amountText(entry.amount),          entry.paymentMethod.value_or(QStringLiteral("-")),
        entry.charged.value_or(QString()), entry.description,
    };
}

} // namespace

EntryPage::EntryPage(qint64 cashierId, QWidget *parent)
    : ui::AlertDialog(QStringLiteral("LANÇAMENTOS DO CAIXA ATUAL"), parent)
    , m_cashierId(cashierId)
    , m_table(new QTableWidget(0, columnCount))
{
    setObjectName(QStringLiteral("entryPage"));
    // The booking dialogs use the one the container holds; this dialog registers it, and reads
    // the entries again when one may have been booked without its answer.
    const std::shared_ptr<EntriesController> entries =
        ui::Container::instance().put<EntriesController>(this);
    // Each signal starts a new fetch. If two fetches overlap, the one that finishes last decides
    // what the table shows.
    connect(entries.get(), &EntriesController::entriesMayHaveChanged, this,
            [this] { getEntries(); });

    m_table->setObjectName(QStringLiteral("entriesTable"));
    m_table->setHorizontalHeaderLabels(headers);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setShowGrid(false);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setFrameShape(QFrame::NoFrame);
    ui::tipCutTexts(m_table);
    m_table->setStyleSheet(QStringLiteral(
        "QTableWidget { background: white; }"
        "QTableWidget::item { border-bottom: 1px solid #e0e0e0; padding: 0 8px; }"
        "QHeaderView::section { background: white; border: none; border-bottom: 1px solid "
        "#e0e0e0; font-weight: bold; color: #49454f; padding: 8px; }"));
    m_table->setMinimumSize(900, 420);
    setContent(m_table);

    QPushButton *expense = addAction(QStringLiteral("Lançar Despesa"));
    expense->setObjectName(QStringLiteral("entryExpense"));
    QPushButton *withdrawal = addAction(QStringLiteral("Realizar Sangria"));
    withdrawal->setObjectName(QStringLiteral("entryWithdrawal"));
    QPushButton *topUp = addAction(QStringLiteral("Realizar Complemento"));
    topUp->setObjectName(QStringLiteral("entryTopUp"));
    QPushButton *close = addAction(QStringLiteral("Fechar"));
    close->setObjectName(QStringLiteral("entryClose"));
    close->setStyleSheet(greyAction);

    // The expense dialog opens on its own overlay, and this page does not wait for it.
    connect(expense, &QPushButton::clicked, this, [] { CostModal::open(); });
    // The categories are read from the store when the button is pressed.
    connect(withdrawal, &QPushButton::clicked, this, [this] {
        bookWithdrawalOrTopUp(SignedInState::pickupID(), QStringLiteral("Sangria"));
    });
    connect(topUp, &QPushButton::clicked, this, [this] {
        bookWithdrawalOrTopUp(SignedInState::complementID(), QStringLiteral("Complemento"));
    });
    connect(close, &QPushButton::clicked, this, &EntryPage::finished);

    // The first load starts here, so the table stays empty until the backend answers.
    getEntries();
}

ui::Overlay *EntryPage::open(qint64 cashierId)
{
    auto *page = new EntryPage(cashierId);
    ui::Overlay *overlay = ui::OverlayHost::main()->show(page);
    connect(page, &EntryPage::finished, overlay, &ui::Overlay::dismiss);
    return overlay;
}

QCoro::Task<> EntryPage::getEntries()
{
    // The page can be dismissed and deleted while the request is pending. The guard is checked
    // after resuming, and the id is copied before the first suspension.
    const QPointer<EntryPage> alive(this);
    const qint64 cashierId = m_cashierId;
    QList<EntriesCashier> entries;
    try {
        entries = co_await ApiService::getEntries(cashierId);
    } catch (const std::exception &error) {
        qWarning().noquote() << QStringLiteral("Error fetching entries: ") +
                                    QString::fromUtf8(error.what());
        // After a failure, m_entries is replaced with an empty list, so a failed reload empties
        // rows shown earlier instead of keeping them.
        entries.clear();
    }
    if (!alive)
        co_return;
    m_entries = entries;
    rebuild();
}

void EntryPage::rebuild()
{
    // clearContents drops the old items before the row count is set to the new size. Each cell
    // then gets a fresh item that the table owns.
    m_table->clearContents();
    m_table->setRowCount(int(m_entries.size()));
    for (int row = 0; row < m_entries.size(); ++row) {
        const QStringList texts = rowTexts(m_entries.at(row));
        for (int column = 0; column < columnCount; ++column)
            m_table->setItem(row, column, new QTableWidgetItem(texts.at(column)));
    }
}

// The id comes from the signed-in state at the moment of the press. When it is absent, only an
// error message appears and no dialog opens.
void EntryPage::bookWithdrawalOrTopUp(std::optional<qint64> categoryId, const QString &kindWord)
{
    // Sign-in writes both categories; without one there is nothing to book the entry under.
    if (!categoryId) {
        qWarning().noquote() << "No category is stored for the" << kindWord;
        ui::Feedback::result(QStringLiteral("Erro"),
                             QStringLiteral("Não foi possivel realizar! Tente novamente!"));
        return;
    }
    SangriaModal::open(*categoryId, kindWord);
}

} // namespace pdv
