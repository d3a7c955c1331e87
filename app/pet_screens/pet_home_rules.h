#pragma once

#include "pet/pet_pages.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>

// The pet home's decisions as pure functions: scene and weather, the sizes of the scene, the
// pet's small talk and idle speech, the care buttons of a room, the needs' changes and the
// weather city's records. The page state calls them; tests read them directly.

// --- Scene and weather ---

// "dawn" for hours 5 to 7, "day" for 8 to 16, "sunset" for 17 to 19, "night" otherwise.
QString petTimeOfDay(int hour);
// The scene names drawn with white texts over them: night, sunset and galaxy.
bool isDarkScene(const QString &scene);
// 32-bit FNV-1a over the UTF-16 units, divided by 2^32: a value in [0, 1).
double unitHash(const QString &text);
// yyyy-MM-dd.
QString dateKey(const QDateTime &clock);
// The same weather for everyone on one local date and six-hour slot.
QString localWeather(const QString &dateKey, int hour, int month);
struct PetScene {
    QString time;
    QString weather;
    bool operator==(const PetScene &other) const = default;
};
// The scene time ("auto" follows the clock, anything else is a fixed scene) and the weather (the
// server's when given, else clear for a fixed scene, else the local weather of the clock).
PetScene petScene(const QString &setting, const QDateTime &clock, const std::optional<QString> &serverWeather);

// The pet's size for a free area and how far it may wander (percent of its size from the
// centre); rounding is half away from zero.
struct PetSceneSize {
    int avatarSize = 130;
    int wanderRange = 0;
    bool operator==(const PetSceneSize &other) const = default;
};
PetSceneSize petSceneSize(double width, double height);
// How far a thrown ball may land from the centre, percent of the avatar size, at least 0.
double petBallReach(double sceneWidth, double avatarSize);

// --- Small talk and idle speech ---

struct PetTalkContext {
    QString weather = QStringLiteral("clear");
    QString daytime = QStringLiteral("day");
    double moodPct = 50;
    double tiredness = 0;
    int stage = 1;
    bool cranky = false;
    bool teased = false;
    QString style = QStringLiteral("new");
    std::optional<QString> rhythm;
    QString closeness = QStringLiteral("friendly");

    static PetTalkContext of(const PetState &pet, const QString &weather, const QString &daytime);
    // The topics that fit, each with its weight, in the fixed order.
    QList<std::pair<QString, int>> topics() const;
    // A weighted pick that avoids the last three recent topics (all when nothing else is left);
    // random gives a real in [0, 1).
    QString pickTopic(const QStringList &recent, const std::function<double()> &random) const;
};

// The 19 small-talk topics and the clip the avatar plays for each.
const QStringList &petTalkTopics();
QString petTopicClip(const QString &topic);
// The pet's sentence for a topic at a stage (clamped to 1..6) in a talk language (de for any
// language but de, en, tr and zh); empty for an unknown topic.
QString smallTalkLine(const QString &talkLang, const QString &topic, int stage);

struct PetIdleSpeech {
    QString action; // none, ask, play or topics
    std::optional<QString> line;
    QString caption;
    bool operator==(const PetIdleSpeech &other) const = default;
};
// What the bubble says while nothing else is said. pet is the loaded pet (none while loading).
PetIdleSpeech petIdleSpeech(bool signedIn, bool loadFailed, const std::optional<PetState> &pet,
    const QString &talkLang, const QString &uiLang);

// --- Care ---

// The quick-care steps a pet is due, in order: gift, feed, wash, sleep; none while asleep.
QStringList petQuickCareList(const PetState &pet);

// One button of the action strip. kind: quickCare, sleep, feed, wash, gift, ball, catch, walk, voice.
struct PetActionButton {
    QString kind;
    QString emoji;
    QString labelKey; // a text key; the quick-care label is the screen's own text (empty key)
    std::optional<QString> dragData;
    bool bobs = false;
    QString food; // the food code of a feed button
    bool operator==(const PetActionButton &other) const = default;
};
QList<PetActionButton> petActionBar(const QString &room, const PetState &pet, bool asleep, bool quickCareRunning);
// The emoji of a food code ("🍽️" for an unknown one) and of a gift kind ("🎁").
QString petFoodEmoji(const QString &food);
QString petGiftEmoji(const QString &kind);
// The rooms in order with their emoji.
const QList<std::pair<QString, QString>> &petRooms();

// The quick-care button's label and the line said at its end, by the UI language.
QString quickCareLabel(const QString &uiLang);
QString quickCareDoneLine(const QString &uiLang);
// The sound switch's tooltip, naming what a tap does.
QString petSoundTooltip(bool soundOn, const QString &uiLang);

// --- Needs ---

// learn, fun, food, rest, clean, mood.
const QStringList &petNeedKeys();
// The value of a need (mood reads the mood percent).
double petNeedValue(const PetState &pet, const QString &key);
struct PetNeedDelta {
    QString key;
    int delta = 0;
    bool operator==(const PetNeedDelta &other) const = default;
};
// The changes of the rounded needs (halves up), in need order; none without a previous pet.
QList<PetNeedDelta> needDeltas(const std::optional<PetState> &previous, const PetState &current);
// The change as a chip says it: "+30", or U+2212 and the amount for 0 and losses.
QString needDeltaText(int delta);
// The need's emoji and colour, and the colours of the low state and the sheet's statuses.
QString petNeedEmoji(const QString &key);
QString petNeedIcon(const QString &key);
quint32 petNeedColour(const QString &key);
constexpr quint32 kPetNeedLowColour = 0xFFFB7185;
// low below 35, ok below 70, else good.
QString petNeedStatus(double value);
// The fraction of a bar filled for a value: clamp(value, floor, 100) / 100.
double petNeedFill(double value, double floorPercent);
// The action of a tip key (none for a tip without a button).
std::optional<QString> petTipAction(const QString &tipKey);

// --- Pop effect ---

struct PetPopFrame {
    double opacity = 0;
    double dy = 0;
    double scale = 0.7;
};
PetPopFrame petPopFrame(double v, double rise);
// The CSS ease-out and ease-in curves.
double petEaseOut(double t);
double petEaseIn(double t);

// --- Weather city ---

// A stored or found city: text city and numeric lat and lon; none otherwise.
std::optional<QJsonObject> petCityRecord(const QJsonObject &answer);
// The answer's weather word when it is one of the four, else clear; none without an answer.
std::optional<QString> petServerWeather(const std::optional<QJsonObject> &weather);
// The city button's label.
QString petCityLabel(const std::optional<QJsonObject> &city, const std::optional<QJsonObject> &weather);
