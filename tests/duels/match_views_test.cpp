// The match page's views: the question card (option order, the UI language's lists, translation,
// the clock face), the topic wheel and its offers, the scoreboard and the result, the game
// categories loader and the round history panel.
#include "match_fixture.h"

#include "core/detached_task.h"
#include "duels/category_wheel.h"
#include "duels/match_clock_face.h"
#include "duels/match_history_page.h"
#include "support/qv_test.h"
#include "ui/kit/app_button.h"
#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"
#include "ui/kit/overlays.h"
#include "ui/kit/press_controls.h"
#include "ui/learning/quiz_controls/quiz_controls.h"
#include "ui/learning/quiz_controls/quiz_help_controls.h"
#include "ui/theme/palette.h"

#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>

using namespace matchtest;

namespace {

QStringList tileTexts(const QList<OptionTile *> &tiles)
{
    QStringList out;
    for (auto *t : tiles)
        out << t->text();
    return out;
}

QJsonObject pickState(const QString &etag, const QJsonValue &pickable = QJsonValue::Undefined)
{
    QJsonObject s = matchState(etag);
    s.insert("your_turn_to_pick", true);
    if (!pickable.isUndefined())
        s.insert("pickable_category_ids", pickable);
    return s;
}

QJsonObject finishedState(const QJsonValue &winner, int mine, int theirs, bool opponent = true)
{
    QJsonObject s = matchState("end", QJsonValue::Null, opponent);
    s.insert("status", "finished");
    s.insert("winner_id", winner);
    s.insert("you", player(5, "Sara", mine));
    if (opponent)
        s.insert("opponent", player(9, "Reza", theirs));
    return s;
}

QString labelText(QWidget *root, const QString &name)
{
    auto *l = root->findChild<QLabel *>(name);
    return l ? l->text() : QString();
}

} // namespace

class MatchViewsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void optionOrderIsStable();
    void displayedOptions_data();
    void displayedOptions();
    void languageSwitchWithShorterList();
    void translateRow_data();
    void translateRow();
    void clockFace();
    void wheelSide();
    void wheelTaps_data();
    void wheelTaps();
    void sameOfferOverPolls();
    void emptyPickableShowsInbox();
    void topicsComeBackAfterOffline();
    void topicsFailureShowsError();
    void scoreboard_data();
    void scoreboard();
    void results_data();
    void results();
    void rematchReplacesPage();
    void pickWaitsForAReadThatKnowsOfIt();
    void keysPickAnOptionAndGoOn_data();
    void keysPickAnOptionAndGoOn();
    void rematchWithoutId_data();
    void rematchWithoutId();
    void gameCategories_data();
    void gameCategories();
    void gameCategoriesOffline();
    void historyChips();
    void historyDetailOnce();
    void raceSeconds_data();
    void raceSeconds();
    void winnerLine_data();
    void winnerLine();
    void reviewOptions_data();
    void reviewOptions();
    void explanationFallback_data();
    void explanationFallback();
};

void MatchViewsTest::optionOrderIsStable()
{
    MatchFixture f;
    MatchFixture::seeRound(7, 1);
    QVERIFY(f.openOn(matchState("q", round(1, {choice(11, {"A0", "A1", "A2", "A3", "A4"})}))));
    const QStringList first = tileTexts(f.all<OptionTile>());
    QCOMPARE(first.size(), 5);
    f.current = matchState("q2", round(1, {choice(11, {"A0", "A1", "A2", "A3", "A4"})}));
    f.poll();
    f.poll();
    QCOMPARE(tileTexts(f.all<OptionTile>()), first);
    // The seed gives the same order on another page too.
    QCOMPARE(f.st()->optionOrder(choice(11, {"A0", "A1", "A2", "A3", "A4"}), 5),
             MatchPageState(8).optionOrder(choice(11, {"A0", "A1", "A2", "A3", "A4"}), 5));
    auto tiles = f.all<OptionTile>();
    QCOMPARE(tiles.first()->number(), 1);
    QCOMPARE(tiles.first()->badgeMark(), QString("A"));
    const int serverIndex = tiles.first()->property("serverIndex").toInt();
    QCOMPARE(tiles.first()->text(), QString("A%1").arg(serverIndex));
    QVERIFY(tiles.first()->tap());
    QTRY_COMPARE(f.server.count("match_answer"), 1);
    QCOMPARE(f.server.last("match_answer").json().value("chosen").toInt(), serverIndex);
    QVERIFY(!f.server.last("match_answer").json().contains("text"));
}

