// What the register's sales cost to open as a day grows: from the press on "VENDAS" of the
// position dialog to the list of the register's sales painted, the backend's answer included, at
// 100, 1,000 and 5,000 sales, with the growth from each size to the next. A list that builds
// every row grows with the sales; one that builds what is on screen grows only with the reading
// of the answer. The screens are the program's own, against a backend on 127.0.0.1.
//   register_sales_bench [--runs N]
// Needs a display (Xvfb, or QT_QPA_PLATFORM=offscreen).
#include "app/tarvik_pdv.h"
#include "app/views/cashier/position_modal.h"
#include "app/views/cashier/sales_cashier.h"
#include "bench_support.h"
#include "loopback_server.h"
#include "platform/first_paint_marker.h"
#include "services/storage/store_layer.h"
#include "ui/overlay_host.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <functional>
#include <map>
#include <stdexcept>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using namespace pdv;

namespace {

constexpr int sizes[] = {100, 1000, 5000};
// The goal at 5,000 sales.
constexpr double limitMs = 300;
constexpr int timeoutMs = 60000;

// A register's day of sales as the backend lists them, with long names and amounts in the
// thousands; one in ten cancelled. The register's id is the number of its sales.
QByteArray salesAnswer(int count)
{
    QJsonArray sales;
    for (int at = 0; at < count; ++at) {
        const QString created = QDateTime(QDate(2026, 12, 17), QTime(8, 0))
                                    .addSecs(qint64(at) * 9)
                                    .toString(u"yyyy-MM-ddTHH:mm:ss.zzz-03:00"_s);
        sales.append(QJsonObject{
            {u"id"_s, 100000 + at},
            {u"status"_s, at % 10 == 9 ? u"CANCELED"_s : u"DONE"_s},
            {u"total"_s, QString::number(1000 + at % 9000) + u".90"_s},
            {u"subtotal"_s, QString::number(1010 + at % 9000) + u".90"_s},
            {u"discount"_s, u"10.00"_s},
            {u"created_at"_s, created},
            {u"cashier_id"_s, count},
            {u"customer"_s,
             QJsonObject{
                 {u"id"_s, 900 + at},
                 {u"short_name"_s,
                  u"Maria “Tina” D’Ávila-Conceição & Filhos Cosméticos Ltda nº %1"_s.arg(at)}}},
            {u"salesman"_s, QJsonObject{{u"id"_s, 27}, {u"name"_s, u"José Henrique Júnior"_s}}},
            {u"sale_items"_s, QJsonArray{}},
            {u"sale_payments"_s, QJsonArray{}},
        });
    }
    return QJsonDocument(QJsonObject{{u"content"_s, sales}}).toJson(QJsonDocument::Compact);
}

class Backend
{
public:
    Backend()
        : m_server([this](const loopback::Request &request) { return answer(request); })
    {
        for (int size : sizes)
            m_answers[size] = salesAnswer(size);
        if (!m_server.listen())
            throw std::runtime_error("the benchmark backend cannot listen on 127.0.0.1");
    }

    QUrl url() const { return m_server.url(); }

private:
    loopback::Answer answer(const loopback::Request &request) const
    {
        for (const auto &[size, body] : m_answers) {
            if (request.path == u"/cms/v1/cashiers/%1/sales"_s.arg(size))
                return loopback::Answer{200, body, "application/json; charset=utf-8", {}};
        }
        return loopback::Answer{
            404, R"({"messages": "not served"})", "application/json; charset=utf-8", {}};
    }

    std::map<int, QByteArray> m_answers;
    loopback::LoopbackServer m_server;
};

void waitUntil(const std::function<bool()> &done)
{
    if (!QTest::qWaitFor(done, timeoutMs))
        throw std::runtime_error("the screen did not get there in time");
}

// The program's window, signed in, with the position dialog of a register open.
class Screen
{
public:
    explicit Screen(const Backend &backend)
    {
        bench::signInHere(m_home.path(), backend.url());
        m_window.resize(1280, 800);
        m_window.show();
        if (!QTest::qWaitForWindowExposed(&m_window))
            throw std::runtime_error("the window was never shown");
    }

    ~Screen() { storage::StoreLayer::instance().reset(); }

    // Milliseconds from the press on "VENDAS" of the register of `sales` sales to its list
    // painted; the dialogs are closed again afterwards.
    double openSales(int sales)
    {
        CheckCashier check;
        check.id = sales;
        PositionModal::open({PositionCashier()}, {check});
        auto *position = qobject_cast<PositionModal *>(m_window.overlays()->top()->card());
        auto *button = position->findChild<QPushButton *>(u"salesButton"_s);
        bench::pause(200);
        double painted = -1;
        QElapsedTimer clock;
        platform::rightAfterPaint(
            [](const QWidget *widget) {
                for (; widget; widget = widget->parentWidget()) {
                    if (qobject_cast<const SalesCashier *>(widget))
                        return widget->isVisible();
                }
                return false;
            },
            [&painted, &clock] { painted = double(clock.nsecsElapsed()) / 1e6; });
        clock.start();
        button->click();
        waitUntil([&painted] { return painted >= 0; });
        auto *list = qobject_cast<SalesCashier *>(m_window.overlays()->top()->card());
        if (!list || list->model()->rowCount() != sales)
            throw std::runtime_error("the register's sales are not all listed");
        m_window.overlays()->closeDownToFirstRoute();
        bench::pause(200);
        return painted;
    }

private:
    QTemporaryDir m_home;
    TarvikPDV m_window;
};

} // namespace

int main(int argc, char *argv[])
{
    return bench::runBenchmarkIn<QApplication>(argc, argv, [](int runs) {
        const Backend backend;
        Screen screen(backend);
        std::vector<double> medians;
        for (int size : sizes) {
            std::vector<double> times;
            for (int run = 0; run < runs; ++run) {
                times.push_back(screen.openSales(size));
                std::printf("%5d sales, run %d: open to painted %.1f ms\n", size, run + 1,
                            times.back());
            }
            medians.push_back(bench::median(times));
        }
        std::printf("\nregister's sales, open to painted (median of %d)\n", runs);
        for (std::size_t index = 0; index < medians.size(); ++index) {
            std::printf("%5d sales: %8.1f ms", sizes[index], medians[index]);
            if (index > 0) {
                std::printf("   x%.2f for x%d the sales", medians[index] / medians[index - 1],
                            sizes[index] / sizes[index - 1]);
            }
            std::printf("\n");
        }
        const bool kept = medians.back() <= limitMs;
        std::printf("goal at %d sales: %.0f ms or less: %s\n", sizes[std::size(sizes) - 1], limitMs,
                    kept ? "kept" : "missed");
        std::fflush(stdout);
        return kept;
    });
}
