#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

// The syllable chart of Mandarin and the three text operations over it. Pure: no I/O beyond the
// decoding of bytes already read, no server, no UI language.

struct PinyinChartData {
    QStringList initials; // column order; "-" is the zero initial
    QStringList finals; // row order; "ia", "ua" and "üe" open their groups
    QHash<QString, QString> cells; // "initial|final" -> written syllable
    QHash<QString, QHash<int, QString>> tones; // syllable -> tone 1..4 -> example

    QString cell(const QString &initial, const QString &final) const { return cells.value(initial + u'|' + final); }
    QString example(const QString &syllable, int tone) const { return tones.value(syllable).value(tone); }

    // Decodes the chart file. All four keys must be present with their types (arrays for
    // initials and finals, objects for cells and tones); anything else is no data, with the
    // reason in *why.
    static std::optional<PinyinChartData> fromJson(const QByteArray &json, QString *why = nullptr);
};

// The marked vowel of `base` (a, e, i, o, u, ü) in tone 1..4, or a null QChar.
QChar toneMarkTable(QChar base, int tone);

// The syllable with the mark of tone 1..4 on its vowel; unchanged for another tone or when no
// plain lower-case vowel can carry the mark.
QString addToneMark(const QString &syllable, int tone);

// The search form of typed text: trimmed, lower case, without tone marks, "ü" for v and ü.
QString stripToneMarks(const QString &typed);

// The chart's syllables matching `query`: none for a blank query; by example characters when the
// query holds a CJK unified ideograph, else by rank (equal, prefix, inside). May be empty.
std::optional<QStringList> searchChartSyllables(const PinyinChartData &data, const QString &query);

// The finals that open a group of finals; the chart draws a stronger line before them.
bool opensFinalGroup(const QString &final);
