/*
 * Checks the page listing the subtopics of one practice topic, using a local database, a fake API
 * server and a page stack that the fixture provides. Database rows and server replies are set up
 * before the page is created, so its first load already finds them. Most tests push a page, wait
 * until its state stops loading, and then compare the rows, the requests made and the widgets
 * shown; the race between two loads works on a bare state without a page. The helpers flatten rows
 * and panels into short strings, so one comparison covers a whole list.
 */
#include "quiz/practice/practice_category_views.h"
#include "quiz/practice/topic_subcategories_page.h"
#include "result_fixture.h"
#include "support/qv_test.h"
#include "ui/kit/app_button.h"
#include "ui/kit/elements.h"
#include "ui/texts/text_lookup.h"

#include <QJsonArray>
#include <QLineEdit>

using namespace resulttest;
using Reply = qvtest::FakeApiServer::Reply;

namespace {

// An invalid QVariant as subcategory stands for a question that belongs to the topic but to no
// subtopic. Text, options and answer are the same in each row, since the tests depend on counts
// and grouping only.
void hubPagesQuestion(qint64 id, const QString &level, qint64 category, const QVariant &subcategory)
{
    LocalDb::instance().execute(QStringLiteral("INSERT INTO questions (id, level, category_id, subcategory, q_type, "
                                               "prompt_de, options, correct_index) "
                                               "VALUES (?, ?, ?, ?, 'choice', 'Frage', '[\"a\",\"b\"]', 1)"),
        { id, level, category, subcategory });
}

// The presence of the row is what makes the level count as downloaded. Its count stays 0 even when
// a test inserts questions for the level.
void hubPagesDownloaded(const QString &level)
{
    LocalDb::instance().execute(
        QStringLiteral("INSERT INTO packs (level, version, count) VALUES (?, '1', 0)"), { level });
}

PracticeCategory hubPagesTopic(qint64 id, bool onlineOnly = false)
{
    PracticeCategory c;
    c.id = id;
    c.slug = QStringLiteral("verbs");
    c.nameFa = QStringLiteral("فعل‌ها");
    c.nameDe = QStringLiteral("Verben");
    c.nameEn = QStringLiteral("Verbs");
    c.onlineOnly = onlineOnly;
    return c;
}

// The number of right answers goes out as a JSON string and the wrong ones as a JSON number, so
// the reader has to accept both forms. For ("x", 5, 2, 1) the page is expected to hold "x 5/2/1".
QJsonObject hubPagesServerRow(const QString &name, int count, int correct, int incorrect)
{
    return QJsonObject { { "name", name }, { "name_en", name + QStringLiteral(" en") }, { "count", count },
        { "correct", QString::number(correct) }, { "incorrect", incorrect } };
}

// Writes a row as "name total/done/wrong": two questions with one mastered and no mistake give "s1
// 2/1/0".
QStringList hubPagesNames(const QList<SubcategoryStat> &rows)
{
    QStringList out;
    for (const SubcategoryStat &r : rows)
        out << QStringLiteral("%1 %2/%3/%4").arg(r.name).arg(r.n).arg(r.done).arg(r.wrong);
    return out;
}

// Searches below the given root only; callers pass the list area, so panels elsewhere on the page
// don't count.
QStringList hubPagesPanelTitles(const QWidget *root)
{
    QStringList out;
    for (const MessagePanel *p : root->findChildren<MessagePanel *>())
        out << p->title();
    return out;
}

} // namespace

class PracticeHubPagesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void subtopicRowsBySource_data();
    void subtopicRowsBySource();
    void failedOnlineRowsShowTheEmptyPanel_data();
    void failedOnlineRowsShowTheEmptyPanel();
    void olderOnlineAnswerIsDropped();
    void subcategoriesReloadedAfterARound();
    void subtopicPanels_data();
    void subtopicPanels();
};

void PracticeHubPagesTest::subtopicRowsBySource_data()
{
    QTest::addColumn<bool>("downloaded");
    QTest::addColumn<bool>("onlineOnly");
    QTest::addColumn<int>("requests");
    QTest::addColumn<QStringList>("rows");
    // s1 owns questions 1 and 2, of which 1 is mastered: 2/1/0. s2 owns question 3, which is a
    // mistake: 1/0/1. The server's row has a name the bank lacks, so the result shows which source
    // was read.
    const QStringList local { "s1 2/1/0", "s2 1/0/1" };
    const QStringList server { "x 5/2/1" };
    QTest::newRow("downloaded level reads the bank") << true << false << 0 << local;
    QTest::newRow("level not downloaded asks the server") << false << false << 1 << server;
    // A server-only topic overrules the downloaded pack: the bank holds rows for it here, yet the
    // server is asked.
    QTest::newRow("server-only topic on a downloaded level") << true << true << 1 << server;
}

