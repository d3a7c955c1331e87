#pragma once

#include "core/user_profile.h"
#include "db/vocab_word.h"
#include "ui/kit/app_bar.h"
#include "vocab/verbs/verb_data.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>
#include <optional>

class QTimer;
class QVBoxLayout;
class SearchField;

// A hit of the server's dictionary as a word record; its progress is that of a new word.
VocabWord vocabWordFromDictionaryItem(const QJsonObject &item);
// The verb whose inf is the query lower-cased, trimmed and without one leading der, die, das, zu
// or sich; none when no verb is written so.
std::optional<VerbEntry> findVerbForQuery(const QList<VerbEntry> &verbs, const QString &query);
// At least 2 characters after trimming, or 1 while learning Chinese.
bool dictionaryQueryCounts(const QString &text, LearnLang lang);

// The dictionary's data: the search (350 ms after the last change, or at once on Enter; only the
// newest search may change the page), the server's hits or, when the server cannot be used, the
// local vocabulary, the selected word with its verb, and the words saved to the learner's own.
class DictionaryPageState : public QObject {
    Q_OBJECT
public:
    explicit DictionaryPageState(QObject *parent = nullptr);

    // Where the toasts go.
    void setScreen(QWidget *screen) { m_screen = screen; }
    void setDebounceInterval(int ms);
    int debounceInterval() const;
    bool searchPending() const;

    QString query() const { return m_query; }
    bool queryCounts() const;
    const QList<VocabWord> &results() const { return m_results; }
    bool offline() const { return m_offline; }
    bool loading() const { return m_loading; }
    const std::optional<VerbEntry> &currentVerb() const { return m_currentVerb; }
    const std::optional<VocabWord> &selected() const { return m_selected; }
    const QSet<qint64> &savedIds() const { return m_savedIds; }
    bool saving() const { return m_saving; }
    int generation() const { return m_generation; }
    QList<FormMatch> formMatchesFor(qint64 id) const { return m_formMatches.value(id); }

    // The field's text changed: the page shows it at once and searches it after the pause.
    void textChanged(const QString &text);
    // Enter: searches at once (a pending search still runs after it).
    QCoro::Task<void> submit(QString text);
    QCoro::Task<void> search(QString text);
    QCoro::Task<void> select(VocabWord word);
    void closeDetail();
    QCoro::Task<void> saveWord(VocabWord word);

Q_SIGNALS:
    void changed();
    void queryChanged();

private:
    QPointer<QWidget> m_screen;
    QTimer *m_debounce;
    QString m_query;
    QString m_pending;
    QList<VocabWord> m_results;
    bool m_offline = false;
    bool m_loading = false;
    std::optional<VerbEntry> m_currentVerb;
    std::optional<VocabWord> m_selected;
    QSet<qint64> m_savedIds;
    bool m_saving = false;
    int m_generation = 0;
    QHash<qint64, QList<FormMatch>> m_formMatches;
};

// The dictionary: heading, search field and either the hits or one word's detail (article,
// forms, explanation, translation, synonyms, level, save button, examples and, for a verb, its
// conjugation). Opened with a query, it searches that first.
class DictionaryPage : public TitledPage {
    Q_OBJECT
public:
    explicit DictionaryPage(QString initialQuery = QString(), QWidget *parent = nullptr);
    QString initialQuery() const { return m_initialQuery; }
    DictionaryPageState *state() const { return m_state; }
    SearchField *searchField() const { return m_search; }

private:
    void rebuild();
    QWidget *buildRow(const VocabWord &word);
    QWidget *buildDetail(const VocabWord &word);

    QString m_initialQuery;
    DictionaryPageState *m_state;
    SearchField *m_search = nullptr;
    QVBoxLayout *m_area = nullptr;
    QWidget *m_shown = nullptr;
};
