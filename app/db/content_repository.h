#pragma once

#include "core/srs_state.h"
#include "core/ui_language_state.h"
#include "db/practice_category.h"
#include "db/question.h"
#include "db/subcategory_stat.h"
#include "db/vocab_word.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QVariantMap>
#include <optional>

class LocalDb;

// A day as the database keeps it: yyyy-MM-dd of the local date.
QString dayKey(const QDateTime &time);
QString dayKey(const QDate &date);

// The local file recorded for a downloaded question image, or none.
std::optional<QString> localImageFileFor(const QString &imageUrl);

// Progress of the questions matching a filter: right, not yet answered, wrong.
struct ProgressCounts {
    qint64 ok = 0;
    qint64 notAnswered = 0;
    qint64 wrong = 0;
};

// The before-image of one word's grade, so the flashcards can take the grade back: the word, its
// stored progress row (none when it had none) and its in-memory schedule before the grade.
struct VocabSrsSnapshot {
    VocabWord word;
    std::optional<QVariantMap> row;
    int strength = 0;
    qint64 interval_days = 0;
    double ease = 2.5;
    qint64 reps = 0;
};

// A question answered wrong, with the option index chosen then (-1 when none was stored).
struct MistakeItem {
    Question question;
    int chosen = -1;
};

// Queries of the practice features over the open local database, so practice works offline.
// Everything runs synchronously on the main connection (UI thread), one prepared statement at a
// time with every value bound; database errors reach the caller.
class ContentRepository : public QObject {
    Q_OBJECT
    Q_PROPERTY(int localUseCount READ localUseCount NOTIFY localUseCountChanged)
public:
    static ContentRepository &instance();
    static void resetInstance();

    explicit ContentRepository(QObject *parent = nullptr);

    // The review pages (mistake_queries.cpp): the questions answered wrong and not yet answered
    // right, newest first, and the questions due for spaced repetition. Rows of questions no longer
    // in the bank are not counted.
    int mistakeCount();
    // Every mistake (at most 100000) with the option chosen, newest first.
    QList<MistakeItem> mistakeQuestions();
    // The newest mistakes, at most count.
    QList<Question> recentMistakes(int count);
    // Questions due on or before the practice day, the oldest due date first, at most count.
    QList<Question> dueQuestions(int count);

    // The database to query; none means LocalDb::instance().
    void setLocalDb(LocalDb *db) { m_db = db; }
    LocalDb &db() const;

    // The current local time, guarded against the device clock being set back: more than 10 minutes
    // behind the latest time seen (meta clock_max) gives that latest time instead.
    QDateTime clockNow();
    // Today's practice day; never earlier than the server's day of the last pull (meta practice_day).
    QString practiceDay();
    // The practice day plus that many calendar days.
    QString dueDateIn(qint64 days);

    // Practice answers given on this device since the last pull (meta local_used on local_used_day).
    void resetLocalUse();
    void countLocalUse();
    int localUseCount() const { return m_localUseCount; }

    // Records a locally graded answer: mistakes and mastered rows, the question's spaced-repetition
    // row (graded good when right, again when wrong, keeping the values from before), and one local
    // use unless the question belongs to category 18. topicQuiz: a wrong answer enters the mistakes.
    void recordLocalAnswer(const Question &question, bool right, int chosen, bool topicQuiz);
    SrsState srsStateOf(qint64 questionId);
    // The question's schedule from before its latest local answer; none when it has no row or the
    // row carries no earlier values (a row filled by the server pull).
    std::optional<PreviousSrs> questionSrsState(qint64 questionId);
    // Replaces the automatic grade of the latest answer by the learner's grade, computed from the
    // earlier values; after a wrong answer the grade is "again" whatever was asked. Returns the
    // grade applied, or none when there is nothing to grade.
    std::optional<QString> gradeQuestionSrs(qint64 questionId, const QString &grade);
    // Questions still in the bank due tomorrow, and due after tomorrow up to a week from today.
    QPair<int, int> srsUpcomingCounts();

    // Practice limit (state/practice_limit.cpp: it reads the app state). The daily cap: 30 for a
    // guest, none for a signed-in learner. Used today: the server's count of the last pull (signed
    // in, same practice day) plus the answers counted on this device today. Left: cap minus used
    // within 0 and the cap, none without a cap. Unreadable meta values count as 0.
    std::optional<int> practiceDailyCap();
    int practiceUsedToday();
    std::optional<int> practiceLeftToday();

