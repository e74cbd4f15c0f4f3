// What a press on the new-sale screen's cart costs as the cart grows: adding a row, its "+" and
// "−" and a discount from its dialog, each from the press to the screen painted again, at 10, 100
// and 300 rows. A cart whose rows are remade on every change grows with the rows; one whose
// change touches its row alone stays flat. The screen is the program's own, against a backend on
// 127.0.0.1.
//   cart_bench [--runs N]
// Needs a display (Xvfb, or QT_QPA_PLATFORM=offscreen).
#include "app/logic/cart.h"
#include "app/tarvik_pdv.h"
#include "app/views/sales/cart_table.h"
#include "app/views/sales/discount_dialog.h"
#include "app/views/sales/sales_page.h"
#include "bench_support.h"
#include "services/storage/store_layer.h"
#include "ui/money_field.h"
#include "ui/navigator.h"
#include "ui/overlay_host.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <cstdio>
#include <functional>
#include <stdexcept>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using namespace pdv;

namespace {

constexpr int sizes[] = {10, 100, 300};
// A discount's table catches up a second after its dialog closes; the runs wait it out.
constexpr int discountSettleMs = 1100;
// What the cart must keep to at 300 rows: a frame, and twice its time at 10.
constexpr double frameMs = 16;
constexpr double growthLimit = 2;

// Counts the paints of the cart's rows.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

CartItem serviceRow(int number)
{
    CartItem item;
    item.name = u"Escova Progressiva & Hidratação – “Premium” nº %1"_s.arg(number);
    item.quantity = Quantity::fromUnits(50);
    item.amount = Money::fromCentavos(123456);
    item.itemId = 1000 + number;
    item.itemType = ItemType::Service;
    return item;
}

// The screen of the program's own window, signed in, with nothing pending.
class Screen
{
public:
    explicit Screen(const bench::CatalogueBackend &backend)
    {
        bench::signInHere(m_home.path(), backend.url());
        m_window.resize(1280, 800);
        m_window.show();
        if (!QTest::qWaitForWindowExposed(&m_window))
            throw std::runtime_error("the window was never shown");
        page = new SalesPage;
        m_window.navigator()->replaceAll(page);
        table = page->findChild<CartTable *>(u"cartTable"_s);
        table->viewport()->installEventFilter(&m_paints);
        // The register check and the quick cards answer before anything is measured.
        bench::pause(1000);
    }

    ~Screen() { storage::StoreLayer::instance().reset(); }

    // The milliseconds from press() to the cart painted with nothing left to lay out.
    double toPainted(const std::function<void()> &press)
    {
        const int before = m_paints.paints;
        QElapsedTimer clock;
        clock.start();
        press();
        int seen = before;
        while (m_paints.paints == before || m_paints.paints != seen) {
            seen = m_paints.paints;
            QCoreApplication::processEvents();
            if (clock.elapsed() > 30000)
                throw std::runtime_error("the cart was never painted");
        }
        return double(clock.nsecsElapsed()) / 1e6;
    }

    QToolButton *rowButton(int row, int column, const QString &name) const
    {
        QWidget *cell = table->cellWidget(row, column);
        auto *button = cell ? cell->findChild<QToolButton *>(name) : nullptr;
        if (!button)
            throw std::runtime_error("a row action is missing");
        return button;
    }

    DiscountDialog *discountDialog() const
    {
        ui::Overlay *overlay = m_window.overlays()->top();
        return overlay ? qobject_cast<DiscountDialog *>(overlay->card()) : nullptr;
    }

    SalesPage *page = nullptr;
    CartTable *table = nullptr;

private:
    QTemporaryDir m_home;
    TarvikPDV m_window;
    PaintCounter m_paints;
};

// Each press runs on the cart at its size; an added row goes last, as the cart grows with it.
struct Press
{
    const char *name;
    std::function<double(Screen &, int run)> measure;
};

std::vector<Press> presses()
{
    return {
        {"+",
         [](Screen &screen, int) {
             QToolButton *plus = screen.rowButton(0, 3, u"plus"_s);
             return screen.toPainted([plus] { plus->click(); });
         }},
        {"-",
         [](Screen &screen, int) {
             QToolButton *minus = screen.rowButton(0, 3, u"minus"_s);
             return screen.toPainted([minus] { minus->click(); });
         }},
        {"discount",
         [](Screen &screen, int run) {
             QTest::mouseClick(screen.rowButton(0, 6, u"discount"_s), Qt::LeftButton);
             DiscountDialog *dialog = screen.discountDialog();
             if (!dialog)
                 throw std::runtime_error("the discount dialog did not open");
             dialog->discountField()->clear();
             QTest::keyClicks(dialog->discountField(), QString::number(100 + run));
             QTest::keyClicks(dialog->reasonField(), u"Cliente fiel"_s);
             QPushButton *apply = dialog->applyButton();
             const double milliseconds = screen.toPainted([apply] { apply->click(); });
             bench::pause(discountSettleMs);
             return milliseconds;
         }},
        {"add",
         [](Screen &screen, int) {
             const int next = static_cast<int>(screen.page->cart().rows().size()) + 1;
             return screen.toPainted([next] { SalesPage::addRow(serviceRow(next)); });
         }},
    };
}

void growTo(Screen &screen, int rows)
{
    while (screen.page->cart().rows().size() < rows) {
        const int next = static_cast<int>(screen.page->cart().rows().size()) + 1;
        SalesPage::addRow(serviceRow(next));
    }
    bench::pause(200);
}

} // namespace

int main(int argc, char *argv[])
{
    return bench::runBenchmarkIn<QApplication>(argc, argv, [](int runs) {
        bench::CatalogueBackend backend(bench::Catalogue{12, 12, 4});
        Screen screen(backend);
        const std::vector<Press> all = presses();
        std::vector<std::vector<double>> medians(all.size());
        for (int rows : sizes) {
            for (std::size_t press = 0; press < all.size(); ++press) {
                growTo(screen, rows);
                std::vector<double> times;
                for (int run = 0; run < runs; ++run)
                    times.push_back(all[press].measure(screen, run));
                medians[press].push_back(bench::median(times));
            }
        }
        bool kept = true;
        for (std::size_t press = 0; press < all.size(); ++press) {
            const std::vector<double> &times = medians[press];
            std::printf("%-9s", all[press].name);
            for (std::size_t size = 0; size < times.size(); ++size) {
                std::printf("  %3d rows: %7.2f ms", sizes[size], times[size]);
                if (size > 0)
                    std::printf(" (×%.2f)", times[size] / times[size - 1]);
            }
            const double growth = times.back() / times.front();
            const bool fits = times.back() <= frameMs && growth <= growthLimit;
            std::printf("  300/10: ×%.2f %s\n", growth, fits ? "ok" : "TOO SLOW");
            kept = kept && fits;
        }
        return kept;
    });
}
