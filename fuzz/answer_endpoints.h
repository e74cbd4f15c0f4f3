#pragma once

#include <QtGlobal>

namespace pdv::fuzzing {

// The endpoints whose answers answer_fuzz reads, by the number in the first byte of an input.
enum class Endpoint : quint8
{
    Products,
    Services,
    Professionals,
    PaymentMethods,
    CardBrands,
    Sales,
    Sale,
    PostSale,
    SignIn,
    ChangeCompany,
    ForgotPassword,
    IssueCfe,
    SendDanfe,
    Appointments,
    AppointmentHistory,
    Customers,
    CustomerById,
    States,
    Cities,
    Materials,
    SalesPerProfessional,
    CheckCashier,
    Cashiers,
    CashierPosition,
    CashierSales,
    CashierEntries,
    Entries,
    Categories,
    Count
};

// The second byte: bits 0-2 pick the Content-Type, bit 3 gives the answer a status that the
// endpoint does not accept. Zero is the endpoint's accepted status without a Content-Type.
inline constexpr quint8 otherStatusFlag = 0x08;

} // namespace pdv::fuzzing
