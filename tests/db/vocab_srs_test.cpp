// Grading vocabulary words into the local database and taking a grade back, on real database files.
#include "db_fixture.h"
#include "support/qv_test.h"

#include <stdexcept>

using namespace dbtest;

namespace {

// Two days before the end of the month, so that even the 3 days of a first "good" cross into
// February.
const QDateTime kDay1(QDate(2026, 1, 30), QTime(9, 0), Qt::LocalTime);
const QDateTime kDay2(QDate(2026, 2, 3), QTime(20, 0), Qt::LocalTime);

// The schedule fields keep their defaults, which schedule() shows as 0|0|2.5|0. No row is added to
// vocab, so the tests rely on progress being stored for an id that has no word there.
VocabWord publicWord(qint64 id)
{
    VocabWord w;
    w.id = id;
    w.wordDe = QStringLiteral("Haus");
    w.article = QStringLiteral("das");
    return w;
}

// Differs from publicWord only in the flag, which decides whether a grade goes to personal_vocab
// or to vocab_progress; the same id may exist in both.
VocabWord personalWord(qint64 id)
{
    VocabWord w = publicWord(id);
    w.personal = true;
    return w;
}

// By default reviewed is NULL rather than 0, so a restore that wrote 0 back would be noticed.
void insertPersonal(qint64 id, const QVariant &reviewed = QVariant())
{
    LocalDb::instance().execute(
        QStringLiteral("INSERT INTO personal_vocab (id, word_de, tr_fa, reviewed) VALUES (?, 'Tisch', 'میز', ?)"),
        { id, reviewed });
}

// The stored schedule of a public word: strength|due_at|interval_days|ease|reps|first_seen_on.
QString progressRow(SQLite::Database &db, qint64 id)
{
    // In SQL, joining text with NULL gives NULL, so a single empty column would wipe out the whole
    // line. COALESCE turns the columns that may be empty into "-".
    return text(db,
        "SELECT strength || '|' || COALESCE(due_at, '-') || '|' || interval_days || '|' || ease || '|' || reps || '|' "
        "|| COALESCE(first_seen_on, '-') FROM vocab_progress WHERE vocab_id = "
            + std::to_string(id));
}

// The same for a personal word, with reviewed after the strength.
QString personalRow(SQLite::Database &db, qint64 id)
{
    return text(db,
        "SELECT COALESCE(strength, '-') || '|' || COALESCE(reviewed, '-') || '|' || COALESCE(due_at, '-') || '|' "
        "|| interval_days || '|' || ease || '|' || reps || '|' || COALESCE(first_seen_on, '-') "
        "FROM personal_vocab WHERE id = "
            + std::to_string(id));
}

// What the word in memory holds, without the days, which are kept in the database alone. Compared
// next to the stored row, it shows whether both moved together.
QString schedule(const VocabWord &w)
{
    return QStringLiteral("%1|%2|%3|%4").arg(w.strength).arg(w.intervalDays).arg(w.ease).arg(w.reps);
}

} // namespace

class VocabSrsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstGradeOfPublicWord_data();
    void firstGradeOfPublicWord();
    void laterGradeKeepsFirstSeenDay();
    void personalWordIsMarkedReviewed();
    void dueDateFollowsTheServerPracticeDay();
    void restorePublicWordWithoutRowDeletesIt();
    void restorePublicWordPutsRowBack();
    void restorePersonalWordPutsReviewedBack();
    void personalWordWithoutRow();
    void restoreOntoAnotherWordIsRefused();
    void failedWriteLeavesWordUnchanged();
};

