/*
 * Tests cupomService::saleXml and parkerMap. saleXml writes a sale as the order receipt XML for
 * the signed-in company, and parkerMap reads XML into nested QVariantMaps in the Parker
 * convention. Each case sets the unit through SignedInState before building, because the emitter
 * block follows that unit. The expected documents are assembled from the document, det, total and
 * pgto helpers, so a row states only the part it changes. A second group turns a built document
 * back into a map and checks the shape the layout reads. A third checks parkerMap alone, including
 * the XML it refuses with ParkerError.
 */
#include "fiscal_samples.h"
#include "services/fiscal/cupom/cupom_service.h"
#include "services/fiscal/xml/parker_json.h"
#include "services/storage/signed_in_state.h"
#include "support/test_store.h"

#include <QTest>

#include <algorithm>
#include <memory>

// Company is registered here for the data columns; Product and Sale are registered in
// fiscal_samples.h.
Q_DECLARE_METATYPE(pdv::Company)

using namespace pdv;
using namespace pdv::testing;
using namespace Qt::Literals::StringLiterals;

namespace {

// The emitter that a test-environment document carries, whatever the signed-in unit holds.
const QString testEmit = u"<emit><CNPJ>08238299000129</CNPJ><IE>149392863111</IE>"
                         "<company>TARVIK</company><cRegTribISSQN>1</cRegTribISSQN>"
                         "<indRatISSQN>N</indRatISSQN></emit>"_s;
// A buyer without a usable tax id gives this empty CPF element.
const QString counterSale = u"<dest><CPF></CPF></dest>"_s;

// The parts are joined with no whitespace between them, so each comparison is of exact text.
QString document(const QString &emitter, const QString &dest, const QString &dets,
                 const QString &total, const QString &pgto)
{
    return u"<Cupom><infCFe versaoDadosEnt=\"0.07\">"_s + emitter + dest + dets + total + pgto +
           u"</infCFe></Cupom>"_s;
}

// Quantities are given with four places and amounts with two, as the builder writes them; indRegra
// and vOutro are the same fixed values in every expected line.
QString det(int number, const QString &cProd, const QString &xProd, const QString &qCom,
            const QString &vUnCom, const QString &vDesc, const QString &vItem)
{
    return u"<det nItem=\"%1\"><prod><cProd>%2</cProd><xProd>%3</xProd><qCom>%4</qCom>"
           "<vUnCom>%5</vUnCom><indRegra>A</indRegra><vDesc>%6</vDesc><vOutro>0.00</vOutro>"
           "<vItem>%7</vItem></prod></det>"_s.arg(QString::number(number), cProd, xProd, qCom,
                                                  vUnCom, vDesc, vItem);
}

// The totals are passed as text because the builder writes them unpadded from the sale's figures.
// For example, 20 appears as 20.0 and 4.78 as 4.78, unlike the line values, which always have two
// places.
QString total(const QString &vProd, const QString &vDesc, const QString &vNF)
{
    return u"<total><vProd>%1</vProd><vDesc>%2</vDesc><vNF>%3</vNF></total>"_s.arg(vProd, vDesc,
                                                                                   vNF);
}

// An empty list yields an empty pgto element, as the no-payments row expects.
QString pgto(const QList<std::pair<QString, QString>> &methods)
{
    QString xml = u"<pgto>"_s;
    for (const auto &[name, amount] : methods)
        xml += u"<MP><cMP>%1</cMP><vMP>%2</vMP></MP>"_s.arg(name, amount);
    return xml + u"</pgto>"_s;
}

// Unlike paidBy, leaves the fiscal id unset and allows an absent method name, which the builder
// writes as an empty cMP.
SalePayment paidWith(const std::optional<QString> &methodName, double amount)
{
    SalePayment paid;
    paid.paymentMethodName = methodName;
    paid.amount = amount;
    return paid;
}

// Sets the sale-level figures that the total block is written from; the lines' own subtotals are
// not summed into it.
Sale withTotals(Sale sold, double subtotal, double discount, double saleTotal)
{
    sold.subtotal = subtotal;
    sold.discount = discount;
    sold.total = saleTotal;
    return sold;
}

// Two shampoos at 10.00 with 5.00 off: the backend's subtotal of the line, 15.00, is already
// net of the discount.
SaleItem discountedLine()
{
    // Two at 10.00 less 5.00 gives 15.00, so the subtotal agrees with what the builder computes.
    SaleItem item = productLine(shampoo(), 2, 10, 5);
    item.subtotal = 15;
    return item;
}

// The expected det for discountedLine: vItem 15.00 is 2 × 10.00 − 5.00, and cProd is the product
// id 58.
const QString discountedDet = det(1, u"58"_s, u"Shampoo Hidratante Ervas 300 ml"_s, u"2.0000"_s,
                                  u"10.00"_s, u"5.00"_s, u"15.00"_s);

Sale pixSale(const std::optional<QString> &taxId = std::nullopt,
             const std::optional<QString> &customer = std::nullopt)
{
    // A single line paid 15.00 by Pix, with sale subtotal 20, discount 5 and total 15, so it
    // matches pixTotal and pixPgto.
    return withTotals(sale({discountedLine()}, {paidWith(u"Pix"_s, 15)}, taxId, customer), 20, 5,
                      15);
}

const QString pixTotal = total(u"20.0"_s, u"5.0"_s, u"15.0"_s);
const QString pixPgto = pgto({{u"Pix"_s, u"15.00"_s}});

// A production unit (envId 1) with no CNPJ, IE or name set, so that the missing data can be seen
// in the emit block.
Company unitLackingItsData()
{
    Company unit;
    unit.id = 13;
    unit.envId = 1;
    return unit;
}

// Whether every value below the maps and lists is a text, as the layout expects.
bool onlyTexts(const QVariant &value)
{
    // A null QVariant has no QString type id and fails this check, so an empty element must read
    // as an empty text. An empty list fails as well.
    switch (value.typeId()) {
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        return std::all_of(map.cbegin(), map.cend(), onlyTexts);
    }
    case QMetaType::QVariantList: {
        const QVariantList list = value.toList();
        return !list.isEmpty() && std::all_of(list.cbegin(), list.cend(), onlyTexts);
    }
    default:
        return value.typeId() == QMetaType::QString;
    }
}

