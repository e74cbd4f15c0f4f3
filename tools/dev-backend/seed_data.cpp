/*
 * Fills the development backend's state from scratch with a fixed demo data set for two units:
 * companies, users, catalogue, places, customers and materials, then a closed register of past
 * sales for each unit and a few appointments around today. seed clears the state and runs the
 * seeders in an order where each one's lookups find what earlier ones stored: the sales look up
 * services and products by id and go through recordSale, which refuses unknown items, methods or
 * customers. Ids come from counters in list order, so the literal ids used further down
 * (professionals, categories, products, methods) depend on the order of the seed lists.
 */
#include "seed_data.h"

#include "sale_records.h"

#include <QJsonArray>
#include <QTimeZone>

namespace pdv::devbackend {

namespace {

using namespace Qt::Literals::StringLiterals;

// The two units' ids. Companies, users, categories, sales and appointments all refer to a unit by
// these values, and the category list assumes the first unit's categories come before the
// second's.
constexpr qint64 moema = 1;
constexpr qint64 savassi = 2;

// One catalogue product before it becomes a JSON record. price becomes the product's amount, which
// the sale lines read as their unit price. stock counts thousandths, so 24000 is 24 units and 4250
// is 4.25 kg. weighed sets capture_weight_on_scale, and photo only sets the record's photo flag.
struct ProductSeed
{
    const char *name;
    qint64 price;
    qint64 stock; // thousandths
    const char *ncm;
    const char *unit;
    bool weighed;
    bool photo;
};

// Brasília time, as the appointments are booked.
qint64 wallClock(const QDate &day, int hour, int minute)
{
    // QTimeZone(-3 * 3600) is a fixed UTC-3 offset with no daylight rule, so 10:00 becomes 13:00
    // UTC whatever zone the host runs in.
    return QDateTime(day, QTime(hour, minute), QTimeZone(-3 * 3600)).toMSecsSinceEpoch();
}

qint64 localTime(const QDate &day, int hour, int minute)
{
    // A QDateTime built without a zone is in the host's local time. Sales, entries, cashiers and
    // booking times use this, so they shift with the machine's zone while appointment start times
    // do not.
    return QDateTime(day, QTime(hour, minute)).toMSecsSinceEpoch();
}

// Stores the two companies with their fiscal and address settings. The first has the SAT fields
// filled and nfe_activated and auto_issue false. The second leaves the SAT fields null and has
// both flags true. pickup_category_id and complement_category_id point at categories seeded later:
// 1 and 2 for the first unit, 3 and 4 for the second, matching the order of the category list.
void seedUnits(DevBackendState &state)
{
    state.put(u"companies"_s,
              QJsonObject{{"id"_L1, moema},
                          {"name"_L1, u"Bela Flor Salão & Boutique - Moema"_s},
                          {"trade_name"_L1, u"Bela Flor Moema"_s},
                          {"env_id"_L1, 2},
                          {"csc_id"_L1, 1},
                          {"sat_sign_ac"_L1, u"SGVzdGUgw6kgdW1hIGFzc2luYXR1cmEgZGUgdGVzdGU="_s},
                          {"federal_tax_id"_L1, u"11222333000181"_s},
                          {"state_tax_id"_L1, u"111111111119"_s},
                          {"printer_model"_L1, u"VELMIRAN"_s},
                          {"state"_L1, u"SP"_s},
                          {"csc_token"_L1, u"3F1C2A9B-7D44-4E0B-A6C5-19E2B8D07F31"_s},
                          {"sat_activation_code"_L1, u"12345678"_s},
                          {"sat_model"_L1, u"FAKESAT"_s},
                          {"nfe_activated"_L1, false},
                          {"auto_issue"_L1, false},
                          {"pickup_category_id"_L1, 1},
                          {"complement_category_id"_L1, 2},
                          {"street"_L1, u"Avenida Ibirapuera"_s},
                          {"street_number"_L1, u"2120"_s},
                          {"city_name"_L1, u"São Paulo"_s}});
    state.put(u"companies"_s,
              QJsonObject{{"id"_L1, savassi},
                          {"name"_L1, u"Bela Flor Salão & Boutique - Savassi"_s},
                          {"trade_name"_L1, u"Bela Flor Savassi"_s},
                          {"env_id"_L1, 2},
                          {"csc_id"_L1, 2},
                          {"sat_sign_ac"_L1, QJsonValue::Null},
                          {"federal_tax_id"_L1, u"11222333000262"_s},
                          {"state_tax_id"_L1, u"0623456780012"_s},
                          {"printer_model"_L1, u"VELMIRAN"_s},
                          {"state"_L1, u"MG"_s},
                          {"csc_token"_L1, u"8D2E6F10-3A7C-4B95-B0E4-71C9A5D2F386"_s},
                          {"sat_activation_code"_L1, QJsonValue::Null},
                          {"sat_model"_L1, QJsonValue::Null},
                          {"nfe_activated"_L1, true},
                          {"auto_issue"_L1, true},
                          {"pickup_category_id"_L1, 3},
                          {"complement_category_id"_L1, 4},
                          {"street"_L1, u"Rua Pernambuco"_s},
                          {"street_number"_L1, u"1035"_s},
                          {"city_name"_L1, u"Belo Horizonte"_s}});
}

// Stores seven users with ids 1 to 7 in list order: the admin is 1, the professionals 2 to 5 and
// the cashiers 6 and 7. seed passes these ids to seedWeekOfSales, and the appointment list uses
// them as professionals. Each user's units list must not be empty, since default_company_id takes
// its first element with constFirst.
void seedUsers(DevBackendState &state)
{
    struct UserSeed
    {
        const char *name;
        const char *email;
        const char *username;
        const char *profile;
        QList<qint64> units;
    };
    // Professional 3 works at both units, so both sale registers and a second-unit appointment can
    // name that user.
    const QList<UserSeed> users{
        {"Helena Duarte Vasconcelos", demoEmail, "helena.vasconcelos", "ADMIN", {moema, savassi}},
        {"Camila Rocha Freitas",
         "camila.freitas@belaflor.com.br",
         "camila.freitas",
         "PROFESSIONAL",
         {moema}},
        {"Beatriz Nunes Carvalho",
         "beatriz.carvalho@belaflor.com.br",
         "beatriz.carvalho",
         "PROFESSIONAL",
         {moema, savassi}},
        {"Rafael Monteiro Lima",
         "rafael.lima@belaflor.com.br",
         "rafael.lima",
         "PROFESSIONAL",
         {moema}},
        {"Juliana Prates Moreira",
         "juliana.moreira@belaflor.com.br",
         "juliana.moreira",
         "PROFESSIONAL",
         {savassi}},
        {"Fernanda Alves Brandão",
         "fernanda.brandao@belaflor.com.br",
         "fernanda.brandao",
         "CASHIER",
         {moema, savassi}},
        {"Patrícia Gomes Teles",
         "patricia.teles@belaflor.com.br",
         "patricia.teles",
         "CASHIER",
         {savassi}},
    };
    qint64 id = 1;
    for (const UserSeed &user : users) {
        QJsonArray units;
        for (const qint64 unit : user.units)
            units.append(unit);
        // Every user gets the same demoPassword. The first listed unit becomes the default one, so
        // a user working at both units defaults to the first.
        state.put(u"users"_s, QJsonObject{{"id"_L1, id},
                                          {"name"_L1, QString::fromUtf8(user.name)},
                                          {"email"_L1, QString::fromUtf8(user.email)},
                                          {"username"_L1, QString::fromUtf8(user.username)},
                                          {"password"_L1, QString::fromUtf8(demoPassword)},
                                          {"profile"_L1, QString::fromUtf8(user.profile)},
                                          {"company_ids"_L1, units},
                                          {"default_company_id"_L1, user.units.constFirst()}});
        ++id;
    }
}

// Stores, in order, products, services, payment methods, card brands and categories, each with ids
// counted from its own start: products 101 to 132, services 1 to 13, methods 1 to 5, brands 1 to 9
// and categories 1 to 9. The sales seeding relies on these ids, for example method 1 being cash
// and category 7 being the coffee category.
void seedCatalogue(DevBackendState &state)
{
    // The two KG rows are the only weighed products, and their stock is in thousandths of a
    // kilogram, so 7500 is 7.5 kg. The gift kit starts with no stock at all.
    const QList<ProductSeed> products{
        {"Shampoo Hidratante Camomila 300 ml", 3490, 24000, "33051000", "UN", false, true},
        {"Condicionador Hidratante Camomila 300 ml", 3690, 18000, "33059000", "UN", false, true},
        {"Máscara de Reconstrução Capilar Queratina & Argan 250 g", 5990, 12000, "33059000", "UN",
         false, true},
        {"Óleo Reparador de Pontas Argan 60 ml", 4490, 15000, "33059000", "UN", false, true},
        {"Leave-in Protetor Térmico 150 ml", 3990, 10000, "33059000", "UN", false, true},
        {"Shampoo Antirresíduo 500 ml", 2990, 9000, "33051000", "UN", false, false},
        {"Shampoo Matizador Loiro Perolado 300 ml", 4290, 7000, "33051000", "UN", false, true},
        {"Creme de Pentear Ação Prolongada Cachos Definidos 500 g", 3290, 14000, "33059000", "UN",
         false, false},
        {"Gelatina Modeladora Cachos 300 g", 2790, 11000, "33059000", "UN", false, false},
        {"Spray Fixador Forte 250 ml", 3190, 8000, "33059000", "UN", false, false},
        {"Pomada Modeladora Efeito Matte 80 g", 3590, 13000, "33059000", "UN", false, true},
        {"Óleo para Barba Amadeirado 30 ml", 3890, 9000, "33049990", "UN", false, true},
        {"Balm para Barba 60 g", 3490, 6000, "33049990", "UN", false, false},
        {"Esmalte Cremoso Vermelho Paixão 8 ml", 890, 40000, "33043000", "UN", false, true},
        {"Esmalte Cremoso Nude Rosé 8 ml", 890, 36000, "33043000", "UN", false, false},
        {"Esmalte Perolado Lavanda 8 ml", 990, 22000, "33043000", "UN", false, false},
        {"Base Fortalecedora de Unhas 8 ml", 1290, 20000, "33043000", "UN", false, false},
        {"Removedor de Esmalte sem Acetona 100 ml", 790, 25000, "33043000", "UN", false, false},
        {"Creme Hidratante para Mãos Karité 75 g", 2490, 16000, "33049990", "UN", false, true},
        {"Sérum Facial Vitamina C 30 ml", 8990, 5000, "33049990", "UN", false, true},
        {"Protetor Solar Facial FPS 50 60 g", 6990, 8000, "33049990", "UN", false, false},
        {"Água Micelar 200 ml", 3990, 12000, "33049990", "UN", false, false},
        {"Escova Raquete Desembaraçante", 4990, 7000, "96032900", "UN", false, true},
        {"Escova Térmica Redonda 44 mm", 5490, 4000, "96032900", "UN", false, false},
        {"Pente de Madeira Dentes Largos", 1990, 10000, "96151100", "UN", false, false},
        {"Touca de Cetim para Dormir", 2990, 9000, "65050022", "UN", false, false},
        {"Kit Presente Camomila (shampoo + condicionador)", 6490, 0, "33051000", "UN", false, true},
        {"Perfume Capilar Flor de Cerejeira 50 ml", 4790, 6000, "33030010", "UN", false, false},
        {"Argila Verde a Granel (kg)", 6800, 4250, "25070010", "KG", true, false},
        {"Sal Grosso para Escalda-Pés a Granel (kg)", 1800, 7500, "25010020", "KG", true, false},
        {"Elástico de Cabelo Colorido (pacote com 12)", 990, 30000, "96159000", "UN", false, false},
        {"Tônico Capilar Antiqueda 120 ml", 5690, 5000, "33059000", "UN", false, false},
    };
    // Products start at 101, so their ids do not overlap the services' 1 to 13. seedWeekOfSales
    // picks products by offsetting from 101.
    qint64 id = 101;
    for (const ProductSeed &product : products) {
        // Every product gets the same cfop, csosn, pis and cofins codes and origin 0. Only name,
        // price, stock, scale flag, photo, ncm and unit vary from row to row.
        state.put(u"products"_s, QJsonObject{{"id"_L1, id},
                                             {"name"_L1, QString::fromUtf8(product.name)},
                                             {"amount"_L1, product.price},
                                             {"stock"_L1, product.stock},
                                             {"capture_weight_on_scale"_L1, product.weighed},
                                             {"photo"_L1, product.photo},
                                             {"origin_id"_L1, 0},
                                             {"cfop"_L1, u"5102"_s},
                                             {"ncm_id"_L1, QString::fromUtf8(product.ncm)},
                                             {"csosn_id"_L1, u"102"_s},
                                             {"pis_id"_L1, u"49"_s},
                                             {"cofins_id"_L1, u"49"_s},
                                             {"unit_id"_L1, QString::fromUtf8(product.unit)}});
        ++id;
    }

    struct ServiceSeed
    {
        const char *name;
        qint64 price;
        // The service a courtesy of this one is recorded as; 0: it cannot be given as courtesy.
        qint64 courtesyId = 0;
    };
    const QList<ServiceSeed> services{
        {"Corte Feminino", 9000},
        {"Corte Masculino", 5500},
        {"Escova Modeladora", 6000},
        {"Coloração Raiz", 18000},
        {"Mechas e Luzes", 32000},
        {"Hidratação Profunda", 8500},
        {"Manicure", 3500},
        {"Pedicure", 4000},
        // A courtesy eyebrow design is recorded as service 13, priced 0, so the unit's reports
        // tell the free ones apart from those sold.
        {"Design de Sobrancelha", 4500, 13},
        {"Barba Completa", 4000},
        {"Limpeza de Pele", 15000},
        {"Depilação Perna Inteira", 7000},
        {"Design de Sobrancelha Cortesia", 0},
    };
    // Services are numbered from 1, so the courtesy row, the last of thirteen, gets id 13, the id
    // the eyebrow design's courtesyId names. Inserting a row above it would break that link.
    id = 1;
    for (const ServiceSeed &service : services) {
        // available is 1 for every service, and all services share the same fiscal fields.
        state.put(u"services"_s, QJsonObject{{"id"_L1, id},
                                             {"name"_L1, QString::fromUtf8(service.name)},
                                             {"amount"_L1, service.price},
                                             {"available"_L1, 1},
                                             {"courtesy_id"_L1, service.courtesyId},
                                             {"origin_id"_L1, u"0"_s},
                                             {"cfop"_L1, u"5933"_s},
                                             {"ncm"_L1, u"00000000"_s},
                                             {"csosn_id"_L1, u"102"_s},
                                             {"pis_id"_L1, u"49"_s},
                                             {"cofins_id"_L1, u"49"_s},
                                             {"measurement_id"_L1, u"UN"_s}});
        ++id;
    }

    // Methods get ids 1 to 5 in this order. seedWeekOfSales uses 1 as cash, the only method whose
    // sales add to the register's closing cash. It uses 2 as the credit card with instalments and
    // a transaction number, 3 and 4 as plain payments, and never uses 5.
    const QList<std::pair<const char *, const char *>> methods{
        {"Dinheiro", "01"}, {"Cartão de Crédito", "03"}, {"Cartão de Débito", "04"},
        {"PIX", "17"},      {"Vale Presente", "12"},
    };
    id = 1;
    for (const auto &[name, code] : methods) {
        state.put(u"payment_methods"_s, QJsonObject{{"id"_L1, id},
                                                    {"name"_L1, QString::fromUtf8(name)},
                                                    {"sefaz_id"_L1, QString::fromUtf8(code)}});
        ++id;
    }
    // Nine brands with ids 1 to 9, stored with their names only.
    const QStringList brands{u"Visa"_s,      u"Mastercard"_s,  u"Elo"_s,   u"American Express"_s,
                             u"Hipercard"_s, u"Diners Club"_s, u"Cabal"_s, u"Banescard"_s,
                             u"Sorocred"_s};
    id = 1;
    for (const QString &brand : brands) {
        state.put(u"card_brands"_s, QJsonObject{{"id"_L1, id}, {"name"_L1, brand}});
        ++id;
    }

    struct CategorySeed
    {
        const char *name;
        qint64 unit; // 0: every unit
    };
    // Categories 1 to 4 are the per-unit Sangria and Complemento pairs, in the order the
    // companies' pickup and complement ids expect. Categories 5 to 9 belong to every unit, and 7
    // is the one seedWeekOfSales books its coffee expense under.
    const QList<CategorySeed> categories{
        {"Sangria", moema},       {"Complemento", moema},     {"Sangria", savassi},
        {"Complemento", savassi}, {"Material de limpeza", 0}, {"Produtos para revenda", 0},
        {"Café e lanches", 0},    {"Manutenção do salão", 0}, {"Comissões", 0},
    };
    id = 1;
    for (const CategorySeed &category : categories) {
        // A unit of 0 becomes a JSON null unit_id rather than the number 0.
        state.put(u"categories"_s,
                  QJsonObject{{"id"_L1, id},
                              {"name"_L1, QString::fromUtf8(category.name)},
                              {"unit_id"_L1, category.unit ? QJsonValue(category.unit)
                                                           : QJsonValue(QJsonValue::Null)}});
        ++id;
    }
}

// Stores three states, nine cities and seven postal codes. Each city's state_id uses the numeric
// state ids of the first list, and the customers seeded later refer to cities and states by these
// same ids.
void seedPlaces(DevBackendState &state)
{
    const QList<std::tuple<qint64, const char *, const char *>> states{
        {35, "SP", "São Paulo"}, {31, "MG", "Minas Gerais"}, {33, "RJ", "Rio de Janeiro"}};
    for (const auto &[id, shortName, fullName] : states)
        state.put(u"states"_s, QJsonObject{{"id"_L1, id},
                                           {"short_name"_L1, QString::fromUtf8(shortName)},
                                           {"full_name"_L1, QString::fromUtf8(fullName)}});
    const QList<std::tuple<qint64, const char *, qint64>> cities{
        {3550308, "São Paulo", 35},
        {3509502, "Campinas", 35},
        {3548708, "São Bernardo do Campo", 35},
        {3547809, "Santo André", 35},
        {3106200, "Belo Horizonte", 31},
        {3118601, "Contagem", 31},
        {3170206, "Uberlândia", 31},
        {3304557, "Rio de Janeiro", 33},
        {3303302, "Niterói", 33},
    };
    for (const auto &[id, name, stateId] : cities)
        state.put(u"cities"_s, QJsonObject{{"id"_L1, id},
                                           {"name"_L1, QString::fromUtf8(name)},
                                           {"state_id"_L1, stateId}});
    const QList<std::tuple<const char *, const char *, const char *, const char *, const char *>>
        codes{
            {"04029-200", "Avenida Ibirapuera", "Indianópolis", "São Paulo", "SP"},
            {"01310-100", "Avenida Paulista", "Bela Vista", "São Paulo", "SP"},
            {"13015-002", "Rua Barão de Jaguara", "Centro", "Campinas", "SP"},
            {"30140-071", "Rua Pernambuco", "Savassi", "Belo Horizonte", "MG"},
            {"30130-110", "Avenida Afonso Pena", "Centro", "Belo Horizonte", "MG"},
            {"22071-000", "Avenida Atlântica", "Copacabana", "Rio de Janeiro", "RJ"},
            // Written the way some records of the service come, without accents and in capitals.
            {"09750-000", "Rua Marechal Deodoro", "Centro", "SAO BERNARDO DO CAMPO", "SP"},
        };
    for (const auto &[code, street, district, city, uf] : codes) {
        const QString cep = QString::fromUtf8(code);
        // The id is the code's digits read as a number, so "04029-200" becomes 4029200 and loses
        // its leading zero. Only a copy is stripped, so cep keeps the hyphenated form.
        state.put(u"postal_codes"_s, QJsonObject{{"id"_L1, QString(cep).remove(u'-').toLongLong()},
                                                 {"cep"_L1, cep},
                                                 {"logradouro"_L1, QString::fromUtf8(street)},
                                                 {"bairro"_L1, QString::fromUtf8(district)},
                                                 {"localidade"_L1, QString::fromUtf8(city)},
                                                 {"uf"_L1, QString::fromUtf8(uf)}});
    }
}

// Stores eight customers with ids 1 to 8. The last has only name, tax id, phone and gender: its
// empty texts are stored as empty strings and its zero city and state as nulls. Sales and
// appointments name customers by these ids.
void seedCustomers(DevBackendState &state)
{
    struct CustomerSeed
    {
        const char *name;
        const char *cpf;
        const char *phone;
        const char *email;
        const char *zip;
        const char *address;
        const char *number;
        const char *district;
        qint64 city;
        qint64 stateId;
        const char *gender;
    };
    const QList<CustomerSeed> customers{
        {"Mariana Azevedo Campos", "52998224725", "(11) 98765-4321", "mariana.campos@email.com.br",
         "04029200", "Avenida Ibirapuera", "1580", "Indianópolis", 3550308, 35, "F"},
        {"Thiago Barros Pereira", "11144477735", "(11) 91234-5678", "thiago.barros@email.com.br",
         "01310100", "Avenida Paulista", "900", "Bela Vista", 3550308, 35, "M"},
        {"Luciana Conceição Ferraz de Souza Araújo", "12345678909", "(19) 99876-1122",
         "luciana.ferraz@email.com.br", "13015002", "Rua Barão de Jaguara", "220", "Centro",
         3509502, 35, "F"},
        {"Gabriela Estefânia Martins Ribeiro da Silva", "39053344705", "(11) 97654-3210",
         "gabi.ribeiro@email.com.br", "04029200", "Avenida Ibirapuera", "2331", "Moema", 3550308,
         35, "F"},
        {"Eduardo Siqueira Lopes", "86288366757", "(31) 98888-7766", "eduardo.lopes@email.com.br",
         "30140071", "Rua Pernambuco", "410", "Savassi", 3106200, 31, "M"},
        {"Renata Oliveira Castro", "47015392879", "(31) 99123-4455", "renata.castro@email.com.br",
         "30130110", "Avenida Afonso Pena", "1500", "Centro", 3106200, 31, "F"},
        {"Aline Figueiredo Mendes", "73409128603", "(21) 98111-2233", "aline.mendes@email.com.br",
         "22071000", "Avenida Atlântica", "1702", "Copacabana", 3304557, 33, "F"},
        {"Carlos Henrique Prado", "20581376471", "(11) 95555-0101", "", "", "", "", "", 0, 0, "M"},
    };
    qint64 id = 1;
    for (const CustomerSeed &customer : customers) {
        // Only city and state go through this: a 0 place becomes null, while empty text fields
        // stay empty strings and complement is always an empty string.
        const auto placeOrNull = [](qint64 value) {
            return value ? QJsonValue(value) : QJsonValue(QJsonValue::Null);
        };
        state.put(u"customers"_s,
                  QJsonObject{{"id"_L1, id},
                              {"name"_L1, QString::fromUtf8(customer.name)},
                              {"federal_tax_id"_L1, QString::fromUtf8(customer.cpf)},
                              {"phone"_L1, QString::fromUtf8(customer.phone)},
                              {"email"_L1, QString::fromUtf8(customer.email)},
                              {"zip"_L1, QString::fromUtf8(customer.zip)},
                              {"address"_L1, QString::fromUtf8(customer.address)},
                              {"address_number"_L1, QString::fromUtf8(customer.number)},
                              {"complement"_L1, QString()},
                              {"neighborhood"_L1, QString::fromUtf8(customer.district)},
                              {"city_id"_L1, placeOrNull(customer.city)},
                              {"state_id"_L1, placeOrNull(customer.stateId)},
                              {"gender"_L1, QString::fromUtf8(customer.gender)}});
        ++id;
    }
}

void seedMaterials(DevBackendState &state)
{
    const QList<std::tuple<const char *, qint64, qint64>> materials{
        {"Papel alumínio para mechas (rolo)", 12, 4},
        {"Luvas descartáveis (caixa)", 8, 3},
        {"Algodão (pacote 500 g)", 20, 5},
        {"Toalhas descartáveis", 150, 50},
        {"Acetona 1 L", 3, 2},
        {"Lixas de unha", 200, 100},
        {"Água oxigenada 20 volumes 900 ml", 6, 4},
    };
    // Materials share the products' id space, above every product's id, so that a stock
    // adjustment's id alone tells a material from a product.
    qint64 id = 9001;
    // Each material carries only available and minimum_quantity counts, with no price. The seven
    // rows get ids 9001 to 9007.
    for (const auto &[name, available, minimum] : materials) {
        state.put(u"materials"_s, QJsonObject{{"id"_L1, id},
                                              {"name"_L1, QString::fromUtf8(name)},
                                              {"available"_L1, available},
                                              {"minimum_quantity"_L1, minimum}});
        ++id;
    }
}

// Books one manual register entry. Its sale_id and payment_method_id are null, which the balance
// loop in seedWeekOfSales reads as manual, and updated_at equals created_at. operation "C" adds to
// the cash and "D" takes from it, as that loop counts them. The id comes from state.nextId before
// the put.
void addEntry(DevBackendState &state, qint64 unit, qint64 cashier, qint64 category,
              const char *description, qint64 amount, const char *operation, qint64 userId,
              qint64 at)
{
    state.put(u"entries"_s, QJsonObject{{"id"_L1, state.nextId(u"entries"_s)},
                                        {"unit_id"_L1, unit},
                                        {"cashier_id"_L1, cashier},
                                        {"category_id"_L1, category},
                                        {"description"_L1, QString::fromUtf8(description)},
                                        {"amount"_L1, amount},
                                        {"operation"_L1, QString::fromUtf8(operation)},
                                        {"created_by_id"_L1, userId},
                                        {"created_at"_L1, at},
                                        {"updated_at"_L1, at},
                                        {"deleted_at"_L1, QJsonValue::Null},
                                        {"sale_id"_L1, QJsonValue::Null},
                                        {"payment_method_id"_L1, QJsonValue::Null}});
}

// A closed register of the unit with a few sales on each of the given past days.
void seedWeekOfSales(DevBackendState &state, qint64 unit, const QDate &today, int days,
                     const QList<qint64> &professionals, qint64 cashierUser)
{
    // The cashier's id is taken before any sale so that every sale and entry can carry it. The
    // cashier record itself is stored only at the end, once its closing cash is known.
    const qint64 cashierId = state.nextId(u"cashiers"_s);
    // The register covers the given number of days before today, up to yesterday, and today has no
    // sales. With days 7 and today a Monday, it runs from the previous Monday to Sunday.
    const QDate first = today.addDays(-days);
    const QDate last = today.addDays(-1);
    const int salesPerDay = 4;
    // serial runs across all days and slots without resetting, so with four sales a day the first
    // sale of the third day has serial 8. Every choice below cycles on it.
    int serial = 0;
    for (QDate day = first; day <= last; day = day.addDays(1)) {
        for (int slot = 0; slot < salesPerDay; ++slot, ++serial) {
            SaleDraft draft;
            draft.unitId = unit;
            draft.cashierId = cashierId;
            draft.createdById = cashierUser;
            // Professionals are used in turn: with {2, 3, 4}, serial 4 goes to professional 3.
            draft.salesmanId = professionals.at(serial % professionals.size());
            // Every third sale (serials 2, 5, 8, ...) has no customer. The others cycle through
            // customers 1 to 7, so customer 8 never buys.
            draft.customerId =
                serial % 3 == 2 ? std::nullopt : std::optional<qint64>(serial % 7 + 1);
            // Only services 1 to 12 are sold, so the zero-priced courtesy service 13 never is.
            // find is dereferenced unchecked, which relies on those ids having been seeded.
            const qint64 serviceId = serial % 12 + 1;
            const QJsonObject service = *state.find(u"services"_s, serviceId);
            const qint64 servicePrice = service.value("amount"_L1).toInteger();
            // A quantity of 1000 is one unit in thousandths, and the line has no discount.
            draft.lines.append({u"Service"_s, serviceId, servicePrice, 1000, 0, servicePrice});
            // Only even serials get a product. (serial * 5) % 26 is then even, so the ids picked
            // are the odd ones from 101 to 125, never the gift kit or the weighed products. Serial
            // 4 gives 101 + 20 = 121, with quantity 2 because 4 % 4 is 0.
            if (serial % 2 == 0) {
                const qint64 productId = 101 + (serial * 5) % 26;
                const qint64 price =
                    state.find(u"products"_s, productId)->value("amount"_L1).toInteger();
                const qint64 quantity = serial % 4 == 0 ? 2 : 1;
                draft.lines.append(
                    {u"Product"_s, productId, price, quantity * 1000, 0, price * quantity});
            }
            // The sale's subtotal is the sum of its line subtotals. Every fifth sale (serials 4,
            // 9, ...) takes 1000 off the total.
            for (const SaleLine &line : draft.lines)
                draft.subtotal += line.subtotal;
            draft.discount = serial % 5 == 4 ? 1000 : 0;
            draft.total = draft.subtotal - draft.discount;
            // Methods 1 to 4 go in turn: serial 0 pays cash, 1 credit, 2 debit and 3 PIX. Cash is
            // handed as (total + 999) / 1000 * 1000, rounded up to a multiple of 1000 centavos:
            // 12490 is handed as 13000 with 510 change, while 9000 stays 9000 with none. Credit
            // falls on odd serials, with serial % 3 + 1 instalments and a transaction number of
            // serial * 7919 % 1000000 padded to six digits. Serial 1 gives 2 instalments and
            // "007919".
            const qint64 method = serial % 4 + 1;
            // Cash is often handed over rounded up to the next ten.
            const qint64 handed = method == 1 ? (draft.total + 999) / 1000 * 1000 : draft.total;
            // A credit card sale has its instalments and the card's transaction number.
            draft.payments.append(
                {method, handed, handed - draft.total,
                 method == 2 ? std::optional<qint64>(serial % 3 + 1) : std::nullopt,
                 method == 2 ? std::optional<QString>(
                                   u"%1"_s.arg(serial * 7919 % 1000000, 6, 10, QLatin1Char('0')))
                             : std::nullopt});
            // The four slots fall at 10, 12, 14 and 16 hours in the host's zone, at minute serial
            // * 17 % 60. Serial 5 is slot 1, so it lands at 12:25.
            draft.createdAt = localTime(day, 10 + slot * 2, (serial * 17) % 60);
            // recordSale stores the sale and, per its declaration, books the register entries the
            // balance loop below reads. Its returned object is not used here.
            recordSale(state, draft);
        }
    }
    // Three manual entries follow the sales: a 5000 credit on the unit's Complemento category (2
    // or 4), a 30000 debit on its Sangria category (1 or 3) and a 2350 debit on category 7.
    // Together they take a net 27350 out of the cash.
    addEntry(state, unit, cashierId, unit == moema ? 2 : 4, "Troco inicial reforçado", 5000, "C",
             cashierUser, localTime(first, 9, 30));
    addEntry(state, unit, cashierId, unit == moema ? 1 : 3, "Sangria para o cofre", 30000, "D",
             cashierUser, localTime(first.addDays(1), 17, 45));
    addEntry(state, unit, cashierId, 7, "Café, açúcar e copos", 2350, "D", cashierUser,
             localTime(last, 15, 10));

    // The closing cash starts from the 15000 opening amount. The select runs after the manual
    // entries are booked, so it sees them and the sale entries alike. Manual entries add or
    // subtract by operation, while sale entries count only when paid with method 1. toInteger on a
    // null payment_method_id gives 0, so a manual entry is never taken for a cash sale.
    qint64 cash = 15000;
    for (const QJsonObject &entry : state.select(u"entries"_s, [cashierId](const QJsonObject &e) {
             return e.value("cashier_id"_L1).toInteger() == cashierId;
         })) {
        const bool cashSale = entry.value("payment_method_id"_L1).toInteger() == 1;
        const bool manual = entry.value("sale_id"_L1).isNull();
        const qint64 amount = entry.value("amount"_L1).toInteger();
        if (manual)
            cash += entry.value("operation"_L1).toString() == "C"_L1 ? amount : -amount;
        else if (cashSale)
            cash += amount;
    }
    // end_amount is the computed cash, and deposit is its gain over the opening 15000, which is
    // the cash sales minus 27350 and goes negative when those sales fall short. The register opens
    // on the first day at 08:55 and closes on the last at 19:05.
    state.put(u"cashiers"_s, QJsonObject{{"id"_L1, cashierId},
                                         {"unit_id"_L1, unit},
                                         {"opened_by_id"_L1, cashierUser},
                                         {"closed_by_id"_L1, cashierUser},
                                         {"start_amount"_L1, 15000},
                                         {"end_amount"_L1, cash},
                                         {"deposit"_L1, cash - 15000},
                                         {"note"_L1, u"Fechamento conferido"_s},
                                         {"created_at"_L1, localTime(first, 8, 55)},
                                         {"updated_at"_L1, localTime(last, 19, 5)},
                                         {"closed_at"_L1, localTime(last, 19, 5)}});
}

// Stores thirteen appointments relative to today, each with one history row holding the
// appointment as first stored. day is an offset from today and minutes the length. professional is
// a user id, and service and customer are ids from the earlier seeds; a missing customer becomes
// null.
void seedAppointments(DevBackendState &state, const QDate &today)
{
    struct AppointmentSeed
    {
        qint64 unit;
        int day;
        int hour;
        int minute;
        int minutes;
        qint64 professional;
        qint64 service;
        std::optional<qint64> customer;
        const char *status;
        const char *note;
    };
    const QList<AppointmentSeed> appointments{
        {moema, -1, 10, 0, 60, 2, 1, 1, "CONFIRMED", "Cliente pediu franja curta"},
        {moema, -1, 15, 30, 90, 2, 4, 4, "SCHEDULED", ""},
        {moema, 0, 9, 0, 45, 3, 7, 3, "CONFIRMED", "Esmalte vermelho"},
        {moema, 0, 11, 0, 60, 4, 2, 2, "SCHEDULED", ""},
        {moema, 0, 14, 0, 120, 2, 5, 1, "CONFIRMED", "Mechas finas, tom mel"},
        {moema, 0, 16, 30, 30, 4, 10, std::nullopt, "SCHEDULED", "Cliente sem cadastro"},
        {moema, 1, 10, 30, 60, 3, 8, 4, "SCHEDULED", ""},
        {moema, 1, 13, 0, 60, 2, 6, 3, "CANCELED", "Cliente pediu para remarcar"},
        {moema, 2, 9, 30, 90, 3, 11, 8, "SCHEDULED", "Primeira limpeza de pele"},
        {moema, 3, 17, 0, 45, 4, 9, 2, "CONFIRMED", ""},
        {savassi, 0, 10, 0, 60, 5, 3, 5, "CONFIRMED", ""},
        {savassi, 1, 14, 0, 60, 5, 12, 6, "SCHEDULED", ""},
        {savassi, 2, 11, 0, 45, 3, 7, 6, "SCHEDULED", "Francesinha"},
    };
    for (const AppointmentSeed &seed : appointments) {
        const QDate day = today.addDays(seed.day);
        // Start times use the fixed UTC-3 clock, and ended_at adds the length in milliseconds, so
        // 90 minutes adds 5400000.
        const qint64 start = wallClock(day, seed.hour, seed.minute);
        const qint64 id = state.nextId(u"appointments"_s);
        const bool canceled = QLatin1StringView(seed.status) == "CANCELED"_L1;
        // Each appointment is marked as booked at 09:15 host time three days before its own day,
        // so one for tomorrow was booked two days ago. A cancelled one gets a deleted_at one hour
        // after that booking time.
        const qint64 bookedAt = localTime(today.addDays(seed.day - 3), 9, 15);
        // created_by_id and updated_by_id are user 1, the admin.
        QJsonObject appointment{
            {"id"_L1, id},
            {"unit_id"_L1, seed.unit},
            {"customer_id"_L1,
             seed.customer ? QJsonValue(*seed.customer) : QJsonValue(QJsonValue::Null)},
            {"professional_id"_L1, seed.professional},
            {"service_id"_L1, seed.service},
            {"note"_L1, QString::fromUtf8(seed.note)},
            {"status"_L1, QString::fromUtf8(seed.status)},
            {"started_at"_L1, start},
            {"ended_at"_L1, start + qint64(seed.minutes) * 60000},
            {"deleted_at"_L1, canceled ? QJsonValue(bookedAt + 3600000) : QJsonValue::Null},
            {"created_by_id"_L1, 1},
            {"updated_by_id"_L1, 1},
            {"created_at"_L1, bookedAt},
        };
        state.put(u"appointments"_s, appointment);
        // The snapshot is the same object just stored, so it carries the appointment's status and
        // deleted_at as they were at creation.
        state.put(u"appointment_history"_s,
                  QJsonObject{{"id"_L1, state.nextId(u"appointment_history"_s)},
                              {"appointment_id"_L1, id},
                              {"user_id"_L1, 1},
                              {"changes"_L1, u"<p>Agendamento criado.</p>"_s},
                              {"created_at"_L1, bookedAt},
                              {"snapshot"_L1, appointment}});
    }
}

} // namespace

// Resets the state to an empty JSON object and rebuilds everything. Units, users, catalogue and
// customers must exist before the sales, which look them up. The first unit gets seven days of
// sales from professionals 2 to 4 with cashier 6, and the second gets three days from
// professionals 5 and 3 with cashier 7, both matching those users' units. Only the date part of
// now is used.
void seed(DevBackendState &state, const QDateTime &now)
{
    state.setJson(QJsonObject());
    seedUnits(state);
    seedUsers(state);
    seedCatalogue(state);
    seedPlaces(state);
    seedCustomers(state);
    seedMaterials(state);
    const QDate today = now.date();
    seedWeekOfSales(state, moema, today, 7, {2, 3, 4}, 6);
    seedWeekOfSales(state, savassi, today, 3, {5, 3}, 7);
    seedAppointments(state, today);
}

} // namespace pdv::devbackend