void VocabSrsTest::firstGradeOfPublicWord_data()
{
    QTest::addColumn<QString>("grade");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("word");
    // 3 days from 01-30 is 02-02. The day graded is also kept as the first day seen.
    QTest::newRow("good") << "good"
                          << "2|2026-02-02|3|2.5|1|2026-01-30"
                          << "2|3|2.5|1";
    // 7 days from 01-30 is 02-06, and the ease rises by 0.15 from 2.5.
    QTest::newRow("easy") << "easy"
                          << "3|2026-02-06|7|2.65|1|2026-01-30"
                          << "3|7|2.65|1";
    // On a first grade "hard" leaves the ease at 2.5; it falls only when a word already has an
    // interval.
    QTest::newRow("hard") << "hard"
                          << "1|2026-01-31|1|2.5|1|2026-01-30"
                          << "1|1|2.5|1";
    // An interval of 0 keeps the word due on the same day, but the grade still counts as a
    // repetition.
    QTest::newRow("again: due today") << "again"
                                      << "0|2026-01-30|0|2.5|1|2026-01-30"
                                      << "0|0|2.5|1";
}

void VocabSrsTest::firstGradeOfPublicWord()
{
    QFETCH(QString, grade);
    QFETCH(QString, row);
    QFETCH(QString, word);
    OpenDb open;
    qvtest::FakeClock clock(kDay1);
    VocabWord w = publicWord(42);
    ContentRepository::instance().gradeVocabWord(w, grade);
    QCOMPARE(progressRow(open.db(), 42), row);
    QCOMPARE(schedule(w), word);
    QCOMPARE(count(open.db(), "SELECT COUNT(*) FROM vocab_progress"), 1);
    QCOMPARE(count(open.db(), "SELECT COUNT(*) FROM personal_vocab"), 0);
}

void VocabSrsTest::laterGradeKeepsFirstSeenDay()
{
    OpenDb open;
    qvtest::FakeClock clock(kDay1);
    auto &repo = ContentRepository::instance();
    VocabWord w = publicWord(7);
    repo.gradeVocabWord(w, QStringLiteral("good"));
    // Moving the clock separates the two days: the due day must follow the new one, while
    // first_seen_on must stay at 01-30.
    clock.set(kDay2);
    // From 3 days, ease 2.5: good gives 8 days, counted from the new day.
    repo.gradeVocabWord(w, QStringLiteral("good"));
    // 3 × 2.5 = 7.5 rounds to 8, and 8 days from 02-03 is 02-11.
    QCOMPARE(progressRow(open.db(), 7), QStringLiteral("3|2026-02-11|8|2.5|2|2026-01-30"));
    QCOMPARE(schedule(w), QStringLiteral("3|8|2.5|2"));
    // Unlike a first "again", this one gives an interval of 1 day, due 02-04, and costs 0.2 of
    // ease: 2.5 becomes 2.3. The repetitions go on counting to 3.
    repo.gradeVocabWord(w, QStringLiteral("again"));
    QCOMPARE(progressRow(open.db(), 7), QStringLiteral("0|2026-02-04|1|2.3|3|2026-01-30"));
}

void VocabSrsTest::personalWordIsMarkedReviewed()
{
    OpenDb open;
    qvtest::FakeClock clock(kDay1);
    auto &repo = ContentRepository::instance();
    insertPersonal(5, 0);
    VocabWord w = personalWord(5);
    repo.gradeVocabWord(w, QStringLiteral("easy"));
    QCOMPARE(personalRow(open.db(), 5), QStringLiteral("3|1|2026-02-06|7|2.65|1|2026-01-30"));
    // A personal word never gets a public progress row, even one with the same id.
    QCOMPARE(count(open.db(), "SELECT COUNT(*) FROM vocab_progress"), 0);

    clock.set(kDay2);
    // Strength stays at 3: "hard" does not lower a word to the 1 that a first "hard" gives.
    repo.gradeVocabWord(w, QStringLiteral("hard"));
    // From 7 days: max(8, round(8.4)) = 8, ease 2.65 - 0.15.
    QCOMPARE(personalRow(open.db(), 5), QStringLiteral("3|1|2026-02-11|8|2.5|2|2026-01-30"));
    QCOMPARE(schedule(w), QStringLiteral("3|8|2.5|2"));
}

