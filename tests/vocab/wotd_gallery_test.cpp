// Pictures of the word of the day in Persian, English and German (written to <build>/screens):
// the puzzle being played on the German and the Turkish keyboard, the finished puzzle with the
// word card and the leaderboard, the history and both home cards.
#include "support/qv_test.h"
#include "support/test_env.h"
#include "ui/theme/palette.h"
#include "vocab/word_of_day_history_page.h"
#include "vocab/word_of_day_home_cards.h"
#include "wotd_fixture.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QPalette>

using namespace wotdtest;

namespace {

// Renders each word of the day screen in three languages and saves a picture of it. screens()
// prepares the fake server, the stored progress and the sign-in state for one screen, waits until
// the widgets hold the loaded data, and only then calls wotdGalleryShot(). That helper sets
// background, layout direction and size on the fixture's window, lets the layout settle and
// returns the path of the picture. The tests check that the data arrived and that the picture
// exists, not how it looks.
QString wotdGalleryShot(QWidget *window, const QString &name, const QString &lang, QSize size)
{
    QPalette bg = window->palette();
    bg.setColor(QPalette::Window, appPalette().background);
    window->setPalette(bg);
    window->setAutoFillBackground(true);
    window->setLayoutDirection(lang == QLatin1String("fa") ? Qt::RightToLeft : Qt::LeftToRight);
    window->resize(size);
    // Handling one layout request can post another for a parent or child widget, so the queue is
    // drained several times before the picture is taken.
    for (int i = 0; i < 6; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
    return qvtest::saveScreenshot(window, name, lang, size);
}

} // namespace

class WotdGalleryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void screens_data();
    void screens();
};

// Qt Test runs this after each data row, even a failed one, so the process-wide brightness and
// language do not carry over into the next picture.
void WotdGalleryTest::cleanup()
{
    setThemeBrightness(ThemeBrightness::light);
    setUiLanguageCode(QStringLiteral("en"));
}

void WotdGalleryTest::screens_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("lang");
    // Six screens in three languages make 18 rows. The suffix in "playing_de" and "playing_tr" is
    // the language of the puzzle, independent of the interface language in the second column.
    for (const char *screen : { "playing_de", "playing_tr", "finished", "history", "home_card", "mini_card" })
        for (const char *lang : { "fa", "en", "de" })
            QTest::addRow("%s %s", screen, lang) << QString::fromLatin1(screen) << QString::fromLatin1(lang);
}

