// A sale of any JSON, with the unit and the catalogue that the store holds beside it: the
// order receipt's document built, read back and laid out as printing lays it out, and the CF-e
// sale and cancellation documents built as the SAT gets them. A sale that a document cannot
// carry fails; every document built is well-formed XML; nothing crashes, hangs or leaks.
//   input: {"sale": {...}, "company": {...}, "products": [...]}, each as the backend sends it
#include "app/models/company.h"
#include "app/models/model_error.h"
#include "app/models/product.h"
#include "app/models/sale.h"
#include "app/widgets/nota_sem_valor.h"
#include "fuzz_support.h"
#include "services/fiscal/cfe/nfc_service.h"
#include "services/fiscal/cupom/cupom_service.h"
#include "services/fiscal/xml/parker_json.h"
#include "services/storage/signed_in_state.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QXmlStreamReader>

#include <cstddef>
#include <cstdint>
#include <stdexcept>

using namespace pdv;
using namespace Qt::Literals::StringLiterals;

namespace {

// No text of a sale may change the structure of a document, let alone break it.
void requireWellFormed(const QString &document)
{
    QXmlStreamReader reader(document);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::DTD)
            qFatal("A document of the sale declares a document type: %s", qPrintable(document));
    }
    if (reader.hasError())
        qFatal("A document of the sale is not well-formed XML (%s): %s",
               qPrintable(reader.errorString()), qPrintable(document));
}

// The unit and the catalogue as sign-in keeps them. The store writes them on the event loop, as
// in the program.
void keep(const Company &unit, const QList<Product> &products)
{
    SignedInState::setCompany(unit);
    SignedInState::setProducts(products);
    QCoreApplication::processEvents();
}

void buildOrderReceipt(const Sale &sale)
{
    try {
        const QString document = cupomService::saleXml(sale);
        requireWellFormed(document);
        CupomPrinter().bufferDanfe(parkerMap(document), fuzzing::printedAt());
    } catch (const print::LayoutError &) {
        // a value the receipt cannot print
    } catch (const std::overflow_error &) {
        // an amount too large for centavos
    } catch (const std::invalid_argument &) {
        // an amount that is not finite
    }
}

void buildCfe(const Sale &sale)
{
    try {
        requireWellFormed(NfcService::saleXml(sale));
    } catch (const NfcError &) {
        // a product line whose product is not in the catalogue
    } catch (const std::overflow_error &) {
    } catch (const std::invalid_argument &) {
    }
    requireWellFormed(NfcService::cancelXml(sale.accessKey.value_or(QString())));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzing::openProgramStore();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QJsonDocument document = QJsonDocument::fromJson(
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
    const QJsonObject input = document.object();
    Sale sale;
    Company unit;
    QList<Product> products;
    try {
        sale = Sale::fromJson(input.value("sale"_L1).toObject());
        unit = Company::fromJson(input.value("company"_L1).toObject());
        products = productsFromJsonArray(input.value("products"_L1).toArray());
    } catch (const ModelError &) {
        return 0; // what the backend's answer would have been refused for
    }
    keep(unit, products);
    buildOrderReceipt(sale);
    buildCfe(sale);
    // What one run allocates it frees: a store still holding its values would set off a leak
    // check after every run whose catalogue differs in size from the one before.
    keep(Company(), {});
    return 0;
}
