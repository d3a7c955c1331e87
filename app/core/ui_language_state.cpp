/*
 * Keeps the process-wide language state and converts the three full languages to and from their
 * codes. A setter compares the value it would store with the current one and emits changed() only
 * on a difference. assignLanguage() stores silently, which leaves the signal to its caller through
 * notifyChanged().
 */
#include "core/ui_language_state.h"

QString langName(Lang lang)
{
    switch (lang) {
    case Lang::fa:
        return QStringLiteral("fa");
    case Lang::en:
        return QStringLiteral("en");
    case Lang::de:
        return QStringLiteral("de");
    }
    return QStringLiteral("fa");
}

std::optional<Lang> langFromName(const QString &name)
{
    if (name == QLatin1String("fa"))
        return Lang::fa;
    if (name == QLatin1String("en"))
        return Lang::en;
    if (name == QLatin1String("de"))
        return Lang::de;
    return std::nullopt;
}

bool isOverlayCode(const QString &code)
{
    return code == QLatin1String("zh") || code == QLatin1String("ar") || code == QLatin1String("hi");
}

UiLanguageState &UiLanguageState::instance()
{
    static UiLanguageState state;
    return state;
}

void UiLanguageState::setLang(Lang lang)
{
    if (m_lang == lang)
        return;
    m_lang = lang;
    Q_EMIT changed();
}

void UiLanguageState::setOverlayCode(const QString &code)
{
    // Normalised before the comparison: with no overlay active, an unsupported code such as "tr"
    // becomes empty, equals the stored value and emits nothing.
    const QString overlay = isOverlayCode(code) ? code : QString();
    if (m_overlay == overlay)
        return;
    m_overlay = overlay;
    Q_EMIT changed();
}

void UiLanguageState::setLearnLangCode(const QString &code)
{
    const QString value = code.isEmpty() ? QStringLiteral("de") : code;
    if (m_learnLang == value)
        return;
    m_learnLang = value;
    Q_EMIT changed();
}

void UiLanguageState::setLatinDigits(bool on)
{
    if (m_latinDigits == on)
        return;
    m_latinDigits = on;
    Q_EMIT changed();
}

bool UiLanguageState::assignLanguage(Lang lang, const QString &overlayCode)
{
    const QString overlay = isOverlayCode(overlayCode) ? overlayCode : QString();
    if (m_lang == lang && m_overlay == overlay)
        return false;
    // Both fields change before anyone is notified, so no listener sees the new Lang beside the
    // old overlay.
    m_lang = lang;
    m_overlay = overlay;
    return true;
}

// Emits nothing, so listeners keep showing the earlier state.
void UiLanguageState::resetForTest()
{
    m_lang = Lang::fa;
    m_overlay.clear();
    m_learnLang = QStringLiteral("de");
    m_latinDigits = false;
    m_signedIn = {};
}

QString uiLanguageCode()
{
    const auto &state = UiLanguageState::instance();
    // The overlay wins: Lang en with overlay "zh" gives "zh".
    return state.overlayCode().isEmpty() ? langName(state.lang()) : state.overlayCode();
}
