// Pictures of the flashcards tab (local and server mode), the vocabulary hub (local view, online
// view with counts, the idioms panel), the learner's own words with the edit dialog and the verb
// list, in Persian, English and German (written to <build>/screens).
#include "support/qv_test.h"
#include "ui/theme/palette.h"
#include "vocab/personal_idioms_panel.h"
#include "vocab/personal_words_page.h"
#include "vocab/verb_list_page.h"
#include "vocab/vocab_hub_page.h"
#include "vocab/words_hub_page.h"
#include "words_fixture.h"

#include <QFileInfo>

using namespace wordstest;

namespace {

// Mixes word states around the test clock's day, 2026-03-10: ids 1 to 3 are due that day, id 4 has
// been due since the day before at strength 0, and ids 5 to 8 have no progress row and so are new.
void galleryWords(WordsFixture &f)
{
    const char *words[] = { "Haus", "Baum", "Katze", "Hund", "Brot", "Wasser", "Schule", "Auto" };
    for (int i = 0; i < 8; ++i)
        f.word(i + 1, QStringLiteral("A1"), QString::fromLatin1(words[i]), i);
    for (int i = 1; i <= 3; ++i)
        f.progress(i, 2, QStringLiteral("2026-03-10"));
    f.progress(4, 0, QStringLiteral("2026-03-09"));
}

// Covers three shapes of an own word: unreviewed without an article, reviewed with article, plural
// and a due day two days after the test clock, and unreviewed with an article but no level.
void galleryPersonal(WordsFixture &f)
{
    f.personal(1, QStringLiteral("Fernweh"), 0, false, QString(), { { "level", "B1" } });
    f.personal(2, QStringLiteral("Tisch"), 2, true, QStringLiteral("2026-03-12"),
        { { "article", "der" }, { "plural", "Tische" }, { "level", "A1" } });
    f.personal(3, QStringLiteral("Gemütlichkeit"), 0, false, QString(), { { "article", "die" } });
    // personal stores a meaning like "Fernweh-fa", so the Persian texts are put in afterwards by
    // id.
    LocalDb::instance().execute(QStringLiteral("UPDATE personal_vocab SET tr_fa = 'دلتنگی برای سفر' WHERE id = 1"));
    LocalDb::instance().execute(QStringLiteral("UPDATE personal_vocab SET tr_fa = 'میز' WHERE id = 2"));
    LocalDb::instance().execute(QStringLiteral("UPDATE personal_vocab SET tr_fa = 'دنجی و آسودگی' WHERE id = 3"));
}

} // namespace

class WordsGalleryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void screens_data();
    void screens();
};

// Runs after each row, also when a check in it failed. The theme is restored here because the
// fixture's destructor resets the language but not the theme.
void WordsGalleryTest::cleanup()
{
    setThemeBrightness(ThemeBrightness::light);
    setUiLanguageCode(QStringLiteral("en"));
}

void WordsGalleryTest::screens_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("lang");
    // Eight screens in three languages make 24 rows, each with its own fixture and picture.
    for (const char *screen : { "words_hub_local", "words_hub_server", "vocab_hub_local", "vocab_hub_online",
             "vocab_hub_idioms", "personal_words", "personal_words_edit", "verb_list" })
        for (const char *lang : { "fa", "en", "de" })
            QTest::addRow("%s %s", screen, lang) << QString::fromLatin1(screen) << QString::fromLatin1(lang);
}