void MatchViewsTest::displayedOptions_data()
{
    QTest::addColumn<QString>("ui");
    QTest::addColumn<QJsonObject>("question");
    QTest::addColumn<QStringList>("shown");
    const QJsonArray base {"سگ", "گربه", "موش"};
    QJsonObject all = choice(1, base);
    all.insert("options_en", QJsonArray {"dog", "cat", "mouse"});
    all.insert("options_de", QJsonArray {"Hund", "Katze", "Maus"});
    QTest::newRow("fa") << "fa" << all << QStringList {"سگ", "گربه", "موش"};
    QTest::newRow("en") << "en" << all << QStringList {"dog", "cat", "mouse"};
    QTest::newRow("de") << "de" << all << QStringList {"Hund", "Katze", "Maus"};
    QTest::newRow("en without options_en") << "en" << choice(1, base) << QStringList {"سگ", "گربه", "موش"};
    QJsonObject shortDe = choice(1, base);
    shortDe.insert("options_de", QJsonArray {"Hund", "Katze"});
    QTest::newRow("de of another length") << "de" << shortDe << QStringList {"سگ", "گربه", "موش"};
}

void MatchViewsTest::displayedOptions()
{
    QFETCH(QString, ui);
    QFETCH(QJsonObject, question);
    QFETCH(QStringList, shown);
    MatchFixture f(true, ui);
    QCOMPARE(MatchPageState::displayedOptions(question), shown);
}

void MatchViewsTest::languageSwitchWithShorterList()
{
    MatchFixture f(true, "en");
    MatchFixture::seeRound(7, 1);
    QJsonObject q = choice(11, {"a", "b", "c", "d"});
    q.insert("options_de", QJsonArray {"x", "y"});
    QVERIFY(f.openOn(matchState("q", round(1, {q}))));
    QCOMPARE(f.all<OptionTile>().size(), 4);
    setUiLanguageCode("de");
    QTRY_COMPARE(tileTexts(f.all<OptionTile>()).size(), 4);
    QVERIFY(!tileTexts(f.all<OptionTile>()).contains("x"));
    // An order kept for another count is never used for this one.
    QCOMPARE(f.st()->optionOrder(q, 2).size(), 2);
    QCOMPARE(f.st()->optionOrder(q, 4).size(), 4);
}

void MatchViewsTest::translateRow_data()
{
    QTest::addColumn<QString>("ui");
    QTest::addColumn<bool>("row");
    QTest::newRow("de") << "de" << false;
    QTest::newRow("en") << "en" << true;
    QTest::newRow("fa") << "fa" << true;
}

void MatchViewsTest::translateRow()
{
    QFETCH(QString, ui);
    QFETCH(bool, row);
    MatchFixture f(true, ui);
    MatchFixture::seeRound(7, 1);
    QVERIFY(f.openOn(matchState("q", round(1, {choice(11)}))));
    auto *toggle = f.named<PressScale>("matchTranslate");
    QCOMPARE(bool(toggle), row);
    if (!row)
        return;
    QCOMPARE(labelText(f.page, "matchTranslateLabel"), textFor("match_translate"));
    toggle->setOnTap({});
    f.st()->toggleTranslation(11);
    QCOMPARE(labelText(f.page, "matchTranslateLabel"), textFor("match_show_german"));
}

void MatchViewsTest::clockFace()
{
    QCOMPARE(ClockFacePainter::hourHandAngle(15, 30), 105.0);
    QCOMPARE(ClockFacePainter::minuteHandAngle(30), 180.0);
    MatchFixture f;
    MatchFixture::seeRound(7, 1);
    QJsonObject q = choice(11);
    q.insert("clock_hour", 15);
    q.insert("clock_minute", 30);
    QJsonObject onlyHour = choice(12);
    onlyHour.insert("clock_hour", 15);
    QVERIFY(f.openOn(matchState("q", round(1, {q, onlyHour}))));
    auto *face = f.named<MatchClockFace>("matchClockFace");
    QVERIFY(face);
    QCOMPARE(face->size(), QSize(150, 150));
    QCOMPARE(face->hour(), 15);
    QCOMPARE(face->minute(), 30);
    // The hands of the painted face: the hour hand halfway between 3 and 4, the minute hand at 6.
    QImage img(150, 150, QImage::Format_ARGB32);
    img.fill(Qt::black);
    {
        QPainter p(&img);
        MatchClockFacePainter(15, 30, Palette::dark()).paint(p, QRectF(0, 0, 150, 150));
    }
    const QColor minuteTip = img.pixelColor(75, 75 + 50); // 0.8 r below the centre
    QVERIFY(qAbs(minuteTip.hue() - Palette::dark().accent.hue()) < 12);
    QVERIFY(!MatchClockFacePainter(15, 30, Palette::dark()).shouldRepaint(MatchClockFacePainter(15, 30, Palette::dark())));
    QVERIFY(MatchClockFacePainter(15, 30, Palette::dark()).shouldRepaint(MatchClockFacePainter(15, 30, Palette::light())));
}

