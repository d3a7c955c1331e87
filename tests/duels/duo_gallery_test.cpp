// Screenshots of the Duo screens in fa and en (the tutorial in de too), light and dark, written
// to build/screens/duo_<screen>_<lang>.png for a look by eye and the screen check.
#include "duo_fixture.h"

#include "duels/duo_leaderboard_page.h"
#include "duels/duo_partner_card.h"
#include "duels/duo_report_sheet.h"
#include "duels/duo_tutorial_page.h"
#include "support/qv_test.h"
#include "support/screen_checks.h"
#include "support/test_env.h"
#include "support/widget_steps.h"
#include "ui/theme/palette.h"

#include <QFileInfo>
#include <QLineEdit>

using namespace duotest;

// Each data row draws one screen and saves it. A row passes when its data arrives and a non-empty
// image is written; how the screen looks is not judged here.
class DuoGalleryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void screens_data();
    void screens();
};

namespace {

QJsonObject member(int id, const QString &name)
{
    return QJsonObject {{"id", id}, {"name", name}, {"avatar", "fox"}};
}

// Game 77 is the learner's turn, 70 is finished and 69 still waits and so has no partner, which
// puts three kinds of row in one picture. active_id names the first of them and is left out
// entirely when no game is active.
QJsonObject lobbyList(bool active)
{
    QJsonObject l {{"mine", QJsonArray {QJsonObject {{"id", 77}, {"phase", "guess"}, {"my_turn", true}, {"level", "A2"}, {"partner", member(9, "Reza Karimi")}},
                            QJsonObject {{"id", 70}, {"phase", "won"}, {"my_turn", false}, {"level", "A1"}, {"partner", member(10, "Mina")}},
                            QJsonObject {{"id", 69}, {"phase", "waiting"}, {"my_turn", false}, {"level", "B1"}}}},
        {"open", QJsonArray {QJsonObject {{"id", 81}, {"level", "A2"}, {"by", member(11, "Ali Rezaei")}},
                     QJsonObject {{"id", 82}, {"level", "B1"}, {"by", member(12, "Lena")}}}}};
    if (active)
        l.insert("active_id", 77);
    return l;
}

// The three rankings share the same rows, so the picture shows their layout and not a true order.
// Only the first pair is marked as the learner's own.
QJsonObject stats()
{
    auto p = [](const QString &a, const QString &b, bool mine, int wins, int turns, int time) {
        return QJsonObject {{"a", member(1, a)}, {"b", member(2, b)}, {"mine", mine}, {"wins", wins}, {"turns", turns}, {"time", time}};
    };
    const QJsonArray rows {p("Sara", "Reza Karimi", true, 12, 6, 3725), p("Ali", "Mina", false, 9, 7, 65), p("Lena", "Omid", false, 4, 9, 610)};
    return QJsonObject {{"top_wins", rows}, {"top_fast", rows}, {"top_time", rows}};
}

// Starts from a guessing turn in mid-game and changes only what the named screen needs. A name
// without a branch, such as "guess", gets that base as it is.
QJsonObject gameFor(const QString &screen)
{
    QJsonObject s = duoState("guess");
    // '1' marks an agent of the learner's own key (cells 0–6) and '2' one of the partner's (8–14).
    // Three cells are marked, so agents_found must be 3.
    QString found(25, '0');
    found[0] = '1';
    found[10] = '2';
    found[11] = '2';
    s.insert("found", found);
    s.insert("agents_found", 3);
    s.insert("my_neutral", setChar(QString(25, '0'), 15, '1'));
    s.insert("guessed_now", 1);
    // The second message is the learner's own, with the id as text instead of a number. Persian,
    // German and an emoji together show how the bubbles handle mixed directions.
    s.insert("chat", QJsonArray {QJsonObject {{"user_id", 9}, {"body", "سلام! آماده‌ای؟"}}, QJsonObject {{"user_id", "42"}, {"body", "Ja, los geht's"}},
                         QJsonObject {{"user_id", 9}, {"body", "Wetter 2 🙂"}}});
    // The picks agree with the marks above: 10 and 11 are found agents, 15 is the neutral cell.
    s.insert("log", QJsonArray {QJsonObject {{"by", 2}, {"clue", "Tier"}, {"num", 2}, {"picks", QJsonArray {QJsonObject {{"cell", 10}, {"r", "g"}}, QJsonObject {{"cell", 15}, {"r", "n"}}}}},
                        QJsonObject {{"by", 1}, {"clue", "Natur"}, {"num", 3}, {"picks", QJsonArray {QJsonObject {{"cell", 11}, {"r", "g"}}}}}});
    if (screen == "waiting") {
        // Built afresh, which drops the marks, chat and log set above, since nobody has joined
        // yet.
        s = duoState("waiting");
        s.insert("partner", QJsonObject {});
        s.insert("my_turn_to_guess", false);
        s.remove("deadline_in");
        s.insert("elapsed", 0);
    } else if (screen == "clue") {
        s.insert("phase", "clue");
        s.insert("giver", 1);
        s.insert("my_turn_to_clue", true);
        s.insert("my_turn_to_guess", false);
        s.insert("clue_max", 4);
        s.insert("deadline_in", 240);
    } else if (screen == "partner") {
        // The phase stays "guess", but the learner is now the giver, so it is the partner who
        // guesses.
        s.insert("giver", 1);
        s.insert("my_turn_to_guess", false);
        s.insert("clue", QJsonObject {{"word", "Stadt"}, {"num", 2}});
    } else if (screen == "won" || screen == "lost") {
        s.insert("phase", screen);
        s.insert("my_turn_to_guess", false);
        s.insert("duration_sec", 1265);
        s.remove("deadline_in");
        // The partner's key is null during play and filled in only for a finished game. Its agents
        // at 8–14 don't overlap the learner's at 0–6, which makes 7 + 7 = 14, the agents_total.
        // Its bomb is at 20, the learner's own at 7.
        QString partner(25, 'n');
        for (int i = 8; i < 15; ++i)
            partner[i] = 'g';
        partner[20] = 'x';
        s.insert("partner_key", partner);
        if (screen == "won") {
            // Seven '1's, a '0' on the learner's bomb at 7, seven '2's, then ten '0's: 25 cells
            // with 14 found. A lost game keeps the three from above.
            s.insert("found", QString("1111111022222220000000000"));
            s.insert("agents_found", 14);
        } else {
            s.insert("end_reason", "trap");
            s.insert("rematch", QJsonObject {{"mine", false}, {"id", 90}});
        }
    }
    return s;
}

} // namespace

