#pragma once

#include "app/models/sale.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>
#include <stdexcept>

namespace pdv {

// A CF-e that cannot be built (a sale line whose product is not in the stored catalogue) or a
// returned CF-e that cannot be read (not base64, not in its encoding, not XML, nested deeper
// than maxXmlDepth, longer than maxXmlSize).
class NfcError : public std::runtime_error
{
public:
    explicit NfcError(const QString &message)
        : std::runtime_error(message.toStdString())
    {}
};

// What the client keeps of the CF-e the SAT returned for a sale.
struct CfeInfo
{
    QString xml;
    // ide nCFe and ide numeroCaixa; empty when the document lacks them.
    std::optional<QString> invoiceNumber;
    std::optional<QString> invoiceSerie;
    QDateTime emissionAt;
};

// The CF-e documents a unit in São Paulo hands to its SAT device, in the SAT data layout 0.07.
// The unit and the catalogue are read from the store at every call.
class NfcService
{
public:
    NfcService() = delete;

    static QString saleXml(const Sale &sale);
    // accessKey: the 44 digits, without the "CFe" prefix.
    static QString cancelXml(const QString &accessKey);
    // What the sale takes from the CF-e the SAT returned, as decodeCfe read it; fails with
    // NfcError when it is not XML, nests deeper than maxXmlDepth or is longer than maxXmlSize.
    static CfeInfo getInfo(const QString &cfe);

    // The det elements of the sale's products, numbered from 1; service lines are left out.
    static QVariantList items(const Sale &sale);
    // The pgto element. A sale whose services the document leaves out declares only what pays
    // its products and the change given, or the SAT would take the services for change.
    static QVariantMap payments(const Sale &sale);

    // The text of a CF-e the SAT returned in base64: its bytes are read in the encoding its XML
    // declaration or byte-order mark names; without either, as UTF-8 when they are UTF-8. Bytes
    // not in that encoding are read as Latin-1, one character each. Fails with NfcError only on
    // bad base64.
    static QString decodeCfe(const QString &base64);
    // The bytes of that CF-e, as the SAT wrote them: what the client keeps on disk. Fails with
    // NfcError on bad base64.
    static QByteArray cfeBytes(const QString &base64);
    // Those bytes read as decodeCfe reads them.
    static QString cfeText(const QByteArray &bytes);
    // Those bytes as a file keeps them: as the SAT wrote them when they are in the encoding they
    // name (UTF-8 when they name none). Bytes that are not, which cfeText reads as Latin-1, get
    // a declaration of ISO-8859-1 in place of theirs, so that every XML reader reads the file as
    // the client read it.
    static QByteArray cfeFileBytes(const QByteArray &bytes);
};

} // namespace pdv
