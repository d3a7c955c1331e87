#pragma once

#include "db/practice_category.h"
#include "db/subcategory_stat.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QWidget>

#include "ui/kit/app_bar.h"
#include <optional>

class AppButton;
class QLabel;
class QVBoxLayout;
class SearchField;

// What the subtopics page shows of one topic of one level: the local bank's subtopics when the
// level is downloaded (read afresh at every build), else the server's, loaded once on opening and
// again after each round.
class TopicSubcategoriesPageState : public QObject {
    Q_OBJECT
public:
    TopicSubcategoriesPageState(PracticeCategory topic, QString level, QObject *parent = nullptr);

    const PracticeCategory &topic() const { return m_topic; }
    QString level() const { return m_level; }
    // The level is not downloaded, or the topic lives on the server only.
    bool isOnline() const;
    bool loading() const { return isOnline() && !m_onlineRows; }
    const std::optional<QList<SubcategoryStat>> &onlineRows() const { return m_onlineRows; }
    // The server's rows (none while loading) or the local bank's.
    QList<SubcategoryStat> rows() const;
    // The rows that pass the filter and search, in the chosen order.
    QList<SubcategoryStat> shownRows() const;

    QString filter = QStringLiteral("all");
    QString sort = QStringLiteral("default");
    bool descending = false;
    QString searchText;

    // GET subcategories for the topic and level. The rows replace the online rows; on failure the
    // rows become empty and the error is shown on the context (when given and still there). An
    // answer to an older load is dropped.
    QCoro::Task<void> loadOnlineRows(QWidget *context = nullptr);
    // A round on a subtopic (or the whole topic); afterwards the server's rows are loaded again so
    // the cards show the new counts.
    QCoro::Task<void> startSubtopic(QWidget *screen, std::optional<QString> subcategory, QString title);

Q_SIGNALS:
    void changed();

private:
    PracticeCategory m_topic;
    QString m_level;
    std::optional<QList<SubcategoryStat>> m_onlineRows;
    int m_loadGeneration = 0;
};

// The server's subcategories answer: a list of maps (missing data gives no rows; anything else
// throws).
QList<SubcategoryStat> subcategoryRowsFromJson(const QJsonValue &data);

// One topic split into its subtopics, with the totals, a button for the whole topic, search,
// filter and sort.
class TopicSubcategoriesPage : public TitledPage {
    Q_OBJECT
public:
    TopicSubcategoriesPage(PracticeCategory topic, QString level, QWidget *parent = nullptr);
    TopicSubcategoriesPageState *state() const { return m_state; }
    SearchField *searchField() const { return m_search; }
    AppButton *allButton() const { return m_all; }
    AppButton *filterButton() const { return m_filterButton; }
    // The shown content below the search field.
    QWidget *listArea() const { return m_list; }
    void rebuild();

private:
    void rebuildList();
    void openFilter();

    TopicSubcategoriesPageState *m_state;
    QVBoxLayout *m_headerBox;
    QWidget *m_header = nullptr;
    AppButton *m_all = nullptr;
    AppButton *m_filterButton = nullptr;
    SearchField *m_search;
    QVBoxLayout *m_listBox;
    QWidget *m_list = nullptr;
};
