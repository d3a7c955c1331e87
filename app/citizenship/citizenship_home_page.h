#pragma once

#include "ui/kit/app_bar.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

class AppButton;
class QVBoxLayout;

// What the citizenship home keeps: the status of einb_mock_history (or the fallback after a
// failed load), the chosen federal state (also kept in qv_einb_state) and the busy flag of a
// practice or mock-exam start. Below B1 and for guests the section is locked and nothing is
// asked of the server. Replies are applied only while the state lives and the signed-in user
// and learned language are those of the request.
class CitizenshipHomeState : public QObject {
    Q_OBJECT
public:
    explicit CitizenshipHomeState(QObject *parent = nullptr);

    // The screen the toasts, sheets and pages open from.
    void setScreen(QWidget *screen) { m_screen = screen; }
    QWidget *screen() const { return m_screen; }

    bool unlocked() const { return m_unlocked; }
    const std::optional<QJsonObject> &status() const { return m_status; }
    std::optional<qint64> categoryId() const;
    QList<QJsonObject> results() const;
    const std::optional<QString> &chosenState() const { return m_chosenState; }
    bool busy() const { return m_busy; }
    bool topicsLoading() const { return m_topicsLoading; }
    int statusLoads() const { return m_statusLoads; }

    // Start of the page: the stored state (not awaited) and, when unlocked, the status.
    void start();
    QCoro::Task<void> restoreChosenState();
    QCoro::Task<void> loadCitizenshipStatus();
    // The status used when loading failed: no category, the default pass marks, no history.
    static QJsonObject fallbackStatus();

    void chooseState(const QString &germanName);
    QCoro::Task<void> pickState();
    QCoro::Task<void> startMockExam();

    void setBusy(bool busy);
    void setTopicsLoading(bool loading);
    // Whether a reply that began in this generation may still be applied.
    bool isCurrent(quint64 generation) const;

Q_SIGNALS:
    void changed();

private:
    QPointer<QWidget> m_screen;
    bool m_unlocked = false;
    std::optional<QJsonObject> m_status;
    std::optional<QString> m_chosenState;
    bool m_busy = false;
    bool m_topicsLoading = false;
    quint64 m_statusSeq = 0;
    int m_statusLoads = 0;
};

// The entry screen of the citizenship test: the test in figures; from B1 the practice card, the
// mock-exam card with the federal state, how the test works and the learner's past mock exams;
// below B1 the locked panel.
class CitizenshipHomePage : public TitledPage {
    Q_OBJECT
public:
    explicit CitizenshipHomePage(QWidget *parent = nullptr);
    CitizenshipHomeState *state() const { return m_state; }
    QWidget *content() const { return m_content; }
    // "locked", "loading" or "loaded".
    QString shownPhase() const { return m_phase; }
    bool rebuildPending() const { return m_rebuildQueued; }

private:
    void scheduleRebuild();
    void rebuild();
    QWidget *buildHeader();
    QWidget *buildPracticeCard();
    QWidget *buildMockCard();
    QWidget *buildHowCard();
    QWidget *buildHistoryRow(const QJsonObject &item);
    QWidget *sourceNote();

    CitizenshipHomeState *m_state;
    QVBoxLayout *m_box = nullptr;
    QWidget *m_content = nullptr;
    QString m_phase;
    bool m_rebuildQueued = false;
};
