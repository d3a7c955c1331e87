#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A read-only JSON tree for content packs. Packs are tens of megabytes; keeping every text as UTF-8
// bytes of the file (decoded only where it had escapes) lets the import bind them to SQLite as they
// are, with no conversion to UTF-16 and back. Strict RFC 8259 JSON (a leading UTF-8 byte-order mark
// is skipped); for duplicate object keys the last one wins.
class PackJson {
public:
    enum class Kind : uint8_t { Null, False, True, Number, String, Array, Object };
    using Index = uint32_t;
    static constexpr Index kNone = UINT32_MAX;

    // Parses the text; false when it is not valid JSON. The text must outlive this tree.
    bool parse(const QByteArray &utf8);
    // A temporary would be gone before the first lookup.
    bool parse(QByteArray &&) = delete;
    QString errorText() const { return m_error; }

    Index root() const { return m_nodes.empty() ? kNone : 0; }
    Kind kind(Index i) const { return m_nodes[i].kind; }
    bool isNull(Index i) const { return i == kNone || m_nodes[i].kind == Kind::Null; }

    // Numbers: an integer literal within 64 bits is exact; everything else is a double.
    bool isInteger(Index i) const { return m_nodes[i].integer; }
    int64_t integer(Index i) const { return m_nodes[i].v.i; }
    double number(Index i) const { return m_nodes[i].integer ? double(m_nodes[i].v.i) : m_nodes[i].v.d; }

    // Texts as UTF-8 (valid, without the quotes and escapes).
    std::string_view text(Index i) const { return { m_nodes[i].v.str, m_nodes[i].size }; }
    QString qtext(Index i) const { return QString::fromUtf8(m_nodes[i].v.str, qsizetype(m_nodes[i].size)); }

    // Lists and objects: the number of elements or members.
    uint32_t size(Index i) const { return m_nodes[i].size; }
    Index element(Index list, uint32_t n) const { return m_kids[m_nodes[list].v.first + n]; }
    Index memberKey(Index object, uint32_t n) const { return m_kids[m_nodes[object].v.first + 2 * n]; }
    Index memberValue(Index object, uint32_t n) const { return m_kids[m_nodes[object].v.first + 2 * n + 1]; }
    // The value of a key, kNone when absent.
    Index member(Index object, std::string_view key) const;

    // Compact JSON text of a value.
    void appendJson(std::string &out, Index i) const;

private:
    // 16 bytes: packs hold about a million values.
    struct Node {
        Kind kind = Kind::Null;
        bool integer = false; // Number: an exact 64-bit integer
        bool escaped = false; // String: decoded from escapes, so it needs escaping when written
        uint32_t size = 0; // String: bytes; Array: elements; Object: members
        union {
            const char *str; // String
            uint32_t first; // Array, Object: index of the first child in m_kids
            int64_t i;
            double d;
        } v { nullptr };
    };
    static_assert(sizeof(Node) == 16);

    bool fail(const char *what);
    void skipSpace();
    bool parseValue(int depth);
    bool parseString(Node &node);
    bool parseNumber(Node &node);
    bool parseContainer(Index self, bool object, int depth);

    const char *m_begin = nullptr;
    const char *m_p = nullptr;
    const char *m_end = nullptr;
    std::vector<Node> m_nodes;
    std::vector<Index> m_kids;
    std::vector<Index> m_stack;
    // Decoded texts; reserved to the input size up front, so pointers into it stay valid.
    std::string m_arena;
    QString m_error;
};
