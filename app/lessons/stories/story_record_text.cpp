// The story record's reader of the start answer's text. It needs nothing but Qt Core, so the
// fuzz target under bench/fuzz builds it on its own.
#include "lessons/stories/story_record.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// A small JSON reader that keeps the order of the keys of every `v` map (QJsonObject sorts them):
// the order goes into `v_order` beside it. One pass over the text; scalars are decoded by
// QJsonDocument. Nesting deeper than Qt's own reader allows is refused, so no reply can run the
// recursion off the stack.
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
    // QJsonDocument's limit: a reply it reads, this reads too.
    static constexpr int maxDepth = 1024;
    static inline const QString variantsKey = QStringLiteral("v");
    static inline const QString variantOrderKey = QStringLiteral("v_order");

    // JSON's four spaces only: a form feed or another Unicode space is refused, as Qt's reader
    // refuses it.
    void skipSpace()
    {
        while (m_i < m_s.size()) {
            const char16_t c = m_s.at(m_i).unicode();
            if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r')
                break;
            ++m_i;
        }
    }
    bool at(char c) const { return m_i < m_s.size() && m_s.at(m_i) == QLatin1Char(c); }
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
    // keyOrder, when given, receives the keys of the map that starts here in text order.
    QJsonValue value(QJsonArray *keyOrder = nullptr)
    {
        skipSpace();
        if (!m_ok || m_i >= m_s.size()) {
            m_ok = false;
            return {};
        }
        const QChar c = m_s.at(m_i);
        if (c == QLatin1Char('{') || c == QLatin1Char('[')) {
            if (m_depth >= maxDepth) {
                m_ok = false;
                return {};
            }
            ++m_depth;
            const QJsonValue v = c == QLatin1Char('{') ? QJsonValue(object(keyOrder)) : QJsonValue(array());
            --m_depth;
            return v;
        }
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
        if (at(']')) {
            ++m_i;
            return out;
        }
        while (m_ok) {
            out.append(value());
            skipSpace();
            if (at(',')) {
                ++m_i;
                continue;
            }
            if (at(']')) {
                ++m_i;
                return out;
            }
            m_ok = false;
        }
        return out;
    }
    QJsonObject object(QJsonArray *keyOrder)
    {
        QJsonObject out;
        QJsonArray variantOrder;
        ++m_i;
        skipSpace();
        if (at('}')) {
            ++m_i;
            return out;
        }
        while (m_ok) {
            skipSpace();
            if (!at('"')) {
                m_ok = false;
                break;
            }
            const QJsonValue key = decodeScalar(stringToken());
            skipSpace();
            if (!m_ok || !at(':')) {
                m_ok = false;
                break;
            }
            ++m_i;
            if (keyOrder)
                keyOrder->append(key);
            const bool variants = key.toString() == variantsKey;
            if (variants)
                variantOrder = QJsonArray();
            out.insert(key.toString(), value(variants ? &variantOrder : nullptr));
            skipSpace();
            if (at(',')) {
                ++m_i;
                continue;
            }
            if (at('}')) {
                ++m_i;
                break;
            }
            m_ok = false;
        }
        if (!variantOrder.isEmpty())
            out.insert(variantOrderKey, variantOrder);
        return out;
    }

    const QString &m_s;
    qsizetype m_i = 0;
    int m_depth = 0;
    bool m_ok = true;
};

} // namespace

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