// The expected map of one det holds only prod, because parkerMap drops the nItem attribute.
QVariantMap prodMap(const QString &cProd, const QString &xProd, const QString &qCom,
                    const QString &vUnCom, const QString &vDesc, const QString &vItem)
{
    return {{u"prod"_s, QVariantMap{{u"cProd"_s, cProd},
                                    {u"xProd"_s, xProd},
                                    {u"qCom"_s, qCom},
                                    {u"vUnCom"_s, vUnCom},
                                    {u"indRegra"_s, u"A"_s},
                                    {u"vDesc"_s, vDesc},
                                    {u"vOutro"_s, u"0.00"_s},
                                    {u"vItem"_s, vItem}}}};
}

// One MP entry as a map of its two texts.
QVariantMap mpMap(const QString &cMP, const QString &vMP)
{
    return {{u"cMP"_s, cMP}, {u"vMP"_s, vMP}};
}

} // namespace

class CupomServiceTest : public QObject
{
    Q_OBJECT

private:
    // Created in init and released in cleanup around every data row, so no stored state carries
    // from one row to the next.
    std::unique_ptr<testing::TestStore> m_store;

private slots:
    // No product list is stored: the order receipt never consults it.
    void init() { m_store = std::make_unique<testing::TestStore>(); }

    void cleanup() { m_store.reset(); }

