/*
 * Turns the telegram_status record, which arrives as loose JSON, into the plain values the screens
 * show, and builds the addresses they open. The readers keep nothing between calls and send no
 * request; a missing or ill-typed field becomes a default or an empty value. Links come back as an
 * optional that is empty when the address fails its test. checkCode stands apart: it is a
 * coroutine that posts to the server and sorts the reply into three outcomes.
 */
#include "social/telegram_rules.h"

#include "api/api_client.h"
#include "api/telegram_links.h"
#include "ui/texts/text_lookup.h"
#include "ui/ui_language.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"
#include "ui/values/practice_category_rules.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace telegram {

namespace {

// QUrl keeps the scheme in lower case, so two plain comparisons are enough. The host test turns
// down an address that has a scheme but names no server.
bool isWebAddress(const QUrl &url)
{
    return url.isValid() && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"))
        && !url.host().isEmpty();
}

} // namespace

bool isTrue(const QJsonValue &value) { return value.isBool() && value.toBool(); }

QJsonObject prefsOf(const QJsonObject &status) { return asJsonMapOrEmpty(status.value(QStringLiteral("prefs"))); }

QJsonObject chatOf(const QJsonObject &status) { return asJsonMapOrEmpty(status.value(QStringLiteral("chat"))); }

bool hasSettings(const QJsonObject &status)
{
    // The types are tested here because prefsOf and chatOf hide a missing map behind an empty one,
    // which would show as a page of switches that are all off.
    return isTrue(status.value(QStringLiteral("linked"))) && status.value(QStringLiteral("chat")).isObject()
        && status.value(QStringLiteral("prefs")).isObject();
}

QString botUsername(const QJsonObject &status)
{
    // Built once, on the first call. The set holds no slash, question mark or hash, so a name
    // cannot add a path step, a query or a fragment to the link.
    static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9_]{1,64}$"));
    const QJsonValue v = status.value(QStringLiteral("bot_username"));
    if (!v.isString())
        return QString();
    const QString text = v.toString();
    return name.match(text).hasMatch() ? text : QString();
}

std::optional<QUrl> botLink(const QJsonObject &status, bool startFlag)
{
    const QString name = botUsername(status);
    QUrl url(telegramLinkPrefix(), QUrl::StrictMode);
    if (name.isEmpty() || !isWebAddress(url))
        return std::nullopt;
    QString path = url.path();
    // Without the slash the name would fuse with the last path step. A path "/x" gives "/x/name",
    // an empty path gives "/name".
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    url.setPath(path + name);
    // A null string removes the query, so one carried by the prefix is dropped as well; the
    // fragment below goes the same way.
    url.setQuery(startFlag ? QStringLiteral("start=web") : QString());
    url.setFragment(QString());
    return url;
}

std::optional<QUrl> channelLink()
{
    const QUrl url(telegramChannelLink(), QUrl::StrictMode);
    if (!isWebAddress(url))
        return std::nullopt;
    return url;
}

