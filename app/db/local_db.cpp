#include "db/local_db.h"

#include "core/app_paths.h"
#include "core/app_trace.h"
#include "db/inflected_form_index.h"
#include "db/json_text.h"
#include "db/sql_values.h"

#include <QCoroFuture>
#include <QDir>
#include <QFileInfo>
#include <QtConcurrent>
#include <SQLiteCpp/SQLiteCpp.h>
#include <algorithm>
#include <exception>
#include <iterator>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

// The creating script of the current schema. The columns that later versions added to srs,
// vocab_progress and personal_vocab are left to the migration's ALTER steps, so an old file and a
// new one end up with the same tables.
const char kCreateScript[] = R"SQL(
CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT);
CREATE TABLE IF NOT EXISTS packs (level TEXT PRIMARY KEY, version TEXT, count INTEGER, vocab_count INTEGER,
    bytes INTEGER, downloaded_at TEXT);
CREATE TABLE IF NOT EXISTS categories (id INTEGER PRIMARY KEY, slug TEXT, name_fa TEXT, name_de TEXT, name_en TEXT,
    icon TEXT, color TEXT, sort INTEGER);
CREATE TABLE IF NOT EXISTS sub_i18n (name_fa TEXT PRIMARY KEY, en TEXT, de TEXT);
CREATE TABLE IF NOT EXISTS questions (id INTEGER PRIMARY KEY, level TEXT, category_id INTEGER, subcategory TEXT,
    q_type TEXT, prompt_de TEXT, prompt_en TEXT, prompt_fa TEXT, options TEXT, options_en TEXT, options_de TEXT,
    correct_index INTEGER, accept_answer TEXT, expl_fa TEXT, expl_en TEXT, expl_de TEXT, image_url TEXT,
    clock_hour INTEGER, clock_minute INTEGER, vocab_id INTEGER, hint_fa TEXT, de_unavailable INTEGER DEFAULT 0,
    extra INTEGER DEFAULT 0);
CREATE INDEX IF NOT EXISTS idx_q_pick ON questions (level, category_id, subcategory);
CREATE TABLE IF NOT EXISTS vocab (id INTEGER PRIMARY KEY, level TEXT, word_de TEXT, article TEXT, plural TEXT,
    tr_fa TEXT, tr_en TEXT, expl_de TEXT, ex_de TEXT, ex_fa TEXT, ex_en TEXT, sort INTEGER, examples TEXT,
    syn TEXT, ant TEXT, pos TEXT, conj TEXT, pron TEXT);
CREATE INDEX IF NOT EXISTS idx_vocab_level ON vocab (level, sort);
CREATE TABLE IF NOT EXISTS images (url TEXT PRIMARY KEY, file TEXT);
CREATE TABLE IF NOT EXISTS clips (id INTEGER PRIMARY KEY, level TEXT, prompt_de TEXT, prompt_fa TEXT, prompt_en TEXT,
    video_url TEXT, contributor_name TEXT, file TEXT, bytes INTEGER);
CREATE INDEX IF NOT EXISTS idx_clips_level ON clips (level);
CREATE TABLE IF NOT EXISTS mistakes (question_id INTEGER PRIMARY KEY, chosen INTEGER, source TEXT, updated_at TEXT);
-- The mistakes pages read the newest first; without it the whole bank is scanned and sorted.
CREATE INDEX IF NOT EXISTS idx_mistakes_recent ON mistakes (updated_at);
CREATE TABLE IF NOT EXISTS srs (question_id INTEGER PRIMARY KEY, due_at TEXT);
CREATE TABLE IF NOT EXISTS vocab_progress (vocab_id INTEGER PRIMARY KEY, strength INTEGER, due_at TEXT);
CREATE TABLE IF NOT EXISTS personal_vocab (id INTEGER PRIMARY KEY, word_de TEXT, article TEXT, plural TEXT,
    tr_fa TEXT, ex_de TEXT, ex_fa TEXT, level TEXT, strength INTEGER, due_at TEXT, reviewed INTEGER);
CREATE TABLE IF NOT EXISTS mastered (question_id INTEGER PRIMARY KEY);
CREATE TABLE IF NOT EXISTS queue (client_id TEXT PRIMARY KEY, kind TEXT, category_id INTEGER, level TEXT,
    answers TEXT, created_at TEXT, updated_at TEXT, ready INTEGER DEFAULT 0);
CREATE TABLE IF NOT EXISTS cache (key TEXT PRIMARY KEY, json TEXT, updated_at TEXT);
)SQL";

// Counts of the questions by level, category and subcategory, split by the two UI-language
// filters (de_ok: not flagged as unavailable in German; quote_ok: the German prompt quotes no
// Persian text, the same GLOB as the practice queries), with how many of them are mastered, right
// (mastered and not in the mistakes) and wrong (in the mistakes). The hub counts over a whole
// level on every build; summing these rows keeps that under a millisecond where the questions
// table itself takes hundreds. Triggers keep the rows exact on every write to questions, mastered
// and mistakes (REPLACE included: connections run with recursive_triggers on).
// clang-format off
#define QV_TALLY_DE(r) "COALESCE(" r ".de_unavailable = 0, 0)"
#define QV_TALLY_QUOTE(r) "COALESCE(" r ".prompt_de NOT GLOB '*[\"\u201C\u00AB\u201E]*[\u0622-\u06CC]*', 0)"
#define QV_TALLY_KEY(r)                                                                                \
    "level IS " r ".level AND category_id IS " r ".category_id AND subcategory IS " r ".subcategory "  \
    "AND de_ok = " QV_TALLY_DE(r) " AND quote_ok = " QV_TALLY_QUOTE(r)
#define QV_TALLY_OF_QUESTION(id)                                                                       \
    "rowid IN (SELECT t.rowid FROM questions q, question_tally t WHERE q.id = " id " AND q.extra = 0 " \
    "AND t.level IS q.level AND t.category_id IS q.category_id AND t.subcategory IS q.subcategory "    \
    "AND t.de_ok = " QV_TALLY_DE("q") " AND t.quote_ok = " QV_TALLY_QUOTE("q") ")"
#define QV_IN_MASTERED(id) "EXISTS (SELECT 1 FROM mastered WHERE question_id = " id ")"
#define QV_IN_MISTAKES(id) "EXISTS (SELECT 1 FROM mistakes WHERE question_id = " id ")"
// A question's share of its group: +1 or -1 on n and on each progress column it counts in.
#define QV_TALLY_SHARE(sign, id)                                                                       \
    "n = n " sign " 1, mastered = mastered " sign " " QV_IN_MASTERED(id) ", "                          \
    "wrong = wrong " sign " " QV_IN_MISTAKES(id) ", "                                                  \
    "ok = ok " sign " (" QV_IN_MASTERED(id) " AND NOT " QV_IN_MISTAKES(id) ")"
