/*
 * Builds the weighing dialog, which asks for a weight and passes it to a callback. kGModal owns an
 * EditModalState through a unique_ptr; that state holds the working weight, the field, the error
 * label and the callback. The constructor lays out that field and label and wires the buttons.
 * "CONFIRMAR" runs EditModalState::confirm, which needs a typed amount, a non-empty text and a
 * text that parses as a Quantity. It then stores the weight, calls the callback and emits the
 * dialog's finished, which open() connects to the overlay's dismiss. The confirm button's enabled
 * state follows the field's holdsTypedAmountChanged.
 */
#include "kg_modal.h"

#include "ui/money_field.h"
#include "ui/overlay_host.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace pdv {

namespace {

// The weight field with "KG" at its right edge, inside the field.
ui::MoneyField *weightInput()
{
    // The field takes Quantity::places decimals. The 48px side padding keeps the centred digits
    // clear of the suffix laid over the right edge.
    auto *field = new ui::MoneyField(Quantity::places);
    field->setObjectName(QStringLiteral("weightField"));
    field->setAlignment(Qt::AlignCenter);
    field->setStyleSheet(QStringLiteral("QLineEdit { font-size: 30px; padding: 8px 48px; }"));
    // The suffix is a child of the field and is placed by a layout set on the field itself. The
    // stretch pushes it to the right, 12px from the edge.
    auto *suffix = new QLabel(QStringLiteral("KG"), field);
    suffix->setObjectName(QStringLiteral("weightSuffix"));
    suffix->setStyleSheet(QStringLiteral("color: #49454f; font-size: 16px;"));
    auto *row = new QHBoxLayout(field);
    row->setContentsMargins(0, 0, 12, 0);
    row->addStretch(1);
    row->addWidget(suffix);
    return field;
}

} // namespace

// Keeps the editing state apart from the widget. Its public members are read by kGModal when it
// lays out and wires the dialog.
class kGModal::EditModalState
{
public:
    EditModalState(kGModal *dialog, double startingValue, Quantity initialQuantity,
                   Callback onConfirmed)
        : weight(startingValue)
        , field(weightInput())
        , message(new QLabel(QStringLiteral("Por favor, insira um valor")))
        , callback(std::move(onConfirmed))
        , m_dialog(dialog)
    {
        // "1.0" is shown as "1,0", in the form the operator types.
        field->setText(initialQuantity.text().replace(u'.', u','));
        message->setObjectName(QStringLiteral("weightMessage"));
        message->setStyleSheet(QStringLiteral("color: #b3261e; font-size: 12px;"));
        // Hidden until a confirmation is refused for an empty field.
        message->hide();
    }

    // Checked only on confirmation: an edit after a refusal leaves the message until the next.
    bool validate()
    {
        // Only emptiness is checked here; whether the text parses is left to Quantity::fromText in
        // confirm.
        const bool valid = !field->text().isEmpty();
        message->setVisible(!valid);
        return valid;
    }

    void confirm()
    {
        // A cut weight adds nothing, and the message is not shown: the field's note says why.
        if (!field->holdsTypedAmount())
            return;
        if (!validate())
            return;
        // The formatter leaves digits and one comma at most, so a text that is not empty reads.
        const std::optional<Quantity> typed = Quantity::fromText(field->text());
        // A text that does not parse returns silently, with no message shown.
        if (!typed)
            return;
        // The stored weight changes only on a successful confirmation, just before the callback.
        weight = typed->toNumber();
        if (callback)
            callback(*typed);
        // The state object is not a QObject, so it emits the owning dialog's signal through the
        // back pointer.
        emit m_dialog->finished();
    }

    double weight;
    ui::MoneyField *field;
    QLabel *message;
    Callback callback;

private:
    // The state is owned by the dialog it points to, so the pointer never outlives it.
    kGModal *m_dialog;
};

// m_state is built in the initialiser list, so its field and message exist before the body lays
// them out.
kGModal::kGModal(double startingValue, Quantity initialQuantity, Callback onConfirmed,
                 QWidget *parent)
    : ui::AlertDialog(QStringLiteral("Balança"), parent)
    , m_state(std::make_unique<EditModalState>(this, startingValue, initialQuantity,
                                               std::move(onConfirmed)))
{
    setObjectName(QStringLiteral("kgModal"));
    setMinimumWidth(400);

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *caption = new QLabel(QStringLiteral("Informe o peso da balança"));
    caption->setObjectName(QStringLiteral("weightCaption"));
    caption->setStyleSheet(QStringLiteral("color: rgba(0, 0, 0, 138); font-size: 16px;"));
    column->addWidget(caption);
    // Adding them to the layout reparents the field and message to content. Qt's parent tree
    // deletes them, while the unique_ptr deletes only the state object.
    column->addWidget(m_state->field);
    column->addWidget(m_state->message);
    setContent(content);
    setFocusProxy(m_state->field);

    QPushButton *close = addAction(QStringLiteral("FECHAR"));
    close->setObjectName(QStringLiteral("weightClose"));
    close->setStyleSheet(QStringLiteral("QPushButton { background: #e0e0e0; color: #1c1b1f; "
                                        "border-radius: 4px; }"));
    QPushButton *confirm = addAction(QStringLiteral("CONFIRMAR"));
    confirm->setObjectName(QStringLiteral("weightConfirm"));
    confirm->setStyleSheet(QStringLiteral("QPushButton { background: #00374b; color: white; "
                                          "border-radius: 4px; }"));
    connect(close, &QPushButton::clicked, this, &kGModal::finished);
    // A lambda, because EditModalState is not a QObject and its method cannot be named as a slot.
    connect(confirm, &QPushButton::clicked, this, [this] { m_state->confirm(); });
    setPrimaryAction(confirm);
    connect(m_state->field, &ui::MoneyField::holdsTypedAmountChanged, confirm,
            &QPushButton::setEnabled);

    // After the first frame, so the first key typed replaces the proposed weight.
    QTimer::singleShot(0, m_state->field, &QLineEdit::selectAll);
}

// Defined here, where EditModalState is complete, as a unique_ptr to an incomplete type needs.
kGModal::~kGModal() = default;

ui::Overlay *kGModal::open(double startingValue, Quantity initialQuantity, Callback onConfirmed)
{
    auto *modal = new kGModal(startingValue, initialQuantity, std::move(onConfirmed));
    ui::Overlay *overlay = ui::OverlayHost::main()->show(modal);
    connect(modal, &kGModal::finished, overlay, &ui::Overlay::dismiss);
    return overlay;
}

ui::MoneyField *kGModal::weightField() const
{
    return m_state->field;
}

} // namespace pdv