    void buildsTheOrderReceiptDocument_data()
    {
        QTest::addColumn<Company>("unit");
        QTest::addColumn<Sale>("sale");
        QTest::addColumn<QString>("xml");

        const QString testDocument =
            document(testEmit, counterSale, discountedDet, pixTotal, pixPgto);
        // Both env_id 2 and a missing envId give testEmit, even though this unit has its own CNPJ,
        // IE and name.
        QTest::newRow("test environment (env_id 2)")
            << unitWithEnvironment(2) << pixSale() << testDocument;
        QTest::newRow("unit without environment gets the test values")
            << unitWithEnvironment(std::nullopt) << pixSale() << testDocument;
        // With envId 1 the unit's CNPJ and IE lose their punctuation, and its name is written as
        // it stands.
        QTest::newRow("production values")
            << unitWithEnvironment(1) << pixSale()
            << document(u"<emit><CNPJ>11222333000181</CNPJ><IE>123456789110</IE>"
                        "<company>Studio Ipê Beleza - Pinheiros</company>"
                        "<cRegTribISSQN>1</cRegTribISSQN><indRatISSQN>N</indRatISSQN></emit>"_s,
                        counterSale, discountedDet, pixTotal, pixPgto);
        // Missing production data is written as empty elements and is not replaced by the test
        // values.
        QTest::newRow("production unit lacking its data")
            << unitLackingItsData() << pixSale()
            << document(u"<emit><CNPJ></CNPJ><IE></IE><company></company>"
                        "<cRegTribISSQN>1</cRegTribISSQN><indRatISSQN>N</indRatISSQN></emit>"_s,
                        counterSale, discountedDet, pixTotal, pixPgto);

        // Only the dest block varies among the rows that follow.
        const auto withDest = [](const QString &dest) {
            return document(testEmit, dest, discountedDet, pixTotal, pixPgto);
        };
        // The tax id is reduced to its digits. Eleven digits give a CPF element, and the customer
        // name goes into xNome in capitals.
        QTest::newRow("CPF typed with dots and dash")
            << unitWithEnvironment(2) << pixSale(u"123.456.789-09"_s, u"Mariana Azevedo"_s)
            << withDest(u"<dest><CPF>12345678909</CPF><xNome>MARIANA AZEVEDO</xNome></dest>"_s);
        // Fourteen digits give a CNPJ element, and the ampersand in the capitalised name is
        // escaped as &amp;.
        QTest::newRow("CNPJ buyer")
            << unitWithEnvironment(2) << pixSale(u"11.222.333/0001-81"_s, u"Salão & Cia"_s)
            << withDest(u"<dest><CNPJ>11222333000181</CNPJ><xNome>SALÃO &amp; CIA</xNome>"
                        "</dest>"_s);
        // Without a customer name, xNome is still written, empty.
        QTest::newRow("CPF without a customer name")
            << unitWithEnvironment(2) << pixSale(u"12345678909"_s)
            << withDest(u"<dest><CPF>12345678909</CPF><xNome></xNome></dest>"_s);
        // Ten or twelve digits fit neither kind, so these rows give a counter sale and drop the
        // name.
        QTest::newRow("10 digits is a counter sale")
            << unitWithEnvironment(2) << pixSale(u"1234567890"_s, u"Ana"_s)
            << withDest(counterSale);
        QTest::newRow("12 digits is a counter sale")
            << unitWithEnvironment(2) << pixSale(u"123456789012"_s, u"Ana"_s)
            << withDest(counterSale);

        // Lines are numbered from 1 in the sale's order, services included, and each cProd is the
        // item id.
        QTest::newRow("services and products alike, in the sale's order")
            << unitWithEnvironment(2)
            << withTotals(sale({serviceLine(7, u"Corte e Escova"_s, 80), discountedLine(),
                                serviceLine(8, u"Manicure"_s, 35)},
                               {paidWith(u"Dinheiro"_s, 130)}),
                          135, 5, 130)
            << document(testEmit, counterSale,
                        det(1, u"7"_s, u"Corte e Escova"_s, u"1.0000"_s, u"80.00"_s, u"0.00"_s,
                            u"80.00"_s) +
                            det(2, u"58"_s, u"Shampoo Hidratante Ervas 300 ml"_s, u"2.0000"_s,
                                u"10.00"_s, u"5.00"_s, u"15.00"_s) +
                            det(3, u"8"_s, u"Manicure"_s, u"1.0000"_s, u"35.00"_s, u"0.00"_s,
                                u"35.00"_s),
                        total(u"135.0"_s, u"5.0"_s, u"130.0"_s),
                        pgto({{u"Dinheiro"_s, u"130.00"_s}}));

        // 0.345 kg at 13.00 is 4.485, an exact half, rounded once to the even 4.48; 3 at 0.10
        // is 0.30 exactly, whatever the binary value of 0.1.
        SaleItem weighed = productLine(pomada(), 0.345, 13, 0.49);
        // This subtotal of 4 does not reach the document: the expected vItem is the rounded 4.48
        // less 0.49, which is 3.99.
        weighed.subtotal = 4;
        // vProd 4.78 is the sale's subtotal as set by withTotals, written with its own two places.
        QTest::newRow("line value rounded once, less the discount")
            << unitWithEnvironment(2)
            << withTotals(
                   sale({weighed, productLine(shampoo(), 3, 0.1)}, {paidWith(u"Dinheiro"_s, 4.29)}),
                   4.78, 0.49, 4.29)
            << document(testEmit, counterSale,
                        det(1, u"59"_s, u"Pomada Modeladora"_s, u"0.3450"_s, u"13.00"_s, u"0.49"_s,
                            u"3.99"_s) +
                            det(2, u"58"_s, u"Shampoo Hidratante Ervas 300 ml"_s, u"3.0000"_s,
                                u"0.10"_s, u"0.00"_s, u"0.30"_s),
                        total(u"4.78"_s, u"0.49"_s, u"4.29"_s), pgto({{u"Dinheiro"_s, u"4.29"_s}}));

        // Pix and Cartão de Crédito pass through as written, an unknown name and an empty one both
        // become Outros, and an absent name gives an empty cMP. The payments keep their order.
        QTest::newRow("payment names")
            << unitWithEnvironment(2)
            << withTotals(sale({discountedLine()},
                               {paidWith(u"Pix"_s, 5), paidWith(u"X"_s, 4), paidWith(QString(), 3),
                                paidWith(std::nullopt, 2), paidWith(u"Cartão de Crédito"_s, 1)}),
                          20, 5, 15)
            << document(testEmit, counterSale, discountedDet, pixTotal,
                        pgto({{u"Pix"_s, u"5.00"_s},
                              {u"Outros"_s, u"4.00"_s},
                              {u"Outros"_s, u"3.00"_s},
                              {QString(), u"2.00"_s},
                              {u"Cartão de Crédito"_s, u"1.00"_s}}));
        // With no lines there is no det at all, and the totals still come from the sale's figures.
        QTest::newRow("no lines, no payments")
            << unitWithEnvironment(2) << withTotals(sale({}, {}), 45, 0, 45)
            << document(testEmit, counterSale, QString(), total(u"45.0"_s, u"0.0"_s, u"45.0"_s),
                        u"<pgto></pgto>"_s);
    }

