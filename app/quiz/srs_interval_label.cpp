/*
 * Maps an interval to one text by checking ranges from short to long; the year check precedes the
 * month rounding, which so sees only 30 to 364 days.
 */
#include "quiz/srs_interval_label.h"

#include "ui/texts/text_lookup.h"

QString srsIntervalLabel(qint64 days, const QString &roundKey)
{
    if (days < 1)
        return textFor(roundKey);
    if (days == 1)
        return textFor(QStringLiteral("srs_gap_day1"));
    if (days < 30)
        return textFor(QStringLiteral("srs_gap_days"), { { QStringLiteral("n"), days } });
    if (days >= 365)
        return textFor(QStringLiteral("srs_gap_year"));
    // 44 days give 59 / 30 = 1, 45 days give 2.
    const qint64 months = (days + 15) / 30; // nearest whole month, halves up
    if (months == 1)
        return textFor(QStringLiteral("srs_gap_month1"));
    return textFor(QStringLiteral("srs_gap_months"), { { QStringLiteral("n"), months } });
}
