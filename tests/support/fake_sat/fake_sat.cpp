// A SAT device in test mode, as its maker's library. It checks the activation code, validates the
// CF-e sale document as a SAT does (well-formed XML, layout 0.07, items numbered from 1, number
// formats, payments covering the total), computes the item values and totals itself from qCom,
// vUnCom, vDesc and vOutro, and answers in the SAT answer format with an authorized CF-e in
// base64. It cancels only the last sale it issued. The answer layout is the SAT's; the rejection
// codes and texts are this fake's own.

#include "fake_sat.h"

#include "platform/sat_library.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QXmlStreamWriter>

#include <cstdint>
#include <optional>
#include <vector>

using namespace Qt::Literals::StringLiterals;

// The two SAT functions in the convention of the maker this build of the fake stands for; the
// functions by which tests drive it are cdecl in every build.
#if defined(FAKE_SAT_STDCALL)
#define FAKE_SAT_CALL PDV_STDCALL
#else
#define FAKE_SAT_CALL PDV_CDECL
#endif
// mingw exports a stdcall function as "Name@N", other toolchains as "_Name@N": the build that
// stands for the latter exports its two SAT functions by a .def file, under those names alone.
#if defined(FAKE_SAT_EXPORTED_BY_DEF)
#define FAKE_SAT_EXPORT
#else
#define FAKE_SAT_EXPORT Q_DECL_EXPORT
#endif

