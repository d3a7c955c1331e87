#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The three full UI languages, in table-slot order (fa 0, en 1, de 2). Chinese, Arabic and Hindi
// are overlays shown over English.
enum class Lang { fa = 0, en = 1, de = 2 };

inline int langIndex(Lang lang) { return int(lang); }
QString langName(Lang lang);
// The Lang of that name ("fa", "en", "de"), or none.
std::optional<Lang> langFromName(const QString &name);
// "zh", "ar", "hi".
bool isOverlayCode(const QString &code);

// The process-wide language state that the text lookup reads on every call: the UI Lang, the
// overlay code ("" or zh/ar/hi), the learned language's code ("de" until set) and the
// Latin-digits switch. Until AppState takes ownership of these values it lives here; every
// setter that changes something emits changed(), which screens listen to for a rebuild.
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
    // ApiClient counts.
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
inline Lang uiLang() { return UiLanguageState::instance().lang(); }

// The active overlay code when there is one, else the Lang's name: what the server receives as _ui.
QString uiLanguageCode();

// Applies a stored or chosen language code without touching the preferences or the server (the
// client reads uiLanguageCode() for _ui on every request): zh, ar and hi become the overlay with English underneath; any
// other code the Lang of that name, Persian when none matches. Notifies when something changed.
void applyUiLanguageCode(const QString &code);
// Kept for the services that set the code directly; the same as applyUiLanguageCode.
void setUiLanguageCode(const QString &code);

// The user switches the UI language: applies the code, stores it under qv_lang (overlay codes as
// they are), notifies the screens, and for a signed-in user posts set_lang with the Lang's name
// (not awaited; a failure is ignored, the next switch sends it again).
void setUiLanguage(const QString &code);

// Start-up: the language from qv_lang (missing: Persian) and the switch from qv_latin_digits.
void loadUiLanguageFromPrefs();
