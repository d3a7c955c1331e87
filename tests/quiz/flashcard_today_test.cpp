/*
 * Drives the card for today's flashcards through four combinations of due cards and daily goal,
 * then once in Persian. Each data row pairs the four constructor numbers with the texts, goal
 * fraction and button label they should give; the test builds a card from them, finds its labels
 * by object name and clicks it twice. The UI language is shared between tests, so the order of
 * switching it matters.
 */
#include "ui/learning/course_home/today_flashcards_card.h"
#include "support/qv_test.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/texts/text_lookup.h"
#include "ui/ui_language.h"

#include <QLabel>

class FlashcardTodayTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The rows hold literal English texts, so the language is fixed before any of them runs.
    void initTestCase() { setUiLanguageCode(QStringLiteral("en")); }
    void modes_data();
    void modes();
    void persianDigits();
};

void FlashcardTodayTest::modes_data()
{
    QTest::addColumn<qint64>("due");
    QTest::addColumn<qint64>("later");
    QTest::addColumn<qint64>("newToday");
    QTest::addColumn<qint64>("goal");
    QTest::addColumn<bool>("review");
    QTest::addColumn<QString>("main");
    QTest::addColumn<QString>("laterText");
    // A value of -1.0 means that the card reports no fraction at all, which differs from 0.0, an
    // empty bar.
    QTest::addColumn<qreal>("fraction");
    QTest::addColumn<QString>("button");
    QTest::newRow("nothing due: learn") << qint64(0) << qint64(0) << qint64(4) << qint64(10) << false
                                        << QStringLiteral("Nothing due today") << QString() << 0.4 << "Learn new words";
    // The card receives 60 and 15 already split and does not have to divide the 75 itself.
    QTest::newRow("75 due: 60 now, 15 later")
        << qint64(60) << qint64(15) << qint64(0) << qint64(10) << true << QStringLiteral("Review 60 due today")
        << "15 more cards wait for the next days" << 0.0 << "Start flashcards";
    // 14 of 10 would be 1.4; the fraction has to stop at 1.0.
    QTest::newRow("beyond the goal stays full")
        << qint64(2) << qint64(0) << qint64(14) << qint64(10) << true << QStringLiteral("Review 2 due today")
        << QString() << 1.0 << "Start flashcards";
    QTest::newRow("no goal row") << qint64(0) << qint64(0) << qint64(3) << qint64(0) << false
                                 << QStringLiteral("Nothing due today") << QString() << -1.0 << "Learn new words";
}

void FlashcardTodayTest::modes()
{
    QFETCH(qint64, due);
    QFETCH(qint64, later);
    QFETCH(qint64, newToday);
    QFETCH(qint64, goal);
    QFETCH(bool, review);
    QFETCH(QString, main);
    QFETCH(QString, laterText);
    QFETCH(qreal, fraction);
    QFETCH(QString, button);
    int reviews = 0, learns = 0;
    TodayFlashcardsCard card(
        due, later, newToday, goal, [&] { ++reviews; }, [&] { ++learns; });
    card.resize(480, 300);
    card.show();
    QCOMPARE(card.isReviewMode(), review);
    QCOMPARE(card.findChild<ClampedText *>(QStringLiteral("todayMain"))->text(), main);
    // A missing label counts as empty text, so rows with nothing left for later pass without one.
    auto *laterLabel = card.findChild<QLabel *>(QStringLiteral("todayLater"));
    QCOMPARE(laterLabel ? laterLabel->text() : QString(), laterText);
    QCOMPARE(card.goalFraction().value_or(-1.0), fraction);
    QCOMPARE(card.findChild<QWidget *>(QStringLiteral("todayGoalBar")) != nullptr, goal > 0);
    if (goal > 0)
        QCOMPARE(card.findChild<QLabel *>(QStringLiteral("todayGoalText"))->text(),
            textFor("words_new_today", { { "n", newToday }, { "goal", goal } }));
    QCOMPARE(card.button()->shownText(), button);
    QTest::mouseClick(card.button(), Qt::LeftButton);
    // The second click lands near the top edge, on the card itself. It must start the same action
    // as the button, hence a count of 2 for one callback and 0 for the other.
    QTest::mouseClick(&card, Qt::LeftButton, {}, QPoint(card.width() / 2, 10));
    QCOMPARE(reviews, review ? 2 : 0);
    QCOMPARE(learns, review ? 0 : 2);
}

void FlashcardTodayTest::persianDigits()
{
    setUiLanguageCode(QStringLiteral("fa"));
    TodayFlashcardsCard card(
        60, 15, 4, 10, [] {}, [] {});
    const QString main = card.findChild<ClampedText *>(QStringLiteral("todayMain"))->text();
    const QString later = card.findChild<QLabel *>(QStringLiteral("todayLater"))->text();
    const QString goal = card.findChild<QLabel *>(QStringLiteral("todayGoalText"))->text();
    // English comes back before the checks, because a failed QVERIFY2 leaves the function at once
    // and would skip a later reset.
    setUiLanguageCode(QStringLiteral("en"));
    QVERIFY2(main.contains(QStringLiteral("۶۰")) && !main.contains(QStringLiteral("60")), qPrintable(main));
    QVERIFY2(later.startsWith(QStringLiteral("۱۵ ")), qPrintable(later));
    QVERIFY2(goal.contains(QStringLiteral("۴")) && goal.contains(QStringLiteral("۱۰")), qPrintable(goal));
}

QV_TEST(FlashcardTodayTest)
#include "flashcard_today_test.moc"