namespace {

const QString layoutVersion = u"0.07"_s;
const QString stateCode = u"35"_s;
const QString cfeModel = u"59"_s;
const QString serialNumber = u"900004019"_s;

// The emitter as the SAT was activated for it; a CF-e carries the SAT's own record of it.
const QString emitterName = u"Studio Ipê Beleza Ltda"_s;
const QString emitterStreet = u"Rua São Bento"_s;
const QString emitterNumber = u"120"_s;
const QString emitterDistrict = u"Centro"_s;
const QString emitterCity = u"São Paulo"_s;
const QString emitterPostalCode = u"01011100"_s;

struct Rejection
{
    QString code;
    QString message;
};

Rejection malformed()
{
    return {u"1001"_s, u"Rejeição: XML mal formado."_s};
}

Rejection invalid(const QString &what)
{
    return {u"1003"_s, u"Rejeição: "_s + what + u'.'};
}

struct Call
{
    QByteArray function;
    QByteArray numeroSessao;
    QByteArray codigoDeAtivacao;
    QByteArray chave;
    QByteArray dados;
};

struct Buyer
{
    // "CPF" or "CNPJ"; empty for a counter sale.
    QString kind;
    QString taxId;
    std::optional<QString> name;
};

struct IssuedSale
{
    QString key;
    QString softwareHouseCnpj;
    QString signAc;
    QString numeroCaixa;
    QString emitterCnpj;
    QString emitterIe;
    Buyer buyer;
    qint64 totalCents = 0;
};

struct Device
{
    std::vector<Call> calls;
    bool disconnected = false;
    int lastNumber = 0;
    std::optional<IssuedSale> lastSale;
    // Set by a test that compares what the device issued with a golden copy: the moment of every
    // document, and random codes that follow the CF-e numbers instead of the session numbers.
    std::optional<QDateTime> fixedClock;
    // How the CF-e documents come out: some makers' libraries write Latin-1, with or without a
    // declaration that says so.
    QByteArray cfeEncoding = "UTF-8";
    std::optional<QByteArray> cfeDeclaration = QByteArray("UTF-8");
    // How a line's qCom times vUnCom comes to centavos: by ABNT NBR 5891, as indRegra "A"
    // asks, or cut, as some devices do whatever the line says.
    bool truncatesLines = false;
    // The last answer, kept alive until the next call as a SAT library does.
    QByteArray answer;
};

Device &device()
{
    static Device state;
    return state;
}

QDateTime now()
{
    return device().fixedClock.value_or(QDateTime::currentDateTime());
}

const char *answered(const QStringList &fields)
{
    device().answer = fields.join(u'|').toUtf8();
    return device().answer.constData();
}

QByteArray bytesOf(const char *text)
{
    return text ? QByteArray(text) : QByteArray();
}

QString session(std::int32_t numeroSessao)
{
    return QString::number(numeroSessao);
}

// Exact decimals: the value in units of 10^-scale, from a text with minPlaces to maxPlaces
// decimals and at most maxDigits digits before the point.
struct DecimalFormat
{
    int minPlaces;
    int maxPlaces;
    int scale;
    int maxDigits;
};

constexpr DecimalFormat quantityFormat{4, 4, 4, 11};
constexpr DecimalFormat unitPriceFormat{2, 3, 3, 9};
constexpr DecimalFormat amountFormat{2, 2, 2, 13};

qint64 powerOfTen(int exponent)
{
    qint64 result = 1;
    while (exponent-- > 0)
        result *= 10;
    return result;
}

qint64 decimal(const QDomElement &parent, const QString &name, const DecimalFormat &format,
               bool required = true)
{
    const QDomElement element = parent.firstChildElement(name);
    if (element.isNull()) {
        if (required)
            throw invalid(name + u" ausente"_s);
        return 0;
    }
    static const QRegularExpression pattern(u"^([0-9]+)\\.([0-9]+)$"_s);
    const QRegularExpressionMatch match = pattern.match(element.text());
    const QString integer = match.captured(1);
    const QString fraction = match.captured(2);
    if (!match.hasMatch() || integer.size() > format.maxDigits ||
        fraction.size() < format.minPlaces || fraction.size() > format.maxPlaces) {
        throw invalid(name + u" com formato inválido"_s);
    }
    return integer.toLongLong() * powerOfTen(format.scale) +
           fraction.leftJustified(format.scale, u'0').toLongLong();
}

QString centsText(qint64 cents)
{
    return QString::number(cents / 100) + u'.' +
           QString::number(cents % 100).rightJustified(2, u'0');
}

QString textOf(const QDomElement &parent, const QString &name)
{
    const QDomElement element = parent.firstChildElement(name);
    if (element.isNull())
        throw invalid(name + u" ausente"_s);
    return element.text();
}

QDomElement child(const QDomElement &parent, const QString &name)
{
    const QDomElement element = parent.firstChildElement(name);
    if (element.isNull())
        throw invalid(u"grupo "_s + name + u" ausente"_s);
    return element;
}

bool isDigits(const QString &text, qsizetype length)
{
    static const QRegularExpression digits(u"^[0-9]*$"_s);
    return text.size() == length && digits.match(text).hasMatch();
}

QDomElement infCFeOf(const QDomDocument &document, const QString &root)
{
    if (document.documentElement().tagName() != root)
        throw invalid(u"raiz diferente de "_s + root);
    return child(document.documentElement(), u"infCFe"_s);
}

QDomDocument parsed(const QByteArray &data)
{
    QDomDocument document;
    if (!document.setContent(data))
        throw malformed();
    return document;
}

Buyer buyerOf(const QDomElement &dest)
{
    Buyer buyer;
    const QDomElement id = dest.firstChildElement();
    if (id.isNull())
        return buyer;
    const QString taxId = id.text();
    if (id.tagName() == "CPF"_L1 && taxId.isEmpty())
        return buyer;
    if (!(id.tagName() == "CPF"_L1 && isDigits(taxId, 11)) &&
        !(id.tagName() == "CNPJ"_L1 && isDigits(taxId, 14))) {
        throw invalid(u"CPF ou CNPJ do destinatário inválido"_s);
    }
    buyer.kind = id.tagName();
    buyer.taxId = taxId;
    if (const QDomElement name = dest.firstChildElement(u"xNome"_s); !name.isNull())
        buyer.name = name.text();
    return buyer;
}

struct Line
{
    QDomElement prod;
    QDomElement imposto;
    QString number;
    qint64 quantity = 0;
    qint64 vProd = 0;
    qint64 vDesc = 0;
    qint64 vOutro = 0;
    qint64 vItem = 0;
};

// qCom in 10^-4 times vUnCom in 10^-3, in 10^-7, to centavos. ABNT NBR 5891: a discarded part
// below half goes, above half adds a centavo, and exactly half (a 5 followed by zeros only)
// leaves the centavo even.
// The product may not fit in 64 bits, so qCom is split at the discarded digits into
// high * 10^5 + low: the centavos are then high * vUnCom + (low * vUnCom) / 10^5 and the
// discarded part is (low * vUnCom) % 10^5, each of which fits. The centavos are unsigned, so that
// a line far beyond any sale wraps instead of overflowing.
qint64 lineCentavos(qint64 quantity, qint64 unitPrice, bool truncate)
{
    constexpr qint64 dropped = 100000;
    const qint64 lowProduct = quantity % dropped * unitPrice;
    const quint64 centavos =
        quint64(quantity / dropped) * quint64(unitPrice) + quint64(lowProduct / dropped);
    const qint64 rest = lowProduct % dropped;
    if (truncate || 2 * rest < dropped || (2 * rest == dropped && centavos % 2 == 0))
        return qint64(centavos);
    return qint64(centavos + 1);
}

Line lineOf(const QDomElement &det, int number)
{
    Line line;
    line.number = QString::number(number);
    if (det.attribute(u"nItem"_s) != line.number)
        throw invalid(u"numeração dos itens fora de ordem"_s);
    line.prod = child(det, u"prod"_s);
    line.imposto = child(det, u"imposto"_s);
    for (const QString &name : {u"cProd"_s, u"xProd"_s, u"NCM"_s, u"CFOP"_s, u"uCom"_s})
        textOf(line.prod, name);
    if (textOf(line.prod, u"indRegra"_s) != "A"_L1)
        throw invalid(u"indRegra diferente de A"_s);
    line.quantity = decimal(line.prod, u"qCom"_s, quantityFormat);
    const qint64 unitPrice = decimal(line.prod, u"vUnCom"_s, unitPriceFormat);
    line.vProd = lineCentavos(line.quantity, unitPrice, device().truncatesLines);
    line.vDesc = decimal(line.prod, u"vDesc"_s, amountFormat, false);
    line.vOutro = decimal(line.prod, u"vOutro"_s, amountFormat, false);
    line.vItem = line.vProd - line.vDesc + line.vOutro;
    if (line.vItem < 0)
        throw invalid(u"desconto maior que o valor do item"_s);
    return line;
}

struct Payment
{
    QString code;
    qint64 cents = 0;
};

void writeText(QXmlStreamWriter &writer, const QString &name, const QString &text)
{
    writer.writeTextElement(name, text);
}

void copy(QXmlStreamWriter &writer, const QDomElement &element)
{
    writer.writeStartElement(element.tagName());
    const QDomNamedNodeMap attributes = element.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomAttr attribute = attributes.item(i).toAttr();
        writer.writeAttribute(attribute.name(), attribute.value());
    }
    for (QDomNode node = element.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (node.isElement())
            copy(writer, node.toElement());
        else if (node.isText())
            writer.writeCharacters(node.nodeValue());
    }
    writer.writeEndElement();
}

