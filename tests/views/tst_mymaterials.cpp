/*
 * A Qt Test suite that drives the materials screen against a fake backend. Each test signs in,
 * opens the home shell on the materials body, and waits for the list view to leave its placeholder
 * state. The tests then check name search, placeholder timing, the adjust button, the new-material
 * form's checks and request body, the reloads after the form closes, and the card shown after a
 * registration. Each test builds its own UiTestEnvironment, so backend answers and recorded
 * requests never carry over between tests. Helpers find widgets by object name, and the number of
 * recorded GETs to the materials path counts list loads.
 */
#include "app/controllers/materials_controller.h"
#include "app/views/home_page/home_page.h"
#include "app/views/materials/mymaterials.h"
#include "app/views/materials/mymaterials_list_view.h"
#include "app/views/materials/new_materials.h"
#include "app/views/stock/fit.h"
#include "support/signed_in_store.h"
#include "support/ui_test_environment.h"
#include "ui/shimmer.h"

#include <QElapsedTimer>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using namespace pdv;
using namespace Qt::Literals::StringLiterals;
using testing::action;
using testing::FakeBackend;

namespace {

// One path serves both the list GET and the create POST, so tests tell them apart by method.
const QString materialsPath = u"/materials"_s;
// Long enough for a request that was sent to reach the fake backend and be answered.
constexpr int requestWindow = 300;

// Builds one entry in the shape the fake backend answers with; the keys are the ones the screen
// reads, so a renamed key on the screen side breaks every fixture.
QJsonObject material(qint64 id, const QString &name, qint64 available, qint64 minimum)
{
    return {{u"id"_s, id},
            {u"name"_s, name},
            {u"available"_s, available},
            {u"minimum_quantity"_s, minimum}};
}

// Five entries chosen for the cases under test: two names containing "Luvas" for search, accented
// capitals for the case rules, 9003 with a negative amount that must be shown as given, and 9004
// with no name key, whose name cell must come out empty.
const QJsonArray supplies = {
    material(9001, u"Luvas descartáveis (caixa)"_s, 8, 3),
    material(9002, u"Acetona 1 L"_s, 3, 2),
    material(9003, u"ÁGUA oxigenada 20 volumes"_s, -2, 4),
    QJsonObject{{u"id"_s, 9004}, {u"available"_s, 1}, {u"minimum_quantity"_s, 1}},
    material(9005, u"Luvas nitrílicas"_s, 40, 10),
};

// Wraps the array under "materials". The tests rely on a later registration for the same method
// and path replacing the earlier answer, which is how a reload gets new data or a failure.
void serveMaterials(FakeBackend &backend, const QJsonArray &materials)
{
    backend.on("GET", materialsPath,
               FakeBackend::json(200, QJsonDocument(QJsonObject{{u"materials"_s, materials}})
                                          .toJson(QJsonDocument::Compact)));
}

// Counts every GET to the materials path, failed ones included, so opening the screen makes it 1
// and each reload adds one.
int loads(const FakeBackend &backend)
{
    return int(backend.requestsTo("GET", materialsPath).size());
}

// The screen as the menu's "Insumos" shows it: body 6 of the home shell, the only route.
Mymaterials *openMaterials(testing::UiTestEnvironment &env)
{
    // Signs in before the page is built, so the home shell is created in a signed-in store.
    testing::signInStore();
    env.navigator().replaceAll(new HomePage(HomePage::materials));
    auto *home = env.page<HomePage>();
    // Yields null when no HomePage is current or its body is not a Mymaterials, which each test
    // catches with QVERIFY(page).
    return home ? qobject_cast<Mymaterials *>(home->body()) : nullptr;
}

// Waits for the placeholders to go and the first load's rows to be shown (the placeholders
// go after their second even when the answer has not come yet).
bool waitForRows(testing::UiTestEnvironment &env, Mymaterials *page)
{
    // All three conditions are needed: loading ends after the placeholders' second even with no
    // answer yet, so a finished GET and a non-empty list are also required. Returns false after
    // 5000 ms.
    return QTest::qWaitFor(
        [&] {
            return !page->listView()->isLoading() && loads(env.backend) > 0 &&
                   !page->allMaterials().isEmpty();
        },
        5000);
}

QString cellText(const QTableWidget *table, int row, int column)
{
    // Cells hold QLabel widgets, not items. A missing or non-label cell gives the empty string,
    // which is how the nameless material compares equal to QString().
    const auto *label = qobject_cast<const QLabel *>(table->cellWidget(row, column));
    return label ? label->text() : QString();
}

QStringList names(const Mymaterials *page)
{
    // Reads rows top to bottom, so comparisons against expected lists also check the order the
    // table shows.
    const QTableWidget *table = page->listView()->table();
    QStringList shown;
    for (int row = 0; row < table->rowCount(); ++row)
        shown.append(cellText(table, row, MymaterialsListView::nameColumn));
    return shown;
}

QPushButton *adjustButton(const Mymaterials *page, int row)
{
    const QWidget *cell =
        page->listView()->table()->cellWidget(row, MymaterialsListView::adjustColumn);
    // The button sits inside the cell widget under the name "adjustButton"; placeholder rows have
    // none, so this returns null while loading.
    return cell ? cell->findChild<QPushButton *>(u"adjustButton"_s) : nullptr;
}

NewMaterials *openNewMaterial(testing::UiTestEnvironment &env, Mymaterials *page)
{
    // Returns null if the button is missing or the top dialog after the click is not a
    // NewMaterials.
    auto *button = page->findChild<QPushButton *>(u"materialNew"_s);
    if (!button)
        return nullptr;
    QTest::mouseClick(button, Qt::LeftButton);
    return qobject_cast<NewMaterials *>(env.topDialog());
}

QLineEdit *field(NewMaterials *dialog, const QString &name)
{
    return dialog->findChild<QLineEdit *>(name);
}

// Sets text directly rather than typing, so the values reach the form exactly as given, blanks and
// signs included.
void fill(NewMaterials *dialog, const QString &name, const QString &available,
          const QString &minimum)
{
    field(dialog, u"materialName"_s)->setText(name);
    field(dialog, u"materialAvailable"_s)->setText(available);
    field(dialog, u"materialMinimum"_s)->setText(minimum);
}

// The message under a field, or the empty text when none shows.
QString errorOf(NewMaterials *dialog, const QString &name)
{
    // The message label is the field's object name plus "Error". isVisibleTo makes a hidden label
    // count as no message, even if it still holds old text.
    const auto *label = dialog->findChild<QLabel *>(name + u"Error"_s);
    return label && label->isVisibleTo(dialog) ? label->text() : QString();
}

QString successMessage(testing::UiTestEnvironment &env)
{
    // Only a top overlay whose card is named "successCard" counts; any other overlay, or none,
    // gives the empty string.
    const ui::Overlay *top = env.overlays().top();
    if (!top || top->card()->objectName() != u"successCard"_s)
        return QString();
    const auto *label = top->card()->findChild<QLabel *>(u"successMessage"_s);
    return label ? label->text() : QString();
}

} // namespace

