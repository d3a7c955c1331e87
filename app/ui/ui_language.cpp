#include "ui/ui_language.h"

namespace {

QString &current()
{
    static QString code = QStringLiteral("fa");
    return code;
}

} // namespace

QString uiLanguageCode() { return current(); }
void setUiLanguageCode(const QString &code) { current() = code; }