void MatchViewsTest::wheelSide()
{
    QWidget parent;
    parent.resize(500, 600);
    parent.setAttribute(Qt::WA_Resized);
    auto *wheel = new CategoryWheel({topic(1, "a", "a", "a")}, Lang::en, {}, &parent);
    QCOMPARE(wheel->side(), 330);
    QCOMPARE(wheel->width(), 330);
    CategoryWheel alone({topic(1, "a", "a", "a")}, Lang::en, {});
    QCOMPARE(alone.side(), 320);
    QCOMPARE(CategoryWheel::sideFor(std::nullopt), 320);
    QCOMPARE(CategoryWheel::sideFor(300), 300);
}

void MatchViewsTest::wheelTaps_data()
{
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<int>("picked");
    // A 320 wheel: centre (160, 160), segments out to 154.
    QTest::newRow("10 from the centre") << QPointF(170, 160) << -1;
    QTest::newRow("outside the dial") << QPointF(160, 2) << -1;
    QTest::newRow("just right of twelve") << QPointF(162, 60) << 0;
    QTest::newRow("just left of twelve") << QPointF(158, 60) << 2;
    QTest::newRow("at six") << QPointF(160, 260) << 1;
}

void MatchViewsTest::wheelTaps()
{
    QFETCH(QPointF, point);
    QFETCH(int, picked);
    const QList<QJsonObject> offer {topic(1, "a", "a", "A"), topic(2, "b", "b", "B"), topic(3, "c", "c", "C")};
    int got = -1;
    CategoryWheel wheel(offer, Lang::en, [&](const QJsonObject &t) { got = int(asInt(t.value("id"))) - 1; });
    QCOMPARE(wheel.side(), 320);
    QMouseEvent release(QEvent::MouseButtonRelease, point, point, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&wheel, &release);
    QCOMPARE(got, picked);
    wheel.setTapsEnabled(false);
    got = -1;
    QVERIFY(!wheel.tapAt(QPointF(162, 60)));
    QCOMPARE(got, -1);
}

void MatchViewsTest::sameOfferOverPolls()
{
    MatchFixture f;
    QVERIFY(f.openOn(pickState("p1")));
    QTRY_VERIFY(f.named<CategoryWheel>("categoryWheel"));
    const auto ids = [&f] {
        QList<qint64> out;
        for (const QJsonObject &t : f.named<CategoryWheel>("categoryWheel")->topics())
            out << asInt(t.value("id"));
        return out;
    };
    const QList<qint64> first = ids();
    QCOMPARE(first.size(), 3);
    for (int i = 2; i <= 4; ++i) {
        f.current = pickState(QString("p%1").arg(i));
        f.poll();
        QCOMPARE(ids(), first);
    }
    // A used topic brings a new offer of the rest.
    QJsonObject used = pickState("p5");
    used.insert("used_category_ids", QJsonArray {first.first()});
    f.current = used;
    f.poll();
    QVERIFY(!ids().contains(first.first()));
    QCOMPARE(ids().size(), 3);
    // A tap picks the topic and posts it.
    auto *wheel = f.named<CategoryWheel>("categoryWheel");
    const qint64 firstOffered = asInt(wheel->topics().first().value("id"));
    QVERIFY(wheel->tapAt(QPointF(wheel->side() / 2.0 + 2, 60)));
    QTRY_COMPARE(f.server.count("match_pick_category"), 1);
    QCOMPARE(f.server.last("match_pick_category").json().value("category_id").toInt(), int(firstOffered));
    QTRY_VERIFY(!f.st()->picking);
}

void MatchViewsTest::emptyPickableShowsInbox()
{
    MatchFixture f;
    QVERIFY(f.openOn(pickState("p", QJsonArray {})));
    QTRY_VERIFY(f.named("pickInbox"));
    QVERIFY(!f.named("categoryWheel"));
}

