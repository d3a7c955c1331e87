#pragma once

#include "teacher/live_poll_state.h"
#include "teacher/live_views.h"

#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>

class LiveTimeBar;

// The host's side of a live class quiz: the six choices of a new session, its lobby with the
// join code, each question with the answered count, the reveal with the distribution, and the
// final board. On opening it looks for the host's running session and resumes it.
class LiveHostPageState : public LivePollState {
    Q_OBJECT
public:
    explicit LiveHostPageState(QWidget *screen, QObject *parent = nullptr);

    bool resuming() const { return m_resuming; }
    bool endArmed() const { return m_endArmed; }
    bool doneSignalled() const { return m_doneSignalled; }
    QString lang() const { return m_lang; }
    QString level() const { return m_level; }
    QString mode() const { return m_mode; }
    QString ui() const { return m_ui; }
    int count() const { return m_count; }
    int secs() const { return m_secs; }
    void setLang(const QString &v);
    void setLevel(const QString &v);
    void setMode(const QString &v);
    void setUi(const QString &v);
    void setCount(int v);
    void setSecs(int v);

    // The join link of the record shown: the site address, "/live?code=" and the code.
    QString joinLink() const;
    // Whether the reveal is of the last question.
    bool lastQuestion() const;

    // Runs resume once after the page's first frame.
    void scheduleResume();
    QCoro::Task<void> resume();
    QCoro::Task<void> create();
    // One of start, next, reveal, end.
    QCoro::Task<void> command(QString subAction);
    void pressEnd();
    void copyJoinLink();
    void newSession();
    // The bookkeeping of the final board's signal: run by every rebuild.
    void noteShown();

private:
    void setChoice(QString &field, const QString &value);

    bool m_resuming = true;
    bool m_resumeScheduled = false;
    bool m_endArmed = false;
    bool m_doneSignalled = false;
    QString m_lang = QStringLiteral("de");
    QString m_level = QStringLiteral("A1");
    QString m_mode = QStringLiteral("classic");
    QString m_ui = QStringLiteral("en");
    int m_count = 12;
    int m_secs = 15;
};

// A labelled row of the create form: the label in capitals over the chips.
QWidget *labelledChoice(const QString &labelKey, QWidget *chips);
// A wrap of choice chips, the current one filled violet; a tap runs onPick with its value.
QWidget *choiceChips(const QList<QPair<QVariant, QString>> &chips, const QVariant &current,
    std::function<void(const QVariant &)> onPick);

// The teacher's page of the live class quiz.
class LiveHostPage : public LivePageFrame {
    Q_OBJECT
public:
    explicit LiveHostPage(QWidget *parent = nullptr);
    ~LiveHostPage() override;
    LiveHostPageState *state() const { return m_state; }
    // What the page shows: progress, create, lobby, done or question.
    QString view() const { return m_view; }
    void rebuild();

protected:
    void showEvent(QShowEvent *) override;

private:
    QList<QWidget *> buildCreate();
    QList<QWidget *> buildLobby();
    QList<QWidget *> buildDone();
    QList<QWidget *> buildQuestion();
    QWidget *endButton();

    LiveHostPageState *m_state;
    QString m_view;
    bool m_shownOnce = false;
};
