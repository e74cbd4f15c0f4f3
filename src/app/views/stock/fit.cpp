/*
 * A dialog for one stock adjustment of an item. It has a quantity field with Entrada/Saída buttons
 * and a reason field, each with an error line below, in a scroll area, plus CANCELAR and SALVAR
 * actions. open shows it in the main overlay host and dismisses the overlay when finished is
 * emitted. choose records the direction and recolours both buttons. save checks the texts with
 * checkAdjustment and shows both messages. When they pass, it calls AdjustController::create once,
 * then after closeMilliseconds emits finished and runs the caller's callback.
 */
#include "fit.h"

#include "app/controllers/adjust_controller.h"
#include "app/logic/stock_adjustment.h"
#include "ui/container.h"
#include "ui/overlay_host.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace pdv {

namespace {

// The chosen direction's colour: green on Entrada or red on Saída; the button not chosen is grey.
const QString entryGreen = QStringLiteral("#4caf50");
const QString exitRed = QStringLiteral("#f44336");
const QString idleGrey = QStringLiteral("#9e9e9e");

// Shared by the fields and the direction buttons so the quantity row lines up.
constexpr int fieldHeight = 45;

QLabel *caption(const QString &text, const QString &name)
{
    auto *label = new QLabel(text);
    label->setObjectName(name);
    label->setStyleSheet(QStringLiteral("color: #49454f; font-size: 14px; font-weight: 600;"));
    return label;
}

// Hidden until tell gives it a message.
QLabel *errorLabel(const QString &name)
{
    auto *label = new QLabel;
    label->setObjectName(name);
    label->setStyleSheet(QStringLiteral("color: #b3261e; font-size: 12px;"));
    label->hide();
    return label;
}

// The label is only a placeholder, so it disappears once something is typed.
QLineEdit *textField(const QString &label, const QString &name)
{
    auto *field = new QLineEdit;
    field->setObjectName(name);
    field->setPlaceholderText(label);
    field->setMinimumHeight(fieldHeight);
    field->setStyleSheet(QStringLiteral("QLineEdit { font-size: 16px; padding: 4px 10px; "
                                        "border: 1px solid #79747e; border-radius: 4px; }"
                                        "QLineEdit:focus { border: 2px solid #00374b; }"));
    return field;
}

// A field with the line under it that tells what is wrong with it.
QWidget *withError(QWidget *field, QLabel *error)
{
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(field);
    layout->addWidget(error);
    return column;
}

// The colour comes later, from paint, through choose.
QPushButton *directionButton(const QString &text, const QString &name)
{
    auto *button = new QPushButton(text);
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(fieldHeight);
    button->setMinimumWidth(96);
    return button;
}

// Replaces the whole style sheet on each call, so the last colour painted wins.
void paint(QPushButton *button, const QString &colour)
{
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: "
                                         "none; border-radius: 4px; font-size: 14px; "
                                         "font-weight: 600; padding: 8px 16px; }")
                              .arg(colour));
}

// Scrolls the form only when the window is too small for it: otherwise it is as tall as the
// form, and grows with it when a message shows under a field.
class FormScroll : public QScrollArea
{
public:
    // The hint is the form's own hint grown by the scroll area's margins. The dialog therefore
    // sizes to the form, and falls back to the default when no form is set.
    QSize sizeHint() const override
    {
        const QMargins margins = contentsMargins();
        return widget() ? widget()->sizeHint().grownBy(margins) : QScrollArea::sizeHint();
    }

protected:
    // QScrollArea filters its widget's events. When the form's layout changes, for example because
    // an error line appears, updateGeometry makes the dialog ask for the new size hint.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == widget() && event->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QScrollArea::eventFilter(watched, event);
    }
};

// An empty message clears the line and hides it, so a corrected field loses its old message.
void tell(QLabel *error, const QString &message)
{
    error->setText(message);
    error->setVisible(!message.isEmpty());
}

} // namespace

