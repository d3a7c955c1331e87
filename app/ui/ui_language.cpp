#include "ui/ui_language.h"

#include "ui/values/digits.h"

#include "api/api_client.h"
#include "core/pref_store.h"

#include <QJsonObject>

namespace {

const QString kLangPref = QStringLiteral("qv_lang");
const QString kLatinDigitsPref = QStringLiteral("qv_latin_digits");

struct Resolved {
    Lang lang;
    QString overlay;
};

Resolved resolve(const QString &code)
{
    if (isOverlayCode(code))
        return {Lang::en, code};
    return {langFromName(code).value_or(Lang::fa), QString()};
}

QCoro::Task<void> postSetLang(QString lang)
{
    QJsonObject body;
    body.insert(QStringLiteral("lang"), lang);
    try {
        co_await ApiClient::instance().post(QStringLiteral("set_lang"), body);
    } catch (...) {
        // The server keeps the old language until the next switch; nothing to show.
    }
}

// The client sends the code as _ui on every request; it learns it before the screens rebuild.
void tellClient()
{
    ApiClient::instance().setUiLanguage(uiLanguageCode());
}

} // namespace

void applyUiLanguageCode(const QString &code)
{
    auto &state = UiLanguageState::instance();
    const Resolved r = resolve(code);
    const bool changed = state.assignLanguage(r.lang, r.overlay);
    tellClient();
    if (changed)
        state.notifyChanged();
}

void setUiLanguageCode(const QString &code) { applyUiLanguageCode(code); }

void setUiLanguage(const QString &code)
{
    auto &state = UiLanguageState::instance();
    const Resolved r = resolve(code);
    state.assignLanguage(r.lang, r.overlay);
    tellClient();
    PrefStore::instance().setString(kLangPref, code);
    // Always notify: a screen that asked for the switch expects a rebuild even for the same code.
    state.notifyChanged();
    if (state.isSignedIn())
        postSetLang(langName(r.lang)); // runs on by itself; not awaited
}

void loadUiLanguageFromPrefs()
{
    const PrefStore &prefs = PrefStore::instance();
    applyUiLanguageCode(prefs.getString(kLangPref).value_or(QStringLiteral("fa")));
    UiLanguageState::instance().setLatinDigits(prefs.getBool(kLatinDigitsPref).value_or(false));
}

QString isolated(const QString &fragment)
{
    if (uiLang() != Lang::fa || fragment.isEmpty())
        return fragment;
    return QChar(0x2066) + fragment + QChar(0x2069);
}

QString codeText(const QString &latinCode) { return isolated(localizeDigits(latinCode)); }

QString rtlParagraph(const QString &text)
{
    if (uiLang() != Lang::fa || text.isRightToLeft())
        return text;
    // Mostly Persian letters: a Persian line. A German sentence quoting a Persian word ("Was
    // bedeutet „سیب“?") stays left to right.
    int arabic = 0;
    int other = 0;
    for (QChar c : text) {
        if (c.isLetter())
            ++(c.script() == QChar::Script_Arabic ? arabic : other);
    }
    return arabic > other ? QChar(0x200F) + text : text;
}

QString backArrow() { return uiLang() == Lang::fa ? QStringLiteral("→") : QStringLiteral("←"); }
