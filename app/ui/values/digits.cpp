/*
 * Writes numbers, sizes, percentages and durations the way the UI language shows them. Most
 * helpers build Latin text first and pass it to toPersianDigits, the one place here that checks
 * the Latin-digits switch. With that switch on, Persian output therefore keeps its own units,
 * percent sign and decimal separator around Latin digits. Returned texts are plain strings, so
 * they must be built again after a language or switch change.
 */
#include "ui/values/digits.h"

#include "ui/texts/text_lookup.h"
#include "ui/ui_language.h"

#include <QLocale>
#include <algorithm>

QString toPersianDigits(const QString &text)
{
    if (UiLanguageState::instance().latinDigits())
        return text;
    // Surrogate halves are never ASCII digits, so a walk over UTF-16 units is a walk over code points.
    QString out = text;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9')
            c = QChar(char16_t(0x06F0 + (u - u'0')));
    }
    return out;
}

QString toLatinDigits(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        if (u >= 0x06F0 && u <= 0x06F9)
            c = QChar(char16_t(u'0' + (u - 0x06F0)));
        else if (u >= 0x0660 && u <= 0x0669)
            c = QChar(char16_t(u'0' + (u - 0x0660)));
    }
    return out;
}

QString localizeLooseDigits(const QString &text)
{
    if (uiLang() != Lang::fa)
        return text;
    // The range check lets callers ask about the positions just before the text and just after it,
    // which count as no letter.
    const auto isLatinLetter = [&](qsizetype i) {
        return i >= 0 && i < text.size() && text.at(i).isLetter() && text.at(i).script() == QChar::Script_Latin;
    };
    const auto isDigit = [&](qsizetype i) { return text.at(i).unicode() >= u'0' && text.at(i).unicode() <= u'9'; };
    // Runs are found in text and replaced in out at the same offsets, which works because each
    // digit is swapped for exactly one character. In "A1 - 12" the 1 touches a Latin letter and
    // stays, while 12 is converted.
    QString out = text;
    for (qsizetype i = 0; i < text.size();) {
        if (!isDigit(i)) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < text.size() && isDigit(end))
            ++end;
        if (!isLatinLetter(i - 1) && !isLatinLetter(end))
            out.replace(i, end - i, toPersianDigits(text.mid(i, end - i)));
        i = end;
    }
    return out;
}

bool isNumberVariant(const QVariant &value)
{
    // The stored type decides, not the content: a string holding "5" or a bool is not a number
    // here.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

QString valueText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // The shortest form that reads back as the same double: 0.5 gives "0.5" and 3.0 gives "3".
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    default:
        return value.toString();
    }
}

QString localizeDigits(const QVariant &value)
{
    const QString text = valueText(value);
    return uiLang() == Lang::fa ? toPersianDigits(text) : text;
}

QString twoDigits(int n)
{
    // Two is a minimum width: 7 gives "07", while 123 keeps its three digits.
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString localNumber(double value, int maxDecimals)
{
    QString text = QString::number(value, 'f', qMax(0, maxDecimals));
    // Zeros are trimmed only behind a point; without this check 100 at zero decimals would shrink
    // to "1". With one decimal, 3.0 goes from "3.0" through "3." to "3".
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    // A small negative value can round to zero and keep its sign: -0.04 at one decimal becomes
    // "-0.0", then "-0" after trimming.
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return localizeNumberText(text);
}

QString localizeNumberText(const QString &latinText)
{
    if (uiLang() != Lang::fa)
        return latinText;
    QString text = latinText;
    // Starts at the second character and stops before the last, so both neighbours exist. A point
    // that ends a sentence stays, but each point of "1.4.43" would change, so version texts need
    // localizeDigits instead.
    for (qsizetype i = 1; i + 1 < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('.') && text.at(i - 1).isDigit() && text.at(i + 1).isDigit())
            text[i] = QChar(0x066B);
    }
    return toPersianDigits(text);
}

QString byteSizeText(qint64 bytes, Lang lang)
{
    constexpr qint64 gib = 1073741824;
    constexpr qint64 mib = 1048576;
    // Rounds halves away from zero: 2.5 gives 3.
    const auto round = [](double v) { return qint64(v < 0 ? v - 0.5 : v + 0.5); };
    QString number;
    const char *unit = nullptr;
    if (bytes >= gib) {
        number = QString::number(double(bytes) / double(gib), 'f', 1);
        unit = "GB";
    } else if (bytes < mib) {
        // The floor of 1 keeps an empty or tiny file from showing as 0 KB. The unit is chosen
        // before rounding, so 1048575 bytes reads "1024 KB", not "1 MB".
        number = QString::number(std::max<qint64>(1, round(double(bytes) / 1024.0)));
        unit = "KB";
    } else {
        number = QString::number(round(double(bytes) / double(mib)));
        unit = "MB";
    }
    if (lang != Lang::fa)
        return number + QLatin1Char(' ') + QLatin1String(unit);
    const QString word = qstrcmp(unit, "GB") == 0 ? QStringLiteral("گیگابایت")
        : qstrcmp(unit, "MB") == 0                ? QStringLiteral("مگابایت")
                                                  : QStringLiteral("کیلوبایت");
    // Only the GB branch produces a decimal point; for KB and MB this changes nothing.
    number.replace(QLatin1Char('.'), QChar(0x066B));
    return toPersianDigits(number) + QLatin1Char(' ') + word;
}

QString byteSizeText(qint64 bytes) { return byteSizeText(bytes, uiLang()); }

QString percentSign()
{
    return uiLang() == Lang::fa ? QStringLiteral("\u066A") : QStringLiteral("%");
}

QString percentText(const QVariant &value)
{
    return localizeDigits(value) + percentSign();
}

QString secondsText(qint64 seconds)
{
    return uiLang() == Lang::fa ? toPersianDigits(QString::number(seconds)) + QStringLiteral(" ثانیه")
                                : QString::number(seconds) + QStringLiteral(" s");
}

QString countOfTotal(qint64 n, qint64 total)
{
    // Both numbers are passed by name, so the text entry decides their order and the words around
    // them.
    return textFor(QStringLiteral("count_of_total"), {{QStringLiteral("n"), n}, {QStringLiteral("total"), total}});
}

QString countOfTotal(const QVariant &n, const QVariant &total)
{
    return textFor(QStringLiteral("count_of_total"), {{QStringLiteral("n"), n}, {QStringLiteral("total"), total}});
}
