#pragma once

#include "core/ui_language_state.h"

#include <QString>
#include <QVariant>

// The ASCII digits 0-9 as Persian digits (U+06F0-U+06F9); everything else is kept. Returns the
// text unchanged while the Latin-digits switch is on.
QString toPersianDigits(const QString &text);

// Persian (U+06F0-U+06F9) and Arabic-Indic (U+0660-U+0669) digits as ASCII digits; everything
// else is kept.
QString toLatinDigits(const QString &text);

// A text written for the Persian interface with Latin digits in it (a server title such as
// "نوشتن A1 – نمونه‌ی 1"): in Persian, each run of digits that touches no Latin letter becomes
// Persian digits; "A1", "B2" and "mp3" keep theirs, as level and file names do in Persian too.
QString localizeLooseDigits(const QString &text);

// A value as text (numbers in their shortest decimal form, null as ""), in Persian digits when the
// UI language is Persian.
QString localizeDigits(const QVariant &value);

// The text a value fills a placeholder with: numbers in their shortest decimal form, a null value
// as the empty string, anything else its own text.
QString valueText(const QVariant &value);
// True for the numeric variant types (integers of any width, floating point).
bool isNumberVariant(const QVariant &value);

// A number below 100 written with two Latin digits, a leading zero where needed ("09").
QString twoDigits(int n);

// A number with at most maxDecimals decimals (trailing zeros dropped), in Persian digits with the
// Persian decimal separator when the UI language is Persian: "۰٫۷", "0.7".
QString localNumber(double value, int maxDecimals = 1);
// "n of total" in the UI language ("۳ از ۵", "3 of 5", "3 von 5"): a count of a total, never a
// slash fraction, which reads as a date or a division.
QString countOfTotal(qint64 n, qint64 total);
// The same for values read from a record (numbers in their shortest decimal form).
QString countOfTotal(const QVariant &n, const QVariant &total);
// A number written with Latin digits and a "." ("0.75×", "1.5") as the UI language writes it: in
// Persian, Persian digits and the Persian decimal separator between digits.
QString localizeNumberText(const QString &latinText);
// A size in bytes in the largest fitting unit, KB at least ("1 KB", "24 MB", "1.5 GB"); in Persian
// with the unit as a word ("۲۴ مگابایت").
QString byteSizeText(qint64 bytes);
QString byteSizeText(qint64 bytes, Lang lang);
// "٪" in Persian, "%" otherwise.
QString percentSign();
// A value as a percentage in the UI language: "۸۸٪" (digits, then the Arabic percent sign, which
// then stands on the number's left as Persian places it), "88%".
QString percentText(const QVariant &value);
// A duration in whole seconds: "۱۲ ثانیه", "12 s".
QString secondsText(qint64 seconds);
