#pragma once

#include "ui/values/dictation_compare.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QSyntaxHighlighter>
#include <QWidget>
#include <functional>
#include <optional>

class ClipExerciseChips;
class ClipPlayerCard;
class ClipVerdictButtons;
class MatchScoreBar;
class QLabel;
class QPlainTextEdit;
class QVBoxLayout;

// The answer box's colouring: each finished typed word in the colour of its mark (misplaced ones
// with a dotted underline), the word being typed uncoloured.
class DictationTextController : public QSyntaxHighlighter {
    Q_OBJECT
public:
    DictationTextController(QString reference, QTextDocument *document);
    QString reference() const { return m_reference; }
    // The marks the colouring uses for a text: one per token, none past the finished ones.
    static QList<std::optional<DictationMark>> colouredMarks(const QString &reference, const QString &text);

protected:
    void highlightBlock(const QString &text) override;

private:
    QString m_reference;
};

// What the dictation view shows, derived from the typed text.
struct DictationView {
    QStringList tokens;
    DictationComparison full;
    std::optional<int> percent;
    bool passed = false;
    bool yellowHint = false;
};
DictationView dictationViewOf(const QString &reference, const QString &answer, double threshold);

// One clip to write down: the clip plays in its card, the learner types what is said, each
// finished word is coloured, and einb_learned opens once the answer reaches the threshold. The
// learner's report goes to onDone once.
class DictationExercise : public QWidget {
    Q_OBJECT
public:
    DictationExercise(QJsonObject clip, double threshold, std::function<void(bool learned)> onDone,
        QWidget *extraControl = nullptr, bool isUserVideo = false, QWidget *parent = nullptr);
    ~DictationExercise() override;

    QString referenceText() const;
    void setThreshold(double threshold);
    double threshold() const { return m_threshold; }
    double speed() const { return m_speed; }
    bool scriptVisible() const { return m_scriptVisible; }
    bool translationShown() const { return m_translationShown; }
    bool suggestionSent() const { return m_suggestionSent; }
    const DictationView &view() const { return m_view; }

    QPlainTextEdit *answerBox() const { return m_answer; }
    ClipPlayerCard *playerCard() const { return m_card; }
    ClipExerciseChips *chips() const { return m_chips; }
    ClipVerdictButtons *buttons() const { return m_buttons; }
    MatchScoreBar *scoreBar() const { return m_score; }
    QString hintText() const;
    bool showsScript() const;
    bool showsTranslation() const;

    void toggleScript();
    void toggleTranslation();
    void finishExerciseLearned();
    void finishExerciseNotLearned();

private:
    void refresh();
    void onAnswerChanged();
    void fitAnswerHeight();
    QCoro::Task<void> suggest();
    void rebuildCards();

    QJsonObject m_clip;
    double m_threshold;
    bool m_isUserVideo;
    double m_speed = 1.0;
    bool m_scriptVisible = false;
    bool m_translationShown = false;
    bool m_suggestionSent = false;
    DictationView m_view;

    ClipPlayerCard *m_card;
    ClipExerciseChips *m_chips;
    QWidget *m_scriptCard = nullptr;
    QWidget *m_translationCard = nullptr;
    QVBoxLayout *m_cards;
    QPlainTextEdit *m_answer;
    DictationTextController *m_controller;
    QLabel *m_hint;
    QLabel *m_yellow;
    MatchScoreBar *m_score;
    ClipVerdictButtons *m_buttons;
};