    // The questions of those ids in the order given (once per occurrence); unknown ids are skipped.
    QList<Question> questionsByIds(const QList<qint64> &ids);
    // The topics of a level that have questions passing the UI-language filters, with progress.
    QList<PracticeCategory> categoriesWithCounts(const QString &level, const QString &uiLang = uiLanguageCode());
    qint64 countQuestions(qint64 categoryId, const QString &uiLang = uiLanguageCode(),
        const std::optional<QString> &level = std::nullopt, const std::optional<QString> &subcategory = std::nullopt);
    ProgressCounts progressCounts(const std::optional<QString> &level, qint64 categoryId,
        const QString &uiLang = uiLanguageCode(), const std::optional<QString> &subcategory = std::nullopt);
    std::optional<PracticeCategory> categoryById(qint64 id);
    // Forgets mastered and mistaken questions of a topic (spaced-repetition rows stay).
    void resetPractice(
        const QString &level, qint64 categoryId, const std::optional<QString> &subcategory = std::nullopt);

    // Vocabulary grades (vocab_srs.cpp). A public word's schedule lives in vocab_progress, a
    // personal word's in its personal_vocab row. The word in memory changes only after its row was
    // written. Queuing the answer for the server is the caller's (OfflineSync).
    void gradeVocabWord(VocabWord &word, const QString &grade);
    // To be taken before gradeVocabWord.
    VocabSrsSnapshot snapshotVocabSrs(const VocabWord &word);
    // Puts the word's row and its in-memory schedule back as the snapshot has them. The word must be
    // the snapshot's (same id and kind); another throws std::invalid_argument and changes nothing.
    void restoreVocabSrs(const VocabSrsSnapshot &snapshot, VocabWord &word);

    // Vocabulary queries (vocab_queries.cpp). Learning states of a pack word: new (no progress
    // row), review (strength 1 or more), struggling (strength below 1); of a personal word: new
    // (not reviewed), review, struggling and due (reviewed, due on or before the practice day).
    // A vocab row (with optional progress columns strength, interval_days, ease, reps) as a word.
    static VocabWord vocabDetails(const QVariantMap &row);
    // {new, review, struggling} word counts of a level.
    QVariantMap vocabCounts(const QString &level);
    // Words of a level in a state: "new", "review", anything else is struggling.
    QList<VocabWord> vocabCards(const QString &level, const QString &mode, int count = 20);
    // Personal words in a state ("new", "review", "struggling", "due"; anything else is all), each
    // with its due day (empty when none); the first limit of them when limit is 0 or more.
    QList<QPair<VocabWord, QString>> personalVocab(const QString &mode, int limit = -1);
    // How many words personalVocab ("due") lists, without building them.
    int personalDueCount();
    QList<VocabWord> personalVocabAll();
    // How many personal words there are, and how many of them are new (strength 0, or none), without
    // reading the words.
    struct PersonalVocabCounts {
        qint64 total = 0;
        qint64 fresh = 0;
    };
    PersonalVocabCounts personalVocabCounts();
    // The pack's verbs with their forms and translations, by level.
    QList<QVariantMap> verbs();

    // Practice hub and topic queries (practice_hub_queries.cpp).
    // Up to count questions for one practice round: of the level, category and subcategory when
    // given; mode "wrong" (in the mistakes), "correct" (mastered, not in the mistakes), any other
    // text new (neither), none no progress filter; the UI-language filters always. Questions not
    // mastered come first, each group in a fresh random order.
    QList<Question> pickQuestions(int count, const QString &uiLang, const std::optional<QString> &level,
        std::optional<qint64> categoryId = std::nullopt, const std::optional<QString> &subcategory = std::nullopt,
        const std::optional<QString> &mode = std::nullopt);
    // Mastered questions of the level by category id.
    QHash<qint64, qint64> masteredPerCategory(const QString &level);
    // Meta daily_question_goal as an integer; 20 when absent or not an integer.
    int dailyQuestionGoal();
    // The subtopics of a topic of a level (questions without a subcategory are not listed), by name.
    QList<SubcategoryStat> subcategoryStats(qint64 categoryId, const QString &level, const QString &uiLang);