// Bank and server are both filled in every case, whichever is expected to be used. Reading the
// wrong one therefore gives wrong names instead of an empty list that could have other causes.
void PracticeHubPagesTest::subtopicRowsBySource()
{
    QFETCH(bool, downloaded);
    QFETCH(bool, onlineOnly);
    QFETCH(int, requests);
    QFETCH(QStringList, rows);
    ResultFixture f;
    QVERIFY(f.started);
    if (downloaded)
        hubPagesDownloaded(QStringLiteral("A1"));
    // Two named subtopics and a question without one, which is not listed.
    hubPagesQuestion(1, "A1", 3, QStringLiteral("s1"));
    hubPagesQuestion(2, "A1", 3, QStringLiteral("s1"));
    hubPagesQuestion(3, "A1", 3, QStringLiteral("s2"));
    hubPagesQuestion(4, "A1", 3, QVariant());
    LocalDb::instance().execute(QStringLiteral("INSERT INTO mastered (question_id) VALUES (1)"));
    LocalDb::instance().execute(
        QStringLiteral("INSERT INTO mistakes (question_id, chosen, source) VALUES (3, 0, 'solo')"));
    f.server.on(QStringLiteral("subcategories"), Reply::ok(QJsonArray { hubPagesServerRow("x", 5, 2, 1) }));

    auto *page = new TopicSubcategoriesPage(hubPagesTopic(3, onlineOnly), QStringLiteral("A1"));
    f.stack.push(page);
    TopicSubcategoriesPageState *state = page->state();
    QTRY_VERIFY(!state->loading());
    QCOMPARE(hubPagesNames(state->rows()), rows);
    // Zero requests matter as much as one: a downloaded level has to be listed without touching
    // the network.
    QCOMPARE(f.server.count(QStringLiteral("subcategories")), requests);
    if (requests) {
        const auto asked = f.server.last(QStringLiteral("subcategories"));
        QCOMPARE(asked.queryValue(QStringLiteral("category_id")), QStringLiteral("3"));
        QCOMPARE(asked.queryValue(QStringLiteral("level")), QStringLiteral("A1"));
    }
    // The cards are widgets built from the rows and may follow a little later, hence a retrying
    // comparison where the rows needed none.
    QTRY_COMPARE(page->findChildren<SubtopicCard *>().size(), rows.size());
}

// A successful reply whose data is an object instead of a list has to end like a server error: no
// rows, the empty panel and a toast.
void PracticeHubPagesTest::failedOnlineRowsShowTheEmptyPanel_data()
{
    QTest::addColumn<bool>("notList");
    QTest::newRow("server error") << false;
    QTest::newRow("data not a list") << true;
}

void PracticeHubPagesTest::failedOnlineRowsShowTheEmptyPanel()
{
    QFETCH(bool, notList);
    ResultFixture f;
    QVERIFY(f.started);
    f.server.on(QStringLiteral("subcategories"),
        notList ? Reply::ok(QJsonObject { { "name", "x" } }) : Reply::fail(QStringLiteral("kaputt"), 500));
    auto *page = new TopicSubcategoriesPage(hubPagesTopic(3), QStringLiteral("A1"));
    f.stack.push(page);
    QTRY_VERIFY(!page->state()->loading());
    QVERIFY(page->state()->rows().isEmpty());
    QTRY_COMPARE(hubPagesPanelTitles(page->listArea()), QStringList(textFor("w_topics_subcats_empty_title")));
    QTRY_VERIFY(!f.toasts().isEmpty());
}

// Two loads overlap and the first is answered last. The rows of the later load have to survive,
// whatever order the answers arrive in.
void PracticeHubPagesTest::olderOnlineAnswerIsDropped()
{
    ResultFixture f;
    QVERIFY(f.started);
    TopicSubcategoriesPageState state(hubPagesTopic(3), QStringLiteral("A1"));
    // Replies are handed out in the order they were queued: the first request gets the held one,
    // the second is answered at once.
    f.server.enqueue(
        QStringLiteral("subcategories"), Reply::ok(QJsonArray { hubPagesServerRow("old", 1, 0, 0) }).heldBack());
    f.server.enqueue(QStringLiteral("subcategories"), Reply::ok(QJsonArray { hubPagesServerRow("new", 2, 0, 0) }));
    auto first = state.loadOnlineRows();
    // The first request must have reached the server before the second load starts; otherwise the
    // second could take the held reply and the roles would be swapped.
    QTRY_COMPARE(f.server.count(QStringLiteral("subcategories")), 1);
    QCoro::waitFor(state.loadOnlineRows());
    QCOMPARE(hubPagesNames(state.rows()), QStringList { "new 2/0/0" });
    // A result of 1 proves that the old answer was still outstanding when the new rows were
    // compared.
    QCOMPARE(f.server.releaseHeld(), 1);
    // Waiting for the first load to end makes sure its late answer has been processed before the
    // rows are compared again.
    QCoro::waitFor(std::move(first));
    QCOMPARE(hubPagesNames(state.rows()), QStringList { "new 2/0/0" });
}

