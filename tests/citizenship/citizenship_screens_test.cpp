// Screenshots of the citizenship screens in Persian, English and German: the locked home, the
// home with a chosen state and a history of passed and failed exams, the state and topic sheets,
// an exam question with its picture and the translation on, the navigator, the red clock, and
// the result with its review.
#include "citizenship/citizenship_home_page.h"
#include "citizenship/citizenship_mock_exam_page.h"
#include "citizenship/citizenship_practice.h"
#include "citizenship_fixture.h"
#include "ui/learning/quiz_controls/quiz_controls.h"
#include "shell/app_theme.h"
#include "support/qv_test.h"
#include "support/test_env.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

using namespace einbtest;

namespace {

// Draws a flag of three bands and returns it as PNG bytes, so the shot needs no image file. The
// three bands of 80 pixels fill the full height of 240, which matters because a new QImage starts
// with undefined pixels.
QByteArray einbShotPng()
{
    QImage image(480, 240, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(QRect(0, 0, 480, 80), QColor(0x11, 0x11, 0x11));
    p.fillRect(QRect(0, 80, 480, 80), QColor(0xDD, 0x00, 0x00));
    p.fillRect(QRect(0, 160, 480, 80), QColor(0xFF, 0xCE, 0x00));
    // The painter must let go of the image before it is encoded.
    p.end();
    QByteArray bytes;
    // The buffer writes straight into bytes, so the array holds the finished PNG once save()
    // returns.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Moves each visible scroll area below root. The first pass through the events lets pending layout
// work set the scroll range, the second lets the move take effect before a picture is taken. A
// scroll bar limits the value to its range, so 100000 simply means the bottom.
void scrollTo(QWidget *root, int y)
{
    QCoreApplication::processEvents();
    for (QScrollArea *area : root->findChildren<QScrollArea *>())
        if (area->isVisible())
            area->verticalScrollBar()->setValue(y);
    QCoreApplication::processEvents();
}

} // namespace

// One run per language walks through the screens in a fixed order and saves a picture at each
// stop. Later stops build on earlier ones, such as the home page's state that opens both sheets.
// The checks mainly wait until a screen is ready and do not judge the pictures.
class CitizenshipScreensTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void shots_data();
    void shots();
};

void CitizenshipScreensTest::shots_data()
{
    QTest::addColumn<QString>("lang");
    // The language code is both the row name and the value, so a failed row names its language.
    for (const char *lang : { "fa", "en", "de" })
        QTest::newRow(lang) << QString::fromLatin1(lang);
}

void CitizenshipScreensTest::shots()
{
    QFETCH(QString, lang);
    EinbFixture f(lang);
    QVERIFY(f.started);
    const AppTheme theme = buildAppTheme();
    f.window.setPalette(theme.palette);
    f.window.setStyleSheet(theme.styleSheet);
    // Makes the window paint its background from the palette, so areas not covered by a page are
    // filled in the picture too.
    f.window.setAutoFillBackground(true);
    // The direction is set by hand on the window: right to left for Persian, left to right for the
    // other two.
    f.window.setLayoutDirection(lang == QLatin1String("fa") ? Qt::RightToLeft : Qt::LeftToRight);
    const QSize size(900, 1100);
    f.window.resize(size);

    // Locked: an A2 learner.
    f.signIn(QStringLiteral("A2"));
    auto *locked = f.push(new CitizenshipHomePage);
    QTRY_COMPARE(locked->shownPhase(), QStringLiteral("locked"));
    qvtest::saveScreenshot(&f.window, QStringLiteral("einb_home_locked"), lang, size);
    // The locked page is taken away before the learner signs in again with B1 and a new home page
    // is pushed.
    f.navigator->remove(locked);

    // Unlocked, Bayern chosen, a passed and a failed exam.
    f.signIn(QStringLiteral("B1"));
    // The chosen state is stored before the new home page is created, so it is there from the
    // start.
    PrefStore::instance().setString(QStringLiteral("qv_einb_state"), QStringLiteral("Bayern"));
    // The first exam has its counts as numbers and the second as texts, so both forms pass through
    // the history list.
    const QJsonArray results { QJsonObject { { "state", "Bayern" }, { "created_at", "2026-03-14 18:42:10" }, { "level", "B1" },
                                   { "correct", 29 }, { "total", 33 }, { "passed", true } },
        QJsonObject { { "state", "Nordrhein-Westfalen" }, { "created_at", "2026-03-02 09:05:00" }, { "level", "B1" },
            { "correct", "14" }, { "total", "33" }, { "passed", false } } };
    f.server.on("einb_mock_history", Reply::ok(QJsonObject { { "category_id", 31 }, { "results", results } }));
    auto *home = f.push(new CitizenshipHomePage);
    QTRY_COMPARE(home->shownPhase(), QStringLiteral("loaded"));
    // The loaded phase alone is not enough: a rebuild may still be due, and the picture would then
    // show the old widgets.
    QTRY_VERIFY(!home->rebuildPending());
    qvtest::saveScreenshot(&f.window, QStringLiteral("einb_home"), lang, size);
    scrollTo(home, 100000);
    qvtest::saveScreenshot(&f.window, QStringLiteral("einb_home_history"), lang, size);
    scrollTo(home, 0);

    // The result of the call is kept in a local while the sheet is open. The sheet is closed again
    // with finish(), and the wait after it makes sure that the next topOverlay() finds the topic
    // sheet and not this one.
    auto pick = home->state()->pickState();
    QTRY_VERIFY(f.topOverlay());
    qvtest::saveScreenshot(&f.window, QStringLiteral("einb_state_sheet"), lang, size);
    f.topOverlay()->finish();
    QTRY_VERIFY(!f.topOverlay());

    f.server.on("subcategories",
        Reply::ok(QJsonArray { QJsonObject { { "name", "تاریخ و مسئولیت" }, { "name_en", "History and responsibility" },
                                   { "name_de", "Geschichte und Verantwortung" }, { "count", 62 } },
            QJsonObject { { "name", "سیاست در دموکراسی" }, { "name_en", "Politics in a democracy" },
                { "name_de", "Politik in der Demokratie" }, { "count", "171" } },
            QJsonObject { { "name", "انسان و جامعه" }, { "name_en", "People and society" },
                { "name_de", "Mensch und Gesellschaft" }, { "count", 67 } } }));
    // The topics reply is registered just before this call, ready for when the sheet asks for it.
    auto topics = pickTopic(home->state());
    QTRY_VERIFY(f.topOverlay());
    qvtest::saveScreenshot(&f.window, QStringLiteral("einb_topic_sheet"), lang, size);
    f.topOverlay()->finish();
    QTRY_VERIFY(!f.topOverlay());

    // The exam: a question with a picture, the translation on.
    const QByteArray png = einbShotPng();
    // The lambda holds its own copy of the bytes, because the server calls it later, when the page
    // loads the picture.
    f.server.onPath(QStringLiteral("/media/flag.png"), [png](const auto &) { return Reply::raw(png, 200, "image/png"); });
    QJsonObject start = startMap(33);
    // Qt's JSON types are values, so this is a copy. The changed question has to go back into the
    // array and the array back into the start map, or the exam would not see the changes.
    QJsonArray questions = start.value("questions").toArray();
    QJsonObject first = questions[0].toObject();
    first.insert("prompt_de", "Welche Farben hat die Flagge der Bundesrepublik Deutschland?");
    first.insert("prompt_fa", "پرچم جمهوری فدرال آلمان چه رنگ‌هایی دارد؟");
    first.insert("prompt_en", "Which colours does the flag of the Federal Republic of Germany have?");
    first.insert("options", QJsonArray { "Schwarz-Rot-Gold", "Rot-Weiß-Schwarz", "Schwarz-Rot-Grün", "Schwarz-Gelb-Rot" });
    first.insert("image_url", f.server.rootUrl() + QStringLiteral("/media/flag.png"));
    first.insert("einb_num", 21);
    questions[0] = first;
    start.insert("questions", questions);
    // Created before the exam page and moved on by hand, so the time on the pictures does not
    // depend on how fast the test runs.
    FakeMonotonicClock mono;
    auto *exam = f.push(new CitizenshipMockExamPage(start));
    // Answers positions 1 to 11 with the option i % 4. Position 1, which is question 2, gets
    // option 1 and so turns out wrong in the review below, where 0 is right. Question 20 is never
    // answered and serves as the skipped one.
    for (int i = 1; i < 12; ++i) {
        exam->state()->jump(i);
        exam->state()->choose(i % 4);
    }
    exam->state()->jump(0);
    exam->state()->choose(0);
    // German has no prompt translation to switch on.
    if (lang != QLatin1String("de"))
        exam->state()->toggleTranslation();
    // With a limit of 3600 seconds this leaves 2507, or 41:47 on the clock. tick() makes the exam
    // read the new time at once.
    mono.advanceSecs(1093);
    exam->state()->tick();
    QTRY_VERIFY(!exam->rebuildPending());
    // The picture arrives through the server after the page is built, so the wait goes on until it
    // is really shown. The first half guards against a widget that does not exist yet.
    QTRY_VERIFY(exam->findChild<QuestionImage *>() && exam->findChild<QuestionImage *>()->shown() == QuestionImage::Shown::image);
    QCoreApplication::processEvents();
    qvtest::saveScreenshot(&f.window, QStringLiteral("einb_exam_question"), lang, size);

    // A state question near the end, the navigator, the red clock.
    exam->state()->jump(31);
    // Brings the total to 3600 - 247 = 3353 seconds, which leaves 247, or 04:07.
    mono.advanceSecs(3600 - 1093 - 247);
    exam->state()->tick();
    QTRY_VERIFY(!exam->rebuildPending());
    scrollTo(exam, 100000);
    qvtest::saveScreenshot(&f.window, QStringLiteral("einb_exam_navigator_red"), lang, size);

    // Graded: failed, with a review of right, wrong and skipped questions.
    f.server.on("einb_mock_submit",
        Reply::ok(QJsonObject { { "passed", false }, { "correct", 16 }, { "total", 33 }, { "pass_mark", 17 },
            { "lid_pass_mark", 15 },
            { "review",
                QJsonArray {
                    QJsonObject { { "question_id", 1 }, { "correct", true }, { "correct_index", 0 },
                        { "explanation_fa", "پرچم آلمان سه رنگ مشکی، قرمز و طلایی دارد." },
                        { "explanation_en", "The German flag is black, red and gold." },
                        { "explanation_de", "Die deutsche Flagge ist schwarz-rot-gold." } },
                    QJsonObject { { "question_id", 2 }, { "correct", false }, { "correct_index", 0 },
                        { "explanation_fa", "پاسخ درست گزینه‌ی اول است." }, { "explanation_en", "The first option is right." },
                        { "explanation_de", "Die erste Antwort ist richtig." } },
                    QJsonObject { { "question_id", 20 }, { "correct", false }, { "correct_index", 3 } } } } }));
    // The returned value is held until the end of the function, past the wait for the result.
    auto run = exam->state()->submit();
    QTRY_COMPARE(exam->shownPhase(), QStringLiteral("result"));
    QTRY_VERIFY(!exam->rebuildPending());
    QCoreApplication::processEvents();
    // The page was last scrolled to the bottom for the navigator, so it goes back to the top to
    // show the score.
    scrollTo(exam, 0);
    qvtest::saveScreenshot(&f.window, QStringLiteral("einb_result"), lang, size);
    // A fixed distance that moves the review cards into view. It depends on the window size and on
    // the height of the result above them, so a change to either may call for a new value.
    scrollTo(exam, 620);
    qvtest::saveScreenshot(&f.window, QStringLiteral("einb_result_review"), lang, size);
}

QV_TEST(CitizenshipScreensTest)
#include "citizenship_screens_test.moc"
