/*
 * Builds the parts of a list page header in the program's primary colour: a row with the large
 * title, the search field stretching over the spare width and an optional action, and the filled
 * rounded button used as that action.
 */
#include "list_page_header.h"

#include "app/tarvik_pdv.h"

#include <QColor>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace pdv {

namespace {

QString primaryName()
{
    // The colour as #rrggbb text; any alpha in primaryColor is dropped.
    return QColor::fromRgba(TarvikPDV::primaryColor).name();
}

} // namespace

QWidget *listPageHeader(const QString &title, const QString &titleName, QLineEdit *searchField,
                        QPushButton *action)
{
    auto *header = new QWidget;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    auto *label = new QLabel(title);
    label->setObjectName(titleName);
    label->setStyleSheet(
        QStringLiteral("font-size: 30px; font-weight: bold; color: %1;").arg(primaryName()));
    row->addWidget(label);
    // Stretch 1 gives the field all the width the title and the action leave.
    row->addWidget(searchField, 1);
    // With a null action the row ends at the search field.
    if (action)
        row->addWidget(action);
    return header;
}

QPushButton *headerActionButton(const QString &text, const QString &name)
{
    auto *button = new QPushButton(text);
    button->setObjectName(name);
    // A fixed height of 40 with the radius of 20 below makes both ends fully round.
    button->setFixedHeight(40);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: "
                                         "none; border-radius: 20px; font-size: 14px; "
                                         "padding: 0 20px; }")
                              .arg(primaryName()));
    return button;
}

} // namespace pdv
