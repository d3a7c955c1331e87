// The focus page, the readiness page and the activity history against the fake server.
#include "account/customize_profile_page.h"
#include "duels/duels_pages.h"
#include "home/activity_history_page.h"
#include "home/exam_readiness_page.h"
#include "home/focus_page.h"
#include "home_fixture.h"
#include "quiz/quiz_pages.h"
#include "social/social_pages.h"
#include "support/fake_plugins.h"
#include "ui/values/server_time.h"
#include "support/qv_test.h"
#include "ui/kit/avatars.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"
#include "ui/kit/future_loader.h"
#include "ui/kit/press_controls.h"
#include "ui/texts/text_lookup.h"
#include "ui/values/default_level.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <engine/channel_names.h>

using namespace hometest;

namespace {

// Text that does not parse gives an empty object and no error, so a slip in one of the literals
// shows up as missing data in the page.
QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// Each entry is there for one section of the focus page. The category rated 42.5 is weak, the one
// rated 80 is a strength, and the one with 0 attempts is untried. The second subcategory has no
// category_id, so its card has nothing to open.
QJsonObject focusRecord()
{
    return json(R"({"aspect_ratings":[
        {"category_id":3,"name_fa":"گرامر","icon":"grammar","color":"#FB7185","attempts":9,"rating":42.5},
        {"category_id":4,"name_fa":"واژه","icon":"vocab","attempts":20,"rating":80},
        {"category_id":5,"name_fa":"شنیدن","attempts":0}],
        "subcategories":[{"category_id":3,"category_name_fa":"گرامر","subcategory":"حروف","subcategory_en":"Articles",
                          "accuracy":40,"correct":2,"total":5},
                         {"category_name_fa":"بی‌شناسه","subcategory":"یتیم","accuracy":10,"correct":1,"total":9}]})");
}

// The target level B1 has 10 attempts and B2 only 2, so changing the target changes the outcome.
// Two of the five aspects have attempts, which is 40 percent.
QJsonObject readinessRecord()
{
    return json(R"({"level":"B1","overall_rating":70,
        "level_breakdown":[{"level":"B1","attempts":10,"accuracy":60},{"level":"B2","attempts":2,"accuracy":90}],
        "aspect_ratings":[{"attempts":3},{"attempts":1},{"attempts":0},{"attempts":0},{"attempts":0}]})");
}

QString labelOf(QWidget *root, const char *name)
{
    return labelText(root, name);
}

} // namespace

// Each test has its own fixture, but the language code and the online flag are global, so the
// tests that change them set them back at the end. Most tests work without signing in; those that
// need a learner, a stored record or downloaded packs set these up before opening the page.
class FocusHistoryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void focusSections();
    void focusWithoutPack();
    void focusLevelChoice();
    void focusEmbeddedHasNoRefresh();
    void focusPersianBadge();
    void readinessScoreAndTabs();
    void readinessOfflineWithToken();
    void readinessStoredCopy();
    void readinessShare_data();
    void readinessShare();
    void readinessShareFails();
    void readinessNothingPractised();
    void historyGuest();
    void historyInitialTab_data();
    void historyInitialTab();
    void historyLists();
    void rematch_data();
    void rematch();
    void roomsFailSilently();
    void historyErrorAndRetry();
};

