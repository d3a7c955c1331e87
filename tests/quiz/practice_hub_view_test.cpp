/*
 * Drives the practice hub, the mistakes page and the no-pack prompt as real widgets against a
 * scripted API server and the local database. A test starts a ResultFixture, seeds packs, topics
 * and questions or sets server replies, chooses the online and signed-in state, and only then
 * pushes the page, because the first build already reads all of this. Helpers turn the cards and
 * tiles on screen into short strings, so one comparison covers order, lock and badge together. App
 * state, database, API client and pack manager are singletons that page and test share, so a test
 * can change them under an open page and watch it follow. What depends on a server answer is
 * awaited with the QTRY macros, while plain QCOMPARE marks what must hold at once.
 */
#include "citizenship/citizenship_pages.h"
#include "quiz/practice/hub_page.h"
#include "quiz/practice/mistakes_page.h"
#include "quiz/practice/no_pack_prompt.h"
#include "quiz/practice/practice_category_views.h"
#include "quiz/practice/topic_filter_sheet.h"
#include "quiz/practice/topic_subcategories_page.h"
#include "quiz/quiz_pages.h"
#include "quiz/quiz_source.h"
#include "result_fixture.h"
#include "state/pack_manager.h"
#include "support/qv_test.h"
#include "support/widget_steps.h"
#include "ui/kit/app_button.h"
#include "ui/kit/elements.h"
#include "ui/kit/sign_in_gates.h"
#include "ui/kit/small_controls.h"
#include "ui/texts/text_lookup.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>

using namespace resulttest;
using Reply = qvtest::FakeApiServer::Reply;

namespace {

// Builds one element of the categories reply. The three names differ by language, so a label such
// as "Topic 4" also proves which language was picked. Correct and incorrect default to 0, which is
// a topic nobody has practised.
QJsonObject hubViewServerTopic(int id, const QString &slug, int count, int correct = 0, int incorrect = 0)
{
    return QJsonObject { { "id", id }, { "slug", slug }, { "name_fa", QStringLiteral("موضوع %1").arg(id) },
        { "name_de", QStringLiteral("Thema %1").arg(id) }, { "name_en", QStringLiteral("Topic %1").arg(id) },
        { "count", count }, { "correct", correct }, { "incorrect", incorrect } };
}

// Writes the pack row alone, which is what makes a level count as downloaded. The count of 10 is
// fixed and does not follow the questions a test inserts. The database must be open, so the
// fixture has to be started first.
void hubViewPack(const QString &level)
{
    LocalDb::instance().execute(
        QStringLiteral("INSERT INTO packs (level, version, count) VALUES (?, '1', 10)"), { level });
}

// The id doubles as the sort value, so local topics sort by their id.
void hubViewCategory(qint64 id, const QString &slug)
{
    LocalDb::instance().execute(
        QStringLiteral("INSERT INTO categories (id, slug, name_fa, name_de, name_en, sort) VALUES (?, ?, ?, ?, ?, ?)"),
        { id, slug, QStringLiteral("دسته %1").arg(id), QStringLiteral("Kategorie %1").arg(id),
            QStringLiteral("Category %1").arg(id), id });
}

// Ids run on from firstId: (1, 4, "A1", 3) stores questions 1 to 4 in topic 3. All of them lie in
// subcategory 's', the one the resume test stores, and have correct_index 1, so a chosen answer of
// 0 is a mistake.
void hubViewQuestions(qint64 firstId, int n, const QString &level, qint64 category)
{
    for (int i = 0; i < n; ++i)
        LocalDb::instance().execute(
            QStringLiteral("INSERT INTO questions (id, level, category_id, subcategory, q_type, prompt_de, options, "
                           "correct_index) VALUES (?, ?, ?, 's', 'choice', 'Frage', '[\"a\",\"b\"]', 1)"),
            { firstId + i, level, category });
}

// Lists the topic cards in page order by id, with an L behind a locked one: an open topic 3
// followed by a locked topic 9 gives "3", "9L".
QStringList hubViewCardIds(const TrainingHubPage *page)
{
    QStringList out;
    for (const TopicCard *c : page->topicCards())
        out << QStringLiteral("%1%2").arg(c->topic().id).arg(c->isLocked() ? QStringLiteral("L") : QString());
    return out;
}

// Lists the link tiles in page order. The first seven characters of the object name are cut off,
// so tiles must keep a prefix of that length. "(L)" marks a lock and "[2]" a badge; a tile whose
// badge is unset gets no brackets at all.
QStringList hubViewTileNames(const TrainingHubPage *page)
{
    QStringList out;
    for (const LinkTile *t : page->linkTiles())
        out << t->objectName().mid(7) + (t->isLocked() ? QStringLiteral("(L)") : QString())
                + (t->badge() ? QStringLiteral("[%1]").arg(*t->badge()) : QString());
    return out;
}

// Pushing the page shows it, and a shown hub may ask the server at once. Replies, database rows
// and the online state therefore have to be in place before this call, unless the test is about
// changing them later.
TrainingHubPage *hubViewOpen(ResultFixture &f)
{
    auto *page = new TrainingHubPage;
    f.stack.push(page);
    return page;
}

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus _data. The column names there must match the QFETCH names and types here, since they are
// only matched at run time.
class PracticeHubViewTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void views_data();
    void views();
    void failedServerListRetries();
    void unreadableDatabaseCountsAsNoPack();
    void guestSeesCitizenshipOnlyLocked();
    void signedInWithAPackGetsExtrasOnce();
    void levelChangeAsksForThatLevel();
    void hiddenTabAsksNothing();
    void resume_data();
    void resume();
    void goal_data();
    void goal();
    void weakestChip();
    void serverMixPicksATopicWithQuestions();
    void links_data();
    void links();
    void searchAndFilter();
    void filterSheetChangesTheList();
    void topicOpensItsSubtopics();
    void noPackPromptGuest();
    void mistakesPageShowsThePrompt();
    void mistakesPromptKeepsItsDownloadAcrossBuilds();
    void noPackPromptDownloadsForASignedInLearner_data();
    void noPackPromptDownloadsForASignedInLearner();
    void offlineDownloadSaysWhatIsMissing();
    void noPackPromptPercent_data();
    void noPackPromptPercent();
};

