/*
 * Renders the grading panel and the quiz result page in several languages, brightness modes and
 * outcomes, and saves each as a picture. The data functions choose the combinations. The test
 * functions build a source, made-up answers and an outcome, and gallerySave lays the widget out,
 * waits for late content and writes the file. The only check on a picture is that the saved file
 * loads as an image, so wrong looks have to be spotted by eye. Language and brightness are
 * process-wide settings that each test sets before it builds widgets and cleanup puts back.
 */
#include "quiz/practice_quiz_source.h"
#include "quiz/quiz_page_state.h"
#include "quiz/scripted_quiz_source.h"
#include "quiz/srs_grade_panel.h"
#include "result_fixture.h"
#include "support/qv_test.h"
#include "support/task_wait.h"
#include "support/test_env.h"
#include "ui/kit/elements.h"
#include "ui/theme/palette.h"

#include <QImage>
#include <QVBoxLayout>

using resulttest::ResultFixture;

namespace {

// A source with an earlier schedule for every question (the grading panel's picture).
class GallerySrsSource : public quiztest::ScriptedSource {
public:
    using ScriptedSource::ScriptedSource;
    // Gives the same schedule whatever the question is, so the panel has an earlier state to
    // compare with; only lastCorrect varies between pictures.
    QCoro::Task<std::optional<PreviousSrs>> previousSrs(Question) override
    {
        PreviousSrs prev;
        prev.state = SrsState { 3, 2.5, 1 };
        prev.lastCorrect = lastCorrect;
        co_return prev;
    }
    // Read when the schedule is asked for, so a test sets it before it submits an answer.
    bool lastCorrect = true;
};

// A server session under a title of its own.
class GalleryServerSource : public quiztest::ScriptedSource {
public:
    // The base gets no questions: the result page is handed its answers directly, and only the
    // title is needed from this source.
    explicit GalleryServerSource(QString title)
        : ScriptedSource({})
        , m_title(std::move(title))
    { }
    QString title() const override { return m_title; }

private:
    QString m_title;
};

// The options and the right index differ per question, but the explanation about "Haus" is the
// same for all of them. It exists in Persian and English only; no German one is set here.
Question galleryQuestion(qint64 id, const char *de, const char *en, const char *fa, QStringList options, int correct)
{
    Question q;
    q.id = id;
    q.promptDe = QString::fromUtf8(de);
    q.promptEn = QString::fromUtf8(en);
    q.promptFa = QString::fromUtf8(fa);
    q.options = std::move(options);
    q.correctIndex = correct;
    q.explanationFa = QStringLiteral("«Haus» خنثی است: das Haus.");
    q.explanationEn = QStringLiteral("«Haus» is neuter: das Haus.");
    return q;
}

// Builds right + wrong answers, the right ones first, by going round the bank of three questions.
// With 3 right and 2 wrong, answers 0 to 2 are right, and answers 3 and 4 repeat questions 1 and 2
// as wrong ones.
QList<QuizAnswer> galleryAnswers(int right, int wrong, bool graded)
{
    const QList<Question> bank {
        galleryQuestion(1, "Welcher Artikel passt zu „Haus“?", "Which article goes with “Haus”?",
            "کدام حرف تعریف با «Haus» می‌آید؟", { "der", "die", "das" }, 2),
        galleryQuestion(2, "Wie spät ist es? 7:30", "What time is it? 7:30", "ساعت چند است؟ ۷:۳۰",
            { "halb acht", "halb sieben", "sieben Uhr" }, 0),
        galleryQuestion(
            3, "Ich ___ aus Köln.", "I ___ from Cologne.", "من اهل کلن ___.", { "komme", "kommst", "kommt" }, 0),
    };
    QList<QuizAnswer> out;
    for (int i = 0; i < right + wrong; ++i) {
        const Question &q = bank.at(i % bank.size());
        QuizAnswer a;
        a.question = q;
        a.check.correctIndex = q.correctIndex;
        a.check.correct = i < right;
        // A wrong choice is the option after the right one, wrapped to stay inside the list: for
        // "Haus" the right index is 2 of three options, so (2 + 1) % 3 picks 0, "der".
        a.chosen = a.check.correct ? q.correctIndex : (q.correctIndex + 1) % int(q.options.size());
        // Right answers alternate between good (even i) and easy (odd i), and wrong ones get
        // again. Offline, with 2 right and 1 wrong, that gives good, easy, again, so each of the
        // three grades occurs once. Ungraded answers keep the default grade.
        if (graded)
            a.grade
                = a.check.correct ? (i % 2 ? QStringLiteral("easy") : QStringLiteral("good")) : QStringLiteral("again");
        out << a;
    }
    return out;
}

// Puts the content on a page background of the given size, shows it, and returns the path of the
// saved picture. The page is a local object, so everything that should be visible must have
// arrived before the return. The content goes into a layout here and must not be used by the
// caller afterwards.
QString gallerySave(QWidget *content, const QString &name, const QString &lang, QSize size)
{
    auto *inner = new QWidget;
    auto *pad = new QVBoxLayout(inner);
    pad->setContentsMargins(0, 0, 0, 0);
    pad->addWidget(content);
    PageBackground page(inner);
    // The direction is set before the page is shown, so every nested layout is laid out in it.
    page.setLayoutDirection(lang == QLatin1String("fa") ? Qt::RightToLeft : Qt::LeftToRight);
    page.resize(size);
    page.show();
    // The summary asks for its counts when it is first shown.
    for (SessionSummary *summary : page.findChildren<SessionSummary *>()) {
        // Waits up to 3000 ms per summary while events keep running. A timeout marks the test as
        // failed but does not leave this helper, so the picture is still taken and shows the state
        // it got stuck in.
        if (!QTest::qWaitFor([summary] { return summary->state()->done(); }, 3000))
            QTest::qFail("a session summary did not get its counts", __FILE__, __LINE__);
    }
    // Late content (the due counts) is laid out before the picture is taken.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // The call before this one delivers only layout requests; this one handles what is still
    // pending, such as repaints caused by the new layout.
    QCoreApplication::processEvents();
    return qvtest::saveScreenshot(&page, name, lang, size);
}

} // namespace

class QuizResultGalleryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void gradingPanel_data();
    void gradingPanel();
    void resultPages_data();
    void resultPages();
};

// Runs after every data row, also when a check ended the row early, so a light or Persian row does
// not leak its settings into the next test.
void QuizResultGalleryTest::cleanup()
{
    setThemeBrightness(ThemeBrightness::dark);
    setUiLanguageCode(QStringLiteral("en"));
}

void QuizResultGalleryTest::gradingPanel_data()
{
    QTest::addColumn<QString>("lang");
    for (const char *lang : { "fa", "en", "de" })
        QTest::newRow(lang) << QString::fromLatin1(lang);
}

// Each language row makes two pictures, one for a right and one for a wrong answer.
void QuizResultGalleryTest::gradingPanel()
{
    QFETCH(QString, lang);
    setUiLanguageCode(lang);
    setThemeBrightness(ThemeBrightness::light);
    for (bool right : { true, false }) {
        GallerySrsSource source({ quiztest::choiceQuestion(1), quiztest::choiceQuestion(2) });
        // The earlier result and the present answer change together: in the right pass the last
        // answer was correct and option 1 is chosen, in the other it was not and option 0 is
        // chosen.
        source.lastCorrect = right;
        // The source is declared before the state that is given its address, so it is destroyed
        // after it.
        QuizPageState state(&source);
        qvtest::awaitTask(state.load());
        // The panel exists before the answer is submitted and has to pick up the change from the
        // state.
        auto *panel = new SrsGradePanel(&state);
        qvtest::awaitTask(state.submitAnswer(right ? 1 : 0));
        // The boxes depend on the earlier schedule, which comes from a coroutine, so the check is
        // retried while events run. Saving sooner could give an empty panel.
        QTRY_VERIFY(!panel->boxes().isEmpty());
        auto *box = new QWidget;
        auto *pad = new QVBoxLayout(box);
        pad->setContentsMargins(16, 16, 16, 16);
        pad->addWidget(panel);
        // The stretch takes the spare height, so the panel stays at the top of the 460 by 170
        // picture instead of being spread over it.
        pad->addStretch();
        const QString path = gallerySave(box,
            right ? QStringLiteral("quiz_result_grading") : QStringLiteral("quiz_result_grading_wrong"), lang,
            { 460, 170 });
        QVERIFY(!QImage(path).isNull());
    }
}