int checkDigit(const QString &digits)
{
    int sum = 0;
    int weight = 2;
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        sum += digits[i].digitValue() * weight;
        weight = weight == 9 ? 2 : weight + 1;
    }
    const int remainder = sum % 11;
    return remainder < 2 ? 0 : 11 - remainder;
}

// The 44 digits of a CF-e access key: state, year and month, emitter CNPJ, model, SAT serial
// number, CF-e number, random code and check digit.
QString accessKey(const QString &emitterCnpj, int number, std::int32_t numeroSessao,
                  const QDateTime &at)
{
    const qint64 drawn = device().fixedClock ? number : qAbs(qint64(numeroSessao));
    const QString randomCode = QString::number(drawn % 1000000).rightJustified(6, u'0');
    const QString digits = stateCode + at.toString(u"yyMM"_s) + emitterCnpj + cfeModel +
                           serialNumber + QString::number(number).rightJustified(6, u'0') +
                           randomCode;
    return digits + QString::number(checkDigit(digits));
}

// Stands in for the SAT's RSA signature of the QR code data: the same length, in base64.
QString qrSignature(const QString &key)
{
    QByteArray seed = key.toLatin1();
    QByteArray bytes;
    while (bytes.size() < 256) {
        seed = QCryptographicHash::hash(seed, QCryptographicHash::Sha256);
        bytes += seed;
    }
    return QString::fromLatin1(bytes.left(256).toBase64());
}

