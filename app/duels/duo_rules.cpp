/*
 * Reads a game's JSON state and derives from it what the screens show and allow. Fields pass
 * through tolerant readers first (duoLetterAt, duoIsTrue, duoMapList), so a missing or mistyped
 * field ends in a default rather than an error. On top of them duoCellFacts gathers one cell, and
 * the tap rules and duoReview decide from those facts, while the status and hint functions decide
 * from duoPhase and the turn flags. No function here keeps state between calls.
 */
#include "duels/duo_rules.h"

#include "ui/theme/palette.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"

#include <QJsonArray>
#include <QJsonValue>
#include <algorithm>

namespace {

// These fields are texts with one character per board cell, so the same index reads the same cell
// in all four.
const QString kDuoFoundKey = QStringLiteral("found");
const QString kDuoMyKey = QStringLiteral("my_key");
const QString kDuoPartnerKey = QStringLiteral("partner_key");
const QString kDuoMyNeutral = QStringLiteral("my_neutral");

} // namespace

QColor duoPlayerColor(qint64 player)
{
    return player == 1 ? QColor(0x4F8CFF) : QColor(0xA855F7);
}

QString duoColorNameKey(qint64 player)
{
    return player == 1 ? QStringLiteral("duo_color_blue") : QStringLiteral("duo_color_purple");
}

QString formatDuoClock(qint64 seconds)
{
    // Negative time counts as zero. 3725 seconds give h 1, m 2, s 5 and so "1:02:05"; 75 seconds
    // stay below an hour and give "01:15".
    seconds = qMax<qint64>(0, seconds);
    const qint64 h = seconds / 3600;
    const int m = int((seconds % 3600) / 60);
    const int s = int(seconds % 60);
    // Padded while still Latin, so a Persian clock never carries a Latin "0".
    const QString ms = twoDigits(m) + QLatin1Char(':') + twoDigits(s);
    return localizeDigits(h >= 1 ? QString::number(h) + QLatin1Char(':') + ms : ms);
}

QString formatDuoCountdown(qint64 seconds)
{
    seconds = qMax<qint64>(0, seconds);
    const qint64 m = seconds / 60;
    const int s = int(seconds % 60);
    const QString minutes = m < 10 ? twoDigits(int(m)) : QString::number(m);
    return localizeDigits(minutes + QLatin1Char(':') + twoDigits(s));
}

int duoClueMax(const QJsonObject &state)
{
    // Clamped as a 64-bit value before the cast: 4294967296 becomes 9, whereas narrowing first
    // would wrap it to 0 and yield 1.
    return int(std::clamp<qint64>(asInt(state.value(QStringLiteral("clue_max"))), 1, 9));
}

int duoClueNumber(const QJsonObject &state, int chosen)
{
    // duoClueMax is at least 1, so the bounds cannot cross. With clue_max 4, a chosen 7 is sent as
    // 4 and a chosen 0 as 1.
    return qBound(1, chosen, duoClueMax(state));
}

QChar duoLetterAt(const QJsonObject &state, const QString &key, int index)
{
    const QJsonValue v = state.value(key);
    if (!v.isString())
        return QChar();
    const QString text = v.toString();
    return index >= 0 && index < text.size() ? text.at(index) : QChar();
}

DuoPhase duoPhaseOf(const QString &phase)
{
    if (phase == QLatin1String("waiting"))
        return DuoPhase::waiting;
    if (phase == QLatin1String("clue"))
        return DuoPhase::clue;
    if (phase == QLatin1String("guess"))
        return DuoPhase::guess;
    if (phase == QLatin1String("won"))
        return DuoPhase::won;
    if (phase == QLatin1String("lost"))
        return DuoPhase::lost;
    return DuoPhase::none;
}

DuoPhase duoPhase(const QJsonObject &state)
{
    return duoPhaseOf(asText(state.value(QStringLiteral("phase"))));
}

bool duoEnded(const QJsonObject &state)
{
    const DuoPhase p = duoPhase(state);
    return p == DuoPhase::won || p == DuoPhase::lost;
}

std::optional<int> duoActivePlayer(const QJsonObject &state)
{
    const qint64 giver = asInt(state.value(QStringLiteral("giver")));
    switch (duoPhase(state)) {
    case DuoPhase::clue:
        return int(giver);
    case DuoPhase::guess:
        return giver == 1 ? 2 : 1;
    default:
        return std::nullopt;
    }
}