// Creates the question's group row on first use.
#define QV_TALLY_GROUP(r, cond)                                                                        \
    "INSERT INTO question_tally (level, category_id, subcategory, de_ok, quote_ok) "                   \
    "SELECT " r ".level, " r ".category_id, " r ".subcategory, " QV_TALLY_DE(r) ", " QV_TALLY_QUOTE(r) \
    " WHERE " cond "NOT EXISTS (SELECT 1 FROM question_tally WHERE " QV_TALLY_KEY(r) ");"

const char kTallyScript[] =
    "CREATE TABLE IF NOT EXISTS question_tally (level TEXT, category_id INTEGER, subcategory TEXT, "
    "de_ok INTEGER, quote_ok INTEGER, n INTEGER DEFAULT 0, mastered INTEGER DEFAULT 0, "
    "ok INTEGER DEFAULT 0, wrong INTEGER DEFAULT 0);"
    "CREATE INDEX IF NOT EXISTS idx_tally ON question_tally (level, category_id, subcategory, "
    "de_ok, quote_ok, n, mastered, ok, wrong);"
    // A question joins its group (created on first use) with its progress.
    "CREATE TRIGGER IF NOT EXISTS tally_q_insert AFTER INSERT ON questions WHEN NEW.extra = 0 BEGIN "
        QV_TALLY_GROUP("NEW", "")
        "UPDATE question_tally SET " QV_TALLY_SHARE("+", "NEW.id") " WHERE " QV_TALLY_KEY("NEW") "; "
    "END;"
    "CREATE TRIGGER IF NOT EXISTS tally_q_delete AFTER DELETE ON questions WHEN OLD.extra = 0 BEGIN "
        "UPDATE question_tally SET " QV_TALLY_SHARE("-", "OLD.id") " WHERE " QV_TALLY_KEY("OLD") "; "
    "END;"
    "CREATE TRIGGER IF NOT EXISTS tally_q_update AFTER UPDATE ON questions BEGIN "
        "UPDATE question_tally SET " QV_TALLY_SHARE("-", "OLD.id")
        " WHERE OLD.extra = 0 AND " QV_TALLY_KEY("OLD") ";"
        QV_TALLY_GROUP("NEW", "NEW.extra = 0 AND ")
        "UPDATE question_tally SET " QV_TALLY_SHARE("+", "NEW.id")
        " WHERE NEW.extra = 0 AND " QV_TALLY_KEY("NEW") "; "
    "END;"
    // Progress rows: the AFTER triggers see the other table as it is.
    "CREATE TRIGGER IF NOT EXISTS tally_mastered_insert AFTER INSERT ON mastered BEGIN "
        "UPDATE question_tally SET mastered = mastered + 1, ok = ok + NOT " QV_IN_MISTAKES("NEW.question_id")
        " WHERE " QV_TALLY_OF_QUESTION("NEW.question_id") "; "
    "END;"
    "CREATE TRIGGER IF NOT EXISTS tally_mastered_delete AFTER DELETE ON mastered BEGIN "
        "UPDATE question_tally SET mastered = mastered - 1, ok = ok - NOT " QV_IN_MISTAKES("OLD.question_id")
        " WHERE " QV_TALLY_OF_QUESTION("OLD.question_id") "; "
    "END;"
    "CREATE TRIGGER IF NOT EXISTS tally_mistakes_insert AFTER INSERT ON mistakes BEGIN "
        "UPDATE question_tally SET wrong = wrong + 1, ok = ok - " QV_IN_MASTERED("NEW.question_id")
        " WHERE " QV_TALLY_OF_QUESTION("NEW.question_id") "; "
    "END;"
    "CREATE TRIGGER IF NOT EXISTS tally_mistakes_delete AFTER DELETE ON mistakes BEGIN "
        "UPDATE question_tally SET wrong = wrong - 1, ok = ok + " QV_IN_MASTERED("OLD.question_id")
        " WHERE " QV_TALLY_OF_QUESTION("OLD.question_id") "; "
    "END;";

// Fills the counts afresh from the tables (files from before the counts existed).
const char kTallyRebuild[] =
    "DELETE FROM question_tally; "
    "INSERT INTO question_tally (level, category_id, subcategory, de_ok, quote_ok, n, mastered, ok, wrong) "
    "SELECT q.level, q.category_id, q.subcategory, " QV_TALLY_DE("q") ", " QV_TALLY_QUOTE("q") ", COUNT(*), "
    "SUM(m.question_id IS NOT NULL), SUM(m.question_id IS NOT NULL AND w.question_id IS NULL), "
    "SUM(w.question_id IS NOT NULL) "
    "FROM questions q LEFT JOIN mastered m ON m.question_id = q.id "
    "LEFT JOIN mistakes w ON w.question_id = q.id WHERE q.extra = 0 GROUP BY 1, 2, 3, 4, 5;";

// The questions a practice round of a whole level draws from (extra = 0, a level set), keyed by
// level and the two UI-language filters. A round reads only this table's keys: through the
// questions table it read every row of the level (20,000 a level) for the filters alone.
#define QV_DRAW_KEY(r) "level = " r ".level AND quote_ok = " QV_TALLY_QUOTE(r) " AND de_ok = " QV_TALLY_DE(r) " AND id = " r ".id"
#define QV_DRAW_ROW(r) "SELECT " r ".level, " QV_TALLY_QUOTE(r) ", " QV_TALLY_DE(r) ", " r ".id"
const char kDrawScript[] =
    "CREATE TABLE IF NOT EXISTS question_draw (level TEXT NOT NULL, quote_ok INTEGER NOT NULL, "
    "de_ok INTEGER NOT NULL, id INTEGER NOT NULL, PRIMARY KEY (level, quote_ok, de_ok, id)) WITHOUT ROWID;"
    "CREATE TRIGGER IF NOT EXISTS draw_q_insert AFTER INSERT ON questions "
    "WHEN NEW.extra = 0 AND NEW.level IS NOT NULL BEGIN "
        "INSERT OR IGNORE INTO question_draw (level, quote_ok, de_ok, id) " QV_DRAW_ROW("NEW") "; "
    "END;"
    "CREATE TRIGGER IF NOT EXISTS draw_q_delete AFTER DELETE ON questions "
    "WHEN OLD.extra = 0 AND OLD.level IS NOT NULL BEGIN "
        "DELETE FROM question_draw WHERE " QV_DRAW_KEY("OLD") "; "
    "END;"
    "CREATE TRIGGER IF NOT EXISTS draw_q_update AFTER UPDATE ON questions BEGIN "
        "DELETE FROM question_draw WHERE OLD.extra = 0 AND OLD.level IS NOT NULL AND " QV_DRAW_KEY("OLD") "; "
        "INSERT OR IGNORE INTO question_draw (level, quote_ok, de_ok, id) " QV_DRAW_ROW("NEW")
        " WHERE NEW.extra = 0 AND NEW.level IS NOT NULL; "
    "END;";