void writeIde(QXmlStreamWriter &writer, const IssuedSale &sale, const QString &key,
              const QDateTime &at)
{
    writer.writeStartElement(u"ide"_s);
    writeText(writer, u"cUF"_s, stateCode);
    writeText(writer, u"cNF"_s, key.mid(37, 6));
    writeText(writer, u"mod"_s, cfeModel);
    writeText(writer, u"nserieSAT"_s, serialNumber);
    writeText(writer, u"nCFe"_s, key.mid(31, 6));
    writeText(writer, u"dEmi"_s, at.toString(u"yyyyMMdd"_s));
    writeText(writer, u"hEmi"_s, at.toString(u"HHmmss"_s));
    writeText(writer, u"cDV"_s, key.right(1));
    writeText(writer, u"tpAmb"_s, u"2"_s);
    writeText(writer, u"CNPJ"_s, sale.softwareHouseCnpj);
    writeText(writer, u"signAC"_s, sale.signAc);
    writeText(writer, u"assinaturaQRCODE"_s, qrSignature(key));
    writeText(writer, u"numeroCaixa"_s, sale.numeroCaixa);
    writer.writeEndElement();
}

void writeEmit(QXmlStreamWriter &writer, const IssuedSale &sale)
{
    writer.writeStartElement(u"emit"_s);
    writeText(writer, u"CNPJ"_s, sale.emitterCnpj);
    writeText(writer, u"xNome"_s, emitterName);
    writer.writeStartElement(u"enderEmit"_s);
    writeText(writer, u"xLgr"_s, emitterStreet);
    writeText(writer, u"nro"_s, emitterNumber);
    writeText(writer, u"xBairro"_s, emitterDistrict);
    writeText(writer, u"xMun"_s, emitterCity);
    writeText(writer, u"CEP"_s, emitterPostalCode);
    writer.writeEndElement();
    writeText(writer, u"IE"_s, sale.emitterIe);
    writeText(writer, u"cRegTrib"_s, u"1"_s);
    writer.writeEndElement();
}

void writeDest(QXmlStreamWriter &writer, const Buyer &buyer)
{
    writer.writeStartElement(u"dest"_s);
    if (!buyer.kind.isEmpty()) {
        writeText(writer, buyer.kind, buyer.taxId);
        if (buyer.name)
            writeText(writer, u"xNome"_s, *buyer.name);
    }
    writer.writeEndElement();
}

struct Issue
{
    IssuedSale sale;
    QByteArray cfe;
};

