/*
 * Reads a story record kept as raw JSON maps and turns its lines into text for one learner and one
 * partner. fetchStoryRecord posts the start request and prefers a parse of the reply text that
 * keeps variant order. personaliseStory swaps the character's name through a copy of the record.
 * For a single line, resolveVariant picks the version that fits the partner's traits and fillLine
 * puts in the partner's names; the variant has to be picked first, because fillLine does not
 * descend into `v`. Inputs are never changed: each step returns a new value.
 */
#include "lessons/stories/story_record.h"

#include "api/api_client.h"
#include "ui/values/json_values.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <algorithm>

namespace {

// Both spellings must match the keys storyRecordFromText uses, or resolveVariant misses the
// variants or their order.
const QString storyVariantsKey = QStringLiteral("v");
const QString storyVariantOrderKey = QStringLiteral("v_order");

QJsonValue personaliseValue(const QJsonValue &value, const QString &name, const QString &first);

// Copies the object with the name replaced in its text values, going down through
// personaliseValue. Keys are copied as they are, so lookups such as `cast` or a variant's
// condition still work afterwards.
QJsonObject personaliseObject(const QJsonObject &object, const QString &name, const QString &first)
{
    QJsonObject out;
    const QJsonValue t = object.value(QStringLiteral("t"));
    // Tested on the old `t`, before any replacement: `p` spells the same sentence in another
    // script, where replace() would not find the name, so it would go on naming the old character.
    const bool dropPinyin = t.isString() && t.toString().contains(name);
    for (auto it = object.begin(); it != object.end(); ++it) {
        // Skipped at any depth, so a partner who happens to share the character's name keeps it.
        if (it.key() == QLatin1String("people")) {
            out.insert(it.key(), it.value());
            continue;
        }
        if (dropPinyin && it.key() == QLatin1String("p"))
            continue;
        // Text is replaced here because personaliseValue returns a bare string unchanged.
        if (it.value().isString())
            out.insert(it.key(), QString(it.value().toString()).replace(name, first));
        else
            out.insert(it.key(), personaliseValue(it.value(), name, first));
    }
    return out;
}

QJsonValue personaliseValue(const QJsonValue &value, const QString &name, const QString &first)
{
    if (value.isObject())
        return personaliseObject(value.toObject(), name, first);
    if (value.isArray()) {
        QJsonArray out;
        // Strings that sit directly in a list stay as they are; only text held under an object's
        // key is personalised.
        for (const QJsonValue &element : value.toArray())
            out.append(element.isObject() || element.isArray() ? personaliseValue(element, name, first) : element);
        return out;
    }
    return value;
}

} // namespace

QJsonObject storyMap(const QJsonValue &value)
{
    return value.isObject() ? value.toObject() : QJsonObject();
}

// An element that is no object still takes a place as an empty map, so positions in the result
// equal positions in the JSON list.
QList<QJsonObject> storyList(const QJsonValue &value)
{
    QList<QJsonObject> out;
    if (!value.isArray())
        return out;
    for (const QJsonValue &element : value.toArray())
        out.append(storyMap(element));
    return out;
}

QString StoryPerson::trait(const QString &name) const
{
    return asText(storyMap(map.value(QStringLiteral("traits"))).value(name));
}

QString StoryPerson::displayName(Lang ui) const
{
    // An empty or absent Persian name falls through to the main one, so the Persian UI does not
    // show a blank.
    if (ui == Lang::fa) {
        const QString fa = asText(faNames().value(QStringLiteral("name")));
        if (!fa.isEmpty())
            return fa;
    }
    return asText(map.value(QStringLiteral("name")));
}

QString StoryPerson::emoji() const
{
    return asText(map.value(QStringLiteral("emoji")));
}
QString StoryPerson::img() const
{
    return asText(map.value(QStringLiteral("img")));
}
QJsonObject StoryPerson::faNames() const
{
    return storyMap(map.value(QStringLiteral("fa")));
}

QJsonObject StoryPerson::pinyinNames() const
{
    const QJsonValue p = map.value(QStringLiteral("p"));
    return p.isObject() ? p.toObject() : map;
}

QString StoryRecord::title() const
{
    return asText(map.value(QStringLiteral("title")));
}

