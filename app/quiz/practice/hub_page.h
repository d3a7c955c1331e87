#pragma once

#include "db/practice_category.h"
#include "quiz/practice/hub_page_state.h"
#include "ui/kit/app_bar.h"

#include <QCoroTask>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

class AppButton;
class LinkTile;
class QScrollArea;
class QVBoxLayout;
class SearchField;
class TopicCard;
class TopicChip;

// The training tab: the level bar, today's goal with the resume, mixed-practice and weakest-topic
// shortcuts and the totals, the links to the other practice screens, and the level's topics with
// search, filter and sort. The topics come from the local bank when the level is downloaded and
// from the server otherwise. As a tab of the main shell it leaves its bar to the shell's.
class TrainingHubPage : public TitledPage {
    Q_OBJECT
public:
    explicit TrainingHubPage(QWidget *parent = nullptr);

    TrainingHubPageState *state() const { return m_state; }
    // The view of the last build and the facts it was decided on.
    HubView view() const { return m_view; }
    HubFacts facts() const;
    int buildCount() const { return m_builds; }
    // Builds at once (a build is otherwise put off to the next turn of the event loop).
    void rebuild();

    // What the last build shows.
    std::optional<PracticeCategory> resumeTopic() const { return m_resume; }
    std::optional<PracticeCategory> weakest() const { return m_weakest; }
    QList<TopicCard *> topicCards() const;
    QList<LinkTile *> linkTiles() const;
    QList<TopicChip *> chips() const;
    AppButton *resumeButton() const { return m_resumeButton; }
    AppButton *mixButton() const { return m_mixButton; }
    AppButton *filterButton() const { return m_filterButton; }
    SearchField *searchField() const { return m_search; }
    // The part below the search row (topic cards, the locked section, the empty panel).
    QWidget *listArea() const { return m_list; }
    // The part above it (level bar, goal card, links, or the view in place of the main one).
    QWidget *topArea() const { return m_top; }
    // The goal figures shown: used today and the goal.
    int goalUsed() const { return m_goalUsed; }
    int goalTarget() const { return m_goalTarget; }

protected:
    void showEvent(QShowEvent *) override;

private:
    void scheduleRebuild();
    void scheduleListRebuild();
    QWidget *buildTop(const HubFacts &facts, const QList<PracticeCategory> &topics, const QHash<qint64, qint64> &done,
        qint64 mistakes);
    QWidget *buildLevelBar(const HubFacts &facts);
    QWidget *buildGoalCard(const HubFacts &facts, const QList<PracticeCategory> &topics, qint64 questions,
        qint64 mastered, qint64 mistakes);
    QWidget *buildLinks(const HubFacts &facts, qint64 mistakes);
    QWidget *buildList(const HubFacts &facts, const QList<PracticeCategory> &topics, const QHash<qint64, qint64> &done);
    QWidget *buildPanel(const HubFacts &facts);
    void openFilter();
    void refreshFilterButton();
    QCoro::Task<void> openTopicFlow(PracticeCategory topic, QString level);
    QCoro::Task<void> startTopicFlow(PracticeCategory topic, QString title, std::optional<QString> subcategory);
    QCoro::Task<void> openLinkFlow(QWidget *page);
    void openTopic(const PracticeCategory &topic);
    void startResume();
    void startWeakest();
    void startMix();
    void openLink(QWidget *page);
    QString serverKeyFor(const HubFacts &facts) const;

    TrainingHubPageState *m_state;
    QScrollArea *m_scroll;
    QVBoxLayout *m_topBox;
    QVBoxLayout *m_listBox;
    QWidget *m_top = nullptr;
    QWidget *m_list = nullptr;
    QWidget *m_searchRow;
    SearchField *m_search;
    AppButton *m_filterButton = nullptr;
    AppButton *m_resumeButton = nullptr;
    AppButton *m_mixButton = nullptr;
    HubView m_view = HubView::loading;
    std::optional<PracticeCategory> m_resume;
    std::optional<QJsonObject> m_resumeRecord;
    std::optional<PracticeCategory> m_weakest;
    QList<PracticeCategory> m_topics;
    QHash<qint64, qint64> m_done;
    HubFacts m_facts;
    int m_goalUsed = 0;
    int m_goalTarget = 0;
    bool m_rebuildQueued = false;
    bool m_listQueued = false;
    int m_builds = 0;
};
