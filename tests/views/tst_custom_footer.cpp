/*
 * Tests for the footer strip that shows the operator, the unit, connectivity, the app version and
 * the clock, and for the rule that decides which network media count as online. The footer is
 * built after signing in and read through its labels by object name or by walking its layout. A
 * QTimer child rebuilds it, so changes to the store or to connectivity show only after a tick.
 * Each test makes its own UiTestEnvironment and drives its connectivity object with report().
 */
#include "app/views/footer/custom_footer.h"
#include "build_settings.h"
#include "services/connectivity/connectivity_monitor.h"
#include "support/signed_in_store.h"
#include "support/ui_test_environment.h"
#include "ui/icons.h"

#include <QDateTime>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace pdv;
using namespace Qt::Literals::StringLiterals;
using Medium = QNetworkInformation::TransportMedium;
using Reachability = QNetworkInformation::Reachability;

// Registers the two network enums as metatypes so they can be data columns read with QFETCH.
Q_DECLARE_METATYPE(Medium)
Q_DECLARE_METATYPE(Reachability)

namespace {

// The rebuild waits for the timer, so a second and a half is always enough.
constexpr int nextTick = 1500;

QString clockNow()
{
    // Minute precision, as the footer's clock shows it; reading before and after building the
    // footer covers a minute that turns over in between.
    return QDateTime::currentDateTime().toString(u"dd/MM/yyyy HH:mm"_s);
}

QLabel *piece(const CustomFooter &footer, const QString &name)
{
    return footer.findChild<QLabel *>(name);
}

QString text(const CustomFooter &footer, const QString &name)
{
    QLabel *label = piece(footer, name);
    // A missing label becomes a readable marker instead of a null dereference, so a failing
    // compare names the label.
    return label ? label->text() : u"<missing %1>"_s.arg(name);
}

// The pieces as they stand from left to right; a picture reads as "[icon]".
void collectPieces(const QLayout *layout, QStringList &pieces)
{
    // Walks nested layouts depth first, in layout order; spacers and widgets that are not labels
    // add nothing.
    for (int index = 0; index < layout->count(); ++index) {
        QLayoutItem *item = layout->itemAt(index);
        if (item->layout()) {
            collectPieces(item->layout(), pieces);
        } else if (const auto *label = qobject_cast<const QLabel *>(item->widget())) {
            // A label with a pixmap reads as [icon] whatever its text.
            pieces.append(label->pixmap().isNull() ? label->text() : u"[icon]"_s);
        }
    }
}

QImage connectivityIcon(const CustomFooter &footer)
{
    // Assumes the icon label exists; the image is compared between states, not against a stored
    // picture.
    return piece(footer, u"footerConnectivityIcon"_s)->pixmap().toImage();
}

} // namespace

class CustomFooterTest : public QObject
{
    Q_OBJECT

private slots:
    void laysOutThePiecesInOrder()
    {
        testing::UiTestEnvironment env;
        testing::signInStore();
        const QString before = clockNow();
        CustomFooter footer;
        const QString after = clockNow();

        QStringList pieces;
        collectPieces(footer.layout(), pieces);
        QCOMPARE(pieces.size(), 11);
        // The clock is taken off the end and checked apart, since its minute can't be known in
        // advance; the other ten alternate separators and texts.
        const QString clock = pieces.takeLast();
        QVERIFY2(clock == before || clock == after, qPrintable(clock));
        const QStringList expected = {
            u"|"_s,
            u"Usuário: Marina Duarte"_s,
            u"|"_s,
            u"Unidade: Studio Ipê Beleza - Pinheiros"_s,
            u"|"_s,
            u"[icon]"_s,
            u"Online"_s,
            u"|"_s,
            u"Versão: "_s + QString::fromUtf8(buildsettings::version),
            u"|"_s,
        };
        QCOMPARE(pieces, expected);
    }

    void showsTheLastConnectivityFromTheNextTick()
    {
        testing::UiTestEnvironment env;
        testing::signInStore();
        CustomFooter footer;
        QCOMPARE(text(footer, u"footerConnectivity"_s), u"Online"_s);
        const QImage online = connectivityIcon(footer);

        env.connectivity.report(false);
        // The report doesn't show at once; the footer keeps Online until its next tick.
        QCOMPARE(text(footer, u"footerConnectivity"_s), u"Online"_s);
        QTRY_COMPARE_WITH_TIMEOUT(text(footer, u"footerConnectivity"_s), u"Ofline"_s, nextTick);
        QVERIFY(connectivityIcon(footer) != online);

        env.connectivity.report(true);
        QTRY_COMPARE_WITH_TIMEOUT(text(footer, u"footerConnectivity"_s), u"Online"_s, nextTick);
        // Going back online restores the very same icon image.
        QCOMPARE(connectivityIcon(footer), online);
    }

