#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The three full UI languages, in table-slot order (fa 0, en 1, de 2). Chinese, Arabic and Hindi
// are overlays shown over English.
enum class Lang { fa = 0, en = 1, de = 2 };

inline int langIndex(Lang lang)
{
    return int(lang);
}
QString langName(Lang lang);
// The Lang of that name ("fa", "en", "de"), or none.
std::optional<Lang> langFromName(const QString &name);
// "zh", "ar", "hi".
bool isOverlayCode(const QString &code);

// The process-wide language state that the text lookup reads on every call: the UI Lang, the
// overlay code ("" or zh/ar/hi), the learned language's code ("de" until set) and the
// Latin-digits switch. A ground value: the app state loads and follows it, the text lookup and
// the screens read it; every setter that changes something emits changed(), which screens listen
// to for a rebuild. Switching the language goes through ui_language.h, which also tells the
// server client (ApiClient::setUiLanguage).
class UiLanguageState : public QObject {
    Q_OBJECT
public:
    static UiLanguageState &instance();

    Lang lang() const { return m_lang; }
    QString overlayCode() const { return m_overlay; }
    QString learnLangCode() const { return m_learnLang; }
    bool latinDigits() const { return m_latinDigits; }

    void setLang(Lang lang);
    // Anything but zh, ar or hi clears the overlay.
    void setOverlayCode(const QString &code);
    // An empty code counts as "de".
    void setLearnLangCode(const QString &code);
    void setLatinDigits(bool on);
    // Sets the Lang and the overlay together without notifying; true when either changed. For a
    // switch that must finish its other steps before the screens rebuild.
    bool assignLanguage(Lang lang, const QString &overlayCode);
    void notifyChanged() { Q_EMIT changed(); }

    // Whether a user is signed in, for the set_lang call after a switch. Until the app state
    // installs its own check (a user record and a session token), a session token held by
    // ApiClient counts; that default asks the server client, so it is defined above it, in
    // state/ui_language_sign_in.cpp.
    void setSignedInCheck(std::function<bool()> check) { m_signedIn = std::move(check); }
    bool isSignedIn() const;

    // Back to the start values (fa, no overlay, learning German, Persian digits, default check).
    void resetForTest();

Q_SIGNALS:
    void changed();

private:
    UiLanguageState() = default;

    Lang m_lang = Lang::fa;
    QString m_overlay;
    QString m_learnLang = QStringLiteral("de");
    bool m_latinDigits = false;
    std::function<bool()> m_signedIn;
};

// Shortcuts for the lookup's hot path.
inline Lang uiLang()
{
    return UiLanguageState::instance().lang();
}

// The active overlay code when there is one, else the Lang's name: what the server receives as _ui.
QString uiLanguageCode();
