#pragma once

#include "ui/container.h"

#include <QString>
#include <qcoro/qcorotask.h>

namespace pdv {

// Registers customers: creates a contact or updates one. It keeps no data: each operation
// tells the user its outcome itself, and notifies once when it starts and once when its request
// has completed.
class CostomerController : public ui::Controller
{
    Q_OBJECT

public:
    using ui::Controller::Controller;

    // Posts a new contact and returns at once; the form that asked has closed by then.
    void create(QString name, QString federalTaxId, QString phone, QString email, qint64 cityId,
                qint64 stateId, QString address, QString zip, QString neighborhood,
                qint64 addressNumber, QString complement);
    // Puts the contact's new values and returns at once.
    void updateCustomer(qint64 customerId, QString name, QString federalTaxId, QString phone,
                        QString email, qint64 cityId, qint64 stateId, QString address, QString zip,
                        QString neighborhood, qint64 addressNumber, QString complement);

    static void showSuccessDialog();
    static void showErrorDialog();

private:
    QCoro::Task<> runCreate(QString name, QString federalTaxId, QString phone, QString email,
                            qint64 cityId, qint64 stateId, QString address, QString zip,
                            QString neighborhood, qint64 addressNumber, QString complement);
    QCoro::Task<> runUpdate(qint64 customerId, QString name, QString federalTaxId, QString phone,
                            QString email, qint64 cityId, qint64 stateId, QString address,
                            QString zip, QString neighborhood, qint64 addressNumber,
                            QString complement);
    void report(bool registered);
};

} // namespace pdv
