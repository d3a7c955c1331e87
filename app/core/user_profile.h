#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>

// The languages one can learn, in the order the switcher lists them. The value name is the code
// everywhere it is stored or sent.
enum class LearnLang { de, zh, en, tr };
inline size_t qHash(LearnLang lang, size_t seed = 0) noexcept { return size_t(lang) ^ seed; }

// All four, in order.
const QList<LearnLang> &allLearnLangs();
QString learnLangCode(LearnLang lang);
// The LearnLang of a code; German for a code that is missing or names none.
LearnLang learnLangFromCode(const std::optional<QString> &code);
// The same, but none when the code names no learned language.
std::optional<LearnLang> learnLangFromCodeStrict(const QString &code);

// Narrator voices: the server's two and the device's own engine.
enum class Narrator { thorsten, kerstin, device };
QString narratorName(Narrator narrator);
// thorsten for anything that names no voice.
Narrator narratorFromName(const QString &name);

// Features that only some learned languages offer.
enum class LangFeature {
    einbuergerung,
    englishCourse,
    grammarHub,
    hoeren,
    hsk,
    mockExams,
    pinyin,
    placement,
    readiness,
    shadowing,
    sprechenPartner,
    turkish,
    verbs,
    wordOfDay,
};
bool featureAvailable(LearnLang lang, LangFeature feature);

// Diagnostics only ("LearnLang.de"); never stored or sent.
QString debugName(LearnLang lang);
QString debugName(Narrator narrator);

// The CEFR levels in order; a level's index is its position, -1 for any other text.
const QStringList &allLevels();
int levelIndex(const QString &level);
// The one of a and b whose index is nearer to the target's; a on a tie.
QString nearerLevel(const QString &target, const QString &a, const QString &b);
// The level itself when allowed is empty or holds it, else the nearest allowed level (the
// earlier one in the list on a tie).
QString snapLevel(const QStringList &allowed, const QString &level);

// The signed-in user's record as the server sends it, kept whole. Getters give fixed defaults
// for missing keys; a value of the wrong JSON type also gives the default (logged), so a
// malformed record from the server cannot take a screen down.
class UserProfile {
public:
    UserProfile() = default;
    explicit UserProfile(QJsonObject map) : m_map(std::move(map)) {}

    const QJsonObject &map() const { return m_map; }

    qint64 id() const;
    QString level() const;
    std::optional<QJsonObject> langStats(LearnLang lang) const;
    QString levelFor(LearnLang lang) const;
    LearnLang learnLang() const;
    bool learnLangChosen() const;
    bool placementTaken() const;
    QString role() const;
    qint64 streakCount() const;
    qint64 overallRating() const;
    qint64 points() const;
    // wins as a whole number, 0 when missing.
    qint64 wins() const;
    // last_active_date as the server wrote it, or none when missing or not text.
    std::optional<QString> lastActiveDate() const;

private:
    qint64 number(const char *key) const;
    QString text(const char *key, const QString &fallback) const;

    QJsonObject m_map;
};
