#pragma once

#include "core/ui_language_state.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

// An interactive story as the server's `stories` action `start` sends it. Records stay JSON maps;
// the aliases name what a map is. Every reader here is tolerant: a missing or mistyped object reads
// as an empty one, a list element that is no object as an empty object, integers through asInt.
using StoryLine = QJsonObject; // {t, fa, en?, p?, v?}: a partner line, variant, reply, ending, reaction
using StoryItem = QJsonObject; // k "line" with the line keys and goto, or a choice with options
using StoryOption = QJsonObject; // {t, fa, en, p, kind, fit, reg, when, aside, retry, goto, then, tip}

// One possible conversation partner: names, Persian and pinyin names, avatar, traits.
struct StoryPerson {
    QJsonObject map;

    // A trait's value as text ("" when absent).
    QString trait(const QString &name) const;
    // The name shown: the Persian `fa.name` in the Persian UI, else `name`.
    QString displayName(Lang ui) const;
    QString emoji() const;
    QString img() const;
    // The name sets that fill placeholders: main, Persian, pinyin (the main one without `p`).
    QJsonObject mainNames() const { return map; }
    QJsonObject faNames() const;
    QJsonObject pinyinNames() const;
    bool operator==(const StoryPerson &o) const { return map == o.map; }
};

// The `data` of the start answer.
struct StoryRecord {
    QJsonObject map;

    QString title() const;
    // title_fa in the Persian UI, title_en otherwise; "" when that key is absent.
    QString localizedTitle(Lang ui) const;
    QString emoji() const;
    QString level() const;
    // The record's `steps` when at least 1, else 1.
    int steps() const;
    // The learner's character (cast.A): its name labels the learner's lines.
    QString characterName() const;
    QString characterEmoji() const;
    // The `role` label for a UI language ("" without one).
    QString role(Lang ui) const;
    QList<StoryPerson> people() const;
    QList<StoryItem> items() const;
    // The closing line of a band ("bad", "ok", "good").
    StoryLine ending(const QString &band) const;
    // A story-wide reaction (inf_strict, inf_normal, off_warm, off_cold, rude_touchy).
    StoryLine reaction(const QString &key) const;
};

// The readers the story code shares.
QJsonObject storyMap(const QJsonValue &value);
QList<QJsonObject> storyList(const QJsonValue &value);

// Whether a condition "trait=value" holds for the partner. No condition (absent or null) holds;
// text that does not split into exactly two parts at "=" never does; values compare exactly.
bool conditionHolds(const QJsonValue &condition, const StoryPerson &partner);
// The line itself or the value of its first variant (in record order) whose key holds.
StoryLine resolveVariant(const StoryLine &line, const StoryPerson &partner);
// "{B}", then "{Bf}", "{Bl}", "{Bt}" replaced by the set's name, first, last and title.
QString fillNames(QString text, const QJsonObject &names);
// A copy with t and en filled from the main names, fa from the Persian ones, p from the pinyin
// ones (the main ones without `p`), and a tip's en and fa likewise; other keys stay.
QJsonObject fillLine(const QJsonObject &line, const StoryPerson &partner);
// The record with the learner's first name in place of the character name (people kept, a `p`
// dropped where `t` named the character); unchanged for an empty first name or the same name.
QJsonObject personaliseStory(const QJsonObject &record, const QString &firstName);

// The avatar's address: img as a path under the site address. An img with a scheme, a leading
// "//", a backslash or a ".." segment (also once percent-decoded: "..%2f" and "%5c" count) gives
// none (the emoji shows), as does a site address that is not http(s).
std::optional<QUrl> storyAvatarUrl(const QString &siteBase, const QString &img);

// The record of a start answer's text, keeping the order of each line's variants (which decoded
// maps lose) in a list `v_order` beside `v`; one pass over the text. None when the text is no JSON
// envelope or nests deeper than Qt's own reader allows (1,024 maps and lists).
std::optional<QJsonObject> storyRecordFromText(const QString &text);

// POST stories {action: start, id}: the record (the answer's data). Throws ApiError.
QCoro::Task<QJsonObject> fetchStoryRecord(qint64 id);
