/*
 * Gives topics and subtopics the name, icon and colour they are shown with, and counts the
 * questions still open. Each name function picks by language and falls back to another stored
 * name, but they differ in whether an empty name counts as missing. Icon and colour lookups end in
 * a default, so a caller gets a usable value for unknown input too.
 */
#include "ui/values/practice_category_rules.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>

QString categoryName(const QJsonObject &map, Lang lang)
{
    const QString fa = map.value(QLatin1String("name_fa")).toString();
    switch (lang) {
    case Lang::en: {
        const QString en = map.value(QLatin1String("name_en")).toString();
        if (!en.isEmpty())
            return en;
        // An empty German name is accepted here and returned as it is; only an absent or null one
        // leads on to the Persian name.
        if (map.contains(QLatin1String("name_de")) && !map.value(QLatin1String("name_de")).isNull())
            return map.value(QLatin1String("name_de")).toString();
        return fa;
    }
    case Lang::de: {
        const QString de = map.value(QLatin1String("name_de")).toString();
        return de.isEmpty() ? fa : de;
    }
    case Lang::fa:
        break;
    }
    return fa;
}

QString topicName(const PracticeCategory &topic, Lang lang)
{
    switch (lang) {
    case Lang::de:
        return topic.nameDe;
    case Lang::en:
        // An empty English name counts as missing, as does an unset one.
        return topic.nameEn && !topic.nameEn->isEmpty() ? *topic.nameEn : topic.nameDe;
    case Lang::fa:
        break;
    }
    return topic.nameFa;
}

QString subtopicName(const SubcategoryStat &row, Lang lang)
{
    switch (lang) {
    case Lang::en:
        // Only an unset name falls back; an empty one that is set is returned, unlike in
        // topicName.
        return row.en.value_or(row.name);
    case Lang::de:
        return row.de.value_or(row.name);
    case Lang::fa:
        break;
    }
    return row.name;
}

QString categoryIcon(const std::optional<QString> &slug)
{
    static const QHash<QString, QString> icons {
        { QStringLiteral("grammar"), QStringLiteral("account_tree") },
        { QStringLiteral("writing"), QStringLiteral("draw") },
        { QStringLiteral("tones"), QStringLiteral("graphic_eq") },
        { QStringLiteral("measure"), QStringLiteral("straighten") },
        { QStringLiteral("mathe"), QStringLiteral("calculate") },
        { QStringLiteral("vocab"), QStringLiteral("translate") },
        { QStringLiteral("verbs"), QStringLiteral("bolt") },
        { QStringLiteral("articles"), QStringLiteral("label") },
        { QStringLiteral("gender"), QStringLiteral("label") },
        { QStringLiteral("prepositions"), QStringLiteral("place") },
        { QStringLiteral("everyday"), QStringLiteral("forum") },
        { QStringLiteral("listening"), QStringLiteral("headphones") },
        { QStringLiteral("reading"), QStringLiteral("menu_book") },
        { QStringLiteral("idioms"), QStringLiteral("format_quote") },
        { QStringLiteral("translation"), QStringLiteral("g_translate") },
        { QStringLiteral("satzbau"), QStringLiteral("view_week") },
        { QStringLiteral("time"), QStringLiteral("schedule") },
        { QStringLiteral("uhrzeit"), QStringLiteral("schedule") },
        { QStringLiteral("picture"), QStringLiteral("image") },
        { QStringLiteral("bild"), QStringLiteral("image") },
    };
    if (!slug)
        return QStringLiteral("school");
    // The prefix is cut only at the start: "zh-tones" is looked up as "tones" and gives
    // "graphic_eq". A slug not in the table gets "school", the same icon as no slug.
    static const QRegularExpression prefix(QStringLiteral("^(zh|en)-"));
    QString rest = *slug;
    rest.remove(prefix);
    return icons.value(rest, QStringLiteral("school"));
}

QColor parseHexColor(const std::optional<QString> &text, const QColor &fallback)
{
    if (!text)
        return fallback;
    QString hex = *text;
    hex.remove(QLatin1Char('#'));
    hex = hex.trimmed();
    // The short form doubles each digit: "#3af" becomes "33aaff". After this step any length but
    // six is refused, so a text with an alpha part gives the fallback.
    if (hex.size() == 3) {
        QString doubled;
        for (const QChar c : hex)
            doubled += QString(2, c);
        hex = doubled;
    }
    if (hex.size() != 6)
        return fallback;
    bool ok = false;
    const uint rgb = hex.toUInt(&ok, 16);
    // toUInt takes a sign; a colour text never has one.
    if (!ok || hex.startsWith(QLatin1Char('+')) || hex.startsWith(QLatin1Char('-')))
        return fallback;
    // The six digits fill only red, green and blue; the top byte is set to FF to make the colour
    // opaque.
    return QColor::fromRgb(QRgb(0xFF000000u | rgb));
}

qint64 openCount(qint64 n, qint64 ok, qint64 wrong)
{
    // With n 10, ok 4 and wrong 3 the result is 3; with n 5 and the same counts, −2 is raised to
    // 0. The upper bound is kept at 0 or more because std::clamp needs it not to be below the
    // lower one, even for a negative n.
    return std::clamp<qint64>(n - ok - wrong, 0, std::max<qint64>(n, 0));
}
