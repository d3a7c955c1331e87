/*
 * Converts Chinese text to pinyin with a table read from an app resource. The first lookup loads
 * the table into a function-local static, which is only read afterwards. textToPinyin splits a
 * prompt into particles, Han runs and everything else, and hands each run to hanToPinyin, which
 * looks up its characters one by one.
 */
#include "ui/values/pinyin_text.h"

#include <QChar>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>

namespace {

struct PinyinTable {
    QHash<char32_t, QString> readings;
};

// Each line holds a code point in hexadecimal, a tab and the reading. When the resource cannot be
// opened the table stays empty, and characters then come out as written.
PinyinTable loadPinyinTable()
{
    PinyinTable table;
    QFile file(QStringLiteral(":/pinyin/kmandarin.tsv"));
    if (!file.open(QIODevice::ReadOnly))
        return table;
    const QByteArray data = file.readAll();
    table.readings.reserve(45000);
    qsizetype start = 0;
    while (start < data.size()) {
        qsizetype end = data.indexOf('\n', start);
        // The last line may lack its line break.
        if (end < 0)
            end = data.size();
        const qsizetype tab = data.indexOf('\t', start);
        // The search for the tab can run on into a later line, so a tab at or past the end means
        // this line has none, and it is skipped.
        if (tab > start && tab < end) {
            bool ok = false;
            const uint cp = QByteArrayView(data.constData() + start, tab - start).toUInt(&ok, 16);
            if (ok)
                table.readings.insert(char32_t(cp), QString::fromUtf8(data.constData() + tab + 1, end - tab - 1));
        }
        start = end + 1;
    }
    return table;
}

const PinyinTable &pinyinTable()
{
    static const PinyinTable table = loadPinyinTable();
    return table;
}

std::optional<QString> pinyinParticle(char32_t c)
{
    switch (c) {
    case U'们':
        return QStringLiteral("men");
    case U'吗':
        return QStringLiteral("ma");
    case U'呢':
        return QStringLiteral("ne");
    case U'吧':
        return QStringLiteral("ba");
    case U'的':
        return QStringLiteral("de");
    case U'么':
        return QStringLiteral("me");
    default:
        return std::nullopt;
    }
}

bool pinyinIsHan(char32_t c)
{
    return QChar::script(c) == QChar::Script_Han;
}

} // namespace

int pinyinTableSize()
{
    return int(pinyinTable().readings.size());
}

std::optional<QString> pinyinReadingOf(char32_t character)
{
    const auto &readings = pinyinTable().readings;
    const auto it = readings.constFind(character);
    if (it == readings.constEnd())
        return std::nullopt;
    return *it;
}

QString hanToPinyin(const QString &han)
{
    QStringList syllables;
    for (const char32_t c : han.toUcs4()) {
        if (const std::optional<QString> reading = pinyinReadingOf(c))
            syllables << *reading;
        else
            syllables << QString::fromUcs4(&c, 1);
    }
    return syllables.join(QLatin1Char(' '));
}

QString textToPinyin(const QString &text)
{
    QString result;
    QString run;
    // Writes out the collected Han run. It must be called before anything else is appended to
    // result, or the run would land after the text that follows it.
    const auto flush = [&result, &run] {
        if (run.isEmpty())
            return;
        if (!result.isEmpty())
            result += QLatin1Char(' ');
        result += hanToPinyin(run).trimmed();
        run.clear();
    };
    for (const char32_t c : text.toUcs4()) {
        // Particles are Han characters too, so they are tested before the Han check; otherwise
        // they would join the run and take the table's reading. With the readings nǐ and hǎo,
        // "你好吗?" gives "nǐ hǎo", then "nǐ hǎo ma", then "nǐ hǎo ma?".
        if (const std::optional<QString> particle = pinyinParticle(c)) {
            flush();
            if (!result.isEmpty() && !result.endsWith(QLatin1Char(' ')))
                result += QLatin1Char(' ');
            result += *particle;
        } else if (pinyinIsHan(c)) {
            run += QString::fromUcs4(&c, 1);
        } else {
            flush();
            result += QString::fromUcs4(&c, 1);
        }
    }
    // A text that ends in Han characters still has its last run waiting here.
    flush();
    // A run after a written space gets a second one from flush, which is joined here.
    static const QRegularExpression spaces(QStringLiteral(" {2,}"));
    result.replace(spaces, QStringLiteral(" "));
    return result.trimmed();
}
