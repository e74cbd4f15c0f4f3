/*
 * Serves sign-in, password-reset requests, password change and unit change against the users and
 * companies of the demo state. Signing in and changing unit both issue a fresh random token,
 * stored under "tokens" in the state with the user's id. renderCompany and pictureUrl give the
 * company and picture forms the answers carry. Each handler reads its body through BodyReader and
 * leaves through refuse on bad input; the code after each refuse relies on it not returning.
 */
#include "router.h"
#include "unit_records.h"
#include "wire_format.h"

#include <QJsonArray>
#include <QRandomGenerator>

namespace pdv::devbackend {

namespace {

using namespace Qt::Literals::StringLiterals;

QString newToken()
{
    // Fills 32 random bytes as eight quint32 values, then encodes them as base64url without
    // padding, giving 43 characters.
    QByteArray bytes(32, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()),
                                          bytes.size() / qsizetype(sizeof(quint32)));
    return QString::fromLatin1(
        bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString issueToken(DevBackendState &state, qint64 userId)
{
    const QString token = newToken();
    // The whole state JSON is copied, changed and set back. Each call adds a token and leaves the
    // tokens already issued in place.
    QJsonObject tokens = state.json().value("tokens"_L1).toObject();
    tokens.insert(token, QJsonObject{{"user_id"_L1, userId}});
    QJsonObject data = state.json();
    data.insert("tokens"_L1, tokens);
    state.setJson(data);
    return token;
}

std::optional<QJsonObject> userByEmail(const DevBackendState &state, const QString &email)
{
    const QList<QJsonObject> users = state.select(u"users"_s, [&email](const QJsonObject &user) {
        // Only the given e-mail is trimmed. The match ignores case, and the first matching user in
        // stored order wins.
        return user.value("email"_L1).toString().compare(email.trimmed(), Qt::CaseInsensitive) == 0;
    });
    if (users.isEmpty())
        return std::nullopt;
    return users.constFirst();
}

Reply signin(Context &context)
{
    const BodyReader body(context.request.body);
    const QString email = body.text("email");
    const QString password = body.text("password");
    const std::optional<QJsonObject> user = userByEmail(context.state, email);
    if (!user || user->value("password"_L1).toString() != password)
        refuse(401, u"E-mail ou senha inválidos."_s);

    const qint64 userId = user->value("id"_L1).toInteger();
    QJsonArray companies;
    // Ids in company_ids that have no stored company are left out of the list rather than refused.
    for (const QJsonValue &unitId : user->value("company_ids"_L1).toArray()) {
        if (const auto company = context.state.find(u"companies"_s, unitId.toInteger()))
            companies.append(renderCompany(*company));
    }
    // default_company_id must name a stored company, because find's result is dereferenced here.
    const QJsonObject defaultCompany = renderCompany(
        *context.state.find(u"companies"_s, user->value("default_company_id"_L1).toInteger()));
    const QJsonObject userAnswer{
        {"id"_L1, userId},
        {"name"_L1, user->value("name"_L1)},
        {"email"_L1, user->value("email"_L1)},
        {"username"_L1, user->value("username"_L1)},
        {"profile"_L1, user->value("profile"_L1)},
        {"avatar_url"_L1, pictureUrl(context.baseUrl, u"users"_s, userId)},
        {"token"_L1, issueToken(context.state, userId)},
        {"default_company"_L1, defaultCompany},
    };
    return Reply::of(201, QJsonObject{{"messages"_L1, u"Login efetuado com sucesso."_s},
                                      {"content"_L1, QJsonObject{{"user"_L1, userAnswer},
                                                                 {"companies"_L1, companies}}}});
}

Reply forgotPassword(Context &context)
{
    const BodyReader body(context.request.body);
    const QString email = body.text("email");
    if (!userByEmail(context.state, email))
        refuse(404, u"Nenhum usuário com este e-mail."_s);
    return Reply::of(201,
                     QJsonObject{{"messages"_L1,
                                  u"Enviamos as instruções de recuperação para o seu e-mail."_s}});
}

Reply changePassword(Context &context)
{
    const BodyReader body(context.request.body);
    const QString current = body.text("password");
    const QString next = body.text("new_password");
    QJsonObject user = context.signedIn().user;
    if (user.value("password"_L1).toString() != current)
        refuse(422, u"A senha atual não confere."_s);
    // The length counts UTF-16 units, so the new password needs at least six of them.
    if (next.size() < 6)
        refuse(422, u"A nova senha deve ter ao menos 6 caracteres."_s);
    user.insert("password"_L1, next);
    context.state.put(u"users"_s, user);
    return Reply::of(201, QJsonObject{{"message"_L1, u"Senha alterada com sucesso."_s}});
}

Reply changeCompany(Context &context)
{
    const BodyReader body(context.request.body);
    const qint64 companyId = body.integer("company_id");
    const QJsonObject user = context.signedIn().user;
    // contains compares JSON values, so the id must equal one of the user's stored company ids as
    // a number.
    if (!user.value("company_ids"_L1).toArray().contains(companyId))
        refuse(403, u"A unidade informada não pertence ao usuário."_s);
    return Reply::of(201, QJsonObject{{"messages"_L1, u"Unidade alterada."_s},
                                      {"content"_L1, issueToken(context.state,
                                                                user.value("id"_L1).toInteger())}});
}

} // namespace

QJsonObject renderCompany(const QJsonObject &company)
{
    // Every key in this list is always answered, as null where the stored company lacks it. Stored
    // keys outside the list are not sent.
    static const QList<QLatin1StringView> keys{
        "id"_L1,
        "name"_L1,
        "env_id"_L1,
        "sat_sign_ac"_L1,
        "federal_tax_id"_L1,
        "state_tax_id"_L1,
        "printer_model"_L1,
        "state"_L1,
        "csc_id"_L1,
        "csc_token"_L1,
        "nfe_activated"_L1,
        "auto_issue"_L1,
        "sat_activation_code"_L1,
        "sat_model"_L1,
        "pickup_category_id"_L1,
        "complement_category_id"_L1,
    };
    QJsonObject answer;
    for (const QLatin1StringView key : keys)
        answer.insert(key, company.value(key).isUndefined() ? QJsonValue(QJsonValue::Null)
                                                            : company.value(key));
    return answer;
}

QString pictureUrl(const QString &baseUrl, const QString &kind, qint64 id)
{
    // Example: base "<base>", kind "users" and id 7 give "<base>/photos/users/7.png".
    return baseUrl + u"/photos/"_s + kind + u'/' + QString::number(id) + u".png"_s;
}

void addAccountRoutes(Router &router)
{
    // errorKey differs by route, so each failure lands in the key its client screen reads.
    router.add(
        {"POST", u"/auth/v1/authentications/signin"_s, "messages"_L1, Access::Public, signin});
    router.add({"POST", u"/auth/v1/authentications/forgot_password"_s, "error"_L1, Access::Public,
                forgotPassword});
    router.add({"POST", u"/cms/v1/users/change_password"_s, "message"_L1, Access::SignedIn,
                changePassword});
    router.add({"POST", u"/cms/v1/users/change_company"_s, "messages"_L1, Access::SignedIn,
                changeCompany});
}

} // namespace pdv::devbackend
