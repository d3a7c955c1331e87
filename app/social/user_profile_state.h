#pragma once

#include "core/support_answer_order.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <exception>
#include <functional>
#include <optional>

class QWidget;

// What the profile's header offers for the viewer's relation to the user.
enum class ProfileRelationAction { none, continueMatch, challenge, acceptRequest, requestSent, addFriend };

// The profile is the viewer's own: relation "self", or the signed-in user's id is the page's.
bool isOwnProfile(const QJsonObject &user, int pageUserId);
// The first row of the relation table that applies.
ProfileRelationAction profileRelationAction(const QJsonObject &user, bool self);
// A shared duel's created_at as the learner reads it: "2024-03-05  07:09", or the Persian solar
// date ("1402/12/15  07:09", in Persian digits for Persian) in Persian or the Tehran zone;
// unparsable text as it is.
QString formatMatchTime(const QString &createdAt);

// One user's public profile: the answer of friend_profile (none until loaded), the load error and
// the busy flag of a relation action. An answer without a user map counts as a failed load.
class UserProfilePageState : public QObject {
    Q_OBJECT
public:
    UserProfilePageState(int userId, QWidget *page);

    std::optional<QJsonObject> data;
    std::exception_ptr loadError;
    bool busy = false;

    int userId() const { return m_userId; }
    QJsonObject user() const;
    bool isSelf() const;

    QCoro::Task<void> load();
    // Runs a server action, then the toast (when given) and a reload; a failure toasts its error.
    QCoro::Task<void> runAction(std::function<QCoro::Task<void>()> action, std::optional<QString> toast = std::nullopt);
    QCoro::Task<void> onMenuSelected(QString value);
    QCoro::Task<void> reportUser();
    QCoro::Task<void> relationTapped();
    QCoro::Task<void> openMatch(qint64 matchId);

Q_SIGNALS:
    void changed();

private:
    bool shown() const;
    QCoro::Task<void> post(QString action, QJsonObject body);
    int m_userId;
    QPointer<QWidget> m_page;
    quint64 m_generation;
    SupportAnswerOrder m_order;
};