// A count of the writes to the vocabulary, so what is built from it elsewhere (the look-up's
// index of forms) knows when it is out of date.
const char kVocabStampScript[] =
    "CREATE TABLE IF NOT EXISTS vocab_stamp (id INTEGER PRIMARY KEY CHECK (id = 1), n INTEGER NOT NULL);"
    "INSERT OR IGNORE INTO vocab_stamp (id, n) VALUES (1, 0);"
    "CREATE TRIGGER IF NOT EXISTS vocab_stamp_insert AFTER INSERT ON vocab BEGIN "
        "UPDATE vocab_stamp SET n = n + 1; END;"
    "CREATE TRIGGER IF NOT EXISTS vocab_stamp_delete AFTER DELETE ON vocab BEGIN "
        "UPDATE vocab_stamp SET n = n + 1; END;"
    "CREATE TRIGGER IF NOT EXISTS vocab_stamp_update AFTER UPDATE ON vocab BEGIN "
        "UPDATE vocab_stamp SET n = n + 1; END;";

// Each level's word counts for the vocabulary hub (words, words with a progress row, and of those
// the ones in review and the struggling ones), kept by triggers on every write to the words and
// their progress: counting them on each open read every word of the level and its progress row.
// A word counts under its level; progress of a word not (yet) in the table counts nowhere.
#define QV_VT_SEEN(id) "EXISTS (SELECT 1 FROM vocab_progress WHERE vocab_id = " id ")"
#define QV_VT_OF(id, col) "COALESCE((SELECT " col " FROM vocab_progress WHERE vocab_id = " id "), 0)"
#define QV_VT_WORD(sign, r)                                                                            \
    "UPDATE vocab_tally SET n = n " sign " 1, seen = seen " sign " " QV_VT_SEEN(r ".id") ", "          \
    "review = review " sign " " QV_VT_OF(r ".id", "strength >= 1") ", "                                \
    "struggling = struggling " sign " " QV_VT_OF(r ".id", "strength < 1") " WHERE level = " r ".level;"
#define QV_VT_PROGRESS(sign, r)                                                                        \
    "UPDATE vocab_tally SET seen = seen " sign " 1, review = review " sign " COALESCE(" r ".strength >= 1, 0), " \
    "struggling = struggling " sign " COALESCE(" r ".strength < 1, 0) "                                \
    "WHERE level = (SELECT level FROM vocab WHERE id = " r ".vocab_id);"
// A level's row on its first word. No OR IGNORE: under the pack's INSERT OR REPLACE (when the
// triggers stay on) it would become a REPLACE that resets the level's counts on every word.
#define QV_VT_LEVEL_ROW "INSERT INTO vocab_tally (level) SELECT NEW.level "
const char kVocabTallyScript[] =
    "CREATE TABLE IF NOT EXISTS vocab_tally (level TEXT PRIMARY KEY, n INTEGER NOT NULL DEFAULT 0, "
    "seen INTEGER NOT NULL DEFAULT 0, review INTEGER NOT NULL DEFAULT 0, "
    "struggling INTEGER NOT NULL DEFAULT 0) WITHOUT ROWID;"
    "CREATE TRIGGER IF NOT EXISTS vocab_tally_insert AFTER INSERT ON vocab WHEN NEW.level IS NOT NULL BEGIN "
        QV_VT_LEVEL_ROW "WHERE NOT EXISTS (SELECT 1 FROM vocab_tally WHERE level = NEW.level); "
        QV_VT_WORD("+", "NEW") " END;"
    "CREATE TRIGGER IF NOT EXISTS vocab_tally_delete AFTER DELETE ON vocab WHEN OLD.level IS NOT NULL BEGIN "
        QV_VT_WORD("-", "OLD") " END;"
    "CREATE TRIGGER IF NOT EXISTS vocab_tally_update AFTER UPDATE OF id, level ON vocab BEGIN "
        QV_VT_WORD("-", "OLD")
        QV_VT_LEVEL_ROW "WHERE NEW.level IS NOT NULL AND NOT EXISTS (SELECT 1 FROM vocab_tally WHERE level = NEW.level); "
        QV_VT_WORD("+", "NEW") " END;"
    "CREATE TRIGGER IF NOT EXISTS vocab_tally_progress_insert AFTER INSERT ON vocab_progress BEGIN "
        QV_VT_PROGRESS("+", "NEW") " END;"
    "CREATE TRIGGER IF NOT EXISTS vocab_tally_progress_delete AFTER DELETE ON vocab_progress BEGIN "
        QV_VT_PROGRESS("-", "OLD") " END;"
    "CREATE TRIGGER IF NOT EXISTS vocab_tally_progress_update AFTER UPDATE OF vocab_id, strength ON vocab_progress "
    "BEGIN " QV_VT_PROGRESS("-", "OLD") QV_VT_PROGRESS("+", "NEW") " END;";
#undef QV_VT_LEVEL_ROW
#undef QV_VT_SEEN
#undef QV_VT_OF
#undef QV_VT_WORD
#undef QV_VT_PROGRESS

// The learner's own words counted the same way for the hub: all of them, and the new ones
// (strength none or rounding to 0).
#define QV_PT_FRESH(r) "(ROUND(COALESCE(" r ".strength, 0)) = 0)"
const char kPersonalTallyScript[] =
    "CREATE TABLE IF NOT EXISTS personal_tally (id INTEGER PRIMARY KEY CHECK (id = 1), n INTEGER NOT NULL, "
    "fresh INTEGER NOT NULL);"
    "INSERT OR IGNORE INTO personal_tally (id, n, fresh) VALUES (1, 0, 0);"
    "CREATE TRIGGER IF NOT EXISTS personal_tally_insert AFTER INSERT ON personal_vocab BEGIN "
        "UPDATE personal_tally SET n = n + 1, fresh = fresh + " QV_PT_FRESH("NEW") "; END;"
    "CREATE TRIGGER IF NOT EXISTS personal_tally_delete AFTER DELETE ON personal_vocab BEGIN "
        "UPDATE personal_tally SET n = n - 1, fresh = fresh - " QV_PT_FRESH("OLD") "; END;"
    "CREATE TRIGGER IF NOT EXISTS personal_tally_update AFTER UPDATE OF strength ON personal_vocab BEGIN "
        "UPDATE personal_tally SET fresh = fresh - " QV_PT_FRESH("OLD") " + " QV_PT_FRESH("NEW") "; END;";
