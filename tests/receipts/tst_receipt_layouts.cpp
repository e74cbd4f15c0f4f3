/*
 * Checks the printed layout of receipts from both renderers: CupomPrinter, which lays out an
 * order-receipt document held as nested variant maps, and CustomPrinter, which lays out the typed
 * print::FiscalReceipt model. Each path renders a byte job at the fixed printedAt time, reads it
 * back with print::readPaper and flattens it with print::paperText into bar-framed 48-column text,
 * which the tests compare with golden files or search for exact lines. Several tests feed the same
 * item through both printers and expect the identical name and value lines from each. Malformed
 * amounts, and a QR text outside Latin-1, must raise print::LayoutError instead of producing a
 * job.
 */
#include "app/widgets/custom_printer.h"
#include "app/widgets/nota_sem_valor.h"
#include "fiscal/fiscal_samples.h"
#include "golden.h"
#include "services/fiscal/cupom/cupom_service.h"
#include "services/fiscal/xml/parker_json.h"
#include "services/print/receipt_render.h"
#include "services/storage/signed_in_state.h"
#include "support/test_store.h"

#include <QTest>

#include <algorithm>

using namespace pdv;
using namespace Qt::Literals::StringLiterals;

namespace {

// Every job is rendered at this fixed moment so text compared with golden files never depends on
// the clock; a fiscal receipt without emittedAt prints this as its date, which is 16/12/2026
// 10:15:42.
const QDateTime printedAt(QDate(2026, 12, 16), QTime(10, 15, 42));

// Builds one det element of the document, a map holding a prod map; amounts stay in the document's
// dot-decimal form, such as "32.50", and the printer formats them.
QVariantMap product(const QString &name, const QString &quantity, const QString &price,
                    const QString &discount, const QString &total)
{
    QVariantMap prod{
        {u"xProd"_s, name}, {u"qCom"_s, quantity}, {u"vUnCom"_s, price}, {u"vItem"_s, total}};
    // A null discount leaves vDesc out of the item, and the item then prints "R$ 00,00", whereas
    // "0.00" prints "R$ 0,00", as orderRowsFollowTheDocument shows.
    if (!discount.isNull())
        prod.insert(u"vDesc"_s, discount);
    return {{u"prod"_s, prod}};
}

// An order-receipt map as the order-receipt document reads: single elements are maps, repeated
// ones lists.
QVariantMap orderReceipt(const QVariant &items, const QVariant &payments,
                         const QString &taxId = u"12345678909"_s)
{
    // The totals are fixed whatever the items are, so any order built here prints TOTAL R$ 102,50
    // from vNF, and its product and discount totals are 107.5 and 5.0.
    QVariantMap info{
        {u"emit"_s, QVariantMap{{u"CNPJ"_s, u"08238299000129"_s},
                                {u"company"_s, u"Studio Ipê Beleza - Pinheiros"_s}}},
        {u"dest"_s, QVariantMap{{u"CPF"_s, taxId}}},
        {u"det"_s, items},
        {u"total"_s,
         QVariantMap{{u"vProd"_s, u"107.5"_s}, {u"vDesc"_s, u"5.0"_s}, {u"vNF"_s, u"102.5"_s}}},
    };
    // An invalid payments variant leaves out the whole pgto element, unlike a sale posted without
    // payments, whose document still has an empty pgto.
    if (payments.isValid())
        info.insert(u"pgto"_s, QVariantMap{{u"MP"_s, payments}});
    return {{u"Cupom"_s, QVariantMap{{u"infCFe"_s, info}}}};
}

// cMP here carries the name that the printer shows on the payment row, as in "Cartão de Crédito
// R$ 50,00".
QVariantMap payment(const QString &name, const QString &amount)
{
    return {{u"cMP"_s, name}, {u"vMP"_s, amount}};
}

// Renders with the order printer at printedAt, reads the byte job back as paper lines and flattens
// them to the text that the assertions match.
QString orderText(const QVariantMap &receipt)
{
    return print::paperText(print::readPaper(CupomPrinter().bufferDanfe(receipt, printedAt)));
}

// A service line the operator turned into a courtesy: the courtesy item, at no charge.
SaleItem courtesy(qint64 courtesyId, const QString &service, double quantity)
{
    // The courtesy keeps the service's name with "(cortesia)" appended and a price of zero; the
    // quantity is set afterwards and the subtotal is forced to zero, so any quantity still charges
    // nothing.
    SaleItem line = testing::serviceLine(courtesyId, service + u"(cortesia)"_s, 0);
    line.qty = quantity;
    line.subtotal = 0;
    return line;
}

// A baseline fiscal model of one item at 85.00, paid with 90.00 in cash, so the change is 5.00; it
// has no trade name, addition or emission time, and tests set those where they need them.
print::FiscalReceipt fiscalReceipt(const QString &kind)
{
    print::FiscalReceipt receipt;
    receipt.kind = kind;
    receipt.emitterName = u"STUDIO IPE BELEZA LTDA"_s;
    receipt.emitterCnpj = u"08238299000129"_s;
    receipt.street = u"Rua dos Pinheiros"_s;
    receipt.number = u"1200"_s;
    receipt.receiptNumber = u"000123"_s;
    receipt.items = {{u"Corte feminino"_s, u"1.0000"_s, u"85.00"_s, std::nullopt, u"85.00"_s}};
    receipt.subtotal = u"85.00"_s;
    receipt.total = u"85.00"_s;
    receipt.payments = QList<print::FiscalReceiptPayment>{{u"Dinheiro"_s, u"90.00"_s}};
    receipt.change = u"5.00"_s;
    receipt.accessKey = u"35261208238299000129590001234560001234567890"_s;
    receipt.qrText = u"35261208238299000129590001234560001234567890|20261216093000|85.00||sig"_s;
    return receipt;
}

// Renders with the fiscal printer on its default paper, so its lines are the same 48 columns wide
// as the order printer's.
QString fiscalText(const print::FiscalReceipt &receipt)
{
    return print::paperText(print::readPaper(CustomPrinter().bufferDanfe(receipt, printedAt)));
}

} // namespace