// Matches the sections to the entries of focusRecord(): one weak category, one subcategory that
// can be tapped, one that cannot, and one untried tile. With weak entries present, the note that
// all is strong must not appear.
void FocusHistoryTest::focusSections()
{
    HomeFixture f;
    f.server.on("progress", Reply::ok(focusRecord()));
    auto *page = f.open(new FocusPage(false));
    // data() stays empty until the progress answer has been taken in, and the sections are looked
    // up after that.
    QTRY_VERIFY(page->state()->data().has_value());
    QCOMPARE(page->findChildren<QWidget *>(QStringLiteral("weakCategory")).size(), 1);
    QCOMPARE(page->findChildren<QWidget *>(QStringLiteral("weakSubcategory")).size(), 1);
    QCOMPARE(page->findChildren<QWidget *>(QStringLiteral("weakSubcategoryInert")).size(), 1);
    QCOMPARE(page->findChildren<QWidget *>(QStringLiteral("untriedTile")).size(), 1);
    QVERIFY(page->findChild<QWidget *>(QStringLiteral("focusMistakes")));
    QVERIFY(page->findChild<QWidget *>(QStringLiteral("focusStrength")));
    QVERIFY(!page->findChild<QWidget *>(QStringLiteral("focusAllStrong")));
    // The rating as received.
    QVERIFY(page->findChild<QLabel *>(QStringLiteral("weakCategoryLine"))->text().contains(QStringLiteral("42.5")));
    // A card without a category does nothing.
    auto *inert = qobject_cast<PressScale *>(page->findChild<QWidget *>(QStringLiteral("weakSubcategoryInert")));
    // The cast also gives null for a missing widget, but the count above has already shown that
    // the inert card exists. Null here therefore means that it is not a pressable control.
    QVERIFY(!inert);
    QVERIFY(page->findChild<QWidget *>(QStringLiteral("focusRefresh")));
}

// No pack is added to the fixture, so there is no downloaded level to practise. The tap must end
// in a toast, with the same page on top and no practice recorded.
void FocusHistoryTest::focusWithoutPack()
{
    HomeFixture f;
    f.server.on("progress", Reply::ok(focusRecord()));
    auto *page = f.open(new FocusPage(false));
    QTRY_VERIFY(page->state()->data().has_value());
    // Remembered before the tap, so the check afterwards shows that nothing was opened over it.
    QWidget *before = f.navigator->top();
    tapSettled(page->findChild<QWidget *>(QStringLiteral("weakCategory")));
    QTRY_VERIFY(f.toasts().contains(textFor("nopack_title")));
    QCOMPARE(f.navigator->top(), before);
    QVERIFY(!page->state()->lastPractice());
}

// Two packs are needed for the choice to matter: with a single one, the practice would use it
// whatever was selected.
void FocusHistoryTest::focusLevelChoice()
{
    HomeFixture f;
    f.addPack(QStringLiteral("A1"));
    f.addPack(QStringLiteral("A2"));
    f.server.on("progress", Reply::ok(focusRecord()));
    auto *page = f.open(new FocusPage(false));
    QTRY_VERIFY(page->state()->data().has_value());
    FocusPageState *s = page->state();
    s->selectLevel(QStringLiteral("A2"));
    tapSettled(page->findChild<QWidget *>(QStringLiteral("weakSubcategory")));
    // On failure the message lists the toasts and the downloaded levels, which tells a missing
    // pack apart from a tap that did nothing.
    QTRY_VERIFY2(s->lastPractice().has_value(), qPrintable(f.toasts().join(" | ") + " levels " + FocusPageState::downloadedLevels().join(",")));
    QCOMPARE(s->lastPractice()->level, QStringLiteral("A2"));
    // QCOMPARE wants both sides to have the same type, hence the qint64 here and the optional
    // string below.
    QCOMPARE(s->lastPractice()->categoryId, qint64(3));
    // The subcategory stays the server's own Persian key, while the title takes the English name
    // from subcategory_en. Passing the translated name as the key would no longer match the
    // record.
    QCOMPARE(s->lastPractice()->subcategory, std::optional<QString>(QStringLiteral("حروف")));
    QCOMPARE(s->lastPractice()->title, QStringLiteral("Articles"));
    f.navigator->popToFirst();
    // A level no longer downloaded gives way to the default of those that are.
    s->selectLevel(QStringLiteral("B1"));
    // The expected level is worked out by the same rule from A1 and A2, so the test does not fix
    // which of the two is the default.
    QCOMPARE(s->currentLevel(FocusPageState::downloadedLevels()),
        pickDefaultLevel(QStringList { QStringLiteral("A1"), QStringLiteral("A2") }));
}

