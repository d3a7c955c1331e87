#pragma once

#include "teacher/dash_kit.h"

#include <QJsonObject>
#include <QList>
#include <exception>
#include <optional>

// The tasks of a speaking exam, loaded once for the try page.
class TryRecorderState;

class SpeakingTryPageState : public DashState {
    Q_OBJECT
public:
    explicit SpeakingTryPageState(qint64 examId, QObject *parent = nullptr);
    qint64 examId() const { return m_examId; }

    std::optional<QJsonObject> data;
    std::exception_ptr loadError;
    QList<QJsonObject> tasks() const;
    // The practice recorder of each task, in task order, made when the tasks arrive.
    QList<TryRecorderState *> recorders() const { return m_recorders; }

    QCoro::Task<void> load();
    // Every recorder is released and its recording removed.
    void close() override;

private:
    qint64 m_examId;
    QList<TryRecorderState *> m_recorders;
};

// A speaking exam as a learner goes through it: each task with its title and reading text and a
// practice recorder. Nothing is sent; the recordings are removed when the page closes.
class SpeakingTryPage : public DashPage {
    Q_OBJECT
public:
    explicit SpeakingTryPage(qint64 examId, QWidget *parent = nullptr);
    ~SpeakingTryPage() override;
    SpeakingTryPageState *state() const { return m_state; }

protected:
    QString pageTitle() const override;
    QWidget *buildContent() override;
    void startLoads() override;

private:
    QWidget *taskCard(const QJsonObject &task, TryRecorderState *recorder);
    SpeakingTryPageState *m_state;
};
