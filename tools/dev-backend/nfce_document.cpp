/*
 * Builds the authorized NFC-e XML of a sale for the demo backend. authorizeNfce renders the sale
 * through renderSale and derives a 44-digit access key from the company, the emission month, the
 * document number and the sale id. It then writes nfeProc in one pass with QXmlStreamWriter:
 * identification, issuer, the consumer when a CPF is present, items, totals, payments, the QR text
 * and a protocol that reports authorization. The helpers in the anonymous namespace each write one
 * part and share only the writer.
 */
#include "nfce_document.h"

#include "sale_records.h"
#include "wire_format.h"

#include <QDateTime>
#include <QJsonArray>
#include <QTimeZone>
#include <QXmlStreamWriter>

namespace pdv::devbackend {

namespace {

using namespace Qt::Literals::StringLiterals;

// Two-digit codes that open the access key, chosen by the company's state. A state not listed here
// gets the same code as SP.
const QHash<QString, QString> stateCodes{
    {u"SP"_s, u"35"_s}, {u"MG"_s, u"31"_s}, {u"RJ"_s, u"33"_s}};

// Modulo-11 check digit, with weights 2 to 9 repeating from the rightmost digit. Example: "123"
// gives 3·2 + 2·3 + 1·4 = 16, and 16 % 11 = 5, so the digit is 11 − 5 = 6. A rest of 0 or 1 gives
// 0.
QString checkDigit(const QString &digits)
{
    int weight = 2;
    int sum = 0;
    for (qsizetype index = digits.size() - 1; index >= 0; --index) {
        sum += digits.at(index).digitValue() * weight;
        weight = weight == 9 ? 2 : weight + 1;
    }
    const int rest = sum % 11;
    return QString::number(rest < 2 ? 0 : 11 - rest);
}

// The 43 digits are: the state code (2), yyMM of emission (4), the tax id padded to 14, a fixed 2
// and a fixed 3, the number padded to 9, a "1", and 8 digits of the sale id. checkDigit appends
// the 44th. Only the sale id is cut, by % 100000000, to its last eight digits.
QString accessKeyOf(const QJsonObject &company, const QDateTime &emission, qint64 number,
                    qint64 saleId)
{
    const QString key = stateCodes.value(company.value("state"_L1).toString(), u"35"_s) +
                        emission.toString(u"yyMM"_s) +
                        company.value("federal_tax_id"_L1).toString().rightJustified(14, u'0') +
                        u"65"_s + u"001"_s + QString::number(number).rightJustified(9, u'0') +
                        u"1"_s + QString::number(saleId % 100000000).rightJustified(8, u'0');
    return key + checkDigit(key);
}

void element(QXmlStreamWriter &xml, const QString &name, const QString &text)
{
    xml.writeTextElement(name, text);
}

void writeItems(QXmlStreamWriter &xml, const QJsonObject &sale)
{
    int index = 1;
    for (const QJsonValue &value : sale.value("sale_items"_L1).toArray()) {
        const QJsonObject item = value.toObject();
        xml.writeStartElement(u"det"_s);
        xml.writeAttribute(u"nItem"_s, QString::number(index++));
        xml.writeStartElement(u"prod"_s);
        element(xml, u"cProd"_s, QString::number(item.value("item_id"_L1).toInteger()));
        element(xml, u"xProd"_s, item.value("item_name"_L1).toString());
        element(xml, u"uCom"_s, item.value("measurement_id"_L1).toString());
        element(xml, u"qCom"_s, item.value("qty"_L1).toString());
        element(xml, u"vUnCom"_s, item.value("price"_L1).toString());
        element(xml, u"vDesc"_s, item.value("discount"_L1).toString());
        element(xml, u"vItem"_s, item.value("subtotal"_L1).toString());
        xml.writeEndElement();
        xml.writeEndElement();
    }
}

void writePayments(QXmlStreamWriter &xml, const QJsonObject &sale, qint64 change)
{
    xml.writeStartElement(u"pag"_s);
    for (const QJsonValue &value : sale.value("sale_payments"_L1).toArray()) {
        const QJsonObject payment = value.toObject();
        xml.writeStartElement(u"detPag"_s);
        element(xml, u"tPag"_s, payment.value("payment_method_sefaz_id"_L1).toString());
        element(xml, u"vPag"_s, payment.value("amount"_L1).toString());
        xml.writeEndElement();
    }
    element(xml, u"vTroco"_s, amountText(change));
    xml.writeEndElement();
}

} // namespace

NfceAuthorization authorizeNfce(const DevBackendState &state, const QJsonObject &company,
                                const QJsonObject &sale, qint64 number, qint64 now)
{
    const QJsonObject answer = renderSale(state, sale);
    const QDateTime emission = QDateTime::fromMSecsSinceEpoch(now);
    // emissionAt is timestampText's text with the four characters from index 19 removed. The XML
    // times below use a fixed UTC−3 offset, while emission, used for the key's yyMM, is in the
    // machine's local zone.
    const QString emissionText = timestampText(now).remove(19, 4);
    // The document writes the time of the units' clocks, Brasília's, as an authority does.
    const QString documentTime =
        QDateTime::fromMSecsSinceEpoch(now, QTimeZone(-3 * 3600)).toString(Qt::ISODate);
    NfceAuthorization authorization;
    authorization.accessKey =
        accessKeyOf(company, emission, number, sale.value("id"_L1).toInteger());
    authorization.number = QString::number(number);
    authorization.serie = u"1"_s;
    authorization.emissionAt = emissionText;

    QString text;
    QXmlStreamWriter xml(&text);
    xml.writeStartElement(u"nfeProc"_s);
    xml.writeAttribute(u"versao"_s, u"4.00"_s);
    xml.writeStartElement(u"NFe"_s);
    xml.writeStartElement(u"infNFe"_s);
    xml.writeAttribute(u"Id"_s, u"NFe"_s + authorization.accessKey);
    xml.writeAttribute(u"versao"_s, u"4.00"_s);

    xml.writeStartElement(u"ide"_s);
    element(xml, u"mod"_s, u"65"_s);
    element(xml, u"serie"_s, authorization.serie);
    element(xml, u"nNF"_s, authorization.number);
    element(xml, u"dhEmi"_s, documentTime);
    // The environment follows the company's env_id: 1 gives "1", anything else "2". The protocol
    // below writes "2" whatever env_id is.
    element(xml, u"tpAmb"_s, company.value("env_id"_L1).toInteger() == 1 ? u"1"_s : u"2"_s);
    xml.writeEndElement();

    xml.writeStartElement(u"emit"_s);
    element(xml, u"CNPJ"_s, company.value("federal_tax_id"_L1).toString());
    element(xml, u"xNome"_s, company.value("name"_L1).toString());
    element(xml, u"xFant"_s, company.value("trade_name"_L1).toString());
    xml.writeStartElement(u"enderEmit"_s);
    element(xml, u"xLgr"_s, company.value("street"_L1).toString());
    element(xml, u"nro"_s, company.value("street_number"_L1).toString());
    element(xml, u"xMun"_s, company.value("city_name"_L1).toString());
    element(xml, u"UF"_s, company.value("state"_L1).toString());
    xml.writeEndElement();
    element(xml, u"IE"_s, company.value("state_tax_id"_L1).toString());
    xml.writeEndElement();

    // Only an 11-character tax id is written as a CPF consumer. Any other length, including an
    // empty one, leaves dest out.
    const QString consumer = answer.value("customer_federal_tax_id"_L1).toString();
    if (consumer.size() == 11) {
        xml.writeStartElement(u"dest"_s);
        element(xml, u"CPF"_s, consumer);
        xml.writeEndElement();
    }
    // Items, totals and payments are read from the rendered answer, in its text amounts, not from
    // the stored centavos. Only the change comes from the stored sale, through changeOf.
    writeItems(xml, answer);

    xml.writeStartElement(u"total"_s);
    xml.writeStartElement(u"ICMSTot"_s);
    element(xml, u"vProd"_s, answer.value("subtotal"_L1).toString());
    element(xml, u"vDesc"_s, answer.value("discount"_L1).toString());
    element(xml, u"vOutro"_s, u"0.00"_s);
    element(xml, u"vNF"_s, answer.value("total"_L1).toString());
    xml.writeEndElement();
    xml.writeEndElement();

    writePayments(xml, answer, changeOf(sale));
    xml.writeEndElement(); // infNFe

    xml.writeStartElement(u"infNFeSupl"_s);
    // The QR text joins the access key, fixed fields and the key's qHash in upper-case
    // hexadecimal, so it is derived from the key alone.
    element(xml, u"qrCode"_s,
            u"https://portalsped.fazenda.mg.gov.br/portalnfce/sistema/qrcode.xhtml?p="_s +
                authorization.accessKey + u"|2|2|1|"_s +
                QString::number(qHash(authorization.accessKey), 16).toUpper());
    element(xml, u"urlChave"_s, u"https://portalsped.fazenda.mg.gov.br/portalnfce"_s);
    xml.writeEndElement();
    xml.writeEndElement(); // NFe

    xml.writeStartElement(u"protNFe"_s);
    xml.writeAttribute(u"versao"_s, u"4.00"_s);
    xml.writeStartElement(u"infProt"_s);
    element(xml, u"tpAmb"_s, u"2"_s);
    element(xml, u"chNFe"_s, authorization.accessKey);
    element(xml, u"dhRecbto"_s, documentTime);
    // The protocol number is "1312" followed by the last 11 digits of now in decimal. For now =
    // 1234567890123 it is 131234567890123.
    element(xml, u"nProt"_s, u"1312"_s + QString::number(now).right(11));
    element(xml, u"cStat"_s, u"100"_s);
    element(xml, u"xMotivo"_s, u"Autorizado o uso da NF-e"_s);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement(); // nfeProc
    authorization.xml = text;
    return authorization;
}

} // namespace pdv::devbackend
