/*
 * Builds and shows the date picker card: an AlertDialog holding a Brazilian Portuguese calendar
 * limited to first..last, with "CANCELAR" and "OK" actions, shown through the main OverlayHost.
 * Both buttons close the card through a guarded pointer to the overlay; "OK" reads the selected
 * day before closing and hands it to onPicked afterwards.
 */
#include "date_picker.h"

#include "app/tarvik_pdv.h"
#include "ui/alert_dialog.h"
#include "ui/overlay_host.h"

#include <QCalendarWidget>
#include <QColor>
#include <QLocale>
#include <QPointer>
#include <QPushButton>

namespace pdv {

void pickDate(QDate initial, QDate first, QDate last, std::function<void(QDate)> onPicked)
{
    // The primary colour as #rrggbb text, used for the navigation bar and the selected day.
    const QString primary = QColor::fromRgba(TarvikPDV::primaryColor).name();
    auto *dialog = new ui::AlertDialog(QStringLiteral("Selecionar data"));
    dialog->setObjectName(QStringLiteral("datePicker"));
    auto *calendar = new QCalendarWidget;
    calendar->setObjectName(QStringLiteral("datePickerCalendar"));
    calendar->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setDateRange(first, last);
    calendar->setSelectedDate(initial);
    calendar->setStyleSheet(
        QStringLiteral("QCalendarWidget QWidget#qt_calendar_navigationbar { background: %1; }"
                       "QCalendarWidget QAbstractItemView:enabled { selection-background-color: "
                       "%1; selection-color: white; }")
            .arg(primary));
    dialog->setContent(calendar);
    dialog->setFocusProxy(calendar);
    QPushButton *cancel = dialog->addAction(QStringLiteral("CANCELAR"));
    cancel->setObjectName(QStringLiteral("datePickerCancel"));
    QPushButton *ok = dialog->addAction(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("datePickerOk"));

    // Guarded, because the overlay can already be gone when a button fires, for instance after a
    // tap beside the card.
    const QPointer<ui::Overlay> shown(ui::OverlayHost::main()->show(dialog));
    QObject::connect(cancel, &QPushButton::clicked, dialog, [shown] {
        if (shown)
            shown->dismiss();
    });
    QObject::connect(ok, &QPushButton::clicked, dialog,
                     [shown, calendar, onPicked = std::move(onPicked)] {
                         const QDate picked = calendar->selectedDate();
                         // Closed first, so that a picker opened by the choice stands alone.
                         if (shown)
                             shown->dismiss();
                         // Called after the dismiss, with the day read before it.
                         onPicked(picked);
                     });
    // Double click or Enter on a day goes through the same path as "OK".
    QObject::connect(calendar, &QCalendarWidget::activated, ok, &QPushButton::click);
}

} // namespace pdv
