#include "db/json_text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <cmath>

namespace {

// Writes one code point as UTF-8 at d and returns the end.
inline char *putCodePoint(char *d, char32_t c)
{
    if (c < 0x80) {
        *d++ = char(c);
    } else if (c < 0x800) {
        *d++ = char(0xC0 | (c >> 6));
        *d++ = char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *d++ = char(0xE0 | (c >> 12));
        *d++ = char(0x80 | ((c >> 6) & 0x3F));
        *d++ = char(0x80 | (c & 0x3F));
    } else {
        *d++ = char(0xF0 | (c >> 18));
        *d++ = char(0x80 | ((c >> 12) & 0x3F));
        *d++ = char(0x80 | ((c >> 6) & 0x3F));
        *d++ = char(0x80 | (c & 0x3F));
    }
    return d;
}

// Encodes UTF-16 into out, growing it once by the worst case and trimming after; escape may
// write a code point itself (returns the new end) or leave it to the encoder (returns nullptr).
// An unpaired surrogate becomes U+FFFD.
template <typename Escape> void encode(std::string &out, QStringView text, size_t worstPerUnit, Escape escape)
{
    const size_t old = out.size();
    out.resize(old + size_t(text.size()) * worstPerUnit);
    char *d = out.data() + old;
    const char16_t *p = text.utf16();
    const char16_t *end = p + text.size();
    while (p < end) {
        char32_t c = *p++;
        if (c >= 0xD800 && c <= 0xDFFF) {
            if (c <= 0xDBFF && p < end && *p >= 0xDC00 && *p <= 0xDFFF)
                c = 0x10000 + ((c - 0xD800) << 10) + (char32_t(*p++) - 0xDC00);
            else
                c = 0xFFFD;
        }
        if (char *e = escape(d, c))
            d = e;
        else
            d = putCodePoint(d, c);
    }
    out.resize(size_t(d - out.data()));
}

void appendString(std::string &out, QStringView s)
{
    static const char hex[] = "0123456789abcdef";
    out.push_back('"');
    // \uXXXX is the longest form of one UTF-16 unit.
    encode(out, s, 6, [](char *d, char32_t c) -> char * {
        // U+FEFF escaped too: a UTF-8 reader takes it at the start of a text for a byte-order mark
        // and drops it.
        if (c >= 0x20 && c != '"' && c != '\\' && c != 0xFEFF)
            return nullptr;
        *d++ = '\\';
        switch (c) {
        case '"':
            *d++ = '"';
            break;
        case '\\':
            *d++ = '\\';
            break;
        case '\n':
            *d++ = 'n';
            break;
        case '\r':
            *d++ = 'r';
            break;
        case '\t':
            *d++ = 't';
            break;
        case '\b':
            *d++ = 'b';
            break;
        case '\f':
            *d++ = 'f';
            break;
        default:
            *d++ = 'u';
            *d++ = hex[(c >> 12) & 0xf];
            *d++ = hex[(c >> 8) & 0xf];
            *d++ = hex[(c >> 4) & 0xf];
            *d++ = hex[c & 0xf];
        }
        return d;
    });
    out.push_back('"');
}

void appendNumber(std::string &out, double d)
{
    if (!std::isfinite(d)) {
        out.append("null");
        return;
    }
    // Whole numbers as integers, as the server wrote them; everything else in the shortest form
    // that reads back to the same double.
    if (d == std::trunc(d) && std::fabs(d) < 9007199254740992.0)
        out.append(std::to_string(qint64(d)));
    else
        out.append(QByteArray::number(d, 'g', QLocale::FloatingPointShortest).toStdString());
}

} // namespace


void appendJsonText(std::string &out, const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        out.append(value.toBool() ? "true" : "false");
        break;
    case QJsonValue::Double:
        appendNumber(out, value.toDouble());
        break;
    case QJsonValue::String:
        appendString(out, value.toString());
        break;
    case QJsonValue::Array: {
        const QJsonArray a = value.toArray();
        out.push_back('[');
        bool first = true;
        for (const QJsonValue &v : a) {
            if (!first)
                out.push_back(',');
            first = false;
            appendJsonText(out, v);
        }
        out.push_back(']');
        break;
    }
    case QJsonValue::Object: {
        const QJsonObject o = value.toObject();
        out.push_back('{');
        bool first = true;
        for (auto it = o.constBegin(); it != o.constEnd(); ++it) {
            if (!first)
                out.push_back(',');
            first = false;
            appendString(out, it.key());
            out.push_back(':');
            appendJsonText(out, it.value());
        }
        out.push_back('}');
        break;
    }
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        out.append("null");
        break;
    }
}

QByteArray jsonText(const QJsonValue &value)
{
    std::string out;
    appendJsonText(out, value);
    return QByteArray(out.data(), qsizetype(out.size()));
}

std::optional<QJsonValue> parseJsonText(const QByteArray &utf8)
{
    // Wrapping in a list lets scalars ("null", "3", "\"x\"") through the document parser.
    QByteArray wrapped;
    wrapped.reserve(utf8.size() + 2);
    wrapped.append('[').append(utf8).append(']');
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(wrapped, &err);
    if (err.error != QJsonParseError::NoError || !doc.isArray())
        return std::nullopt;
    const QJsonArray a = doc.array();
    if (a.size() != 1)
        return std::nullopt;
    return a.first();
}