// The server reports the number of the request as the right answers, so "x 5/1/0" turning into "x
// 5/2/0" can only come from a second fetch.
void PracticeHubPagesTest::subcategoriesReloadedAfterARound()
{
    ResultFixture f;
    QVERIFY(f.started);
    f.signIn();
    int served = 0;
    f.server.on(QStringLiteral("subcategories"), [&served](const qvtest::FakeApiServer::Request &) {
        ++served;
        return Reply::ok(QJsonArray { hubPagesServerRow("x", 5, served, 0) });
    });
    // The round finds nothing left in any mode: the start ends with a toast and returns.
    f.server.on(QStringLiteral("questions"),
        Reply::ok(QJsonObject { { "questions", QJsonArray() },
            { "scope", QJsonObject { { "new", 0 }, { "wrong", 0 }, { "correct", 0 } } } }));
    auto *page = new TopicSubcategoriesPage(hubPagesTopic(3), QStringLiteral("A1"));
    f.stack.push(page);
    QTRY_VERIFY(!page->state()->loading());
    QCOMPARE(hubPagesNames(page->state()->rows()), QStringList { "x 5/1/0" });
    QCoro::waitFor(page->state()->startSubtopic(page, QStringLiteral("x"), QStringLiteral("x en")));
    QCOMPARE(f.server.last(QStringLiteral("questions")).queryValue(QStringLiteral("subcategory")), QStringLiteral("x"));
    // Compared without a retry: the reload belongs to the awaited task and is over when
    // startSubtopic ends.
    QCOMPARE(f.server.count(QStringLiteral("subcategories")), 2);
    QCOMPARE(hubPagesNames(page->state()->rows()), QStringList { "x 5/2/0" });
    QTRY_COMPARE(page->findChildren<SubtopicCard *>().size(), 1);
    // The card has to show the new row too, not only the state behind it.
    QTRY_COMPARE(page->findChild<SubtopicCard *>()->row().done, qint64(2));
}

void PracticeHubPagesTest::subtopicPanels_data()
{
    QTest::addColumn<bool>("named");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("search");
    // Holds text keys, which the test turns into the shown titles with textFor.
    QTest::addColumn<QStringList>("panels");
    QTest::addColumn<int>("cards");
    QTest::newRow("no subtopic at all") << false << "all"
                                        << "" << QStringList { "w_topics_subcats_empty_title" } << 0;
    QTest::newRow("a filter hides every row") << true << "mistakes"
                                              << "" << QStringList { "train_none" } << 0;
    QTest::newRow("a search hides every row") << true << "all"
                                              << "zzz" << QStringList { "train_none" } << 0;
    // Only after trimming and ignoring case does "  S1 " match s1; s2 stays hidden, which leaves
    // one card and no panel.
    QTest::newRow("search trimmed, any case") << true << "all"
                                              << "  S1 " << QStringList() << 1;
}

void PracticeHubPagesTest::subtopicPanels()
{
    QFETCH(bool, named);
    QFETCH(QString, filter);
    QFETCH(QString, search);
    QFETCH(QStringList, panels);
    QFETCH(int, cards);
    ResultFixture f;
    QVERIFY(f.started);
    hubPagesDownloaded(QStringLiteral("A1"));
    // Without names both questions still exist, but there is no subtopic to list, so the panel
    // differs from the one for rows hidden by a filter or search.
    hubPagesQuestion(1, "A1", 3, named ? QVariant(QStringLiteral("s1")) : QVariant());
    hubPagesQuestion(2, "A1", 3, named ? QVariant(QStringLiteral("s2")) : QVariant());
    auto *page = new TopicSubcategoriesPage(hubPagesTopic(3), QStringLiteral("A1"));
    f.stack.push(page);
    page->state()->filter = filter;
    page->searchField()->edit()->setText(search);
    // The filter is a plain field and assigning it notifies nobody, so the signal is sent by hand
    // to have the page rebuild its list.
    Q_EMIT page->state()->changed();
    QStringList expected;
    for (const QString &key : panels)
        expected << textFor(key);
    QTRY_COMPARE(hubPagesPanelTitles(page->listArea()), expected);
    QCOMPARE(page->listArea()->findChildren<SubtopicCard *>().size(), cards);
    // Any filter other than "all" is marked by the primary style of the button; a search text
    // alone leaves it secondary.
    QCOMPARE(page->filterButton()->kind(), filter == "all" ? BtnKind::secondary : BtnKind::primary);
}

QV_TEST(PracticeHubPagesTest)
#include "practice_hub_pages_test.moc"