// Same record as in focusSections, only the embedded flag differs, so the missing refresh control
// is due to that flag alone.
void FocusHistoryTest::focusEmbeddedHasNoRefresh()
{
    HomeFixture f;
    f.server.on("progress", Reply::ok(focusRecord()));
    auto *page = f.open(new FocusPage(true));
    QTRY_VERIFY(page->state()->data().has_value());
    QVERIFY(page->embedded());
    QVERIFY(!page->findChild<QWidget *>(QStringLiteral("focusRefresh")));
}

// Checks that numbers follow the language: an accuracy of 40 appears in Persian digits with the
// Persian percent sign, and "correct" 2 with "total" 5 becomes "2 of 5" in Persian.
void FocusHistoryTest::focusPersianBadge()
{
    HomeFixture f;
    // Set before the page opens, so its texts are built in Persian from the start.
    setUiLanguageCode(QStringLiteral("fa"));
    f.server.on("progress", Reply::ok(focusRecord()));
    auto *page = f.open(new FocusPage(false));
    QTRY_VERIFY(page->state()->data().has_value());
    QWidget *badge = page->findChild<QWidget *>(QStringLiteral("accuracyBadge"));
    QVERIFY(badge);
    QCOMPARE(badge->accessibleName(), QStringLiteral("۴۰٪"));
    QVERIFY(page->findChild<ClampedText *>(QStringLiteral("weakSubcategoryLine"))->text().endsWith(QStringLiteral("۲ از ۵")));
    // The language outlives the fixture's page, so it is put back for the tests that expect
    // English texts.
    setUiLanguageCode(QStringLiteral("en"));
}

// Walks through both targets on one record. B1, with 10 attempts, scores 66 and shows no hint; B2,
// with only 2, brings up the hint.
void FocusHistoryTest::readinessScoreAndTabs()
{
    HomeFixture f;
    f.server.on("progress", Reply::ok(readinessRecord()));
    auto *page = f.open(new ExamReadinessPage);
    QTRY_COMPARE(page->loader()->showing(), LoaderView::Showing::content);
    // Nobody has chosen a target yet, so it comes from the record's own "level".
    QCOMPARE(page->state()->targetLevel(), std::optional<QString>(QStringLiteral("B1")));
    QCOMPARE(page->shownResult()->score, 66);
    QCOMPARE(labelOf(page, "readinessVerdict"), plain(textFor("w_readiness_verdict_close")));
    QVERIFY(!page->findChild<QWidget *>(QStringLiteral("readinessHint")));
    // Taken before the target changes, so the comparison below proves that the switch sent no new
    // request.
    const int requests = f.server.count("progress");
    // Another target: computed again from the same record.
    page->state()->setTargetLevel(QStringLiteral("B2"));
    QTRY_VERIFY(page->findChild<QWidget *>(QStringLiteral("readinessHint")));
    QCOMPARE(f.server.count("progress"), requests);
    QCOMPARE(labelOf(page, "readinessScoreLine"), plain(textFor("w_readiness_score_label")) + QStringLiteral(" · B2"));
    QStringList values;
    for (QLabel *l : page->findChildren<QLabel *>(QStringLiteral("factorValue")))
        values << l->text();
    // Comparing the whole list fixes the number of factors and their order as well. The middle
    // factor has no figure for B2 and must show a dash, not 0%.
    QCOMPARE(values, (QStringList { "40%", "—", "40%" }));
}

// The app is known to be offline before the page opens, and that decides the view. Neither the
// stored record nor the answer waiting on the server may be used.
void FocusHistoryTest::readinessOfflineWithToken()
{
    HomeFixture f;
    f.signIn();
    writeApiCache(QStringLiteral("progress"), readinessRecord());
    AppState::instance().setOnline(false);
    f.server.on("progress", Reply::ok(readinessRecord()));
    auto *page = f.open(new ExamReadinessPage);
    // Compared without waiting: the page has to settle on this view as it opens, since no request
    // is sent that could change it later.
    QCOMPARE(page->loader()->showing(), LoaderView::Showing::onlineOnly);
    QCOMPARE(f.server.count("progress"), 0);
    // The online flag belongs to the global app state and would otherwise still be off for the
    // next test.
    AppState::instance().setOnline(true);
}

