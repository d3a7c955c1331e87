#pragma once

#include <QString>
#include <QtGlobal>

// The short text of an interval under a grade button: below one day the round key's text
// ("srs_gap_round" by default; the quiz panel and the review queue pass "srs_gap_today"), then
// 1 day, n days, 1 month, n months (days / 30, halves up) and 1 year from 365 days on.
QString srsIntervalLabel(qint64 days, const QString &roundKey = QStringLiteral("srs_gap_round"));
