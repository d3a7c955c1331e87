/*
 * Checks the state behind the training hub without building its page: reading the stored topic to
 * resume, choosing the view, loading the categories of a level and formatting progress. Choosing
 * the view and formatting are plain functions of their inputs and run from tables. Loading takes
 * two steps in a fixed order: loadLevelCategories registers the key of the wanted level, then
 * levelCategoriesTask fetches with that same key, and an answer for a key no longer wanted is
 * dropped.
 */
#include "quiz/practice/hub_page_state.h"
#include "ui/values/digits.h"
#include "result_fixture.h"
#include "support/qv_test.h"

#include <QJsonArray>

using namespace resulttest;
using Reply = qvtest::FakeApiServer::Reply;

namespace {

// The id and the wrong answers are sent as strings, the other numbers as numbers, so parsing has
// to cope with both.
QJsonObject hubStateCategory(int id, const QString &slug, int count)
{
    return QJsonObject { { "id", QString::number(id) }, { "slug", slug }, { "name_fa", "ف" }, { "name_de", slug },
        { "count", count }, { "correct", 1 }, { "incorrect", "2" } };
}

QStringList hubStateSlugs(const QList<PracticeCategory> &list)
{
    QStringList out;
    for (const PracticeCategory &c : list)
        out << QStringLiteral("%1:%2").arg(c.id).arg(c.slug);
    return out;
}

} // namespace

class PracticeHubStateTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lastTopic_data();
    void lastTopic();
    void views_data();
    void views();
    void categoriesOfTheLevel();
    void olderLevelAnswerDropped();
    void progressText_data();
    void progressText();
};

void PracticeHubStateTest::lastTopic_data()
{
    QTest::addColumn<QVariant>("stored"); // null: absent
    QTest::addColumn<bool>("present");
    QTest::newRow("absent") << QVariant() << false;
    QTest::newRow("empty") << QVariant(QString()) << false;
    QTest::newRow("not JSON") << QVariant(QStringLiteral("{cat:")) << false;
    // Valid JSON is not enough: the stored value has to be an object, so a list counts as no
    // topic.
    QTest::newRow("a list") << QVariant(QStringLiteral("[1]")) << false;
    QTest::newRow("an object") << QVariant(QStringLiteral("{\"cat\":3,\"level\":\"A1\",\"title\":\"T\",\"sub\":null}"))
                               << true;
}

void PracticeHubStateTest::lastTopic()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, present);
    dbtest::OpenDb db;
    // An invalid value leaves the entry unset, which keeps "absent" apart from the stored empty
    // string of the next case.
    if (stored.isValid())
        LocalDb::instance().setMeta(QStringLiteral("last_topic"), stored.toString());
    const auto topic = loadLastTopic();
    QCOMPARE(topic.has_value(), present);
    if (present)
        QCOMPARE(topic->value("cat").toInt(), 3);
}

// The rows also fix which fact wins. Work in progress comes before a downloaded level, and a
// downloaded level needs neither network nor sign-in. Without a pack, being online leads to the
// list, the loading view or the panel for a failed list; offline leads to the prompt.
void PracticeHubStateTest::views_data()
{
    QTest::addColumn<bool>("online");
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<bool>("downloaded");
    QTest::addColumn<bool>("busy");
    QTest::addColumn<bool>("listed");
    QTest::addColumn<bool>("failed");
    QTest::addColumn<int>("view");
    QTest::newRow("no pack, offline") << false << false << false << false << false << false
                                      << int(HubView::noPackPrompt);
    QTest::newRow("busy") << true << true << true << true << false << false << int(HubView::preparing);
    QTest::newRow("downloaded") << false << false << true << false << false << false << int(HubView::main);
    QTest::newRow("server list present") << true << false << false << false << true << false << int(HubView::main);
    QTest::newRow("server list on its way")
        << true << false << false << false << false << false << int(HubView::loading);
    QTest::newRow("server list failed") << true << false << false << false << false << true
                                        << int(HubView::noPackPanel);
}