void MatchViewsTest::topicsComeBackAfterOffline()
{
    MatchFixture f;
    f.categoriesOffline = true;
    QVERIFY(f.openOn(pickState("p1")));
    QTRY_VERIFY(!f.st()->categoriesLoading);
    QVERIFY(f.st()->categories.isEmpty());
    QVERIFY(!f.st()->categoryError);
    QVERIFY(f.page->findChild<LoadingView *>());
    // Each poll that shows the pick asks again, unchanged state or not; only a success is kept.
    int before = f.server.count("categories");
    f.poll();
    QTRY_VERIFY(f.server.count("categories") > before);
    QTRY_VERIFY(!f.st()->categoriesLoading);
    QVERIFY(f.st()->categories.isEmpty());
    f.categoriesOffline = false;
    before = f.server.count("categories");
    f.poll();
    QTRY_VERIFY(f.named<CategoryWheel>("categoryWheel"));
    QCOMPARE(f.server.count("categories"), before + 1);
    f.poll();
    QCOMPARE(f.server.count("categories"), before + 1);
}

void MatchViewsTest::topicsFailureShowsError()
{
    MatchFixture f;
    f.server.enqueue("categories", Reply::fail("broken", 500));
    QVERIFY(f.openOn(pickState("p1")));
    QTRY_VERIFY(f.st()->categoryError);
    auto *error = f.page->findChild<ErrorView *>();
    QVERIFY(error);
    QCOMPARE(error->shown(), ErrorView::Shown::failure);
    auto *retry = error->findChild<AppButton *>();
    QVERIFY(retry);
    retry->click();
    QTRY_VERIFY(f.named<CategoryWheel>("categoryWheel"));
}

void MatchViewsTest::scoreboard_data()
{
    QTest::addColumn<int>("mine");
    QTest::addColumn<int>("theirs");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("total");
    QTest::addColumn<double>("bar");
    QTest::addColumn<int>("shownRound");
    QTest::newRow("3:1") << 3 << 1 << 2 << 6 << 0.75 << 3;
    QTest::newRow("0:0") << 0 << 0 << 0 << 6 << 0.5 << 1;
    QTest::newRow("round 5 of 5") << 2 << 2 << 5 << 5 << 0.5 << 5;
}

void MatchViewsTest::scoreboard()
{
    QFETCH(int, mine);
    QFETCH(int, theirs);
    QFETCH(int, current);
    QFETCH(int, total);
    QFETCH(double, bar);
    QFETCH(int, shownRound);
    MatchFixture f;
    QJsonObject s = matchState("s");
    s.insert("you", player(5, "Sara", mine));
    s.insert("opponent", player(9, "Reza", theirs));
    s.insert("current_round", current);
    s.insert("total_rounds", total);
    QVERIFY(f.openOn(s));
    auto *scoreBar = f.named<ProgressBar>("scoreBar");
    QVERIFY(scoreBar);
    QCOMPARE(scoreBar->value(), bar);
    QCOMPARE(f.named<QLabel>("roundCounter")->property("shownRound").toInt(), shownRound);
    const QColor yours = f.named<QLabel>("yourScore")->palette().color(QPalette::WindowText);
    QCOMPARE(yours == appPalette().success, mine > theirs);
}

void MatchViewsTest::results_data()
{
    QTest::addColumn<QJsonObject>("state");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("forfeit");
    QTest::addColumn<bool>("rematch");
    QTest::newRow("draw") << finishedState(QJsonValue::Null, 2, 2) << "It's a draw!" << "" << true;
    QTest::newRow("win") << finishedState(5, 3, 1) << "You won!" << "" << true;
    QJsonObject left = finishedState(5, 1, 2);
    left.insert("forfeited_by", 9);
    QTest::newRow("opponent left") << left << "You won!" << "Your opponent left the match" << true;
    QJsonObject idle = finishedState(9, 1, 2);
    idle.insert("forfeited_by", 5);
    QTest::newRow("inactivity") << idle << "You lost" << "Forfeited due to inactivity" << true;
    QTest::newRow("no opponent") << finishedState(QJsonValue::Null, 0, 0, false) << "It's a draw!" << "" << false;
    // A winner that is neither side is no win of either: a 2–2 duel stays a draw.
    QTest::newRow("2-2, winner 0") << finishedState(0, 2, 2) << "It's a draw!" << "" << true;
    QTest::newRow("2-2, winner \"0\"") << finishedState(QString("0"), 2, 2) << "It's a draw!" << "" << true;
    QTest::newRow("2-2, winner absent") << finishedState(QJsonValue::Undefined, 2, 2) << "It's a draw!" << "" << true;
    QTest::newRow("2-2, winner nobody here") << finishedState(42, 2, 2) << "It's a draw!" << "" << true;
    QTest::newRow("loss by the opponent's id as text") << finishedState(QString("9"), 1, 3) << "You lost" << "" << true;
}

