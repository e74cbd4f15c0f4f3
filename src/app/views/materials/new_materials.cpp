/*
 * A form dialog for registering a new material. It has three labelled fields, each with an error
 * line that starts hidden. "CANCELAR" asks the MaterialsController to close. "CONFIRMAR" first
 * runs `validate`, which sets or hides every field's message in one pass. Only when all three pass
 * does it turn the quantity texts into whole numbers, submit them with the name, run
 * `onMaterialCreated` and emit `confirmed`. `open` connects `confirmed` to dismissing the overlay
 * that holds the form.
 */
#include "new_materials.h"

#include "app/controllers/materials_controller.h"
#include "app/logic/materials.h"
#include "ui/container.h"
#include "ui/overlay_host.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pdv {

namespace {

// Error lines start hidden, so the form shows no message until the first "CONFIRMAR".
QLabel *errorLabel(const QString &objectName)
{
    auto *label = new QLabel;
    label->setObjectName(objectName);
    label->setStyleSheet(QStringLiteral("color: #b3261e; font-size: 12px;"));
    label->hide();
    return label;
}

// Every input shares the 40-pixel minimum height so the three rows line up.
QLineEdit *input(const QString &objectName)
{
    auto *field = new QLineEdit;
    field->setObjectName(objectName);
    field->setMinimumHeight(40);
    return field;
}

// The label above the field and the line under it that tells what is wrong with it.
QWidget *labelled(const QString &label, QLineEdit *field, QLabel *error)
{
    // Stacks caption, field and error line with 4 pixels between them and no outer margin; the
    // form's own layout spaces the columns.
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto *caption = new QLabel(label);
    // The caption's name is derived from the field's, so "materialName" gives "materialNameLabel".
    caption->setObjectName(field->objectName() + QStringLiteral("Label"));
    caption->setStyleSheet(QStringLiteral("color: #49454f; font-size: 13px;"));
    // The buddy makes the caption's mnemonic, if it has one, move focus to its field.
    caption->setBuddy(field);
    layout->addWidget(caption);
    layout->addWidget(field);
    layout->addWidget(error);
    return column;
}

// The message of a field that fails, or the empty text.
QString quantityMessage(const QString &text, const QString &empty, const QString &notWhole)
{
    // An empty field gets the "required" message first. Otherwise a text for which `wholeNumberOf`
    // has no value gets `notWhole`, and one it accepts gets the empty text, which counts as
    // passing.
    if (text.isEmpty())
        return empty;
    return wholeNumberOf(text) ? QString() : notWhole;
}

} // namespace

// The dialog is built without a parent when reached through `open`; the overlay host takes it from
// there.
NewMaterials::NewMaterials(std::function<void()> onMaterialCreated, QWidget *parent)
    : ui::AlertDialog(QStringLiteral("NOVO INSUMO"), parent)
    , m_onMaterialCreated(std::move(onMaterialCreated))
    , m_controller(ui::Container::instance().put<MaterialsController>(this))
    , m_nameController{input(QStringLiteral("materialName")),
                       errorLabel(QStringLiteral("materialNameError"))}
    , m_availableController{input(QStringLiteral("materialAvailable")),
                            errorLabel(QStringLiteral("materialAvailableError"))}
    , m_minimumController{input(QStringLiteral("materialMinimum")),
                          errorLabel(QStringLiteral("materialMinimumError"))}
{
    setObjectName(QStringLiteral("newMaterials"));
    setFixedWidth(dialogWidth);
    titleLabel()->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: bold;"));
    // These hints only guide on-screen keyboards and do not stop letters being typed, which is why
    // `validate` still checks the quantities.
    m_availableController.input->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_minimumController.input->setInputMethodHints(Qt::ImhFormattedNumbersOnly);

    auto *form = new QWidget;
    form->setObjectName(QStringLiteral("materialForm"));
    auto *rows = new QVBoxLayout(form);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(12);
    rows->addWidget(
        labelled(QStringLiteral("Nome"), m_nameController.input, m_nameController.error));
    rows->addWidget(labelled(QStringLiteral("Quantidade disponível no Estoque"),
                             m_availableController.input, m_availableController.error));
    rows->addWidget(labelled(QStringLiteral("Quantidade mínima (Para Alerta)"),
                             m_minimumController.input, m_minimumController.error));
    setContent(form);
    // Focus given to the dialog lands in the name field, the first one to fill in.
    setFocusProxy(m_nameController.input);

    QPushButton *cancel = addAction(QStringLiteral("CANCELAR"));
    cancel->setObjectName(QStringLiteral("materialCancel"));
    QPushButton *confirmButton = addAction(QStringLiteral("CONFIRMAR"));
    confirmButton->setObjectName(QStringLiteral("materialConfirm"));
    // "CANCELAR" goes through the controller and emits no `confirmed`, so `onMaterialCreated` does
    // not run.
    connect(cancel, &QPushButton::clicked, this, [this] { m_controller->close(); });
    connect(confirmButton, &QPushButton::clicked, this, &NewMaterials::confirm);
    // Makes "CONFIRMAR" the dialog's primary action among its buttons.
    setPrimaryAction(confirmButton);
}

// Builds a form, shows it through the main overlay host and returns the overlay so the caller can
// follow its `closed()` signal.
ui::Overlay *NewMaterials::open(std::function<void()> onMaterialCreated)
{
    auto *dialog = new NewMaterials(std::move(onMaterialCreated));
    ui::Overlay *overlay = ui::OverlayHost::main()->show(dialog);
    connect(dialog, &NewMaterials::confirmed, overlay, &ui::Overlay::dismiss);
    return overlay;
}

bool NewMaterials::validate()
{
    // Writes the message, shows the line only when there is text, and reports whether the field
    // passed.
    const auto show = [](const Field &field, const QString &message) {
        field.error->setText(message);
        field.error->setVisible(!message.isEmpty());
        return message.isEmpty();
    };
    // The three checks are stored separately rather than chained with `&&`, so every field's
    // message updates on the same click even when an earlier one fails.
    const bool name = show(m_nameController, m_nameController.input->text().isEmpty()
                                                 ? QStringLiteral("O nome é obrigatório.")
                                                 : QString());
    const bool available = show(
        m_availableController,
        quantityMessage(m_availableController.input->text(),
                        QStringLiteral("A quantidade disponível é obrigatória."),
                        QStringLiteral("A quantidade disponível deve ser um número inteiro.")));
    const bool minimum =
        show(m_minimumController,
             quantityMessage(m_minimumController.input->text(),
                             QStringLiteral("A quantidade mínima é obrigatória."),
                             QStringLiteral("A quantidade mínima deve ser um número inteiro.")));
    return name && available && minimum;
}

void NewMaterials::confirm()
{
    if (!validate())
        return;
    // `validate` has just found a value from `wholeNumberOf` for both quantity texts, so each of
    // these dereferences has one; for example, "12" and "3" are sent as 12 and 3.
    m_controller->submit(m_nameController.input->text(),
                         *wholeNumberOf(m_availableController.input->text()),
                         *wholeNumberOf(m_minimumController.input->text()));
    // Runs right after `submit`, not after any answer from the backend.
    if (m_onMaterialCreated)
        m_onMaterialCreated();
    // When the form came from `open`, this signal dismisses its overlay.
    emit confirmed();
}

} // namespace pdv
