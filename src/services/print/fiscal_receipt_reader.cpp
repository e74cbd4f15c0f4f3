#include "fiscal_receipt_reader.h"

#include "app/logic/money.h"
#include "services/fiscal/decimal_text.h"
#include "services/fiscal/xml/xml_nesting.h"

#include <QRegularExpression>
#include <QStringList>
#include <QStringView>
#include <QXmlStreamAttributes>
#include <QXmlStreamReader>

#include <initializer_list>
#include <utility>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace pdv::print {

namespace {

// An element of the document: its local name, so that a default namespace (every real NFC-e
// has one) or a prefix changes nothing; its attributes; its text, CDATA sections included.
struct Element
{
    QString name;
    QXmlStreamAttributes attributes;
    QString text;
    std::vector<Element> children;

    const Element *child(QStringView childName) const
    {
        for (const Element &element : children) {
            if (element.name == childName)
                return &element;
        }
        return nullptr;
    }

    std::vector<const Element *> all(QStringView childName) const
    {
        std::vector<const Element *> found;
        for (const Element &element : children) {
            if (element.name == childName)
                found.push_back(&element);
        }
        return found;
    }
};

// The document's root; none for text that is not well-formed XML, that nests deeper or runs
// longer than any fiscal document or that carries a document type declaration, whose entities
// are never expanded (nor fetched).
std::optional<Element> parsed(const QString &xml)
{
    // An Element is destroyed by recursion, one level of it for each level of the tree.
    if (!withinXmlBounds(xml))
        return std::nullopt;
    QXmlStreamReader reader(xml);
    std::vector<Element> open;
    std::optional<Element> root;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            return std::nullopt;
        case QXmlStreamReader::StartElement:
            open.push_back({reader.name().toString(), reader.attributes(), {}, {}});
            break;
        case QXmlStreamReader::Characters:
            if (!open.empty())
                open.back().text += reader.text();
            break;
        case QXmlStreamReader::EndElement: {
            Element closed = std::move(open.back());
            open.pop_back();
            if (open.empty())
                root = std::move(closed);
            else
                open.back().children.push_back(std::move(closed));
            break;
        }
        default:
            break;
        }
    }
    if (reader.hasError())
        return std::nullopt;
    return root;
}

// Names of elements, each inside the one before.
using Path = std::initializer_list<QStringView>;

const Element *at(const Element *from, Path path)
{
    for (const QStringView name : path) {
        if (!from)
            return nullptr;
        from = from->child(name);
    }
    return from;
}

// The text of an element, without the blanks around it that an indented document adds.
std::optional<QString> textAt(const Element *from, Path path)
{
    const Element *element = at(from, path);
    return element ? std::optional<QString>(element->text.trimmed()) : std::nullopt;
}

QString textOr(const Element *from, Path path, const QString &fallback = {})
{
    return textAt(from, path).value_or(fallback);
}

const QString zeroAmount = u"0.00"_s;

QString amountOr(const Element *from, Path path)
{
    return textOr(from, path, zeroAmount);
}

// The amounts at `paths` added up exactly, in centavos, a missing one counting 0; none when one
// of them is there but is not a number.
std::optional<qint64> centavosAt(const Element *from, std::initializer_list<Path> paths)
{
    qint64 sum = 0;
    for (const Path &path : paths) {
        const std::optional<QString> text = textAt(from, path);
        const std::optional<qint64> centavos =
            text ? DecimalText::units(*text, Money::places) : std::optional<qint64>(0);
        if (!centavos)
            return std::nullopt;
        sum += *centavos;
    }
    return sum;
}

// An amount with two decimals; an empty text, which no layout reads as a number, for none.
QString amountText(std::optional<qint64> centavos)
{
    return centavos ? Money::fromCentavos(*centavos).decimalText() : QString();
}

// A line's value from its parts, for a document that does not state it.
QString computedItemTotal(const Element *prod)
{
    if (!at(prod, {u"vProd"}))
        return QString();
    const std::optional<qint64> added =
        centavosAt(prod, {{u"vProd"}, {u"vFrete"}, {u"vSeg"}, {u"vOutro"}});
    const std::optional<qint64> discount = centavosAt(prod, {{u"vDesc"}});
    return amountText(added && discount ? std::optional<qint64>(*added - *discount) : std::nullopt);
}

enum class Kind
{
    Cfe,
    Nfe
};