QString StoryRecord::localizedTitle(Lang ui) const
{
    return asText(map.value(ui == Lang::fa ? QStringLiteral("title_fa") : QStringLiteral("title_en")));
}

QString StoryRecord::emoji() const
{
    return asText(map.value(QStringLiteral("emoji")));
}
QString StoryRecord::level() const
{
    return asText(map.value(QStringLiteral("level")));
}

int StoryRecord::steps() const
{
    const qint64 steps = asInt(map.value(QStringLiteral("steps")));
    // The upper bound is applied while the value is still 64-bit, so the cast to int cannot
    // overflow; 0, negative and absent values give 1.
    return steps >= 1 ? int(std::min<qint64>(steps, 1000000)) : 1;
}

QString StoryRecord::characterName() const
{
    return asText(
        storyMap(storyMap(map.value(QStringLiteral("cast"))).value(QStringLiteral("A"))).value(QStringLiteral("name")));
}

QString StoryRecord::characterEmoji() const
{
    return asText(storyMap(storyMap(map.value(QStringLiteral("cast"))).value(QStringLiteral("A")))
                      .value(QStringLiteral("emoji")));
}

QString StoryRecord::role(Lang ui) const
{
    const QJsonObject role = storyMap(map.value(QStringLiteral("role")));
    return asText(role.value(ui == Lang::fa ? QStringLiteral("fa") : QStringLiteral("en")));
}

QList<StoryPerson> StoryRecord::people() const
{
    QList<StoryPerson> out;
    for (const QJsonObject &p : storyList(map.value(QStringLiteral("people"))))
        out.append(StoryPerson { p });
    return out;
}

QList<StoryItem> StoryRecord::items() const
{
    return storyList(map.value(QStringLiteral("items")));
}

StoryLine StoryRecord::ending(const QString &band) const
{
    return storyMap(storyMap(map.value(QStringLiteral("ends"))).value(band));
}

StoryLine StoryRecord::reaction(const QString &key) const
{
    return storyMap(storyMap(map.value(QStringLiteral("react"))).value(key));
}

// "mood=bad" compares the trait `mood` with "bad"; "a=b=c" has three parts and fails. An absent
// trait reads as "", so "mood=" holds for a partner without a mood.
bool conditionHolds(const QJsonValue &condition, const StoryPerson &partner)
{
    if (condition.isUndefined() || condition.isNull())
        return true;
    const QStringList parts = asText(condition).split(QLatin1Char('='));
    if (parts.size() != 2)
        return false;
    return partner.trait(parts.at(0)) == parts.at(1);
}

// The chosen variant replaces the whole line: keys found only on the outer line are not merged in,
// and a `v` inside the variant is not resolved again. When no key holds, the line comes back with
// its own texts as the default.
StoryLine resolveVariant(const StoryLine &line, const StoryPerson &partner)
{
    const QJsonObject variants = storyMap(line.value(storyVariantsKey));
    if (variants.isEmpty())
        return line;
    // Record order where it is known, then any key it did not list.
    QStringList order;
    // Listed keys count only if `v` really has them, and a repeated key keeps its first place.
    for (const QJsonValue &k : line.value(storyVariantOrderKey).toArray())
        if (k.isString() && variants.contains(k.toString()) && !order.contains(k.toString()))
            order.append(k.toString());
    // keys() is sorted, so without `v_order` the variants are tried alphabetically. This decides
    // the result when two conditions hold for the same partner.
    for (const QString &k : variants.keys())
        if (!order.contains(k))
            order.append(k);
    for (const QString &key : order)
        if (conditionHolds(QJsonValue(key), partner))
            return storyMap(variants.value(key));
    return line;
}

// A name the set lacks fills in as empty text, so the placeholder disappears rather than being
// shown.
QString fillNames(QString text, const QJsonObject &names)
{
    text.replace(QStringLiteral("{B}"), asText(names.value(QStringLiteral("name"))));
    text.replace(QStringLiteral("{Bf}"), asText(names.value(QStringLiteral("first"))));
    text.replace(QStringLiteral("{Bl}"), asText(names.value(QStringLiteral("last"))));
    text.replace(QStringLiteral("{Bt}"), asText(names.value(QStringLiteral("title"))));
    return text;
}

