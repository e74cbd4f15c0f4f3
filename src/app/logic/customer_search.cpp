/*
 * Keeps the typed query and the last counted answer, and asks the backend on each query change
 * through a coroutine. Each request takes a new number; its answer is kept only if that number is
 * still the newest and the object still exists. A failed request only logs and leaves the results
 * as they were.
 */
#include "customer_search.h"

#include "services/api/api_service_back_office.h"

#include <QDebug>
#include <QPointer>

#include <exception>

namespace pdv {

QString CustomerSearch::promptText()
{
    return QStringLiteral("Digite o Nome Completo, email, telefone ou CPF (sem pontuação) do(a) "
                          "cliente para pesquisar");
}

QString CustomerSearch::noResultsText()
{
    return QStringLiteral("Nenhum resultado encontrado");
}

CustomerSearch::CustomerSearch(QObject *parent)
    : QObject(parent)
{}

void CustomerSearch::setQuery(const QString &text)
{
    m_query = text;
    // The query change is signalled before any answer arrives, so the result area can switch to
    // Prompt at once.
    emit changed();
    searchCustomers();
}

CustomerSearch::Content CustomerSearch::content() const
{
    if (m_query.isEmpty())
        return Content::Prompt;
    return m_results.isEmpty() ? Content::NoResults : Content::Results;
}

QCoro::Task<> CustomerSearch::searchCustomers()
{
    // A one-character text starts no request and keeps the earlier results held.
    if (m_query.size() < minimumLength)
        co_return;
    // The object may be destroyed while the request is awaited; the guard is checked before any
    // member is touched.
    const QPointer<CustomerSearch> alive(this);
    // Taken before the await, so a later setQuery raises m_latestRequest and makes this answer
    // stale.
    const quint64 request = ++m_latestRequest;
    // A copy, since m_query may change while the request runs.
    const QString search = m_query;
    QList<Customer> answer;
    try {
        answer = co_await ApiService::getCustomers(search);
    } catch (const std::exception &error) {
        // The contacts shown stay as they were.
        qWarning().noquote() << "The customer search failed:" << error.what();
        co_return;
    }
    // Example: requests 1 and 2 run, and 1 answers last; 1 differs from 2, so its answer is
    // dropped.
    if (!alive || request != m_latestRequest)
        co_return;
    m_results = answer;
    emit changed();
}

} // namespace pdv