#undef QV_PT_FRESH
const char kPersonalTallyRebuild[] =
    "UPDATE personal_tally SET n = (SELECT COUNT(*) FROM personal_vocab), "
    "fresh = (SELECT COALESCE(SUM(ROUND(COALESCE(strength, 0)) = 0), 0) FROM personal_vocab);";

// Fills the word counts afresh from the tables (files from before they were kept, and a bulk
// import that ran with the triggers off).
const char kVocabTallyRebuild[] =
    "DELETE FROM vocab_tally; "
    "INSERT INTO vocab_tally (level, n, seen, review, struggling) "
    "SELECT v.level, COUNT(*), COUNT(p.vocab_id), COALESCE(SUM(p.strength >= 1), 0), "
    "COALESCE(SUM(p.strength < 1), 0) FROM vocab v LEFT JOIN vocab_progress p ON p.vocab_id = v.id "
    "WHERE v.level IS NOT NULL GROUP BY v.level;";

// How many mistakes each level holds, by the level of the mistake's question (a mistake whose
// question is not in the bank counts nowhere), for the mistakes page's totals and filter chips:
// counting them on each build read every mistake and its question. Kept by triggers on the
// mistakes and on the questions' id and level; one row a level (NULL included), found with IS.
// clang-format off
#define QV_MT_ROW_OF(id) \
    "rowid IN (SELECT t.rowid FROM questions q, mistake_tally t WHERE q.id = " id " AND t.level IS q.level)"
#define QV_MT_GROUP_OF(id) \
    "INSERT INTO mistake_tally (level, n) SELECT q.level, 0 FROM questions q WHERE q.id = " id \
    " AND NOT EXISTS (SELECT 1 FROM mistake_tally t WHERE t.level IS q.level);"
#define QV_MT_HAS_MISTAKE(id) "EXISTS (SELECT 1 FROM mistakes WHERE question_id = " id ")"
#define QV_MT_LEVEL_GROUP(lvl) \
    "INSERT INTO mistake_tally (level, n) SELECT " lvl ", 0 " \
    "WHERE NOT EXISTS (SELECT 1 FROM mistake_tally WHERE level IS " lvl ");"
const char kMistakeTallyScript[] =
    "CREATE TABLE IF NOT EXISTS mistake_tally (level TEXT, n INTEGER NOT NULL DEFAULT 0);"
    "CREATE TRIGGER IF NOT EXISTS mistake_tally_insert AFTER INSERT ON mistakes BEGIN "
        QV_MT_GROUP_OF("NEW.question_id")
        "UPDATE mistake_tally SET n = n + 1 WHERE " QV_MT_ROW_OF("NEW.question_id") "; END;"
    "CREATE TRIGGER IF NOT EXISTS mistake_tally_delete AFTER DELETE ON mistakes BEGIN "
        "UPDATE mistake_tally SET n = n - 1 WHERE " QV_MT_ROW_OF("OLD.question_id") "; END;"
    "CREATE TRIGGER IF NOT EXISTS mistake_tally_update AFTER UPDATE OF question_id ON mistakes BEGIN "
        "UPDATE mistake_tally SET n = n - 1 WHERE " QV_MT_ROW_OF("OLD.question_id") ";"
        QV_MT_GROUP_OF("NEW.question_id")
        "UPDATE mistake_tally SET n = n + 1 WHERE " QV_MT_ROW_OF("NEW.question_id") "; END;"
    // A question that comes, goes or changes level carries its mistake with it.
    "CREATE TRIGGER IF NOT EXISTS mistake_tally_q_insert AFTER INSERT ON questions "
    "WHEN " QV_MT_HAS_MISTAKE("NEW.id") " BEGIN "
        QV_MT_LEVEL_GROUP("NEW.level")
        "UPDATE mistake_tally SET n = n + 1 WHERE level IS NEW.level; END;"
    "CREATE TRIGGER IF NOT EXISTS mistake_tally_q_delete AFTER DELETE ON questions "
    "WHEN " QV_MT_HAS_MISTAKE("OLD.id") " BEGIN "
        "UPDATE mistake_tally SET n = n - 1 WHERE level IS OLD.level; END;"
    "CREATE TRIGGER IF NOT EXISTS mistake_tally_q_update AFTER UPDATE OF id, level ON questions BEGIN "
        "UPDATE mistake_tally SET n = n - 1 WHERE level IS OLD.level AND " QV_MT_HAS_MISTAKE("OLD.id") ";"
        "INSERT INTO mistake_tally (level, n) SELECT NEW.level, 0 WHERE " QV_MT_HAS_MISTAKE("NEW.id")
        " AND NOT EXISTS (SELECT 1 FROM mistake_tally WHERE level IS NEW.level);"
        "UPDATE mistake_tally SET n = n + 1 WHERE level IS NEW.level AND " QV_MT_HAS_MISTAKE("NEW.id") "; END;";
#undef QV_MT_ROW_OF
#undef QV_MT_GROUP_OF
#undef QV_MT_HAS_MISTAKE
#undef QV_MT_LEVEL_GROUP
// clang-format on
// Fills the mistakes' counts afresh from the tables (files from before they were kept).
const char kMistakeTallyRebuild[] =
    "DELETE FROM mistake_tally; "
    "INSERT INTO mistake_tally (level, n) SELECT q.level, COUNT(*) FROM mistakes w "
    "JOIN questions q ON q.id = w.question_id GROUP BY q.level;";

// The learner's own words due for review (reviewed, not Chinese, with a due day), counted by due
// day, for the count of today's flashcards on every build of the words hub: a count of the words
// themselves grows with them, the days they fall due on do not. Each trigger first makes the row
// it moves and last drops the rows it left at 0, so the order the insert's triggers run in (this
// one and the Chinese mark's) does not matter.
// clang-format off
#define QV_PD_DUE(r) "(" r ".reviewed = 1 AND " r ".han = 0 AND " r ".due_at IS NOT NULL)"
// No OR IGNORE: an outer INSERT OR REPLACE (the pull) would turn it into a REPLACE that resets the row.
#define QV_PD_MOVE(sign, r) \
    "INSERT INTO personal_due_tally (due_at) SELECT " r ".due_at WHERE " QV_PD_DUE(r) \
    " AND NOT EXISTS (SELECT 1 FROM personal_due_tally WHERE due_at = " r ".due_at);" \
    "UPDATE personal_due_tally SET n = n " sign " 1 WHERE " QV_PD_DUE(r) " AND due_at = " r ".due_at;"