// Current NFC-e layouts state a line's value beside prod, earlier ones inside it; the SAT
// always writes it inside prod.
QString itemTotal(Kind kind, const Element &det)
{
    const Element *prod = det.child(u"prod");
    if (kind == Kind::Nfe) {
        if (const std::optional<QString> total = textAt(&det, {u"vItem"}))
            return *total;
    }
    if (const std::optional<QString> total = textAt(prod, {u"vItem"}))
        return *total;
    return computedItemTotal(prod);
}

QList<FiscalReceiptItem> itemsOf(Kind kind, const Element &info)
{
    QList<FiscalReceiptItem> items;
    for (const Element *det : info.all(u"det")) {
        const Element *prod = det->child(u"prod");
        items.append({textOr(prod, {u"xProd"}), textOr(prod, {u"qCom"}), textOr(prod, {u"vUnCom"}),
                      textAt(prod, {u"vDesc"}), itemTotal(kind, *det)});
    }
    return items;
}

constexpr std::pair<QStringView, QStringView> paymentNames[] = {
    {u"01", u"Dinheiro"},
    {u"02", u"Cheque"},
    {u"03", u"Cartao de Credito"},
    {u"04", u"Cartao de Debito"},
    {u"05", u"Credito Loja"},
    {u"10", u"Vale Alimentacao"},
    {u"11", u"Vale Refeicao"},
    {u"12", u"Vale Presente"},
    {u"13", u"Vale Combustivel"},
    {u"14", u"Duplicata Mercantil"},
    {u"15", u"Boleto Bancario"},
    {u"16", u"Depósito Bancário"},
    {u"17", u"PIX"},
    {u"18", u"Transferência bancária, Carteira Digital"},
    {u"19", u"Cashback, Cartão Fidelidade"},
    {u"90", u"Sem Pagamento"},
    {u"99", u"Outros"},
};

QString paymentName(const QString &code)
{
    for (const auto &[known, name] : paymentNames) {
        if (code == known)
            return name.toString();
    }
    return QString();
}

// The names of a payment section: the group, one payment, its code and its amount.
struct PaymentSection
{
    QStringView group;
    QStringView entry;
    QStringView code;
    QStringView amount;
};

constexpr PaymentSection cfePayments{u"pgto", u"MP", u"cMP", u"vMP"};
constexpr PaymentSection nfePayments{u"pag", u"detPag", u"tPag", u"vPag"};

std::optional<QList<FiscalReceiptPayment>> paymentsOf(const Element &info,
                                                      const PaymentSection &section)
{
    const Element *group = info.child(section.group);
    if (!group)
        return std::nullopt;
    QList<FiscalReceiptPayment> payments;
    for (const Element *entry : group->all(section.entry)) {
        payments.append(
            {paymentName(textOr(entry, {section.code})), textOr(entry, {section.amount})});
    }
    return payments;
}

// What both documents write alike: the emitter, the buyer, the lines.
void readCommonParts(Kind kind, const Element &info, FiscalReceipt &receipt)
{
    const Element *emitter = info.child(u"emit");
    if (const std::optional<QString> tradeName = textAt(emitter, {u"xFant"});
        tradeName && !tradeName->isEmpty()) {
        receipt.tradeName = tradeName;
    }
    receipt.emitterName = textOr(emitter, {u"xNome"});
    receipt.emitterCnpj = textOr(emitter, {u"CNPJ"});
    receipt.street = textOr(emitter, {u"enderEmit", u"xLgr"});
    receipt.number = textOr(emitter, {u"enderEmit", u"nro"});
    const Element *dest = info.child(u"dest");
    receipt.consumerTaxId = textAt(dest, {u"CPF"}).value_or(textOr(dest, {u"CNPJ"}));
    receipt.items = itemsOf(kind, info);
}

QString withoutPrefix(const QString &id, QStringView prefix)
{
    return id.startsWith(prefix) ? id.mid(prefix.size()) : id;
}

std::optional<QDateTime> dateTimeOf(const QDate &date, const QTime &time)
{
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time);
}

std::optional<QDateTime> cfeEmission(const Element *ide)
{
    static const QRegularExpression digits(u"^[0-9]+$"_s);
    const QString day = textOr(ide, {u"dEmi"});
    const QString time = textOr(ide, {u"hEmi"});
    if (day.size() != 8 || time.size() != 6 || !digits.match(day + time).hasMatch())
        return std::nullopt;
    return dateTimeOf(QDate::fromString(day, u"yyyyMMdd"_s), QTime::fromString(time, u"HHmmss"_s));
}

