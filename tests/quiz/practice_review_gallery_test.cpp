/*
 * Renders the mistakes list, the tabbed review page and the review queue in Persian, English and
 * German, with two dark variants, and saves a picture of each. A data row names the screen, the
 * language and the brightness; the test seeds the fake server for the queue or the local database
 * for the other two, pushes the page on the fixture's stack and photographs the whole stack. The
 * picture itself is checked just for loading as an image, so its look is left to the eye. Theme
 * and language are global and are put back after each row.
 */
#include "practice_review_fixture.h"
#include "quiz/practice/mistakes_page.h"
#include "quiz/practice/review_page.h"
#include "quiz/practice/srs_queue_page.h"
#include "quiz/practice/srs_queue_page_state.h"
#include "support/qv_test.h"
#include "support/test_env.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"

#include <QImage>
#include <QScrollBar>
#include <algorithm>

using reviewtest::queuePage;
using reviewtest::Reply;
using reviewtest::ReviewFixture;

namespace {

// A few mistakes of two levels with subtopics, explanations and each kind of answer.
void galleryMistakes()
{
    LocalDb &db = LocalDb::instance();
    db.execute(QStringLiteral("INSERT INTO packs (level, version, count) VALUES ('A1', '1', 10)"));
    // The Persian name repeats the subcategory of questions 1 and 3 letter for letter; change them
    // together.
    db.execute(QStringLiteral("INSERT INTO sub_i18n (name_fa, en, de) VALUES ('حروف تعریف', 'Articles', 'Artikel')"));
    // The category is fixed at 3, so fifteen columns take fourteen values, and a null must be
    // passed as an empty QVariant to keep the rest in place.
    const QString insert = QStringLiteral(
        "INSERT INTO questions (id, level, category_id, subcategory, q_type, prompt_de, prompt_en, prompt_fa, options, "
        "options_en, correct_index, accept_answer, expl_fa, expl_en, expl_de) VALUES (?,?,3,?,?,?,?,?,?,?,?,?,?,?,?)");
    // Index 2 is "das" and the mistake below chose 0, so this card has both a right and a wrong
    // answer to show.
    db.execute(insert,
        { 1, "A1", QStringLiteral("حروف تعریف"), "choice", QStringLiteral("Welcher Artikel passt zu „Haus“?"),
            QVariant(), QVariant(), QStringLiteral("[\"der\",\"die\",\"das\"]"), QVariant(), 2, QVariant(),
            QStringLiteral("«Haus» خنثی است: das Haus."), QStringLiteral("“Haus” is neuter: das Haus."),
            QStringLiteral("„Haus“ ist sächlich: das Haus.") });
    // A fill question has no options; its answers stand in accept_answer, separated by a bar.
    db.execute(insert,
        { 2, "A2", QVariant(), "fill", QStringLiteral("Ich ___ aus Köln."), QVariant(), QVariant(),
            QStringLiteral("[]"), QVariant(), 0, QStringLiteral("komme|komm"), QVariant(), QVariant(), QVariant() });
    // For an order question the German prompt is the sentence to be built, so the English and
    // Persian texts are what can be asked.
    db.execute(insert,
        { 3, "A1", QStringLiteral("حروف تعریف"), "order", QStringLiteral("Wir gehen heute ins Kino."),
            QStringLiteral("We are going to the cinema today."),
            QStringLiteral("امروز به سینما می‌رویم."), QStringLiteral("[]"), QVariant(), 0,
            QVariant(), QVariant(), QVariant(), QVariant() });
    // The escape is the invisible separator between the two sentences; typed as a plain character
    // it could not be seen in an editor.
    db.execute(insert,
        { 4, "A2", QVariant(), "choice", QStringLiteral("Wie spät ist es?\u2063Es ist halb acht."), QVariant(),
            QVariant(), QStringLiteral("[\"7:30\",\"8:30\",\"6:30\"]"), QVariant(), 0, QVariant(), QVariant(),
            QVariant(), QVariant() });
    const QString mistake
        = QStringLiteral("INSERT INTO mistakes (question_id, chosen, source, updated_at) VALUES (?, ?, 'solo', ?)");
    // The seconds run down from 4 to 1, so question 1 is the newest mistake and question 4 the
    // oldest. Question 3 stores no choice at all.
    db.execute(mistake, { 1, 0, QStringLiteral("2026-03-01T10:00:04.000") });
    db.execute(mistake, { 2, 1, QStringLiteral("2026-03-01T10:00:03.000") });
    db.execute(mistake, { 3, QVariant(), QStringLiteral("2026-03-01T10:00:02.000") });
    db.execute(mistake, { 4, 1, QStringLiteral("2026-03-01T10:00:01.000") });
}

// The four items differ in what a card has to cope with: due today, in 3 days, in 45 days and with
// no date, both last results, and one prompt long enough to wrap.
QJsonArray galleryQueueItems()
{
    auto item = [](qint64 id, const char *prompt, const char *translation, const char *level, int last,
                    const QJsonValue &days) {
        QJsonObject o { { "id", id }, { "prompt", QString::fromUtf8(prompt) }, { "level", level },
            { "last_result", last }, { "days_until", days } };
        // Without a translation the key is left out altogether, not sent as null or as an empty
        // text.
        if (translation)
            o.insert(QStringLiteral("translation"), QString::fromUtf8(translation));
        return o;
    };
    return QJsonArray { item(1, "Welcher Artikel passt zu „Haus“?", "Which article goes with “Haus”?", "A1", 1, 0),
        item(2, "Ich ___ aus Köln.", nullptr, "A1", 0, 3),
        item(3, "Wie spät ist es? Es ist halb acht und wir müssen gleich los, sonst verpassen wir den Zug.",
            "What time is it?", "A2", 1, 45),
        item(4, "Wo ist der Bahnhof?", nullptr, "A2", 0, QJsonValue::Null) };
}

// Whether a vertical scroll bar shows anywhere on the page.
bool galleryBarShown(const QWidget *page)
{
    // isVisible() is false for a bar inside a hidden parent, so a bar on a tab that is not in
    // front does not count.
    const QList<QScrollBar *> bars = page->findChildren<QScrollBar *>();
    return std::any_of(bars.cbegin(), bars.cend(),
        [](const QScrollBar *bar) { return bar->orientation() == Qt::Vertical && bar->isVisible(); });
}

// fits: the content fits the window, so the shot waits until the relaid-out page has let its scroll
// bar go.
QString galleryShot(QWidget *page, const QString &name, const QString &lang, QSize size, bool fits = false)
{
    page->setLayoutDirection(lang == QLatin1String("fa") ? Qt::RightToLeft : Qt::LeftToRight);
    // The page background the shell would draw behind the pages.
    QPalette bg = page->palette();
    bg.setColor(QPalette::Window, appPalette().background);
    page->setPalette(bg);
    // Without this the widget would not paint the window colour just put in its palette.
    page->setAutoFillBackground(true);
    page->resize(size);
    // A rebuilt page's old content goes by deleteLater; until then it would show through.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Deleting the old widgets can ask for a new layout, so layout requests are sent after the
    // deletions and before the remaining events.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    // A bar that stays until the wait times out gives just a warning, and the picture is still
    // taken.
    if (fits && !QTest::qWaitFor([page] { return !galleryBarShown(page); }))
        qWarning("gallery: %s still shows a scroll bar", qPrintable(name));
    return qvtest::saveScreenshot(page, name, lang, size);
}

} // namespace

class PracticeReviewGalleryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void screens_data();
    void screens();
};

// Runs after every data row, also after a failed one, so a Persian or light row cannot leak into
// the next.
void PracticeReviewGalleryTest::cleanup()
{
    setThemeBrightness(ThemeBrightness::dark);
    setUiLanguageCode(QStringLiteral("en"));
}

void PracticeReviewGalleryTest::screens_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("dark");
    // Three screens in three languages give nine light rows; the two dark ones below make eleven.
    for (const char *screen : { "mistakes", "review_tabs", "queue" })
        for (const char *lang : { "fa", "en", "de" })
            QTest::addRow("%s %s", screen, lang) << QString::fromLatin1(screen) << QString::fromLatin1(lang) << false;
    QTest::addRow("queue fa dark") << "queue"
                                   << "fa" << true;
    QTest::addRow("mistakes en dark") << "mistakes"
                                      << "en" << true;
}

void PracticeReviewGalleryTest::screens()
{
    QFETCH(QString, screen);
    QFETCH(QString, lang);
    QFETCH(bool, dark);
    ReviewFixture f;
    QVERIFY(f.started);
    // Language and brightness are set before any page exists, so the page is built with them from
    // the start.
    setUiLanguageCode(lang);
    setThemeBrightness(dark ? ThemeBrightness::dark : ThemeBrightness::light);
    f.stack.resize(900, 1100);
    if (screen == QLatin1String("queue")) {
        // The answer must be in place before the page is pushed and asks for it. True means that
        // more items follow.
        f.server.on(QStringLiteral("srs_overview"), Reply::ok(queuePage(galleryQueueItems(), true)));
        f.signIn();
        auto *queue = new SrsQueuePage;
        f.stack.push(queue);
        // The items come over the network, so the picture has to wait for all four cards.
        QTRY_COMPARE(queue->itemCards().size(), 4);
    } else {
        galleryMistakes();
        if (screen == QLatin1String("mistakes")) {
            auto *mistakes = new MistakesPage(false);
            f.stack.push(mistakes);
            // With two A1 and two A2 mistakes there are chips, and chip 0 is the one for all
            // levels.
            QVERIFY(mistakes->tapChip(0));
        } else {
            f.stack.push(new ReviewPage(0));
        }
    }
    QCoreApplication::processEvents();
    // The suffix keeps a dark picture apart from the light one of the same screen and language.
    const QString name = QStringLiteral("practice_review_") + screen + (dark ? QStringLiteral("_dark") : QString());
    // The queue is the one screen that may keep its scroll bar, so it is not waited for.
    const QString path = galleryShot(&f.stack, name, lang, QSize(900, 1100), screen != QLatin1String("queue"));
    QVERIFY(!QImage(path).isNull());
}

QV_TEST(PracticeReviewGalleryTest)
#include "practice_review_gallery_test.moc"