// Each row is one combination of connection, pack, download and server answer, with the single
// view it must lead to. The view travels as an int because the column type is int, hence the
// casts.
void PracticeHubViewTest::views_data()
{
    QTest::addColumn<bool>("online");
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<QString>("pack"); // the downloaded level, empty for none
    QTest::addColumn<bool>("busy");
    QTest::addColumn<QString>("reply"); // categories: ok, held, fail
    QTest::addColumn<int>("view");
    QTest::addColumn<QString>("shown"); // object name of what stands for the view
    QTest::newRow("no pack, offline: the prompt")
        << false << false << "" << false << "ok" << int(HubView::noPackPrompt) << "noPackPrompt";
    // The categories reply is held as in the loading row below, so this row also shows that a
    // running download wins over waiting for topics.
    QTest::newRow("a download runs") << true << false << "" << true << "held" << int(HubView::preparing)
                                     << "hubPreparing";
    QTest::newRow("level downloaded, offline")
        << false << false << "A1" << false << "ok" << int(HubView::main) << "hubGoalCard";
    QTest::newRow("server topics arrived")
        << true << false << "" << false << "ok" << int(HubView::main) << "hubGoalCard";
    QTest::newRow("server topics on their way")
        << true << false << "" << false << "held" << int(HubView::loading) << "hubLoading";
    // A failed list leads to the panel and not to the prompt, although no pack exists here either:
    // the panel carries the button that asks again.
    QTest::newRow("server topics failed")
        << true << false << "" << false << "fail" << int(HubView::noPackPanel) << "hubNoPackPanel";
    // Any pack at all is enough to leave the prompt. With A2 stored and A1 in use the hub offers
    // the panel for the level instead.
    QTest::newRow("another level downloaded, offline")
        << false << true << "A2" << false << "ok" << int(HubView::noPackPanel) << "hubNoPackPanel";
}

void PracticeHubViewTest::views()
{
    QFETCH(bool, online);
    QFETCH(bool, signedIn);
    QFETCH(QString, pack);
    QFETCH(bool, busy);
    QFETCH(QString, reply);
    QFETCH(int, view);
    QFETCH(QString, shown);
    ResultFixture f;
    QVERIFY(f.started);
    if (signedIn)
        f.signIn();
    AppState::instance().setOnline(online);
    if (!pack.isEmpty()) {
        hubViewPack(pack);
        hubViewCategory(3, "verbs");
        hubViewQuestions(1, 4, pack, 3);
    }
    const Reply topics = Reply::ok(QJsonArray { hubViewServerTopic(3, "verbs", 4) });
    // A held reply stays out until releaseHeld(), which freezes the page in its loading state for
    // as long as the checks need.
    f.server.on(QStringLiteral("categories"),
        reply == "fail"       ? Reply::fail(QStringLiteral("kaputt"), 500)
            : reply == "held" ? topics.heldBack()
                              : topics);
    TrainingHubPage *page = hubViewOpen(f);
    // No real download runs. The page state is set by hand and changed() emitted, because
    // assigning the fields alone tells the page nothing.
    if (busy) {
        page->state()->busy = true;
        page->state()->progressText = QStringLiteral("42%");
        Q_EMIT page->state()->changed();
    }
    QTRY_COMPARE(int(page->view()), view);
    QTRY_VERIFY(page->topArea()->findChild<QWidget *>(shown));
    // isVisibleTo(page) asks whether the field would show if the page did, so the answer does not
    // depend on the window being on screen.
    QCOMPARE(page->searchField()->isVisibleTo(page), view == int(HubView::main));
    // The leading space in " 42%" checks that the progress is appended to a sentence and does not
    // replace it.
    if (busy) {
        auto *panel = page->topArea()->findChild<MessagePanel *>(shown);
        QVERIFY(panel->body().endsWith(QStringLiteral(" 42%")));
    }
    // Topic 3 is used both in the pack and in the server reply, so the offline and the online row
    // can expect the same card.
    if (view == int(HubView::main))
        QCOMPARE(hubViewCardIds(page), QStringList { "3" });
    // The prompt stands alone; every other view is headed by the level bar.
    QCOMPARE(bool(page->topArea()->findChild<PracticeLevelBar *>()), view != int(HubView::noPackPrompt));
    f.server.releaseHeld();
}

// After a failed list, a tap on the panel's button has to fetch the topics anew and bring up the
// main view.
void PracticeHubViewTest::failedServerListRetries()
{
    ResultFixture f;
    QVERIFY(f.started);
    // The queued failure answers the first request only; after that the standing reply set below
    // takes over.
    f.server.enqueue(QStringLiteral("categories"), Reply::fail(QStringLiteral("kaputt"), 500));
    f.server.on(QStringLiteral("categories"), Reply::ok(QJsonArray { hubViewServerTopic(3, "verbs", 4) }));
    TrainingHubPage *page = hubViewOpen(f);
    QTRY_COMPARE(int(page->view()), int(HubView::noPackPanel));
    auto *retry = page->topArea()->findChild<AppButton *>(QStringLiteral("hubDownload"));
    QVERIFY(retry);
    qvtest::tap(retry);
    QTRY_COMPARE(int(page->view()), int(HubView::main));
    // Exactly two requests: the failed one and the one from the tap. A third would mean that the
    // hub also repeats the request by itself.
    QCOMPARE(f.server.count(QStringLiteral("categories")), 2);
    QCOMPARE(hubViewCardIds(page), QStringList { "3" });
}