void WordsGalleryTest::screens()
{
    QFETCH(QString, screen);
    QFETCH(QString, lang);
    WordsFixture f;
    // Matches the due days in galleryWords; on the real date the due counts, and with them the
    // pictures, would change from day to day.
    qvtest::FakeClock clock(QDateTime(QDate(2026, 3, 10), QTime(9, 0), Qt::LocalTime));
    setThemeBrightness(ThemeBrightness::light);
    // Comes after the fixture, whose constructor switches to English, and before a page is built
    // with its texts.
    setUiLanguageCode(lang);
    // Pages inherit the direction from the window they are shown in.
    f.window.setLayoutDirection(lang == QLatin1String("fa") ? Qt::RightToLeft : Qt::LeftToRight);
    QPalette bg = f.window.palette();
    bg.setColor(QPalette::Window, appPalette().background);
    f.window.setPalette(bg);
    f.window.setAutoFillBackground(true);
    QSize size(900, 1000);
    if (screen == QLatin1String("words_hub_local")) {
        f.signIn();
        f.pack(QStringLiteral("A1"));
        galleryWords(f);
        auto *hub = f.open(new WordsHubPage);
        QTRY_VERIFY(hub->todayCard());
    } else if (screen == QLatin1String("words_hub_server")) {
        // No pack for B1 is on the device, so the hub takes its figures from the server; the
        // answer must be in place before the page asks.
        f.signIn(QStringLiteral("B1"));
        f.server.on(QStringLiteral("flashcard_stats"),
            Reply::ok(QJsonObject { { "due_today", 42 }, { "new_left_today", 4 }, { "new_per_day", 10 } }));
        auto *hub = f.open(new WordsHubPage);
        // Waiting for 42 keeps the picture from being taken before the answer has arrived.
        QTRY_COMPARE(hub->counts().due, 42);
    } else if (screen == QLatin1String("vocab_hub_local")) {
        AppState::instance().setOnline(false);
        f.pack(QStringLiteral("A1"));
        galleryWords(f);
        auto *hub = f.open(new VocabHubPage);
        QTRY_VERIFY(hub->modeCard(QStringLiteral("new")));
    } else if (screen == QLatin1String("vocab_hub_online")) {
        f.signIn(QStringLiteral("B1"));
        f.server.on(QStringLiteral("flashcard_stats"),
            Reply::ok(
                QJsonObject { { "total", 600 }, { "answered", 140 }, { "weak", 25 }, { "new", 460 }, { "hard", 12 } }));
        auto *hub = f.open(new VocabHubPage);
        // shownCount is an optional: this waits until a count is there, whatever its value.
        QTRY_VERIFY(hub->shownCount(QStringLiteral("hard")));
    } else if (screen == QLatin1String("vocab_hub_idioms")) {
        f.signIn(QStringLiteral("B1"));
        f.server.on(QStringLiteral("flashcard_stats"), Reply::ok(QJsonObject { { "total", 80 } }));
        f.server.on(QStringLiteral("idiom_custom_list"),
            Reply::ok(QJsonObject { { "items",
                QJsonArray { QJsonObject { { "id", 1 }, { "word_de", "Tomaten auf den Augen haben" },
                                 { "translation_fa", "چیزی را که جلوی چشم است ندیدن" } },
                    QJsonObject { { "id", 2 }, { "word_de", "Daumen drücken" },
                        { "translation_fa", "برای کسی آرزوی موفقیت کردن" } } } } }));
        auto *hub = f.open(new VocabHubPage);
        // The idioms panel belongs to this pair of kind and scope, so both are set before waiting
        // for its list and then its button.
        hub->state()->setKind(VocabKind::idioms);
        hub->state()->setScope(VocabScope::personal);
        QTRY_VERIFY(hub->idiomsPanel() && hub->idiomsPanel()->state()->idioms());
        QTRY_VERIFY(hub->idiomsPanel()->reviewButton());
    } else if (screen.startsWith(QLatin1String("personal_words"))) {
        f.signIn();
        galleryPersonal(f);
        auto *page = f.open(new PersonalWordsPage);
        QTRY_COMPARE(page->words().size(), 3);
        if (screen.endsWith(QLatin1String("edit"))) {
            // The dialog is left open for the picture; the fixture's destructor finishes it.
            auto run = page->state()->editWord(page->words().at(1));
            QTRY_VERIFY(!ModalOverlay::openOn(&f.window).isEmpty());
        }
    } else if (screen == QLatin1String("verb_list")) {
        // A Turkish learner: word_de holds the word of the learned language, here Turkish.
        f.signIn(QStringLiteral("A1"), QStringLiteral("tr"));
        f.pack(QStringLiteral("A1"));
        f.word(1, QStringLiteral("A1"), QStringLiteral("gitmek"), 0,
            { { "pos", "verb" }, { "tr_fa", "رفتن" }, { "tr_en", "to go" }, { "pron", "git-mek" },
                { "ex_de", "Okula gidiyorum." } });
        f.word(2, QStringLiteral("A1"), QStringLiteral("yazmak"), 1,
            { { "pos", "verb" }, { "tr_fa", "نوشتن" }, { "tr_en", "to write" }, { "ex_de", "Mektup yazıyorum." } });
        f.word(3, QStringLiteral("A2"), QStringLiteral("koşmak"), 0,
            { { "pos", "verb" }, { "tr_fa", "دویدن" }, { "tr_en", "to run" }, { "expl_de", "hızlı gitmek" } });
        auto *page = f.open(new VerbListPage);
        // All three rows are expected, although koşmak is at A2 while the learner and the stored
        // pack are at A1.
        QTRY_COMPARE(page->shownRows().size(), 3);
    }
    for (int i = 0; i < 5; ++i) {
        // Laying out one widget can post a new request for its parent or children, so several
        // rounds let nested layouts settle before the picture.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
    const QString path = qvtest::saveScreenshot(&f.window, QStringLiteral("vocab_") + screen, lang, size);
    QVERIFY(QFileInfo::exists(path));
}

QV_TEST(WordsGalleryTest)
#include "words_gallery_test.moc"
