// What a keystroke in the new-sale screen's product picker costs as its answers grow: from the
// key to the search request reaching the backend, with the last answer still shown, and from
// the backend's answer to the results painted, at 10, 100, 1,000 and 5,000 products. A picker
// that builds every row of an answer grows with the answer; one that builds what is on screen
// stays flat. The screen is the program's own, against a backend on 127.0.0.1.
//   picker_bench [--runs N]
// Needs a display (Xvfb, or QT_QPA_PLATFORM=offscreen).
#include "app/tarvik_pdv.h"
#include "app/views/sales/modal_products.h"
#include "app/views/sales/products_list_view.h"
#include "app/views/sales/sales_page.h"
#include "bench_support.h"
#include "loopback_server.h"
#include "services/storage/store_layer.h"
#include "ui/navigator.h"
#include "ui/overlay_host.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using namespace pdv;

namespace {

constexpr int sizes[] = {10, 100, 1000, 5000};
// The goals at 5,000 products: the request out within a frame, the answer painted in 100 ms.
constexpr double requestLimitMs = 16;
constexpr double paintLimitMs = 100;
constexpr int timeoutMs = 30000;

// The backend's answer to a search: as many products as the number the search starts with, their
// names changed with each letter typed so that every answer paints anew.
QByteArray sizedAnswer(int count, int variant)
{
    QJsonObject answer = QJsonDocument::fromJson(bench::productsAnswer(count)).object();
    QJsonArray content = answer.value("content"_L1).toArray();
    for (qsizetype at = 0; at < content.size(); ++at) {
        QJsonObject record = content.at(at).toObject();
        record.insert("name"_L1, u"Lote %1 — %2 & Cia “Noiva”"_s.arg(
                                     QString::number(variant), record.value("name"_L1).toString()));
        content.replace(at, record);
    }
    answer.insert("content"_L1, content);
    return QJsonDocument(answer).toJson(QJsonDocument::Compact);
}

// The backend, on a thread of its own as a real one is in a process of its own: a request is
// seen when it arrives, whatever the client's thread is busy with.
class Backend
{
public:
    Backend()
    {
        for (int size : sizes)
            m_answers[size] = {sizedAnswer(size, 0), sizedAnswer(size, 1)};
        m_thread.start();
        m_context.moveToThread(&m_thread);
        bool listening = false;
        QMetaObject::invokeMethod(
            &m_context,
            [this, &listening] {
                m_server = std::make_unique<loopback::LoopbackServer>(
                    [this](const loopback::Request &request) { return answer(request); });
                listening = m_server->listen();
            },
            Qt::BlockingQueuedConnection);
        if (!listening)
            throw std::runtime_error("the benchmark backend cannot listen on 127.0.0.1");
    }

