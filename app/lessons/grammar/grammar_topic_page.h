#pragma once

#include "ui/kit/app_bar.h"

#include <QJsonObject>
#include <QScrollArea>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class AppButton;
class QHBoxLayout;

// A Persian text with its runs of Latin letters (German words) in isolates, so they cannot flip
// the line; a closing bracket the run did not open stays outside it with the punctuation after
// it, so "(der)" keeps both of its brackets in the Persian text.
QString grammarPersianText(const QString &text);

// A table of forms: a header row on a tint with the headers in bold, then the rows, every other
// one (the first, third, ...) on a faint background; the first cell of a row bold and muted, the
// others of medium weight. Always laid out left to right; the columns take their natural width
// and share any width left over.
class GrammarFormsTable : public QWidget {
    Q_OBJECT
public:
    GrammarFormsTable(QStringList headers, QList<QStringList> rows, QWidget *parent = nullptr);
    QStringList headers() const { return m_headers; }
    QList<QStringList> rows() const { return m_rows; }
    // Whether a data row (0 the first) is drawn on the faint background.
    static bool rowTinted(int row) { return row % 2 == 0; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    int columnCount() const;
    QList<qreal> naturalWidths() const;
    qreal rowHeight() const;

    QStringList m_headers;
    QList<QStringList> m_rows;
};

// The table in a box that scrolls sideways when the table is wider than the box; its height
// follows the table (and the scroll bar while one is needed).
class GrammarTableBox : public QScrollArea {
    Q_OBJECT
public:
    explicit GrammarTableBox(GrammarFormsTable *table, QWidget *parent = nullptr);
    GrammarFormsTable *table() const { return m_table; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitHeight();
    GrammarFormsTable *m_table;
};

// The learned mark of a topic as two buttons of equal width, Learned and Not learned; the one
// matching the mark is the primary one. Pressing one stores the mark (again, when it is already
// so), shows it and calls onChanged. Reads the mark once, when made.
class GrammarLearnedToggle : public QWidget {
    Q_OBJECT
public:
    GrammarLearnedToggle(QString topicId, std::function<void()> onChanged = {}, QWidget *parent = nullptr);
    bool learned() const { return m_learned; }
    AppButton *learnedButton() const { return m_learnedButton; }
    AppButton *notLearnedButton() const { return m_notLearnedButton; }
    void press(bool learned);

private:
    void rebuild();

    QString m_topicId;
    std::function<void()> m_onChanged;
    bool m_learned = false;
    QHBoxLayout *m_row;
    AppButton *m_learnedButton = nullptr;
    AppButton *m_notLearnedButton = nullptr;
};

// One topic: the explanation, its tables of forms, the examples with a speaker each, the learned
// toggle and, when the topic's question category is in the local database, the practice button
// (enabled once the topic's level pack is downloaded). The category and the downloaded levels are
// looked up each time a body is made.
class GrammarTopicBody : public QWidget {
    Q_OBJECT
public:
    GrammarTopicBody(QJsonObject topic, std::function<void()> onLearnedChanged = {}, QWidget *parent = nullptr);
    QJsonObject topic() const { return m_topic; }
    // The practice button, null when the topic has no category here.
    AppButton *practiceButton() const { return m_practice; }
    GrammarLearnedToggle *toggle() const { return m_toggle; }

private:
    QJsonObject m_topic;
    AppButton *m_practice = nullptr;
    GrammarLearnedToggle *m_toggle = nullptr;
};

// The full page of one topic: a breadcrumb back to the list, the level and title, the topic body
// in a card, and a back link.
class GrammarTopicPage : public TitledPage {
    Q_OBJECT
public:
    explicit GrammarTopicPage(QJsonObject topic, QWidget *parent = nullptr);
    GrammarTopicBody *topicBody() const { return m_body; }

private:
    void rebuild();
    void close();

    QJsonObject m_topic;
    QWidget *m_content = nullptr;
    GrammarTopicBody *m_body = nullptr;
};
