/*
 * Starts a practice round with a question builder that throws and checks that the failure ends as
 * one error toast and one report, with the home page still alone on the stack.
 */
#include "quiz/quiz_pages.h"
#include "quiz/start_practice.h"
#include "result_fixture.h"
#include "support/qv_test.h"
#include "ui/texts/text_lookup.h"

#include <SQLiteCpp/Exception.h>
#include <stdexcept>

using namespace resulttest;

class StartPracticeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void failingLoaderOpensNoRound_data();
    void failingLoaderOpensNoRound();
};

void StartPracticeTest::failingLoaderOpensNoRound_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("database error") << 0;
    QTest::newRow("standard exception") << 1;
    QTest::newRow("anything thrown") << 2;
}

void StartPracticeTest::failingLoaderOpensNoRound()
{
    QFETCH(int, kind);
    ResultFixture f;
    QVERIFY(f.started);
    QWidget *home = f.stack.widget(0);
    QVERIFY(home);
    // The counter keeps running across rows, so only its growth is compared.
    const int reportsBefore = clientErrorReportCount();
    int calls = 0;
    // The three kinds need different handlers: SQLite::Exception derives from std::runtime_error,
    // but a thrown int is no std::exception and is caught only by a catch-all.
    const QuestionBuilder broken = [&calls, kind](int) -> QList<Question> {
        ++calls;
        if (kind == 0)
            throw SQLite::Exception("no such table: questions");
        if (kind == 1)
            throw std::runtime_error("broken");
        throw 42;
    };
    const auto done = synctest::run(startPractice(home, QStringLiteral("quiz"), broken, QStringLiteral("Topic")));
    // The start completes normally: nothing escapes to the tap that started it.
    QVERIFY(!done.error);
    // The task yields true although no round opened, so the value does not tell a caller whether
    // there is a quiz page.
    QCOMPARE(done.value, std::optional<bool>(true));
    QCOMPARE(calls, 1);
    QCOMPARE(f.stack.count(), 1);
    QVERIFY(!f.stack.window()->findChild<QuizPage *>());
    QCOMPARE(f.toasts(), QStringList { textFor(QStringLiteral("error_generic")) });
    QVERIFY(f.stack.window()->findChild<Toast *>()->isError());
    QCOMPARE(clientErrorReportCount() - reportsBefore, 1);
}

QV_TEST(StartPracticeTest)
#include "start_practice_test.moc"