    ~Backend()
    {
        QMetaObject::invokeMethod(
            &m_context, [this] { m_server.reset(); }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }

    QUrl url() const { return m_server->url(); }

    bool searched(const QString &text) const
    {
        const QMutexLocker lock(&m_mutex);
        return m_searches.contains(text);
    }

    // When the last search came and its answer left, and when the last bare request came.
    std::atomic<qint64> lastSearchNs = 0;
    std::atomic<qint64> lastAnswerNs = 0;
    std::atomic<qint64> lastFloorNs = 0;

private:
    loopback::Answer answer(const loopback::Request &request)
    {
        const auto ok = [](const QByteArray &body) {
            return loopback::Answer{200, body, "application/json; charset=utf-8", {}};
        };
        const std::optional<QString> search = request.queryValue(u"search"_s);
        if (request.path == "/cms/v1/products/list"_L1 && search) {
            lastSearchNs = bench::monotonicNanoseconds();
            {
                const QMutexLocker lock(&m_mutex);
                m_searches.append(*search);
            }
            int digits = 0;
            while (digits < search->size() && search->at(digits).isDigit())
                ++digits;
            const int size = search->first(digits).toInt();
            const auto found = m_answers.find(size);
            loopback::Answer sent =
                ok(found == m_answers.end() ? bench::productsAnswer(0)
                                            : found->second.at(std::size_t(search->size() % 2)));
            lastAnswerNs = bench::monotonicNanoseconds();
            return sent;
        }
        if (request.path == "/floor"_L1) {
            lastFloorNs = bench::monotonicNanoseconds();
            return ok("{}");
        }
        if (request.path == "/cms/v1/products/list"_L1)
            return ok(bench::productsAnswer(11));
        if (request.path == "/cms/v1/services/list"_L1)
            return ok(bench::servicesAnswer(12));
        if (request.path == "/cms/v1/users/list"_L1)
            return ok(bench::staffAnswer(4));
        if (request.path == "/cms/v1/cashiers/check_cashier"_L1) {
            return ok(R"({"content": {"id": 90, "created_at": "2026-12-17T08:02:11.000Z",)"
                      R"( "start_amount": "150.00"}})");
        }
        return loopback::Answer{
            404, R"({"messages": "not served"})", "application/json; charset=utf-8", {}};
    }

    std::map<int, std::vector<QByteArray>> m_answers;
    mutable QMutex m_mutex;
    QStringList m_searches;
    QThread m_thread;
    QObject m_context;
    std::unique_ptr<loopback::LoopbackServer> m_server;
};

// Notes the paints of the picker's list, and when the last one was.
class PaintWatch : public QObject
{
public:
    QWidget *list = nullptr;
    int paints = 0;
    qint64 lastPaintNs = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && list && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (widget == list || list->isAncestorOf(widget)) {
                ++paints;
                lastPaintNs = bench::monotonicNanoseconds();
            }
        }
        return false;
    }
};

// The new-sale screen of the program's own window, signed in, with the product picker open.
class Screen
{
public:
    explicit Screen(Backend &backend)
        : m_backend(backend)
    {
        bench::signInHere(m_home.path(), backend.url());
        m_window.resize(1280, 800);
        m_window.show();
        if (!QTest::qWaitForWindowExposed(&m_window))
            throw std::runtime_error("the window was never shown");
        m_window.navigator()->replaceAll(new SalesPage);
        // The register check and the quick cards answer before the picker opens.
        bench::pause(1000);
        ui::Overlay *overlay = ModalProducts::open();
        picker = qobject_cast<ModalProducts *>(overlay->card());
        m_paints.list = picker->listView();
        qApp->installEventFilter(&m_paints);
        // The loading placeholder goes after its second.
        bench::pause(sales::PickerListView::loadingMilliseconds + 200);
    }

    ~Screen()
    {
        qApp->removeEventFilter(&m_paints);
        storage::StoreLayer::instance().reset();
    }

    // Types text in one go and waits for its answer painted.
    void search(const QString &text)
    {
        picker->searchField()->clear();
        QTest::keyClicks(picker->searchField(), text);
        waitUntil([&] { return m_backend.searched(text); }, "the search typed");
        // Its answer, and those to the shorter texts, are in before anything is measured.
        bench::pause(500);
        settle();
    }

    struct Keystroke
    {
        // To the request handed to the network, and to its arrival at the backend.
        double toSentMs = 0;
        double toRequestMs = 0;
        double answerToPaintMs = 0;
        // From the answer to the list holding it (the transfer, the reading of the answer, the
        // list's update), the rest being the paint.
        double answerToShownMs = 0;
    };

    // One more letter: the milliseconds to its request, and from its answer to the list painted.
    Keystroke type(QChar letter)
    {
        const QString wanted = picker->searchField()->text() + letter;
        const QList<Product> before = picker->filteredProducts();
        const qint64 start = bench::monotonicNanoseconds();
        QTest::keyClick(picker->searchField(), letter.toLatin1());
        const qint64 typed = bench::monotonicNanoseconds();
        waitUntil([&] { return m_backend.searched(wanted); }, "the request");
        Keystroke measured;
        measured.toSentMs = double(typed - start) / 1e6;
        measured.toRequestMs = double(m_backend.lastSearchNs - start) / 1e6;
        waitUntil([&] { return answered(before); }, "the answer");
        const qint64 appliedNs = bench::monotonicNanoseconds();
        waitUntil([&] { return m_paints.lastPaintNs > m_backend.lastAnswerNs; }, "the paint");
        settle();
        measured.answerToPaintMs = double(m_paints.lastPaintNs - m_backend.lastAnswerNs) / 1e6;
        measured.answerToShownMs = double(appliedNs - m_backend.lastAnswerNs) / 1e6;
        return measured;
    }