// The opposite case to the offline test: the app counts as online, but the request fails with a
// 500. Now the stored record is shown, and the score of 66 proves that it was read.
void FocusHistoryTest::readinessStoredCopy()
{
    HomeFixture f;
    f.signIn();
    writeApiCache(QStringLiteral("progress"), readinessRecord());
    f.server.on("progress", Reply::fail(QStringLiteral("boom"), 500));
    auto *page = f.open(new ExamReadinessPage);
    QTRY_COMPARE(page->loader()->showing(), LoaderView::Showing::content);
    QCOMPARE(page->shownResult()->score, 66);
}

// The last line of the shared text is compared in full, so for a guest the link must end right
// after "ref=", with no id such as 0 behind it.
void FocusHistoryTest::readinessShare_data()
{
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<QString>("lastLine");
    QTest::newRow("learner") << true << "/register?ref=7";
    QTest::newRow("guest") << false << "/register?ref=";
}

void FocusHistoryTest::readinessShare()
{
    QFETCH(bool, signedIn);
    QFETCH(QString, lastLine);
    HomeFixture f;
    // Takes the place of the platform's share function and records each call. It has to exist
    // before the button is tapped.
    qvtest::FakePlatform platform;
    if (signedIn)
        f.signIn();
    f.server.on("progress", Reply::ok(readinessRecord()));
    auto *page = f.open(new ExamReadinessPage);
    QTRY_COMPARE(page->loader()->showing(), LoaderView::Showing::content);
    tapSettled(page->findChild<QWidget *>(QStringLiteral("readinessShare")));
    QTRY_COMPARE(platform.shared().size(), 1);
    const QStringList lines = platform.shared().first().value(QStringLiteral("text")).toString().split(u'\n');
    // Title, score line and link, in this order. A line break inside one of the texts would change
    // the count and fail here.
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(0), textFor("w_readiness_share_title", { { "pct", "66" }, { "level", "B1" } }));
    QCOMPARE(lines.at(1), QStringLiteral("66% · ") + textFor("w_readiness_share_subtitle") + QStringLiteral(" · B1"));
    // The address comes from the API client's site base, so the link follows whatever server the
    // app is set to.
    QCOMPARE(lines.at(2), ApiClient::instance().siteBaseUrl() + lastLine);
    QTRY_VERIFY(f.toasts().contains(textFor("w_readiness_shared_toast")));
}

void FocusHistoryTest::readinessShareFails()
{
    HomeFixture f;
    qvtest::FakePlatform platform;
    // Only the next share call fails, so this must be set before the tap. The failure has to reach
    // the page as the failed toast, without the success toast beside it.
    platform.failNext(engine::channels::share::kChannel, engine::channels::share::kShare, QStringLiteral("failed"));
    f.server.on("progress", Reply::ok(readinessRecord()));
    auto *page = f.open(new ExamReadinessPage);
    QTRY_COMPARE(page->loader()->showing(), LoaderView::Showing::content);
    tapSettled(page->findChild<QWidget *>(QStringLiteral("readinessShare")));
    QTRY_VERIFY(f.toasts().contains(textFor("w_readiness_share_failed")));
    QVERIFY(!f.toasts().contains(textFor("w_readiness_shared_toast")));
}

