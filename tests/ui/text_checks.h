#pragma once

// Small helpers of the checks over the shipped text tables: placeholder names, and failure lists
// short enough to read in a test log.

#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

namespace textcheck {

// The names of a text's {name} placeholders.
inline QSet<QString> placeholdersIn(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("\\{([A-Za-z0-9_]+)\\}"));
    QSet<QString> out;
    for (auto it = re.globalMatch(text); it.hasNext();)
        out.insert(it.next().captured(1));
    return out;
}

inline QString setText(const QSet<QString> &s)
{
    QStringList l(s.begin(), s.end());
    l.sort();
    return QLatin1Char('{') + l.join(QLatin1Char(',')) + QLatin1Char('}');
}

// The first failures, one a line.
inline QString report(const QStringList &failures)
{
    QString out = QLatin1Char('\n') + failures.mid(0, 60).join(QLatin1Char('\n'));
    if (failures.size() > 60)
        out += QStringLiteral("\n... (%1 in all)").arg(failures.size());
    return out;
}

inline QString listSome(const QStringList &items, int max = 15)
{
    QStringList shown = items.mid(0, max);
    QString out = shown.join(QStringLiteral(", "));
    if (items.size() > max)
        out += QStringLiteral(" ... (%1 in all)").arg(items.size());
    return out;
}

} // namespace textcheck