void PracticeHubStateTest::views()
{
    QFETCH(bool, online);
    QFETCH(bool, signedIn);
    QFETCH(bool, downloaded);
    QFETCH(bool, busy);
    QFETCH(bool, listed);
    QFETCH(bool, failed);
    QFETCH(int, view);
    HubFacts facts;
    facts.online = online;
    facts.signedIn = signedIn;
    facts.level = QStringLiteral("A1");
    if (downloaded)
        facts.downloaded << QStringLiteral("A1");
    // With a single level in play, having any pack is the same as having this one.
    facts.anyPack = downloaded;
    QCOMPARE(int(hubView(facts, busy, listed, failed)), view);
}

void PracticeHubStateTest::categoriesOfTheLevel()
{
    ResultFixture f;
    QVERIFY(f.started);
    f.server.on(QStringLiteral("categories"),
        Reply::ok(QJsonArray { hubStateCategory(3, "verbs", 4), hubStateCategory(9, "einbuergerung", 5) }));
    TrainingHubPageState state;
    QVERIFY(state.loadLevelCategories(QStringLiteral("de:A1")));
    // Asking again for the same key returns false, so a caller can tell that no second fetch is
    // needed.
    QVERIFY(!state.loadLevelCategories(QStringLiteral("de:A1")));
    QCoro::waitFor(state.levelCategoriesTask(QStringLiteral("de:A1"), QStringLiteral("A1")));
    QCOMPARE(f.server.last(QStringLiteral("categories")).queryValue(QStringLiteral("level")), QStringLiteral("A1"));
    QVERIFY(state.serverCategories);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(hubStateSlugs(*state.serverCategories), (QStringList { "3:verbs", "9:einbuergerung" }));
    // The server sent the string "2"; the category has to hold the number.
    QCOMPARE(state.serverCategories->at(0).wrong, qint64(2));
    QVERIFY(!state.serverError);
}

// The level changes from A1 to A2 while the answer for A1 is held back. When that answer finally
// arrives its key is outdated, so the A2 list must stay.
void PracticeHubStateTest::olderLevelAnswerDropped()
{
    ResultFixture f;
    QVERIFY(f.started);
    f.server.enqueue(QStringLiteral("categories"), Reply::ok(QJsonArray { hubStateCategory(1, "a1", 3) }).heldBack());
    f.server.enqueue(QStringLiteral("categories"), Reply::ok(QJsonArray { hubStateCategory(2, "a2", 3) }));
    TrainingHubPageState state;
    state.loadLevelCategories(QStringLiteral("de:A1"));
    auto older = state.levelCategoriesTask(QStringLiteral("de:A1"), QStringLiteral("A1"));
    // The A1 request has to take the held reply before the A2 request is sent, since replies are
    // given out in queue order.
    QTRY_COMPARE(f.server.count(QStringLiteral("categories")), 1);
    state.loadLevelCategories(QStringLiteral("de:A2"));
    QCoro::waitFor(state.levelCategoriesTask(QStringLiteral("de:A2"), QStringLiteral("A2")));
    QCOMPARE(f.server.releaseHeld(), 1);
    // Awaited so that the late answer has been handled before the list is compared.
    QCoro::waitFor(std::move(older));
    QCOMPARE(hubStateSlugs(*state.serverCategories), QStringList { "2:a2" });
}

// 2 of 3 is 66.67 percent and is cut to 66, not rounded to 67. 150 of 100 is capped at 100, and a
// total of 0 gives an empty text, so nothing is divided by zero.
void PracticeHubStateTest::progressText_data()
{
    QTest::addColumn<qint64>("done");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<qint64>("percent"); // -1: no text
    QTest::newRow("no total") << qint64(5) << qint64(0) << qint64(-1);
    QTest::newRow("truncated") << qint64(2) << qint64(3) << qint64(66);
    QTest::newRow("over the total") << qint64(150) << qint64(100) << qint64(100);
}

void PracticeHubStateTest::progressText()
{
    QFETCH(qint64, done);
    QFETCH(qint64, total);
    QFETCH(qint64, percent);
    // The expected text comes from percentText, so the test checks the number and does not depend
    // on how digits are written.
    QCOMPARE(TrainingHubPageState::progressTextOf(done, total), percent < 0 ? QString() : percentText(percent));
}

QV_TEST(PracticeHubStateTest)
#include "practice_hub_state_test.moc"
