#pragma once

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>

class QLabel;
class QVBoxLayout;

// The Chinese lesson's interactive exercises: choice, gap-fill and model answers. They are checked
// on the page against their key; nothing is stored or sent, and the answers last while the lesson
// page shows the exercise.

// "n of t correct", with " · Perfect! All correct." when every answer is right; green when
// perfect, amber otherwise.
QString exerciseScoreText(int right, int total);
QLabel *exerciseScoreLine(int right, int total);

// The blanks ("____") over all items of a gap-fill, and the right word of each blank in order.
int fillBlankCount(const QJsonObject &interactive);
QStringList fillAnswerKey(const QJsonObject &interactive);

// Whether a map can be played: choice and model need items, a gap-fill needs a blank. Anything
// else is shown as the exercise's text.
bool hskExerciseIsPlayable(const QJsonObject &interactive);

struct HskChoiceExerciseState {
    QMap<int, QString> chosen;

    bool isAnswered(int item) const { return chosen.contains(item); }
    // An answered item keeps its choice.
    bool choose(int item, const QString &option);
    void reset() { chosen.clear(); }
};

struct HskFillExerciseState {
    QStringList bank;
    QList<std::optional<QString>> placed;
    std::optional<int> selectedBlank;
    bool marked = false;

    HskFillExerciseState() = default;
    HskFillExerciseState(QStringList bankWords, int blanks);
    // A bank word can be placed while fewer blanks hold it than the bank lists it, before marking.
    bool isUsable(const QString &word) const;
    // Before marking: takes the blank's word out and selects the blank.
    void tapBlank(int blank);
    // Places a usable word in the selected blank, else the first empty one; the selection moves
    // to the first blank still empty. False when nothing was placed.
    bool placeWord(const QString &word);
    bool allFilled() const;
    bool anyPlaced() const;
    // Blanks whose word equals the key's word; a blank without a key entry is wrong.
    int rightCount(const QStringList &key) const;
    bool isRight(int blank, const QStringList &key) const;
    void mark() { marked = true; }
    void reset();
};

struct HskModelExerciseState {
    QSet<int> revealed;
};

class HskChoiceExercise : public QWidget {
    Q_OBJECT
public:
    explicit HskChoiceExercise(QJsonObject interactive, QWidget *parent = nullptr);
    const HskChoiceExerciseState &state() const { return m_state; }
    void choose(int item, const QString &option);
    void reset();

private:
    void rebuild();
    QJsonObject m_map;
    QList<QJsonObject> m_items;
    HskChoiceExerciseState m_state;
    QVBoxLayout *m_box;
    QWidget *m_content = nullptr;
};

class HskFillExercise : public QWidget {
    Q_OBJECT
public:
    explicit HskFillExercise(QJsonObject interactive, QWidget *parent = nullptr);
    const HskFillExerciseState &state() const { return m_state; }
    QStringList answerKey() const { return m_key; }
    void tapBlank(int blank);
    void tapWord(const QString &word);
    void check();
    void reset();

private:
    void rebuild();
    QJsonObject m_map;
    QList<QJsonObject> m_items;
    QStringList m_key;
    HskFillExerciseState m_state;
    QVBoxLayout *m_box;
    QWidget *m_content = nullptr;
};

class HskModelExercise : public QWidget {
    Q_OBJECT
public:
    HskModelExercise(QJsonObject interactive, bool showPinyin, QWidget *parent = nullptr);
    const HskModelExerciseState &state() const { return m_state; }
    // The lesson page's pinyin switch; the revealed answers stay.
    void setShowPinyin(bool on);
    void reveal(int item);

private:
    void rebuild();
    QList<QJsonObject> m_items;
    bool m_showPinyin;
    HskModelExerciseState m_state;
    QVBoxLayout *m_box;
    QWidget *m_content = nullptr;
};
