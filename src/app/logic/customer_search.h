#pragma once

#include "app/models/customer.h"

#include <QList>
#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

namespace pdv {

// The customer search that the customer picker and the customers screen share: the text typed,
// the contacts found and what the result area shows. Every change of a text longer than one
// character asks the backend at once; only the answer to the newest request counts, so an
// older answer that arrives late (also after the newest one failed) never replaces the
// contacts of a newer text.
class CustomerSearch : public QObject
{
    Q_OBJECT

public:
    // What the result area shows, in this order of precedence.
    enum class Content
    {
        Prompt,    // nothing typed
        NoResults, // typed, and the last answer held no contact (or none came yet)
        Results,   // the contacts of the last answer
    };

    // The shortest text that is searched.
    static constexpr qsizetype minimumLength = 2;

    // What the result area says for Prompt and for NoResults.
    static QString promptText();
    static QString noResultsText();

    explicit CustomerSearch(QObject *parent = nullptr);

    void setQuery(const QString &text);

    const QString &query() const { return m_query; }
    const QList<Customer> &results() const { return m_results; }
    Content content() const;

signals:
    // The query or the results changed.
    void changed();

private:
    QCoro::Task<> searchCustomers();

    QString m_query;
    QList<Customer> m_results;
    // The number of the newest request started; 0 before the first.
    quint64 m_latestRequest = 0;
};

} // namespace pdv
