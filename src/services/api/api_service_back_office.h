#pragma once

#include "app/logic/wall_clock.h"
#include "app/models/appoitment_model.h"
#include "app/models/city.h"
#include "app/models/customer.h"
#include "app/models/mymaterial.h"
#include "app/models/sale_per_professional.h"
#include "app/models/statie.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>
#include <variant>

namespace pdv::ApiService {

// An appointment time on the wire: the wall-clock time the user picked goes out without an
// offset; an instant goes out as its ISO text, with "Z" when it is in UTC.
using AppointmentTime = std::variant<WallClock, QDateTime>;

QCoro::Task<QList<AppoitmentModel>> getAppointments();
// The appointment's recorded changes, one record per change.
QCoro::Task<QList<AppoitmentModel>> getHistoryAppointment(qint64 appointmentId);
// Books a new appointment as "SCHEDULED". An absent id goes out as null: an appointment may be
// booked without a customer.
QCoro::Task<bool> postAppointment(std::optional<qint64> professionalId, QString note,
                                  std::optional<qint64> customerId, std::optional<qint64> serviceId,
                                  AppointmentTime start, AppointmentTime end);
QCoro::Task<bool> updateAppointment(qint64 appointmentId, std::optional<qint64> professionalId,
                                    QString note, std::optional<qint64> customerId, QString status,
                                    std::optional<qint64> serviceId, AppointmentTime start,
                                    AppointmentTime end);

QCoro::Task<QList<Customer>> getCustomers(QString search);
// The contact as the backend sent it: the customer details read it key by key.
QCoro::Task<QJsonObject> getCustomerById(qint64 customerId);
QCoro::Task<bool> postCustumers(QString name, QString federalTaxId, QString phone, QString email,
                                qint64 cityId, qint64 stateId, QString address, QString zip,
                                QString neighborhood, qint64 addressNumber, QString complement);
QCoro::Task<bool> updateCustomers(qint64 customerId, QString name, QString federalTaxId,
                                  QString phone, QString email, qint64 cityId, qint64 stateId,
                                  QString address, QString zip, QString neighborhood,
                                  qint64 addressNumber, QString complement);
// The states of Brazil, the only country the client registers customers in.
QCoro::Task<QList<Statie>> getState();
QCoro::Task<QList<City>> getCity(qint64 stateId);

QCoro::Task<QList<Mymaterial>> getMymaterials();
QCoro::Task<bool> postMaterials(QString name, qint64 initialQuantity, qint64 minimumQuantity);
// Adjusts the stock of a product or a material by quantity; direction is the text "true" or
// "false" as the stock dialog gives it.
QCoro::Task<bool> postAdjusts(qint64 productId, QString reason, QString direction, qint64 quantity);
// The end of the range comes first, as the report screen calls it.
QCoro::Task<QList<SalePerProfessional>> getSalesPerProfessional(QDateTime endDate,
                                                                QDateTime startDate);

} // namespace pdv::ApiService
