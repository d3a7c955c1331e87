#pragma once

#include <QColor>
#include <QJsonObject>
#include <QPointer>
#include <QWidget>
#include <functional>

class LearningPathPageState;
class PathExamsTab;
class SearchField;
class QVBoxLayout;

// One topic of the path: its art on a tint of its colour, its name, its stars and, on the topic
// to take next, the start-here badge and a stronger frame.
class PathTopicTile : public QWidget {
    Q_OBJECT
public:
    PathTopicTile(const QJsonObject &entry, bool current, const QString &uiLang, std::function<void()> onTap,
        QWidget *parent = nullptr);
    bool isCurrent() const { return m_current; }
    int stars() const { return m_stars; }
    QString label() const { return m_label; }
    QColor color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    bool m_current;
    int m_stars;
    QString m_label;
    QColor m_color;
    std::function<void()> m_onTap;
};

// The learning path: the topics of a level in path order, twenty tiles a page, the progress of
// every level, a search over the topics, and the exams tab. It is shown inside the shell's titled
// page and draws no bar of its own.
class LearningPathPage : public QWidget {
    Q_OBJECT
public:
    explicit LearningPathPage(QWidget *parent = nullptr);
    LearningPathPageState *state() const { return m_state; }
    SearchField *searchField() const;

private:
    void rebuild();
    QWidget *buildTopics();

    LearningPathPageState *m_state;
    QVBoxLayout *m_column;
    QWidget *m_content = nullptr;
    // Kept across rebuilds, so typing keeps its focus and text.
    QPointer<SearchField> m_search;
    // The exams tab while it is selected; made anew each time it is selected.
    QPointer<PathExamsTab> m_examsTab;
};