// The pack row is there but cannot be read. The hub must then act as if nothing were downloaded,
// both on its first build and on a later one.
void PracticeHubViewTest::unreadableDatabaseCountsAsNoPack()
{
    ResultFixture f;
    QVERIFY(f.started);
    AppState::instance().setOnline(false);
    hubViewPack(QStringLiteral("A1"));
    // The database of the learned language is being opened again (another language chosen).
    LocalDb::instance().close();
    TrainingHubPage *page = hubViewOpen(f);
    // Compared without waiting: the hub is offline, so the view is settled as soon as the page has
    // been pushed.
    QCOMPARE(int(page->view()), int(HubView::noPackPrompt));
    page->rebuild();
    QCOMPARE(int(page->view()), int(HubView::noPackPrompt));
}

// Follows one hub from guest to signed-in learner, without opening it again, to see the
// citizenship topic change from locked to ordinary.
void PracticeHubViewTest::guestSeesCitizenshipOnlyLocked()
{
    ResultFixture f;
    QVERIFY(f.started);
    // The citizenship topic is sent first on purpose. The guest's list must move it behind topic
    // 3, while the signed-in list keeps the server's order of 9, 3.
    f.server.on(QStringLiteral("categories"),
        Reply::ok(QJsonArray { hubViewServerTopic(9, "einbuergerung", 5), hubViewServerTopic(3, "verbs", 4) }));
    TrainingHubPage *page = hubViewOpen(f);
    QTRY_COMPARE(int(page->view()), int(HubView::main));
    QCOMPARE(f.server.last(QStringLiteral("categories")).queryValue(QStringLiteral("level")), QStringLiteral("A1"));
    // The open topics first, then the locked line and the citizenship topic, locked.
    QTRY_COMPARE(hubViewCardIds(page), (QStringList { "3", "9L" }));
    QVERIFY(page->listArea()->findChild<QWidget *>(QStringLiteral("hubLockedLine")));
    TopicCard *locked = page->topicCards().last();
    // A locked card shows no percentage, not even 0%.
    QCOMPARE(locked->percentText(), QString());
    // A tap asks the guest to sign in instead of opening the topic.
    int asked = 0;
    // Stands in for the login page and answers false, as when the guest gives up. The tap must
    // then end without opening the topic.
    setLoginPagePresenter([&asked](QWidget *) -> QCoro::Task<bool> {
        ++asked;
        co_return false;
    });
    locked->tap();
    QTRY_COMPARE(asked, 1);
    // The presenter refers to the local counter, so it is taken out before that counter goes out
    // of scope.
    setLoginPagePresenter({});
    QVERIFY(!qobject_cast<TopicSubcategoriesPage *>(f.stack.currentWidget()));

    // Signed in, the same topic is an ordinary card and the locked line is gone; the topics are
    // asked for again, with the learner's own counts.
    f.signIn();
    QTRY_COMPARE(hubViewCardIds(page), (QStringList { "9", "3" }));
    // One request as guest and one after signing in. The first answer may not be reused, as it
    // does not hold the learner's own counts.
    QCOMPARE(f.server.count(QStringLiteral("categories")), 2);
    QVERIFY(!page->listArea()->findChild<QWidget *>(QStringLiteral("hubLockedLine")));
}

// With a pack in place the server list only adds to the local one. Topic 3 is in both and appears
// once, 11 is added as an online-only extra, and 12 is left out because it has no questions.
void PracticeHubViewTest::signedInWithAPackGetsExtrasOnce()
{
    ResultFixture f;
    QVERIFY(f.started);
    f.signIn();
    hubViewPack(QStringLiteral("A1"));
    hubViewCategory(3, "verbs");
    hubViewQuestions(1, 4, QStringLiteral("A1"), 3);
    // The server knows the local topic too, a topic the pack lacks and one without questions.
    f.server.on(QStringLiteral("categories"),
        Reply::ok(QJsonArray { hubViewServerTopic(3, "verbs", 4), hubViewServerTopic(11, "idioms", 6, 2, 1),
            hubViewServerTopic(12, "empty", 0) }));
    TrainingHubPage *page = hubViewOpen(f);
    QTRY_COMPARE(hubViewCardIds(page), (QStringList { "3", "11" }));
    // The extra comes after the local topics, so it is the last card. It has 2 correct and 1
    // incorrect of 6, and 2 / 6 gives 33%; counting the wrong answer as done would give 50%.
    const TopicCard *extra = page->topicCards().last();
    QVERIFY(extra->topic().onlineOnly);
    // Its done count is the server's.
    QCOMPARE(extra->percentText(), QStringLiteral("33%"));
    // Further builds (a search, a rebuild) ask nothing more.
    page->searchField()->edit()->setText(QStringLiteral("a"));
    page->rebuild();
    page->searchField()->edit()->clear();
    page->rebuild();
    // Waits until the server has nothing left to deliver, so that a request set off by the builds
    // above would already be in the count.
    QVERIFY(f.server.waitDelivered());
    QCOMPARE(f.server.count(QStringLiteral("categories")), 1);
    QCOMPARE(hubViewCardIds(page), (QStringList { "3", "11" }));

    // Offline the extras go: server mode is off.
    AppState::instance().setOnline(false);
    QTRY_COMPARE(hubViewCardIds(page), QStringList { "3" });
}

