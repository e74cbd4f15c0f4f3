/*
 * Shows the forgot-password screen: the sign-in background, and a scrollable column that centres
 * the logo and a fixed-width card holding a title, an e-mail field, "Enviar" and "Voltar". A back
 * arrow sits outside the layout at the top-right corner. Every edit of the e-mail goes to the
 * controller. Submitting the field calls submit, and both back controls call goToLogin. refresh
 * runs on each change signal from the controller and gives "Enviar" the submit action only while
 * the controller is not loading.
 */
#include "forget_password_page.h"

#include "app/controllers/forget_password_controller.h"
#include "app/tarvik_pdv.h"
#include "app/widgets/sign_in_page_look.h"
#include "app/widgets/velmiran_submit_button.h"
#include "app/widgets/velmiran_text_form_field.h"
#include "ui/container.h"
#include "ui/icons.h"

#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace pdv {

namespace {

constexpr int cardWidth = 300;
constexpr int backArrowMargin = 5;

VelmiranSubmitButton *fullWidthButton(const QString &caption)
{
    auto *button = new VelmiranSubmitButton(QColor::fromRgba(TarvikPDV::primaryColor),
                                            QColor::fromRgba(TarvikPDV::disabledColor));
    button->setFullWidth(true);
    button->setCaption(caption);
    return button;
}

} // namespace

ForgetPasswordPage::ForgetPasswordPage(QWidget *parent)
    : QWidget(parent)
    , m_controller(ui::Container::instance().put<ForgetPasswordController>(this))
{
    setObjectName(QStringLiteral("ForgetPasswordPage"));
    SignInPageLook::paintBackground(this);
    QLabel *logo = SignInPageLook::logo();

    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("recoveryColumn"));
    auto *columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(24, 24, 24, 24);
    columnLayout->setSpacing(30);
    // The stretches above and below centre the logo and the card when the page is tall enough. The
    // resizable scroll area lets the column scroll when the page is not.
    columnLayout->addStretch(1);
    columnLayout->addWidget(logo);
    // form() needs m_controller, which the initialiser list has already set.
    columnLayout->addWidget(form(), 0, Qt::AlignHCenter);
    columnLayout->addStretch(1);

    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(column);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);

    // The arrow is a child of the page but not part of the layout. It is placed by hand over the
    // scroll area and moved again on every resize.
    m_backArrow = new QToolButton(this);
    m_backArrow->setObjectName(QStringLiteral("backArrow"));
    m_backArrow->setIcon(ui::icon(ui::Glyph::ArrowBack, QColor::fromRgba(TarvikPDV::primaryColor)));
    m_backArrow->setIconSize(QSize(24, 24));
    m_backArrow->setAutoRaise(true);
    m_backArrow->setCursor(Qt::PointingHandCursor);
    m_backArrow->setToolTip(QStringLiteral("Voltar"));
    connect(m_backArrow, &QToolButton::clicked, this, [this] { m_controller->goToLogin(); });
    placeBackArrow();
}

QWidget *ForgetPasswordPage::form()
{
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("recoveryCard"));
    card->setFixedWidth(cardWidth);
    card->setStyleSheet(
        QStringLiteral("QFrame#recoveryCard { background: white; border-radius: 10px; }"));
    // The effect is parented to the card, so it is deleted with the card.
    auto *shadow = new QGraphicsDropShadowEffect(card);
    shadow->setBlurRadius(20);
    shadow->setOffset(0, 3);
    shadow->setColor(QColor(0, 0, 0, 40));
    card->setGraphicsEffect(shadow);

    auto *title = new QLabel(QStringLiteral("Esqueceu a senha?"));
    title->setObjectName(QStringLiteral("recoveryTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("color: %1; font-size: 22px; font-weight: 600;")
                             .arg(QColor::fromRgba(TarvikPDV::primaryColor).name()));

    m_email = SignInPageLook::field(QStringLiteral("E-MAIL"), false);
    m_email->setObjectName(QStringLiteral("emailField"));
    m_send = fullWidthButton(QStringLiteral("Enviar"));
    m_send->setObjectName(QStringLiteral("sendButton"));
    m_back = fullWidthButton(QStringLiteral("Voltar"));
    m_back->setObjectName(QStringLiteral("backButton"));
    m_back->setAction([this] { m_controller->goToLogin(); });

    // The page keeps nothing once left, even when its controller is still registered.
    m_controller->setEmail(QString());
    // This is connected only after the reset above, so the reset does not travel through it.
    connect(m_email, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_controller->setEmail(text); });
    connect(m_email, &VelmiranTextFormField::submitted, this, [this] { m_controller->submit(); });
    // Every change signal from the controller, including a change of its loading state, reruns
    // refresh.
    connect(m_controller.get(), &ui::Controller::changed, this, &ForgetPasswordPage::refresh);

    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(20, 24, 20, 24);
    layout->setSpacing(15);
    layout->addWidget(title);
    layout->addSpacing(5);
    layout->addWidget(m_email);
    layout->addWidget(m_send);
    layout->addWidget(m_back);
    // The first refresh gives "Enviar" an action that matches the controller's state before any
    // change signal arrives.
    refresh();
    return card;
}

void ForgetPasswordPage::refresh()
{
    // While the controller loads, "Enviar" holds an empty action; otherwise it holds a fresh
    // submit action.
    if (m_controller->isLoading())
        m_send->setAction({});
    else
        m_send->setAction([this] { m_controller->submit(); });
}

void ForgetPasswordPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The arrow's position depends on the page width, so it must be recomputed after each resize.
    placeBackArrow();
}

void ForgetPasswordPage::placeBackArrow()
{
    // adjustSize gives the arrow its size hint first, so the width used below is final.
    m_backArrow->adjustSize();
    // For a page 800 px wide and an arrow 30 px wide, x = 800 - 30 - 5 = 765 and y = 5.
    m_backArrow->move(width() - m_backArrow->width() - backArrowMargin, backArrowMargin);
    // raise keeps the arrow above the scroll area, which was created earlier and would otherwise
    // cover it.
    m_backArrow->raise();
}

} // namespace pdv