// The level shows 9 attempts, yet the only aspect has 0. The aspects decide whether anything was
// practised, so the page shows the empty note and no score card.
void FocusHistoryTest::readinessNothingPractised()
{
    HomeFixture f;
    f.server.on("progress", Reply::ok(json(R"({"level":"A2","level_breakdown":[{"level":"A2","attempts":9,"accuracy":50}],
        "aspect_ratings":[{"attempts":0}]})")));
    auto *page = f.open(new ExamReadinessPage);
    QTRY_COMPARE(page->loader()->showing(), LoaderView::Showing::content);
    QVERIFY(page->findChild<QWidget *>(QStringLiteral("readinessNone")));
    QVERIFY(!page->findChild<QWidget *>(QStringLiteral("readinessScoreCard")));
}

// Without signing in there is no learner to show, so the profile and stats cards are absent, while
// the customize button and the tabs remain.
void FocusHistoryTest::historyGuest()
{
    HomeFixture f;
    f.server.on("history", Reply::ok(QJsonObject { { "solo", QJsonArray() } }));
    auto *page = f.open(new ActivityHistoryPage(QStringLiteral("solo")));
    // partnerRooms() stays empty until the rooms have been dealt with, whether they loaded or not.
    // These tests use it as the sign that loading is over.
    QTRY_VERIFY(page->state()->partnerRooms().has_value());
    QVERIFY(!page->findChild<QWidget *>(QStringLiteral("profileCard")));
    QVERIFY(!page->findChild<QWidget *>(QStringLiteral("statsCard")));
    QVERIFY(page->findChild<QWidget *>(QStringLiteral("customizeButton")));
    QVERIFY(page->findChild<QWidget *>(QStringLiteral("tab_match")));
    QVERIFY(page->findChild<QWidget *>(QStringLiteral("soloEmpty")));
}

// Only known tab names are taken over; an unknown or empty one falls back to "solo".
void FocusHistoryTest::historyInitialTab_data()
{
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QString>("tab");
    QTest::newRow("sprechen") << "sprechen" << "sprechen";
    QTest::newRow("match") << "match" << "match";
    QTest::newRow("other") << "anything" << "solo";
    QTest::newRow("empty") << "" << "solo";
}

void FocusHistoryTest::historyInitialTab()
{
    QFETCH(QString, initial);
    QFETCH(QString, tab);
    HomeFixture f;
    auto *page = f.open(new ActivityHistoryPage(initial));
    // Compared without waiting and with no server answers set: the tab is fixed when the page is
    // made, before any data arrives.
    QCOMPARE(page->state()->tab(), tab);
    // The buttons are named "tab_" plus the tab's name, and the right one must also be marked as
    // selected.
    QCOMPARE(page->findChild<QWidget *>(QStringLiteral("tab_") + tab)->property("selected").toBool(), true);
}

// Goes through the three tabs with one set of answers: solo rows first, then a match opened and
// closed again, then the partner rooms.
void FocusHistoryTest::historyLists()
{
    HomeFixture f;
    // The cards at the top take their points, wins and title from this signed-in learner, not from
    // the history answer.
    f.signIn({ { "name", "Sara" }, { "email", "sara@example.com" }, { "title", "Bücherwurm" }, { "points", 120 },
        { "wins", 4 }, { "avatar", "fox" }, { "frame", "gold" } });
    // The first solo entry has a total of 0 and a date with a time; the second has 17 of 20 and a
    // bare date. Both forms must give a row.
    f.server.on("history", Reply::ok(json(R"({"solo":[{"category_name_fa":"گرامر","level":"A2","created_at":"2024-05-01 18:20:11",
            "correct":0,"total":0,"points":0},{"category_name_fa":"واژه","level":"A1","created_at":"2024-05-02","correct":17,"total":20,"points":9}],
        "matches":[{"id":12,"outcome":"draw","opponent_name":"Ali","opponent_level":"B1","opponent_level_lang":"de",
            "created_at":"2024-05-01 10:00:00","your_score":3,"opponent_score":3}]})")));
    // The first room has no partner yet, the second has one. The two rows below differ only
    // because of that.
    f.server.on("sprechen_partner_my_rooms", Reply::ok(json(R"({"total":2,"recent":[{"id":5,"level":"A2","status":"open"},
        {"id":6,"level":"B1","status":"active","partner":{"id":44,"name":"Mina","avatar":"owl"}}]})")));
    auto *page = f.open(new ActivityHistoryPage(QStringLiteral("solo")));
    QTRY_VERIFY(page->state()->partnerRooms().has_value());
    QVERIFY(page->findChild<QWidget *>(QStringLiteral("profileCard")));
    QCOMPARE(labelOf(page, "statPoints"), QStringLiteral("120"));
    QCOMPARE(labelOf(page, "statWins"), QStringLiteral("4"));
    QCOMPARE(labelOf(page, "profileTitle"), QStringLiteral("Bücherwurm"));
    auto scores = page->findChildren<QLabel *>(QStringLiteral("soloScore"));
    QCOMPARE(scores.size(), 2);
    QCOMPARE(scores.at(0)->text(), QStringLiteral("0 of 0"));
    // A total of 0 must not upset the colour: 0 of 0 gets the low one, while 17 of 20, which is 85
    // percent, gets the other.
    QCOMPARE(scores.at(0)->palette().color(QPalette::WindowText).name(), QStringLiteral("#fb7185"));
    QCOMPARE(scores.at(1)->palette().color(QPalette::WindowText).name(), QStringLiteral("#58cc02"));
    // The time of day is dropped; 2024-05-01 18:20:11 shows as 1 May.
    QCOMPARE(page->findChildren<QLabel *>(QStringLiteral("soloDate")).at(0)->text(), localDateText(QDate(2024, 5, 1)));

    tapSettled(page->findChild<QWidget *>(QStringLiteral("tab_match")));
    QTRY_COMPARE(page->state()->tab(), QStringLiteral("match"));
    auto *pill = page->findChild<QWidget *>(QStringLiteral("outcomePill"));
    QCOMPARE(pill->accessibleName(), textFor("w_match_outcome_draw"));
    // A tap beside the rematch button opens the match itself.
    auto *matchRow = page->findChild<QWidget *>(QStringLiteral("matchRow"));
    QTest::mouseClick(matchRow, Qt::LeftButton, {}, QPoint(matchRow->width() / 2, matchRow->height() / 2));
    QTRY_VERIFY(qobject_cast<MatchPage *>(f.navigator->top()));
    QCOMPARE(qobject_cast<MatchPage *>(f.navigator->top())->matchId(), 12);
    f.navigator->pop();
    // The cast gives both sides the same pointer type, which QCOMPARE needs. The wait matters
    // because the next tap goes to this page.
    QTRY_COMPARE(f.navigator->top(), static_cast<QWidget *>(page));

    tapSettled(page->findChild<QWidget *>(QStringLiteral("tab_sprechen")));
    QTRY_COMPARE(page->state()->tab(), QStringLiteral("sprechen"));
    const auto names = page->findChildren<ClampedText *>(QStringLiteral("partnerName"));
    QCOMPARE(names.size(), 2);
    // Without a partner the row shows the waiting label, and its avatar has "?" for an initial.
    // With one it shows the name, and the avatar leads to the profile.
    QCOMPARE(names.at(0)->text(), textFor("w_sprechen_partner_waiting_label"));
    QCOMPARE(names.at(1)->text(), QStringLiteral("Mina"));
    const auto avatars = page->findChildren<UserAvatar *>(QStringLiteral("partnerAvatar"));
    QCOMPARE(avatars.at(0)->initial(), QStringLiteral("?"));
    QVERIFY(avatars.at(1)->opensProfile());
    QCOMPARE(page->findChild<StatPill *>(QStringLiteral("roomsTotal"))->text(), QStringLiteral("2"));
    // The rows keep the server's order, so the second row is the room with id 6.
    tapSettled(page->findChildren<QWidget *>(QStringLiteral("roomRow")).at(1));
    QTRY_VERIFY(qobject_cast<SpeakingPartnerRoomPage *>(f.navigator->top()));
    QCOMPARE(qobject_cast<SpeakingPartnerRoomPage *>(f.navigator->top())->roomId(), 6);
}