#define QV_PD_DROP(r) "DELETE FROM personal_due_tally WHERE n = 0 AND due_at = " r ".due_at;"
const char kPersonalDueTallyScript[] =
    "CREATE TABLE IF NOT EXISTS personal_due_tally (due_at TEXT PRIMARY KEY, n INTEGER NOT NULL DEFAULT 0) "
    "WITHOUT ROWID;"
    "CREATE TRIGGER IF NOT EXISTS personal_due_insert AFTER INSERT ON personal_vocab BEGIN "
        QV_PD_MOVE("+", "NEW") QV_PD_DROP("NEW") " END;"
    "CREATE TRIGGER IF NOT EXISTS personal_due_delete AFTER DELETE ON personal_vocab BEGIN "
        QV_PD_MOVE("-", "OLD") QV_PD_DROP("OLD") " END;"
    "CREATE TRIGGER IF NOT EXISTS personal_due_update AFTER UPDATE OF reviewed, han, due_at ON personal_vocab BEGIN "
        QV_PD_MOVE("-", "OLD") QV_PD_MOVE("+", "NEW") QV_PD_DROP("OLD") QV_PD_DROP("NEW") " END;";
#undef QV_PD_DUE
#undef QV_PD_MOVE
#undef QV_PD_DROP
// clang-format on
// Fills the due days afresh (files from before they were kept).
const char kPersonalDueTallyRebuild[] =
    "DELETE FROM personal_due_tally; "
    "INSERT INTO personal_due_tally (due_at, n) SELECT due_at, COUNT(*) FROM personal_vocab "
    "WHERE reviewed = 1 AND han = 0 AND due_at IS NOT NULL GROUP BY due_at;";

// Today's words read the progress rows due by day, earliest first, a page at a time: without it
// every progress row is read and sorted on each look at the words hub; the learner's own words
// likewise, reviewed or not, by due day. The day's quota of new words counts the words first seen
// today, which without their index read every progress row.
const char kVocabDueIndexScript[]
    = "CREATE INDEX IF NOT EXISTS idx_vocab_progress_due ON vocab_progress (due_at, interval_days);"
      "CREATE INDEX IF NOT EXISTS idx_vocab_progress_seen ON vocab_progress (first_seen_on);"
      "CREATE INDEX IF NOT EXISTS idx_personal_vocab_seen ON personal_vocab (first_seen_on);"
      "CREATE INDEX IF NOT EXISTS idx_personal_vocab_due ON personal_vocab (reviewed, due_at);";

// Whether a learner's own word holds a Han character, kept per word in personal_vocab.han: the
// German reviews and their count leave Chinese words out in SQL instead of reading every due
// word's text. The ranges are those of the Han script in Qt's Unicode tables.
std::string hanGlobPattern()
{
    static const char32_t kRanges[][2] = { { 0x2E80, 0x2E99 }, { 0x2E9B, 0x2EF3 }, { 0x2F00, 0x2FD5 },
        { 0x3005, 0x3005 }, { 0x3007, 0x3007 }, { 0x3021, 0x3029 }, { 0x3038, 0x303B }, { 0x3400, 0x4DBF },
        { 0x4E00, 0x9FFF }, { 0xF900, 0xFA6D }, { 0xFA70, 0xFAD9 }, { 0x16FE2, 0x16FE3 }, { 0x16FF0, 0x16FF1 },
        { 0x20000, 0x2A6DF }, { 0x2A700, 0x2B738 }, { 0x2B740, 0x2B81D }, { 0x2B820, 0x2CEA1 },
        { 0x2CEB0, 0x2EBE0 }, { 0x2F800, 0x2FA1D }, { 0x30000, 0x3134A } };
    QString glob = QStringLiteral("*[");
    for (const auto &r : kRanges)
        glob += QString::fromUcs4(&r[0], 1) + QLatin1Char('-') + QString::fromUcs4(&r[1], 1);
    glob += QStringLiteral("]*");
    return "'" + glob.toStdString() + "'";
}

std::string personalHanScript()
{
    const std::string of = "COALESCE(NEW.word_de GLOB " + hanGlobPattern() + ", 0)";
    return "CREATE TRIGGER IF NOT EXISTS personal_han_insert AFTER INSERT ON personal_vocab BEGIN "
           "UPDATE personal_vocab SET han = " + of + " WHERE rowid = NEW.rowid; END;"
           "CREATE TRIGGER IF NOT EXISTS personal_han_update AFTER UPDATE OF word_de ON personal_vocab BEGIN "
           "UPDATE personal_vocab SET han = " + of + " WHERE rowid = NEW.rowid; END;"
           // Today's own words and their count, in due order, without the Chinese ones.
           "CREATE INDEX IF NOT EXISTS idx_personal_vocab_due_kept ON personal_vocab (reviewed, han, due_at);";
}

std::string personalHanRebuild()
{
    return "UPDATE personal_vocab SET han = COALESCE(word_de GLOB " + hanGlobPattern() + ", 0);";
}

// Fills the round keys afresh (files from before they existed).
const char kDrawRebuild[] =
    "DELETE FROM question_draw; "
    "INSERT OR IGNORE INTO question_draw (level, quote_ok, de_ok, id) " QV_DRAW_ROW("q")
    " FROM questions q WHERE q.extra = 0 AND q.level IS NOT NULL;";

// The same two for one level (NULL matching NULL), for a bulk writer that ran with the triggers
// off; the rows of other levels stay as they are. One statement each, the level bound as ?1. The
// round keys come first: a level's groups then read both filters from them instead of matching
// every German prompt against the pattern again (questions without a level have no keys).
#define QV_TALLY_SUMS                                                                                  \
    "COUNT(*), SUM(m.question_id IS NOT NULL), SUM(m.question_id IS NOT NULL AND w.question_id IS NULL), " \
    "SUM(w.question_id IS NOT NULL) "
#define QV_TALLY_PROGRESS                                                                              \
    "LEFT JOIN mastered m ON m.question_id = q.id LEFT JOIN mistakes w ON w.question_id = q.id "
