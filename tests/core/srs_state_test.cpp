/*
 * Pins down the review arithmetic with tables: SrsState::next turns an interval, an ease and a
 * grade into the next state, and srsStrength turns an interval and a grade into a level from 0 to
 * 5. The rows for next cover the fixed first steps, growth by grade, lower bounds, rounding and
 * clamps. Both functions are checked on plain values, so the tests need no fixture and no order.
 */
#include "core/srs_state.h"
#include "support/qv_test.h"

class SrsStateTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void next_data();
    void next();
    void nextLeavesTheReceiverUnchanged();
    void strength_data();
    void strength();
};

void SrsStateTest::next_data()
{
    // The qint64 casts in the rows are needed: Qt Test wants a value of exactly the column's type,
    // and a bare 0 is an int.
    QTest::addColumn<qint64>("interval");
    QTest::addColumn<double>("ease");
    QTest::addColumn<qint64>("reps");
    QTest::addColumn<QString>("grade");
    QTest::addColumn<qint64>("newInterval");
    QTest::addColumn<double>("newEase");

    // A new card: fixed steps, only "easy" moves the ease.
    QTest::newRow("new again") << qint64(0) << 2.5 << qint64(0) << "again" << qint64(0) << 2.5;
    QTest::newRow("new hard") << qint64(0) << 2.5 << qint64(0) << "hard" << qint64(1) << 2.5;
    QTest::newRow("new good") << qint64(0) << 2.5 << qint64(0) << "good" << qint64(3) << 2.5;
    // 2.5 + 0.15 = 2.65. The top ease row below would reach 3.15 and stays at 3.0.
    QTest::newRow("new easy") << qint64(0) << 2.5 << qint64(0) << "easy" << qint64(7) << 2.65;
    QTest::newRow("new unknown grade as good") << qint64(0) << 2.5 << qint64(0) << "meh" << qint64(3) << 2.5;
    QTest::newRow("new with low ease, again") << qint64(0) << 1.3 << qint64(0) << "again" << qint64(0) << 1.3;
    QTest::newRow("new with top ease, easy") << qint64(0) << 3.0 << qint64(0) << "easy" << qint64(7) << 3.0;

    // A card at 3 days.
    QTest::newRow("3d good") << qint64(3) << 2.5 << qint64(1) << "good" << qint64(8) << 2.5;
    // Hard multiplies by 1.2, not by the ease: 3 x 1.2 = 3.6, so 4, and the ease drops by 0.15.
    // Easy takes 3 x 2.5 x 1.3 = 9.75, so 10. Again goes back to 1 day and takes 0.2 off the ease.
    QTest::newRow("3d hard") << qint64(3) << 2.5 << qint64(1) << "hard" << qint64(4) << 2.35;
    QTest::newRow("3d easy (9.75)") << qint64(3) << 2.5 << qint64(1) << "easy" << qint64(10) << 2.65;
    QTest::newRow("3d again") << qint64(3) << 2.5 << qint64(1) << "again" << qint64(1) << 2.3;
    QTest::newRow("3d unknown as good") << qint64(3) << 2.5 << qint64(1) << "" << qint64(8) << 2.5;

    // Lower bounds.
    QTest::newRow("1d hard: at least +1") << qint64(1) << 2.5 << qint64(1) << "hard" << qint64(2) << 2.35;
    // Reps decide what counts as new, not the interval: at 0 days with 2 reps, good gives 1 day
    // and not the first step of 3.
    QTest::newRow("0d good later: at least +1") << qint64(0) << 2.5 << qint64(2) << "good" << qint64(1) << 2.5;
    QTest::newRow("0d easy later: at least +2") << qint64(0) << 2.5 << qint64(2) << "easy" << qint64(2) << 2.65;
    // 1 x 1.3 x 1.3 = 1.69 would round to 2; the bound of interval + 2 lifts it to 3.
    QTest::newRow("1d easy low ease: +2") << qint64(1) << 1.3 << qint64(3) << "easy" << qint64(3) << 1.45;

    // Rounding: 57.5 on paper stays 58 despite binary; 2.5 rounds up, 2.4 down.
    QTest::newRow("25d ease 2.3 good = 58") << qint64(25) << 2.3 << qint64(4) << "good" << qint64(58) << 2.3;
    QTest::newRow("hard 12 x 1.2 = 14.4") << qint64(12) << 2.5 << qint64(3) << "hard" << qint64(14) << 2.35;
    QTest::newRow("hard 15 x 1.2 = 18") << qint64(15) << 2.5 << qint64(3) << "hard" << qint64(18) << 2.35;
    // 10 x 2.0 x 1.3 = 26; with the raised ease of 2.15 it would be 27.95, so 28.
    QTest::newRow("easy uses old ease") << qint64(10) << 2.0 << qint64(3) << "easy" << qint64(26) << 2.15;
    QTest::newRow("ease rounded to 2 decimals") << qint64(5) << 2.344 << qint64(3) << "good" << qint64(12) << 2.34;

    // Clamps and cap.
    QTest::newRow("ease floor") << qint64(10) << 1.4 << qint64(5) << "again" << qint64(1) << 1.3;
    QTest::newRow("ease floor on hard") << qint64(10) << 1.3 << qint64(5) << "hard" << qint64(12) << 1.3;
    QTest::newRow("ease ceiling") << qint64(10) << 2.95 << qint64(5) << "easy" << qint64(38) << 3.0;
    QTest::newRow("interval cap") << qint64(300) << 2.5 << qint64(5) << "good" << qint64(365) << 2.5;
    // 305 x 1.2 = 366, one day over the cap. The ease comes in below the floor and is lifted to
    // 1.3 even though good does not move it.
    QTest::newRow("interval cap at 366") << qint64(305) << 1.2 << qint64(5) << "good" << qint64(365) << 1.3;
    // The cap wins over the lower bound, which would ask for 366.
    QTest::newRow("365 hard stays 365") << qint64(365) << 2.5 << qint64(9) << "hard" << qint64(365) << 2.35;
}

