#include "lessons/stories/story_record.h"

#include "api/api_client.h"
#include "ui/values/json_values.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <algorithm>

namespace {

const QString storyVariantsKey = QStringLiteral("v");
const QString storyVariantOrderKey = QStringLiteral("v_order");

// A small JSON reader that keeps the order of the keys of every `v` map (QJsonObject sorts them):
// the order goes into `v_order` beside it. Scalars are decoded by QJsonDocument.
class StoryJsonScan {
public:
    explicit StoryJsonScan(const QString &text)
        : m_s(text)
    { }
    std::optional<QJsonValue> parse()
    {
        QJsonValue v = value();
        skipSpace();
        if (!m_ok || m_i != m_s.size())
            return std::nullopt;
        return v;
    }

private:
    void skipSpace()
    {
        while (m_i < m_s.size() && m_s.at(m_i).isSpace())
            ++m_i;
    }
    QJsonValue decodeScalar(const QString &token)
    {
        const QJsonDocument doc = QJsonDocument::fromJson((QLatin1Char('[') + token + QLatin1Char(']')).toUtf8());
        if (!doc.isArray() || doc.array().size() != 1) {
            m_ok = false;
            return {};
        }
        return doc.array().at(0);
    }
    QString stringToken()
    {
        const qsizetype start = m_i++;
        while (m_i < m_s.size() && m_s.at(m_i) != QLatin1Char('"'))
            m_i += m_s.at(m_i) == QLatin1Char('\\') ? 2 : 1;
        if (m_i >= m_s.size()) {
            m_ok = false;
            return {};
        }
        ++m_i;
        return m_s.mid(start, m_i - start);
    }
    QJsonValue value()
    {
        skipSpace();
        if (!m_ok || m_i >= m_s.size()) {
            m_ok = false;
            return {};
        }
        const QChar c = m_s.at(m_i);
        if (c == QLatin1Char('{'))
            return object();
        if (c == QLatin1Char('['))
            return array();
        if (c == QLatin1Char('"'))
            return decodeScalar(stringToken());
        const qsizetype start = m_i;
        while (m_i < m_s.size() && !QStringLiteral(",]} \t\r\n").contains(m_s.at(m_i)))
            ++m_i;
        return decodeScalar(m_s.mid(start, m_i - start));
    }
    QJsonArray array()
    {
        QJsonArray out;
        ++m_i;
        skipSpace();
        if (m_i < m_s.size() && m_s.at(m_i) == QLatin1Char(']')) {
            ++m_i;
            return out;
        }
        while (m_ok) {
            out.append(value());
            skipSpace();
            if (m_i < m_s.size() && m_s.at(m_i) == QLatin1Char(',')) {
                ++m_i;
                continue;
            }
            if (m_i < m_s.size() && m_s.at(m_i) == QLatin1Char(']')) {
                ++m_i;
                return out;
            }
            m_ok = false;
        }
        return out;
    }
    QJsonObject object()
    {
        QJsonObject out;
        QJsonArray variantOrder;
        ++m_i;
        skipSpace();
        if (m_i < m_s.size() && m_s.at(m_i) == QLatin1Char('}')) {
            ++m_i;
            return out;
        }
        while (m_ok) {
            skipSpace();
            if (m_i >= m_s.size() || m_s.at(m_i) != QLatin1Char('"')) {
                m_ok = false;
                break;
            }
            const QString key = decodeScalar(stringToken()).toString();
            skipSpace();
            if (m_i >= m_s.size() || m_s.at(m_i) != QLatin1Char(':')) {
                m_ok = false;
                break;
            }
            ++m_i;
            skipSpace();
            const bool variants = key == storyVariantsKey && m_i < m_s.size() && m_s.at(m_i) == QLatin1Char('{');
            const qsizetype before = m_i;
            const QJsonValue v = value();
            if (variants && m_ok)
                variantOrder = keyOrderAt(before);
            out.insert(key, v);
            skipSpace();
            if (m_i < m_s.size() && m_s.at(m_i) == QLatin1Char(',')) {
                ++m_i;
                continue;
            }
            if (m_i < m_s.size() && m_s.at(m_i) == QLatin1Char('}')) {
                ++m_i;
                break;
            }
            m_ok = false;
        }
        if (!variantOrder.isEmpty())
            out.insert(storyVariantOrderKey, variantOrder);
        return out;
    }
    // The keys of the map that starts at pos, in text order (a second pass over that map only).
    QJsonArray keyOrderAt(qsizetype pos)
    {
        const qsizetype keep = m_i;
        m_i = pos + 1;
        QJsonArray keys;
        while (m_ok) {
            skipSpace();
            if (m_i >= m_s.size() || m_s.at(m_i) == QLatin1Char('}'))
                break;
            keys.append(decodeScalar(stringToken()));
            skipSpace();
            ++m_i; // the colon
            value();
            skipSpace();
            if (m_i < m_s.size() && m_s.at(m_i) == QLatin1Char(','))
                ++m_i;
        }
        m_i = keep;
        return keys;
    }

