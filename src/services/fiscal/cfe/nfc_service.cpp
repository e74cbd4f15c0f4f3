/*
 * Builds the CF-e sale and cancellation XML handed to the SAT, and reads back the CF-e it returns.
 * The issuer comes from the signed-in unit, or from the fixed test-environment values when the
 * unit's envId is not 1. items() and payments() leave service lines out and cut the declared
 * payments to match. A returned CF-e is decoded from base64 and read in the encoding it names,
 * with Latin-1 as the fallback. cfeFileBytes rewrites only the prolog of a CF-e read that way, and
 * getInfo refuses over-deep or over-long XML before it builds a DOM.
 */
#include "nfc_service.h"

#include "app/logic/payment_session.h"
#include "document_parts.h"
#include "sat_test_environment.h"
#include "services/config/settings.h"
#include "services/fiscal/decimal_text.h"
#include "services/fiscal/xml/xml_nesting.h"
#include "services/fiscal/xml/xml_parser_service.h"
#include "services/storage/signed_in_state.h"

#include <QByteArray>
#include <QDomDocument>
#include <QRegularExpression>
#include <QStringConverter>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace pdv {

namespace {

using Xml = XmlParserService;
using namespace documents;

// getInfo reads this value back as the invoice series.
const QString cashRegisterNumber = u"001"_s;
// Any other itemType is treated as a service line and is left out of the document.
const QString productType = u"Product"_s;

// Who issues the document: the software house, the application's signature and the emitter.
struct Issuer
{
    // QVariant fields let a value the unit lacks become a null, which the document writes as an
    // absent node.
    QVariant softwareHouseCnpj;
    QVariant signAc;
    QVariant emitterCnpj;
    QVariant emitterIe;
};

Issuer issuerOf(const Company &unit)
{
    // envId 1 issues with the unit's own signature and its tax ids reduced to digits; any other
    // envId uses the test-environment values.
    if (unit.envId == 1) {
        return {Settings::softwareHouseCnpj(), orAbsent(unit.satSignAc),
                digitsOrAbsent(unit.federalTaxId), digitsOrAbsent(unit.stateTaxId)};
    }
    return {QString::fromLatin1(SatTestEnvironment::softwareHouseCnpj),
            QString::fromLatin1(SatTestEnvironment::signAc),
            QString::fromLatin1(SatTestEnvironment::emitterCnpj),
            QString::fromLatin1(SatTestEnvironment::emitterIe)};
}

Issuer storedIssuer()
{
    // With no company signed in, a default-constructed Company is used, and its envId decides the
    // branch in issuerOf.
    return issuerOf(SignedInState::company().value_or(Company()));
}

QVariantMap ide(const Issuer &issuer)
{
    return Xml::element(u"ide"_s, QVariantList{
                                      Xml::textElement(u"CNPJ"_s, issuer.softwareHouseCnpj),
                                      Xml::textElement(u"signAC"_s, issuer.signAc),
                                      Xml::textElement(u"numeroCaixa"_s, cashRegisterNumber),
                                  });
}

QVariantMap emitter(const Issuer &issuer)
{
    return Xml::element(u"emit"_s, QVariantList{
                                       Xml::textElement(u"CNPJ"_s, issuer.emitterCnpj),
                                       Xml::textElement(u"IE"_s, issuer.emitterIe),
                                       Xml::textElement(u"cRegTribISSQN"_s, u"1"_s),
                                       Xml::textElement(u"indRatISSQN"_s, u"N"_s),
                                   });
}

QVariantMap prod(const SaleItem &item, const Product &product)
{
    // qCom, vUnCom and vDesc are printed by the same DecimalText functions lineTotal reads, so the
    // payments cut against lineTotal match the lines.
    return Xml::element(u"prod"_s,
                        QVariantList{
                            Xml::textElement(u"cProd"_s, orAbsent(item.itemId)),
                            Xml::textElement(u"xProd"_s, orAbsent(item.itemName)),
                            Xml::textElement(u"NCM"_s, orAbsent(product.ncmId)),
                            Xml::textElement(u"CFOP"_s, orAbsent(product.cfop)),
                            Xml::textElement(u"uCom"_s, orAbsent(product.unitId)),
                            Xml::textElement(u"qCom"_s, DecimalText::quantity(item.qty)),
                            Xml::textElement(u"vUnCom"_s, DecimalText::amount(item.amount)),
                            Xml::textElement(u"indRegra"_s, u"A"_s),
                            Xml::textElement(u"vDesc"_s, DecimalText::amount(item.discount)),
                            Xml::textElement(u"vOutro"_s, zeroAmount),
                        });
}

QVariantMap imposto(const Product &product)
{
    // Every product is declared under ICMSSN102, PISNT and COFINSNT; only the codes come from its
    // data.
    const QVariantMap icms = Xml::element(
        u"ICMS"_s,
        Xml::element(u"ICMSSN102"_s, QVariantList{
                                         Xml::textElement(u"Orig"_s, orAbsent(product.originId)),
                                         Xml::textElement(u"CSOSN"_s, orAbsent(product.csosnId)),
                                     }));
    const QVariantMap pis = Xml::element(
        u"PIS"_s, Xml::element(u"PISNT"_s, Xml::textElement(u"CST"_s, orAbsent(product.pisId))));
    const QVariantMap cofins = Xml::element(
        u"COFINS"_s,
        Xml::element(u"COFINSNT"_s, Xml::textElement(u"CST"_s, orAbsent(product.cofinsId))));
    return Xml::element(u"imposto"_s, QVariantList{
                                          Xml::textElement(u"vItem12741"_s, zeroAmount),
                                          icms,
                                          pis,
                                          cofins,
                                      });
}

const Product &productOf(const SaleItem &item, const QList<Product> &products)
{
    for (const Product &product : products) {
        // A line without an itemId never matches, so it ends in NfcError.
        if (item.itemId && product.id == item.itemId)
            return product;
    }
    throw NfcError(u"The product %1 of the sale is not in the stored product list."_s.arg(
        item.itemId ? QString::number(*item.itemId) : u"without id"_s));
}

QVariant paymentCode(const std::optional<QString> &sefazId)
{
    if (!sefazId || sefazId->isEmpty())
        return QVariant();
    // A one-character code gets a leading zero, so "1" becomes "01"; an empty or missing id leaves
    // cMP absent.
    return sefazId->size() < 2 ? QVariant(u"0"_s + *sefazId) : QVariant(*sefazId);
}

bool isProduct(const SaleItem &item)
{
    return item.itemType == productType;
}

// A payment as the document declares it.
struct DeclaredPayment
{
    std::optional<QString> sefazId;
    Money amount;
};

QList<DeclaredPayment> asPaid(const Sale &sale)
{
    QList<DeclaredPayment> declared;
    // Amounts pass through documentAmount, so they are the two-decimal values vMP prints.
    for (const SalePayment &payment : sale.salePayments)
        declared.append({payment.sefazID, documentAmount(payment.amount)});
    return declared;
}

// The positions of the sale's payments, the cash ones first, each kind in the sale's order.
QList<qsizetype> cashFirst(const QList<SalePayment> &payments)
{
    QList<qsizetype> cash;
    QList<qsizetype> others;
    for (qsizetype i = 0; i < payments.size(); ++i) {
        if (payments.at(i).paymentMethodName == PaymentSession::cashMethod)
            cash.append(i);
        else
            others.append(i);
    }
    // For example, card, cash, pix gives 1, 0, 2.
    return cash + others;
}

// The SAT takes the document's lines for the whole sale and declares as change whatever the
// payments exceed them by. When the sale's services are left out of the document, its payments
// are cut down to its products plus the change really given, the cash taken first since the
// change came out of it. Payments that cannot cover even that are declared as they were paid:
// dropping any would only hide the shortfall.
QList<DeclaredPayment> declaredPayments(const Sale &sale)
{
    const QList<DeclaredPayment> paid = asPaid(sale);
    const QList<SaleItem> &items = sale.saleItems;
    // Only a sale that mixes products and services is cut.
    if (std::none_of(items.cbegin(), items.cend(), isProduct) ||
        std::all_of(items.cbegin(), items.cend(), isProduct)) {
        return paid;
    }

    Money received;
    for (const DeclaredPayment &payment : paid)
        received += payment.amount;
    // Change is what was received beyond the total, never below zero. For example: products 30.00,
    // services 20.00, total 50.00, paid in cash 60.00. The change is 10.00, so left is 40.00.
    Money left = std::max(received - documentAmount(sale.total), Money());
    for (const SaleItem &item : items) {
        if (isProduct(item))
            left += lineTotal(item);
    }

    // Indexed by the sale's position; an entry left unset means that payment is dropped.
    QList<std::optional<Money>> taken(paid.size());
    for (const qsizetype i : cashFirst(sale.salePayments)) {
        if (left <= Money())
            break;
        // In the example, the 60.00 in cash is cut to 40.00, left reaches zero, and a later card
        // payment stays unset.
        taken[i] = std::min(paid.at(i).amount, left);
        left -= *taken[i];
    }
    // Positive only when every payment was taken in full and the sum still fell short.
    if (left > Money())
        return paid;

    QList<DeclaredPayment> declared;
    // Rebuilt in the sale's order, not in the cash-first order used for the cut.
    for (qsizetype i = 0; i < paid.size(); ++i) {
        if (taken.at(i))
            declared.append({paid.at(i).sefazId, *taken.at(i)});
    }
    return declared;
}

QString encodingNamed(const QByteArray &bytes)
{
    // The first token is the XML declaration when there is one, so documentEncoding gives its
    // encoding or an empty string.
    QXmlStreamReader reader(bytes);
    reader.readNext();
    return reader.documentEncoding().toString();
}

struct ReadCfe
{
    QString text;
    // Not in the encoding the bytes name, or imply: taken as Latin-1, a character a byte.
    bool readAsLatin1 = false;
};

ReadCfe readCfe(const QByteArray &bytes)
{
    // A declaration or a byte-order mark names the encoding; without either (or with a
    // declaration of an encoding there is no decoder for) XML is UTF-8.
    const QString declared = encodingNamed(bytes);
    const std::optional<QStringConverter::Encoding> marked =
        QStringConverter::encodingForData(bytes);
    // An unknown name gives an invalid decoder, which the next step replaces.
    QStringDecoder decoder(declared.toLatin1().constData());
    if (declared.isEmpty() || !decoder.isValid())
        decoder = QStringDecoder(marked.value_or(QStringConverter::Utf8));
    const QString text = decoder.decode(bytes);
    // The SATs that name no encoding and are not UTF-8 write Latin-1. Taken byte for byte, as
    // a last resort for a document not in the encoding it names too, a CF-e the SAT has issued
    // is always read and kept.
    if (decoder.hasError())
        return {QString::fromLatin1(bytes), true};
    // Decoded cleanly in the encoding found, so the text can be used as it is.
    return {text, false};
}

} // namespace