    void namesTheStoredUnit_data()
    {
        QTest::addColumn<QVariant>("companyId"); // invalid: none stored
        QTest::addColumn<QVariant>("companies"); // invalid: no list stored
        QTest::addColumn<QString>("shown");
        const QJsonArray units = {
            QJsonObject{{"id"_L1, 12}, {"name"_L1, testing::pinheiros}},
            QJsonObject{{"id"_L1, 15}, {"name"_L1, testing::savassi}},
            QJsonObject{{"id"_L1, 15}, {"name"_L1, u"Savassi, repetida"_s}},
        };
        const QJsonArray unreadable = {
            QJsonObject{{"id"_L1, u"doze"_s}, {"name"_L1, testing::pinheiros}},
        };
        // The first unit's name is shown for id 12.
        QTest::newRow("first unit")
            << QVariant(12) << QVariant(units) << u"Unidade: "_s + testing::pinheiros;
        // Two units share id 15; the first of them in the list names the unit.
        QTest::newRow("first of two with the id")
            << QVariant(15) << QVariant(units) << u"Unidade: "_s + testing::savassi;
        QTest::newRow("no unit stored") << QVariant() << QVariant(units) << u"Unidade: "_s;
        QTest::newRow("unit not in the list") << QVariant(99) << QVariant(units) << u"Unidade: "_s;
        QTest::newRow("no list stored") << QVariant(12) << QVariant() << u"Unidade: "_s;
        // An id written as text matches nothing, so only "Unidade: " is shown.
        QTest::newRow("list unreadable") << QVariant(12) << QVariant(unreadable) << u"Unidade: "_s;
    }

    void namesTheStoredUnit()
    {
        QFETCH(QVariant, companyId);
        QFETCH(QVariant, companies);
        QFETCH(QString, shown);
        testing::UiTestEnvironment env;
        testing::signInStore();
        // An invalid QVariant in a row is passed on as std::nullopt, nothing stored.
        SignedInState::setCompanyId(companyId.isValid() ? std::optional(companyId.toLongLong())
                                                        : std::nullopt);
        SignedInState::setCompanies(companies.isValid() ? std::optional(companies.toJsonArray())
                                                        : std::nullopt);

        CustomFooter footer;
        QCOMPARE(text(footer, u"footerUnit"_s), shown);
    }

    void readsTheStoreAgainOnEveryTick()
    {
        testing::UiTestEnvironment env;
        testing::signInStore();
        CustomFooter footer;
        QCOMPARE(text(footer, u"footerUnit"_s), u"Unidade: "_s + testing::pinheiros);

        // The store changes with no signal to the footer; the next rebuild picks up both the unit
        // and the operator.
        SignedInState::setCompanyId(15);
        SignedInState::setOperatorName(u"Joana Prado"_s);
        QTRY_COMPARE_WITH_TIMEOUT(text(footer, u"footerUnit"_s), u"Unidade: "_s + testing::savassi,
                                  nextTick);
        QCOMPARE(text(footer, u"footerOperator"_s), u"Usuário: Joana Prado"_s);
    }

    void deletingTheFooterStopsItsClock()
    {
        testing::UiTestEnvironment env;
        testing::signInStore();
        auto footer = std::make_unique<CustomFooter>();
        // The timer is a child of the footer, so deleting the footer deletes it too and the guard
        // turns null.
        QPointer<QTimer> timer = footer->findChild<QTimer *>();
        QVERIFY(timer && timer->isActive());
        QCOMPARE(timer->interval(), CustomFooter::tickMilliseconds);

        footer.reset();
        QVERIFY(timer.isNull());
        // With the footer gone, a connectivity report and a full tick must run without touching
        // it; nothing is checked afterwards.
        env.connectivity.report(false);
        QTest::qWait(nextTick);
    }

    void countsOnlyWifiAndEthernetAsOnline_data()
    {
        QTest::addColumn<Medium>("medium");
        QTest::addColumn<Reachability>("reachability");
        QTest::addColumn<bool>("online");
        QTest::newRow("Ethernet") << Medium::Ethernet << Reachability::Online << true;
        QTest::newRow("Wi-Fi") << Medium::WiFi << Reachability::Online << true;
        // Wi-Fi counts as online even when reachability is only the local network.
        QTest::newRow("Wi-Fi, local network only") << Medium::WiFi << Reachability::Local << true;
        QTest::newRow("Wi-Fi, disconnected") << Medium::WiFi << Reachability::Disconnected << false;
        QTest::newRow("mobile") << Medium::Cellular << Reachability::Online << false;
        QTest::newRow("Bluetooth") << Medium::Bluetooth << Reachability::Online << false;
        // An unknown medium counts when reachability is Online, while mobile and Bluetooth don't,
        // even online.
        QTest::newRow("medium unknown, online") << Medium::Unknown << Reachability::Online << true;
        QTest::newRow("medium unknown, disconnected")
            << Medium::Unknown << Reachability::Disconnected << false;
    }

    void countsOnlyWifiAndEthernetAsOnline()
    {
        QFETCH(Medium, medium);
        QFETCH(Reachability, reachability);
        QFETCH(bool, online);
        // A static check on the two values alone, with no environment.
        QCOMPARE(ConnectivityMonitor::isOnline(medium, reachability), online);
    }
};

QTEST_MAIN(CustomFooterTest)
#include "tst_custom_footer.moc"
