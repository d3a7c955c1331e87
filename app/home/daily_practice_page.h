#pragma once

#include "db/question.h"
#include "ui/kit/app_bar.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <exception>
#include <optional>

class AppButton;
class DailyPageBody;

// The daily challenge's data: the last daily answer or the error of the last load. Results and
// errors of a load that ends after the page closed are dropped (the app state is not told).
class DailyPracticePageState : public QObject {
    Q_OBJECT
public:
    // screen: the page, for pushing the quiz.
    explicit DailyPracticePageState(QWidget *screen, QObject *parent = nullptr);
    const std::optional<QJsonObject> &data() const { return m_data; }
    std::exception_ptr error() const { return m_error; }
    // The open set as questions (empty while loading or done).
    QList<Question> questions() const;
    // total, or the number of questions when the answer has none.
    int total() const;
    bool done() const;

    // Clears what is shown and fetches daily (v 2). An answer from the response cache may be an
    // earlier day's set: it counts as the server out of reach.
    QCoro::Task<void> load();
    // Runs the open set in the quiz page and reloads once it closed, then syncs quietly; without
    // a session id it only reloads.
    QCoro::Task<void> start();

Q_SIGNALS:
    void changed();

private:
    QPointer<QWidget> m_screen;
    std::optional<QJsonObject> m_data;
    std::exception_ptr m_error;
    int m_generation = 0;
};

// The daily challenge: one short set a day, its intro with the start, and the result once done.
class DailyPracticePage : public TitledPage {
    Q_OBJECT
public:
    explicit DailyPracticePage(QWidget *parent = nullptr);
    DailyPracticePageState *state() const { return m_state; }
    // "loading", "offline", "error", "intro" or "result".
    QString shownView() const { return m_shown; }
    AppButton *startButton() const { return m_start; }
    // The resume line ("" without one) and the result's score colour.
    QString resumeText() const { return m_resume; }
    QColor scoreColour() const { return m_scoreColour; }
    QString scoreText() const { return m_scoreText; }

private:
    void rebuild();
    QWidget *buildIntro();
    QWidget *buildResult();

    DailyPracticePageState *m_state;
    DailyPageBody *m_bodySlot;
    QString m_shown;
    AppButton *m_start = nullptr;
    QString m_resume;
    QColor m_scoreColour;
    QString m_scoreText;
};