// In the opened column a positive number is the match expected on top, 0 means that the request is
// sent but no page opens, and -1 means that not even the request is sent.
void FocusHistoryTest::rematch_data()
{
    QTest::addColumn<int>("matchId");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("opened");
    QTest::newRow("answered id") << 12 << QByteArray(R"({"match_id":99})") << 99;
    QTest::newRow("answer without id") << 12 << QByteArray(R"({"ok":true})") << 0;
    QTest::newRow("answer id 0") << 12 << QByteArray(R"({"match_id":0})") << 0;
    QTest::newRow("no match id") << 0 << QByteArray(R"({"match_id":99})") << -1;
}

void FocusHistoryTest::rematch()
{
    QFETCH(int, matchId);
    QFETCH(QByteArray, answer);
    QFETCH(int, opened);
    HomeFixture f;
    f.signIn();
    QJsonObject match { { "outcome", "win" }, { "opponent_name", "Ali" }, { "your_score", 5 }, { "opponent_score", 2 } };
    // For the row with 0 the key is left out altogether, so the page meets a match without an id
    // and not one whose id is 0.
    if (matchId > 0)
        match.insert("id", matchId);
    f.server.on("history", Reply::ok(QJsonObject { { "matches", QJsonArray { match } } }));
    f.server.on("rematch", Reply::ok(QJsonDocument::fromJson(answer).object()));
    auto *page = f.open(new ActivityHistoryPage(QStringLiteral("match")));
    QTRY_VERIFY(page->state()->partnerRooms().has_value());
    tapSettled(page->findChild<QWidget *>(QStringLiteral("rematchButton")));
    if (opened < 0) {
        // No id: nothing is asked and nothing opens.
        QVERIFY(f.server.waitDelivered());
        QCOMPARE(f.server.count("rematch"), 0);
        QCOMPARE(f.navigator->top(), static_cast<QWidget *>(page));
        return;
    }
    // The toast confirms that the rematch was sent, so it is expected even when the answer brings
    // no usable id. The long message shows the toasts, the top page and the request count if it
    // never comes.
    QTRY_VERIFY2(f.toasts().contains(textFor("match_rematch_sent")), qPrintable(f.toasts().join(" | ") + " top " + f.navigator->top()->metaObject()->className() + " n " + QString::number(f.server.count("rematch"))));
    // The request names the old match, 12, whereas the page that opens belongs to the new one from
    // the answer, 99.
    QCOMPARE(f.server.last("rematch").json().value("match_id").toInt(), matchId);
    if (opened > 0) {
        QTRY_VERIFY(qobject_cast<MatchPage *>(f.navigator->top()));
        QCOMPARE(qobject_cast<MatchPage *>(f.navigator->top())->matchId(), opened);
    } else {
        // An id of 0 is handled like a missing one: the history stays on top.
        QCOMPARE(f.navigator->top(), static_cast<QWidget *>(page));
    }
}