// The fields, error lines and direction buttons are built in the member initialisers; the
// constructor body lays them out.
Fit::Fit(qint64 itemId, QString itemType, std::function<void()> onSaved, QWidget *parent)
    : ui::AlertDialog(QStringLiteral("Novo Ajuste"), parent)
    , m_itemId(itemId)
    , m_itemType(std::move(itemType))
    , m_onSaved(std::move(onSaved))
    , m_controller(ui::Container::instance().put<AdjustController>(this))
    , m_quantityController(textField(QStringLiteral("Quantidade"), QStringLiteral("fitQuantity")))
    , m_reasonController(textField(QStringLiteral("Motivo / Razão"), QStringLiteral("fitReason")))
    , m_quantityError(errorLabel(QStringLiteral("fitQuantityError")))
    , m_reasonError(errorLabel(QStringLiteral("fitReasonError")))
    , m_entry(directionButton(QStringLiteral("Entrada"), QStringLiteral("fitEntry")))
    , m_exit(directionButton(QStringLiteral("Saída"), QStringLiteral("fitExit")))
{
    setObjectName(QStringLiteral("fit"));
    setMinimumWidth(520);

    // Only digits and the two separators can be typed; the form refuses a separator itself.
    m_quantityController->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9,.]*")), m_quantityController));
    // Asks touch keyboards for a number pad.
    m_quantityController->setInputMethodHints(Qt::ImhFormattedNumbersOnly);

    auto *form = new QWidget;
    form->setObjectName(QStringLiteral("fitForm"));
    auto *rows = new QVBoxLayout(form);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(12);

    auto *captions = new QHBoxLayout;
    captions->addWidget(
        caption(QStringLiteral("Quantidade"), QStringLiteral("fitQuantityCaption")));
    captions->addStretch(1);
    captions->addWidget(caption(QStringLiteral("Operação"), QStringLiteral("fitOperationCaption")));
    rows->addLayout(captions);

    auto *quantityRow = new QHBoxLayout;
    quantityRow->setSpacing(8);
    quantityRow->addWidget(withError(m_quantityController, m_quantityError), 1);
    // Aligned to the top, the buttons stay level with the field when its error line makes the
    // column taller.
    quantityRow->addWidget(m_entry, 0, Qt::AlignTop);
    quantityRow->addWidget(m_exit, 0, Qt::AlignTop);
    rows->addLayout(quantityRow);

    rows->addWidget(withError(m_reasonController, m_reasonError));

    auto *scroll = new FormScroll;
    scroll->setObjectName(QStringLiteral("fitScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: white; }"));
    scroll->setWidget(form);
    setContent(scroll);
    // Focus given to the dialog goes to the quantity field.
    setFocusProxy(m_quantityController);

    QPushButton *cancel = addAction(QStringLiteral("CANCELAR"));
    cancel->setObjectName(QStringLiteral("fitCancel"));
    QPushButton *saveButton = addAction(QStringLiteral("SALVAR"));
    saveButton->setObjectName(QStringLiteral("fitSave"));

    connect(m_entry, &QPushButton::clicked, this, [this] { choose(true); });
    connect(m_exit, &QPushButton::clicked, this, [this] { choose(false); });
    // Cancel only emits finished; open connects that signal to the overlay's dismissal.
    connect(cancel, &QPushButton::clicked, this, &Fit::finished);
    connect(saveButton, &QPushButton::clicked, this, &Fit::save);
    setPrimaryAction(saveButton);
    // The dialog starts on Entrada.
    choose(true);
}

Fit::~Fit() = default;

// The dialog has no parent until the overlay takes it. Both SALVAR's delayed finished and CANCELAR
// close the overlay through this connection.
ui::Overlay *Fit::open(qint64 itemId, QString itemType, std::function<void()> onSaved)
{
    auto *dialog = new Fit(itemId, std::move(itemType), std::move(onSaved));
    ui::Overlay *overlay = ui::OverlayHost::main()->show(dialog);
    connect(dialog, &Fit::finished, overlay, &ui::Overlay::dismiss);
    return overlay;
}

// m_isEntry decides the direction that save sends.
void Fit::choose(bool isEntry)
{
    m_isEntry = isEntry;
    paint(m_entry, isEntry ? entryGreen : idleGrey);
    paint(m_exit, isEntry ? idleGrey : exitRed);
}

void Fit::save()
{
    // The adjustment is on its way: a second press would move the stock twice.
    if (m_saved)
        return;
    // Both messages are shown on every press, so one field's message is cleared once it is right
    // even while the other still fails.
    const QString quantity = m_quantityController->text();
    const QString reason = m_reasonController->text();
    const AdjustmentMessages messages = checkAdjustment(quantity, reason);
    tell(m_quantityError, messages.quantity);
    tell(m_reasonError, messages.reason);
    if (!messages.passes())
        return;

    // Set before the request and never reset here, so every later press returns at once.
    m_saved = true;
    m_controller->create(m_itemId, adjustmentReasonOf(reason), adjustmentDirection(m_isEntry),
                         *adjustmentQuantityOf(quantity));
    // Gone with its page or closed by a tap in the meantime, the dialog has nothing left to do.
    QTimer::singleShot(closeMilliseconds, this, [this] {
        // The callback is copied first because finished dismisses the overlay. The callback then
        // runs from the copy, not from the dialog's member.
        const std::function<void()> onSaved = m_onSaved;
        emit finished();
        if (onSaved)
            onSaved();
    });
}

} // namespace pdv