QString NfcService::saleXml(const Sale &sale)
{
    const Issuer issuer = storedIssuer();
    // versaoDadosEnt on infCFe carries layoutVersion.
    const XmlAttributes version{{u"versaoDadosEnt"_s, layoutVersion}};
    const QVariantMap document = Xml::element(
        u"CFe"_s,
        Xml::element(u"infCFe"_s,
                     QVariantList{
                         ide(issuer),
                         emitter(issuer),
                         dest(sale),
                         items(sale),
                         Xml::element(u"total"_s, Xml::textElement(u"vCFeLei12741"_s, zeroAmount)),
                         payments(sale),
                     },
                     version));
    return Xml::hashToXmlString(document);
}

QVariantList NfcService::items(const Sale &sale)
{
    // With no stored catalogue, every product line fails in productOf with NfcError.
    const QList<Product> products = SignedInState::products().value_or(QList<Product>());
    QVariantList elements;
    // Counted over product lines only, so nItem runs 1, 2, 3 with no gaps where service lines were
    // skipped.
    qint64 number = 0;
    for (const SaleItem &item : sale.saleItems) {
        if (!isProduct(item))
            continue;
        const Product &product = productOf(item, products);
        const XmlAttributes itemNumber{{u"nItem"_s, QVariant::fromValue(++number)}};
        elements.append(Xml::element(u"det"_s, QVariantList{prod(item, product), imposto(product)},
                                     itemNumber));
    }
    return elements;
}

