// Screenshots of the play tab (filled, as a guest, finding, each record period), the board of
// running matches and the two challenge sheets, written to build/screens/play_<screen>_<lang>.png
// for a look by eye.
#include "play_fixture.h"

#include "duels/challenge_sheets.h"
#include "duels/play_hub_parts.h"
#include "shell/app_theme.h"
#include "support/qv_test.h"
#include "ui/kit/framed_avatar.h"
#include "ui/kit/level_picker_sheet.h"
#include "ui/theme/palette.h"

#include <QFileInfo>
#include <QGuiApplication>

using namespace playtest;

namespace {

// Update times are counted back from the fixture's clock, not the real one: 600 is ten minutes
// before its now, and 30 * 3600 falls on an earlier day. The order here is the order in the
// server's reply.
QJsonArray galleryMatches(const qvtest::FakeClock &clock)
{
    QJsonObject mine = match(1, true, "Reza Karimi");
    mine.insert("updated_at", serverTimeAgo(clock, 600));
    QJsonObject stale = match(2, false, "Jonas");
    stale.insert("updated_at", serverTimeAgo(clock, 7 * 3600));
    // Built by hand because match() always fills in an opponent, scores and rounds, and this entry
    // has none of them yet.
    QJsonObject waiting {{"id", 3}, {"is_matchmaking", true}, {"level", "A1"}, {"updated_at", serverTimeAgo(clock, 3600)}};
    QJsonObject chinese = match(4, false, "李娜");
    // insert() replaces a key that is already there, so the "de" and "A2" set by match() become
    // "zh" and "B1".
    chinese.insert("lang", "zh");
    chinese.insert("level", "B1");
    chinese.insert("updated_at", serverTimeAgo(clock, 2 * 3600));
    QJsonObject more = match(5, false, "Sara");
    more.insert("updated_at", serverTimeAgo(clock, 30 * 3600));
    return QJsonArray {mine, stale, waiting, chinese, more};
}

// Brings the window to its final state before the picture. The direction passes down to children
// that have not set their own. Pending deletions are sent by hand, because processEvents() does
// not reliably carry out deleteLater(), and a replaced widget could still be in the picture.
// Layout requests follow, so that the remaining widgets take their places at the new size.
void showAt(QWidget *root, const QString &lang, QSize size)
{
    root->setLayoutDirection(lang == "fa" ? Qt::RightToLeft : Qt::LeftToRight);
    root->resize(size);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
}

} // namespace

class PlayGalleryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void screens_data();
    void screens();
};

// Eight screens in two languages give 16 light rows, and the two dark ones make 18. The screen
// name also steers screens(): "hub_guest" signs out, and the prefixes "sheet" and "record_" choose
// branches there.
void PlayGalleryTest::screens_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("dark");
    for (const char *screen : {"hub", "hub_guest", "hub_finding", "record_month", "record_total", "board", "sheet_language",
                               "sheet_level"})
        for (const char *lang : {"fa", "en"})
            QTest::addRow("%s %s", screen, lang) << QString(screen) << QString(lang) << false;
    QTest::addRow("hub fa dark") << "hub" << "fa" << true;
    QTest::addRow("board en dark") << "board" << "en" << true;
}

