#include "state/app_state.h"
#include "state/offline_sync.h"
#include "db/sync_fixture.h"
#include "quiz/flashcards/flashcard_card_view.h"
#include "core/flashcard_prefs.h"
#include "quiz/flashcards/flashcard_review_page.h"
#include "ui/learning/course_home/today_flashcards_card.h"
#include "support/qv_test.h"
#include "support/task_wait.h"
#include "support/test_env.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"

#include <QImage>
#include <QLabel>
#include <QVBoxLayout>

namespace {

VocabWord galleryWord()
{
    VocabWord w;
    w.id = 11;
    w.level = QStringLiteral("A1");
    w.wordDe = QStringLiteral("Hund");
    w.article = QStringLiteral("der");
    w.plural = QStringLiteral("die Hunde");
    w.trFa = QStringLiteral("سگ");
    w.trEn = QStringLiteral("dog");
    w.explDe = QStringLiteral("ein Haustier, das bellt");
    w.pos = QStringLiteral("noun");
    w.exDe = QStringLiteral("Der Hund spielt im Garten.");
    w.exFa = QStringLiteral("سگ در باغ بازی می‌کند.");
    w.exEn = QStringLiteral("The dog plays in the garden.");
    w.examples = { { QStringLiteral("Mein Hund heißt Max."), QStringLiteral("اسم سگ من مکس است."),
        QStringLiteral("My dog is called Max.") } };
    w.synonyms = { QStringLiteral("Köter") };
    return w;
}

QList<VocabWord> galleryDeck()
{
    QList<VocabWord> out { galleryWord() };
    for (int i = 0; i < 7; ++i) {
        VocabWord w = galleryWord();
        w.id = 20 + i;
        w.wordDe = QStringLiteral("Wort%1").arg(i + 1);
        w.reps = i % 2;
        out << w;
    }
    return out;
}

struct GalleryFixture : synctest::ServerDb {
    GalleryFixture()
    {
        AppState::resetInstance();
        OfflineSync::resetInstance();
        resetFlashcardPrefsForTest();
        AppState::instance().setSignedInUser(QJsonObject { { "id", 7 }, { "level", "A1" }, { "learn_lang", "de" } });
        AppState::instance().setOnline(false);
    }
    ~GalleryFixture()
    {
        resetFlashcardPrefsForTest();
        OfflineSync::resetInstance();
        AppState::resetInstance();
    }
};

QString gallerySavePage(FlashcardReviewPage &page, const QString &name, const QString &lang,
    const std::function<void(FlashcardReviewPage &)> &step, QSize size = QSize(860, 940))
{
    page.setLayoutDirection(lang == QLatin1String("fa") ? Qt::RightToLeft : Qt::LeftToRight);
    page.resize(size);
    page.show();
    QCoreApplication::processEvents();
    if (step)
        step(page);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    return qvtest::saveScreenshot(&page, name, lang, size);
}

} // namespace

class FlashcardGalleryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void pages_data();
    void pages();
    void todayCard_data();
    void todayCard();
};

void FlashcardGalleryTest::cleanup()
{
    setThemeBrightness(ThemeBrightness::dark);
    setUiLanguageCode(QStringLiteral("en"));
}

void FlashcardGalleryTest::pages_data()
{
    QTest::addColumn<QString>("shot");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("dark");
    for (const char *shot : { "front", "midturn", "back", "typed_wrong", "listen", "swipe", "summary" })
        for (const char *lang : { "fa", "en" })
            QTest::addRow("%s %s", shot, lang) << QString::fromLatin1(shot) << QString::fromLatin1(lang) << false;
    // German where the texts differ from the English ones (the faces' words stay German anyway).
    for (const char *shot : { "front", "back", "typed_wrong", "summary" })
        QTest::addRow("%s de", shot) << QString::fromLatin1(shot) << QStringLiteral("de") << false;
    QTest::addRow("front en dark") << "front"
                                   << "en" << true;
    QTest::addRow("back fa dark") << "back"
                                  << "fa" << true;
}