void MatchViewsTest::results()
{
    QFETCH(QJsonObject, state);
    QFETCH(QString, title);
    QFETCH(QString, forfeit);
    QFETCH(bool, rematch);
    MatchFixture f;
    f.server.on("me", Reply::ok(QJsonObject {{"id", 5}}));
    QVERIFY(f.openOn(state));
    QCOMPARE(labelText(f.page, "resultTitle"), title);
    QCOMPARE(labelText(f.page, "forfeitLine"), forfeit);
    QCOMPARE(bool(f.named("matchRematch")), rematch);
    QVERIFY(f.named("matchShare"));
    QVERIFY(f.named("matchNewOpponent"));
    QVERIFY(!f.named("matchChatButton"));
    if (title == "It's a draw!")
        QCOMPARE(f.named("resultCard")->property("outcomeColour").value<QColor>(), appPalette().gold);
}

void MatchViewsTest::rematchReplacesPage()
{
    MatchFixture f;
    f.server.on("me", Reply::ok(QJsonObject {{"id", 5}}));
    f.server.on("rematch", Reply::ok(QJsonObject {{"match_id", 8}}));
    QVERIFY(f.openOn(finishedState(5, 3, 1)));
    const int pages = f.stack.count();
    f.named<AppButton>("matchRematch")->click();
    QTRY_VERIFY(!f.page);
    QCOMPARE(f.stack.count(), pages);
    auto *next = qobject_cast<MatchPage *>(f.stack.currentWidget());
    QVERIFY(next);
    QCOMPARE(next->matchId(), 8);
    QCOMPARE(f.server.last("rematch").json().value("match_id").toInt(), 7);
    f.page = next;
}

void MatchViewsTest::pickWaitsForAReadThatKnowsOfIt()
{
    MatchFixture f;
    QVERIFY(f.openOn(pickState("p1")));
    QTRY_VERIFY(!f.st()->categories.isEmpty());
    // A poll's read is on its way when the topic is picked; it left before the pick.
    f.server.enqueue("match_state", Reply::ok(pickState("p2")).heldBack());
    f.st()->refreshState();
    QVERIFY(QTest::qWaitFor([&] { return f.server.heldCount() == 1; }));
    f.current = matchState("q", round(1, {choice(11)}));
    startDetached(f.st()->pickCategory(f.st()->categories.first()));
    // The pick is sent and answered; the read that follows it waits behind the held one.
    QVERIFY(QTest::qWaitFor([&] { return f.server.count("match_pick_category") == 1 && f.st()->reloadWanted; }));
    QVERIFY(f.st()->picking);
    startDetached(f.st()->pickCategory(f.st()->categories.last()));
    f.server.releaseHeld();
    QVERIFY(QTest::qWaitFor([&] { return !f.st()->picking; }));
    QVERIFY(!f.st()->loading);
    QCOMPARE(f.server.count("match_pick_category"), 1);
    QCOMPARE(f.st()->state->value("etag").toString(), QString("q"));
}

void MatchViewsTest::keysPickAnOptionAndGoOn_data()
{
    QTest::addColumn<int>("number");
    for (int n = 1; n <= 4; ++n)
        QTest::newRow(qPrintable(QStringLiteral("key %1").arg(n))) << n;
}

void MatchViewsTest::keysPickAnOptionAndGoOn()
{
    QFETCH(int, number);
    MatchFixture f;
    MatchFixture::seeRound(7, 1);
    QVERIFY(f.openOn(matchState("q", round(1, {choice(11), choice(12)}))));
    auto *view = f.page->findChild<MatchPageView *>();
    QVERIFY(view);
    int serverIndex = -1;
    for (OptionTile *tile : f.all<OptionTile>())
        if (tile->number() == number)
            serverIndex = tile->property("serverIndex").toInt();
    QVERIFY(serverIndex >= 0);
    QTest::keyClick(view, Qt::Key(Qt::Key_0 + number));
    QVERIFY(QTest::qWaitFor([&] { return f.server.count("match_answer") == 1 && f.st()->feedback.has_value(); }));
    QCOMPARE(f.server.last("match_answer").json().value("chosen").toInt(), serverIndex);
    QCOMPARE(labelText(f.page, "matchQuestionN"), QString("Question 1 of 2"));
    // Enter goes on to the next question once the answer is checked.
    QTest::keyClick(view, Qt::Key_Return);
    QVERIFY(QTest::qWaitFor([&] { return labelText(f.page, "matchQuestionN") == QLatin1String("Question 2 of 2"); }));
}

