#pragma once

#include <QList>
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

// The speech bubble beside the answer mascot: praise after a right answer, a cheer on every third
// right answer in a row, comfort after a wrong one, or (neutral) encouragement whatever the
// answer. Each phrase comes in over 220 ms and goes by itself after 3.8 s.
class WordToastCard : public QWidget {
    Q_OBJECT
public:
    explicit WordToastCard(bool neutral = false, QWidget *parent = nullptr);

    // A new answer: count changes with every answer (0: none yet). The same count again, or 0,
    // changes nothing.
    void setEvent(int count, bool right);

    // How long a phrase stays (3.8 s; tests shorten it).
    static std::chrono::milliseconds hideAfter();
    static void setHideAfter(std::chrono::milliseconds limit);
    // The draw of the phrase; tests fix it.
    void setRandomSeed(quint32 seed) { m_random.seed(seed); }

    bool isNeutral() const { return m_neutral; }
    const std::optional<WordToastPhrase> &phrase() const { return m_phrase; }
    bool isPositive() const { return m_positive; }
    int streak() const { return m_streak; }
    std::optional<WordToastList> shownList() const { return m_list; }
    // What the bubble says: the phrase in the learned language, and the meaning in the UI
    // language (empty when it is the same text).
    QString phraseText() const;
    QString meaningText() const;
    // The bubble's fill, border and meaning colours for the current verdict and theme.
    QColor fillColor() const;
    QColor borderColor() const;
    QColor meaningColor() const;
    // How far the entrance of the current bubble has come (0 … 1).
    qreal entranceProgress() const { return m_progress; }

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
    void present(const std::optional<WordToastPhrase> &phrase);

    bool m_neutral;
    int m_lastCount = 0;
    std::optional<WordToastPhrase> m_phrase;
    std::optional<WordToastList> m_list;
    bool m_positive = true;
    int m_streak = 0;
    QTimer m_hideTimer;
    QRandomGenerator m_random;
    QVariantAnimation *m_entrance;
    qreal m_progress = 1.0;
    qreal m_fromHeight = 0;
};