// Two requests overlap here: the one for A1 stays open while the one for A2 is answered. The hub
// must follow the level now chosen and not wait for the older answer.
void PracticeHubViewTest::levelChangeAsksForThatLevel()
{
    ResultFixture f;
    QVERIFY(f.started);
    // The reply is worked out per request, so the level asked for decides both the topic id (1 for
    // A1, 2 for A2) and whether the answer is held. The card id then tells whose answer is on
    // screen.
    f.server.on(QStringLiteral("categories"), [](const qvtest::FakeApiServer::Request &r) {
        const bool a1 = r.queryValue(QStringLiteral("level")) == QLatin1String("A1");
        const Reply reply = Reply::ok(QJsonArray { hubViewServerTopic(a1 ? 1 : 2, "verbs", 4) });
        return a1 ? reply.heldBack() : reply;
    });
    TrainingHubPage *page = hubViewOpen(f);
    // The level may change only once the A1 request has reached the server; otherwise there would
    // be no open request to overtake.
    QTRY_COMPARE(f.server.count(QStringLiteral("categories")), 1);
    QCOMPARE(int(page->view()), int(HubView::loading));
    // While the A1 answer is still out, the learner picks A2: A2's topics are asked for and shown.
    AppState::instance().setCurrentLevel(QStringLiteral("A2"));
    QTRY_COMPARE(hubViewCardIds(page), QStringList { "2" });
    QCOMPARE(f.server.last(QStringLiteral("categories")).queryValue(QStringLiteral("level")), QStringLiteral("A2"));
    // The key names language and level, so topics fetched for one level are not taken for those of
    // another.
    QCOMPARE(page->state()->serverKey, QStringLiteral("de:A2@"));
    f.server.releaseHeld();
}

void PracticeHubViewTest::hiddenTabAsksNothing()
{
    ResultFixture f;
    QVERIFY(f.started);
    f.server.on(QStringLiteral("categories"), Reply::ok(QJsonArray { hubViewServerTopic(3, "verbs", 4) }));
    // Built directly and not through hubViewOpen(), which would show it. Even an explicit rebuild
    // must send nothing while the page is hidden.
    auto *page = new TrainingHubPage;
    page->rebuild();
    // Without this wait, a count of 0 could merely mean that a request had not arrived yet.
    QVERIFY(f.server.waitDelivered());
    QCOMPARE(f.server.count(QStringLiteral("categories")), 0);
    // Shown, it asks once.
    f.stack.push(page);
    QTRY_COMPARE(hubViewCardIds(page), QStringList { "3" });
    QCOMPARE(f.server.count(QStringLiteral("categories")), 1);
}

// The stored topic is offered only if its level is the current one, its topic is in the list and
// the level is downloaded. The last three rows break one of these conditions each.
void PracticeHubViewTest::resume_data()
{
    QTest::addColumn<QString>("storedLevel");
    QTest::addColumn<qint64>("storedCat");
    QTest::addColumn<bool>("downloaded");
    QTest::addColumn<bool>("shown");
    QTest::newRow("this level") << "A1" << qint64(3) << true << true;
    QTest::newRow("another level") << "A2" << qint64(3) << true << false;
    QTest::newRow("a topic not listed") << "A1" << qint64(99) << true << false;
    QTest::newRow("level not downloaded") << "A1" << qint64(3) << false << false;
}

// Puts a last topic into the database, opens the hub offline and checks whether it is offered. In
// the row where it is, the test also follows the button into the quiz.
void PracticeHubViewTest::resume()
{
    QFETCH(QString, storedLevel);
    QFETCH(qint64, storedCat);
    QFETCH(bool, downloaded);
    QFETCH(bool, shown);
    ResultFixture f;
    QVERIFY(f.started);
    AppState::instance().setOnline(false);
    // A downloaded level, or one other pack so that the hub is not the prompt.
    hubViewPack(downloaded ? QStringLiteral("A1") : QStringLiteral("B1"));
    hubViewCategory(3, "verbs");
    hubViewQuestions(1, 4, QStringLiteral("A1"), 3);
    // Kept as compact JSON under one meta key. It is written before the page opens because the
    // checks follow the push without waiting.
    LocalDb::instance().setMeta(QStringLiteral("last_topic"),
        QString::fromUtf8(QJsonDocument(
            QJsonObject { { "cat", storedCat }, { "sub", "s" }, { "title", "Verben · s" }, { "level", storedLevel } })
                              .toJson(QJsonDocument::Compact)));
    TrainingHubPage *page = hubViewOpen(f);
    QCOMPARE(bool(page->resumeButton()), shown);
    QCOMPARE(bool(page->resumeTopic()), shown);
    // The checks below take a hub without a resume topic to have a mix button, which does not
    // apply when the level itself is not downloaded.
    if (!downloaded)
        return;
    // Without a resume topic the mixed practice is the card's button; with one it is a chip.
    QCOMPARE(bool(page->mixButton()), !shown);
    QCOMPARE(bool(page->topArea()->findChild<TopicChip *>(QStringLiteral("hubMixChip"))), shown);
    if (shown) {
        auto *title = page->topArea()->findChild<ClampedText *>(QStringLiteral("hubResumeTitle"));
        QCOMPARE(title->text(), QStringLiteral("Verben · s"));
        // The button goes on with the stored topic, subtopic and title.
        f.signIn();
        // Sets the level the topic was stored for, since the button is shown for that level only.
        AppState::instance().setCurrentLevel(QStringLiteral("A1"));
        QTRY_VERIFY(page->resumeButton());
        // The button is fetched again after the sign-in and level change, because a rebuild may
        // have replaced the earlier one.
        qvtest::tap(page->resumeButton());
        QTRY_VERIFY(qobject_cast<QuizPage *>(f.stack.currentWidget()));
        auto *quiz = qobject_cast<QuizPage *>(f.stack.currentWidget());
        QCOMPARE(quiz->source()->title(), QStringLiteral("Verben · s"));
        f.stack.closePage(quiz);
        QTRY_COMPARE(f.stack.currentWidget(), page);
    }
}