    // The emit block depends on the signed-in unit, so setCompany has to come before saleXml.
    void buildsTheOrderReceiptDocument()
    {
        QFETCH(Company, unit);
        QFETCH(Sale, sale);
        QFETCH(QString, xml);
        SignedInState::setCompany(unit);
        QCOMPARE(cupomService::saleXml(sale), xml);
    }

    // Every row uses totals 20, 5 and 15, so the expected total map below can stay fixed.
    void convertsToTheMapTheLayoutReads_data()
    {
        QTest::addColumn<Sale>("sale");
        QTest::addColumn<QVariant>("det");
        QTest::addColumn<QVariant>("pgto");

        const QVariantMap shampooMap = prodMap(u"58"_s, u"Shampoo Hidratante Ervas 300 ml"_s,
                                               u"2.0000"_s, u"10.00"_s, u"5.00"_s, u"15.00"_s);
        // One det or one MP reads as a map, while two or more read as a list in document order.
        QTest::newRow("one line and one payment: maps")
            << pixSale() << QVariant(shampooMap)
            << QVariant(QVariantMap{{u"MP"_s, mpMap(u"Pix"_s, u"15.00"_s)}});
        QTest::newRow("two lines and two payments: lists")
            << withTotals(sale({discountedLine(), serviceLine(7, u"Corte"_s, 80)},
                               {paidWith(u"Pix"_s, 50), paidWith(std::nullopt, 45)}),
                          20, 5, 15)
            << QVariant(QVariantList{shampooMap, prodMap(u"7"_s, u"Corte"_s, u"1.0000"_s,
                                                         u"80.00"_s, u"0.00"_s, u"80.00"_s)})
            << QVariant(QVariantMap{{u"MP"_s, QVariantList{mpMap(u"Pix"_s, u"50.00"_s),
                                                           mpMap(QString(), u"45.00"_s)}}});
        // The det key is then missing altogether, and a pgto with no children reads as an empty
        // text, which onlyTexts accepts.
        QTest::newRow("no lines and no payments: no det, an empty pgto")
            << withTotals(sale({}, {}), 20, 5, 15) << QVariant() << QVariant(QString());
    }

