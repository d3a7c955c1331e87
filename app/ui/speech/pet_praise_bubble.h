#pragma once

#include <QList>
#include <QObject>
#include <QRandomGenerator>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <optional>

class QVariantAnimation;

// A short cheer in the learned language (de, en, tr, zh) with its meaning in the UI language
// (fa, en, de).
struct WordToastPhrase {
    const char *de;
    const char *en;
    const char *tr;
    const char *zh;
    const char *meaningFa;
    const char *meaningEn;
    const char *meaningDe;

    // The phrase in a learned language; the German one for a language it lacks.
    QString text(const QString &learnLang) const;
    // The meaning in a UI language code; the English one for any other code.
    QString meaning(const QString &uiLang) const;
    friend bool operator==(const WordToastPhrase &a, const WordToastPhrase &b);
};

enum class WordToastList { praise, streak, comfort, encourage };
const QList<WordToastPhrase> &wordToastPhrases(WordToastList list);

// What the bubble beside the answer pet says. Each new answer event (a count that changes, other
// than 0) picks a line: with the encourage flag an encouragement whatever the verdict; else praise
// for a right answer, a streak cheer on the 3rd, 6th, 9th ... right answer in a row, comfort for a
// wrong one. The pick is never the line still shown; the line goes by itself after hideAfter().
// The hide timer is this object's, so it ends with it.
class PetPraiseBubbleState : public QObject {
    Q_OBJECT
public:
    explicit PetPraiseBubbleState(bool encourage = false, QObject *parent = nullptr);

    // Returns whether the event was a new one (and a line was picked).
    bool setEvent(int count, bool right);

    // How long a line stays (3.8 s; tests change it).
    static std::chrono::milliseconds hideAfter();
    static void setHideAfter(std::chrono::milliseconds limit);
    // The draw of the line; tests fix it.
    void setRandomSeed(quint32 seed) { m_random.seed(seed); }

    bool encourages() const { return m_encourage; }
    int count() const { return m_lastCount; }
    const std::optional<WordToastPhrase> &line() const { return m_line; }
    std::optional<WordToastList> list() const { return m_list; }
    // The verdict the colours follow: true at the start and for every encouragement.
    bool lastCorrect() const { return m_lastCorrect; }
    int streak() const { return m_streak; }
    bool hideTimerActive() const { return m_hideTimer.isActive(); }
    int hideTimerRemainingMs() const { return m_hideTimer.remainingTime(); }

Q_SIGNALS:
    // A line was picked or hidden.
    void changed();

private:
    bool m_encourage;
    int m_lastCount = 0;
    std::optional<WordToastPhrase> m_line;
    std::optional<WordToastList> m_list;
    bool m_lastCorrect = true;
    int m_streak = 0;
    QTimer m_hideTimer;
    QRandomGenerator m_random;
};

// The praise bubble under the answer pet's row: while there is no line a full-width row of no
// height; else a rounded bubble with the line in the learned language (left to right) and its
// meaning in the UI language, green after a right answer and orange after a wrong one, popping in
// over 220 ms from 92 % of its size at each new event.
class PetPraiseBubble : public QWidget {
    Q_OBJECT
public:
    explicit PetPraiseBubble(bool encourage = false, QWidget *parent = nullptr);

    PetPraiseBubbleState *state() const { return m_state; }
    // A new answer: count changes with every answer (0: none yet). The same count again, or 0,
    // changes nothing.
    void setEvent(int count, bool right);

    static std::chrono::milliseconds hideAfter() { return PetPraiseBubbleState::hideAfter(); }
    static void setHideAfter(std::chrono::milliseconds limit) { PetPraiseBubbleState::setHideAfter(limit); }
    void setRandomSeed(quint32 seed) { m_state->setRandomSeed(seed); }

    bool isNeutral() const { return m_state->encourages(); }
    const std::optional<WordToastPhrase> &phrase() const { return m_state->line(); }
    bool isPositive() const { return m_state->lastCorrect(); }
    int streak() const { return m_state->streak(); }
    std::optional<WordToastList> shownList() const { return m_state->list(); }
    // What the bubble says: the line in the learned language, and the meaning in the UI language
    // (empty when it is the same text).
    QString phraseText() const;
    QString meaningText() const;
    // The bubble's fill, border and meaning colours for the current verdict and theme.
    QColor fillColor() const;
    QColor borderColor() const;
    QColor meaningColor() const;
    // How far the entrance of the current bubble has come (0 … 1).
    qreal entranceProgress() const { return m_progress; }
    // Where the bubble is drawn at the current width (empty without a line).
    QRectF bubbleRect() const { return layoutFor(width()).bubble; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    struct BubbleLayout {
        QRectF bubble;
        QRectF phrase;
        QRectF meaning;
        qreal height = 0;
    };
    BubbleLayout layoutFor(int width) const;
    void animate();

    PetPraiseBubbleState *m_state;
    QVariantAnimation *m_entrance;
    qreal m_progress = 1.0;
    qreal m_fromHeight = 0;
};
