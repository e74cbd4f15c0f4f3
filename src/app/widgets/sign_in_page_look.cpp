/*
 * Gives the sign-in pages their shared look: a light grey page background set through the palette,
 * the centred blue logo 165 pixels high, and outlined text fields with a grey border that turns to
 * the primary colour on focus, over a white fill.
 */
#include "sign_in_page_look.h"

#include "app/tarvik_pdv.h"
#include "app/widgets/velmiran_text_form_field.h"
#include "ui/icons.h"

#include <QLabel>

namespace pdv::SignInPageLook {

namespace {

constexpr QRgb background = 0xFFEEEEEE;
constexpr QRgb fieldBorder = 0xFFBDBDBD;
constexpr int logoHeight = 165;

} // namespace

void paintBackground(QWidget *page)
{
    // Without auto fill the Window colour set below would not be painted behind the page.
    page->setAutoFillBackground(true);
    QPalette colours = page->palette();
    colours.setColor(QPalette::Window, QColor::fromRgba(background));
    page->setPalette(colours);
}

QLabel *logo()
{
    auto *logo = new QLabel;
    logo->setObjectName(QStringLiteral("logo"));
    logo->setPixmap(ui::logo(ui::Logo::Blue, logoHeight));
    logo->setAlignment(Qt::AlignCenter);
    return logo;
}

VelmiranTextFormField *field(const QString &label, bool hidesText)
{
    // hidesText makes the field echo its text as a password.
    return new VelmiranTextFormField(label, QColor::fromRgba(fieldBorder),
                                     QColor::fromRgba(TarvikPDV::primaryColor), Qt::white,
                                     hidesText);
}

} // namespace pdv::SignInPageLook