Issue issue(const QByteArray &data, std::int32_t numeroSessao)
{
    const QDomDocument document = parsed(data);
    const QDomElement infCFe = infCFeOf(document, u"CFe"_s);
    if (infCFe.attribute(u"versaoDadosEnt"_s) != layoutVersion)
        throw Rejection{u"1002"_s, u"Rejeição: Versão do leiaute não suportada."_s};

    IssuedSale sale;
    const QDomElement ide = child(infCFe, u"ide"_s);
    sale.softwareHouseCnpj = textOf(ide, u"CNPJ"_s);
    sale.signAc = textOf(ide, u"signAC"_s);
    sale.numeroCaixa = textOf(ide, u"numeroCaixa"_s);
    if (!isDigits(sale.softwareHouseCnpj, 14))
        throw invalid(u"CNPJ da software house inválido"_s);
    if (sale.signAc.isEmpty())
        throw invalid(u"assinatura do aplicativo comercial ausente"_s);
    if (!isDigits(sale.numeroCaixa, 3))
        throw invalid(u"número do caixa inválido"_s);
    const QDomElement emitter = child(infCFe, u"emit"_s);
    sale.emitterCnpj = textOf(emitter, u"CNPJ"_s);
    sale.emitterIe = textOf(emitter, u"IE"_s);
    if (!isDigits(sale.emitterCnpj, 14))
        throw invalid(u"CNPJ do emitente inválido"_s);
    sale.buyer = buyerOf(child(infCFe, u"dest"_s));

    std::vector<Line> lines;
    for (QDomElement det = infCFe.firstChildElement(u"det"_s); !det.isNull();
         det = det.nextSiblingElement(u"det"_s)) {
        lines.push_back(lineOf(det, int(lines.size()) + 1));
    }
    if (lines.empty())
        throw Rejection{u"1004"_s, u"Rejeição: CF-e sem itens."_s};

    const QDomElement total = child(infCFe, u"total"_s);
    std::vector<Payment> payments;
    qint64 paid = 0;
    const QDomElement pgto = child(infCFe, u"pgto"_s);
    for (QDomElement mp = pgto.firstChildElement(u"MP"_s); !mp.isNull();
         mp = mp.nextSiblingElement(u"MP"_s)) {
        const QString code = textOf(mp, u"cMP"_s);
        if (!isDigits(code, 2))
            throw invalid(u"código do meio de pagamento inválido"_s);
        payments.push_back({code, decimal(mp, u"vMP"_s, amountFormat)});
        paid += payments.back().cents;
    }

    qint64 vProd = 0;
    qint64 vDesc = 0;
    qint64 vOutro = 0;
    for (const Line &line : lines) {
        vProd += line.vProd;
        vDesc += line.vDesc;
        vOutro += line.vOutro;
    }
    sale.totalCents = vProd - vDesc + vOutro;
    if (paid < sale.totalCents) {
        throw Rejection{u"1005"_s, u"Rejeição: Total dos pagamentos inferior ao total do CF-e."_s};
    }

    const QDateTime at = now();
    Device &sat = device();
    sale.key = accessKey(sale.emitterCnpj, sat.lastNumber + 1, numeroSessao, at);

    QByteArray cfe;
    QXmlStreamWriter writer(&cfe);
    writer.writeStartDocument();
    writer.writeStartElement(u"CFe"_s);
    writer.writeStartElement(u"infCFe"_s);
    writer.writeAttribute(u"Id"_s, u"CFe"_s + sale.key);
    writer.writeAttribute(u"versao"_s, layoutVersion);
    writer.writeAttribute(u"versaoDadosEnt"_s, layoutVersion);
    writer.writeAttribute(u"versaoSB"_s, u"010000"_s);
    writeIde(writer, sale, sale.key, at);
    writeEmit(writer, sale);
    writeDest(writer, sale.buyer);
    for (const Line &line : lines) {
        writer.writeStartElement(u"det"_s);
        writer.writeAttribute(u"nItem"_s, line.number);
        writer.writeStartElement(u"prod"_s);
        for (const QString &name :
             {u"cProd"_s, u"xProd"_s, u"NCM"_s, u"CFOP"_s, u"uCom"_s, u"qCom"_s, u"vUnCom"_s}) {
            writeText(writer, name, textOf(line.prod, name));
        }
        writeText(writer, u"vProd"_s, centsText(line.vProd));
        writeText(writer, u"indRegra"_s, u"A"_s);
        if (line.vDesc > 0)
            writeText(writer, u"vDesc"_s, centsText(line.vDesc));
        if (line.vOutro > 0)
            writeText(writer, u"vOutro"_s, centsText(line.vOutro));
        writeText(writer, u"vItem"_s, centsText(line.vItem));
        writer.writeEndElement();
        copy(writer, line.imposto);
        writer.writeEndElement();
    }
    writer.writeStartElement(u"total"_s);
    writer.writeStartElement(u"ICMSTot"_s);
    writeText(writer, u"vICMS"_s, u"0.00"_s);
    writeText(writer, u"vProd"_s, centsText(vProd));
    writeText(writer, u"vDesc"_s, centsText(vDesc));
    writeText(writer, u"vPIS"_s, u"0.00"_s);
    writeText(writer, u"vCOFINS"_s, u"0.00"_s);
    writeText(writer, u"vPISST"_s, u"0.00"_s);
    writeText(writer, u"vCOFINSST"_s, u"0.00"_s);
    writeText(writer, u"vOutro"_s, centsText(vOutro));
    writer.writeEndElement();
    writeText(writer, u"vCFe"_s, centsText(sale.totalCents));
    writer.writeStartElement(u"DescAcrEntr"_s);
    writeText(writer, u"vDescSubtot"_s, u"0.00"_s);
    writer.writeEndElement();
    const QDomElement lei12741 = total.firstChildElement(u"vCFeLei12741"_s);
    writeText(writer, u"vCFeLei12741"_s, lei12741.isNull() ? u"0.00"_s : lei12741.text());
    writer.writeEndElement();
    writer.writeStartElement(u"pgto"_s);
    for (const Payment &payment : payments) {
        writer.writeStartElement(u"MP"_s);
        writeText(writer, u"cMP"_s, payment.code);
        writeText(writer, u"vMP"_s, centsText(payment.cents));
        writer.writeEndElement();
    }
    writeText(writer, u"vTroco"_s, centsText(paid - sale.totalCents));
    writer.writeEndElement();
    writer.writeEndDocument();

    sat.lastNumber += 1;
    return {sale, cfe};
}

