#pragma once

#include "core/platform/share_sheet.h"
#include "core/support_answer_order.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <chrono>
#include <exception>
#include <functional>
#include <optional>

class QTimer;
class QWidget;

// The friends page's data: the friends answer (friends and requests), the search and its results,
// and the row whose action runs. It reloads quietly every 30 s unless a load error shows; an
// answer older than the one shown is dropped.
class FriendsPageState : public QObject {
    Q_OBJECT
public:
    // The kind of row an action runs on: friend ids, request ids and user ids are separate numbers.
    enum class RowKind { friendRow, request, searchResult };
    struct Busy {
        RowKind kind;
        qint64 id;
    };

    explicit FriendsPageState(QWidget *page);
    ~FriendsPageState() override;

    std::optional<QJsonObject> data;
    std::exception_ptr loadError;
    QString query;
    std::optional<QList<QJsonObject>> results;
    bool searching = false;
    std::optional<Busy> busy;

    QList<QJsonObject> friends() const;
    QList<QJsonObject> requests() const;
    bool isBusy(RowKind kind, qint64 id) const { return busy && busy->kind == kind && busy->id == id; }

    QCoro::Task<void> load(bool silent = false);
    // The 30-second refresh: a quiet load unless a load error shows.
    void tick();
    void onQueryChanged(const QString &text);
    QCoro::Task<void> runSearch();
    QCoro::Task<void> sendFriendRequest(qint64 userId);
    QCoro::Task<void> respondToRequest(qint64 requestId, bool accept);
    QCoro::Task<void> openProfile(qint64 userId);
    QCoro::Task<void> continueMatch(qint64 matchId);
    QCoro::Task<void> challengeFromRow(qint64 friendId, std::optional<QString> learnLang);
    void dispose();

    bool isRefreshing() const;
    bool searchPending() const;
    // Loads and searches sent and not answered yet.
    bool isLoading() const { return m_loads > 0; }
    int searchesInFlight() const { return m_searches; }

    // The signed-in user's sign-up link that makes the new user a friend; empty for a guest.
    static QString referralLink();
    static QString referralShareText();
    QCoro::Task<void> shareReferralLink();
    QCoro::Task<void> copyReferralLink();

    using ShareFunction = std::function<QCoro::Task<ShareSheet::Outcome>(QString text)>;
    // Tests hand in a share sheet of their own; none restores the platform's.
    static void setShareFunction(ShareFunction share);
    static void setRefreshInterval(std::chrono::milliseconds interval);

Q_SIGNALS:
    void changed();

private:
    bool shown() const;
    void setBusy(std::optional<Busy> b);
    QPointer<QWidget> m_page;
    quint64 m_generation;
    QTimer *m_refresh;
    QTimer *m_debounce;
    QString m_searchText;
    SupportAnswerOrder m_order;
    int m_loads = 0;
    int m_searches = 0;
};
