#pragma once

#include "core/ui_language_state.h"
#include "db/vocab_word.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QLineEdit;
class QVBoxLayout;
class AppButton;

// An example sentence of a look-up entry.
struct LookupExample {
    QString de;
    std::optional<QString> fa;
    std::optional<QString> en;
    friend bool operator==(const LookupExample &, const LookupExample &) = default;
};

// One entry the look-up shows.
struct LookupResult {
    std::optional<qint64> id;
    QString word;
    QString meaning;
    std::optional<QString> article;
    std::optional<QString> plural;
    std::optional<QString> level;
    QList<LookupExample> examples;
    QStringList synonyms;
    QStringList antonyms;
    std::optional<QString> pos;
    std::optional<QJsonObject> conjugation;
    QList<FormMatch> formMatches;
    // Chinese entries: the explanation, which holds the reading.
    std::optional<QString> noteLine;

    // pos noun, or no pos and an article.
    bool isNoun() const;
};

// The entry of a local word, its meaning in the UI language, with the given forms.
LookupResult lookupResultFromVocab(const VocabWord &word, Lang uiLang, const QList<FormMatch> &forms = {});
// The entry of a local Chinese word: Persian UI tr_fa (else tr_en), others tr_en (else tr_fa);
// the explanation as the note line.
LookupResult chineseResultFromVocab(const VocabWord &word, Lang uiLang);
// The word's own example, then the further ones with a German sentence not listed yet; at most 2.
QList<LookupExample> lookupExamplesOf(const VocabWord &word);
// 0 for the word itself, 1 for one of its forms, 2 otherwise (q in lower case).
int lookupRank(const LookupResult &result, const QString &q);
// A capitalised word puts the nouns first; a lower-case one drops the nouns when something else
// was found.
QList<LookupResult> preferByWordCase(const QList<LookupResult> &results, const QString &word);

// What the look-up sheet knows and does: finds the word locally (as it is, then as an inflected
// form), else asks the server's dictionary; adds it to the learner's words, reports an entry or
// requests a missing word, one action at a time. Answers that come after the sheet closed, or
// after the user or the learned language changed, are dropped.
class DictionaryLookupSheetState : public QObject {
    Q_OBJECT
public:
    DictionaryLookupSheetState(QString word, std::optional<QString> contextSentence, std::optional<int> clipId,
        std::optional<QString> lookupLanguage, QObject *parent = nullptr);

    QString word() const { return m_word; }
    // None while the look-up runs; empty when nothing was found.
    const std::optional<QList<LookupResult>> &results() const { return m_results; }
    bool isChinese() const;
    // Runs load or loadChinese, once.
    QCoro::Task<void> start();
    QCoro::Task<void> load();
    QCoro::Task<void> loadChinese();

    // The not-found form.
    QString wordField() const { return m_wordField; }
    QString meaningField() const { return m_meaningField; }
    void setWordField(const QString &text);
    void setMeaningField(const QString &text);

    QSet<QString> doneKeys() const { return m_done; }
    std::optional<QString> busyKey() const { return m_busy; }
    bool isDone(const QString &key) const { return m_done.contains(key); }
    // The key and body of the add button: the first result, or what the learner typed.
    QString addKey() const;
    QJsonObject customAddBody(const LookupResult &result) const;
    QJsonObject manualAddBody() const;
    // The add button works: not done, and for a typed word a meaning that is not blank.
    bool canAdd() const;

    // The three actions; context shows the toasts. Offline: the needs_internet toast only.
    QCoro::Task<void> addToMyWords(QWidget *context, QString key, QJsonObject body);
    QCoro::Task<void> addCurrent(QWidget *context);
    QCoro::Task<void> reportEntry(QWidget *context);
    QCoro::Task<void> requestWord(QWidget *context);

Q_SIGNALS:
    void changed();

private:
    // Runs one action: busy, post, toast and done, or the error.
    QCoro::Task<void> runAction(QWidget *context, QString key, QString action, QJsonObject body, QString okKey);
    void setResults(QList<LookupResult> results);

    QString m_word;
    std::optional<QString> m_context;
    std::optional<int> m_clipId;
    std::optional<QString> m_lookupLanguage;
    std::optional<QList<LookupResult>> m_results;
    QString m_wordField;
    QString m_meaningField;
    QSet<QString> m_done;
    std::optional<QString> m_busy;
    bool m_started = false;
    quint64 m_generation = 0;
};

// The content of the word popup: the looked-up word with a speaker and a close button, the
// entries found (form note, headword, meaning, synonyms, forms, two spoken examples) and the
// add, report and request actions; for a Chinese word also "how to write". The look-up starts
// right after the first frame.
class DictionaryLookupSheet : public QWidget {
    Q_OBJECT
public:
    DictionaryLookupSheet(QString word, std::optional<QString> contextSentence, std::optional<int> clipId,
        std::optional<QString> lookupLanguage, std::function<void()> close, QWidget *parent = nullptr);
    DictionaryLookupSheetState *state() const { return m_state; }

private:
    void rebuild();
    void openWriting();

    DictionaryLookupSheetState *m_state;
    std::function<void()> m_close;
    QVBoxLayout *m_column = nullptr;
    QWidget *m_content = nullptr;
};