// Each slot builds its own receipt and printer; the tests share nothing but printedAt and the
// helpers above.
class ReceiptLayoutsTest : public QObject
{
    Q_OBJECT

private slots:
    // The whole printout of a one-item, one-payment order must match the golden file
    // "order-one-item" line for line.
    void anOrderOfOneItemAndOnePayment()
    {
        const QVariantMap receipt = orderReceipt(
            product(u"Escova progressiva"_s, u"1.0000"_s, u"240.00"_s, u"0.00"_s, u"240.00"_s),
            payment(u"Pix"_s, u"240.00"_s));
        QVERIFY(testing::matchesGolden(u"order-one-item"_s, orderText(receipt)));
    }

    // Item rows take their values from the document as given: the null discount on the first item
    // and the "0.00" on the second print differently, and each payment element becomes its own
    // row.
    void orderRowsFollowTheDocument()
    {
        const QVariantList items{
            product(u"Shampoo hidratante"_s, u"3.0000"_s, u"32.50"_s, QString(), u"97.50"_s),
            product(u"Corte"_s, u"1.0000"_s, u"10.00"_s, u"0.00"_s, u"10.00"_s)};
        const QVariantList payments{payment(u"Cartão de Crédito"_s, u"50.00"_s),
                                    payment(u"Dinheiro"_s, u"52.50"_s)};
        // An empty tax id still prints the consumer heading, with nothing after the colon.
        const QString text = orderText(orderReceipt(items, payments, QString()));
        // "QTD DE ITENS" counts rows, not units; an empty discount is "R$ 00,00".
        QVERIFY(text.contains(u"|QTD DE ITENS                                  2 |"_s));
        QVERIFY2(text.contains(u"|DESCRICAO                                       | B\n"
                               u"|  QTD          VLUN     DESC              VLTOT | B\n"
                               u"|Shampoo hidratante                              |\n"
                               u"|   3        R$ 32,50  R$ 00,00         R$ 97,50 |\n"
                               u"|Corte                                           |\n"
                               u"|   1        R$ 10,00  R$ 0,00          R$ 10,00 |\n"_s),
                 qPrintable(text));
        QVERIFY(text.contains(u"|CPF/CNPJ do consumidor:                         |"_s));
        QVERIFY(text.contains(u"|Cartão de Crédito                      R$ 50,00 |"_s));
        QVERIFY(text.contains(u"|Dinheiro                               R$ 52,50 |"_s));
        QVERIFY(text.contains(u"|TOTAL                                 R$ 102,50 | B"_s));
    }