void SrsStateTest::next()
{
    QFETCH(qint64, interval);
    QFETCH(double, ease);
    QFETCH(qint64, reps);
    QFETCH(QString, grade);
    QFETCH(qint64, newInterval);
    QFETCH(double, newEase);
    const SrsState s { interval, ease, reps };
    const SrsState n = s.next(grade);
    QCOMPARE(n.interval_days, newInterval);
    QCOMPARE(n.ease, newEase);
    // Every grade in the table counts as a review, "again" and unknown ones included.
    QCOMPARE(n.reps, reps + 1);
}

void SrsStateTest::nextLeavesTheReceiverUnchanged()
{
    const SrsState fresh;
    QCOMPARE(fresh, (SrsState { 0, 2.5, 0 }));
    // The second step must use the ease raised by the first: with 2.5 it would be 17.5, so 18 days
    // and not 19.
    const SrsState after = fresh.next(u"easy").next(u"good");
    QCOMPARE(fresh, (SrsState { 0, 2.5, 0 }));
    // 7 days then 7 x 2.65 = 18.55.
    QCOMPARE(after, (SrsState { 19, 2.65, 2 }));
}

void SrsStateTest::strength_data()
{
    QTest::addColumn<qint64>("interval");
    QTest::addColumn<QString>("grade");
    QTest::addColumn<int>("strength");
    // The grade overrides the interval: 40 days with another grade would be past the last step, at
    // 5.
    QTest::newRow("again at any interval") << qint64(40) << "again" << 0;
    QTest::newRow("0 days") << qint64(0) << "good" << 0;
    QTest::newRow("negative") << qint64(-1) << "good" << 0;
    // The rows sit on both edges of each step: 1 to 2 days give 1, 3 to 6 give 2, 7 to 15 give 3,
    // 16 to 30 give 4, and 31 starts 5.
    QTest::newRow("1") << qint64(1) << "hard" << 1;
    QTest::newRow("2") << qint64(2) << "good" << 1;
    QTest::newRow("3") << qint64(3) << "good" << 2;
    QTest::newRow("6") << qint64(6) << "good" << 2;
    QTest::newRow("7") << qint64(7) << "easy" << 3;
    QTest::newRow("15") << qint64(15) << "good" << 3;
    QTest::newRow("16") << qint64(16) << "good" << 4;
    QTest::newRow("30") << qint64(30) << "good" << 4;
    QTest::newRow("31") << qint64(31) << "good" << 5;
}

void SrsStateTest::strength()
{
    QFETCH(qint64, interval);
    QFETCH(QString, grade);
    QFETCH(int, strength);
    QCOMPARE(srsStrength(interval, grade), strength);
}

QV_TEST(SrsStateTest)
#include "srs_state_test.moc"