// Each slot is a separate test; the slots with a matching _data slot run once per data row.
class MymaterialsTest : public QObject
{
    Q_OBJECT

private slots:
    // Rows give the search text and the names expected in table order; an empty list means the
    // table must have no rows.
    void filtersByNameSettingCapitalsAsideButNotAccents_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("empty: every material, the nameless one too")
            << QString()
            << QStringList{u"Luvas descartáveis (caixa)"_s, u"Acetona 1 L"_s,
                           u"ÁGUA oxigenada 20 volumes"_s, QString(), u"Luvas nitrílicas"_s};
        QTest::newRow("lower case")
            << u"luvas"_s << QStringList{u"Luvas descartáveis (caixa)"_s, u"Luvas nitrílicas"_s};
        QTest::newRow("upper case, inside the name")
            << u"CETONA"_s << QStringList{u"Acetona 1 L"_s};
        QTest::newRow("accented capital")
            << u"água"_s << QStringList{u"ÁGUA oxigenada 20 volumes"_s};
        QTest::newRow("no accent folding") << u"agua"_s << QStringList{};
        QTest::newRow("accent in the name only") << u"nitrilicas"_s << QStringList{};
        QTest::newRow("nothing matches") << u"toalha"_s << QStringList{};
    }

    void filtersByNameSettingCapitalsAsideButNotAccents()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, shown);
        testing::UiTestEnvironment env;
        serveMaterials(env.backend, supplies);
        Mymaterials *page = openMaterials(env);
        QVERIFY(page);
        QVERIFY(waitForRows(env, page));
        QCOMPARE(page->allMaterials().size(), supplies.size());

        // Typing a key first puts "x" in the field, so even the empty-search row changes the text
        // and makes the filter run again.
        QTest::keyClicks(page->searchField(), u"x"_s);
        page->searchField()->setText(search);
        QCOMPARE(names(page), shown);
        // Filtering is local: the full list keeps all five entries and no second GET is made.
        QCOMPARE(page->filteredMaterials().size(), shown.size());
        QCOMPARE(page->allMaterials().size(), supplies.size());
        QCOMPARE(loads(env.backend), 1);
    }

    void showsPlaceholdersForOneSecondThenTheRows()
    {
        testing::UiTestEnvironment env;
        serveMaterials(env.backend, supplies);
        // Started before the page opens, so the elapsed time covers the whole placeholder period.
        QElapsedTimer clock;
        clock.start();
        Mymaterials *page = openMaterials(env);
        QVERIFY(page);
        QCOMPARE(page->searchField()->placeholderText(), u"Pesquisar"_s);
        QCOMPARE(page->findChild<QLabel *>(u"materialsTitle"_s)->text(), u"INSUMOS"_s);
        QCOMPARE(page->findChild<QPushButton *>(u"materialNew"_s)->text(), u"NOVO INSUMO"_s);
        const QTableWidget *table = page->listView()->table();
        QStringList headers;
        for (int column = 0; column < table->columnCount(); ++column)
            headers.append(table->horizontalHeaderItem(column)->text());
        // Four columns; the last header is empty because it holds the adjust buttons.
        QCOMPARE(headers, (QStringList{u"Nome"_s, u"Quantidade Disponível"_s,
                                       u"Quantidade Mínima"_s, QString()}));

        // Before anything has come: the placeholders.
        QVERIFY(page->listView()->isLoading());
        // Each placeholder row is 35 px high and has exactly one 16 px Shimmer bar per cell.
        QCOMPARE(table->rowCount(), MymaterialsListView::placeholderRows);
        for (int row = 0; row < table->rowCount(); ++row) {
            QCOMPARE(table->rowHeight(row), 35);
            for (int column = 0; column < table->columnCount(); ++column) {
                const auto bars = table->cellWidget(row, column)->findChildren<ui::Shimmer *>();
                QCOMPARE(bars.size(), 1);
                QCOMPARE(bars.constFirst()->height(), 16);
            }
        }
        QVERIFY(!adjustButton(page, 0));

        // The answer comes at once; the placeholders stay their second all the same, as they do
        // on a list given its rows at once.
        QTRY_COMPARE_WITH_TIMEOUT(page->allMaterials().size(), supplies.size(), 10'000);
        // A standalone list view given its rows at once shows that the placeholders hold for their
        // full period even when data is already there.
        MymaterialsListView early({});
        early.setMaterials(page->allMaterials());
        QVERIFY(early.isLoading());
        QCOMPARE(early.table()->rowCount(), MymaterialsListView::placeholderRows);
        QTRY_VERIFY_WITH_TIMEOUT(!early.isLoading(), 10'000);
        QCOMPARE(early.table()->rowCount(), supplies.size());
        QTRY_VERIFY_WITH_TIMEOUT(!page->listView()->isLoading(), 10'000);
        // Shows the page's placeholders lasted at least loadingMilliseconds from before the page
        // was opened.
        QVERIFY(clock.elapsed() >= MymaterialsListView::loadingMilliseconds);
        QCOMPARE(table->rowCount(), supplies.size());
        QCOMPARE(table->findChildren<ui::Shimmer *>().size(), 0);
        // Rows appear in the backend's order; the negative amount is shown as "-2" and the
        // nameless row shows an empty name.
        const QList<QStringList> rows = {
            {u"Luvas descartáveis (caixa)"_s, u"8"_s, u"3"_s}, {u"Acetona 1 L"_s, u"3"_s, u"2"_s},
            {u"ÁGUA oxigenada 20 volumes"_s, u"-2"_s, u"4"_s}, {QString(), u"1"_s, u"1"_s},
            {u"Luvas nitrílicas"_s, u"40"_s, u"10"_s},
        };
        for (int row = 0; row < rows.size(); ++row) {
            QCOMPARE((QStringList{cellText(table, row, 0), cellText(table, row, 1),
                                  cellText(table, row, 2)}),
                     rows.at(row));
            QCOMPARE(table->rowHeight(row), 35);
            QPushButton *adjust = adjustButton(page, row);
            QVERIFY(adjust);
            QCOMPARE(adjust->text(), u"AJUSTE"_s);
        }
    }

    void adjustOpensTheAdjustmentOfThatMaterial()
    {
        testing::UiTestEnvironment env;
        serveMaterials(env.backend, supplies);
        Mymaterials *page = openMaterials(env);
        QVERIFY(page);
        QVERIFY(waitForRows(env, page));
        // Filtering first makes row 0 the Acetona entry. An adjust that used the row index into
        // the full list would open 9001 instead of 9002.
        page->searchField()->setText(u"acetona"_s);

        QTest::mouseClick(adjustButton(page, 0), Qt::LeftButton);
        QPointer<ui::Overlay> shown = env.overlays().top();
        QVERIFY(shown);
        // The adjust overlay's card must be a Fit bound to the id of the clicked row.
        auto *fit = qobject_cast<Fit *>(shown->card());
        QVERIFY(fit);
        QCOMPARE(fit->itemId(), qint64(9002));

        // Closed without saving: the table is drawn again and nothing is loaded.
        shown->dismiss();
        QTRY_VERIFY(!env.overlays().top());
        // Waits past a placeholder period, so a reload started by the dismissal would have been
        // counted.
        QTest::qWait(1200);
        QCOMPARE(loads(env.backend), 1);
        // The filter and the adjust buttons survive the redraw after the overlay closes.
        QCOMPARE(names(page), QStringList{u"Acetona 1 L"_s});
        QVERIFY(adjustButton(page, 0));
    }

    void newMaterialFormChecksEachField_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("available");
        QTest::addColumn<QString>("minimum");
        QTest::addColumn<QStringList>("errors"); // name, available, minimum
        // When sent is empty, the form must refuse: no request, the dialog stays open, and the
        // listed messages show.
        QTest::addColumn<QJsonObject>("sent");   // empty: nothing goes out

        const QString availableRequired = u"A quantidade disponível é obrigatória."_s;
        const QString availableWhole = u"A quantidade disponível deve ser um número inteiro."_s;
        const QString minimumRequired = u"A quantidade mínima é obrigatória."_s;
        const QString minimumWhole = u"A quantidade mínima deve ser um número inteiro."_s;
        const auto body = [](const QString &name, qint64 available, qint64 minimum) {
            return QJsonObject{{u"material"_s, QJsonObject{{u"name"_s, name},
                                                           {u"initial_quantity"_s, available},
                                                           {u"minimum_quantity"_s, minimum}}}};
        };

        // In these rows, numbers must be plain integers with an optional sign and no surrounding
        // blanks; names are only required to be non-empty, so blanks-only names pass. A leading
        // '+' is accepted and dropped, as 12 in the body shows.
        QTest::newRow("all empty")
            << QString() << QString() << QString()
            << QStringList{u"O nome é obrigatório."_s, availableRequired, minimumRequired}
            << QJsonObject();
        QTest::newRow("decimal with a comma")
            << u"Touca"_s << u"1,5"_s << u"2"_s << QStringList{QString(), availableWhole, QString()}
            << QJsonObject();
        QTest::newRow("decimal with a point")
            << u"Touca"_s << u"4"_s << u"1.5"_s << QStringList{QString(), QString(), minimumWhole}
            << QJsonObject();
        QTest::newRow("letters") << u"Touca"_s << u"dez"_s << u"2a"_s
                                 << QStringList{QString(), availableWhole, minimumWhole}
                                 << QJsonObject();
        QTest::newRow("blanks around a number")
            << u"Touca"_s << u" 4"_s << u"2 "_s
            << QStringList{QString(), availableWhole, minimumWhole} << QJsonObject();
        QTest::newRow("a sign alone")
            << u"Touca"_s << u"-"_s << u"+"_s
            << QStringList{QString(), availableWhole, minimumWhole} << QJsonObject();
        QTest::newRow("name missing only")
            << QString() << u"4"_s << u"2"_s
            << QStringList{u"O nome é obrigatório."_s, QString(), QString()} << QJsonObject();
        QTest::newRow("zero accepted")
            << u"Touca de cetim"_s << u"0"_s << u"0"_s
            << QStringList{QString(), QString(), QString()} << body(u"Touca de cetim"_s, 0, 0);
        QTest::newRow("negative accepted")
            << u"Algodão"_s << u"-3"_s << u"-1"_s << QStringList{QString(), QString(), QString()}
            << body(u"Algodão"_s, -3, -1);
        QTest::newRow("plus sign accepted")
            << u"Lixas"_s << u"+12"_s << u"5"_s << QStringList{QString(), QString(), QString()}
            << body(u"Lixas"_s, 12, 5);
        QTest::newRow("name as typed, blanks included")
            << u"  Toalhas  descartáveis "_s << u"150"_s << u"50"_s
            << QStringList{QString(), QString(), QString()}
            << body(u"  Toalhas  descartáveis "_s, 150, 50);
        QTest::newRow("name of blanks only")
            << u"   "_s << u"1"_s << u"1"_s << QStringList{QString(), QString(), QString()}
            << body(u"   "_s, 1, 1);
    }

    void newMaterialFormChecksEachField()
    {
        QFETCH(QString, name);
        QFETCH(QString, available);
        QFETCH(QString, minimum);
        QFETCH(QStringList, errors);
        QFETCH(QJsonObject, sent);
        testing::UiTestEnvironment env;
        serveMaterials(env.backend, supplies);
        // A 200 answer to the POST lets valid rows close the form.
        env.backend.on("POST", materialsPath, FakeBackend::json(200, R"({"material": {}})"));
        Mymaterials *page = openMaterials(env);
        QVERIFY(page);
        NewMaterials *dialog = openNewMaterial(env, page);
        QVERIFY(dialog);
        QCOMPARE(env.topDialogTitle(), u"NOVO INSUMO"_s);
        QCOMPARE(testing::actionTexts(dialog), (QStringList{u"CANCELAR"_s, u"CONFIRMAR"_s}));
        // Tracks the dialog so its deletion after a valid confirm can be detected.
        QPointer<NewMaterials> alive(dialog);

        fill(dialog, name, available, minimum);
        QTest::mouseClick(action(dialog, u"CONFIRMAR"_s), Qt::LeftButton);
        if (sent.isEmpty()) {
            QVERIFY(alive);
            QCOMPARE((QStringList{errorOf(dialog, u"materialName"_s),
                                  errorOf(dialog, u"materialAvailable"_s),
                                  errorOf(dialog, u"materialMinimum"_s)}),
                     errors);
            // Gives any request the time to reach the backend before checking that none did.
            QTest::qWait(requestWindow);
            QVERIFY(env.backend.requestsTo("POST", materialsPath).isEmpty());
            QCOMPARE(env.topDialog(), dialog);
            return;
        }
        // A valid confirm deletes the dialog, and exactly one POST must have been sent.
        QTRY_VERIFY(!alive);
        QTRY_COMPARE(env.backend.requestsTo("POST", materialsPath).size(), 1);
        const QByteArray received = env.backend.requestsTo("POST", materialsPath).constFirst().body;
        // QJsonObject equality ignores key order, so only names, values and nesting must match.
        QCOMPARE(QJsonDocument::fromJson(received).object(), sent);
    }

    // Messages are worked out again on each confirm: the fixed field loses its message, while the
    // newly emptied one gains "required".
    void aFixedFieldLosesItsMessage()
    {
        testing::UiTestEnvironment env;
        serveMaterials(env.backend, supplies);
        Mymaterials *page = openMaterials(env);
        QVERIFY(page);
        NewMaterials *dialog = openNewMaterial(env, page);
        QVERIFY(dialog);
        fill(dialog, u"Touca"_s, u"1,5"_s, u"2"_s);
        QTest::mouseClick(action(dialog, u"CONFIRMAR"_s), Qt::LeftButton);
        QVERIFY(!errorOf(dialog, u"materialAvailable"_s).isEmpty());
        field(dialog, u"materialAvailable"_s)->setText(u"15"_s);
        field(dialog, u"materialMinimum"_s)->clear();
        QTest::mouseClick(action(dialog, u"CONFIRMAR"_s), Qt::LeftButton);
        QCOMPARE(errorOf(dialog, u"materialAvailable"_s), QString());
        QCOMPARE(errorOf(dialog, u"materialMinimum"_s), u"A quantidade mínima é obrigatória."_s);
    }

    void closingTheFormLoadsTheListAgain_data()
    {
        QTest::addColumn<QString>("how");
        // Every way of closing reloads at once; only a confirm adds one more reload a second
        // later.
        QTest::addColumn<int>("laterLoads"); // after the one at the close
        QTest::newRow("confirmed: at once and a second later") << u"confirm"_s << 1;
        QTest::newRow("cancelled: at once only") << u"cancel"_s << 0;
        QTest::newRow("tap outside: at once only") << u"outside"_s << 0;
    }

    void closingTheFormLoadsTheListAgain()
    {
        QFETCH(QString, how);
        QFETCH(int, laterLoads);
        testing::UiTestEnvironment env;
        serveMaterials(env.backend, supplies);
        env.backend.on("POST", materialsPath, FakeBackend::json(200, R"({"material": {}})"));
        Mymaterials *page = openMaterials(env);
        QVERIFY(page);
        QVERIFY(waitForRows(env, page));
        NewMaterials *dialog = openNewMaterial(env, page);
        QVERIFY(dialog);
        // Kept to check that the form's overlay is gone or hidden right after the click.
        QPointer<ui::Overlay> shown = env.overlays().top();

        QElapsedTimer clock;
        if (how == u"confirm"_s) {
            fill(dialog, u"Touca"_s, u"3"_s, u"1"_s);
            clock.start();
            QTest::mouseClick(action(dialog, u"CONFIRMAR"_s), Qt::LeftButton);
        } else if (how == u"cancel"_s) {
            clock.start();
            QTest::mouseClick(action(dialog, u"CANCELAR"_s), Qt::LeftButton);
        } else {
            clock.start();
            // Clicks near the overlay's corner, taken as a tap outside the form.
            QTest::mouseClick(shown, Qt::LeftButton, {}, QPoint(5, 5));
        }
        QVERIFY(!shown || !shown->isVisible());
        // Two loads: the first one when the screen opened, plus the one made at the close.
        QTRY_COMPARE_WITH_TIMEOUT(loads(env.backend), 2, 10'000);
        if (laterLoads > 0) {
            // Not before its second: seen no earlier than it came.
            QTRY_COMPARE_WITH_TIMEOUT(loads(env.backend), 3, 10'000);
            // The extra load after a confirm must not come earlier than 1000 ms after the click.
            QVERIFY(clock.elapsed() >= 1000);
        }
        // Waits until 1800 ms after the click, so any unexpected extra load would be counted; qMax
        // keeps the wait non-negative.
        QTest::qWait(qMax(0, 1800 - int(clock.elapsed())));
        QCOMPARE(loads(env.backend), 2 + laterLoads);
        QCOMPARE(env.backend.requestsTo("POST", materialsPath).size(), how == u"confirm"_s ? 1 : 0);
    }

    void reloadAppliesTheSearchStillInTheField()
    {
        testing::UiTestEnvironment env;
        // Serves only the first two entries, so the later answer can add entries that the search
        // must filter.
        serveMaterials(env.backend, QJsonArray{supplies.at(0), supplies.at(1)});
        Mymaterials *page = openMaterials(env);
        QVERIFY(page);
        QVERIFY(waitForRows(env, page));
        // "LUV" matches only the first entry, regardless of case.
        QTest::keyClicks(page->searchField(), u"LUV"_s);
        QCOMPARE(names(page), QStringList{u"Luvas descartáveis (caixa)"_s});

        // A material has come meanwhile: the reload shows it only if the search lets it through.
        serveMaterials(env.backend, supplies);
        NewMaterials *dialog = openNewMaterial(env, page);
        QVERIFY(dialog);
        QTest::mouseClick(action(dialog, u"CANCELAR"_s), Qt::LeftButton);
        QTRY_COMPARE(page->allMaterials().size(), supplies.size());
        QCOMPARE(page->searchField()->text(), u"LUV"_s);
        // The reload applies the text still in the field, so the new nitrile entry shows and the
        // others stay hidden.
        QCOMPARE(names(page),
                 (QStringList{u"Luvas descartáveis (caixa)"_s, u"Luvas nitrílicas"_s}));

        // A failed load leaves the lists as they were.
        env.backend.on("GET", materialsPath, FakeBackend::json(500, R"({"messages": "x"})"));
        dialog = openNewMaterial(env, page);
        QVERIFY(dialog);
        QTest::mouseClick(action(dialog, u"CANCELAR"_s), Qt::LeftButton);
        // The failed GET is still counted as the third load.
        QTRY_COMPARE(loads(env.backend), 3);
        // Lets the failed answer be handled before checking that both lists are unchanged.
        QTest::qWait(requestWindow);
        QCOMPARE(page->allMaterials().size(), supplies.size());
        QCOMPARE(names(page),
                 (QStringList{u"Luvas descartáveis (caixa)"_s, u"Luvas nitrílicas"_s}));
    }

    void tellsTheOutcomeOfTheRegistration_data()
    {
        // Only 200 counts as success; 422 and 201 both take the error path.
        QTest::addColumn<int>("status");
        QTest::newRow("registered") << 200;
        QTest::newRow("refused") << 422;
        QTest::newRow("201 is not the answer expected") << 201;
    }

    void tellsTheOutcomeOfTheRegistration()
    {
        QFETCH(int, status);
        testing::UiTestEnvironment env;
        serveMaterials(env.backend, supplies);
        env.backend.on("POST", materialsPath,
                       FakeBackend::json(status, R"({"messages": "Nome já usado"})"));
        Mymaterials *page = openMaterials(env);
        QVERIFY(page);
        NewMaterials *dialog = openNewMaterial(env, page);
        QVERIFY(dialog);
        fill(dialog, u"Touca"_s, u"3"_s, u"1"_s);
        // Timed from the click, so the success card's close can be checked against
        // MaterialsController::successMilliseconds.
        QElapsedTimer pressed;
        pressed.start();
        QTest::mouseClick(action(dialog, u"CONFIRMAR"_s), Qt::LeftButton);

        if (status == 200) {
            QTRY_COMPARE(successMessage(env), u"Cadastro concluído com sucesso!"_s);
            // One second, not the two of the other success cards: the card closes before a
            // timer of a second and a half started once it was seen. The card's own timer is
            // due first however late it was seen, and timers fire in the order they are due.
            QTimer later;
            // A precise single-shot timer, so it is not itself fired early.
            later.setSingleShot(true);
            later.setTimerType(Qt::PreciseTimer);
            later.start(1500);
            QPointer<ui::Overlay> card = env.overlays().top();
            // The success card can't be dismissed by the user, so only its own timer can close it.
            QVERIFY(card->barrier() == ui::Barrier::NotDismissible);
            bool closed = false;
            bool closedFirst = false;
            // closedFirst records whether the 1500 ms timer was still pending when the card
            // closed.
            connect(card, &ui::Overlay::closed, this, [&] {
                closed = true;
                closedFirst = later.isActive();
            });
            QTRY_VERIFY_WITH_TIMEOUT(closed, 10'000);
            QVERIFY(closedFirst);
            // Qt's coarse timers may fire up to 5% early.
            QVERIFY(pressed.elapsed() >= MaterialsController::successMilliseconds * 9 / 10);
            return;
        }
        // Any non-200 answer shows an overlay whose card is named "resultDialog".
        QTRY_VERIFY(env.overlays().top() &&
                    env.overlays().top()->card()->objectName() == u"resultDialog"_s);
        QCOMPARE(env.topDialogTitle(), u"Erro"_s);
        const auto *message = env.topDialog()->findChild<QLabel *>(u"resultMessage"_s);
        QVERIFY(message);
        QCOMPARE(message->text(), u"Não foi possivel realizar o cadastro"_s);
        QCOMPARE(testing::actionTexts(env.topDialog()), QStringList{u"Fechar"_s});
        // It stays until it is closed; the form has gone already.
        QTest::qWait(1500);
        QCOMPARE(env.topDialogTitle(), u"Erro"_s);
        // A single overlay means the form closed and only the error dialog is left.
        QCOMPARE(env.overlays().overlays().size(), 1);
        QCOMPARE(successMessage(env), QString());
    }
};

// Creates the application and runs every private slot; the .moc include is needed because the
// Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(MymaterialsTest)
#include "tst_mymaterials.moc"