// Failed rooms end as an empty list: partnerRooms() still gets a value, the pill shows 0, and the
// user is not bothered with a toast.
void FocusHistoryTest::roomsFailSilently()
{
    HomeFixture f;
    f.server.on("history", Reply::ok(QJsonObject()));
    f.server.on("sprechen_partner_my_rooms", Reply::fail(QStringLiteral("boom"), 500));
    auto *page = f.open(new ActivityHistoryPage(QStringLiteral("sprechen")));
    QTRY_VERIFY(page->state()->partnerRooms().has_value());
    QVERIFY(page->findChild<QWidget *>(QStringLiteral("roomsEmpty")));
    QCOMPARE(page->findChild<StatPill *>(QStringLiteral("roomsTotal"))->text(), QStringLiteral("0"));
    QVERIFY(f.toasts().isEmpty());
}

// A failed history shows the error view but must not stop the rooms from being loaded.
void FocusHistoryTest::historyErrorAndRetry()
{
    HomeFixture f;
    f.server.on("history", Reply::fail(QStringLiteral("boom"), 500));
    auto *page = f.open(new ActivityHistoryPage(QStringLiteral("solo")));
    QTRY_VERIFY(page->findChild<ErrorView *>());
    // The rooms are asked for whatever the history gave.
    QTRY_COMPARE(f.server.count("sprechen_partner_my_rooms"), 1);
    // Replaces the failing answer for the same name, so it has to be in place before load() runs
    // again.
    f.server.on("history", Reply::ok(QJsonObject { { "solo", QJsonArray() } }));
    // The load is started on the state directly and not through a button. The empty solo list
    // afterwards shows that a good answer replaces the error view.
    auto loading = page->state()->load();
    QTRY_VERIFY(page->findChild<QWidget *>(QStringLiteral("soloEmpty")));
}

// As the test class is defined in a .cpp, the moc output has to be included after it.
QV_TEST(FocusHistoryTest)
#include "focus_history_test.moc"