QByteArray cancellationCfe(const IssuedSale &sale, const QString &key, const QDateTime &at)
{
    QByteArray cfe;
    QXmlStreamWriter writer(&cfe);
    writer.writeStartDocument();
    writer.writeStartElement(u"CFeCanc"_s);
    writer.writeStartElement(u"infCFe"_s);
    writer.writeAttribute(u"Id"_s, u"CFe"_s + key);
    writer.writeAttribute(u"chCanc"_s, u"CFe"_s + sale.key);
    writer.writeAttribute(u"versao"_s, layoutVersion);
    writeText(writer, u"dEmi"_s, at.toString(u"yyyyMMdd"_s));
    writeText(writer, u"hEmi"_s, at.toString(u"HHmmss"_s));
    writeIde(writer, sale, key, at);
    writeEmit(writer, sale);
    writeDest(writer, sale.buyer);
    writer.writeStartElement(u"total"_s);
    writeText(writer, u"vCFe"_s, centsText(sale.totalCents));
    writer.writeEndElement();
    writer.writeEndDocument();
    return cfe;
}

// The cancellation document must name the key it cancels and carry the same application data.
void checkCancellation(const QByteArray &data, const QString &chave)
{
    const QDomElement infCFe = infCFeOf(parsed(data), u"CFeCanc"_s);
    if (infCFe.attribute(u"chCanc"_s) != chave)
        throw invalid(u"chave de cancelamento difere da informada"_s);
    const QDomElement ide = child(infCFe, u"ide"_s);
    if (!isDigits(textOf(ide, u"CNPJ"_s), 14) || textOf(ide, u"signAC"_s).isEmpty())
        throw invalid(u"identificação do aplicativo comercial inválida"_s);
    for (const QString &group : {u"emit"_s, u"dest"_s, u"total"_s})
        child(infCFe, group);
}

void record(const char *function, std::int32_t numeroSessao, const char *codigoDeAtivacao,
            const char *chave, const char *dados)
{
    device().calls.push_back({QByteArray(function), QByteArray::number(numeroSessao),
                              bytesOf(codigoDeAtivacao), bytesOf(chave), bytesOf(dados)});
}