void QuizResultGalleryTest::resultPages_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("dark");
    for (const char *lang : { "fa", "en", "de" }) {
        QTest::addRow("offline %s", lang) << "offline" << QString::fromLatin1(lang) << false;
        QTest::addRow("server %s", lang) << "server" << QString::fromLatin1(lang) << false;
    }
    for (const char *lang : { "fa", "en" }) {
        QTest::addRow("perfect %s", lang) << "perfect" << QString::fromLatin1(lang) << false;
        QTest::addRow("poor %s", lang) << "poor" << QString::fromLatin1(lang) << false;
    }
    // The string literals are stored as QString by the test library, which is what the first two
    // columns need; the third value must be a real bool.
    QTest::addRow("server fa dark") << "server"
                                    << "fa" << true;
}

void QuizResultGalleryTest::resultPages()
{
    QFETCH(QString, kind);
    QFETCH(QString, lang);
    QFETCH(bool, dark);
    ResultFixture f;
    QVERIFY(f.started);
    setUiLanguageCode(lang);
    setThemeBrightness(dark ? ThemeBrightness::dark : ThemeBrightness::light);
    QuizSource *source = nullptr;
    QList<QuizAnswer> answers;
    QuizOutcome outcome;
    if (kind == QLatin1String("offline")) {
        AppState::instance().setOnline(false);
        f.signIn();
        const QList<Question> bank;
        // The bank is empty and the builder returns nothing, yet a builder is present, and that is
        // what makes the page offer another round. It is not asked for questions here because
        // nothing clicks the button.
        source = new PracticeQuizSource(
            QStringLiteral("quiz"), 3, QStringLiteral("A1"), bank, [](int) { return QList<Question>(); },
            lang == QLatin1String("fa") ? QStringLiteral("حروف تعریف") : QStringLiteral("Artikel"));
        answers = galleryAnswers(2, 1, true);
        outcome.queued = true;
    } else {
        f.signIn();
        // The reply is registered before the page exists, since the summary asks for its counts as
        // soon as it is shown.
        f.server.on("srs_overview",
            synctest::Reply::ok(QJsonObject { { "counts", QJsonObject { { "tomorrow", 4 }, { "week", 9 } } } }));
        source = new GalleryServerSource(
            lang == QLatin1String("fa") ? QStringLiteral("چالش روزانه") : QStringLiteral("Daily challenge"));
        const int right = kind == QLatin1String("poor") ? 1 : 3;
        // Server gives 3 right and 2 wrong, perfect 3 and 0, poor 1 and 5. Only the server kind is
        // graded, so the other two show the page without a session summary.
        const int wrong = kind == QLatin1String("perfect") ? 0 : kind == QLatin1String("poor") ? 5 : 2;
        answers = galleryAnswers(right, wrong, kind == QLatin1String("server"));
        outcome.points = kind == QLatin1String("poor") ? 2 : 15;
        outcome.streak = 6;
    }
    // A bool adds 1 for each right answer, so the score on the ring agrees with the review cards
    // below it.
    for (const QuizAnswer &a : answers)
        outcome.correct += a.check.correct;
    outcome.total = int(answers.size());
    // The page takes over the source, which is why it is created with new and not deleted here.
    auto *page = new QuizResultPage(source, answers, outcome);
    const QString name = QStringLiteral("quiz_result_%1%2").arg(kind, dark ? QStringLiteral("_dark") : QString());
    // The height of 2000 leaves room for the whole column of review cards in one picture.
    const QString path = gallerySave(page, name, lang, { 560, 2000 });
    QVERIFY(!QImage(path).isNull());
}

QV_TEST(QuizResultGalleryTest)
#include "quiz_result_gallery_test.moc"
