// The play hub's moving and refreshing parts: the start card's spinner while an opponent is
// found, the record card's period switch fading over 180 ms and the join buttons dimming over
// 200 ms across rebuilds (at once with reduced motion), the history link that reads on the dark
// card, and a refresh that updates the list in place.
#include "play_fixture.h"

#include "duels/play_hub_parts.h"
#include "shell/app_theme.h"
#include "support/qv_test.h"
#include "support/widget_steps.h"
#include "ui/kit/elements.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/spinner.h"
#include "ui/theme/palette.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

using namespace playtest;

namespace {

QJsonObject statsHistory()
{
    const QJsonObject counts {{"win", 7}, {"draw", 2}, {"loss", 3}};
    return QJsonObject {{"matches", QJsonArray {}},
                        {"match_stats", QJsonObject {{"week", QJsonObject {{"win", 2}}}, {"month", counts}, {"total", counts}}}};
}

// The ink of a text on its ground as drawn: the ground is the commonest colour of the area, the
// ink the colour that differs from it most.
double drawnContrast(const QImage &shot, const QRect &area)
{
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[shot.pixel(x, y) | 0xFF000000];
    QRgb ground = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            ground = it.key();
        }
    double best = 1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        best = std::max(best, contrastRatio(QColor(it.key()), QColor(ground)));
    return best;
}

// A change runs its course, or with reduced motion shows its end at once.
void addMotionRows()
{
    QTest::addColumn<bool>("reduced");
    QTest::newRow("animated") << false;
    QTest::newRow("reduced motion") << true;
}

} // namespace

class PlayHubMotionTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void findingShowsTurningSpinner();
    void periodSwitchFades_data();
    void periodSwitchFades();
    void joinButtonsDim_data();
    void joinButtonsDim();
    void historyLinkReads_data();
    void historyLinkReads();
    void refreshUpdatesListInPlace();
};

void PlayHubMotionTest::cleanup()
{
    kit::MotionSettings::instance().setTestRunForTest(std::nullopt);
    kit::setReducedMotion(false);
    setThemeBrightness(ThemeBrightness::light);
}

void PlayHubMotionTest::findingShowsTurningSpinner()
{
    kit::MotionSettings::instance().setTestRunForTest(false);
    PlayFixture f;
    f.server.on("match_find", Reply::ok(QJsonObject {{"match_id", 0}}).heldBack());
    PlayHubPage *hub = f.openHub();
    QVERIFY(f.all<Spinner>("playFindingSpinner").isEmpty());
    startDetached(hub->state()->findOpponent());
    QTRY_VERIFY(hub->state()->finding);
    hub->rebuildNow();
    const QList<Spinner *> spinners = f.all<Spinner>("playFindingSpinner");
    QCOMPARE(spinners.size(), 1);
    QPointer<Spinner> spinner = spinners.first();
    QCOMPARE(spinner->colour(), appPalette().onAccent);
    QVERIFY(spinner->isTurning());
    const qreal first = spinner->angle();
    QTRY_VERIFY(qAbs(spinner->angle() - first) > 10);
    // A page over the hub hides it: the frames stop.
    f.stack->push(new QWidget);
    QVERIFY(spinner && !spinner->isTurning());
    f.stack->pop();
    QTRY_VERIFY(spinner && spinner->isTurning());
    f.server.releaseHeld();
}

void PlayHubMotionTest::periodSwitchFades_data()
{
    addMotionRows();
}

void PlayHubMotionTest::periodSwitchFades()
{
    QFETCH(bool, reduced);
    kit::setReducedMotion(reduced);
    PlayFixture f;
    f.server.on("history", Reply::ok(statsHistory()));
    f.openHub();
    const QColor accent = appPalette().accent;
    MatchRecordCard *card = f.window.findChild<MatchRecordCard *>();
    QVERIFY(card);
    QCOMPARE(card->segmentLook("week")->fill, accent);
    QElapsedTimer since;
    since.start();
    QPointer<MatchRecordCard> old(card);
    qvtest::tap(card->segment("month"));
    // The tap rebuilds the hub: a card for the month takes the week's place.
    QTRY_VERIFY(!old);
    card = f.all<MatchRecordCard>("matchRecordCard").value(0);
    QVERIFY(card);
    const HubSegmentLook month = *card->segmentLook("month");
    const HubSegmentLook week = *card->segmentLook("week");
    if (reduced) {
        QCOMPARE(month.fill, accent);
        QCOMPARE(week.fill.alpha(), 0);
    } else {
        // The new card goes on with the change that began with the tap (unless the machine was
        // slower than the whole change).
        QVERIFY(since.elapsed() >= kHubPeriodChangeMs || (month.fill != accent && week.fill.alpha() > 0));
        QTRY_COMPARE(card->segmentLook("month")->fill, accent);
        QTRY_COMPARE(card->segmentLook("week")->fill.alpha(), 0);
    }
    QCOMPARE(card->segmentLook("month")->ink, appPalette().onAccent);
}

void PlayHubMotionTest::joinButtonsDim_data()
{
    addMotionRows();
}

