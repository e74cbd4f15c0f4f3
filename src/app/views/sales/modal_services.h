#pragma once

#include "app/models/service.h"
#include "ui/alert_dialog.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

class QLineEdit;

namespace pdv {

class ServicesListView;

namespace ui {
class Overlay;
} // namespace ui

// The service picker: every service of the unit, loaded once per opening and filtered here by
// name or id, added to the live new-sale screen's cart with its courtesy id.
class ModalServices : public ui::AlertDialog
{
    Q_OBJECT

public:
    static constexpr int dialogWidth = 1000;

    explicit ModalServices(QWidget *parent = nullptr);

    // Shows a new picker over the window; it asks the backend for the services each time.
    static ui::Overlay *open();

    QLineEdit *searchField() const { return m_search; }
    ServicesListView *listView() const { return m_list; }
    const QList<Service> &filteredServices() const { return m_filteredSevices; }

    // The services whose lower-cased name, or whose id in decimal digits, contains the
    // lower-cased text, in their order. Capitals are matched, accented ones included
    // ("HIDRATAÇÃO" finds "hidratação"); accents themselves are not folded.
    static QList<Service> filtered(const QList<Service> &services, const QString &text);

signals:
    // "Fechar" and an added service both close the picker.
    void finished();

private:
    QCoro::Task<> fetchServices();
    void filterSevices(const QString &text);
    void add(const Service &service, int quantity);

    QLineEdit *m_search;
    ServicesListView *m_list;
    QList<Service> m_allSevices;
    QList<Service> m_filteredSevices;
};

} // namespace pdv