void MatchViewsTest::rematchWithoutId_data()
{
    QTest::addColumn<QJsonObject>("answer");
    QTest::newRow("no match_id") << QJsonObject {};
    QTest::newRow("match_id 0") << QJsonObject {{"match_id", 0}};
    QTest::newRow("match_id negative") << QJsonObject {{"match_id", -3}};
    QTest::newRow("match_id not a number") << QJsonObject {{"match_id", "soon"}};
}

void MatchViewsTest::rematchWithoutId()
{
    QFETCH(QJsonObject, answer);
    MatchFixture f;
    f.server.on("me", Reply::ok(QJsonObject {{"id", 5}}));
    f.server.on("rematch", Reply::ok(answer));
    QVERIFY(f.openOn(finishedState(5, 3, 1)));
    QWidget *result = f.page;
    const int pages = f.stack.count();
    f.named<AppButton>("matchRematch")->click();
    QVERIFY(QTest::qWaitFor([&] { return f.stack.findChild<Toast *>() != nullptr; }));
    QVERIFY(f.stack.findChild<Toast *>()->isError());
    QCOMPARE(f.stack.findChild<Toast *>()->message(), textFor("error_generic"));
    // The result stays on top, its rematch button usable again; no page of match 0 opened.
    QCOMPARE(f.stack.count(), pages);
    QCOMPARE(f.stack.currentWidget(), result);
    QVERIFY(f.named<AppButton>("matchRematch"));
    QVERIFY(f.named<AppButton>("matchRematch")->isEnabled());
    QCOMPARE(labelText(f.page, "resultTitle"), QString("You won!"));
}

void MatchViewsTest::gameCategories_data()
{
    QTest::addColumn<Reply>("first");
    QTest::addColumn<bool>("throws");
    QTest::addColumn<int>("firstCount");
    QTest::addColumn<bool>("kept");
    QTest::newRow("success") << Reply::ok(topics()) << false << 5 << true;
    QTest::newRow("401") << Reply::fail("login", 401) << false << 0 << false;
    QTest::newRow("500") << Reply::fail("broken", 500) << true << 0 << false;
}

void MatchViewsTest::gameCategories()
{
    QFETCH(Reply, first);
    QFETCH(bool, throws);
    QFETCH(int, firstCount);
    QFETCH(bool, kept);
    MatchFixture f;
    f.server.enqueue("categories", first);
    const auto one = apitest::run(loadGameCategories());
    QVERIFY(f.server.count("categories") >= 1);
    QCOMPARE(one.failed(), throws);
    if (!throws)
        QCOMPARE(one.value->categories.size(), firstCount);
    const auto q = f.server.last("categories");
    QCOMPARE(q.queryValue("all"), QString("1"));
    QCOMPARE(q.queryValue("games"), QString("1"));
    const int requests = f.server.count("categories");
    const auto two = apitest::run(loadGameCategories());
    QCOMPARE(two.value->categories.size(), 5);
    QCOMPARE(f.server.count("categories"), kept ? requests : requests + 1);
}

void MatchViewsTest::gameCategoriesOffline()
{
    MatchFixture f;
    f.categoriesOffline = true;
    const auto one = apitest::run(loadGameCategories());
    QVERIFY(!one.failed());
    QVERIFY(one.value->categories.isEmpty());
    f.categoriesOffline = false;
    QCOMPARE(apitest::run(loadGameCategories()).value->categories.size(), 5);
    const int requests = f.server.count("categories");
    QCOMPARE(apitest::run(loadGameCategories()).value->categories.size(), 5);
    QCOMPARE(f.server.count("categories"), requests);
}

