#pragma once

#include "db/content_repository.h"
#include "ui/kit/app_bar.h"
#include "vocab/verbs/verb_data.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <exception>
#include <optional>

class LevelTag;
class QScrollArea;
class QVBoxLayout;
class SearchField;

// The verb catalogue's data: all verbs of the table, the filters, and which verbs the learner has
// learned (the verb index of the local vocabulary). A failed load of the table is kept as the
// error (reported once), so the page can offer a retry instead of waiting forever.
class VerbHubPageState : public QObject {
    Q_OBJECT
public:
    explicit VerbHubPageState(QObject *parent = nullptr);

    // The verb index at once (any failure: empty), then the verb table.
    QCoro::Task<void> start();
    QCoro::Task<void> loadVerbs();
    void reloadIndex();

    const std::optional<QList<VerbEntry>> &verbs() const { return m_verbs; }
    std::exception_ptr error() const { return m_error; }
    bool loading() const { return m_loading; }
    const ContentRepository::VerbIndex &index() const { return m_index; }

    QString levelFilter() const { return m_level; }
    QString query() const { return m_query; }
    bool irregularOnly() const { return m_irregularOnly; }
    QString learnedFilter() const { return m_learned; }
    void setLevelFilter(const QString &level);
    void setQuery(const QString &query);
    void setIrregularOnly(bool on);
    void setLearnedFilter(const QString &filter);

    // The verb's word has progress with a strength above 0.
    bool isLearned(const VerbEntry &verb) const;
    bool matches(const VerbEntry &verb) const;
    // The verbs that pass every filter, in table order.
    QList<VerbEntry> matching() const;
    // Counts over all verbs: all, irregular, of a level, learned, not learned.
    int countAll() const;
    int countIrregular() const;
    int countLevel(const QString &level) const;
    int countLearned() const;

Q_SIGNALS:
    void changed();

private:
    std::optional<QList<VerbEntry>> m_verbs;
    std::exception_ptr m_error;
    bool m_loading = false;
    bool m_reported = false;
    QString m_level = QStringLiteral("all");
    QString m_query;
    bool m_irregularOnly = false;
    QString m_learned = QStringLiteral("all");
    ContentRepository::VerbIndex m_index;
};

// The German verbs with filters for irregular verbs, level and learned state, a search and the
// counts on the filters; a verb opens its page, and coming back shows its new state.
class VerbHubPage : public TitledPage {
    Q_OBJECT
public:
    explicit VerbHubPage(QWidget *parent = nullptr);
    VerbHubPageState *state() const { return m_state; }

    // What the page shows, for tests and the screenshots.
    QWidget *content() const { return m_content; }
    SearchField *searchField() const { return m_search; }
    // The chips' labels by row (kind, level, learned) and a tap on one by its label's start.
    QList<QStringList> chipLabels() const;
    bool tapChip(int row, int index);
    // The verb cards shown, by display infinitive; a tap on one opens its page.
    QStringList cardTitles() const;
    QWidget *cardFor(const QString &displayInfinitive) const;
    QCoro::Task<void> openVerb(VerbEntry verb);

private:
    void scheduleRebuild();
    void rebuild();
    void rebuildList();
    QWidget *buildCard(const VerbEntry &verb);
    QWidget *buildChips();

    VerbHubPageState *m_state;
    QVBoxLayout *m_box;
    QWidget *m_content = nullptr;
    QScrollArea *m_scroll = nullptr;
    SearchField *m_search = nullptr;
    QWidget *m_listHost = nullptr;
    QVBoxLayout *m_listBox = nullptr;
    QWidget *m_list = nullptr;
    bool m_rebuildQueued = false;
    bool m_listOnly = false;
};