void PlayGalleryTest::screens()
{
    QFETCH(QString, screen);
    QFETCH(QString, lang);
    QFETCH(bool, dark);
    setThemeBrightness(dark ? ThemeBrightness::dark : ThemeBrightness::light);
    PlayFixture f(screen != "hub_guest", lang);
    QVERIFY(f.started);
    f.window.resize(820, 1500);
    // The fixture's fresh app state chose its own theme: the window takes the one shown here.
    setThemeBrightness(dark ? ThemeBrightness::dark : ThemeBrightness::light);
    // The application palette is shared by the whole process, so it is kept here and put back at
    // the end of the row.
    const QPalette appPaletteBefore = QGuiApplication::palette();
    const AppTheme theme = buildAppTheme();
    f.window.setPalette(theme.palette);
    QGuiApplication::setPalette(theme.palette);
    f.window.setStyleSheet(theme.styleSheet);
    installFramedAvatar();
    // These replies take the place of the fixture's empty ones. They have to be set before a page
    // opens, since openHub() returns only after the first load.
    f.server.on("active_matches", Reply::ok(galleryMatches(f.clock)));
    f.server.on("open_matches", Reply::ok(QJsonArray {waitingRoom(7, "B1", "Mina"), waitingRoom(9, "A1", "Ali Rezaei"), waitingRoom(3, "A2", "Lea")}));
    f.server.on("online_count", Reply::ok(QJsonObject {{"online", 128}}));
    // Month and total share these 12 matches, while the week has 3, so those two pictures differ
    // by the selected period and not by the figures.
    const QJsonObject counts {{"win", 7}, {"draw", 2}, {"loss", 3}};
    f.server.on("history", Reply::ok(QJsonObject {{"matches", QJsonArray {}},
                                                  {"match_stats", QJsonObject {{"week", QJsonObject {{"win", 2}, {"draw", 1}, {"loss", 0}}},
                                                                               {"month", counts}, {"total", counts}}}}));
    // Held until releaseHeld() below, which keeps the search unanswered while "hub_finding" is
    // photographed.
    f.server.on("match_find", Reply::ok(QJsonObject {{"match_id", 0}}).heldBack());
    const QJsonObject p1 {{"id", 11}, {"name", "Sara"}, {"score", 5}};
    const QJsonObject p2 {{"id", 12}, {"name", "Jonas Becker"}, {"score", 3}};
    f.server.on("all_active_matches",
                Reply::ok(QJsonObject {{"finished_total", 1284},
                                       {"matches", QJsonArray {QJsonObject {{"p1", p1}, {"p2", p2}, {"level", "B1"}, {"lang", "de"},
                                                                            {"current_round", 2}, {"total_rounds", 6}},
                                                               QJsonObject {{"p1", p2}, {"p2", p1}, {"level", "A2"}, {"lang", "zh"},
                                                                            {"current_round", 0}, {"total_rounds", 6}}}}}));
    QSize size(820, 1500);
    if (screen == "board") {
        auto *page = new ActiveMatchesPage;
        f.stack->push(page);
        QTRY_VERIFY(page->state()->matches.has_value());
        page->rebuildNow();
        size = QSize(820, 700);
    } else if (screen.startsWith("sheet")) {
        const QJsonArray all {"A1", "A2", "B1", "B2", "C1"};
        AppState::instance().applyLangLevels(QJsonObject {{"de", all}, {"zh", all}, {"en", all}, {"tr", all}});
        f.openHub();
        // The sheets are started detached because awaiting one here would block the test until it
        // closed. The lambdas capture nothing and take the parent as a parameter: a coroutine
        // keeps its parameters in its own frame, whereas captures would vanish with the temporary
        // lambda at the first suspension. The open sheet is finished by the fixture's destructor.
        if (screen == "sheet_language")
            startDetached([](QWidget *c) -> QCoro::Task<void> { co_await showChallengeLanguageSheet(c, {LearnLang::de, LearnLang::zh, LearnLang::en, LearnLang::tr}, LearnLang::zh); }(f.stack));
        else
            startDetached([](QWidget *c) -> QCoro::Task<void> {
                co_await pickChallengeLevel(c, "A2", LearnLang::de, {"A1", "A2", "B1", "B2", "C1"}, textFor("match_challenge_start"),
                                            textFor("match_challenge_level_title"));
            }(f.stack));
        QTRY_VERIFY(!ModalOverlay::openOn(&f.window).isEmpty());
        size = QSize(820, 1000);
    } else {
        PlayHubPage *hub = f.openHub();
        if (screen == "hub_finding") {
            // Detached as well, since its reply is held back; the wait below makes sure the search
            // has begun.
            startDetached(hub->state()->findOpponent());
            QTRY_VERIFY(hub->state()->finding);
        }
        if (screen == "record_month")
            hub->state()->setPeriod("month");
        if (screen == "record_total")
            hub->state()->setPeriod("total");
        // Shows the finding state or the new period at once. In the check below, mid(7) cuts off
        // "record_", so "record_month" looks up the segment "month".
        hub->rebuildNow();
        // The switch of period has faded to its end before the picture is taken.
        if (screen.startsWith("record_"))
            QTRY_VERIFY(f.window.findChild<MatchRecordCard *>()
                        && f.window.findChild<MatchRecordCard *>()->segmentLook(screen.mid(7))->fill == appPalette().accent);
    }
    showAt(&f.window, lang, size);
    // The "_dark" suffix keeps a dark picture from overwriting the light one of the same screen
    // and language. QFileInfo gives size 0 for a missing file too, so the check catches both an
    // unwritten and an empty picture.
    const QString path = qvtest::saveScreenshot(&f.window, QString("play_%1%2").arg(screen, dark ? "_dark" : ""), lang, size);
    QVERIFY(QFileInfo(path).size() > 0);
    // Answers the held search while the server and the hub still exist, as both go with the
    // fixture at the end of this function.
    f.server.releaseHeld();
    QGuiApplication::setPalette(appPaletteBefore);
    setThemeBrightness(ThemeBrightness::light);
}

QV_TEST(PlayGalleryTest)
#include "play_gallery_test.moc"
