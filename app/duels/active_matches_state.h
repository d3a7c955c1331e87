#pragma once

#include "core/support_answer_order.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <chrono>
#include <exception>
#include <optional>

class QTimer;
class QWidget;

// The board of all running matches: the list (none until the first answer), the number of
// finished matches and the error of a first load that failed. It refreshes every 8 s while its page
// is open; a tick waits for a load still running, and an older answer never replaces a newer one.
class ActiveMatchesPageState : public QObject {
    Q_OBJECT
public:
    explicit ActiveMatchesPageState(QWidget *page);
    std::optional<QList<QJsonObject>> matches;
    qint64 finishedTotal = 0;
    std::exception_ptr error;

    QCoro::Task<void> load();
    void applyList(const QJsonObject &answer);
    void tick();
    bool isLoading() const { return m_loading > 0; }
    bool isRefreshing() const;
    static void setRefreshInterval(std::chrono::milliseconds interval);

Q_SIGNALS:
    void changed();

private:
    bool shown() const;
    QPointer<QWidget> m_page;
    quint64 m_generation;
    QTimer *m_timer;
    int m_loading = 0;
    SupportAnswerOrder m_order;
};