// Guest and no pack: the mistakes page embeds the same prompt as the hub, in its guest form.
void PracticeHubViewTest::mistakesPageShowsThePrompt()
{
    ResultFixture f;
    QVERIFY(f.started);
    auto *mistakes = new MistakesPage(false);
    f.stack.push(mistakes);
    auto *prompt = mistakes->findChild<NoPackPrompt *>();
    QVERIFY(prompt);
    QCOMPARE(prompt->view(), NoPackPrompt::View::guest);
}

// The ring is used divided by goal, kept within 0 and 1: 5 of 20 gives 0.25, and 14 of 10 is cut
// from 1.4 to 1.0. An absent or unreadable goal counts as 20.
void PracticeHubViewTest::goal_data()
{
    QTest::addColumn<QVariant>("stored"); // meta daily_question_goal; invalid: absent
    QTest::addColumn<int>("used");
    QTest::addColumn<int>("goal");
    QTest::addColumn<bool>("reached");
    QTest::addColumn<double>("ring");
    QTest::newRow("absent: 20") << QVariant() << 5 << 20 << false << 0.25;
    QTest::newRow("not a number: 20") << QVariant("viel") << 0 << 20 << false << 0.0;
    // A stored 0 is a real value and does not fall back to 20. With 0 used the goal is already
    // met, yet the ring stays at 0.0, as there is nothing to divide by.
    QTest::newRow("0: reached at once, empty ring") << QVariant("0") << 0 << 0 << true << 0.0;
    QTest::newRow("more used than the goal: full ring") << QVariant("10") << 14 << 10 << true << 1.0;
}

void PracticeHubViewTest::goal()
{
    QFETCH(QVariant, stored);
    QFETCH(int, used);
    QFETCH(int, goal);
    QFETCH(bool, reached);
    QFETCH(double, ring);
    ResultFixture f;
    QVERIFY(f.started);
    AppState::instance().setOnline(false);
    hubViewPack(QStringLiteral("A1"));
    hubViewCategory(3, "verbs");
    hubViewQuestions(1, 4, QStringLiteral("A1"), 3);
    // An invalid variant leaves the key out altogether. Storing its empty string would test an
    // unreadable goal instead of an absent one.
    if (stored.isValid())
        LocalDb::instance().setMeta(QStringLiteral("daily_question_goal"), stored.toString());
    f.setLocalUsed(used);
    TrainingHubPage *page = hubViewOpen(f);
    QCOMPARE(page->goalUsed(), used);
    QCOMPARE(page->goalTarget(), goal);
    auto *line = page->topArea()->findChild<QLabel *>(QStringLiteral("hubGoalLine"));
    QVERIFY(line);
    // A reached goal changes the whole sentence, so the numbers are expected only in the text for
    // an open goal.
    QCOMPARE(plain(line->text()),
        reached ? plain(textFor("train_goal_done"))
                : plain(textFor("train_goal_line", { { "n", used }, { "goal", goal } })));
    auto *goalRing = page->topArea()->findChild<ProgressRing *>(QStringLiteral("hubGoalRing"));
    QVERIFY(goalRing);
    QCOMPARE(goalRing->value(), ring);
}

// Topic 4 is the weakest although it has fewer wrong answers, 1 against 3. Its share of correct
// answers is lower: 4 of 5 is 80%, while 17 of 20 is 85%.
void PracticeHubViewTest::weakestChip()
{
    ResultFixture f;
    QVERIFY(f.started);
    f.server.on(QStringLiteral("categories"),
        Reply::ok(
            QJsonArray { hubViewServerTopic(3, "verbs", 30, 17, 3), hubViewServerTopic(4, "articles", 30, 4, 1) }));
    TrainingHubPage *page = hubViewOpen(f);
    QTRY_COMPARE(int(page->view()), int(HubView::main));
    QVERIFY(page->weakest());
    QCOMPARE(page->weakest()->id, qint64(4));
    auto *chip = page->topArea()->findChild<TopicChip *>(QStringLiteral("hubWeakestChip"));
    QVERIFY(chip);
    QCOMPARE(chip->label(), QStringLiteral("Topic 4"));
    // Totals of the server's topics: questions, mastered (their ok) and mistakes (their wrong).
    QStringList values;
    for (const QLabel *l : page->topArea()->findChildren<QLabel *>(QStringLiteral("hubStatValue")))
        values << l->text();
    // 30 + 30 questions, 17 + 4 correct and 3 + 1 incorrect. The three labels share one object
    // name, so their order within the page is part of the check.
    QCOMPARE(values, (QStringList { "60", "21", "4" }));
}

// Mixed practice without a pack draws on a server topic. Topic 3 has no questions, which leaves
// topic 4 as the only candidate and makes the outcome certain however the choice is made.
void PracticeHubViewTest::serverMixPicksATopicWithQuestions()
{
    ResultFixture f;
    QVERIFY(f.started);
    f.signIn();
    f.server.on(QStringLiteral("categories"),
        Reply::ok(QJsonArray { hubViewServerTopic(3, "verbs", 0), hubViewServerTopic(4, "articles", 6) }));
    // An empty question list makes the attempt end in a toast, so the request can be checked
    // without a quiz opening.
    f.server.on(QStringLiteral("questions"),
        Reply::ok(QJsonObject { { "questions", QJsonArray() },
            { "scope", QJsonObject { { "new", 0 }, { "wrong", 0 }, { "correct", 0 } } } }));
    TrainingHubPage *page = hubViewOpen(f);
    QTRY_VERIFY(page->mixButton());
    qvtest::tap(page->mixButton());
    QTRY_COMPARE(f.server.count(QStringLiteral("questions")), 1);
    // The only topic with questions, from the server, for the level.
    const auto asked = f.server.last(QStringLiteral("questions"));
    QCOMPARE(asked.queryValue(QStringLiteral("category")), QStringLiteral("4"));
    QCOMPARE(asked.queryValue(QStringLiteral("level")), QStringLiteral("A1"));
    QTRY_COMPARE(f.toasts(), QStringList { textFor("quiz_none_left") });
}