const char *const kRecountLevel[] = {
    "DELETE FROM question_draw WHERE level IS ?1",
    "INSERT OR IGNORE INTO question_draw (level, quote_ok, de_ok, id) " QV_DRAW_ROW("q")
    " FROM questions q WHERE q.extra = 0 AND q.level IS ?1 AND q.level IS NOT NULL",
    "DELETE FROM question_tally WHERE level IS ?1",
    "INSERT INTO question_tally (level, category_id, subcategory, de_ok, quote_ok, n, mastered, ok, wrong) "
    "SELECT q.level, q.category_id, q.subcategory, d.de_ok, d.quote_ok, " QV_TALLY_SUMS
    "FROM question_draw d JOIN questions q ON q.id = d.id " QV_TALLY_PROGRESS
    "WHERE d.level = ?1 GROUP BY 1, 2, 3, 4, 5",
    "INSERT INTO question_tally (level, category_id, subcategory, de_ok, quote_ok, n, mastered, ok, wrong) "
    "SELECT q.level, q.category_id, q.subcategory, " QV_TALLY_DE("q") ", " QV_TALLY_QUOTE("q") ", " QV_TALLY_SUMS
    "FROM questions q " QV_TALLY_PROGRESS "WHERE ?1 IS NULL AND q.extra = 0 AND q.level IS NULL GROUP BY 1, 2, 3, 4, 5",
    // The level's mistakes, its extra questions' included.
    "DELETE FROM mistake_tally WHERE level IS ?1",
    ("INSERT INTO mistake_tally (level, n) SELECT ?1, COUNT(*) FROM mistakes w JOIN questions q "
     "ON q.id = w.question_id WHERE q.level IS ?1"),
};
#undef QV_TALLY_SUMS
#undef QV_TALLY_PROGRESS

// Every trigger of the schema: recountQuestionLevel, bumpVocabStamp and recountVocabLevels stand
// in for those on questions and vocab (the mistakes' counts by level included); those on
// mastered, mistakes, vocab_progress and personal_vocab do not fire on a write of content.
const char *const kSchemaTriggers[] = { "tally_q_insert", "tally_q_delete", "tally_q_update", "draw_q_insert",
    "draw_q_delete", "draw_q_update", "vocab_stamp_insert", "vocab_stamp_delete", "vocab_stamp_update",
    "vocab_tally_insert", "vocab_tally_delete", "vocab_tally_update", "vocab_tally_progress_insert",
    "vocab_tally_progress_delete", "vocab_tally_progress_update", "personal_tally_insert", "personal_tally_delete",
    "personal_tally_update", "personal_han_insert", "personal_han_update", "tally_mastered_insert",
    "tally_mastered_delete", "tally_mistakes_insert", "tally_mistakes_delete", "mistake_tally_insert",
    "mistake_tally_delete", "mistake_tally_update", "mistake_tally_q_insert", "mistake_tally_q_delete",
    "mistake_tally_q_update", "personal_due_insert", "personal_due_delete", "personal_due_update" };

#undef QV_DRAW_KEY
#undef QV_DRAW_ROW
#undef QV_TALLY_DE
#undef QV_TALLY_QUOTE
#undef QV_TALLY_KEY
#undef QV_TALLY_OF_QUESTION
#undef QV_IN_MASTERED
#undef QV_IN_MISTAKES
#undef QV_TALLY_SHARE
#undef QV_TALLY_GROUP
// clang-format on

// The signed-in learner's rows; a different user must never see or send them.
const char kWipeUserTablesScript[] = "DELETE FROM mistakes; DELETE FROM srs; DELETE FROM vocab_progress; "
                                     "DELETE FROM personal_vocab; DELETE FROM mastered; DELETE FROM queue; "
                                     "DELETE FROM cache;";

const char *const kUserMetaKeys[] = { "practice_cap", "practice_used", "practice_day", "srs_new_per_day",
    "grammar_learned" };

// Older files lack these; the backfill turns a word's old strength into a matching schedule.
const char kBackfillVocabProgress[]
    = "UPDATE vocab_progress SET reps = COALESCE(strength, 0), interval_days = CASE COALESCE(strength, 0) "
      "WHEN 0 THEN 1 WHEN 1 THEN 2 WHEN 2 THEN 4 WHEN 3 THEN 8 WHEN 4 THEN 16 ELSE 32 END WHERE reps = 0";
const char kBackfillPersonalVocab[]
    = "UPDATE personal_vocab SET reps = COALESCE(strength, 0), interval_days = CASE COALESCE(strength, 0) "
      "WHEN 0 THEN 1 WHEN 1 THEN 2 WHEN 2 THEN 4 WHEN 3 THEN 8 WHEN 4 THEN 16 ELSE 32 END WHERE reps = 0";

std::unique_ptr<LocalDb> &localDbHolder()
{
    static std::unique_ptr<LocalDb> db;
    return db;
}

// Deletes the user tables and user meta keys of one connection as a unit: a wipe that stops
// half-way would leave some of the previous user's rows behind without anyone noticing.
void wipeConnection(SQLite::Database &db)
{
    db.exec("SAVEPOINT qv_wipe");
    try {
        db.exec(kWipeUserTablesScript);
        SQLite::Statement del(db, "DELETE FROM meta WHERE key = ?");
        for (const char *key : kUserMetaKeys) {
            del.bind(1, key);
            del.exec();
            del.reset();
        }
        db.exec("RELEASE qv_wipe");
    } catch (...) {
        db.tryExec("ROLLBACK TO qv_wipe");
        db.tryExec("RELEASE qv_wipe");
        throw;
    }
}

struct OpenOutcome {
    std::shared_ptr<SQLite::Database> db;
    std::exception_ptr error;
};

} // namespace

QStringList learnedLanguageCodes()
{
    return { QStringLiteral("de"), QStringLiteral("zh"), QStringLiteral("en"), QStringLiteral("tr") };
}

QString offlineDbFileName(const QString &languageCode)
{
    if (languageCode == QLatin1String("de"))
        return QStringLiteral("offline.db");
    return QStringLiteral("offline_") + languageCode + QStringLiteral(".db");
}

