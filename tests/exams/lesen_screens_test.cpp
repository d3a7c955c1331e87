// Screenshots of the reading exam in Persian, English and German: not started, open with answers,
// graded, queued with the offline notice, and a review (build/screens/lesen_*).
#include "ui/values/exam_text.h"
#include "lesen_fixture.h"
#include "shell/app_theme.h"
#include "support/qv_test.h"
#include "support/test_env.h"
#include "ui/kit/elements.h"
#include "ui/theme/palette.h"

#include <QFileInfo>
#include <QGuiApplication>

using namespace examtest;

class LesenScreensTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void screens_data();
    void screens();
};

// The language is the single test parameter: screens() hands it to the fixture and to
// saveScreenshot(), so each row produces its own set of five pictures.
void LesenScreensTest::screens_data()
{
    QTest::addColumn<QString>("lang");
    QTest::newRow("fa") << "fa";
    QTest::newRow("en") << "en";
    QTest::newRow("de") << "de";
}

void LesenScreensTest::screens()
{
    QFETCH(QString, lang);
    ExamFixture f(lang);
    QVERIFY(f.started);
    f.signIn();
    // Brightness and the application palette outlive this function, so the old brightness is kept
    // here and put back at the end, before the next language row runs.
    const ThemeBrightness brightness = themeBrightness();
    setThemeBrightness(ThemeBrightness::light);
    const AppTheme theme = buildAppTheme();
    QGuiApplication::setPalette(theme.palette);
    const QSize size(820, 1500);
    auto frame = [&](LesenExamView *view) {
        auto *page = new ExamPageFrame(examText(QStringLiteral("exam_lesen_title")), view);
        page->setPalette(theme.palette);
        page->setStyleSheet(theme.styleSheet);
        return page;
    };
    auto shot = [&](QWidget *page, const QString &name) {
        // The page over the app's background, as the window shows it.
        auto *backdrop = f.put(new PageBackground(page));
        const QString path = qvtest::saveScreenshot(backdrop, QStringLiteral("lesen_") + name, lang, size);
        QVERIFY(QFileInfo(path).size() > 0);
        backdrop->hide();
    };

    auto *fresh = new LesenExamView(lesenDetail(), false, false);
    shot(frame(fresh), QStringLiteral("not_started"));

    auto *open = new LesenExamView(lesenDetail({ { "active_payment_id", 41 } }), false, false);
    QWidget *openPage = frame(open);
    // The value's type follows the kind of task: a key as text for 11, a bool for 12 and a number
    // for 13. The remaining answers stay empty, which gives a partly filled page.
    open->state()->answer(11, "1", "a");
    open->state()->answer(12, "0", true);
    open->state()->answer(13, "0", 1);
    shot(openPage, QStringLiteral("open"));

    // The reply has to be in place before the click below. It stays registered afterwards, so the
    // queued shot does not depend on the server refusing the submission.
    f.server.on("lesen_submit", Reply::ok(lesenGraded()));
    auto *graded = new LesenExamView(lesenDetail({ { "active_payment_id", 41 } }), false, false);
    QWidget *gradedPage = frame(graded);
    answerAllLesen(graded->state());
    graded->submitButton()->click();
    QTRY_VERIFY(graded->state()->graded());
    shot(gradedPage, QStringLiteral("graded"));

    auto *queued = new LesenExamView(lesenDetail(), false, false);
    QWidget *queuedPage = frame(queued);
    // With -1 as attempt id the same full set of answers ends up queued instead of graded,
    // although the lesen_submit reply from above would still succeed.
    queued->state()->setAttemptId(-1);
    answerAllLesen(queued->state());
    queued->submitButton()->click();
    QTRY_VERIFY(queued->state()->queued());
    shot(queuedPage, QStringLiteral("queued"));

    // A review is built from the detail with the graded result passed in, plus a submission time.
    // It gets its own ExamPageFrame because frame() always uses the normal exam title.
    QJsonObject review = lesenDetail(lesenGraded());
    review.insert("submitted_at", "2024-05-01 12:30:00");
    auto *reviewed = new LesenExamView(review, true, false);
    auto *reviewPage = new ExamPageFrame(examText(QStringLiteral("exam_review_title")), reviewed);
    reviewPage->setPalette(theme.palette);
    reviewPage->setStyleSheet(theme.styleSheet);
    shot(reviewPage, QStringLiteral("review"));

    QGuiApplication::setPalette(QPalette());
    setThemeBrightness(brightness);
}

QV_TEST(LesenScreensTest)
#include "lesen_screens_test.moc"