// A guest gets no podcasts, and citizenship opens from B1 on: A2 is still locked, B1 is not. With
// no mistakes the badge disappears and does not read [0].
void PracticeHubViewTest::links_data()
{
    QTest::addColumn<QString>("user"); // guest, or the user's level
    QTest::addColumn<QString>("learn");
    QTest::addColumn<int>("mistakes");
    QTest::addColumn<QStringList>("tiles");
    QTest::newRow("guest, German, downloaded, two mistakes")
        << "guest"
        << "de" << 2 << QStringList { "Mistakes[2]", "Shadowing", "Dictation", "Citizenship(L)" };
    QTest::newRow("signed in A2, no mistakes: podcasts, citizenship still locked")
        << "A2"
        << "de" << 0 << QStringList { "Mistakes", "Shadowing", "Dictation", "Podcasts", "Citizenship(L)" };
    QTest::newRow("signed in B1: citizenship open")
        << "B1"
        << "de" << 0 << QStringList { "Mistakes", "Shadowing", "Dictation", "Podcasts", "Citizenship" };
    QTest::newRow("a level outside A1..C1 counts as locked")
        << "X9"
        << "de" << 0 << QStringList { "Mistakes", "Shadowing", "Dictation", "Podcasts", "Citizenship(L)" };
}

// Tiles depend on the user's own level, while the rest of the hub depends on the level being
// practised. The test keeps the two apart.
void PracticeHubViewTest::links()
{
    QFETCH(QString, user);
    QFETCH(QString, learn);
    QFETCH(int, mistakes);
    QFETCH(QStringList, tiles);
    ResultFixture f;
    QVERIFY(f.started);
    if (user != QLatin1String("guest")) {
        // Token and user are set by hand here, because the level and learning language have to
        // come from the row.
        ApiClient::instance().setToken(QStringLiteral("tok"));
        AppState::instance().setUserAndNotify(QJsonObject { { "id", 7 }, { "level", user }, { "learn_lang", learn } });
    }
    AppState::instance().setOnline(false);
    hubViewPack(QStringLiteral("A1"));
    hubViewCategory(3, "verbs");
    hubViewQuestions(1, 4, QStringLiteral("A1"), 3);
    // Mistakes point at questions 1 and up, which exist because four were inserted above; a row
    // with more than four would need more questions.
    for (int i = 0; i < mistakes; ++i)
        LocalDb::instance().execute(
            QStringLiteral("INSERT INTO mistakes (question_id, chosen, source) VALUES (?, 0, 'solo')"), { i + 1 });
    TrainingHubPage *page = hubViewOpen(f);
    // A1 is the only pack, so the hub has to be on A1 whatever level the user has. The citizenship
    // lock must still follow the user's level.
    if (user != QLatin1String("guest"))
        AppState::instance().setCurrentLevel(QStringLiteral("A1"));
    page->rebuild();
    QCOMPARE(hubViewTileNames(page), tiles);
    // A locked tile opens its page all the same.
    LinkTile *last = page->linkTiles().last();
    // Citizenship is the last tile in each row, so this tap covers both the locked and the open
    // case.
    last->tap();
    QTRY_VERIFY(qobject_cast<CitizenshipHomePage *>(f.stack.currentWidget()));
    f.stack.closePage(f.stack.currentWidget());
    QTRY_COMPARE(f.stack.currentWidget(), page);
}

// Search, filter and sort all work on the same three topics: 3 has only correct answers, 4 only
// wrong ones and 5 none.
void PracticeHubViewTest::searchAndFilter()
{
    ResultFixture f;
    QVERIFY(f.started);
    f.server.on(QStringLiteral("categories"),
        Reply::ok(QJsonArray { hubViewServerTopic(3, "verbs", 10, 2, 0), hubViewServerTopic(4, "articles", 10, 0, 3),
            hubViewServerTopic(5, "idioms", 10, 0, 0) }));
    TrainingHubPage *page = hubViewOpen(f);
    QTRY_COMPARE(hubViewCardIds(page), (QStringList { "3", "4", "5" }));
    // The button's kind shows whether the list is narrowed or reordered: secondary while
    // everything is at its default, primary otherwise.
    QCOMPARE(page->filterButton()->kind(), BtnKind::secondary);
    QVERIFY(page->searchField()->edit()->isClearButtonEnabled());
    // Blanks around, other letter case: the trimmed text in any case. Typing builds the list
    // alone, not the whole page.
    const int builds = page->buildCount();
    page->searchField()->edit()->setText(QStringLiteral("  TOPIC 4 "));
    QTRY_COMPARE(hubViewCardIds(page), QStringList { "4" });
    QCOMPARE(page->buildCount(), builds);
    page->searchField()->edit()->setText(QStringLiteral("zzz"));
    QTRY_VERIFY(page->listArea()->findChild<MessagePanel *>(QStringLiteral("hubNone")));
    // The search has to be emptied first. It works together with the filter, and "zzz" would go on
    // hiding topic 4.
    page->searchField()->edit()->clear();
    // Filter and sort are plain fields of the state, so changed() must be emitted after setting
    // them for the list to follow.
    page->state()->filter = QStringLiteral("mistakes");
    Q_EMIT page->state()->changed();
    QTRY_COMPARE(hubViewCardIds(page), QStringList { "4" });
    QCOMPARE(page->filterButton()->kind(), BtnKind::primary);
    page->state()->filter = QStringLiteral("all");
    page->state()->sort = QStringLiteral("least");
    page->state()->descending = true;
    Q_EMIT page->state()->changed();
    // The untouched topic 5 comes last in this order, behind both topics that have answers.
    QTRY_COMPARE(hubViewCardIds(page), (QStringList { "4", "3", "5" }));
    // The filter is back at "all", so it is the changed sorting alone that keeps the button
    // primary.
    QCOMPARE(page->filterButton()->kind(), BtnKind::primary);
}

