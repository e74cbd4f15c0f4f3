#include "company_selection_dialog.h"

#include "app/tarvik_pdv.h"
#include "ui/flow_layout.h"
#include "ui/overlay_host.h"

#include <QLabel>
#include <QPushButton>

namespace pdv {

namespace {

constexpr int unitButtonWidth = 260;
constexpr int unitButtonHeight = 50;
constexpr int unitGap = 10;

QPushButton *unitButton(const Company &unit)
{
    auto *button = new QPushButton(unit.name.value_or(QString()));
    button->setObjectName(QStringLiteral("unitButton"));
    button->setFixedSize(unitButtonWidth, unitButtonHeight);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: white; font-size: 16px; border: none; "
                       "border-radius: 4px; padding: 0 8px; }"
                       "QPushButton:hover { background: %2; }")
            .arg(QColor::fromRgba(TarvikPDV::primaryColor).name(),
                 QColor::fromRgba(TarvikPDV::primaryColor).lighter(130).name()));
    return button;
}

} // namespace

CompanySelectionDialog::CompanySelectionDialog(QList<Company> units, QWidget *parent)
    : ui::AlertDialog(QStringLiteral("SELECIONA A EMPRESA"), parent)
    , m_controller(ui::Container::instance().put<ApplicationController>(this))
{
    titleLabel()->setAlignment(Qt::AlignCenter);

    auto *content = new QWidget;
    auto *flow = new ui::FlowLayout(content, unitGap);
    for (const Company &unit : units) {
        QPushButton *button = unitButton(unit);
        connect(button, &QPushButton::clicked, this, [this, unit] { choose(unit); });
        flow->addWidget(button);
    }
    setContent(content);
}

void CompanySelectionDialog::choose(const Company &unit)
{
    m_chosen = unit;
    confirmSelection();
}

void CompanySelectionDialog::confirmSelection()
{
    if (!m_chosen || !m_chosen->id)
        return;
    const qint64 id = *m_chosen->id;
    ApplicationController().setCompanyId(id);
    m_controller->changeCompany(id);
    for (QWidget *holder = parentWidget(); holder; holder = holder->parentWidget()) {
        if (auto *overlay = qobject_cast<ui::Overlay *>(holder)) {
            overlay->dismiss();
            return;
        }
    }
}

} // namespace pdv