    const QString &m_s;
    qsizetype m_i = 0;
    bool m_ok = true;
};

QJsonValue personaliseValue(const QJsonValue &value, const QString &name, const QString &first);

QJsonObject personaliseObject(const QJsonObject &object, const QString &name, const QString &first)
{
    QJsonObject out;
    const QJsonValue t = object.value(QStringLiteral("t"));
    const bool dropPinyin = t.isString() && t.toString().contains(name);
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.key() == QLatin1String("people")) {
            out.insert(it.key(), it.value());
            continue;
        }
        if (dropPinyin && it.key() == QLatin1String("p"))
            continue;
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

bool conditionHolds(const QJsonValue &condition, const StoryPerson &partner)
{
    if (condition.isUndefined() || condition.isNull())
        return true;
    const QStringList parts = asText(condition).split(QLatin1Char('='));
    if (parts.size() != 2)
        return false;
    return partner.trait(parts.at(0)) == parts.at(1);
}

StoryLine resolveVariant(const StoryLine &line, const StoryPerson &partner)
{
    const QJsonObject variants = storyMap(line.value(storyVariantsKey));
    if (variants.isEmpty())
        return line;
    // Record order where it is known, then any key it did not list.
    QStringList order;
    for (const QJsonValue &k : line.value(storyVariantOrderKey).toArray())
        if (k.isString() && variants.contains(k.toString()) && !order.contains(k.toString()))
            order.append(k.toString());
    for (const QString &k : variants.keys())
        if (!order.contains(k))
            order.append(k);
    for (const QString &key : order)
        if (conditionHolds(QJsonValue(key), partner))
            return storyMap(variants.value(key));
    return line;
}

QString fillNames(QString text, const QJsonObject &names)
{
    text.replace(QStringLiteral("{B}"), asText(names.value(QStringLiteral("name"))));
    text.replace(QStringLiteral("{Bf}"), asText(names.value(QStringLiteral("first"))));
    text.replace(QStringLiteral("{Bl}"), asText(names.value(QStringLiteral("last"))));
    text.replace(QStringLiteral("{Bt}"), asText(names.value(QStringLiteral("title"))));
    return text;
}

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
    if (firstName.isEmpty() || firstName == name || name.isEmpty())
        return record;
    return personaliseObject(record, name, firstName);
}

std::optional<QUrl> storyAvatarUrl(const QString &siteBase, const QString &img)
{
    if (img.isEmpty() || img.contains(QLatin1Char('\\')) || img.startsWith(QLatin1String("//")))
        return std::nullopt;
    // A scheme ("x:" before any slash) would make the address another site's.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    if (scheme.match(img).hasMatch())
        return std::nullopt;
    QString path = img;
    const qsizetype cut = path.indexOf(QRegularExpression(QStringLiteral("[?#]")));
    const QString pathOnly = cut < 0 ? path : path.left(cut);
    for (const QString &segment : pathOnly.split(QLatin1Char('/')))
        if (segment == QLatin1String("..") || QUrl::fromPercentEncoding(segment.toUtf8()) == QLatin1String(".."))
            return std::nullopt;
    QUrl base(siteBase);
    if (!base.isValid() || (base.scheme() != QLatin1String("http") && base.scheme() != QLatin1String("https"))
        || base.host().isEmpty())
        return std::nullopt;
    QString root = siteBase;
    while (root.endsWith(QLatin1Char('/')))
        root.chop(1);
    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    QUrl url(root + QLatin1Char('/') + path);
    if (!url.isValid() || url.host() != base.host() || url.scheme() != base.scheme() || url.port() != base.port())
        return std::nullopt;
    return url;
}

std::optional<QJsonObject> storyRecordFromText(const QString &text)
{
    const std::optional<QJsonValue> envelope = StoryJsonScan(text).parse();
    if (!envelope || !envelope->isObject())
        return std::nullopt;
    const QJsonValue data = envelope->toObject().value(QStringLiteral("data"));
    if (!data.isObject())
        return std::nullopt;
    return data.toObject();
}

QCoro::Task<QJsonObject> fetchStoryRecord(qint64 id)
{
    const QString action = QStringLiteral("stories");
    const QJsonObject body { { QStringLiteral("action"), QStringLiteral("start") }, { QStringLiteral("id"), id } };
    const ApiTextReply reply = co_await ApiClient::instance().postKeepingText(action, body);
    if (const auto ordered = storyRecordFromText(reply.text))
        co_return *ordered;
    co_return storyMap(reply.data);
}
