#pragma once

// Small word packs for the word-game tests.

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace gamestest {

// A German word entry: id, raw word, translation; the shown word carries an article.
inline QJsonObject word(qint64 id, const QString &raw, const QString &tr, const QString &theme = QString(),
    const QString &pos = QStringLiteral("noun"))
{
    QJsonObject w {{"i", id}, {"w", QStringLiteral("das ") + raw}, {"r", raw}, {"t", tr}, {"k", pos},
        {"e", raw + QStringLiteral(" ist hier.")}, {"et", tr + QStringLiteral(" is here.")}};
    if (!theme.isEmpty())
        w.insert("th", theme);
    return w;
}

// Letters-only raw words of 4 to 6 letters, distinct for each n.
inline QString rawWord(int n)
{
    static const char *syll[] = {"ka", "lo", "mi", "ne", "ru", "ta", "be", "so", "di", "fu"};
    QString s = QString::fromLatin1(syll[n % 10]) + QString::fromLatin1(syll[(n / 10) % 10]);
    if (n >= 100)
        s += QString::fromLatin1(syll[(n / 100) % 10]);
    s[0] = s[0].toUpper();
    return s;
}

// A pack of n plain words (ids 1..n).
inline QJsonObject pack(int n, const QString &level = QStringLiteral("A1"), const QString &lang = QStringLiteral("de"))
{
    QJsonArray words;
    for (int k = 1; k <= n; ++k)
        words.append(word(k, rawWord(k), QStringLiteral("tr%1").arg(k)));
    return QJsonObject {{"lang", lang}, {"level", level}, {"version", "v1"}, {"words", words}};
}

// A Connections pack: themes with family names and four or more words each.
inline QJsonObject themedPack(const QList<QPair<QString, QString>> &themeFamilies, int perTheme = 4)
{
    QJsonArray words;
    QJsonObject themes;
    int id = 1;
    for (const auto &[key, family] : themeFamilies) {
        themes.insert(key, QJsonArray {family, key + "-label", key + "-label"});
        for (int k = 0; k < perTheme; ++k, ++id)
            words.append(word(id, rawWord(id), QStringLiteral("tr%1").arg(id), key));
    }
    return QJsonObject {{"lang", "de"}, {"level", "A1"}, {"version", "v1"}, {"words", words}, {"themes", themes}};
}

} // namespace gamestest