    void convertsToTheMapTheLayoutReads()
    {
        QFETCH(Sale, sale);
        QFETCH(QVariant, det);
        QFETCH(QVariant, pgto);
        SignedInState::setCompany(unitWithEnvironment(2));
        const QVariantMap map = parkerMap(cupomService::saleXml(sale));
        // The converted document has a single key, its root Cupom, and the infCFe attribute is
        // dropped.
        QCOMPARE(map.keys(), QStringList{u"Cupom"_s});
        // A counter sale's dest reads as a map holding an empty CPF text.
        QVariantMap expected{
            {u"emit"_s, QVariantMap{{u"CNPJ"_s, u"08238299000129"_s},
                                    {u"IE"_s, u"149392863111"_s},
                                    {u"company"_s, u"TARVIK"_s},
                                    {u"cRegTribISSQN"_s, u"1"_s},
                                    {u"indRatISSQN"_s, u"N"_s}}},
            {u"dest"_s, QVariantMap{{u"CPF"_s, QString()}}},
            {u"total"_s,
             QVariantMap{{u"vProd"_s, u"20.0"_s}, {u"vDesc"_s, u"5.0"_s}, {u"vNF"_s, u"15.0"_s}}},
            {u"pgto"_s, pgto},
        };
        // An invalid det marks a row where the key must be absent, rather than present with an
        // empty value.
        if (det.isValid())
            expected.insert(u"det"_s, det);
        QCOMPARE(map.value(u"Cupom"_s), QVariant(QVariantMap{{u"infCFe"_s, expected}}));
        // Every leaf of the converted document must be a QString, with no number or null among
        // them.
        QVERIFY(onlyTexts(map));
    }

    void readsXmlInTheParkerConvention_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QVariantMap>("map");

        QTest::newRow("root holding only text") << u"<a>x</a>"_s << QVariantMap{{u"a"_s, u"x"_s}};
        QTest::newRow("elements become maps")
            << u"<a><b>1</b><c><d>2</d></c></a>"_s
            << QVariantMap{{u"a"_s, QVariantMap{{u"b"_s, u"1"_s},
                                                {u"c"_s, QVariantMap{{u"d"_s, u"2"_s}}}}}};
        // Repeated siblings are gathered into one list, in document order, even when another name
        // comes between them.
        QTest::newRow("a repeated name becomes a list in document order")
            << u"<a><b>2</b><c>x</c><b>1</b><b>3</b></a>"_s
            << QVariantMap{{u"a"_s, QVariantMap{{u"b"_s, QVariantList{u"2"_s, u"1"_s, u"3"_s}},
                                                {u"c"_s, u"x"_s}}}};
        QTest::newRow("a list of maps")
            << u"<a><d><x>1</x></d><d><x>2</x><y>3</y></d></a>"_s
            << QVariantMap{
                   {u"a"_s,
                    QVariantMap{{u"d"_s, QVariantList{
                                             QVariantMap{{u"x"_s, u"1"_s}},
                                             QVariantMap{{u"x"_s, u"2"_s}, {u"y"_s, u"3"_s}},
                                         }}}}};
        // Self-closing, empty and attribute-only elements all read as empty texts.
        QTest::newRow("empty elements are empty texts")
            << u"<a><b/><c></c><d x=\"1\"/></a>"_s
            << QVariantMap{
                   {u"a"_s,
                    QVariantMap{{u"b"_s, QString()}, {u"c"_s, QString()}, {u"d"_s, QString()}}}};
        QTest::newRow("attributes are dropped")
            << u"<a id=\"7\"><b n=\"1\">t</b></a>"_s
            << QVariantMap{{u"a"_s, QVariantMap{{u"b"_s, u"t"_s}}}};
        // Whitespace-only text between elements is dropped, so indentation creates no entries.
        QTest::newRow("indentation between elements is dropped")
            << u"<a>\n  <b>1</b>\n  <b>2</b>\n</a>\n"_s
            << QVariantMap{{u"a"_s, QVariantMap{{u"b"_s, QVariantList{u"1"_s, u"2"_s}}}}};
        // Text keeps its leading and trailing blanks. References and CDATA are decoded, and the
        // content of CDATA is not parsed again as markup.
        QTest::newRow("text kept as written, references and CDATA read")
            << u"<a> R&amp;B &lt;1&gt; <![CDATA[<x>&amp;]]></a>"_s
            << QVariantMap{{u"a"_s, u" R&B <1> <x>&amp;"_s}};
        QTest::newRow("numbers stay texts")
            << u"<a><v>45.0</v><n>7</n></a>"_s
            << QVariantMap{{u"a"_s, QVariantMap{{u"v"_s, u"45.0"_s}, {u"n"_s, u"7"_s}}}};
        // The declaration, the comment, the processing instruction and the default namespace leave
        // no trace in the map.
        QTest::newRow("declaration, comments and a default namespace")
            << u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><!-- r --><a xmlns=\"urn:x\"><b>1</b>"
               "<?pi x?></a>"_s
            << QVariantMap{{u"a"_s, QVariantMap{{u"b"_s, u"1"_s}}}};