std::unique_ptr<SQLite::Database> openOfflineDb(const QString &path)
{
    int flags = SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE;
#ifdef SQLITE_OPEN_EXRESCODE
    flags |= SQLITE_OPEN_EXRESCODE;
#endif
    auto db = std::make_unique<SQLite::Database>(utf8(path), flags);
    sqlite3_extended_result_codes(db->getHandle(), 1);
    // First: the journal's switch below waits for a connection that is writing (another open
    // upgrading the file, an import) instead of failing at once with "database is locked".
    db->exec("PRAGMA busy_timeout=5000");
    db->exec("PRAGMA journal_mode=WAL");
    db->exec("PRAGMA synchronous=NORMAL");
    db->exec("PRAGMA foreign_keys=OFF");
    // The pages look questions up by id all over the bank (a mistake's question, say): with the
    // default 2 MB of cached pages those lookups go to the file again on every build. The cache
    // grows only as far as pages are read.
    db->exec("PRAGMA cache_size=-65536");
    // The question counts' triggers must also see the rows that REPLACE deletes.
    db->exec("PRAGMA recursive_triggers=ON");
    if (db->execAndGet("PRAGMA user_version").getInt() < kOfflineDbSchemaVersion) {
        // The whole upgrade is one transaction: a new file's tables, indexes and triggers go to
        // the log in one commit instead of one per statement, and an upgrade cut short leaves the
        // file at its old version, to be done again at the next open.
        SQLite::Transaction upgrade(*db, SQLite::TransactionBehavior::IMMEDIATE);
        // Read again under the write lock: another connection may have upgraded the file while
        // this one waited for it, and the rebuild steps must not run twice.
        const int version = db->execAndGet("PRAGMA user_version").getInt();
        if (version < kOfflineDbSchemaVersion) {
            LocalDb::migrate(*db, version);
            db->exec("PRAGMA user_version=" + std::to_string(kOfflineDbSchemaVersion));
        }
        upgrade.commit();
    }
    appStartStep("database opened (worker)");
    return db;
}

LocalDb &LocalDb::instance()
{
    auto &h = localDbHolder();
    if (!h)
        h = std::make_unique<LocalDb>();
    return *h;
}

void LocalDb::resetInstance()
{
    localDbHolder().reset();
}

LocalDb::LocalDb() = default;
LocalDb::~LocalDb() = default;

void LocalDb::migrate(SQLite::Database &db, int v)
{
    db.exec(kCreateScript);
    // Files from before these vocabulary columns existed; on newer files the column is there and the
    // statement fails harmlessly.
    for (const char *col : { "syn", "ant", "pos", "conj", "pron" })
        db.tryExec(std::string("ALTER TABLE vocab ADD COLUMN ") + col + " TEXT");
    addColumns(db, "srs",
        { QStringLiteral("interval_days INTEGER DEFAULT 0"), QStringLiteral("ease REAL DEFAULT 2.5"),
            QStringLiteral("reps INTEGER DEFAULT 0"), QStringLiteral("prev_interval INTEGER"),
            QStringLiteral("prev_ease REAL"), QStringLiteral("prev_reps INTEGER"),
            QStringLiteral("last_result INTEGER") });
    addColumns(db, "vocab_progress",
        { QStringLiteral("interval_days INTEGER DEFAULT 0"), QStringLiteral("ease REAL DEFAULT 2.5"),
            QStringLiteral("reps INTEGER DEFAULT 0"), QStringLiteral("first_seen_on TEXT") });
    addColumns(db, "personal_vocab",
        { QStringLiteral("interval_days INTEGER DEFAULT 0"), QStringLiteral("ease REAL DEFAULT 2.5"),
            QStringLiteral("reps INTEGER DEFAULT 0"), QStringLiteral("first_seen_on TEXT"),
            QStringLiteral("our_fa TEXT"), QStringLiteral("examples TEXT"),
            QStringLiteral("han INTEGER NOT NULL DEFAULT 0") });
    // After the columns: older files gain interval_days just above.
    db.exec(kVocabDueIndexScript);
    db.exec(kTallyScript);
    if (v < 7)
        db.exec(kTallyRebuild);
    db.exec(kDrawScript);
    db.exec(kVocabStampScript);
    // Files of versions 11 and 12 made a level's row with OR IGNORE: their counts may have been
    // reset by a replacing write, so they are made anew and counted again.
    if (v >= 11 && v < 13)
        db.exec("DROP TRIGGER IF EXISTS vocab_tally_insert; DROP TRIGGER IF EXISTS vocab_tally_update;");
    db.exec(kVocabTallyScript);
    db.exec(kPersonalTallyScript);
    if (v < 13)
        db.exec(kVocabTallyRebuild);
    if (v < 11)
        db.exec(kPersonalTallyRebuild);
    if (v < 9)
        db.exec(kDrawRebuild);
    db.exec(personalHanScript());
    if (v < 12)
        db.exec(personalHanRebuild());
    // After the Chinese mark: the due days leave the Chinese words out.
    db.exec(kMistakeTallyScript);
    db.exec(kPersonalDueTallyScript);
    if (v < 13) {
        db.exec(kMistakeTallyRebuild);
        db.exec(kPersonalDueTallyRebuild);
    }
    // Versions 1 to 4 kept only a strength per word; version 5 already scheduled words itself.
    if (v >= 1 && v <= 4) {
        db.exec(kBackfillVocabProgress);
        db.exec(kBackfillPersonalVocab);
    }
}

void LocalDb::addColumns(SQLite::Database &db, const char *table, const QStringList &definitions)
{
    for (const QString &def : definitions)
        db.tryExec(std::string("ALTER TABLE ") + table + " ADD COLUMN " + utf8(def));
}

QString LocalDb::folder() const
{
    if (!m_folder.isEmpty())
        return m_folder;
    return AppPaths::supportDir() + QStringLiteral("/quorivelta");
}

QCoro::Task<void> LocalDb::open(QString languageCode)
{
    const QString dir = AppPaths::supportDir() + QStringLiteral("/quorivelta");
    if (!QDir().mkpath(dir))
        throw SQLite::Exception("cannot create the database folder " + utf8(dir));
    const QString path = dir + QLatin1Char('/') + offlineDbFileName(languageCode);
    const quint64 seq = ++m_openSeq;

    // Opening may migrate a large file; keep that off the UI thread.
    auto future = QtConcurrent::run([path] {
        OpenOutcome out;
        try {
            out.db = openOfflineDb(path);
        } catch (...) {
            out.error = std::current_exception();
        }
        return out;
    });
    OpenOutcome out = co_await future;
    if (out.error)
        std::rethrow_exception(out.error);
    if (seq != m_openSeq)
        co_return; // a later open or switch won; its connection is the one to keep
    m_db = std::make_unique<SQLite::Database>(std::move(*out.db));
    out.db.reset();
    m_folder = dir;
    m_lang = languageCode;
    m_filePath = path;
    // The look-up's index of forms is built once per file, on a worker, before the first tap.
    prepareInflectedFormIndex(path);
}

QCoro::Task<void> LocalDb::switchLanguage(QString languageCode)
{
    if (languageCode == m_lang && m_db)
        co_return;
    co_await open(languageCode);
}

SQLite::Database &LocalDb::db()
{
    if (!m_db)
        throw SQLite::Exception("the local database is not open");
    return *m_db;
}

void LocalDb::adopt(std::unique_ptr<SQLite::Database> db, const QString &languageCode, const QString &filePath)
{
    ++m_openSeq;
    m_db = std::move(db);
    m_lang = languageCode;
    m_filePath = filePath;
    m_folder = QFileInfo(filePath).absolutePath();
}