void FlashcardGalleryTest::pages()
{
    QFETCH(QString, shot);
    QFETCH(QString, lang);
    QFETCH(bool, dark);
    GalleryFixture f;
    setUiLanguageCode(lang);
    setThemeBrightness(dark ? ThemeBrightness::dark : ThemeBrightness::light);
    FlashcardDeck deck;
    deck.cards = galleryDeck();
    deck.title = lang == QLatin1String("fa") ? QStringLiteral("مرور امروز")
        : lang == QLatin1String("de")        ? QStringLiteral("Heutige Wiederholung")
                                             : QStringLiteral("Today's review");
    if (shot == QLatin1String("typed_wrong"))
        deck.cardStyle = QStringLiteral("type");
    if (shot == QLatin1String("listen"))
        deck.cardStyle = QStringLiteral("listen");
    FlashcardReviewPage page(deck);
    page.state()->setSpeaker({});
    std::function<void(FlashcardReviewPage &)> step;
    if (shot == QLatin1String("midturn"))
        step = [](FlashcardReviewPage &p) { p.cardView()->showTurnFrame(0.3); };
    else if (shot == QLatin1String("back"))
        step = [](FlashcardReviewPage &p) {
            p.state()->setNoteText(QStringLiteral("Hund → bellt"));
            p.state()->tapCard();
        };
    else if (shot == QLatin1String("typed_wrong"))
        step = [](FlashcardReviewPage &p) {
            p.state()->setTyped(QStringLiteral("Katze"));
            p.state()->checkTyped();
        };
    else if (shot == QLatin1String("swipe"))
        step = [](FlashcardReviewPage &p) { p.cardView()->dragTo(-95); };
    else if (shot == QLatin1String("summary"))
        step = [](FlashcardReviewPage &p) {
            const QStringList grades { "good", "again", "easy", "hard", "good", "good", "good", "good", "good",
                "good" };
            for (const QString &g : grades)
                if (!p.state()->isDone())
                    p.state()->grade(g);
            while (!p.state()->isDone())
                p.state()->grade(QStringLiteral("good"));
        };
    const QString name = QStringLiteral("flashcards_") + shot + (dark ? QStringLiteral("_dark") : QString());
    const QString path = gallerySavePage(page, name, lang, step);
    QVERIFY(!QImage(path).isNull());
}

void FlashcardGalleryTest::todayCard_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("dark");
    QTest::newRow("fa") << "fa" << false;
    QTest::newRow("en") << "en" << false;
    QTest::newRow("de") << "de" << false;
    QTest::newRow("fa dark") << "fa" << true;
}

void FlashcardGalleryTest::todayCard()
{
    QFETCH(QString, lang);
    QFETCH(bool, dark);
    setUiLanguageCode(lang);
    setThemeBrightness(dark ? ThemeBrightness::dark : ThemeBrightness::light);
    auto *box = new QWidget;
    box->setAutoFillBackground(true);
    QPalette bg = box->palette();
    bg.setColor(QPalette::Window, appPalette().background);
    box->setPalette(bg);
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(16, 16, 16, 16);
    col->setSpacing(16);
    col->addWidget(new TodayFlashcardsCard(
        60, 15, 3, 10, [] {}, [] {}));
    col->addWidget(new TodayFlashcardsCard(
        0, 0, 4, 10, [] {}, [] {}));
    col->addStretch();
    box->setLayoutDirection(lang == QLatin1String("fa") ? Qt::RightToLeft : Qt::LeftToRight);
    const QSize size(520, 520);
    box->resize(size);
    box->show();
    QCoreApplication::processEvents();
    const QString path = qvtest::saveScreenshot(
        box, QStringLiteral("flashcards_today") + (dark ? QStringLiteral("_dark") : QString()), lang, size);
    QVERIFY(!QImage(path).isNull());
    delete box;
}

QV_TEST(FlashcardGalleryTest)
#include "flashcard_gallery_test.moc"