const char *notConnected(std::int32_t numeroSessao, const QString &code)
{
    return answered({session(numeroSessao), code, u"SAT Desconectado"_s,
                     u"Equipamento SAT não encontrado."_s, QString(), QString()});
}

const char *rejected(std::int32_t numeroSessao, const QString &code, const Rejection &rejection)
{
    return answered(
        {session(numeroSessao), code, rejection.code, rejection.message, QString(), QString()});
}

const char *unknownFailure(std::int32_t numeroSessao, const QString &code)
{
    return answered(
        {session(numeroSessao), code, u"0000"_s, u"Erro desconhecido."_s, QString(), QString()});
}

// A document as the device writes it out, from the UTF-8 one with its declaration that the
// writer made, in base64.
QString deviceBase64(const QByteArray &written)
{
    static const QRegularExpression declaration(u"^<\\?xml[^>]*\\?>"_s);
    QString text = QString::fromUtf8(written).remove(declaration);
    const Device &sat = device();
    if (sat.cfeDeclaration) {
        text.prepend(u"<?xml version=\"1.0\" encoding=\"%1\"?>"_s.arg(
            QString::fromLatin1(*sat.cfeDeclaration)));
    }
    const QByteArray bytes = sat.cfeEncoding == "ISO-8859-1" ? text.toLatin1() : text.toUtf8();
    return QString::fromLatin1(bytes.toBase64());
}

QString answerTimeStamp(const QDateTime &at)
{
    return at.toString(u"yyyyMMddHHmmss"_s);
}

} // namespace

