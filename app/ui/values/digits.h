#pragma once

#include <QString>
#include <QVariant>

// The ASCII digits 0-9 as Persian digits (U+06F0-U+06F9); everything else is kept. Returns the
// text unchanged while the Latin-digits switch is on.
QString toPersianDigits(const QString &text);

// Persian (U+06F0-U+06F9) and Arabic-Indic (U+0660-U+0669) digits as ASCII digits; everything
// else is kept.
QString toLatinDigits(const QString &text);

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