void VocabSrsTest::dueDateFollowsTheServerPracticeDay()
{
    OpenDb open;
    qvtest::FakeClock clock(kDay1);
    // A stored practice day takes precedence over the clock, which still says 01-30. Both dates
    // follow it: first seen 01-31, due three days later on 02-03.
    setMeta(QStringLiteral("practice_day"), QStringLiteral("2026-01-31"));
    VocabWord w = publicWord(3);
    ContentRepository::instance().gradeVocabWord(w, QStringLiteral("good"));
    QCOMPARE(progressRow(open.db(), 3), QStringLiteral("2|2026-02-03|3|2.5|1|2026-01-31"));
}

void VocabSrsTest::restorePublicWordWithoutRowDeletesIt()
{
    OpenDb open;
    qvtest::FakeClock clock(kDay1);
    auto &repo = ContentRepository::instance();
    // A second graded word, so that a restore deleting more than its own row would be caught.
    VocabWord other = publicWord(8);
    repo.gradeVocabWord(other, QStringLiteral("good"));

    VocabWord w = publicWord(9);
    // The snapshot has to be taken before grading. It records that there was no row, and this is
    // what makes the restore delete the new row instead of writing zeros into it.
    const VocabSrsSnapshot snap = repo.snapshotVocabSrs(w);
    QVERIFY(!snap.row);
    repo.gradeVocabWord(w, QStringLiteral("easy"));
    QCOMPARE(count(open.db(), "SELECT COUNT(*) FROM vocab_progress WHERE vocab_id = 9"), 1);
    repo.restoreVocabSrs(snap, w);
    QCOMPARE(count(open.db(), "SELECT COUNT(*) FROM vocab_progress WHERE vocab_id = 9"), 0);
    QCOMPARE(schedule(w), QStringLiteral("0|0|2.5|0"));
    // Only that word's row goes.
    QCOMPARE(progressRow(open.db(), 8), QStringLiteral("2|2026-02-02|3|2.5|1|2026-01-30"));
}

void VocabSrsTest::restorePublicWordPutsRowBack()
{
    OpenDb open;
    qvtest::FakeClock clock(kDay1);
    auto &repo = ContentRepository::instance();
    // An old row: no first day recorded, a due day and an ease from an earlier version.
    open.db().exec("INSERT INTO vocab_progress (vocab_id, strength, due_at, interval_days, ease, reps, first_seen_on) "
                   "VALUES (11, 3, '2026-01-29', 12, 2.15, 4, NULL)");
    // The fields are filled to match the stored row, because a restore must bring back both the
    // row and the word in memory.
    VocabWord w = publicWord(11);
    w.strength = 3;
    w.intervalDays = 12;
    w.ease = 2.15;
    w.reps = 4;
    const VocabSrsSnapshot snap = repo.snapshotVocabSrs(w);
    QVERIFY(snap.row);

    repo.gradeVocabWord(w, QStringLiteral("easy"));
    // 34 days from 01-30 run through the 28 days of February to 03-05. The empty first day is
    // filled in by this grade, so the restore has to empty it again.
    QCOMPARE(progressRow(open.db(), 11), QStringLiteral("5|2026-03-05|34|2.3|5|2026-01-30"));
    repo.restoreVocabSrs(snap, w);
    QCOMPARE(progressRow(open.db(), 11), QStringLiteral("3|2026-01-29|12|2.15|4|-"));
    QCOMPARE(schedule(w), QStringLiteral("3|12|2.15|4"));
}