void LocalDb::close()
{
    ++m_openSeq;
    m_db.reset();
}

void LocalDb::execute(const QString &sql, const QVariantList &params)
{
    SQLite::Statement st(db(), utf8(sql));
    bindValues(st, params);
    while (st.executeStep()) { }
}

QList<QVariantMap> LocalDb::select(const QString &sql, const QVariantList &params)
{
    SQLite::Statement st(db(), utf8(sql));
    bindValues(st, params);
    QList<QVariantMap> rows;
    while (st.executeStep())
        rows.append(rowMap(st));
    return rows;
}

std::optional<QString> LocalDb::getMeta(const QString &key)
{
    SQLite::Statement st(db(), "SELECT value FROM meta WHERE key = ?");
    st.bind(1, utf8(key));
    if (!st.executeStep())
        return std::nullopt;
    // A NULL value reads as the empty text: the key is present.
    return columnText(st.getColumn(0)).value_or(QString());
}

void LocalDb::setMeta(const QString &key, const std::optional<QString> &value)
{
    if (!value) {
        SQLite::Statement st(db(), "DELETE FROM meta WHERE key = ?");
        st.bind(1, utf8(key));
        st.exec();
        return;
    }
    SQLite::Statement st(db(), "INSERT OR REPLACE INTO meta (key, value) VALUES (?, ?)");
    st.bind(1, utf8(key));
    st.bind(2, utf8(*value));
    st.exec();
}

std::optional<QString> LocalDb::cacheGet(const QString &key)
{
    SQLite::Statement st(db(), "SELECT json FROM cache WHERE key = ?");
    st.bind(1, utf8(key));
    if (!st.executeStep())
        return std::nullopt;
    return columnText(st.getColumn(0));
}

void LocalDb::cachePut(const QString &key, const QString &json)
{
    SQLite::Statement st(db(), "INSERT OR REPLACE INTO cache (key, json, updated_at) VALUES (?, ?, ?)");
    st.bind(1, utf8(key));
    st.bind(2, utf8(json));
    st.bind(3, utf8(nowIsoText()));
    st.exec();
}

void LocalDb::wipeUserTables()
{
    wipeConnection(db());
}

void LocalDb::wipeUserData()
{
    QStringList failures;
    if (m_db) {
        try {
            wipeUserTables();
        } catch (const std::exception &e) {
            failures << m_lang + QStringLiteral(": ") + QString::fromUtf8(e.what());
        }
    }
    forOtherLanguageFiles([](SQLite::Database &db) { wipeConnection(db); },
        [&failures](const QString &code, const char *why) {
            failures << code + QStringLiteral(": ") + QString::fromUtf8(why);
        });
    const QString dir = folder();
    // The offline copies of the previous user's own uploads are private too: the next user's
    // library would list them after a failed load.
    const QString copies = dir + QStringLiteral("/my_videos");
    if (QFileInfo::exists(copies) && !QDir(copies).removeRecursively())
        failures << QStringLiteral("my_videos");
    if (!failures.isEmpty())
        throw SQLite::Exception("user data wipe incomplete: " + utf8(failures.join(QStringLiteral("; "))));
}

void LocalDb::removeCacheKeysEverywhere(const QStringList &keys)
{
    const auto remove = [&keys](SQLite::Database &db) {
        for (const QString &key : keys) {
            SQLite::Statement st(db, "DELETE FROM cache WHERE key = ?");
            st.bind(1, utf8(key));
            st.exec();
        }
    };
    if (m_db) {
        try {
            remove(*m_db);
        } catch (const std::exception &e) {
            qWarning("LocalDb: cache rows of %s not removed: %s", qPrintable(m_lang), e.what());
        }
    }
    forOtherLanguageFiles(remove, [](const QString &code, const char *why) {
        qWarning("LocalDb: cache rows of %s not removed: %s", qPrintable(code), why);
    });
}

void LocalDb::forOtherLanguageFiles(const std::function<void(SQLite::Database &)> &work,
    const std::function<void(const QString &code, const char *why)> &failed)
{
    const QString dir = folder();
    for (const QString &code : learnedLanguageCodes()) {
        if (m_db && code == m_lang)
            continue;
        const QString path = dir + QLatin1Char('/') + offlineDbFileName(code);
        if (!QFileInfo::exists(path))
            continue;
        try {
            auto other = openOfflineDb(path);
            work(*other);
        } catch (const std::exception &e) {
            failed(code, e.what());
        }
    }
}

std::optional<QString> getMeta(const QString &key)
{
    return LocalDb::instance().getMeta(key);
}

void setMeta(const QString &key, const std::optional<QString> &value)
{
    LocalDb::instance().setMeta(key, value);
}

std::optional<QString> readApiCache(const QString &key)
{
    return LocalDb::instance().cacheGet(key);
}

void writeApiCache(const QString &key, const QJsonValue &value)
{
    LocalDb::instance().cachePut(key, QString::fromUtf8(jsonText(value)));
}

std::optional<QJsonValue> dbCacheGet(const QString &key)
{
    try {
        const auto text = LocalDb::instance().cacheGet(key);
        if (!text)
            return std::nullopt;
        return parseJsonText(text->toUtf8());
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

void dbCachePut(const QString &key, const QJsonValue &value)
{
    try {
        writeApiCache(key, value);
    } catch (const std::exception &) {
        // The cache only saves a round trip; a failed write is not worth an error.
    }
}

bool contentTriggersAreKnown(SQLite::Database &db)
{
    SQLite::Statement st(db, "SELECT name FROM sqlite_schema WHERE type = 'trigger' ORDER BY name");
    std::vector<std::string> present;
    while (st.executeStep())
        present.push_back(st.getColumn(0).getString());
    std::vector<std::string> known(std::begin(kSchemaTriggers), std::end(kSchemaTriggers));
    std::sort(known.begin(), known.end());
    return present == known;
}

void recountQuestionLevel(SQLite::Database &db, const std::optional<std::string> &level)
{
    for (const char *sql : kRecountLevel) {
        SQLite::Statement st(db, sql);
        if (level)
            st.bind(1, *level);
        else
            st.bind(1);
        st.exec();
    }
}

void recountVocabLevels(SQLite::Database &db)
{
    db.exec(kVocabTallyRebuild);
}

void bumpVocabStamp(SQLite::Database &db, qint64 writes)
{
    SQLite::Statement st(db, "UPDATE vocab_stamp SET n = n + ?");
    st.bind(1, int64_t(writes));
    st.exec();
}