std::optional<QUrl> oneTapLink(const QJsonValue &value)
{
    if (!value.isString())
        return std::nullopt;
    const QUrl url(value.toString(), QUrl::StrictMode);
    // Narrower than isWebAddress, which lets plain http through.
    if (!url.isValid() || url.isRelative() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
        return std::nullopt;
    return url;
}

QString connectedName(const QJsonObject &chat)
{
    // Trimmed before the test, so a user name of spaces falls through to the first name.
    const QString user = asText(chat.value(QStringLiteral("username"))).trimmed();
    if (!user.isEmpty())
        return QLatin1Char('@') + user;
    const QString first = asText(chat.value(QStringLiteral("first_name"))).trimmed();
    if (!first.isEmpty())
        return first;
    return QStringLiteral("Telegram");
}

QPair<int, int> splitTime(const QJsonValue &stored)
{
    // Hour and minute fall back separately, and a value out of range is replaced, not clamped:
    // "25:10" gives 9 and 10, "8:75" gives 8 and 0, "8" gives 8 and 0.
    const QString text = stored.isString() ? stored.toString() : QStringLiteral("09:00");
    const QStringList parts = text.split(QLatin1Char(':'));
    bool ok = false;
    int hour = parts.value(0).trimmed().toInt(&ok);
    if (!ok || hour < 0 || hour > 23)
        hour = 9;
    int minute = parts.size() > 1 ? parts.at(1).trimmed().toInt(&ok) : 0;
    if (parts.size() < 2 || !ok || minute < 0 || minute > 59)
        minute = 0;
    return {hour, minute};
}

QString joinTime(int hour, int minute)
{
    return QStringLiteral("%1:%2").arg(hour, 2, 10, QLatin1Char('0')).arg(minute, 2, 10, QLatin1Char('0'));
}

QString shownTime(const QJsonValue &stored)
{
    // Cuts without checking: "18:30:00" becomes "18:30", while "7:5" stays as it is.
    const QString text = stored.isString() && !stored.toString().isEmpty() ? stored.toString() : QStringLiteral("09:00");
    return text.left(5);
}

QString shortestDecimal(const QJsonValue &value)
{
    if (!value.isDouble() || !std::isfinite(value.toDouble()))
        return QString();
    // The shortest text that reads back as the same double. Choices and the stored threshold are
    // compared by this text, so both must come from here.
    return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
}

QList<QPair<QString, QString>> strictnessChoices(const QString &autoLabel)
{
    QList<QPair<QString, QString>> out{{QStringLiteral("auto"), autoLabel}};
    // 0.65 becomes the value "0.65" with the label for 65 percent. The product is rounded because
    // a binary fraction times 100 need not come out whole.
    for (double v : {0.5, 0.65, 0.75, 0.85, 0.95})
        out.append({shortestDecimal(v), percentText(qRound(v * 100))});
    return out;
}

QString strictnessValue(const QJsonObject &chat)
{
    // A stored threshold outside the offered ones, such as 0.7, is returned as "0.7" and equals no
    // choice.
    const QString text = shortestDecimal(chat.value(QStringLiteral("clip_threshold")));
    return text.isEmpty() ? QStringLiteral("auto") : text;
}

qint64 connectedCount(const QJsonObject &status)
{
    return qMax<qint64>(0, asInt(status.value(QStringLiteral("connected_count"))));
}

QJsonObject newSchedule()
{
    // 127 sets all seven day bits, and category 0 is what scheduleTopic reads as mixed.
    return QJsonObject{{QStringLiteral("category_id"), 0}, {QStringLiteral("level"), QJsonValue::Null},
        {QStringLiteral("days"), 127}, {QStringLiteral("send_time"), QStringLiteral("09:00")},
        {QStringLiteral("q_count"), 5}, {QStringLiteral("is_active"), true}};
}

bool scheduleActive(const QJsonObject &schedule)
{
    const QJsonValue v = schedule.value(QStringLiteral("is_active"));
    return isTrue(v) || (v.isDouble() && v.toDouble() == 1.0);
}

int scheduleDays(const QJsonObject &schedule)
{
    const QJsonValue v = schedule.value(QStringLiteral("days"));
    if (v.isUndefined() || v.isNull())
        return 127;
    return int(asWhole(v, {.min = 0, .max = 127, .outside = OutOfRange::Clamp}).value_or(127));
}

int scheduleCount(const QJsonObject &schedule)
{
    return int(asWhole(schedule.value(QStringLiteral("q_count")), {.min = 1, .max = 100}).value_or(5));
}

QString scheduleDaysText(int days)
{
    if (days == 127)
        return textFor(QStringLiteral("w_tg_sched_every_day"));
    QStringList names;
    // Bit 0 is day 1, Monday: 5 is binary 101 and names days 1 and 3. With no bit set the text is
    // empty.
    for (int day = 1; day <= 7; ++day)
        if (days & (1 << (day - 1)))
            names << textFor(QStringLiteral("w_tg_day_%1").arg(day));
    return names.join(QStringLiteral(", "));
}

int maxSchedules(const QJsonObject &status)
{
    return int(asWhole(status.value(QStringLiteral("max_schedules")), {.min = 1, .max = 1000}).value_or(5));
}

QString scheduleTopic(const QJsonObject &schedule, const QList<QJsonObject> &categories)
{
    const qint64 id = asInt(schedule.value(QStringLiteral("category_id")));
    // Id 0 means mixed and skips the search. An id that matches no category ends in the same text.
    if (id != 0)
        for (const QJsonObject &c : categories)
            if (asInt(c.value(QStringLiteral("id"))) == id)
                return categoryName(c, uiLang());
    return textFor(QStringLiteral("w_tg_sched_mixed"));
}

QList<QJsonObject> scheduleTopics(const QList<QJsonObject> &categories)
{
    QList<QJsonObject> out;
    for (const QJsonObject &c : categories) {
        const QString slug = asText(c.value(QStringLiteral("slug")));
        if (slug != QLatin1String("dictation") && slug != QLatin1String("speaking") && slug != QLatin1String("shadowing"))
            out << c;
    }
    return out;
}

QCoro::Task<CodeCheck> checkCode(QString code)
{
    const QJsonValue answer = co_await ApiClient::instance().post(QStringLiteral("telegram_verify"),
        QJsonObject{{QStringLiteral("code"), toLatinDigits(code)}});
    const QJsonObject reply = asJsonMapOrEmpty(answer);
    if (isTrue(reply.value(QStringLiteral("ok"))))
        co_return CodeCheck::linked;
    co_return asText(reply.value(QStringLiteral("error"))) == QLatin1String("too_many") ? CodeCheck::tooMany
                                                                                        : CodeCheck::refused;
}

} // namespace telegram
