#pragma once

#include "ui/kit/app_bar.h"

#include <QHash>
#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class GrammarPageState;
class GrammarTopicBody;
class IconButton;
class PageList;
class QScrollArea;
class QVariantAnimation;
class QVBoxLayout;
class SearchField;

// The chevron of a topic card: points down while the card is closed and turns half a revolution
// (over 180 ms) when it opens.
class GrammarChevron : public QWidget {
    Q_OBJECT
public:
    explicit GrammarChevron(bool expanded, QWidget *parent = nullptr);
    // The turn in degrees, 0 closed, 180 open.
    qreal turn() const { return m_turn; }
    void setExpanded(bool expanded);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    qreal m_turn;
    QVariantAnimation *m_animation;
};

// One topic of the list: a header (level, title, the learned pill, a button that opens the topic's
// own page, the chevron) that opens and closes the card, and the topic body under it while open.
// onLearnedChanged runs after the mark changed in the body, and when the topic's page has closed.
class GrammarTopicCard : public QWidget {
    Q_OBJECT
public:
    GrammarTopicCard(QJsonObject topic, bool expanded, std::function<void()> onToggle, bool learned,
        std::function<void()> onLearnedChanged, QWidget *parent = nullptr);
    QJsonObject topic() const { return m_topic; }
    bool isExpanded() const { return m_expanded; }
    bool learnedShown() const { return m_learned; }
    GrammarTopicBody *body() const { return m_body; }
    GrammarChevron *chevron() const { return m_chevron; }
    QWidget *header() const { return m_header; }
    IconButton *openButton() const { return m_open; }
    // Shows or hides the body (a new one each time it opens) and turns the chevron.
    void setExpanded(bool expanded);
    // Pushes the topic's page; the list re-reads the learned set once it has closed.
    void openPage();

private:
    QJsonObject m_topic;
    bool m_expanded;
    bool m_learned;
    std::function<void()> m_onToggle;
    std::function<void()> m_onLearnedChanged;
    QVBoxLayout *m_column;
    QWidget *m_header;
    IconButton *m_open;
    GrammarChevron *m_chevron;
    GrammarTopicBody *m_body = nullptr;
};

// The grammar topics: a heading, a search, level and learned filters with their counts over the
// whole catalogue, and a card for each topic that passes. While the catalogue loads a loading
// view; when it cannot be read an error view with a retry.
class GrammarPage : public TitledPage {
    Q_OBJECT
public:
    explicit GrammarPage(QWidget *parent = nullptr);
    GrammarPageState *state() const { return m_state; }
    SearchField *searchField() const;
    QList<GrammarTopicCard *> cards() const;
    GrammarTopicCard *cardFor(const QString &id) const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void rebuild();
    QWidget *buildList();
    void onExpandedChanged(const QString &id, bool expanded);

    GrammarPageState *m_state;
    QVBoxLayout *m_box;
    // The state views (loading, error) or the list's scroll area.
    QWidget *m_stateView = nullptr;
    PageList *m_page = nullptr;
    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_listColumn = nullptr;
    QWidget *m_heading = nullptr;
    QWidget *m_list = nullptr;
    // Kept across rebuilds, so typing keeps its focus and text.
    QPointer<SearchField> m_search;
    QHash<QString, QPointer<GrammarTopicCard>> m_cards;
};