    // Courtesies alone come to nothing, and the sale is posted without payments; its document
    // still carries a pgto element, with no method in it.
    void anOrderWithoutPaymentsHasNoPaymentSection()
    {
        // The test store and the signed-in company are set up before the sale's XML is built, and
        // the store lives until the test ends.
        const testing::TestStore store;
        SignedInState::setCompany(testing::unitWithEnvironment(1));
        Sale courtesies =
            testing::sale({courtesy(55, u"Hidratação capilar com óleo de argan"_s, 1),
                           courtesy(56, u"Escova modeladora"_s, 2)},
                          {}, u"45.723.174/0001-10"_s,
                          u"Espaço Ipê & Estética Avançada Comércio de Cosméticos Ltda"_s);
        // The sale's totals are zeroed to agree with its courtesy lines, whose subtotals are zero.
        courtesies.subtotal = 0;
        courtesies.discount = 0;
        courtesies.total = 0;
        // Takes the real path: sale to XML, XML parsed into a map, and the map printed by the
        // order printer.
        const QString text = orderText(parkerMap(cupomService::saleXml(courtesies)));
        // Full-width lines of 48 columns between bars: a rule of dashes, and a blank line of paper
        // feed.
        const QString rule = u"|"_s + QString(48, u'-') + u"|\n"_s;
        const QString feed = u"|"_s + QString(48, u' ') + u"|\n"_s;
        // The totals' rule is the last line printed before the cut.
        QVERIFY2(text.endsWith(u"|TOTAL                                    R$ 0,00| B\n"_s + rule +
                               feed.repeated(5) + QString(50, u'=') + u"\n"_s),
                 qPrintable(text));
        QVERIFY2(!text.contains(u"FORMAS DE PAGAMENTO"_s), qPrintable(text));
    }

    // Even an order with no items and no payments must produce a job that opens and closes with
    // these exact byte sequences.
    void anOrderJobStartsCentredAndEndsCutAndReset()
    {
        const QByteArray job =
            CupomPrinter().bufferDanfe(orderReceipt(QVariant(), QVariant()), printedAt);
        QVERIFY(job.startsWith(QByteArray::fromHex("1c2e1b6131")));
        QVERIFY(job.endsWith(QByteArray::fromHex("1c2e1b6131 0a0a0a0a0a1d5630 1b40")));
    }