// `t` and `fa` are written even when the line lacks them, as "". `en` and `p` are written only
// when present, so a later check for the key still tells whether the line had one.
QJsonObject fillLine(const QJsonObject &line, const StoryPerson &partner)
{
    QJsonObject out = line;
    const QJsonObject main = partner.mainNames();
    out.insert(QStringLiteral("t"), fillNames(asText(line.value(QStringLiteral("t"))), main));
    if (line.contains(QStringLiteral("en")))
        out.insert(QStringLiteral("en"), fillNames(asText(line.value(QStringLiteral("en"))), main));
    out.insert(QStringLiteral("fa"), fillNames(asText(line.value(QStringLiteral("fa"))), partner.faNames()));
    if (line.contains(QStringLiteral("p")))
        out.insert(QStringLiteral("p"), fillNames(asText(line.value(QStringLiteral("p"))), partner.pinyinNames()));
    if (line.value(QStringLiteral("tip")).isObject()) {
        const QJsonObject tip = line.value(QStringLiteral("tip")).toObject();
        out.insert(QStringLiteral("tip"),
            QJsonObject { { QStringLiteral("en"), fillNames(asText(tip.value(QStringLiteral("en"))), main) },
                { QStringLiteral("fa"), fillNames(asText(tip.value(QStringLiteral("fa"))), partner.faNames()) } });
    }
    return out;
}

QJsonObject personaliseStory(const QJsonObject &record, const QString &firstName)
{
    const QString name = StoryRecord { record }.characterName();
    // The empty-name test is needed: every text contains the empty string, so personaliseObject
    // would drop each `p` that stands beside a text `t`.
    if (firstName.isEmpty() || firstName == name || name.isEmpty())
        return record;
    return personaliseObject(record, name, firstName);
}

// Builds the address in two stages: img is refused on its own text first, then joined to the site
// address and the parsed result is compared with that site.
std::optional<QUrl> storyAvatarUrl(const QString &siteBase, const QString &img)
{
    if (img.isEmpty() || img.contains(QLatin1Char('\\')) || img.startsWith(QLatin1String("//")))
        return std::nullopt;
    // A scheme ("x:" before any slash) would make the address another site's.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    if (scheme.match(img).hasMatch())
        return std::nullopt;
    QString path = img;
    // Only the part before "?" or "#" is searched for "..", since dots in a query or fragment do
    // not climb directories.
    const qsizetype cut = path.indexOf(QRegularExpression(QStringLiteral("[?#]")));
    const QString pathOnly = cut < 0 ? path : path.left(cut);
    // Segments as the site sees them once it decodes the path: "..%2f" is a ".." too, "%5c" a backslash.
    const QString decoded = QUrl::fromPercentEncoding(pathOnly.toUtf8());
    if (decoded.contains(QLatin1Char('\\')))
        return std::nullopt;
    for (const QString &segment : decoded.split(QLatin1Char('/')))
        if (segment == QLatin1String(".."))
            return std::nullopt;
    QUrl base(siteBase);
    if (!base.isValid() || (base.scheme() != QLatin1String("http") && base.scheme() != QLatin1String("https"))
        || base.host().isEmpty())
        return std::nullopt;
    QString root = siteBase;
    while (root.endsWith(QLatin1Char('/')))
        root.chop(1);
    // With the slashes trimmed on both sides exactly one joins them, and an img such as "/a/b.png"
    // stays below the site's own path instead of starting at the host root.
    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    QUrl url(root + QLatin1Char('/') + path);
    // Checks the joined address as QUrl parsed it, so an img that shifts the host, scheme or port
    // is refused even if it passed the text checks.
    if (!url.isValid() || url.host() != base.host() || url.scheme() != base.scheme() || url.port() != base.port())
        return std::nullopt;
    return url;
}

QCoro::Task<QJsonObject> fetchStoryRecord(qint64 id)
{
    const QString action = QStringLiteral("stories");
    const QJsonObject body { { QStringLiteral("action"), QStringLiteral("start") }, { QStringLiteral("id"), id } };
    const ApiTextReply reply = co_await ApiClient::instance().postKeepingText(action, body);
    // The text parse adds `v_order`. If it gives none, the decoded data still serves, but variants
    // are then tried in alphabetical order.
    if (const auto ordered = storyRecordFromText(reply.text))
        co_return *ordered;
    co_return storyMap(reply.data);
}
