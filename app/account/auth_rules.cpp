#include "account/auth_rules.h"

#include <QRegularExpression>
#include <algorithm>
#include <vector>

bool isLatinName(const QString &name)
{
    static const QRegularExpression latin(
        QStringLiteral("^[\\p{Latin}\\p{M}0-9 .'_-]+$"), QRegularExpression::UseUnicodePropertiesOption);
    return latin.match(name).hasMatch();
}

const QList<QPair<QString, std::optional<QString>>> &knownMailProviders()
{
    static const QList<QPair<QString, std::optional<QString>>> providers = {
        { QStringLiteral("gmail"), QStringLiteral("com") },
        { QStringLiteral("googlemail"), QStringLiteral("com") },
        { QStringLiteral("icloud"), QStringLiteral("com") },
        { QStringLiteral("ymail"), QStringLiteral("com") },
        { QStringLiteral("yahoo"), std::nullopt },
        { QStringLiteral("hotmail"), std::nullopt },
        { QStringLiteral("outlook"), std::nullopt },
        { QStringLiteral("protonmail"), std::nullopt },
    };
    return providers;
}

const QStringList &providerLikeNames()
{
    static const QStringList names
        = { QStringLiteral("mail"), QStringLiteral("email"), QStringLiteral("gmx"), QStringLiteral("aol"),
              QStringLiteral("posteo"), QStringLiteral("mailbox"), QStringLiteral("yandex"), QStringLiteral("web") };
    return names;
}

const QStringList &comEndingTypos()
{
    static const QStringList endings = {
        QStringLiteral("con"),
        QStringLiteral("cm"),
        QStringLiteral("comm"),
        QStringLiteral("coms"),
        QStringLiteral("comj"),
        QStringLiteral("cpm"),
        QStringLiteral("vom"),
        QStringLiteral("xom"),
        QStringLiteral("om"),
        QStringLiteral("cim"),
        QStringLiteral("clm"),
        QStringLiteral("ocm"),
        QStringLiteral("cmo"),
        QStringLiteral("comn"),
        QStringLiteral("mph"),
    };
    return endings;
}

int editDistance(const QString &a, const QString &b)
{
    const qsizetype n = a.size(), m = b.size();
    std::vector<std::vector<int>> d(size_t(n + 1), std::vector<int>(size_t(m + 1)));
    for (qsizetype i = 0; i <= n; ++i)
        d[size_t(i)][0] = int(i);
    for (qsizetype j = 0; j <= m; ++j)
        d[0][size_t(j)] = int(j);
    for (qsizetype i = 1; i <= n; ++i) {
        for (qsizetype j = 1; j <= m; ++j) {
            const size_t r = size_t(i), c = size_t(j);
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[r][c] = std::min({ d[r - 1][c] + 1, d[r][c - 1] + 1, d[r - 1][c - 1] + cost });
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[r][c] = std::min(d[r][c], d[r - 2][c - 2] + 1);
        }
    }
    return d[size_t(n)][size_t(m)];
}

std::optional<QString> emailTypoFix(const QString &email)
{
    const QString address = email.trimmed().toLower();
    const qsizetype at = address.lastIndexOf(QLatin1Char('@'));
    if (at <= 0)
        return std::nullopt;
    QString local = address.left(at);
    const QString domain = address.mid(at + 1);
    const qsizetype dot = domain.indexOf(QLatin1Char('.'));
    if (dot <= 0 || dot == domain.size() - 1)
        return std::nullopt;
    const QString name = domain.left(dot);
    QString ending = domain.mid(dot + 1);

    // A provider the name ends with: what stands before it was typed into the wrong half.
    std::optional<qsizetype> provider;
    const auto &providers = knownMailProviders();
    for (qsizetype i = 0; i < providers.size(); ++i) {
        const QString &known = providers.at(i).first;
        if (known != name && name.endsWith(known)) {
            local += name.left(name.size() - known.size());
            provider = i;
            break;
        }
    }
    if (!provider) {
        for (qsizetype i = 0; i < providers.size(); ++i) {
            if (providers.at(i).first == name)
                provider = i;
        }
    }

    // A near miss: one slip for the short names, two for the longer ones.
    if (!provider && name.size() >= 4 && !providerLikeNames().contains(name)) {
        int best = 0;
        for (qsizetype i = 0; i < providers.size(); ++i) {
            const QString &known = providers.at(i).first;
            const int distance = editDistance(name, known);
            const int allowed = known.size() >= 6 ? 2 : 1;
            if (distance <= allowed && (!provider || distance < best)) {
                provider = i;
                best = distance;
            }
        }
    }

    if (comEndingTypos().contains(ending))
        ending = QStringLiteral("com");
    if (provider && providers.at(*provider).second)
        ending = *providers.at(*provider).second;
    if (provider && providers.at(*provider).first == QLatin1String("gmail") && local.startsWith(QLatin1String("www.")))
        local.remove(0, 4);

    const QString suggestion
        = local + QLatin1Char('@') + (provider ? providers.at(*provider).first : name) + QLatin1Char('.') + ending;
    if (suggestion == address)
        return std::nullopt;
    return suggestion;
}