    // The floor of the request's way: a bare request, on a network client of its own as each
    // call of the program has, from its start to its arrival at the backend.
    double floorMs()
    {
        auto *network = new QNetworkAccessManager;
        const qint64 before = m_backend.lastFloorNs;
        const qint64 start = bench::monotonicNanoseconds();
        QNetworkReply *reply =
            network->get(QNetworkRequest(m_backend.url().resolved(QUrl(u"/floor"_s))));
        waitUntil([&] { return m_backend.lastFloorNs != before; }, "the bare request");
        const double milliseconds = double(m_backend.lastFloorNs - start) / 1e6;
        waitUntil([reply] { return reply->isFinished(); }, "the bare answer");
        reply->deleteLater();
        network->deleteLater();
        return milliseconds;
    }

    ModalProducts *picker = nullptr;

private:
    bool answered(const QList<Product> &before) const
    {
        return picker->filteredProducts().constData() != before.constData();
    }

    static void waitUntil(const std::function<bool()> &done, const char *what)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            QCoreApplication::processEvents();
            if (clock.elapsed() > timeoutMs)
                throw std::runtime_error(std::string("the picker never got to ") + what);
        }
    }

    // Runs the event loop until a pass paints nothing more.
    void settle()
    {
        int seen = -1;
        while (seen != m_paints.paints) {
            seen = m_paints.paints;
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
        }
    }

    Backend &m_backend;
    QTemporaryDir m_home;
    TarvikPDV m_window;
    PaintWatch m_paints;
};

void printRow(const char *name, const std::vector<double> &times, double limit, bool &kept)
{
    std::printf("%-20s", name);
    for (std::size_t size = 0; size < times.size(); ++size) {
        std::printf("  %4d: %7.2f ms", sizes[size], times[size]);
        if (size > 0)
            std::printf(" (×%.2f)", times[size] / times[size - 1]);
    }
    const bool fits = times.back() <= limit;
    std::printf("  5000/10: ×%.2f %s\n", times.back() / times.front(), fits ? "ok" : "TOO SLOW");
    kept = kept && fits;
}

} // namespace

int main(int argc, char *argv[])
{
    return bench::runBenchmarkIn<QApplication>(argc, argv, [](int runs) {
        Backend backend;
        Screen screen(backend);
        std::vector<double> toSent;
        std::vector<double> toRequest;
        std::vector<double> toPaint;
        std::vector<double> floors;
        for (int size : sizes) {
            // The answer of this size is on screen when each letter is typed.
            screen.search(QString::number(size) + u"pr"_s);
            std::vector<double> sent;
            std::vector<double> requests;
            std::vector<double> paints;
            for (int run = 0; run < runs; ++run) {
                const Screen::Keystroke measured = screen.type(QChar(u'a' + run % 26));
                sent.push_back(measured.toSentMs);
                requests.push_back(measured.toRequestMs);
                paints.push_back(measured.answerToPaintMs);
                floors.push_back(screen.floorMs());
                std::printf("%4d products, run %d: key to request sent %.2f ms, at the backend "
                            "%.2f ms; answer to paint %.2f ms (in the list after %.2f ms)\n",
                            size, run + 1, measured.toSentMs, measured.toRequestMs,
                            measured.answerToPaintMs, measured.answerToShownMs);
            }
            toSent.push_back(bench::median(sent));
            toRequest.push_back(bench::median(requests));
            toPaint.push_back(bench::median(paints));
        }
        bool kept = true;
        printRow("key to request sent", toSent, requestLimitMs, kept);
        bool informative = true;
        printRow("key to backend", toRequest, requestLimitMs, informative);
        std::printf("%-20s  %7.2f ms (a bare request on a client of its own, to the backend)\n",
                    "floor", bench::median(floors));
        printRow("answer to paint", toPaint, paintLimitMs, kept);
        return kept;
    });
}