void MatchViewsTest::historyChips()
{
    MatchFixture f;
    const QList<QJsonObject> history {
        QJsonObject {{"round_index", 0}, {"you", QJsonArray {true, true, false}}, {"opponent", QJsonArray {true, false, false}},
                     {"category_name_fa", "غذا"}},
        QJsonObject {{"round_index", 1}, {"you", QJsonArray {true, false}}, {"opponent", QJsonArray {false, true}}},
        QJsonObject {{"round_index", 2}, {"you", QJsonArray {false}}, {"opponent", QJsonArray {true}}}};
    f.server.on("match_round_detail", Reply::ok(QJsonObject {{"questions", QJsonArray {}}}));
    MatchHistoryPage panel(7, history, QString("Reza"), asMapItems(topics()));
    const Palette &pal = appPalette();
    QCOMPARE(panel.chipColour(history[0]), pal.success);
    QCOMPARE(panel.chipColour(history[1]), pal.textMuted);
    QCOMPARE(panel.chipColour(history[2]), pal.wrong);
    panel.state()->toggleRound(1);
    QCOMPARE(panel.chipColour(history[1]), pal.accent);
    QCOMPARE(panel.findChild<QWidget *>("roundChip_1")->property("chipColour").value<QColor>(), pal.accent);
    QCOMPARE(localizedCategoryName("غذا", asMapItems(topics())), QString("Food"));
    QCOMPARE(localizedCategoryName("ناشناخته", asMapItems(topics())), QString("ناشناخته"));
    MatchHistoryPage empty(7, {}, std::nullopt, {});
    QVERIFY(empty.isHidden());
}

void MatchViewsTest::historyDetailOnce()
{
    MatchFixture f;
    const QList<QJsonObject> history {QJsonObject {{"round_index", 0}, {"you", QJsonArray {true}}, {"opponent", QJsonArray {false}}}};
    f.server.enqueue("match_round_detail", Reply::fail("broken", 500));
    f.server.on("match_round_detail",
                Reply::ok(QJsonObject {{"questions", QJsonArray {QJsonObject {{"answered", true}, {"prompt_de", "Was bellt?"},
                                                                             {"options", QJsonArray {"Hund", "Katze"}},
                                                                             {"correct_index", 0}, {"your_chosen", 0}}}}}));
    MatchHistoryPage panel(7, history, QString("Reza"), {});
    auto *state = panel.state();
    state->toggleRound(0);
    QTRY_VERIFY(!state->loadingRound);
    QCOMPARE(f.server.count("match_round_detail"), 1);
    QVERIFY(!state->roundCache.contains(0));
    QVERIFY(!panel.findChild<RoundReviewPage *>());
    state->toggleRound(0); // closed, no request
    QCOMPARE(f.server.count("match_round_detail"), 1);
    state->toggleRound(0); // again after the failure
    QTRY_VERIFY(state->roundCache.contains(0));
    QCOMPARE(f.server.count("match_round_detail"), 2);
    QCOMPARE(f.server.last("match_round_detail").queryValue("round_index"), QString("0"));
    QTRY_VERIFY(panel.findChild<RoundReviewPage *>());
    state->toggleRound(0);
    state->toggleRound(0);
    QVERIFY(f.server.waitDelivered());
    QCOMPARE(f.server.count("match_round_detail"), 2);
    // A new poll's history keeps the open round and the cache.
    panel.setHistory(history + QList<QJsonObject> {QJsonObject {{"round_index", 1}}}, QString("Reza"), {});
    QCOMPARE(state->openRound.value_or(-1), 0);
    QVERIFY(panel.findChild<RoundReviewPage *>());
}

void MatchViewsTest::raceSeconds_data()
{
    QTest::addColumn<QString>("ui");
    QTest::addColumn<QJsonObject>("outcome");
    QTest::addColumn<QString>("text");
    const QJsonObject played {{"done", true}, {"ms", 12345}};
    QTest::newRow("en") << "en" << played << "12.3 s";
    QTest::newRow("de") << "de" << played << "12.3 s";
    QTest::newRow("fa") << "fa" << played << QString::fromUtf8("۱۲.۳ ثانیه");
    QTest::newRow("failed") << "en" << QJsonObject {{"failed", true}, {"done", true}, {"ms", 5}} << "Failed";
    QTest::newRow("not played") << "en" << QJsonObject {} << "Has not played yet";
    QTest::newRow("no time") << "de" << QJsonObject {{"done", true}} << "Fertig";
}

void MatchViewsTest::raceSeconds()
{
    QFETCH(QString, ui);
    QFETCH(QJsonObject, outcome);
    QFETCH(QString, text);
    MatchFixture f(true, ui);
    QCOMPARE(MatchHistoryPage::raceStatusText(outcome), text);
}

