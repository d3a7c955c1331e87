// Grading of vocabulary words on the device, with the before-image that lets the flashcards undo a
// grade.
#include "db/content_repository.h"

#include "db/local_db.h"

#include <stdexcept>

namespace {

// Sets reviewed to 1, which takes the word out of the "new" mode of personalVocab. COALESCE keeps
// a first_seen_on that is already there, so a later grade does not count the word again in
// newWordsToday.
const char kGradePersonal[] = "UPDATE personal_vocab SET strength = ?, due_at = ?, reviewed = 1, interval_days = ?, "
                              "ease = ?, reps = ?, first_seen_on = COALESCE(first_seen_on, ?) WHERE id = ?";
// A pack word has no progress row before its first grade, so this inserts one, and on a later
// grade the conflict on vocab_id turns it into an update. The stored first_seen_on wins over the
// new day.
const char kGradePublic[]
    = "INSERT INTO vocab_progress (vocab_id, strength, due_at, interval_days, ease, reps, first_seen_on) "
      "VALUES (?,?,?,?,?,?,?) ON CONFLICT(vocab_id) DO UPDATE SET strength = excluded.strength, "
      "due_at = excluded.due_at, interval_days = excluded.interval_days, ease = excluded.ease, "
      "reps = excluded.reps, first_seen_on = COALESCE(vocab_progress.first_seen_on, excluded.first_seen_on)";

// Reads the columns that kGradePersonal writes, reviewed included, so that an undo can return the
// word to the new ones.
const char kSnapshotPersonal[] = "SELECT strength, due_at, reviewed, interval_days, ease, reps, first_seen_on "
                                 "FROM personal_vocab WHERE id = ?";
const char kSnapshotPublic[]
    = "SELECT strength, due_at, interval_days, ease, reps, first_seen_on FROM vocab_progress WHERE vocab_id = ?";

// Undoes a first grade. vocabCards takes a pack word as new only while it has no progress row, so
// resetting the values would not be enough.
const char kRestoreDeletePublic[] = "DELETE FROM vocab_progress WHERE vocab_id = ?";
// Writes first_seen_on without COALESCE: an undo must be able to put a NULL back.
const char kRestorePublic[] = "UPDATE vocab_progress SET strength = ?, due_at = ?, interval_days = ?, ease = ?, "
                              "reps = ?, first_seen_on = ? WHERE vocab_id = ?";
const char kRestorePersonal[] = "UPDATE personal_vocab SET strength = ?, due_at = ?, reviewed = ?, interval_days = ?, "
                                "ease = ?, reps = ?, first_seen_on = ? WHERE id = ?";

// The row's values of those columns in order; a column the map lacks is written as NULL.
QVariantList columnsOf(const QVariantMap &row, std::initializer_list<const char *> columns)
{
    QVariantList out;
    for (const char *c : columns)
        out << row.value(QString::fromLatin1(c));
    return out;
}

} // namespace

void ContentRepository::gradeVocabWord(VocabWord &word, const QString &grade)
{
    // The next schedule is computed from the values held in word, not from the stored row, so word
    // must carry its current interval, ease and reps.
    const SrsState next = SrsState { word.intervalDays, word.ease, word.reps }.next(grade);
    const int strength = srsStrength(next.interval_days, grade);
    const QString due = dueDateIn(next.interval_days);
    const QString today = practiceDay();

    if (word.personal) {
        db().execute(QString::fromLatin1(kGradePersonal),
            { strength, due, next.interval_days, next.ease, next.reps, today, word.id });
    } else {
        db().execute(QString::fromLatin1(kGradePublic),
            { word.id, strength, due, next.interval_days, next.ease, next.reps, today });
    }

    // Updated only after the write, so an exception from execute leaves word with its former
    // schedule.
    word.strength = strength;
    word.intervalDays = next.interval_days;
    word.ease = next.ease;
    word.reps = next.reps;
}

// Must be taken before gradeVocabWord, which overwrites both the row and the word. The row is read
// as well because due_at and first_seen_on have no field in VocabWord.
VocabSrsSnapshot ContentRepository::snapshotVocabSrs(const VocabWord &word)
{
    const QList<QVariantMap> rows
        = db().select(QString::fromLatin1(word.personal ? kSnapshotPersonal : kSnapshotPublic), { word.id });
    VocabSrsSnapshot s;
    s.word = word;
    // Without a row, s.row stays unset; restoreVocabSrs reads that as "never graded" for a pack
    // word.
    if (!rows.isEmpty())
        s.row = rows.first();
    s.strength = word.strength;
    s.interval_days = word.intervalDays;
    s.ease = word.ease;
    s.reps = word.reps;
    return s;
}

void ContentRepository::restoreVocabSrs(const VocabSrsSnapshot &snapshot, VocabWord &word)
{
    // Restoring onto another word would write one word's schedule into the other's row.
    if (word.id != snapshot.word.id || word.personal != snapshot.word.personal)
        throw std::invalid_argument("restoreVocabSrs: the snapshot belongs to another word");

    const qint64 id = snapshot.word.id;
    if (!snapshot.word.personal) {
        if (!snapshot.row) {
            db().execute(QString::fromLatin1(kRestoreDeletePublic), { id });
        } else {
            QVariantList values
                = columnsOf(*snapshot.row, { "strength", "due_at", "interval_days", "ease", "reps", "first_seen_on" });
            // The id goes last because the WHERE placeholder follows those of the SET list.
            values << id;
            db().execute(QString::fromLatin1(kRestorePublic), values);
        }
    } else if (snapshot.row) {
        QVariantList values = columnsOf(
            *snapshot.row, { "strength", "due_at", "reviewed", "interval_days", "ease", "reps", "first_seen_on" });
        values << id;
        db().execute(QString::fromLatin1(kRestorePersonal), values);
    }

    // Taken from the snapshot's own fields, since the row may be absent.
    word.strength = snapshot.strength;
    word.intervalDays = snapshot.interval_days;
    word.ease = snapshot.ease;
    word.reps = snapshot.reps;
}
