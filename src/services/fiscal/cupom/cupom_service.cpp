/*
 * Builds the order receipt XML of a sale as a node map and writes it as one line of text. saleXml
 * reads the signed-in company and places emit, dest, one det per line, total and pgto, in that
 * order, under infCFe inside a Cupom root. The helpers each turn one part of the sale or company
 * into an element through XmlParserService's builders, and hashToXmlString writes the tree. When
 * the company's envId is not 1, the emitter carries the SAT test environment's CNPJ and IE and a
 * fixed test name instead of the company's own.
 */
#include "cupom_service.h"

#include "app/logic/number_text.h"
#include "services/fiscal/cfe/document_parts.h"
#include "services/fiscal/cfe/sat_test_environment.h"
#include "services/fiscal/decimal_text.h"
#include "services/fiscal/xml/xml_parser_service.h"
#include "services/storage/signed_in_state.h"

using namespace Qt::Literals::StringLiterals;

namespace pdv {

namespace {

using Xml = XmlParserService;
using namespace documents;

// The company a unit outside production prints, beside the SAT test CNPJ and IE.
const QString testCompany = u"TARVIK"_s;
// Written as cMP for any payment method whose name has fewer than two characters.
const QString otherPayment = u"Outros"_s;

QVariantMap emitter(const Company &unit)
{
    // Only envId 1 counts as production; any other value, including whatever a default Company
    // holds, gives the test emitter.
    const bool production = unit.envId == 1;
    const QVariant cnpj = production ? digitsOrAbsent(unit.federalTaxId)
                                     : QString::fromLatin1(SatTestEnvironment::emitterCnpj);
    const QVariant ie = production ? digitsOrAbsent(unit.stateTaxId)
                                   : QString::fromLatin1(SatTestEnvironment::emitterIe);
    const QVariant company = production ? orAbsent(unit.name) : QVariant(testCompany);
    return Xml::element(u"emit"_s, QVariantList{
                                       Xml::textElement(u"CNPJ"_s, cnpj),
                                       Xml::textElement(u"IE"_s, ie),
                                       Xml::textElement(u"company"_s, company),
                                       Xml::textElement(u"cRegTribISSQN"_s, u"1"_s),
                                       Xml::textElement(u"indRatISSQN"_s, u"N"_s),
                                   });
}

// Quantities are written with four places and money with two, by DecimalText's rounding of the
// decimal text: a qty of 1.5 is "1.5000" and an amount of 2.675 is "2.68".
QVariantMap prod(const SaleItem &item)
{
    return Xml::element(u"prod"_s,
                        QVariantList{
                            Xml::textElement(u"cProd"_s, orAbsent(item.itemId)),
                            Xml::textElement(u"xProd"_s, orAbsent(item.itemName)),
                            Xml::textElement(u"qCom"_s, DecimalText::quantity(item.qty)),
                            Xml::textElement(u"vUnCom"_s, DecimalText::amount(item.amount)),
                            Xml::textElement(u"indRegra"_s, u"A"_s),
                            Xml::textElement(u"vDesc"_s, DecimalText::amount(item.discount)),
                            Xml::textElement(u"vOutro"_s, zeroAmount),
                            Xml::textElement(u"vItem"_s, lineTotal(item).decimalText()),
                        });
}

// An absent name gives an invalid QVariant, so textElement writes an empty cMP; "" and "X" become
// "Outros"; any name of two or more characters is written as it is.
QVariant methodName(const std::optional<QString> &name)
{
    if (!name)
        return QVariant();
    return name->size() < 2 ? otherPayment : *name;
}

} // namespace

QString cupomService::saleXml(const Sale &sale)
{
    // With no one signed in, a default-constructed Company stands in, so the document is still
    // built.
    const Company unit = SignedInState::company().value_or(Company());
    const XmlAttributes version{{u"versaoDadosEnt"_s, layoutVersion}};
    // The totals are the sale's own stored values, not sums of the lines, and go through
    // floatingPointText rather than DecimalText.
    const QVariantMap total =
        Xml::element(u"total"_s, QVariantList{
                                     Xml::textElement(u"vProd"_s, floatingPointText(sale.subtotal)),
                                     Xml::textElement(u"vDesc"_s, floatingPointText(sale.discount)),
                                     Xml::textElement(u"vNF"_s, floatingPointText(sale.total)),
                                 });
    const QVariantMap document = Xml::element(u"Cupom"_s, Xml::element(u"infCFe"_s,
                                                                       QVariantList{
                                                                           emitter(unit),
                                                                           dest(sale),
                                                                           items(sale),
                                                                           total,
                                                                           payments(sale),
                                                                       },
                                                                       version));
    // One line of XML without a declaration.
    return Xml::hashToXmlString(document);
}

QVariantList cupomService::items(const Sale &sale)
{
    QVariantList elements;
    // Pre-incremented below, so the first det gets nItem 1 and a sale of three lines gets 1, 2 and
    // 3.
    qint64 number = 0;
    for (const SaleItem &item : sale.saleItems) {
        const XmlAttributes itemNumber{{u"nItem"_s, QVariant::fromValue(++number)}};
        elements.append(Xml::element(u"det"_s, prod(item), itemNumber));
    }
    return elements;
}

QVariantMap cupomService::payments(const Sale &sale)
{
    QVariantList methods;
    for (const SalePayment &payment : sale.salePayments) {
        methods.append(Xml::element(
            u"MP"_s, QVariantList{
                         Xml::textElement(u"cMP"_s, methodName(payment.paymentMethodName)),
                         Xml::textElement(u"vMP"_s, DecimalText::amount(payment.amount)),
                     }));
    }
    // A sale with no payments gives an empty list as children, which is written as
    // "<pgto></pgto>".
    return Xml::element(u"pgto"_s, methods);
}

} // namespace pdv