DuoCellFacts duoCellFacts(const QJsonObject &state, int index)
{
    // A cell the record says nothing about reads as not found, 'n' on the key and not used.
    DuoCellFacts f;
    const QChar found = duoLetterAt(state, kDuoFoundKey, index);
    f.found = found.isNull() ? QLatin1Char('0') : found;
    const QChar key = duoLetterAt(state, kDuoMyKey, index);
    f.myKey = key.isNull() ? QLatin1Char('n') : key;
    f.used = duoLetterAt(state, kDuoMyNeutral, index) == QLatin1Char('1');
    // partnerKey stays unset when the field is absent, which differs from a text that is present
    // but too short: that gives 'n'.
    if (state.value(kDuoPartnerKey).isString()) {
        const QChar p = duoLetterAt(state, kDuoPartnerKey, index);
        f.partnerKey = p.isNull() ? QLatin1Char('n') : p;
    }
    return f;
}

bool duoCellTappable(const QJsonObject &state, int index, bool busy)
{
    if (!duoIsTrue(state.value(QStringLiteral("my_turn_to_guess"))) || busy)
        return false;
    // Found and used cells are not excluded here; duoCellTapOutcome does that. With agents_total
    // 14, a cell whose myKey is 'g' or 'x' is refused; with any other total the key is not looked
    // at.
    return asInt(state.value(QStringLiteral("agents_total"))) != 14 || duoCellFacts(state, index).myKey == QLatin1Char('n');
}

DuoTapOutcome duoCellTapOutcome(const QJsonObject &state, int index, bool busy)
{
    const DuoCellFacts f = duoCellFacts(state, index);
    if (duoCellTappable(state, index, busy) && f.found == QLatin1Char('0') && !f.used)
        return DuoTapOutcome::guess;
    // A tap looks the word up only when it is not this user's turn to guess. On their turn, a
    // found, used or refused cell, or a request in flight, makes the tap do nothing.
    if (!duoIsTrue(state.value(QStringLiteral("my_turn_to_guess"))))
        return DuoTapOutcome::lookUp;
    return DuoTapOutcome::nothing;
}

qreal duoWordSize(const QString &word)
{
    const qsizetype n = word.size();
    if (n <= 7)
        return 12.5;
    if (n <= 9)
        return 11.5;
    if (n <= 12)
        return 10.5;
    return 9.5;
}

QString duoTranslation(const QJsonObject &word, bool persianUi)
{
    const QString fa = asText(word.value(QStringLiteral("fa")));
    const QString en = asText(word.value(QStringLiteral("en")));
    if (persianUi)
        return fa.isEmpty() ? en : fa;
    return en.isEmpty() ? fa : en;
}

QString duoStatusKey(const QJsonObject &state)
{
    // The phases waiting, won and lost are settled before the turn flags, so a flag still set in
    // an ended game cannot hide its result.
    const DuoPhase p = duoPhase(state);
    if (p == DuoPhase::waiting)
        return QStringLiteral("duo_waiting_partner");
    if (p == DuoPhase::won)
        return QStringLiteral("duo_result_win");
    if (p == DuoPhase::lost) {
        const QString result = asText(state.value(QStringLiteral("my_result")));
        if (result == QLatin1String("forfeit_win"))
            return QStringLiteral("duo_result_forfeit_win");
        if (result == QLatin1String("forfeit_loss"))
            return QStringLiteral("duo_result_forfeit_loss");
        return QStringLiteral("duo_result_loss");
    }
    if (duoIsTrue(state.value(QStringLiteral("my_turn_to_clue"))))
        return QStringLiteral("duo_your_turn");
    if (duoIsTrue(state.value(QStringLiteral("my_turn_to_guess"))))
        return QStringLiteral("duo_tap_words");
    if (p == DuoPhase::clue)
        return QStringLiteral("duo_partner_thinking");
    // Also the answer for an unknown phase with no turn flag set.
    return QStringLiteral("duo_partner_guessing");
}

QString duoHintKey(const QJsonObject &state)
{
    if (duoIsTrue(state.value(QStringLiteral("my_turn_to_clue"))))
        return QStringLiteral("duo_hint_clue");
    if (duoIsTrue(state.value(QStringLiteral("my_turn_to_guess"))))
        return QStringLiteral("duo_hint_guess");
    const DuoPhase p = duoPhase(state);
    if (p == DuoPhase::clue || p == DuoPhase::guess)
        return QStringLiteral("duo_hint_wait");
    return QString();
}

