#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <optional>

// The rules the three Telegram screens (the settings card, the Telegram page and the home banner)
// share over the telegram_status record, and the code check both linking screens send. No widgets.

namespace telegram {

// A switch of prefs (and every flag of the record) is on only for exactly true.
bool isTrue(const QJsonValue &value);
// prefs and chat of a status, empty maps when missing or not maps.
QJsonObject prefsOf(const QJsonObject &status);
QJsonObject chatOf(const QJsonObject &status);
// Linked and both chat and prefs maps present: the settings can be shown.
bool hasSettings(const QJsonObject &status);

// The bot's user name, or "" when missing or not a Telegram user name (letters, digits and
// underscores only): the name becomes part of an address that is opened outside the app.
QString botUsername(const QJsonObject &status);
// The bot's address: the link prefix with the user name as its path, "?start=web" with the start
// flag. None without a usable user name or when the prefix is not an http(s) address.
std::optional<QUrl> botLink(const QJsonObject &status, bool startFlag);
// The product's channel, none when the setting is not an http(s) address.
std::optional<QUrl> channelLink();
// The one-tap answer's url, only when it is an absolute https address with a host.
std::optional<QUrl> oneTapLink(const QJsonValue &url);

// "@username", else first_name, else "Telegram".
QString connectedName(const QJsonObject &chat);

// A stored "H:M" time: the hour (9 when it does not parse) and the minute (0 when missing or
// not parsing), each held to its range.
QPair<int, int> splitTime(const QJsonValue &stored);
// Two digits each, joined by ":" ("07:05").
QString joinTime(int hour, int minute);
// The stored time for a row: "09:00" when missing, cut to its first five characters.
QString shownTime(const QJsonValue &stored);

// The shortest decimal text of a number (0.5, 0.65), "" for anything but a number.
QString shortestDecimal(const QJsonValue &value);
// The strictness choices: "auto", then the thresholds as their shortest text.
QList<QPair<QString, QString>> strictnessChoices(const QString &autoLabel);
// The selected strictness chip value: the stored threshold's shortest text, else "auto".
QString strictnessValue(const QJsonObject &chat);

// connected_count read as a whole number, 0 when missing, not numeric or negative.
qint64 connectedCount(const QJsonObject &status);

// ---------------------------------------------------------------- schedules

// A new schedule: every day at 09:00, 5 questions, mixed topic, the bot's level, active, no id.
QJsonObject newSchedule();
// Active for true or the number 1; anything else (missing included) is paused.
bool scheduleActive(const QJsonObject &schedule);
// days read as the week's bit set (127 when missing), held to 0..127.
int scheduleDays(const QJsonObject &schedule);
// q_count, 5 when missing.
int scheduleCount(const QJsonObject &schedule);
// The day texts (w_tg_day_1..7) of the set bits, Monday to Sunday, joined by ", "; "Every day"
// for 127.
QString scheduleDaysText(int days);
// The most schedules allowed: max_schedules, 5 when missing or not a positive number.
int maxSchedules(const QJsonObject &status);
// The topic of a schedule: categoryName of the category with its id, else "Mixed".
QString scheduleTopic(const QJsonObject &schedule, const QList<QJsonObject> &categories);
// The categories a schedule may take as its topic (no dictation, speaking or shadowing).
QList<QJsonObject> scheduleTopics(const QList<QJsonObject> &categories);

// ---------------------------------------------------------------- linking by code

enum class CodeCheck { linked, tooMany, refused };
// POST telegram_verify with the code (Persian digits sent as Latin ones): linked for ok true,
// tooMany for the error "too_many", else refused. A failed request throws its ApiError.
QCoro::Task<CodeCheck> checkCode(QString code);

} // namespace telegram
