#include "ui/money_field.h"

#include <QLabel>
#include <QSignalBlocker>

namespace pdv::ui {

MoneyField::MoneyField(int decimals, QWidget *parent)
    : QLineEdit(parent)
    , m_formatter(decimals)
{
    setInputMethodHints(Qt::ImhDigitsOnly);
    // textEdited, not textChanged: it fires for the user's edits only, and setText below does
    // not fire it again.
    connect(this, &QLineEdit::textEdited, this, &MoneyField::formatEdit);
    // A text the dialog sets replaces the one that was cut.
    connect(this, &QLineEdit::textChanged, this, &MoneyField::reportHolding);
}

MoneyField::~MoneyField()
{
    delete m_limitNote;
}

bool MoneyField::holdsTypedAmount() const
{
    return !m_shownAfterRefusal || *m_shownAfterRefusal != text();
}

void MoneyField::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // Back in a field that still shows a cut amount, the operator is told why again.
    if (!holdsTypedAmount())
        showLimitNote();
}

void MoneyField::focusOutEvent(QFocusEvent *event)
{
    hideLimitNote();
    QLineEdit::focusOutEvent(event);
}

void MoneyField::hideEvent(QHideEvent *event)
{
    hideLimitNote();
    QLineEdit::hideEvent(event);
}

void MoneyField::formatEdit(const QString &edited)
{
    const std::optional<MoneyInputValue> value = m_formatter.formatEditUpdate(edited);
    if (!value) {
        // Every edit ends in setText, and so does every text a dialog puts in: the undo history
        // holds this one edit, whether a key, a paste or a drop made it. Undoing is an edit of
        // its own, which must not shape a text that a dialog set.
        {
            const QSignalBlocker quiet(this);
            undo();
        }
        end(false);
        m_shownAfterRefusal = text();
        reportHolding();
        showLimitNote();
        return;
    }
    hideLimitNote();
    m_shownAfterRefusal.reset();
    setText(value->text);
    setCursorPosition(static_cast<int>(value->caret));
    reportHolding();
}

void MoneyField::reportHolding()
{
    const bool holding = holdsTypedAmount();
    if (holding) {
        m_shownAfterRefusal.reset();
        hideLimitNote();
    }
    if (holding == m_reportedHolding)
        return;
    m_reportedHolding = holding;
    emit holdsTypedAmountChanged(holding);
}

void MoneyField::showLimitNote()
{
    QWidget *host = window();
    if (!m_limitNote) {
        m_limitNote = new QLabel(m_formatter.limitNote());
        m_limitNote->setObjectName(QStringLiteral("moneyLimitNote"));
        m_limitNote->setStyleSheet(
            QStringLiteral("QLabel { color: #b3261e; background: #fdecea; font-size: 13px; "
                           "border: 1px solid #b3261e; border-radius: 4px; padding: 2px 8px; }"));
        m_limitNote->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    if (m_limitNote->parentWidget() != host)
        m_limitNote->setParent(host);
    m_limitNote->adjustSize();
    const QPoint below = mapTo(host, QPoint(0, height() + 2));
    const int left = qMax(0, qMin(below.x(), host->width() - m_limitNote->width()));
    m_limitNote->move(left, below.y());
    m_limitNote->raise();
    m_limitNote->show();
}

void MoneyField::hideLimitNote()
{
    if (m_limitNote)
        m_limitNote->hide();
}

} // namespace pdv::ui
