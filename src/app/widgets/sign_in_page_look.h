#pragma once

class QLabel;
class QString;
class QWidget;

namespace pdv {

class VelmiranTextFormField;

// What the sign-in and the password-recovery pages share: the light grey page, the blue logo
// and the outlined fields.
namespace SignInPageLook {

void paintBackground(QWidget *page);
QLabel *logo();
VelmiranTextFormField *field(const QString &label, bool hidesText);

} // namespace SignInPageLook

} // namespace pdv
