#pragma once

#include "ui/texts/text_lookup.h"

#include <QString>

// Fills every {name} of word characters in an already looked-up text from args: the argument's
// text (numbers in Persian digits in a Persian UI), or nothing when args has no such name. Unlike
// textFor's own filling, an unknown placeholder never stays in the text.
QString fillPlaceholders(const QString &text, const TextArgs &args);
