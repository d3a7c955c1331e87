#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <Qt>
#include <optional>

// A person in a speaking-partner room, read leniently from a member map (`creator`, `partner`,
// `you`, `p1`, `p2`): a missing or mistyped value takes its empty default.
struct PartnerRoomMember {
    qint64 id = 0;
    QString name;
    QString photoUrl;
    std::optional<QString> avatar;
    std::optional<QString> frame;
    QString level;
    // The rating as the server sent it (number or text); none when absent.
    std::optional<QJsonValue> rating;
    bool isEmpty = true;

    static PartnerRoomMember from(const QJsonValue &value);
    // The id when it names a real user, else none (avatars open no profile then).
    std::optional<qint64> userId() const { return id > 0 ? std::optional<qint64>(id) : std::nullopt; }
};

// The answer of sprechen_partner_state, read leniently. `locked` is set by the page itself
// when the server refuses the room with 403.
struct PartnerRoom {
    enum class View { locked, closed, waiting, joined };

    QString status;
    PartnerRoomMember you;
    PartnerRoomMember partner;
    QString meetUrl; // trimmed
    QJsonObject topic;
    bool notifyEmail = false;
    bool isCreator = false;
    int unreadChatCount = 0;
    bool ratingSubmitted = false;
    bool locked = false;

    static PartnerRoom from(const QJsonObject &record);
    // The view by the first rule that holds: locked, closed, waiting (open), joined (any other).
    View view() const;
    bool isOpen() const { return status == QLatin1String("open"); }
};

// The alignment of a line of names at the reading start of the interface, whatever script the
// name is written in (a Latin name in the Persian interface still starts on the right).
Qt::Alignment readingStart();
Qt::Alignment readingEnd();

// The rating pill's text: "★ " and the rating in the UI language's digits.
QString partnerRatingText(const QJsonValue &rating);
