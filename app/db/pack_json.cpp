/*
 * Parses UTF-8 JSON into a flat tree and writes values of that tree back as compact JSON. parse()
 * makes one recursive descent with a shared cursor, m_p, which the parse methods leave just past
 * what they accepted. Nodes refer to one another by index, and the children of a container lie
 * side by side in m_kids. Texts point either into the caller's bytes or into m_arena, so both must
 * stay in place while the tree is in use. The lookups and appendJson only read the finished tree.
 */
#include "db/pack_json.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// Bounds the recursion of parseValue and parseContainer, and later that of appendJson: 512
// brackets open at once pass, the 513th fails.
constexpr int kMaxDepth = 512;

// Length of the valid UTF-8 sequence at p (first byte >= 0x80), 0 when it is not one: no overlong
// forms, no encoded surrogates, nothing above U+10FFFF.
int utf8SequenceLength(const unsigned char *p, const unsigned char *end)
{
    const unsigned char c = p[0];
    int n;
    char32_t min;
    char32_t cp;
    // The ranges leave out continuation bytes (80 to BF), C0 and C1, which could only begin
    // overlong forms, and F5 upwards, which would pass U+10FFFF.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        min = 0x80;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        min = 0x800;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        min = 0x10000;
        cp = c & 0x07;
    } else {
        return 0;
    }
    // Checked before the loop reads p[1] and beyond, so a sequence cut off by the end of the input
    // is refused without reading past it.
    if (end - p < n)
        return 0;
    for (int k = 1; k < n; ++k) {
        if ((p[k] & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (p[k] & 0x3F);
    }
    // E0 80 80 decodes to 0, below the minimum of 0x800, and is refused as overlong; ED A0 80
    // decodes to 0xD800, a surrogate.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

// Appends c as one to four bytes: U+00E9 becomes C3 A9. Surrogates are not checked here; the
// caller must have replaced them.
void putUtf8(std::string &out, char32_t c)
{
    char buf[4];
    int n;
    if (c < 0x80) {
        buf[0] = char(c);
        n = 1;
    } else if (c < 0x800) {
        buf[0] = char(0xC0 | (c >> 6));
        buf[1] = char(0x80 | (c & 0x3F));
        n = 2;
    } else if (c < 0x10000) {
        buf[0] = char(0xE0 | (c >> 12));
        buf[1] = char(0x80 | ((c >> 6) & 0x3F));
        buf[2] = char(0x80 | (c & 0x3F));
        n = 3;
    } else {
        buf[0] = char(0xF0 | (c >> 18));
        buf[1] = char(0x80 | ((c >> 12) & 0x3F));
        buf[2] = char(0x80 | ((c >> 6) & 0x3F));
        buf[3] = char(0x80 | (c & 0x3F));
        n = 4;
    }
    out.append(buf, size_t(n));
}

// The value of a hex digit in either case, -1 for any other character.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

constexpr std::string_view kUtf8Feff = "\xEF\xBB\xBF";

// U+FEFF is written escaped: a UTF-8 reader takes it at the start of a text for a byte-order mark
// and drops it.
void appendEscaped(std::string &out, std::string_view s)
{
    static const char hex[] = "0123456789abcdef";
    for (size_t at = 0; at < s.size(); ++at) {
        const char ch = s[at];
        const auto c = static_cast<unsigned char>(ch);
        // substr stops at the end of the text, so a shorter tail simply compares unequal.
        if (c == 0xEF && s.substr(at, 3) == kUtf8Feff) {
            out.append("\\ufeff", 6);
            // Two bytes are skipped here and the third by the loop's own increment.
            at += 2;
            continue;
        }
        switch (c) {
        case '"':
            out.append("\\\"", 2);
            break;
        case '\\':
            out.append("\\\\", 2);
            break;
        case '\n':
            out.append("\\n", 2);
            break;
        case '\r':
            out.append("\\r", 2);
            break;
        case '\t':
            out.append("\\t", 2);
            break;
        case '\b':
            out.append("\\b", 2);
            break;
        case '\f':
            out.append("\\f", 2);
            break;
        default:
            if (c < 0x20) {
                const char esc[6] = { '\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xf] };
                out.append(esc, 6);
            } else {
                out.push_back(ch);
            }
        }
    }
}

} // namespace

// Records the message with the cursor's byte offset from the start of the input, a byte-order mark
// included. Returns false so that a parse method can fail in one statement.
bool PackJson::fail(const char *what)
{
    m_error = QStringLiteral("%1 at offset %2").arg(QLatin1String(what)).arg(qint64(m_p - m_begin));
    return false;
}

void PackJson::skipSpace()
{
    while (m_p < m_end && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t'))
        ++m_p;
}

bool PackJson::parse(const QByteArray &utf8)
{
    // A tree can be parsed into again. That invalidates its earlier indexes and texts, and drops
    // the entries a failed parse left on m_stack.
    m_nodes.clear();
    m_kids.clear();
    m_stack.clear();
    m_arena.clear();
    m_error.clear();
    m_begin = m_p = utf8.constData();
    m_end = m_begin + utf8.size();
    // Decoded texts are never longer than their source, so this never reallocates.
    m_arena.reserve(size_t(utf8.size()));
    // Every value but the first follows a comma, colon or opening bracket (some of those counted
    // here sit inside texts): an upper bound that spares the tree its regrowth.
    static const auto opensValue = [] {
        std::array<uint8_t, 256> t {};
        t[uint8_t(',')] = t[uint8_t(':')] = t[uint8_t('[')] = t[uint8_t('{')] = 1;
        return t;
    }();
    // The 1 stands for the outermost value. For {"a":[1,2]} the brackets, colon and comma add 4,
    // giving 5: the object, its key, the list and two numbers.
    size_t bound = 1;
    const auto *bytes = reinterpret_cast<const uint8_t *>(utf8.constData());
    for (qsizetype k = 0, n = utf8.size(); k < n; ++k)
        bound += opensValue[bytes[k]];
    m_nodes.reserve(bound);
    m_kids.reserve(bound);
    if (m_end - m_p >= 3 && std::memcmp(m_p, "\xEF\xBB\xBF", 3) == 0)
        m_p += 3;
    skipSpace();
    if (m_p == m_end)
        return fail("empty document");
    if (!parseValue(0)) {
        // Drops the half-built tree, so root() gives kNone after a failure.
        m_nodes.clear();
        return false;
    }
    skipSpace();
    if (m_p != m_end) {
        m_nodes.clear();
        return fail("text after the document");
    }
    return true;
}

bool PackJson::parseValue(int depth)
{
    skipSpace();
    if (m_p == m_end)
        return fail("unexpected end");
    // The slot is taken before the children are parsed, so a parent precedes its descendants and
    // the outermost value gets index 0, which root() relies on. The node stays Null until its
    // value is complete.
    const Index self = Index(m_nodes.size());
    m_nodes.emplace_back();
    switch (*m_p) {
    case '{':
        return parseContainer(self, true, depth + 1);
    case '[':
        return parseContainer(self, false, depth + 1);
    case '"': {
        Node n;
        n.kind = Kind::String;
        if (!parseString(n))
            return false;
        m_nodes[self] = n;
        return true;
    }
    case 't':
    case 'f':
    case 'n': {
        static const struct {
            const char *word;
            size_t len;
            Kind kind;
        } literals[] = { { "true", 4, Kind::True }, { "false", 5, Kind::False }, { "null", 4, Kind::Null } };
        // Only the length of the word is compared. In [truex] the literal is accepted here and the
        // x is then refused by parseContainer.
        for (const auto &l : literals) {
            if (size_t(m_end - m_p) >= l.len && std::memcmp(m_p, l.word, l.len) == 0) {
                m_p += l.len;
                m_nodes[self].kind = l.kind;
                return true;
            }
        }
        return fail("unknown literal");
    }
    // Whatever opens no other kind is tried as a number, so the bracket in [1,] is reported by
    // parseNumber as an invalid value.
    default: {
        Node n;
        n.kind = Kind::Number;
        if (!parseNumber(n))
            return false;
        m_nodes[self] = n;
        return true;
    }
    }
}

// Collects the child indexes on m_stack and copies them to m_kids only at the closing bracket,
// because inner containers finish first and would otherwise split the run. For [[1],2] the inner
// list stores its child at m_kids[0], and the outer one then stores its two at m_kids[1] and [2].
bool PackJson::parseContainer(Index self, bool object, int depth)
{
    if (depth > kMaxDepth)
        return fail("nested too deeply");
    const char close = object ? '}' : ']';
    ++m_p; // the opening bracket
    // Entries below the mark belong to the enclosing containers and must be left alone.
    const size_t mark = m_stack.size();
    skipSpace();
    // An empty container is accepted only here; inside the loop a value or key must follow, which
    // rules out a trailing comma.
    if (m_p < m_end && *m_p == close) {
        ++m_p;
    } else {
        while (true) {
            if (object) {
                skipSpace();
                if (m_p == m_end || *m_p != '"')
                    return fail("expected a key");
                // Key and value are pushed in turn, the layout memberKey and memberValue count on.
                // The quote checked above ensures that the key becomes a String node.
                m_stack.push_back(Index(m_nodes.size()));
                if (!parseValue(depth))
                    return false;
                skipSpace();
                if (m_p == m_end || *m_p != ':')
                    return fail("expected ':'");
                ++m_p;
            }
            // The node does not exist yet: parseValue will put it at the current end of m_nodes,
            // ahead of its own children.
            m_stack.push_back(Index(m_nodes.size()));
            if (!parseValue(depth))
                return false;
            skipSpace();
            if (m_p == m_end)
                return fail("unexpected end");
            if (*m_p == ',') {
                ++m_p;
                continue;
            }
            if (*m_p == close) {
                ++m_p;
                break;
            }
            return fail("expected ',' or a closing bracket");
        }
    }
    Node &n = m_nodes[self];
    n.kind = object ? Kind::Object : Kind::Array;
    n.v.first = uint32_t(m_kids.size());
    // An object pushed two entries per member, so four entries make a size of 2.
    n.size = uint32_t((m_stack.size() - mark) / (object ? 2 : 1));
    m_kids.insert(m_kids.end(), m_stack.begin() + qsizetype(mark), m_stack.end());
    m_stack.resize(mark);
    return true;
}

// Expects the cursor on the opening quote. A text without a backslash becomes a view of the input
// with no copy; at the first backslash the method switches to decoding into m_arena.
bool PackJson::parseString(Node &node)
{
    ++m_p; // the opening quote
    const char *start = m_p;
    // Fast path: no escapes, the text is the bytes of the file.
    while (m_p < m_end) {
        const auto c = static_cast<unsigned char>(*m_p);
        if (c == '"') {
            node.v.str = start;
            node.size = uint32_t(m_p - start);
            ++m_p;
            return true;
        }
        if (c == '\\')
            break;
        if (c < 0x20)
            return fail("control character in a text");
        if (c >= 0x80) {
            const int n = utf8SequenceLength(
                reinterpret_cast<const unsigned char *>(m_p), reinterpret_cast<const unsigned char *>(m_end));
            if (!n)
                return fail("invalid UTF-8");
            m_p += n;
        } else {
            ++m_p;
        }
    }
    if (m_p == m_end)
        return fail("unterminated text");

    // With escapes: decode into the arena.
    const size_t from = m_arena.size();
    // The part before the first backslash has already been validated and is copied whole; the loop
    // goes on at the backslash.
    m_arena.append(start, size_t(m_p - start));
    while (true) {
        if (m_p == m_end)
            return fail("unterminated text");
        const auto c = static_cast<unsigned char>(*m_p);
        if (c == '"') {
            ++m_p;
            break;
        }
        if (c < 0x20)
            return fail("control character in a text");
        if (c >= 0x80) {
            const int n = utf8SequenceLength(
                reinterpret_cast<const unsigned char *>(m_p), reinterpret_cast<const unsigned char *>(m_end));
            if (!n)
                return fail("invalid UTF-8");
            m_arena.append(m_p, size_t(n));
            m_p += n;
            continue;
        }
        if (c != '\\') {
            m_arena.push_back(char(c));
            ++m_p;
            continue;
        }
        if (++m_p == m_end)
            return fail("unterminated escape");
        const char e = *m_p++;
        switch (e) {
        case '"':
            m_arena.push_back('"');
            break;
        case '\\':
            m_arena.push_back('\\');
            break;
        case '/':
            m_arena.push_back('/');
            break;
        case 'b':
            m_arena.push_back('\b');
            break;
        case 'f':
            m_arena.push_back('\f');
            break;
        case 'n':
            m_arena.push_back('\n');
            break;
        case 'r':
            m_arena.push_back('\r');
            break;
        case 't':
            m_arena.push_back('\t');
            break;
        case 'u': {
            // Moves the cursor only when all four digits are valid, so the error offset points at
            // the first of them.
            const auto readHex = [this](char32_t &out) {
                if (m_end - m_p < 4)
                    return false;
                out = 0;
                for (int k = 0; k < 4; ++k) {
                    const int v = hexValue(m_p[k]);
                    if (v < 0)
                        return false;
                    out = (out << 4) | char32_t(v);
                }
                m_p += 4;
                return true;
            };
            char32_t cp;
            if (!readHex(cp))
                return fail("bad \\u escape");
            if (cp >= 0xD800 && cp <= 0xDBFF && m_end - m_p >= 6 && m_p[0] == '\\' && m_p[1] == 'u') {
                const char *save = m_p;
                m_p += 2;
                char32_t low;
                if (readHex(low) && low >= 0xDC00 && low <= 0xDFFF)
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                else
                    m_p = save;
            }
            // A surrogate without its partner cannot be written as UTF-8.
            if (cp >= 0xD800 && cp <= 0xDFFF)
                cp = 0xFFFD;
            // Six source bytes give at most three here, and a pair of twelve gives four, which
            // keeps m_arena within its reservation.
            putUtf8(m_arena, cp);
            break;
        }
        default:
            return fail("unknown escape");
        }
    }
    node.v.str = m_arena.data() + from;
    node.size = uint32_t(m_arena.size() - from);
    // Set even when the decoded text needs no escaping, as after \/; appendJson then only scans it
    // needlessly.
    node.escaped = true;
    return true;
}

// Checks the JSON grammar by hand before converting, since from_chars alone would also take forms
// such as 01 or inf.
bool PackJson::parseNumber(Node &node)
{
    const char *start = m_p;
    bool real = false;
    if (m_p < m_end && *m_p == '-')
        ++m_p;
    if (m_p == m_end || !(*m_p >= '0' && *m_p <= '9'))
        return fail("invalid value");
    // A leading zero stands alone: in 012 the number ends after the 0 and the caller refuses the
    // 1.
    if (*m_p == '0') {
        ++m_p;
    } else {
        while (m_p < m_end && *m_p >= '0' && *m_p <= '9')
            ++m_p;
    }
    if (m_p < m_end && *m_p == '.') {
        real = true;
        ++m_p;
        if (m_p == m_end || !(*m_p >= '0' && *m_p <= '9'))
            return fail("invalid number");
        while (m_p < m_end && *m_p >= '0' && *m_p <= '9')
            ++m_p;
    }
    if (m_p < m_end && (*m_p == 'e' || *m_p == 'E')) {
        real = true;
        ++m_p;
        if (m_p < m_end && (*m_p == '+' || *m_p == '-'))
            ++m_p;
        if (m_p == m_end || !(*m_p >= '0' && *m_p <= '9'))
            return fail("invalid number");
        while (m_p < m_end && *m_p >= '0' && *m_p <= '9')
            ++m_p;
    }
    // An integer literal beyond 64 bits, such as 9223372036854775808, falls through and is kept as
    // a double with integer left false.
    if (!real) {
        int64_t v = 0;
        const auto r = std::from_chars(start, m_p, v);
        if (r.ec == std::errc() && r.ptr == m_p) {
            node.integer = true;
            node.v.i = v;
            return true;
        }
    }
    // from_chars ignores the locale, unlike strtod.
    double d = 0;
    const auto r = std::from_chars(start, m_p, d);
    // A literal too large for a double, such as 1e400, fails the parse instead of becoming
    // infinity.
    if (r.ec != std::errc() || r.ptr != m_p || !std::isfinite(d))
        return fail("number out of range");
    node.v.d = d;
    return true;
}

// Scans the members in order and does not stop at a match, which is how the last duplicate wins.
// Keys are compared in decoded form. An absent or non-object parent gives kNone, so lookups can be
// chained without checks in between.
PackJson::Index PackJson::member(Index object, std::string_view key) const
{
    if (object == kNone || m_nodes[object].kind != Kind::Object)
        return kNone;
    Index found = kNone;
    const uint32_t n = m_nodes[object].size;
    for (uint32_t k = 0; k < n; ++k) {
        if (text(memberKey(object, k)) == key)
            found = memberValue(object, k);
    }
    return found;
}

// Appends to out without clearing it and calls itself for children. An absent value is written as
// null.
void PackJson::appendJson(std::string &out, Index i) const
{
    if (i == kNone) {
        out.append("null");
        return;
    }
    const Node &n = m_nodes[i];
    switch (n.kind) {
    case Kind::Null:
        out.append("null");
        break;
    case Kind::True:
        out.append("true");
        break;
    case Kind::False:
        out.append("false");
        break;
    case Kind::Number: {
        // Enough for the longest results: 20 characters for a 64-bit integer, 24 for a double in
        // shortest form.
        char buf[32];
        std::to_chars_result r;
        // The integer flag tells which union member is valid. Whole doubles below 2^53 are written
        // as integers, so 1.0 becomes 1 and 1e3 becomes 1000; others get the shortest form that
        // reads back as the same double.
        if (n.integer)
            r = std::to_chars(buf, buf + sizeof buf, n.v.i);
        else if (n.v.d == std::trunc(n.v.d) && std::fabs(n.v.d) < 9007199254740992.0)
            r = std::to_chars(buf, buf + sizeof buf, int64_t(n.v.d));
        else
            r = std::to_chars(buf, buf + sizeof buf, n.v.d);
        out.append(buf, size_t(r.ptr - buf));
        break;
    }
    case Kind::String:
        out.push_back('"');
        // Unescaped texts can be copied unchanged except for a raw U+FEFF, which has to be
        // searched for.
        if (n.escaped || text(i).find(kUtf8Feff) != std::string_view::npos)
            appendEscaped(out, text(i));
        else
            out.append(n.v.str, n.size); // as in the file: no quote, backslash, control character or U+FEFF inside
        out.push_back('"');
        break;
    case Kind::Array:
        out.push_back('[');
        for (uint32_t k = 0; k < n.size; ++k) {
            if (k)
                out.push_back(',');
            appendJson(out, element(i, k));
        }
        out.push_back(']');
        break;
    case Kind::Object: {
        out.push_back('{');
        // Tracks the first member written, not k == 0, because leading members may be skipped:
        // {"a":1,"b":2,"a":3} is written as {"b":2,"a":3}.
        bool first = true;
        for (uint32_t k = 0; k < n.size; ++k) {
            // A key given again later replaces this one, as when reading the object.
            bool replaced = false;
            for (uint32_t later = k + 1; later < n.size && !replaced; ++later)
                replaced = text(memberKey(i, later)) == text(memberKey(i, k));
            if (replaced)
                continue;
            if (!first)
                out.push_back(',');
            first = false;
            appendJson(out, memberKey(i, k));
            out.push_back(':');
            appendJson(out, memberValue(i, k));
        }
        out.push_back('}');
        break;
    }
    }
}
