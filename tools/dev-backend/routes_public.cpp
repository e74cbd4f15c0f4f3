/*
 * Serves the routes that need no sign-in: PNG pictures for products, users and card brands, a
 * default picture, a postal-code lookup and an update feed. Pictures are drawn by initialsPicture
 * from a record's name, with the record id as seed. Postal codes are answered from the state's
 * "postal_codes" collection, keyed by the code's digits as an integer.
 */
#include "picture.h"
#include "router.h"
#include "wire_format.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace pdv::devbackend {

namespace {

using namespace Qt::Literals::StringLiterals;

// Builds a 200 reply with no extra headers whose body is the PNG bytes from initialsPicture.
Reply png(const QString &name, quint32 seed)
{
    return Reply{200, {}, initialsPicture(name, seed), "image/png"};
}

// Answers 404 when the id is not in the collection. Otherwise it draws from the record's name,
// seeded with the id truncated to 32 bits.
Reply picture(Context &context, const QString &collection)
{
    const std::optional<QJsonObject> record = context.state.find(collection, context.id());
    if (!record)
        refuse(404, u"Imagem não encontrada."_s);
    return png(record->value("name"_L1).toString(), quint32(context.id()));
}

Reply productPicture(Context &context)
{
    return picture(context, u"products"_s);
}

Reply userPicture(Context &context)
{
    return picture(context, u"users"_s);
}

Reply brandPicture(Context &context)
{
    return picture(context, u"card_brands"_s);
}

// Uses a fixed name and seed instead of any record, so no lookup can fail.
Reply defaultPicture(Context &)
{
    return png(u"Bela Flor"_s, 7);
}

// The postal-code lookup in ViaCEP's shape: the code as its 8 digits; an unknown one gives
// {"erro": true} with status 200, any other form status 400, as ViaCEP does.
Reply postalCode(Context &context)
{
    // The routes match any segment, so this pattern does the real checking: exactly eight digits
    // and an optional trailing slash. For example, "/ws/01234567/json" is looked up as the integer
    // 1234567, because toLongLong drops the leading zero.
    static const QRegularExpression form(u"^/ws/(\\d{8})/json/?$"_s);
    const QRegularExpressionMatch match = form.match(context.request.path);
    if (!match.hasMatch())
        return Reply{400,
                     {},
                     "<h1>Erro 400</h1><p>Verifique a sua URL (Bad Request)</p>",
                     "text/html; charset=utf-8"};
    const qint64 digits = match.captured(1).toLongLong();
    const std::optional<QJsonObject> code = context.state.find(u"postal_codes"_s, digits);
    if (!code)
        return Reply::of(200, QJsonObject{{"erro"_L1, true}});
    return Reply::of(200, QJsonObject{{"cep"_L1, code->value("cep"_L1)},
                                      {"logradouro"_L1, code->value("logradouro"_L1)},
                                      {"complemento"_L1, QString()},
                                      {"bairro"_L1, code->value("bairro"_L1)},
                                      {"localidade"_L1, code->value("localidade"_L1)},
                                      {"uf"_L1, code->value("uf"_L1)}});
}

// An update feed whose newest version is the one running, so the client finds no update.
Reply appcast(Context &)
{
    // Falls back to a fixed version when the application has none set, so the feed always names a
    // version.
    const QString version = QCoreApplication::applicationVersion().isEmpty()
                                ? u"1.0.0"_s
                                : QCoreApplication::applicationVersion();
    // The item's version equals the running one, so the client sees nothing newer to install.
    const QString feed = uR"(<?xml version="1.0" encoding="utf-8"?>
<rss version="2.0" xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle">
<channel><title>Tarvik PDV</title>
<item><title>Versão %1</title><sparkle:version>%1</sparkle:version>
<enclosure url="http://127.0.0.1/none" sparkle:version="%1" length="0" type="application/octet-stream"/>
</item></channel></rss>
)"_s.arg(version);
    return Reply{200, {}, feed.toUtf8(), "application/xml; charset=utf-8"};
}

} // namespace

void addPublicRoutes(Router &router)
{
    const auto route = [&router](const char *path, auto handler) {
        router.add({"GET", QString::fromLatin1(path), "messages"_L1, Access::Public, handler});
    };
    route("/photos/products/{id}.png", productPicture);
    route("/photos/users/{id}.png", userPicture);
    route("/photos/brands/{id}.png", brandPicture);
    route("/images/image_default.png", defaultPicture);
    // Two routes cover the lookup path with and without a trailing slash. Both go to the same
    // handler, whose pattern accepts either form.
    route("/ws/{any}/json", postalCode);
    route("/ws/{any}/json/", postalCode);
    route("/tarvik/PDV/appcast.xml", appcast);
}

} // namespace pdv::devbackend
