// Screenshots of every phase of the match page in fa, en and de (light and one dark), written to
// build/screens/match_<screen>_<lang>.png for a look by eye.
#include "match_fixture.h"

#include "duels/category_wheel.h"
#include "duels/match_history_page.h"
#include "support/qv_test.h"
#include "ui/kit/app_button.h"
#include "ui/learning/quiz_controls/quiz_help_controls.h"
#include "ui/theme/palette.h"

#include <QFileInfo>

using namespace matchtest;

namespace {

// Builds the server state that brings the page to one screen. A shared base (an etag of its own,
// three finished rounds, current round 3, two unread chat messages) is laid down first, then the
// branch for the screen name overwrites what differs. A name without a branch gets the plain base,
// so a new screen in screens_data needs a branch here or a mapping in screens().
QJsonObject galleryState(const QString &screen)
{
    QJsonObject s = matchState("g_" + screen);
    const QJsonObject fill {{"id", 202}, {"q_type", "fill"}, {"level", "A1"}, {"prompt_de", "Ich ___ heute sehr müde."},
                            {"prompt_en", "I am very tired today."}, {"prompt_fa", "من امروز خیلی خسته‌ام."}};
    const QJsonObject order {{"id", 203}, {"q_type", "order"}, {"level", "A2"},
                             {"tiles", QJsonArray {"Ich", "gehe", "heute", "ins", "Kino"}}};
    QJsonObject clockQ = choice(204, {"halb vier", "Viertel nach drei", "halb drei", "vier Uhr"});
    clockQ.insert("prompt_de", "Wie spät ist es?");
    clockQ.insert("prompt_en", "What time is it?");
    clockQ.insert("prompt_fa", "ساعت چند است؟");
    // 15:30 is "halb vier", the option at index 0, which is also the correct_index the answer
    // route sends.
    clockQ.insert("clock_hour", 15);
    clockQ.insert("clock_minute", 30);
    QJsonObject choiceQ = choice(201, {"سگ", "گربه", "موش", "پرنده"});
    choiceQ.insert("options_en", QJsonArray {"dog", "cat", "mouse", "bird"});
    choiceQ.insert("options_de", QJsonArray {"Hund", "Katze", "Maus", "Vogel"});
    // The round_index values matter beyond the picture: the history rows of screens() open round 0
    // as a quiz and round 1 as a race, and the match_round_detail route answers by that index.
    const QJsonArray history {
        QJsonObject {{"round_index", 0}, {"you", QJsonArray {true, true, false}}, {"opponent", QJsonArray {true, false, false}},
                     {"category_name_fa", "غذا"}},
        QJsonObject {{"round_index", 1}, {"you", QJsonArray {true}}, {"opponent", QJsonArray {false}}, {"game", "search"}},
        QJsonObject {{"round_index", 2}, {"you", QJsonArray {false, true}}, {"opponent", QJsonArray {true, true}},
                     {"category_name_fa", "سفر"}}};
    s.insert("history", history);
    s.insert("current_round", 3);
    s.insert("unread_chat_count", 2);
    if (screen == "invite_received" || screen == "invite_sent") {
        s.insert("invite_pending", true);
        // 5 is the signed-in learner of the fixture and 9 the opponent, so the same pending
        // invitation shows its sender's side or its receiver's side.
        s.insert("invited_by", screen == "invite_sent" ? 5 : 9);
    } else if (screen == "intro" || screen == "catchup") {
        // The two screens share their questions and differ in the answered count. With 1 the
        // server knows an answer that the cleared local progress does not, which brings the
        // catch-up panel after the introduction.
        s.insert("round", round(3, {choiceQ, fill, order}, screen == "catchup" ? 1 : 0));
    } else if (screen == "choice" || screen == "choice_feedback") {
        s.insert("round", round(3, {choiceQ, fill, order}));
    } else if (screen == "fill_feedback") {
        s.insert("round", round(3, {fill, choiceQ, order}));
    } else if (screen == "order_feedback") {
        s.insert("round", round(3, {order, fill, choiceQ}));
    } else if (screen == "clock") {
        s.insert("round", round(3, {clockQ, fill, order}));
    } else if (screen == "wheel") {
        s.insert("your_turn_to_pick", true);
        s.insert("used_category_ids", QJsonArray {2});
    } else if (screen == "waiting_join") {
        s.remove("opponent");
        s.insert("history", QJsonArray {});
    } else if (screen == "waiting_answers") {
        // No questions left and three answers counted: the learner is through and the opponent is
        // not. The race branch below also has no questions, but its count is 0 and it names a
        // game.
        s.insert("round", round(3, {}, 3));
    } else if (screen == "race") {
        QJsonObject r = round(3, {}, 0);
        r.insert("game", "rain");
        s.insert("round", r);
    } else if (screen == "win" || screen == "draw" || screen == "forfeit") {
        s.insert("status", "finished");
        // A draw is a finished match with a null winner and 3:3. The win and the forfeit both have
        // winner 5 and 4:3; the forfeit adds who gave up, here the opponent.
        s.insert("winner_id", screen == "draw" ? QJsonValue(QJsonValue::Null) : QJsonValue(5));
        s.insert("you", player(5, "Sara", screen == "draw" ? 3 : 4));
        s.insert("opponent", player(9, "Reza Karimi", 3));
        s.insert("your_missed_ids", QJsonArray {11, 12});
        if (screen == "forfeit")
            s.insert("forfeited_by", 9);
    }
    return s;
}

} // namespace

class MatchGalleryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void screens_data();
    void screens();
};

// QtTest calls this after each data row, failed ones included. Brightness and language are global
// and the fixture's destructor leaves them alone, so without this a dark or Persian row would
// carry over into the next test.
void MatchGalleryTest::cleanup()
{
    setThemeBrightness(ThemeBrightness::light);
    setUiLanguageCode("en");
}

// 18 screens in three languages give 54 light rows, and the three dark ones below make 57. The
// screen name is more than a label: it selects the state, the steps taken in screens() and the
// file name.
void MatchGalleryTest::screens_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("dark");
    for (const char *screen : {"invite_received", "invite_sent", "intro", "catchup", "choice", "choice_feedback",
                               "fill_feedback", "order_feedback", "clock", "wheel", "waiting_join", "waiting_answers", "race",
                               "win", "draw", "forfeit", "history_quiz", "history_race"})
        for (const char *lang : {"fa", "en", "de"})
            QTest::addRow("%s %s", screen, lang) << QString(screen) << QString(lang) << false;
    QTest::addRow("choice_feedback fa dark") << "choice_feedback" << "fa" << true;
    QTest::addRow("wheel fa dark") << "wheel" << "fa" << true;
    QTest::addRow("win en dark") << "win" << "en" << true;
}

// Each row gets a fresh fixture, opens the page on the row's state, drives it to the wanted screen
// through the page's state object or a button, then freezes and paints it. The result is meant for
// the eye: the test itself fails when a step does not come about or the picture file is empty, not
// when the look changes.
void MatchGalleryTest::screens()
{
    QFETCH(QString, screen);
    QFETCH(QString, lang);
    QFETCH(bool, dark);
    MatchFixture f(true, lang);
    QVERIFY(f.started);
    setThemeBrightness(dark ? ThemeBrightness::dark : ThemeBrightness::light);
    f.server.on("me", Reply::ok(QJsonObject {{"id", 5}}));
    // This replaces the fixture's answer route. The fill answer is judged right, the choice and
    // the order answer wrong, so both kinds of feedback get a picture. The lambda refers to the
    // local screen, which is declared before the fixture and therefore outlives its server.
    f.server.on("match_answer", [&screen](const qvtest::FakeApiServer::Request &) {
        const bool right = screen == "fill_feedback";
        return Reply::ok(QJsonObject {{"is_correct", right}, {"correct_index", 0}, {"correct_text", "Ich gehe heute ins Kino"},
                                      {"explanation_fa", "«Hund» یعنی سگ؛ سگ‌ها پارس می‌کنند."},
                                      {"explanation_en", "A dog (Hund) barks."},
                                      {"explanation_de", "Der Hund bellt."}});
    });
    f.server.on("match_round_detail", [](const qvtest::FakeApiServer::Request &r) {
        if (r.queryValue("round_index") == "1")
            return Reply::ok(QJsonObject {{"race", QJsonObject {{"winner", "you"},
                                                                {"you", QJsonObject {{"done", true}, {"ms", 12345}, {"points", 2}}},
                                                                {"opponent", QJsonObject {{"done", true}, {"ms", 15820}}}}}});
        // One question of each kind the history has to draw: a choice with different picks by the
        // two players, a fill question with typed texts, and one not answered yet, which carries
        // no content.
        return Reply::ok(QJsonObject {
            {"questions",
             QJsonArray {QJsonObject {{"answered", true}, {"prompt_de", "Was isst man zum Frühstück?"},
                                      {"options", QJsonArray {"نان", "سوپ", "ماهی"}},
                                      {"options_en", QJsonArray {"bread", "soup", "fish"}},
                                      {"options_de", QJsonArray {"Brot", "Suppe", "Fisch"}},
                                      {"correct_index", 0}, {"your_chosen", 0}, {"opponent_chosen", 2},
                                      {"explanation_fa", "نان صبحانه‌ی رایج است."}, {"explanation_en", "Bread is usual."}},
                         QJsonObject {{"answered", true}, {"q_type", "fill"}, {"prompt_de", "Ich ___ Kaffee."},
                                      {"correct_text", "trinke"}, {"your_text", "trinke"}, {"your_correct", true},
                                      {"opponent_text", "trinkt"}, {"opponent_correct", false}},
                         QJsonObject {{"answered", false}}}}});
    });
    const bool seen = screen != "intro" && screen != "catchup";
    // Round 3 is marked as seen before the page opens, so the page goes straight to the question.
    // The intro and catch-up rows leave it unmarked because they need the introduction. The mark
    // must come after the fixture is built, as its constructor clears the stores.
    if (seen)
        MatchFixture::seeRound(7, 3);
    const QString stateName = screen.startsWith("history") ? QString("win") : screen;
    QVERIFY(f.openOn(galleryState(stateName)));
    // The topics arrive by a request of their own, so an applied match state does not mean they
    // are there yet.
    QTRY_VERIFY(!f.st()->categories.isEmpty());
    if (screen == "catchup")
        f.named<AppButton>("matchYesStart")->click();
    if (screen.endsWith("_feedback")) {
        const auto current = f.st()->currentQuestion();
        QVERIFY(current);
        if (screen == "fill_feedback") {
            f.st()->fillText = "bin";
        } else if (screen == "order_feedback") {
            // The picks are tile positions: 0, 2, 1, 3 reads "Ich heute gehe ins", a wrong order
            // with the last tile left over, in line with the route's verdict for this screen.
            f.st()->orderPicks = {0, 2, 1, 3};
        }
        // A choice is sent as an option index without text; here index 1, while the route names 0
        // as correct, so the picture has a wrong pick and the right option. Fill and order send -1
        // and carry their answer as text.
        f.st()->sendAnswer(*current, screen == "choice_feedback" ? 1 : -1,
                           screen == "choice_feedback" ? std::nullopt : std::optional<QString>(
                               screen == "fill_feedback" ? f.st()->fillText : f.st()->orderAnswerText(current->question)));
        QTRY_VERIFY(f.st()->feedback.has_value());
        QTRY_VERIFY(!f.st()->posting);
        if (screen == "choice_feedback") {
            auto *panel = f.page->findChild<ExplanationPanel *>();
            QVERIFY(panel);
            panel->toggle();
        }
    }
    if (screen.startsWith("history")) {
        const int roundIndex = screen == "history_race" ? 1 : 0;
        f.page->historyPanel()->state()->toggleRound(roundIndex);
        // Opening a round fetches its detail, so the picture has to wait until the reply is in the
        // cache.
        QTRY_VERIFY(f.page->historyPanel()->state()->roundCache.contains(roundIndex));
        if (screen == "history_quiz")
            f.page->historyPanel()->state()->expanded.insert("0:0");
        // The expanded set was changed directly, and these are the same rounds the page already
        // has. Emptying the history first makes the second call a real change of data for the
        // panel.
        f.page->historyPanel()->setHistory({}, std::nullopt, {});
        f.page->historyPanel()->setHistory(asMapItems(galleryState("win").value("history")), QString("Reza Karimi"),
                                           f.st()->categories);
    }
    // From here on the page must hold still: a poll or a clock tick could alter it between layout
    // and painting.
    f.st()->stopTimers();
    QWidget *root = &f.stack;
    root->setLayoutDirection(lang == "fa" ? Qt::RightToLeft : Qt::LeftToRight);
    QPalette bg = root->palette();
    // The stack is painted as a plain widget, so it needs the app's background in its own palette
    // and has to fill itself with it. The colour is read after the brightness was set, otherwise a
    // dark row would get the light background.
    bg.setColor(QPalette::Window, appPalette().background);
    root->setPalette(bg);
    root->setAutoFillBackground(true);
    const QSize size(900, screen.startsWith("history") || screen == "win" || screen == "forfeit" || screen == "draw" ? 1700 : 1250);
    root->resize(size);
    // The order counts. processEvents alone does not carry out deleteLater, so widgets replaced by
    // a rebuild would still be in the picture; they go first, then the layout is done for those
    // that remain, then the rest of the events runs.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    const QString path = qvtest::saveScreenshot(root, QString("match_%1%2").arg(screen, dark ? "_dark" : ""), lang, size);
    // A missing file has size 0 as well, so this covers both a failed save and an empty picture.
    QVERIFY(QFileInfo(path).size() > 0);
}

QV_TEST(MatchGalleryTest)
#include "match_gallery_test.moc"
