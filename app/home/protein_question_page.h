#pragma once

#include "ui/kit/app_bar.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <exception>
#include <optional>

class AppButton;
class DailyPageBody;

// The morning question's data. A load clears the error and keeps the data; an answer from the
// response cache may be yesterday's question and counts as the server out of reach.
class ProteinQuestionPageState : public QObject {
    Q_OBJECT
public:
    explicit ProteinQuestionPageState(QObject *parent = nullptr);
    const std::optional<QJsonObject> &data() const { return m_data; }
    std::exception_ptr error() const { return m_error; }
    QCoro::Task<void> load();

Q_SIGNALS:
    void changed();

private:
    std::optional<QJsonObject> m_data;
    std::exception_ptr m_error;
};
using MorningQuestionPageState = ProteinQuestionPageState;

// The morning page: one hard question of the day with a morning line, run as a one-question quiz.
class ProteinQuestionPage : public TitledPage {
    Q_OBJECT
public:
    explicit ProteinQuestionPage(QWidget *parent = nullptr);
    ProteinQuestionPageState *state() const { return m_state; }
    // "loading", "offline", "error", "none" or "question".
    QString shownView() const { return m_shown; }
    // The pill's text, "" without one.
    QString pctText() const { return m_pct; }
    AppButton *goButton() const { return m_go; }

private:
    void rebuild();
    ProteinQuestionPageState *m_state;
    DailyPageBody *m_bodySlot;
    QString m_shown;
    QString m_pct;
    AppButton *m_go = nullptr;
};
using MorningQuestionPage = ProteinQuestionPage;