void VocabSrsTest::restorePersonalWordPutsReviewedBack()
{
    OpenDb open;
    qvtest::FakeClock clock(kDay1);
    auto &repo = ContentRepository::instance();
    insertPersonal(21);
    VocabWord w = personalWord(21);
    const VocabSrsSnapshot snap = repo.snapshotVocabSrs(w);
    // A personal word has its row before it is ever graded, so unlike a new public word it is
    // restored by writing the old values back; deleting the row would lose the word.
    QVERIFY(snap.row);
    repo.gradeVocabWord(w, QStringLiteral("good"));
    QCOMPARE(personalRow(open.db(), 21), QStringLiteral("2|1|2026-02-02|3|2.5|1|2026-01-30"));

    repo.restoreVocabSrs(snap, w);
    // Strength, reviewed and the days return to NULL, not 0, although the word in memory shows its
    // strength as 0.
    QCOMPARE(personalRow(open.db(), 21), QStringLiteral("-|-|-|0|2.5|0|-"));
    QCOMPARE(schedule(w), QStringLiteral("0|0|2.5|0"));
    // The word itself is untouched.
    QCOMPARE(text(open.db(), "SELECT word_de || '|' || tr_fa FROM personal_vocab WHERE id = 21"),
        QStringLiteral("Tisch|میز"));
}

void VocabSrsTest::personalWordWithoutRow()
{
    OpenDb open;
    qvtest::FakeClock clock(kDay1);
    auto &repo = ContentRepository::instance();
    // A word the learner deleted on another screen: nothing to write, nothing created.
    VocabWord w = personalWord(30);
    const VocabSrsSnapshot snap = repo.snapshotVocabSrs(w);
    QVERIFY(!snap.row);
    // Grading a word whose row is gone does not throw; it writes nothing, but the word in memory
    // still takes the new schedule.
    repo.gradeVocabWord(w, QStringLiteral("good"));
    QCOMPARE(count(open.db(), "SELECT COUNT(*) FROM personal_vocab"), 0);
    QCOMPARE(count(open.db(), "SELECT COUNT(*) FROM vocab_progress"), 0);
    QCOMPARE(schedule(w), QStringLiteral("2|3|2.5|1"));
    // With no row in the snapshot or the table, the restore just resets the word in memory.
    repo.restoreVocabSrs(snap, w);
    QCOMPARE(schedule(w), QStringLiteral("0|0|2.5|0"));
}

void VocabSrsTest::restoreOntoAnotherWordIsRefused()
{
    OpenDb open;
    qvtest::FakeClock clock(kDay1);
    auto &repo = ContentRepository::instance();
    VocabWord a = publicWord(1);
    const VocabSrsSnapshot snap = repo.snapshotVocabSrs(a);
    VocabWord b = publicWord(2);
    repo.gradeVocabWord(b, QStringLiteral("good"));
    // The ids differ, 1 against 2. If the restore went ahead, the snapshot without a row would
    // delete word 2's progress.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, repo.restoreVocabSrs(snap, b));
    // Same id, other kind: a personal word's snapshot must not touch the public row.
    insertPersonal(2);
    VocabWord p = personalWord(2);
    const VocabSrsSnapshot personalSnap = repo.snapshotVocabSrs(p);
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, repo.restoreVocabSrs(personalSnap, b));
    // The refusal comes before anything is written, so both the row and the word keep the grade
    // they had.
    QCOMPARE(progressRow(open.db(), 2), QStringLiteral("2|2026-02-02|3|2.5|1|2026-01-30"));
    QCOMPARE(schedule(b), QStringLiteral("2|3|2.5|1"));
}

void VocabSrsTest::failedWriteLeavesWordUnchanged()
{
    OpenDb open;
    qvtest::FakeClock clock(kDay1);
    auto &repo = ContentRepository::instance();
    VocabWord w = publicWord(4);
    // The values differ from the defaults, so a word that was reset would show up as clearly as
    // one that was graded.
    w.strength = 2;
    w.intervalDays = 3;
    w.reps = 1;
    // Without its table the write has to fail, which makes SQLite's exception reach the caller.
    open.db().exec("DROP TABLE vocab_progress");
    QVERIFY_THROWS_EXCEPTION(SQLite::Exception, repo.gradeVocabWord(w, QStringLiteral("good")));
    // The word in memory must not run ahead of the database: when the write fails, it still shows
    // the schedule from before the grade.
    QCOMPARE(schedule(w), QStringLiteral("2|3|2.5|1"));
}

QV_TEST(VocabSrsTest)
#include "vocab_srs_test.moc"
