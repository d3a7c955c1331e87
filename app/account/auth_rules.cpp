#include "account/auth_rules.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <vector>

namespace {

const QStringList &knownDomains()
{
    static const QStringList domains = {
        QStringLiteral("gmail.com"),   QStringLiteral("yahoo.com"),      QStringLiteral("hotmail.com"),
        QStringLiteral("outlook.com"), QStringLiteral("icloud.com"),     QStringLiteral("live.com"),
        QStringLiteral("aol.com"),     QStringLiteral("protonmail.com"), QStringLiteral("gmx.de"),
        QStringLiteral("gmx.net"),     QStringLiteral("web.de"),         QStringLiteral("t-online.de"),
        QStringLiteral("yandex.com"),  QStringLiteral("mail.ru"),        QStringLiteral("yahoo.de"),
        QStringLiteral("hotmail.de"),  QStringLiteral("googlemail.com"), QStringLiteral("me.com"),
    };
    return domains;
}

// Edits between two texts, a swap of two neighbouring letters counting as one slip.
int editDistance(const QString &a, const QString &b)
{
    const int n = int(a.size()), m = int(b.size());
    std::vector<std::vector<int>> d(n + 1, std::vector<int>(m + 1));
    for (int i = 0; i <= n; ++i)
        d[i][0] = i;
    for (int j = 0; j <= m; ++j)
        d[0][j] = j;
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= m; ++j) {
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[n][m];
}

} // namespace

std::optional<QString> emailTypoFix(const QString &email)
{
    const QString trimmed = email.trimmed().toLower();
    const int at = trimmed.lastIndexOf(QLatin1Char('@'));
    if (at <= 0 || at == trimmed.size() - 1)
        return std::nullopt;
    const QString local = trimmed.left(at);
    const QString domain = trimmed.mid(at + 1);
    if (knownDomains().contains(domain))
        return std::nullopt;

    QString best;
    int bestDistance = 3;
    for (const QString &known : knownDomains()) {
        const int d = editDistance(domain, known);
        if (d < bestDistance) {
            bestDistance = d;
            best = known;
        }
    }
    // Short domains are close to many others; only a single slip counts there.
    if (!best.isEmpty() && (bestDistance == 1 || (bestDistance == 2 && domain.size() >= 8)))
        return local + QLatin1Char('@') + best;

    static const QRegularExpression badCom(QStringLiteral("\\.(con|cmo|ocm|vom|xom|comm|cm|om|co,|c0m)$"));
    const auto m = badCom.match(domain);
    if (m.hasMatch())
        return local + QLatin1Char('@') + domain.left(m.capturedStart()) + QStringLiteral(".com");
    return std::nullopt;
}

bool isLatinName(const QString &name)
{
    static const QRegularExpression latin(QStringLiteral("^[\\p{Latin}\\p{M}0-9 .'_-]+$"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    return latin.match(name).hasMatch();
}