    // A price that is no number, and a total written with a decimal comma instead of a dot, must
    // each make both printers throw.
    void aValueThatIsNoNumberFailsTheReceipt_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("total");
        QTest::newRow("a price") << u"trinta"_s << u"10.00"_s;
        QTest::newRow("a total with a decimal comma") << u"10.00"_s << u"10,00"_s;
    }

    void aValueThatIsNoNumberFailsTheReceipt()
    {
        QFETCH(QString, price);
        QFETCH(QString, total);
        // No payments are given, so the failure can only come from the item's amounts.
        const QVariantMap receipt =
            orderReceipt(product(u"Corte"_s, u"1.0000"_s, price, u"0.00"_s, total), QVariant());
        QVERIFY_THROWS_EXCEPTION(print::LayoutError,
                                 CupomPrinter().bufferDanfe(receipt, printedAt));
        print::FiscalReceipt fiscal = fiscalReceipt(u"CFe"_s);
        // The same bad strings are put into the fiscal model's first and only item, so both
        // printers see equal input.
        fiscal.items.first().unitPrice = price;
        fiscal.items.first().total = total;
        QVERIFY_THROWS_EXCEPTION(print::LayoutError,
                                 CustomPrinter().bufferDanfe(fiscal, printedAt));
    }

    // Each value on the line under the item's name, or, when one of them is too wide for its
    // column, every value on a line of its own: an amount is never split over two lines.
    void itemValuesPrintWhole_data()
    {
        // Worked widths for the shared row: the quantity column takes at most 7 characters
        // ("1234567" fits, "1000.125" does not), a price or discount up to "R$ 9.999,99" (11
        // characters, while "R$ 10.000,00" is 12), and the total up to "R$ 9.999.999,99" (15
        // characters, while "R$ 10.009.989,99" is 16). Quantities drop trailing zero decimals, so
        // "0.3370" prints as 0.337, and they keep the dot, while amounts use a dot for thousands
        // and a comma for decimals.
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("unitPrice");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("values");
        QTest::newRow("tens") << u"2.0000"_s << u"34.90"_s << u"5.00"_s << u"64.80"_s
                              << u"|   2        R$ 34,90  R$ 5,00          R$ 64,80 |\n"_s;
        QTest::newRow("thousands, no discount")
            << u"1.0000"_s << u"4599.99"_s << QString() << u"4599.99"_s
            << u"|   1     R$ 4.599,99  R$ 00,00      R$ 4.599,99 |\n"_s;
        QTest::newRow("a weighed 0,337 kg")
            << u"0.3370"_s << u"13.00"_s << u"0.00"_s << u"4.38"_s
            << u"| 0.337      R$ 13,00  R$ 0,00            R$ 4,38|\n"_s;
        QTest::newRow("all four decimals of a quantity")
            << u"0.3375"_s << u"13.00"_s << u"0.00"_s << u"4.39"_s
            << u"| 0.3375     R$ 13,00  R$ 0,00            R$ 4,39|\n"_s;
        QTest::newRow("the widest values that fit")
            << u"1234567"_s << u"9999.99"_s << u"9999.99"_s << u"9999999.99"_s
            << u"|1234567  R$ 9.999,99R$ 9.999,99  R$ 9.999.999,99|\n"_s;
        // One value too wide moves every value onto a labelled line of its own, each value
        // right-aligned.
        QTest::newRow("a unit price of ten thousand")
            << u"1.0000"_s << u"10000.00"_s << u"0.00"_s << u"10000.00"_s
            << u"|QTD                                           1 |\n"
               u"|VLUN                                R$ 10.000,00|\n"
               u"|DESC                                     R$ 0,00|\n"
               u"|VLTOT                               R$ 10.000,00|\n"_s;
        QTest::newRow("a discount of ten thousand")
            << u"2.0000"_s << u"9999.99"_s << u"10000.00"_s << u"9999.98"_s
            << u"|QTD                                           2 |\n"
               u"|VLUN                                R$ 9.999,99 |\n"
               u"|DESC                                R$ 10.000,00|\n"
               u"|VLTOT                               R$ 9.999,98 |\n"_s;
        QTest::newRow("a total of ten million")
            << u"1001.0000"_s << u"9999.99"_s << QString() << u"10009989.99"_s
            << u"|QTD                                         1001|\n"
               u"|VLUN                                R$ 9.999,99 |\n"
               u"|DESC                                   R$ 00,00 |\n"
               u"|VLTOT                          R$ 10.009.989,99 |\n"_s;
        QTest::newRow("a quantity of eight characters")
            << u"1000.125"_s << u"2.00"_s << u"0.00"_s << u"2000.25"_s
            << u"|QTD                                    1000.125 |\n"
               u"|VLUN                                     R$ 2,00|\n"
               u"|DESC                                     R$ 0,00|\n"
               u"|VLTOT                               R$ 2.000,25 |\n"_s;
    }

    void itemValuesPrintWhole()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, unitPrice);
        QFETCH(QString, discount);
        QFETCH(QString, total);
        QFETCH(QString, values);
        // The name line comes first and the value lines follow it directly, in both outputs.
        const QString name = u"|Kit Salão                                       |\n"_s;
        const QString order = orderText(orderReceipt(
            product(u"Kit Salão"_s, quantity, unitPrice, discount, total), QVariant()));
        QVERIFY2(order.contains(name + values), qPrintable(order));
        print::FiscalReceipt receipt = fiscalReceipt(u"NFe"_s);
        // A null discount becomes nullopt in the fiscal model, so that the model matches the
        // document without a vDesc.
        receipt.items = {{u"Kit Salão"_s, quantity, unitPrice,
                          discount.isNull() ? std::nullopt : std::optional(discount), total}};
        const QString fiscal = fiscalText(receipt);
        QVERIFY2(fiscal.contains(name + values), qPrintable(fiscal));
    }

    // Pasted from a word processor: typographic quotes, a dash, an ellipsis and a pair of
    // scissors, in a name longer than the line.
    void aLongNameWrapsAtBlanksWithItsNearestCharacters()
    {
        // Characters outside the printable set are replaced rather than dropped: curly quotes
        // become ", the dash becomes -, the ellipsis becomes ..., and the scissors become ?.
        const QString name =
            u"Shampoo “Ipê” – Ervas & Óleos 300 ml… Edição Limitada Verão Kit Salão ✂"_s;
        // The name breaks at the last blank that fits, after "Edição", and the rest goes onto the
        // next line; no word is cut.
        const QString printed = u"|Shampoo \"Ipê\" - Ervas & Óleos 300 ml... Edição  |\n"
                                u"|Limitada Verão Kit Salão ?                      |\n"
                                u"|   1     R$ 4.599,99  R$ 00,00      R$ 4.599,99 |\n"_s;
        const QString order = orderText(orderReceipt(
            product(name, u"1.0000"_s, u"4599.99"_s, QString(), u"4599.99"_s), QVariant()));
        QVERIFY2(order.contains(printed), qPrintable(order));
        print::FiscalReceipt receipt = fiscalReceipt(u"CFe"_s);
        receipt.items = {{name, u"1.0000"_s, u"4599.99"_s, std::nullopt, u"4599.99"_s}};
        const QString fiscal = fiscalText(receipt);
        QVERIFY2(fiscal.contains(printed), qPrintable(fiscal));
    }

    // Headings too wide for 48 columns break at a blank and each part is centred on its own line,
    // both the fiscal trade name and the street with its number.
    void longHeadingsWrapAtBlanksAndStayCentred()
    {
        print::FiscalReceipt receipt = fiscalReceipt(u"NFe"_s);
        receipt.tradeName = u"Espaço Ipê & Estética Avançada Comércio de Cosméticos Ltda ME"_s;
        receipt.street = u"Avenida Brigadeiro Faria Lima, 3477 - Torre Sul, conjunto 14"_s;
        const QString fiscal = fiscalText(receipt);
        QVERIFY2(fiscal.startsWith(u"|   Espaço Ipê & Estética Avançada Comércio de   | B\n"
                                   u"|               Cosméticos Ltda ME               | B\n"
                                   u"|                 08238299000129                 |\n"
                                   u"|Avenida Brigadeiro Faria Lima, 3477 - Torre Sul,|\n"
                                   u"|               conjunto 14, 1200                |\n"_s),
                 qPrintable(fiscal));
        // The order receipt is rebuilt with the same long company name in emit, to show that the
        // order heading wraps and centres the same way.
        QVariantMap order = orderReceipt(QVariant(), QVariant());
        QVariantMap document = order.value(u"Cupom"_s).toMap();
        QVariantMap info = document.value(u"infCFe"_s).toMap();
        info.insert(u"emit"_s, QVariantMap{{u"CNPJ"_s, u"08238299000129"_s},
                                           {u"company"_s, *receipt.tradeName}});
        document.insert(u"infCFe"_s, info);
        order.insert(u"Cupom"_s, document);
        const QString text = orderText(order);
        QVERIFY2(text.startsWith(u"|   Espaço Ipê & Estética Avançada Comércio de   | B\n"
                                 u"|               Cosméticos Ltda ME               | B\n"_s),
                 qPrintable(text));
    }

    // Unlike item names, whose odd characters are replaced, a QR text with a character outside
    // Latin-1 is not altered: the receipt fails with LayoutError.
    void aQrTextOutsideLatin1FailsTheFiscalReceipt()
    {
        print::FiscalReceipt receipt = fiscalReceipt(u"CFe"_s);
        receipt.qrText += u"–"_s;
        QVERIFY_THROWS_EXCEPTION(print::LayoutError,
                                 CustomPrinter().bufferDanfe(receipt, printedAt));
    }

    void aFiscalReceipt()
    {
        // The whole baseline CF-e printout must match the golden file "fiscal-cfe".
        QVERIFY(testing::matchesGolden(u"fiscal-cfe"_s, fiscalText(fiscalReceipt(u"CFe"_s))));
    }

    // The rows depend on the model: the kind picks the document title, a set trade name replaces
    // the legal name in the heading, and addition and change rows appear only when nonzero, so
    // "0.00" hides them.
    void fiscalRowsFollowTheModel_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("tradeName");
        QTest::addColumn<QString>("addition");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("notShown");
        QTest::newRow("CF-e without a trade name")
            << u"CFe"_s << QString() << u"0.00"_s << u"0.00"_s
            << QStringList{u"STUDIO IPE BELEZA LTDA"_s, u"Nota Fiscal Eletronica - SAT "_s}
            << QStringList{u"TROCO"_s, u"ACRESCIMO"_s};
        QTest::newRow("NFC-e with a trade name, addition and change")
            << u"NFe"_s << u"Studio Ipê"_s << u"1.50"_s << u"2.50"_s
            << QStringList{u"|                   Studio Ipê                   | B"_s,
                           u"Nota Fiscal Eletronica - NFC-E "_s,
                           u"|ACRESCIMO                                R$ 1,50|"_s,
                           u"|TROCO                                    R$ 2,50|"_s}
            << QStringList{u"STUDIO IPE BELEZA LTDA"_s};
    }

    void fiscalRowsFollowTheModel()
    {
        QFETCH(QString, kind);
        QFETCH(QString, tradeName);
        QFETCH(QString, addition);
        QFETCH(QString, change);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, notShown);
        print::FiscalReceipt receipt = fiscalReceipt(kind);
        // An empty trade name in the data leaves the optional unset instead of setting it to an
        // empty string.
        if (!tradeName.isEmpty())
            receipt.tradeName = tradeName;
        receipt.addition = addition;
        receipt.change = change;
        const QString text = fiscalText(receipt);
        for (const QString &line : shown)
            QVERIFY2(text.contains(line), qPrintable(line + u"\n"_s + text));
        for (const QString &line : notShown)
            QVERIFY2(!text.contains(line), qPrintable(line + u"\n"_s + text));
    }

    void theFiscalDateIsTheDocumentsOwn()
    {
        print::FiscalReceipt receipt = fiscalReceipt(u"CFe"_s);
        // Without emittedAt the date printed is printedAt; once emittedAt is set, it is printed
        // instead.
        QVERIFY(fiscalText(receipt).contains(u"Data: 16/12/2026 10:15:42"_s));
        receipt.emittedAt = QDateTime(QDate(2026, 12, 15), QTime(23, 59, 1));
        QVERIFY(fiscalText(receipt).contains(u"Data: 15/12/2026 23:59:01"_s));
    }

    // The access key is printed in groups of four digits split over balanced lines: the 44-digit
    // key is 11 groups, which gives 6 and 5 groups (29 and 24 characters) on 48 or 32 columns, and
    // 4, 4 and 3 groups on 24. A 42-digit key ends in a group of two digits.
    void theAccessKeyPrintsWholeInBalancedLines_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("characters");
        QTest::addColumn<QStringList>("lines");
        const QString key = fiscalReceipt(u"CFe"_s).accessKey;
        QTest::newRow("80 mm paper")
            << key << 48
            << QStringList{u"3526 1208 2382 9900 0129 5900"_s, u"0123 4560 0012 3456 7890"_s};
        QTest::newRow("a paper of 32 characters")
            << key << 32
            << QStringList{u"3526 1208 2382 9900 0129 5900"_s, u"0123 4560 0012 3456 7890"_s};
        QTest::newRow("a paper of 24 characters, three lines")
            << key << 24
            << QStringList{u"3526 1208 2382 9900"_s, u"0129 5900 0123 4560"_s, u"0012 3456 7890"_s};
        QTest::newRow("a shorter last group")
            << key.first(42) << 48
            << QStringList{u"3526 1208 2382 9900 0129 5900"_s, u"0123 4560 0012 3456 78"_s};
    }

    void theAccessKeyPrintsWholeInBalancedLines()
    {
        QFETCH(QString, key);
        QFETCH(int, characters);
        QFETCH(QStringList, lines);
        // Only the character count of the paper varies between rows; the profile also goes to
        // readPaper so that the job is read back at the same width.
        const print::PaperProfile paper{558, characters};
        print::FiscalReceipt receipt = fiscalReceipt(u"CFe"_s);
        receipt.accessKey = key;
        const QByteArray job = CustomPrinter(paper).bufferDanfe(receipt, printedAt);
        QString printed;
        for (const QString &line : lines) {
            // Each key line must also be present in the raw job as Latin-1 bytes ending with a
            // newline.
            QVERIFY(job.contains(line.toLatin1() + '\n'));
            // The expected centring puts the rounded-down half of the spare columns on the left: a
            // 29-character line on 48 columns gets 9 blanks before it and 10 after.
            const qsizetype before = (characters - line.size()) / 2;
            printed += u"|"_s + QString(before, u' ') + line.leftJustified(characters - before) +
                       u"| B\n"_s;
        }
        // Between the heading and the QR code, nothing but the key's lines.
        const QList<print::PaperLine> paperLines = print::readPaper(job, paper);
        // The first paper line that carries QR data marks where the key ends; the key's lines must
        // come just before it.
        const auto qr = std::find_if(paperLines.cbegin(), paperLines.cend(),
                                     [](const print::PaperLine &line) { return line.qrData; });
        // If no line had QR data, qr would be the end of the list; the first > 0 check keeps the
        // heading line at first - 1 inside the list.
        const qsizetype first = (qr - paperLines.cbegin()) - lines.size();
        QVERIFY(first > 0);
        QCOMPARE(print::paperText(paperLines.mid(first, lines.size()), paper), printed);
        // The line just above the key is the heading that ends in "FISCAL", so nothing lies
        // between the heading and the key.
        QVERIFY(paperLines.at(first - 1).text.endsWith(u"FISCAL"_s));
        QVERIFY(job.contains(receipt.qrText.toLatin1()));
    }
};

QTEST_GUILESS_MAIN(ReceiptLayoutsTest)
#include "tst_receipt_layouts.moc"
