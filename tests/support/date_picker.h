#pragma once

#include "support/ui_test_environment.h"
#include "ui/alert_dialog.h"

#include <QCalendarWidget>
#include <QDate>
#include <QPushButton>
#include <QTest>

namespace pdv::testing {

// Answers the date picker on top of the window: "OK" on `day`, or "CANCELAR" when `day` is not
// valid. False when the dialog on top is not the picker, or the picker did not open at
// `expectedInitial` with the days from 1 January 2000 to 1 January 2100.
inline bool answerDatePicker(const UiTestEnvironment &env, QDate expectedInitial, QDate day)
{
    ui::AlertDialog *picker = env.topDialog();
    if (!picker || picker->objectName() != QStringLiteral("datePicker"))
        return false;
    auto *calendar = picker->findChild<QCalendarWidget *>(QStringLiteral("datePickerCalendar"));
    if (!calendar || calendar->selectedDate() != expectedInitial ||
        calendar->minimumDate() != QDate(2000, 1, 1) ||
        calendar->maximumDate() != QDate(2100, 1, 1))
        return false;
    if (day.isValid())
        calendar->setSelectedDate(day);
    const QString button =
        day.isValid() ? QStringLiteral("datePickerOk") : QStringLiteral("datePickerCancel");
    QTest::mouseClick(picker->findChild<QPushButton *>(button), Qt::LeftButton);
    return true;
}

} // namespace pdv::testing