QVariantMap NfcService::payments(const Sale &sale)
{
    QVariantList methods;
    // A sale with no payments gets a pgto with no MP children.
    for (const DeclaredPayment &payment : declaredPayments(sale)) {
        methods.append(
            Xml::element(u"MP"_s, QVariantList{
                                      Xml::textElement(u"cMP"_s, paymentCode(payment.sefazId)),
                                      Xml::textElement(u"vMP"_s, payment.amount.decimalText()),
                                  }));
    }
    return Xml::element(u"pgto"_s, methods);
}

QString NfcService::cancelXml(const QString &accessKey)
{
    // The prefix is added here, so a key passed with it would carry it twice.
    const XmlAttributes key{{u"chCanc"_s, QString(u"CFe"_s + accessKey)}};
    // In a cancellation only ide carries data; emit, dest and total are written empty.
    const QVariantMap document =
        Xml::element(u"CFeCanc"_s, Xml::element(u"infCFe"_s,
                                                QVariantList{
                                                    ide(storedIssuer()),
                                                    Xml::element(u"emit"_s),
                                                    Xml::element(u"dest"_s),
                                                    Xml::element(u"total"_s),
                                                },
                                                key));
    return Xml::hashToXmlString(document);
}

QString NfcService::decodeCfe(const QString &base64)
{
    return cfeText(cfeBytes(base64));
}

