/*
 * Turns the server's loosely typed room JSON into plain structs and derives from them the view to
 * show, the rating text and the name alignment. PartnerRoom::from() reads both people through
 * PartnerRoomMember::from(), and view() then works on the parsed fields alone.
 */
#include "social/partner_records.h"

#include "core/ui_language_state.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"

PartnerRoomMember PartnerRoomMember::from(const QJsonValue &value)
{
    PartnerRoomMember m;
    const QJsonObject map = asJsonMapOrEmpty(value);
    // Tells an unoccupied seat from a person with gaps in the data: a map with just an id is not
    // empty.
    m.isEmpty = map.isEmpty();
    m.id = asInt(map.value(QStringLiteral("id")));
    m.name = asText(map.value(QStringLiteral("name")));
    m.photoUrl = asText(map.value(QStringLiteral("photo_thumb_url")));
    // A missing key, a value that is no string and an empty string all give none.
    const auto optionalText = [&map](const char *key) -> std::optional<QString> {
        const QJsonValue v = map.value(QLatin1String(key));
        if (!v.isString() || v.toString().isEmpty())
            return std::nullopt;
        return v.toString();
    };
    m.avatar = optionalText("avatar");
    m.frame = optionalText("frame");
    m.level = asText(map.value(QStringLiteral("level")));
    const QJsonValue rating = map.value(QStringLiteral("overall_rating"));
    // A number counts even when it is 0; a text counts unless it is blank.
    if ((rating.isDouble()) || (rating.isString() && !rating.toString().trimmed().isEmpty()))
        m.rating = rating;
    return m;
}

PartnerRoom PartnerRoom::from(const QJsonObject &record)
{
    PartnerRoom r;
    r.locked = record.value(QStringLiteral("locked")).toBool(false);
    r.status = asText(record.value(QStringLiteral("status")));
    r.you = PartnerRoomMember::from(record.value(QStringLiteral("you")));
    r.partner = PartnerRoomMember::from(record.value(QStringLiteral("partner")));
    r.meetUrl = asText(record.value(QStringLiteral("meet_url"))).trimmed();
    r.topic = asJsonMapOrEmpty(record.value(QStringLiteral("topic")));
    r.notifyEmail = record.value(QStringLiteral("notify_email")).toBool(false);
    r.isCreator = record.value(QStringLiteral("is_creator")).toBool(false);
    // Clamped before the cast so that it fits an int: -3 becomes 0 and 5000000 becomes 1000000.
    r.unreadChatCount = int(qBound(qint64(0), asInt(record.value(QStringLiteral("unread_chat_count"))), qint64(1000000)));
    r.ratingSubmitted = record.value(QStringLiteral("my_rating_submitted")).toBool(false);
    return r;
}

// The lock has to be tested first: a refused room carries no status and would otherwise end up as
// joined.
PartnerRoom::View PartnerRoom::view() const
{
    if (locked)
        return View::locked;
    if (status == QLatin1String("closed"))
        return View::closed;
    if (isOpen())
        return View::waiting;
    return View::joined;
}

QString partnerRatingText(const QJsonValue &rating)
{
    const QString value = rating.isDouble() ? valueText(rating.toVariant()) : rating.toString().trimmed();
    return QStringLiteral("★ ") + localizeDigits(value);
}

Qt::Alignment readingStart()
{
    // AlignAbsolute stops Qt from swapping left and right in a right-to-left layout, which would
    // undo the choice made here.
    return Qt::AlignAbsolute | Qt::AlignVCenter | (uiLang() == Lang::fa ? Qt::AlignRight : Qt::AlignLeft);
}

Qt::Alignment readingEnd()
{
    return Qt::AlignAbsolute | Qt::AlignVCenter | (uiLang() == Lang::fa ? Qt::AlignLeft : Qt::AlignRight);
}