void PlayHubMotionTest::joinButtonsDim()
{
    QFETCH(bool, reduced);
    kit::setReducedMotion(reduced);
    PlayFixture f;
    f.server.on("open_matches", Reply::ok(QJsonArray {waitingRoom(7, "B1"), waitingRoom(9, "A1")}));
    f.server.on("match_join", Reply::fail("Room is gone", 409).heldBack());
    PlayHubPage *hub = f.openHub();
    for (OpenRoomCard *c : f.window.findChild<OpenRoomsList *>()->cards())
        QCOMPARE(c->joinButton()->shownLook().opacity, 1.0);
    QElapsedTimer since;
    since.start();
    startDetached(hub->state()->joinRoom(9));
    QTRY_COMPARE(f.server.count("match_join"), 1);
    hub->rebuildNow();
    for (OpenRoomCard *c : f.window.findChild<OpenRoomsList *>()->cards()) {
        const RoomJoinLook look = c->joinButton()->shownLook();
        QCOMPARE(look.fill, c->joinButton()->fillColor());
        if (reduced)
            QCOMPARE(look.opacity, 0.5);
        else
            QVERIFY(since.elapsed() >= kRoomJoinChangeMs || look.opacity > 0.5);
        QTRY_COMPARE(c->joinButton()->shownLook().opacity, 0.5);
    }
    f.server.releaseHeld();
    QTRY_VERIFY(!hub->state()->joiningRoomId.has_value());
}

void PlayHubMotionTest::historyLinkReads_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("dark");
    QTest::newRow("fa dark") << "fa" << true;
    QTest::newRow("en dark") << "en" << true;
    QTest::newRow("fa light") << "fa" << false;
}

void PlayHubMotionTest::historyLinkReads()
{
    QFETCH(QString, lang);
    QFETCH(bool, dark);
    PlayFixture f(true, lang);
    setThemeBrightness(dark ? ThemeBrightness::dark : ThemeBrightness::light);
    // The theme as the app root sets it: on the window and as the application's palette.
    const AppTheme theme = buildAppTheme();
    const QPalette appPaletteBefore = QGuiApplication::palette();
    QGuiApplication::setPalette(theme.palette);
    f.window.setPalette(theme.palette);
    f.window.setStyleSheet(theme.styleSheet);
    f.openHub();
    QWidget *card = f.all("playStartCard").value(0);
    QWidget *link = f.all("playHistoryLink").value(0);
    QVERIFY(card && link);
    qvtest::settleEventsAndLayouts();
    const QImage shot = card->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The link's words (its icon is drawn in its own colour).
    auto *words = link->findChild<QLabel *>();
    QVERIFY(words);
    const QRect area(words->mapTo(card, QPoint(0, 0)), words->size());
    const double contrast = drawnContrast(shot, area);
    QGuiApplication::setPalette(appPaletteBefore);
    QVERIFY2(contrast >= 4.5, qPrintable(QString::number(contrast)));
}

void PlayHubMotionTest::refreshUpdatesListInPlace()
{
    PlayFixture f;
    QJsonArray matches;
    for (int i = 1; i <= 8; ++i)
        matches.append(match(i, true));
    f.server.on("active_matches", Reply::ok(matches));
    f.server.on("history", Reply::ok(statsHistory()));
    PlayHubPage *hub = f.openHub();
    qvtest::settleEventsAndLayouts();
    QPointer<PageList> list = f.window.findChild<PageList *>("hubList");
    QVERIFY(list);
    QScrollBar *bar = list->scrollArea()->verticalScrollBar();
    QVERIFY(bar->maximum() > 200);
    bar->setValue(200);
    QPointer<QWidget> start = f.all("playStartCard").value(0);
    QPointer<QWidget> record = f.all("matchRecordCard").value(0);
    const QList<QWidget *> rowsBefore = f.all("hubYourTurnRow");
    QCOMPARE(rowsBefore.size(), 8);

    QJsonObject moved = match(4, true);
    moved.insert("my_score", 5);
    matches[3] = moved;
    f.server.on("active_matches", Reply::ok(matches));
    const int historyCalls = f.server.count("history");
    hub->state()->tick();
    QTRY_VERIFY(f.server.count("history") > historyCalls && !hub->state()->isLoading());
    QCoreApplication::processEvents();
    qvtest::settleEventsAndLayouts();

    // The same list, at the same place, with only the changed row made anew and in its place.
    QCOMPARE(f.window.findChild<PageList *>("hubList"), list.data());
    QCOMPARE(f.window.findChildren<PageList *>("hubList").size(), 1);
    QCOMPARE(bar->value(), 200);
    QVERIFY(start && f.all("playStartCard") == QList<QWidget *> {start.data()});
    QVERIFY(record && f.all("matchRecordCard") == QList<QWidget *> {record.data()});
    const QList<QWidget *> rowsAfter = f.all("hubYourTurnRow");
    QCOMPARE(rowsAfter.size(), 8);
    for (int i = 0; i < 8; ++i)
        QCOMPARE(rowsAfter.contains(rowsBefore[i]), i != 3);
    // In the order of the matches: the new row lies between the rows of matches 3 and 5.
    const auto top = [&](QWidget *w) { return w->mapTo(&f.window, QPoint(0, 0)).y(); };
    QWidget *fresh = nullptr;
    for (QWidget *w : rowsAfter)
        if (!rowsBefore.contains(w))
            fresh = w;
    QVERIFY(fresh);
    QVERIFY(top(rowsBefore[2]) < top(fresh) && top(fresh) < top(rowsBefore[4]));

    // Another UI language makes the list anew, its offline banner with it.
    setUiLanguageCode("de");
    hub->rebuildNow();
    const QList<PageList *> lists = f.all<PageList>("hubList");
    QCOMPARE(lists.size(), 1);
    QVERIFY(lists.first() != list.data());
}

QV_TEST(PlayHubMotionTest)
#include "play_hub_motion_test.moc"
