/*
 * Reads typed values out of a user record kept as a JSON object, and holds the code tables for
 * languages, narrators, features and levels that go with it. The accessors look their key up in
 * the record on each call and replace missing or wrongly typed values with a default, so callers
 * need no checks of their own. Language codes pass through learnLangCode() in both directions, and
 * it also supplies the keys of the per-language statistics.
 */
#include "core/user_profile.h"

#include <QDebug>
#include <QJsonValue>
#include <cmath>

const QList<LearnLang> &allLearnLangs()
{
    static const QList<LearnLang> all{LearnLang::de, LearnLang::zh, LearnLang::en, LearnLang::tr};
    return all;
}

QString learnLangCode(LearnLang lang)
{
    switch (lang) {
    case LearnLang::de: return QStringLiteral("de");
    case LearnLang::zh: return QStringLiteral("zh");
    case LearnLang::en: return QStringLiteral("en");
    case LearnLang::tr: return QStringLiteral("tr");
    }
    return QStringLiteral("de");
}

std::optional<LearnLang> learnLangFromCodeStrict(const QString &code)
{
    // Parsing compares against learnLangCode(), so both directions share one table; a language
    // left out of allLearnLangs() would never be recognised here.
    for (LearnLang l : allLearnLangs()) {
        if (learnLangCode(l) == code)
            return l;
    }
    return std::nullopt;
}

LearnLang learnLangFromCode(const std::optional<QString> &code)
{
    if (!code)
        return LearnLang::de;
    return learnLangFromCodeStrict(*code).value_or(LearnLang::de);
}

QString narratorName(Narrator narrator)
{
    switch (narrator) {
    case Narrator::thorsten: return QStringLiteral("thorsten");
    case Narrator::kerstin: return QStringLiteral("kerstin");
    case Narrator::device: return QStringLiteral("device");
    }
    return QStringLiteral("thorsten");
}

Narrator narratorFromName(const QString &name)
{
    // "thorsten" needs no test of its own, since it is also the result for an unknown name.
    if (name == QLatin1String("kerstin"))
        return Narrator::kerstin;
    if (name == QLatin1String("device"))
        return Narrator::device;
    return Narrator::thorsten;
}

bool featureAvailable(LearnLang lang, LangFeature feature)
{
    // There is no default label, so a compiler can warn when a new feature is not handled; a value
    // outside the enum ends at false.
    switch (feature) {
    case LangFeature::pinyin:
    case LangFeature::hsk:
        return lang == LearnLang::zh;
    case LangFeature::turkish:
        return lang == LearnLang::tr;
    case LangFeature::englishCourse:
        return lang == LearnLang::en;
    case LangFeature::shadowing:
    case LangFeature::hoeren:
    case LangFeature::wordOfDay:
    case LangFeature::placement:
        return true;
    case LangFeature::grammarHub:
    case LangFeature::verbs:
    case LangFeature::sprechenPartner:
    case LangFeature::mockExams:
    case LangFeature::readiness:
    case LangFeature::einbuergerung:
        return lang == LearnLang::de;
    }
    return false;
}

QString debugName(LearnLang lang) { return QStringLiteral("LearnLang.") + learnLangCode(lang); }
QString debugName(Narrator narrator) { return QStringLiteral("Narrator.") + narratorName(narrator); }

const QStringList &allLevels()
{
    static const QStringList levels{QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("B1"),
                                    QStringLiteral("B2"), QStringLiteral("C1")};
    return levels;
}

// Gives -1 for a name that is not in the list, as indexOf does.
int levelIndex(const QString &level) { return int(allLevels().indexOf(level)); }

QString nearerLevel(const QString &target, const QString &a, const QString &b)
{
    const int t = levelIndex(target);
    // The strict comparison keeps a on a tie: for target B1, A2 and B2 are both one step away, so
    // a wins. An unknown target has index -1 and is therefore nearest to A1 among the known
    // levels.
    return std::abs(levelIndex(b) - t) < std::abs(levelIndex(a) - t) ? b : a;
}

