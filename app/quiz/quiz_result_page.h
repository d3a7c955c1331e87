#pragma once

#include "quiz/quiz_source.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <optional>

class AppButton;
class QScrollArea;

// The screen that replaces the quiz page once a session is submitted: the score, points and
// streak, another round, and a review of every answer. The page owns the source. It rebuilds when
// the sign-in state, the online flag or the UI language changes.
class QuizResultPage : public QWidget {
    Q_OBJECT
public:
    QuizResultPage(QuizSource *source, QList<QuizAnswer> answers, QuizOutcome outcome, QWidget *parent = nullptr);
    QuizSource *source() const { return m_source; }
    const QList<QuizAnswer> &answers() const { return m_answers; }
    const QuizOutcome &outcome() const { return m_outcome; }

    // round(correct × 100 ÷ total), halves away from zero; 0 for a total of 0.
    static int percentOf(int correct, int total);
    // result_keep below 40, result_good below 70, result_great from 70.
    static QString verdictKey(int percent);

    // The texts of a review card in the current UI language.
    static QStringList optionsShown(const Question &question);
    static QString learnerAnswerText(const QuizAnswer &answer);
    static QString correctAnswerText(const QuizAnswer &answer);
    static std::optional<QString> explanationText(const QuizAnswer &answer);
    static QString reviewPrompt(const Question &question);
    static std::optional<QString> reviewTranslation(const Question &question);

    // The Again button's work: the next round in place of this page, or why there is none.
    QCoro::Task<void> startAgain();

private:
    void rebuild();
    QWidget *buildContent();

    QuizSource *m_source;
    QList<QuizAnswer> m_answers;
    QuizOutcome m_outcome;
    QScrollArea *m_scroll = nullptr;
    QPointer<AppButton> m_again;
    bool m_againBusy = false;
    // What the content was built for; other app-state changes leave it alone.
    std::optional<bool> m_builtSignedIn, m_builtOnline;
};