QByteArray NfcService::cfeBytes(const QString &base64)
{
    // toLatin1 turns any non-Latin-1 character into '?', which then fails the strict decode
    // instead of being skipped.
    const auto decoded =
        QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        throw NfcError(u"The CF-e returned by the SAT is not base64."_s);
    return *decoded;
}

QString NfcService::cfeText(const QByteArray &bytes)
{
    return readCfe(bytes).text;
}

QByteArray NfcService::cfeFileBytes(const QByteArray &bytes)
{
    // Bytes read in their own encoding are returned unchanged.
    if (!readCfe(bytes).readAsLatin1)
        return bytes;
    // Only the prolog is touched: the document itself, signed by the SAT, stays as it came.
    static const QRegularExpression declaration(u"^<\\?xml\\s[^>]*\\?>"_s);
    // The pattern is anchored at the first byte and looks only within the first 256 bytes.
    const QString prolog = QString::fromLatin1(bytes.left(256));
    const QRegularExpressionMatch match = declaration.match(prolog);
    const qsizetype skipped = match.hasMatch() ? match.capturedLength() : 0;
    // For example, a file opening with a UTF-8 declaration whose body is not UTF-8 keeps its body
    // and gets the ISO-8859-1 declaration in place of its own; a file with no declaration gets one
    // prepended.
    return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + bytes.mid(skipped);
}

CfeInfo NfcService::getInfo(const QString &cfe)
{
    CfeInfo info;
    info.xml = cfe;
    // A DOM takes time in the square of its depth to build.
    if (const std::optional<XmlRefusal> refusal = xmlRefusal(info.xml))
        throw NfcError(u"The CF-e returned by the SAT "_s + refusal->description() + u'.');
    QDomDocument document;
    QString error;
    if (!document.setContent(info.xml, &error))
        throw NfcError(u"The CF-e returned by the SAT is not XML: %1"_s.arg(error));
    const QDomElement root = document.documentElement();
    // Only a CFe root yields a number and series; a CFeCanc or any other root leaves both empty.
    if (root.tagName() == "CFe"_L1) {
        const QDomElement ideElement =
            root.firstChildElement(u"infCFe"_s).firstChildElement(u"ide"_s);
        if (const QDomElement number = ideElement.firstChildElement(u"nCFe"_s); !number.isNull())
            info.invoiceNumber = number.text();
        if (const QDomElement serie = ideElement.firstChildElement(u"numeroCaixa"_s);
            !serie.isNull()) {
            info.invoiceSerie = serie.text();
        }
    }
    // The time of this call, not a time read from the document.
    info.emissionAt = QDateTime::currentDateTime();
    return info;
}

} // namespace pdv