extern "C" {

FAKE_SAT_EXPORT const char *FAKE_SAT_CALL EnviarDadosVenda(std::int32_t numeroSessao,
                                                           const char *codigoDeAtivacao,
                                                           const char *dadosVenda)
{
    record("EnviarDadosVenda", numeroSessao, codigoDeAtivacao, nullptr, dadosVenda);
    if (device().disconnected)
        return notConnected(numeroSessao, u"06098"_s);
    if (bytesOf(codigoDeAtivacao) != pdv::fakesat::activationCode) {
        return answered({session(numeroSessao), u"06001"_s, u"0000"_s,
                         u"Código de ativação inválido."_s, QString(), QString()});
    }
    try {
        const Issue issued = issue(bytesOf(dadosVenda), numeroSessao);
        device().lastSale = issued.sale;
        const IssuedSale &sale = issued.sale;
        return answered({session(numeroSessao), u"06000"_s, u"0000"_s,
                         u"Emitido com sucesso + conteúdo notas."_s, QString(), QString(),
                         deviceBase64(issued.cfe), answerTimeStamp(now()), u"CFe"_s + sale.key,
                         centsText(sale.totalCents), sale.buyer.taxId, qrSignature(sale.key)});
    } catch (const Rejection &rejection) {
        return rejected(numeroSessao, u"06010"_s, rejection);
    } catch (...) {
        return unknownFailure(numeroSessao, u"06099"_s);
    }
}

FAKE_SAT_EXPORT const char *FAKE_SAT_CALL CancelarUltimaVenda(std::int32_t numeroSessao,
                                                              const char *codigoDeAtivacao,
                                                              const char *chave,
                                                              const char *dadosCancelamento)
{
    record("CancelarUltimaVenda", numeroSessao, codigoDeAtivacao, chave, dadosCancelamento);
    Device &sat = device();
    if (sat.disconnected)
        return notConnected(numeroSessao, u"07098"_s);
    if (bytesOf(codigoDeAtivacao) != pdv::fakesat::activationCode) {
        return answered({session(numeroSessao), u"07001"_s, u"0000"_s,
                         u"Código de ativação inválido."_s, QString(), QString()});
    }
    try {
        const QString key = QString::fromUtf8(bytesOf(chave));
        if (!sat.lastSale || key != u"CFe"_s + sat.lastSale->key)
            throw Rejection{u"1006"_s, u"Rejeição: CF-e não é o último emitido."_s};
        checkCancellation(bytesOf(dadosCancelamento), key);
        const IssuedSale sale = *sat.lastSale;
        const QDateTime at = now();
        const QString cancellationKey =
            accessKey(sale.emitterCnpj, sat.lastNumber + 1, numeroSessao, at);
        const QByteArray cfe = cancellationCfe(sale, cancellationKey, at);
        sat.lastNumber += 1;
        sat.lastSale.reset();
        return answered({session(numeroSessao), u"07000"_s, u"0000"_s,
                         u"Cupom cancelado com sucesso + conteúdo CF-e-SAT cancelado."_s, QString(),
                         QString(), deviceBase64(cfe), answerTimeStamp(at),
                         u"CFe"_s + cancellationKey, centsText(sale.totalCents), sale.buyer.taxId,
                         qrSignature(cancellationKey)});
    } catch (const Rejection &rejection) {
        return rejected(numeroSessao, u"07007"_s, rejection);
    } catch (...) {
        return unknownFailure(numeroSessao, u"07099"_s);
    }
}

Q_DECL_EXPORT void FakeSat_Reset()
{
    device() = Device();
}

Q_DECL_EXPORT void FakeSat_SetDisconnected(int disconnected)
{
    device().disconnected = disconnected != 0;
}

Q_DECL_EXPORT void FakeSat_FixClock(const char *isoDateTime)
{
    const QDateTime at =
        QDateTime::fromString(QString::fromUtf8(bytesOf(isoDateTime)), Qt::ISODate);
    device().fixedClock = at.isValid() ? std::optional<QDateTime>(at) : std::nullopt;
}

namespace {
// A run of the whole program, where no test can call the function above, fixes the clock with
// PDV_FAKE_SAT_CLOCK ("yyyy-MM-ddTHH:mm:ss") as the library is loaded.
[[maybe_unused]] const bool clockFixedByEnvironment = [] {
    FakeSat_FixClock(qgetenv("PDV_FAKE_SAT_CLOCK").constData());
    return true;
}();

// And it learns that the library got its ending, as a maker's library would close its device
// there, from the file PDV_FAKE_SAT_END_MARK names, written as the library is unloaded.
struct EndMark
{
    EndMark(const EndMark &) = delete;
    EndMark &operator=(const EndMark &) = delete;
    EndMark() = default;
    ~EndMark()
    {
        const QString path = qEnvironmentVariable("PDV_FAKE_SAT_END_MARK");
        QFile mark(path);
        if (!path.isEmpty() && mark.open(QIODevice::WriteOnly))
            mark.write("unloaded\n");
    }
};
[[maybe_unused]] const EndMark endMark;
} // namespace

Q_DECL_EXPORT void FakeSat_WriteCfeIn(const char *encoding, const char *declared)
{
    device().cfeEncoding = bytesOf(encoding);
    device().cfeDeclaration = declared ? std::optional<QByteArray>(declared) : std::nullopt;
}

Q_DECL_EXPORT void FakeSat_TruncateLines(int truncate)
{
    device().truncatesLines = truncate != 0;
}

Q_DECL_EXPORT int FakeSat_CallCount()
{
    return int(device().calls.size());
}

Q_DECL_EXPORT const char *FakeSat_Received(int call, const char *field)
{
    const std::vector<Call> &calls = device().calls;
    if (call < 0 || std::size_t(call) >= calls.size() || !field)
        return nullptr;
    const Call &received = calls[std::size_t(call)];
    const QByteArray name(field);
    if (name == "function")
        return received.function.constData();
    if (name == "numeroSessao")
        return received.numeroSessao.constData();
    if (name == "codigoDeAtivacao")
        return received.codigoDeAtivacao.constData();
    if (name == "chave")
        return received.chave.constData();
    if (name == "dados")
        return received.dados.constData();
    return nullptr;
}
}