QString duoLostReasonKey(const QJsonObject &state)
{
    const QString reason = asText(state.value(QStringLiteral("end_reason")));
    if (reason == QLatin1String("trap"))
        return QStringLiteral("duo_lost_trap");
    if (reason == QLatin1String("left"))
        return QStringLiteral("duo_lost_left");
    if (reason == QLatin1String("timeout"))
        return QStringLiteral("duo_lost_timeout");
    return QStringLiteral("duo_lost_time");
}

QString duoEndSign(const QJsonObject &state)
{
    // The phase alone is not enough: with phase lost and my_result forfeit_win the trophy still
    // shows, in step with duoStatusKey.
    const bool trophy = duoPhase(state) == DuoPhase::won
        || asText(state.value(QStringLiteral("my_result"))) == QLatin1String("forfeit_win");
    return trophy ? QStringLiteral("🏆") : QStringLiteral("💥");
}

DuoRematchOffer duoRematchOffer(const QJsonObject &state)
{
    if (asJsonMapOrEmpty(state.value(QStringLiteral("partner"))).isEmpty()
        || duoIsTrue(state.value(QStringLiteral("partner_blocked"))))
        return DuoRematchOffer::none;
    const QJsonValue rematch = state.value(QStringLiteral("rematch"));
    if (!rematch.isObject())
        return DuoRematchOffer::ask;
    // An existing offer is either this user's own, and then they wait, or the partner's, which
    // they can join.
    return duoIsTrue(rematch.toObject().value(QStringLiteral("mine"))) ? DuoRematchOffer::waitForPartner : DuoRematchOffer::join;
}

DuoReview duoReview(const QJsonObject &state)
{
    DuoReview review;
    const int words = int(duoMapList(state.value(QStringLiteral("words"))).size());
    for (int i = 0; i < qMin(words, 25); ++i) {
        const DuoCellFacts f = duoCellFacts(state, i);
        // Without partner_key the partner's side reads 'n', so the groups then rest on this user's
        // key alone.
        const QChar partner = f.partnerKey.value_or(QLatin1Char('n'));
        // An index lands in at most one group, and the order of the tests decides which: an
        // unfound cell with 'g' on one key and 'x' on the other counts as missed, not as trap. One
        // with 'n' on both is left out.
        if (f.found != QLatin1Char('0'))
            review.found << i;
        else if (f.myKey == QLatin1Char('g') || partner == QLatin1Char('g'))
            review.missed << i;
        else if (f.myKey == QLatin1Char('x') || partner == QLatin1Char('x'))
            review.trap << i;
    }
    return review;
}

QColor duoFoundChipColor(QChar found)
{
    return (found == QLatin1Char('1') || !found.isDigit()) ? duoPlayerColor(1) : duoPlayerColor(2);
}

int duoNewMessageCount(int messages, int seen, bool open)
{
    // 130 messages with 10 seen make 120, capped to 99; a seen count above messages gives 0.
    return open ? 0 : qBound(0, messages - seen, 99);
}

bool duoIsOwnMessage(const QJsonObject &message, std::optional<qint64> userId)
{
    // With no user id no message is own; testing that first keeps the dereference valid.
    return userId && asInt(message.value(QStringLiteral("user_id"))) == *userId;
}

bool duoReportSendable(const QString &reason, bool block)
{
    return block || reason.trimmed().size() >= 3;
}

QString duoShareLink(const QString &duoBase, qint64 gameId)
{
    // No separator is added, so duoBase must already end with the one the address needs.
    return duoBase + QString::number(gameId);
}

QColor duoCountdownColor(qint64 seconds)
{
    return seconds >= 300 ? QColor(0xFDE68A) : appPalette().wrong;
}

bool duoIsTrue(const QJsonValue &value)
{
    return value.isBool() && value.toBool();
}

std::optional<QString> duoOptText(const QJsonObject &record, const QString &key)
{
    const QString text = asText(record.value(key));
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

QList<QJsonObject> duoMapList(const QJsonValue &value)
{
    QList<QJsonObject> out;
    if (!value.isArray())
        return out;
    const QJsonArray list = value.toArray();
    out.reserve(list.size());
    for (const QJsonValue &item : list)
        out << (item.isObject() ? item.toObject() : QJsonObject());
    return out;
}
