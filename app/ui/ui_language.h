#pragma once

#include <QString>

// The UI language code in use ("fa", "en", "de"; "zh", "ar", "hi" are overlays over English).
// The text lookup owns the full rules; services that only need the code read it here.
QString uiLanguageCode();
void setUiLanguageCode(const QString &code);