// The sheet works on the hub's own state: each choice shows in the list behind it while the sheet
// is still open, with no step to confirm.
void PracticeHubViewTest::filterSheetChangesTheList()
{
    ResultFixture f;
    QVERIFY(f.started);
    f.server.on(QStringLiteral("categories"),
        Reply::ok(
            QJsonArray { hubViewServerTopic(3, "verbs", 10, 2, 0), hubViewServerTopic(4, "articles", 10, 0, 3) }));
    TrainingHubPage *page = hubViewOpen(f);
    QTRY_COMPARE(hubViewCardIds(page), (QStringList { "3", "4" }));
    qvtest::tap(page->filterButton());
    // The sheet is looked up from the window, as it lies over the page as an overlay and is not
    // one of the page's children.
    QTRY_VERIFY(f.stack.window()->findChild<TopicFilterSheet *>());
    auto *sheet = f.stack.window()->findChild<TopicFilterSheet *>();
    QCOMPARE(sheet->filter(), QStringLiteral("all"));
    sheet->selectFilter(QStringLiteral("mistakes"));
    QTRY_COMPARE(hubViewCardIds(page), QStringList { "4" });
    QCOMPARE(page->state()->filter, QStringLiteral("mistakes"));
    sheet->reset();
    QTRY_COMPARE(hubViewCardIds(page), (QStringList { "3", "4" }));
    // Ends whatever overlay is still open, so none is left on the window when the fixture goes.
    for (ModalOverlay *o : ModalOverlay::openOn(f.stack.window()))
        o->finish();
}

// A tap on a card passes the topic and the level on to the subtopics page, here from the local
// pack alone.
void PracticeHubViewTest::topicOpensItsSubtopics()
{
    ResultFixture f;
    QVERIFY(f.started);
    AppState::instance().setOnline(false);
    hubViewPack(QStringLiteral("A1"));
    hubViewCategory(3, "verbs");
    hubViewQuestions(1, 4, QStringLiteral("A1"), 3);
    TrainingHubPage *page = hubViewOpen(f);
    QCOMPARE(page->topicCards().size(), 1);
    page->topicCards().first()->tap();
    QTRY_VERIFY(qobject_cast<TopicSubcategoriesPage *>(f.stack.currentWidget()));
    auto *sub = qobject_cast<TopicSubcategoriesPage *>(f.stack.currentWidget());
    QCOMPARE(sub->state()->topic().id, qint64(3));
    QCOMPARE(sub->state()->level(), QStringLiteral("A1"));
    // Coming back rebuilds the hub.
    const int builds = page->buildCount();
    f.stack.closePage(sub);
    QTRY_VERIFY(page->buildCount() > builds);
}

// Checks the two states in which the prompt must not start a download: as a guest, and signed in
// without a connection.
void PracticeHubViewTest::noPackPromptGuest()
{
    ResultFixture f;
    QVERIFY(f.started);
    int done = 0;
    auto *prompt = new NoPackPrompt([&done] { ++done; });
    f.stack.push(prompt);
    // The prompt starts its download only after its first frame. Running the event loop gives it
    // that chance, so the absence of requests below means something.
    QCoreApplication::processEvents();
    QCOMPARE(prompt->view(), NoPackPrompt::View::guest);
    QVERIFY(!prompt->preparing());
    QCOMPARE(plain(prompt->panel()->title()), plain(QStringLiteral("This part is for members")));
    QVERIFY(prompt->findChild<AppButton *>(QStringLiteral("noPackSignIn")));
    // No download was asked for.
    QCOMPARE(f.server.requests().size(), 0);
    QCOMPARE(done, 0);

    // Signed in but offline: the way to the offline packs screen, at once.
    f.signIn();
    // Offline is set before the second prompt is built, so it never has the conditions to begin a
    // download and goes straight to its button.
    AppState::instance().setOnline(false);
    auto *offline = new NoPackPrompt([] {});
    f.stack.push(offline);
    QCoreApplication::processEvents();
    QCOMPARE(offline->view(), NoPackPrompt::View::signedIn);
    QVERIFY(offline->findChild<AppButton *>(QStringLiteral("noPackAction")));
}

// Results are cut at 100 and rounded down: 2 of 3 is 66.7 and gives 66. A total of 0 means the
// size is unknown, so there is no percentage, which also avoids dividing by zero.
void PracticeHubViewTest::noPackPromptPercent_data()
{
    QTest::addColumn<qint64>("done");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<int>("percent"); // -1: none
    QTest::newRow("150 of 100") << qint64(150) << qint64(100) << 100;
    QTest::newRow("no total") << qint64(4000) << qint64(0) << -1;
    QTest::newRow("remainder dropped") << qint64(2) << qint64(3) << 66;
}

// percentOf() is static and needs neither fixture nor widget. An empty optional is turned into -1
// so that it fits the int column.
void PracticeHubViewTest::noPackPromptPercent()
{
    QFETCH(qint64, done);
    QFETCH(qint64, total);
    QFETCH(int, percent);
    PackProgress p;
    p.done = done;
    p.total = total;
    const std::optional<int> got = NoPackPrompt::percentOf(p);
    QCOMPARE(got.value_or(-1), percent);
}