        // Copying a name's list for each sibling made 100,000 lines take a minute and a half:
        // 300,000 would outlast the test's time limit.
        QString lines;
        // The expected list for b, built in the same loop and so in document order.
        QVariantList numbers;
        for (int i = 0; i < 300'000; ++i) {
            lines += u"<b>%1</b>"_s.arg(i);
            numbers.append(QString::number(i));
        }
        // The c elements at both ends of the run check that a name split by 300,000 others still
        // collects both of its values, in order.
        QTest::newRow("300,000 siblings of one name, in document order")
            << u"<a><c>x</c>"_s + lines + u"<c>y</c></a>"_s
            << QVariantMap{{u"a"_s, QVariantMap{{u"b"_s, numbers},
                                                {u"c"_s, QVariantList{u"x"_s, u"y"_s}}}}};
    }

    void readsXmlInTheParkerConvention()
    {
        QFETCH(QString, xml);
        QFETCH(QVariantMap, map);
        const QVariantMap read = parkerMap(xml);
        QCOMPARE(read, map);
        // The parsed map, whatever its shape, must hold only texts at its leaves.
        QVERIFY(onlyTexts(read));
    }

    // Empty text, bare text, unclosed elements and two roots are not well-formed. Entities are
    // refused whether undeclared or declared in a DOCTYPE, and so are undeclared prefixes.
    void refusesTextThatIsNotWellFormed_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::newRow("empty") << QString();
        QTest::newRow("only text") << u"Cupom"_s;
        QTest::newRow("unclosed") << u"<Cupom><infCFe></Cupom>"_s;
        QTest::newRow("truncated") << u"<Cupom><infCFe></infCFe>"_s;
        QTest::newRow("two roots") << u"<a></a><b></b>"_s;
        QTest::newRow("an undeclared entity") << u"<a>&nome;</a>"_s;
        QTest::newRow("an undeclared prefix") << u"<x:a></x:a>"_s;
        QTest::newRow("DOCTYPE with an entity")
            << u"<!DOCTYPE a [<!ENTITY nome \"Injected\">]><a>&nome;</a>"_s;
    }

    void refusesTextThatIsNotWellFormed()
    {
        QFETCH(QString, xml);
        // Each row must throw ParkerError; returning any map, even an empty one, fails the row.
        QVERIFY_THROWS_EXCEPTION(ParkerError, parkerMap(xml));
    }
};

// Runs with a core application but no GUI.
QTEST_GUILESS_MAIN(CupomServiceTest)
#include "tst_cupom_service.moc"
