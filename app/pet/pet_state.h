#pragma once

#include "pet/pet_json.h"
#include "pet/pet_title.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

// Readers of pet JSON values. Every pet value is read through them: a missing key, a null or a
// value of another JSON type gives the reader's default, so no pet record ever makes a reader
// throw.

// The value itself when it is a map, else the empty map.
QJsonObject petMapOf(const QJsonValue &value);
// The same, as a map of the caller's own to change (QJsonObject copies on write, so changing it
// never reaches the record it came from).
QJsonObject petMapOrEmpty(const QJsonValue &value);
// A number as a real, a text parsed as a real (fallback when it does not parse or is not finite),
// anything else the fallback.
double petNum(const QJsonValue &value, double fallback = 0);
// A number truncated toward zero, a text parsed as a decimal integer ("7.5" gives the fallback),
// anything else the fallback.
qint64 petInt(const QJsonValue &value, qint64 fallback = 0);

// The learner's pet: one JSON map as the server sends it, read through accessors with a default
// for every missing or malformed value. A record never changes: nothing writes into its map, and
// the reducer (applyPetEvent) builds a new record. Copies of a PetState are the same record
// (isSameRecord); every record built from a map is a new one, even with equal content.
class PetState {
public:
    // Keys of one answer that say what just happened; never stored.
    static const QStringList &eventKeys();

    explicit PetState(QJsonObject map = {});

    // The state shown while none has been loaded; built once and shared. Its keys stand in the
    // order keyOrders() gives, which is also the order of its JSON text.
    static const PetState &defaults();
    // The key orders of the pet map and its nested maps, as the defaults hold them.
    static const PetKeyOrders &keyOrders();

    const QJsonObject &map() const { return *m_map; }
    bool isEmpty() const { return m_map->isEmpty(); }
    bool isSameRecord(const PetState &other) const { return m_map == other.m_map; }
    // The map's JSON text, known keys in the defaults' order.
    QByteArray toJsonText() const;
    // A copy of the map without the event keys (what is stored).
    QJsonObject storedMap() const;

    // Character (traits).
    QJsonObject traits() const;
    double bond() const;
    QString closeness() const;
    bool isTeased() const;
    std::optional<QString> rhythm() const;
    QString style() const;

    // Feelings (feel).
    QJsonObject feel() const;
    double dirt() const;
    bool isGroggy() const;
    bool isCranky() const;
    double tiredness() const;
    double pale() const;

    // Needs and mood.
    bool isAsleep() const;
    double moodPct() const;
    QString mood() const;
    QJsonObject needs() const;
    // "mood" reads moodPct(), any other key that need in needs (0 when missing).
    double need(const QString &key) const;

    // Growth.
    int stage() const;
    int stageCount() const;
    double growth() const;
    std::optional<qint64> stageTo() const;
    double progress() const;
    qint64 ageDays() const;
    qint64 correctTotal() const;
    std::optional<qint64> grewFrom() const;

    // Look.
    QString name() const;
    QJsonObject look() const;
    QString theme() const;
    std::optional<QString> hat() const;
    std::optional<QString> face() const;
    std::optional<QString> neck() const;
    std::optional<QString> skin() const;
    QString species() const;

    // Food, gift and wants.
    QString wantedFood() const;
    QStringList foodOptions() const;
    std::optional<bool> isRightFood() const;
    bool giftReady() const;
    std::optional<QString> giftKind() const;
    QString wantCode() const;
    bool wantsQuestion() const;
    std::optional<PetTitle> cravesTopic() const;
    std::optional<PetTitle> tiredTopic() const;

    // The wardrobe's lists: languages (maps with lang and level) and, per item kind, item name to
    // a whole number.
    QList<QJsonObject> langs() const;
    QJsonObject unlock() const;
    QMap<QString, qint64> unlock(const QString &kind) const;

private:
    std::shared_ptr<const QJsonObject> m_map;
};

// The small record of the user's pet that screens outside the pet home show.
struct PetSummary {
    qint64 uid = 0;
    QString species = QStringLiteral("panda");
    std::optional<QString> skin;
    std::optional<QString> hat;
    std::optional<QString> face;
    std::optional<QString> neck;
    int stage = 1;
    bool asleep = false;
    QString name = QStringLiteral("Quori");

    static PetSummary of(const PetState &state, qint64 userId);
    // The stored form: none when the value is not a map; throws std::invalid_argument when a
    // field holds a value of the wrong type (text where a number belongs, or the other way).
    static std::optional<PetSummary> fromJson(const QJsonValue &value);
    // The nine keys uid, species, skin, hat, face, neck, stage, asleep, name.
    static const QStringList &jsonKeys();
    QJsonObject toJson() const;
    // toJson as text, keys in the order of jsonKeys.
    QByteArray toJsonText() const;
    bool operator==(const PetSummary &other) const = default;
};

// The look of a pet as the pet games and sheets receive it.
struct PetLook {
    QString species;
    std::optional<QString> skin;
    std::optional<QString> hat;
    std::optional<QString> face;
    std::optional<QString> neck;
    int stage = 1;
    QString talkLang;

    static PetLook of(const PetState &state, const QString &talkLang);
    bool operator==(const PetLook &other) const = default;
};

Q_DECLARE_METATYPE(PetState)
Q_DECLARE_METATYPE(std::optional<PetState>)
Q_DECLARE_METATYPE(std::optional<PetSummary>)