// The prompt owns a running download, so a page that threw it away on each build would start the
// download over. The test rebuilds in the middle of one and looks for the same object.
void PracticeHubViewTest::mistakesPromptKeepsItsDownloadAcrossBuilds()
{
    ResultFixture f;
    QVERIFY(f.started);
    f.signIn();
    f.server.on(QStringLiteral("offline_pack"), Reply::fail(QStringLiteral("later"), 500).heldBack());
    auto *mistakes = new MistakesPage(false);
    f.stack.push(mistakes);
    QTRY_COMPARE(f.server.count(QStringLiteral("offline_pack")), 1);
    // A QPointer turns null when its object is deleted, so the later check notices if the rebuild
    // replaced the prompt.
    QPointer<NoPackPrompt> prompt = mistakes->findChild<NoPackPrompt *>();
    QVERIFY(prompt && prompt->preparing());
    // A build while the download runs (the app state changed) keeps the prompt and its download.
    mistakes->rebuild();
    QVERIFY(f.server.waitDelivered());
    QVERIFY(prompt);
    QCOMPARE(mistakes->findChild<NoPackPrompt *>(), prompt.data());
    // Still a single request: the rebuild neither repeated the download nor began a second one.
    QCOMPARE(f.server.count(QStringLiteral("offline_pack")), 1);
    QCOMPARE(f.server.releaseHeld(), 1);
    // The failed download leaves the way to the offline packs screen.
    QTRY_VERIFY(!prompt->preparing());
    QCOMPARE(prompt->view(), NoPackPrompt::View::signedIn);
}

void PracticeHubViewTest::noPackPromptDownloadsForASignedInLearner_data()
{
    QTest::addColumn<bool>("leave");
    QTest::newRow("stays: the owner rebuilds") << false;
    QTest::newRow("left during the download: nothing afterwards") << true;
}

// The reply is held so that leaving can happen in the middle of the download. In both rows the
// pack must end up installed; only the callback to the owner differs.
void PracticeHubViewTest::noPackPromptDownloadsForASignedInLearner()
{
    QFETCH(bool, leave);
    ResultFixture f;
    QVERIFY(f.started);
    f.signIn();
    // A question travels as a bare array of 21 values that are told apart by position. Dropping or
    // moving one of the nulls shifts everything behind it. The second value, 3, is the id of the
    // category sent along below.
    const QJsonArray row { 1, 3, QJsonValue(), "choice", "Frage 1", QJsonValue(), QJsonValue(), QJsonArray { "a", "b" },
        QJsonValue(), QJsonValue(), 1, QJsonValue(), QJsonValue(), QJsonValue(), QJsonValue(), QJsonValue(),
        QJsonValue(), QJsonValue(), QJsonValue(), QJsonValue(), 0 };
    // The row is wrapped in a QJsonValue so that it becomes one element of the list. Giving a
    // QJsonArray another one in braces can be taken as a copy by some compilers, which would
    // flatten it.
    f.server.on(QStringLiteral("offline_pack"),
        Reply::ok(QJsonObject { { "categories", QJsonArray { QJsonObject { { "id", 3 }, { "slug", "alltag" } } } },
                      { "questions", QJsonArray { QJsonValue(row) } }, { "vocab", QJsonArray() }, { "version", "v1" } })
            .heldBack());
    int done = 0;
    auto *prompt = new NoPackPrompt([&done] { ++done; });
    f.stack.push(prompt);
    // Right after its first frame it starts on the current level.
    QTRY_VERIFY(prompt->preparing());
    QCOMPARE(prompt->view(), NoPackPrompt::View::preparing);
    QTRY_COMPARE(f.server.count(QStringLiteral("offline_pack")), 1);
    QCOMPARE(f.server.last(QStringLiteral("offline_pack")).queryValue(QStringLiteral("level")), QStringLiteral("A1"));
    // Closing the page deletes the prompt, so its end is watched through a guarded pointer and the
    // raw one is not touched afterwards in that row.
    QPointer<NoPackPrompt> guard(prompt);
    if (leave)
        f.stack.closePage(prompt);
    // One held reply is released in both rows, so the request outlives the prompt that began it.
    QCOMPARE(f.server.releaseHeld(), 1);
    QTRY_VERIFY(PackManager::instance().downloadedLevels().contains(QStringLiteral("A1")));
    QVERIFY(f.server.waitDelivered());
    if (leave) {
        QTRY_VERIFY(!guard);
        // The callback must not run for a prompt that is gone, since what it refers to may be gone
        // as well.
        QCOMPARE(done, 0);
    } else {
        // Called once, as the owner rebuilds on it and a second call would build the page again
        // for nothing.
        QTRY_COMPARE(done, 1);
        QTRY_VERIFY(!prompt->preparing());
    }
}

// A download asked for offline is refused with a toast. The state must not stay busy, or the hub
// would be stuck in its preparing view.
void PracticeHubViewTest::offlineDownloadSaysWhatIsMissing()
{
    ResultFixture f;
    QVERIFY(f.started);
    f.signIn();
    AppState::instance().setOnline(false);
    // A pack of another level brings up the panel with its download button; with no pack at all
    // the prompt would stand there instead.
    hubViewPack(QStringLiteral("B1"));
    TrainingHubPage *page = hubViewOpen(f);
    QCOMPARE(int(page->view()), int(HubView::noPackPanel));
    auto *download = page->topArea()->findChild<AppButton *>(QStringLiteral("hubDownload"));
    QVERIFY(download);
    qvtest::tap(download);
    QTRY_COMPARE(f.toasts(), QStringList { textFor("nopack_body") });
    QVERIFY(!page->state()->busy);
    QCOMPARE(f.server.count(QStringLiteral("offline_pack")), 0);
}

// The class with Q_OBJECT is defined in a .cpp, so moc's output has to be included here, below the
// class. Without it the meta object, and with it the list of test slots, would be undefined at
// link time.
QV_TEST(PracticeHubViewTest)
#include "practice_hub_view_test.moc"