void WotdGalleryTest::screens()
{
    QFETCH(QString, screen);
    QFETCH(QString, lang);
    WotdFixture f;
    // Must follow the fixture, whose constructor sets the language to English.
    setUiLanguageCode(lang);
    // Keeps id 5 from hausPuzzle(); the cached entry and the queued mini card reply further down
    // use the same id.
    Puzzle today = hausPuzzle();
    today.word = QString::fromUtf8("Schmetterling");
    today.reveal = QJsonObject { { "article", "der" }, { "word_de", QString::fromUtf8("Schmetterling") },
        { "translation_en", "butterfly" }, { "translation_fa", QString::fromUtf8("پروانه") },
        { "pronunciation", QString::fromUtf8("[ˈʃmɛtɐlɪŋ]") },
        { "example_de", QString::fromUtf8("Ein Schmetterling sitzt auf der Blume.") },
        { "example_en", "A butterfly sits on the flower." },
        { "example_fa", QString::fromUtf8("یک پروانه روی گل نشسته است.") },
        { "explanation_de", QString::fromUtf8("ein Insekt mit großen, bunten Flügeln") } };
    today.hint = QString::fromUtf8("Ein Insekt mit bunten Flügeln");
    today.solveSeconds = 74;
    today.solvedCount = 128;
    QSize size(800, 1000);
    QWidget *target = &f.window;
    if (screen == QLatin1String("playing_de") || screen == QLatin1String("playing_tr")) {
        const bool tr = screen == QLatin1String("playing_tr");
        if (tr) {
            today.word = QString::fromUtf8("Çiçek");
            today.lang = QStringLiteral("tr");
            // Without a hint there is no hint card to wait for, which is why the check after
            // showHint() passes at once for Turkish.
            today.hint = QString();
        }
        f.wotd.addPuzzle(today);
        // Nobody is signed in on this screen, so the earlier guesses are stored as a guest's,
        // before the page opens. Both sets mix hits and misses: S and E are in "Schmetterling", K
        // and O are not; Ç and K are in "Çiçek", A is not.
        ContentRepository::instance().saveGuestWotd("de", tr ? QString::fromUtf8("ÇAK") : QStringLiteral("SEKO"));
        WordOfDayPage *page = f.open();
        QCOMPARE(page->shownPhase(), QStringLiteral("playing"));
        page->state()->showHint();
        QTRY_VERIFY(tr || qvtest::shown<QWidget>(page, "wotdHintCard"));
        size = QSize(800, 1100);
    } else if (screen == QLatin1String("finished")) {
        f.signIn();
        f.wotd.addPuzzle(today);
        // The 11 different letters of "Schmetterling" plus one miss, A, so the page opens with the
        // puzzle already solved.
        f.wotd.setMemberLetters(today.id, QStringLiteral("SCHMETRLINGA"));
        QList<QJsonObject> rows;
        const QStringList names { QString::fromUtf8("Sara Ahmadi"), "Lukas", QString::fromUtf8("Mina"), "You", "Jonas",
            QString::fromUtf8("Reza"), "Emma" };
        // The last argument is true only for i = 3, the row named "You"; that row gets id 13, 3 /
        // 2 = 1 by integer division, and 40 + 27 = 67.
        for (int i = 0; i < names.size(); ++i)
            rows << qvtest::FakeWordOfDay::leaderRow(10 + i, names.at(i), i / 2, 40 + i * 9, i == 3);
        f.wotd.setLeaderboard(rows);
        WordOfDayPage *page = f.open();
        // One row for each of the seven names; the picture would otherwise risk being taken before
        // the leaderboard is drawn.
        QTRY_COMPARE(page->findChildren<WotdLeaderRow *>().size(), 7);
        size = QSize(800, 1700);
    } else if (screen == QLatin1String("history")) {
        f.signIn();
        f.wotd.addPuzzle(today);
        Puzzle old = hausPuzzle();
        // hausPuzzle() gives every puzzle id 5, so each past one needs an id of its own.
        old.id = 4;
        old.isToday = false;
        old.solvedCount = 312;
        f.wotd.addPuzzle(old);
        Puzzle older = hausPuzzle();
        older.id = 3;
        older.isToday = false;
        older.word = "Apfel";
        older.reveal = QJsonObject { { "article", "der" }, { "word_de", "Apfel" }, { "translation_en", "apple" },
            { "translation_fa", QString::fromUtf8("سیب") }, { "explanation_de", "eine runde Frucht" } };
        f.wotd.addPuzzle(older);
        // These letters cover the whole of "Haus", so the list shows one solved past puzzle beside
        // one without any guesses, id 3.
        f.wotd.setMemberLetters(4, "HAUS");
        auto *page = new WordOfDayHistoryPage;
        f.navigator->push(page);
        QTRY_COMPARE(page->findChildren<QWidget *>("wotdHistoryItem").size(), 3);
        size = QSize(800, 700);
    } else {
        f.wotd.addPuzzle(today);
        if (screen == QLatin1String("home_card")) {
            // One word not shown yet (cached, with its age), one shown.
            auto *box = new QWidget;
            auto *col = new QVBoxLayout(box);
            col->setContentsMargins(16, 16, 16, 16);
            col->setSpacing(24);
            {
                // Stored at a fixed time, so the card's "last updated" line is the same in every run.
                qvtest::FakeClock storedAt(QDateTime(QDate(2026, 12, 17), QTime(9, 5), Qt::LocalTime));
                dbCachePut("home_wod", QJsonObject { { "id", 5 }, { "solved_count", 128 } });
            }
            // Meant for the first card, which then has only the cached entry to show. The second
            // card is built after the sign-in and gets its answer from the fake server.
            f.server.enqueue("word_of_day", Reply::fail("offline", 500));
            auto *cached = new WordOfDayHomeCard;
            col->addWidget(cached);
            f.signIn();
            f.wotd.setMemberLetters(today.id, QStringLiteral("SCHMETRLINGA"));
            auto *shown = new WordOfDayHomeCard;
            col->addWidget(shown);
            col->addStretch();
            f.navigator->setHome(box);
            // The cached entry has no "reveal", so finding one on the second card proves that its
            // data came from the server.
            QTRY_VERIFY(cached->state()->puzzle() && shown->state()->puzzle()
                && shown->state()->puzzle()->value("reveal").isObject());
            // The cached puzzle can be on the first card before its request has gone out, so both
            // requests are waited for as well.
            QTRY_COMPARE(f.server.count("word_of_day"), 2);
            size = QSize(720, 760);
        } else {
            auto *box = new QWidget;
            auto *col = new QVBoxLayout(box);
            col->setContentsMargins(16, 16, 16, 16);
            col->setSpacing(16);
            f.server.enqueue(
                "word_of_day", Reply::ok(QJsonObject { { "puzzle", QJsonObject { { "solved_count", 128 } } } }));
            auto *blank = new WordOfDayMiniCard;
            col->addWidget(blank);
            auto *word = new WordOfDayMiniCard;
            // Queued second, for the second card: the first reply carries no word, this one
            // carries the reveal, so the picture shows both looks of the mini card.
            f.server.enqueue("word_of_day",
                Reply::ok(QJsonObject { { "puzzle", QJsonObject { { "id", 5 }, { "reveal", today.reveal } } } }));
            col->addWidget(word);
            col->addStretch();
            f.navigator->setHome(box);
            QTRY_VERIFY(blank->state()->puzzle() && word->state()->puzzle());
            size = QSize(560, 420);
        }
    }
    // Every branch ends here with its own size; the language is passed separately from the name,
    // which holds just the screen.
    const QString path = wotdGalleryShot(target, QStringLiteral("wotd_") + screen, lang, size);
    QVERIFY(QFileInfo::exists(path));
}

QV_TEST(WotdGalleryTest)
#include "wotd_gallery_test.moc"
