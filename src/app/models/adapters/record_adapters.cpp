/*
 * Creates one shared instance of each record adapter and hands it to the store layer, so the layer
 * can write and read those models by record type. Each adapter carries its own type number from
 * its constructor, so this function passes only the instances. It must run on the layer before
 * records of these types are stored or read.
 */
#include "record_adapters.h"

#include "appoitment_adapter.h"
#include "cashier_adapter.h"
#include "channel_adapter.h"
#include "check_cashier_adapter.h"
#include "company_adapter.h"
#include "credit_adapter.h"
#include "entries_adapter.h"
#include "entries_cashier_adapter.h"
#include "items_adapter.h"
#include "mymaterial_adapter.h"
#include "payment_adapter.h"
#include "position_cashier_adapter.h"
#include "product_adapter.h"
#include "professional_adapter.h"
#include "sale_adapter.h"
#include "sales_adapter.h"
#include "service_adapter.h"
#include "services/storage/store_layer.h"
#include "showcashier_adapter.h"

namespace pdv {

void registerRecordAdapters(storage::StoreLayer &layer)
{
    // The order here does not follow the type numbers: Company is 0 and Product is 1, but
    // Professional, type 2, comes after Items, type 26.
    layer.registerAdapter(std::make_shared<CompanyAdapter>());
    layer.registerAdapter(std::make_shared<ProductAdapter>());
    layer.registerAdapter(std::make_shared<ServiceAdapter>());
    layer.registerAdapter(std::make_shared<MymaterialAdapter>());
    layer.registerAdapter(std::make_shared<CashierAdapter>());
    layer.registerAdapter(std::make_shared<PaymentAdapter>());
    layer.registerAdapter(std::make_shared<ChannelAdapter>());
    layer.registerAdapter(std::make_shared<ItemsAdapter>());
    layer.registerAdapter(std::make_shared<SalesAdapter>());
    layer.registerAdapter(std::make_shared<ProfessionalAdapter>());
    layer.registerAdapter(std::make_shared<CreditAdapter>());
    layer.registerAdapter(std::make_shared<CheckCashierAdapter>());
    layer.registerAdapter(std::make_shared<PositionCashierAdapter>());
    layer.registerAdapter(std::make_shared<SaleAdapter>());
    layer.registerAdapter(std::make_shared<ShowcashierAdapter>());
    layer.registerAdapter(std::make_shared<EntriesAdapter>());
    layer.registerAdapter(std::make_shared<EntriesCashierAdapter>());
    // A new model needs its adapter header included above and one registration line here. Without
    // that line, the layer has no adapter for its type.
    layer.registerAdapter(std::make_shared<AppoitmentAdapter>());
}

} // namespace pdv