QString snapLevel(const QStringList &allowed, const QString &level)
{
    // With nothing to choose from, the level comes back unchanged, as it does when it is already
    // allowed.
    if (allowed.isEmpty() || allowed.contains(level))
        return level;
    QString best = allowed.first();
    // The best so far is passed as a, so on a tie the earlier entry of allowed stays. Level A2
    // with A1, B1 allowed gives A1; with the order B1, A1 it gives B1.
    for (qsizetype i = 1; i < allowed.size(); ++i)
        best = nearerLevel(level, best, allowed.at(i));
    return best;
}

qint64 UserProfile::number(const char *key) const
{
    const QJsonValue v = m_map.value(QLatin1String(key));
    // A missing or null field is ordinary and gives 0 silently; only a value of another type is
    // logged.
    if (v.isUndefined() || v.isNull())
        return 0;
    // Text is not converted: a field holding "12" in quotes gives a warning and 0.
    if (!v.isDouble()) {
        qWarning().noquote() << "user record:" << key << "is not a number";
        return 0;
    }
    const double d = v.toDouble();
    // NaN and infinity have no integer value, and converting them would be undefined behaviour.
    if (!std::isfinite(d))
        return 0;
    // The fraction is cut towards zero: 3.9 gives 3 and -3.9 gives -3.
    return qint64(std::trunc(d));
}

QString UserProfile::text(const char *key, const QString &fallback) const
{
    const QJsonValue v = m_map.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return fallback;
    if (!v.isString()) {
        qWarning().noquote() << "user record:" << key << "is not a text";
        return fallback;
    }
    return v.toString();
}

qint64 UserProfile::id() const { return number("id"); }
QString UserProfile::level() const { return text("level", QStringLiteral("A1")); }

std::optional<QJsonObject> UserProfile::langStats(LearnLang lang) const
{
    const QJsonValue stats = m_map.value(QLatin1String("lang_stats"));
    // Either layer may be absent or of another type; both cases give none, so a returned object is
    // one that the record really holds.
    if (!stats.isObject())
        return std::nullopt;
    const QJsonValue entry = stats.toObject().value(learnLangCode(lang));
    if (!entry.isObject())
        return std::nullopt;
    return entry.toObject();
}

QString UserProfile::levelFor(LearnLang lang) const
{
    // German keeps its level at the top of the record, the other languages under lang_stats by
    // code: an entry "tr" with level "B1" gives B1 for Turkish.
    if (lang == LearnLang::de)
        return level();
    const auto stats = langStats(lang);
    if (!stats)
        return QStringLiteral("A1");
    const QJsonValue v = stats->value(QLatin1String("level"));
    return v.isString() ? v.toString() : QStringLiteral("A1");
}

LearnLang UserProfile::learnLang() const
{
    const QJsonValue v = m_map.value(QLatin1String("learn_lang"));
    return v.isString() ? learnLangFromCode(v.toString()) : LearnLang::de;
}

bool UserProfile::learnLangChosen() const
{
    const QJsonValue v = m_map.value(QLatin1String("learn_lang_chosen"));
    // Only an explicit false means not chosen; a record without the field, or with another type in
    // it, counts as chosen.
    return !(v.isBool() && !v.toBool());
}

bool UserProfile::placementTaken() const
{
    const QJsonValue v = m_map.value(QLatin1String("placement_taken"));
    // The default is the reverse of learnLangChosen(): only an explicit true counts.
    return v.isBool() && v.toBool();
}

QString UserProfile::role() const { return text("role", QStringLiteral("student")); }
qint64 UserProfile::streakCount() const { return number("streak_count"); }
qint64 UserProfile::overallRating() const { return number("overall_rating"); }
qint64 UserProfile::points() const { return number("points"); }
qint64 UserProfile::wins() const { return number("wins"); }

std::optional<QString> UserProfile::lastActiveDate() const
{
    const QJsonValue v = m_map.value(QLatin1String("last_active_date"));
    // An empty text is still returned as a value; none stands for missing, null or another type.
    if (!v.isString())
        return std::nullopt;
    return v.toString();
}