void MatchViewsTest::winnerLine_data()
{
    QTest::addColumn<QString>("ui");
    QTest::addColumn<QString>("winner");
    QTest::addColumn<QString>("text");
    const QString reza = QString(QChar(0x2068)) + "Reza" + QChar(0x2069);
    QTest::newRow("you en") << "en" << "you" << "You won this round";
    QTest::newRow("opponent en") << "en" << "opponent" << reza + " won this round";
    QTest::newRow("opponent fa") << "fa" << "opponent" << QString::fromUtf8("برنده این دور: ") + reza;
    QTest::newRow("opponent de") << "de" << "opponent" << reza + " hat die Runde gewonnen";
    QTest::newRow("none de") << "de" << "none" << "Niemand hat gewonnen";
    QTest::newRow("open en") << "en" << "" << "Waiting for the result";
}

void MatchViewsTest::winnerLine()
{
    QFETCH(QString, ui);
    QFETCH(QString, winner);
    QFETCH(QString, text);
    MatchFixture f(true, ui);
    QCOMPARE(MatchHistoryPage::winnerText(winner, "Reza"), text);
}

void MatchViewsTest::reviewOptions_data()
{
    QTest::addColumn<QJsonObject>("record");
    QTest::addColumn<QStringList>("tones"); // per option: right, wrong, plain
    QTest::addColumn<int>("pills");
    const QJsonObject base {{"answered", true}, {"prompt_de", "Was bellt?"}, {"options", QJsonArray {"Hund", "Katze", "Maus"}},
                            {"opponent_chosen", 1}};
    QJsonObject right = base;
    right.insert("correct_index", 0);
    right.insert("your_chosen", 0);
    QTest::newRow("both marks") << right << QStringList {"right", "wrong", "plain"} << 2;
    QJsonObject wrong = base;
    wrong.insert("correct_index", 2);
    wrong.insert("your_chosen", 0);
    QTest::newRow("mine wrong") << wrong << QStringList {"wrong", "wrong", "right"} << 2;
    QJsonObject outside = base;
    outside.insert("correct_index", 7);
    outside.insert("your_chosen", -4);
    QTest::newRow("indices past the list") << outside << QStringList {"plain", "wrong", "plain"} << 1;
    QJsonObject none = base;
    none.remove("opponent_chosen");
    QTest::newRow("no marks") << none << QStringList {"plain", "plain", "plain"} << 0;
}

void MatchViewsTest::reviewOptions()
{
    QFETCH(QJsonObject, record);
    QFETCH(QStringList, tones);
    QFETCH(int, pills);
    MatchFixture f(true, "de");
    RoundReviewPage card(0, record, QString("Reza"), Lang::de);
    const Palette &pal = appPalette();
    QStringList got;
    for (auto *box : card.findChildren<AppCard *>()) {
        if (box->objectName() == "optionMarked")
            got << (box->property("tone").value<QColor>() == pal.success ? "right" : "wrong");
        else if (box->objectName() == "option")
            got << "plain";
    }
    QCOMPARE(got, tones);
    QCOMPARE(int(card.findChildren<StatPill *>().size()), pills);
}

void MatchViewsTest::explanationFallback_data()
{
    QTest::addColumn<QString>("ui");
    QTest::addColumn<QJsonObject>("record");
    QTest::addColumn<QString>("text");
    QTest::newRow("en own") << "en" << QJsonObject {{"explanation_en", "E"}, {"explanation_fa", "F"}} << "E";
    QTest::newRow("en empty") << "en" << QJsonObject {{"explanation_en", ""}, {"explanation_fa", "F"}} << "F";
    QTest::newRow("de missing") << "de" << QJsonObject {{"explanation_fa", "F"}} << "F";
    QTest::newRow("none") << "en" << QJsonObject {} << "";
}

void MatchViewsTest::explanationFallback()
{
    QFETCH(QString, ui);
    QFETCH(QJsonObject, record);
    QFETCH(QString, text);
    MatchFixture f(true, ui);
    record.insert("answered", true);
    RoundReviewPage card(0, record, QString("Reza"), UiLanguageState::instance().lang());
    QCOMPARE(card.explanationText().value_or(QString()), text);
    QCOMPARE(bool(card.findChild<QWidget *>("reviewExplanationToggle")), !text.isEmpty());
}

QV_TEST(MatchViewsTest)
#include "match_views_test.moc"
