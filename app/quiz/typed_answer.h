#pragma once

#include <QString>

struct Question;

// A typed answer in the form it is compared in: trimmed, full-width Chinese punctuation as ASCII,
// lower case, white space runs as one space; in a text with Han characters all spaces and
// punctuation removed; trailing punctuation and spaces dropped.
QString normalizeTypedAnswer(const QString &text);

// True when the typed text matches one of the question's accepted answers ("a|b|c"); a word-order
// question without accepted answers is judged against its German sentence. Lives here rather than
// on Question so the database record stays free of quiz rules.
bool acceptsTypedAnswer(const Question &question, const QString &typed);
