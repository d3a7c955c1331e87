#pragma once

#include "core/ui_language_state.h"

#include <QString>

// Applies a stored or chosen language code without touching the preferences or the server (the
// client gets the code for the _ui of its requests): zh, ar and hi become the overlay with
// English underneath; any other code the Lang of that name, Persian when none matches. Notifies
// when something changed.
void applyUiLanguageCode(const QString &code);
// Kept for the services that set the code directly; the same as applyUiLanguageCode.
void setUiLanguageCode(const QString &code);

// The user switches the UI language: applies the code, tells the client, stores it under qv_lang
// (overlay codes as they are), notifies the screens, and for a signed-in user posts set_lang with
// the Lang's name (not awaited; a failure is ignored, the next switch sends it again).
void setUiLanguage(const QString &code);

// Start-up: the language from qv_lang (missing: Persian) and the switch from qv_latin_digits.
void loadUiLanguageFromPrefs();

// A Latin fragment (a level, a code) kept in its own direction inside a Persian line; unchanged
// in the other languages.
QString isolated(const QString &fragment);
// A version, code or clock written with Latin digits ("1.4.43+155", "30:00") in the UI's digits,
// kept in its own left-to-right order inside a Persian line ("۱.۴.۴۳+۱۵۵", not "۱۵۵+۱.۴.۴۳").
QString codeText(const QString &latinCode);

// A Persian line of the app's own that opens with a Latin letter ("ı بی‌نقطه: …") laid out as a
// right-to-left paragraph: a plain label takes its direction from the first letter, and a
// left-to-right paragraph turns the Persian words' brackets the wrong way. A right-to-left mark
// goes first in Persian; other text is unchanged.
QString rtlParagraph(const QString &text);

// The arrow of a "back" text link in the reading direction: "→" in Persian (back is to the
// right), "←" in the other languages.
QString backArrow();