    // The mistakes page's own reads (mistake_page_queries.cpp): the counts per question level and
    // one page of the list, so a build does not read every mistake for the few cards it shows.
    // The same rows as mistakeQuestions: mistakes of questions still in the bank, newest first.
    QHash<QString, int> mistakeCountsByLevel();
    // At most limit mistakes, of that level when one is given.
    QList<MistakeItem> mistakeQuestionsPage(const std::optional<QString> &level, int limit);

    // Verbs and their words (verb_queries.cpp). The verb index files the vocabulary words that
    // begin with a lower-case letter under their key (verbIndexKey): per key the word with the
    // highest strength, the first in vocabulary order among equals, a word without progress losing
    // to any with progress. Synchronous; database failures reach the caller.
    struct VerbIndexEntry {
        qint64 vocabId = 0;
        // None when the word has no vocab_progress row.
        std::optional<qint64> strength;
    };
    using VerbIndex = QHash<QString, VerbIndexEntry>;
    // The word lower-cased, without one leading "zu" or "sich" and the blanks after it, trimmed.
    static QString verbIndexKey(const QString &word);
    VerbIndex verbIndex();
    // The pack word with that id and its progress (strength 0 without any), or none.
    std::optional<VocabWord> vocabWithProgress(qint64 vocabId);

    // Word look-up (vocab_lookup_queries.cpp). Typed or tapped text only ever reaches LIKE as a
    // literal: %, _ and \ in it are escaped.
    // The local dictionary: words whose headword, Persian or English translation contains the
    // trimmed query (ASCII letters in any case), shortest headword first, at most limit.
    QList<VocabWord> searchVocab(const QString &query, int limit = 30);
    // Up to 3 words of which the word is an inflected form: a conjugated form (by
    // matchConjugatedForms) or the plural as typed; words whose form equals it exactly first.
    // Reads on until 60 words with a form are found or the table is done. Empty for a word of
    // fewer than 2 characters.
    QList<QPair<VocabWord, QList<FormMatch>>> matchInflectedForm(const QString &word);

    // The word of the day for a guest (wotd_guest_queries.cpp): a guest has no record on the
    // server, so the letters guessed today travel with every request. They are kept under a key of
    // today's practice day and the learned language's code; another day or language gives "".
    static QString guestWotdKey(const QString &practiceDay, const QString &learnLang);
    QString guestWotdLetters(const QString &learnLang);
    void saveGuestWotd(const QString &learnLang, const QString &letters);

    // Today's flashcards of the words hub (words_hub_queries.cpp). Synchronous; database failures
    // reach the caller.
    // Meta srs_new_per_day as an integer; 10 when absent or not an integer.
    int newWordsPerDay();
    // Pack and personal words first seen on the practice day.
    int newWordsToday();
    // The words due on or before the practice day (at most 200 pack words of any level, then the
    // personal ones, ordered by due day) and the day's new words: up to the rest of the daily quota
    // (0 … 100), the learner's own never-reviewed words first, then the level's new pack words.
    // With dueLimit 0 or more, only the first dueLimit words of the due list (the head a review
    // opens with; the same words as the whole list's first ones).
    struct TodayWords {
        QList<VocabWord> due;
        QList<VocabWord> fresh;
    };
    TodayWords dueWords(const QString &level, int dueLimit = -1);
    // How many words dueWords' whole due list holds, without reading the words.
    int dueWordsCount();
    // The order of the due list: by due day text, ascending.
    static bool compareByKey(const QPair<VocabWord, QString> &a, const QPair<VocabWord, QString> &b);

    // Learned grammar topics (grammar_learned.cpp): the ids (in text form) the learner marked as
    // learned, kept in meta grammar_learned as a JSON array of texts in the open file. A missing,
    // empty or damaged value (bad JSON, not an array) reads as the empty set; the next change
    // writes a valid array again. Database errors reach the caller.
    QSet<QString> learnedGrammar();
    // Adds the id (learned) or removes it (not learned) and stores the whole set again.
    void setGrammarLearned(const QString &topicId, bool learned);

    // A guest's daily allowance of stories (guest_story_queries.cpp), in the meta keys
    // guest_story_day (the practice day of the last counted story) and guest_story_used.
    // Stories a guest may still open today, 0 to 3.
    int guestStoriesLeft();
    // Counts one opened story for today; a new practice day starts again at 3.
    void countGuestStory();

Q_SIGNALS:
    void localUseCountChanged(int count);

private:
    LocalDb *m_db = nullptr;
    int m_localUseCount = 0;
};
