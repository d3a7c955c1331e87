#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QWidget>

class QVBoxLayout;

// The end of a word-game round: the words the learner struggled with (already in review) and,
// folded away, the round's other words, each of which goes to the review deck with one tap, or
// all at once. Adding works offline too (WordGamesEngine::addToDeck).
class StruggledWordsPanel : public QWidget {
    Q_OBJECT
public:
    StruggledWordsPanel(QList<QJsonObject> struggled, QList<QJsonObject> roundWords, QWidget *parent = nullptr);

    // The round words that are not struggled ones, in round order.
    const QList<QJsonObject> &otherWords() const { return m_others; }
    const QSet<qint64> &added() const { return m_added; }
    bool expanded() const { return m_expanded; }
    void setExpanded(bool expanded);

    // One word row: word and sub left to right, the translation, and the badge or add button;
    // the example (and its translation) below.
    QWidget *wordRow(const QJsonObject &word, bool inReview);
    // Marks the ids not yet added, adds them to the deck and tells the outcome; a failure
    // unmarks them and shows the error.
    QCoro::Task<void> addWords(QList<qint64> ids);

Q_SIGNALS:
    void changed();

private:
    void rebuild();

    QList<QJsonObject> m_struggled;
    QList<QJsonObject> m_others;
    QSet<qint64> m_added;
    bool m_expanded = false;
    QVBoxLayout *m_layout;
    QWidget *m_body = nullptr;
};