// Runs after each row, also after a failed one. The theme is shared by the whole process, so a
// dark row would otherwise colour the next.
void DuoGalleryTest::cleanup()
{
    setThemeBrightness(ThemeBrightness::light);
    setUiLanguageCode("en");
}

// Twelve screens in two languages and two themes give 48 rows; nine slides in three languages add
// 27. Of the slides only number 7 in fa is dark, and its row name doesn't say so.
void DuoGalleryTest::screens_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("dark");
    const QStringList screens {"lobby_guest", "lobby_active", "lobby_rooms", "game_waiting", "game_clue", "game_guess", "game_partner",
        "game_won", "game_lost", "game_chat", "game_report", "partner_card"};
    for (const QString &screen : screens)
        for (const char *lang : {"fa", "en"})
            for (bool dark : {false, true})
                QTest::addRow("%s %s%s", qPrintable(screen), lang, dark ? " dark" : "") << screen << QString(lang) << dark;
    for (int slide = 1; slide <= 9; ++slide)
        for (const char *lang : {"fa", "en", "de"})
            QTest::addRow("tutorial %d %s", slide, lang) << QString("tutorial_%1").arg(slide) << QString(lang) << (slide == 7 && QString(lang) == "fa");
}

void DuoGalleryTest::screens()
{
    QFETCH(QString, screen);
    QFETCH(QString, lang);
    QFETCH(bool, dark);
    DuoFixture f(lang);
    QVERIFY(f.started);
    setThemeBrightness(dark ? ThemeBrightness::dark : ThemeBrightness::light);
    QWidget *root = &f.stack;
    // The direction is set by hand on the root, and child widgets inherit it unless they set their
    // own.
    root->setLayoutDirection(lang == "fa" ? Qt::RightToLeft : Qt::LeftToRight);
    QPalette bg = root->palette();
    // Read after the theme was switched, so the background matches the row's brightness.
    bg.setColor(QPalette::Window, appPalette().background);
    root->setPalette(bg);
    root->setAutoFillBackground(true);
    QSize size(900, 1400);
    if (screen.startsWith("lobby")) {
        // The replies are in place before the page is pushed, because the fixture answers an
        // unregistered action with an error.
        f.on("stats", Reply::ok(stats()));
        if (screen == "lobby_guest")
            ApiClient::instance().setToken(std::nullopt);
        f.on("list", Reply::ok(lobbyList(screen == "lobby_active")));
        auto *lobby = new DuoLobbyPage;
        f.stack.push(lobby);
        QTRY_VERIFY(lobby->state()->lobbyList.has_value());
        if (screen != "lobby_guest")
            QTRY_VERIFY(lobby->leaderboard()->state()->duoStats.has_value());
        lobby->state()->close();
    } else if (screen.startsWith("game")) {
        // Cuts off "game_", so "game_won" becomes "won". Chat and report are opened on top of a
        // guessing game, so both load that state.
        const QString kind = screen.mid(5);
        f.open(gameFor(kind == "chat" || kind == "report" ? QString("guess") : kind));
        if (kind == "chat")
            f.st()->toggleChat();
        if (kind == "clue") {
            QTest::keyClicks(f.game->clueField(), "Wasser");
            f.st()->setClueNumber(2);
        }
        if (kind == "guess")
            f.st()->toggleTranslations();
        if (kind == "report") {
            startDetached(f.st()->openReportSheet());
            QTRY_VERIFY(f.stack.window()->findChild<DuoReportSheet *>());
        }
        f.st()->close();
        size = QSize(900, kind == "won" || kind == "lost" || kind == "chat" ? 2000 : 1500);
    } else if (screen == "partner_card") {
        // The card is not a page, so a plain host gives it margins, and the stretch keeps it at
        // the top instead of filling the height.
        auto *host = new QWidget;
        auto *col = new QVBoxLayout(host);
        col->setContentsMargins(20, 20, 20, 20);
        col->addWidget(new DuoPartnerCard({QJsonObject {{"id", 81}, {"level", "A2"}, {"by", member(11, "Ali Rezaei")}}},
            {QJsonObject {{"id", 77}, {"partner", member(9, "Reza Karimi")}}}, [] {}));
        col->addStretch();
        f.stack.push(host);
        size = QSize(700, 500);
    } else {
        const int slide = screen.mid(9).toInt();
        int position = 0;
        // Slides are not shown in the order of their numbers, so the slide's place has to be
        // looked up. A slide found at position 3 takes three presses to the right. The number must
        // occur in the order, as the loop has no other end.
        while (duoTutorialSlideOrder[size_t(position)] != slide)
            ++position;
        startDetached(showDuoTutorial(&f.stack));
        DuoTutorialPage *page = nullptr;
        QTRY_VERIFY((page = f.stack.window()->findChild<DuoTutorialPage *>()));
        for (int i = 0; i < position; ++i)
            page->pressRight();
        size = QSize(700, 900);
    }
    root->resize(size);
    // The new size takes effect only after the layouts have run, so they are settled before the
    // picture is taken.
    qvtest::settleEventsAndLayouts();
    // The dark suffix keeps the two themes of a screen in separate files: "game_won" gives
    // "duo_game_won" and "duo_game_won_dark".
    const QString path = qvtest::saveScreenshot(root, QString("duo_%1%2").arg(screen, dark ? "_dark" : ""), lang, size);
    // The size of a file that doesn't exist is 0 as well, so this also catches a picture that was
    // never written.
    QVERIFY(QFileInfo(path).size() > 0);
}

QV_TEST(DuoGalleryTest)
#include "duo_gallery_test.moc"