// The wall-clock time as the document writes it; its offset says where that clock was, and
// the receipt shows the time of that place.
std::optional<QDateTime> nfeEmission(const Element *ide)
{
    static const QRegularExpression form(
        u"^([0-9]{4}-[0-9]{2}-[0-9]{2})T([0-9]{2}:[0-9]{2}:[0-9]{2})(Z|[+-][0-9]{2}:[0-9]{2})?$"_s);
    const QRegularExpressionMatch match = form.match(textOr(ide, {u"dhEmi"}));
    if (!match.hasMatch())
        return std::nullopt;
    return dateTimeOf(QDate::fromString(match.captured(1), Qt::ISODate),
                      QTime::fromString(match.captured(2), Qt::ISODate));
}

// The QR code of a CF-e as the SAT guide composes it: the access key, the emission time, the
// total, the buyer's tax id (or nothing) and the SAT's signature of the QR code.
std::optional<QString> cfeQrText(const FiscalReceipt &receipt, const Element &info)
{
    const Element *ide = info.child(u"ide");
    const QString signature = textOr(ide, {u"assinaturaQRCODE"});
    if (signature.isEmpty())
        return std::nullopt;
    return QStringList{receipt.accessKey, textOr(ide, {u"dEmi"}) + textOr(ide, {u"hEmi"}),
                       textOr(&info, {u"total", u"vCFe"}), receipt.consumerTaxId, signature}
        .join(u'|');
}

std::optional<FiscalReceipt> readCfe(const Element &root)
{
    const Element *info = root.child(u"infCFe");
    if (!info)
        return std::nullopt;
    FiscalReceipt receipt;
    receipt.kind = u"CFe"_s;
    readCommonParts(Kind::Cfe, *info, receipt);
    const Element *ide = info->child(u"ide");
    receipt.receiptNumber = textOr(ide, {u"nCFe"});
    receipt.subtotal = textOr(info, {u"total", u"ICMSTot", u"vProd"});
    // The lines' own discounts and the discount on the subtotal, which the SAT keeps apart.
    receipt.discount = amountText(centavosAt(
        info, {{u"total", u"ICMSTot", u"vDesc"}, {u"total", u"DescAcrEntr", u"vDescSubtot"}}));
    receipt.total = amountOr(info, {u"total", u"vCFe"});
    receipt.payments = paymentsOf(*info, cfePayments);
    receipt.change = amountOr(info, {u"pgto", u"vTroco"});
    receipt.accessKey = withoutPrefix(info->attributes.value(u"Id"_s).toString(), u"CFe");
    const std::optional<QString> qrText = cfeQrText(receipt, *info);
    if (!qrText)
        return std::nullopt;
    receipt.qrText = *qrText;
    receipt.emittedAt = cfeEmission(ide);
    return receipt;
}

std::optional<FiscalReceipt> readNfe(const Element &nfe)
{
    const Element *info = nfe.child(u"infNFe");
    if (!info)
        return std::nullopt;
    FiscalReceipt receipt;
    receipt.kind = u"NFe"_s;
    readCommonParts(Kind::Nfe, *info, receipt);
    const Element *ide = info->child(u"ide");
    receipt.receiptNumber = textOr(ide, {u"nNF"});
    receipt.subtotal = textOr(info, {u"total", u"ICMSTot", u"vProd"});
    receipt.discount = amountOr(info, {u"total", u"ICMSTot", u"vDesc"});
    receipt.addition = amountOr(info, {u"total", u"ICMSTot", u"vOutro"});
    receipt.total = amountOr(info, {u"total", u"ICMSTot", u"vNF"});
    receipt.payments = paymentsOf(*info, nfePayments);
    receipt.change = amountOr(info, {u"pag", u"vTroco"});
    receipt.accessKey = withoutPrefix(info->attributes.value(u"Id"_s).toString(), u"NFe");
    receipt.qrText = textOr(&nfe, {u"infNFeSupl", u"qrCode"});
    receipt.emittedAt = nfeEmission(ide);
    return receipt;
}

} // namespace

std::optional<FiscalReceipt> readFiscalReceipt(const QString &xml)
{
    const std::optional<Element> root = parsed(xml);
    if (!root)
        return std::nullopt;
    if (root->name == "CFe"_L1)
        return readCfe(*root);
    if (root->name == "NFe"_L1)
        return readNfe(*root);
    if (root->name == "nfeProc"_L1) {
        const Element *nfe = root->child(u"NFe");
        return nfe ? readNfe(*nfe) : std::nullopt;
    }
    return std::nullopt;
}

} // namespace pdv::print
