/*
 * Turns a text key into the string a screen shows. A lookup asks the active overlay first, then
 * the tables for a row in the wanted Lang, and fills the placeholders last; a main-table row also
 * gets the learned language's name where it says German. The misc and chat lookups try a table of
 * their own and hand over to lookupText when it has no row. UI language, overlay and learned
 * language are read from UiLanguageState on every call and no finished text is cached, so a
 * language change shows with the next lookup.
 */
#include "ui/texts/text_lookup.h"

#include "ui/texts/fill_placeholders.h"
#include "ui/texts/text_tables.h"
#include "ui/values/digits.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

// 0 zh, 1 en, 2 for any other learned language (tr).
int learnLangIndex(const QString &code)
{
    // The result indexes the three-name arrays of the swap functions. Callers rule German out
    // first through learningGerman, because "de" would fall through to 2 and read as Turkish.
    if (code == QLatin1String("zh"))
        return 0;
    if (code == QLatin1String("en"))
        return 1;
    return 2;
}

bool learningGerman(const QString &code) { return code == QLatin1String("de"); }

QString variantKey(const QString &key, const QString &learnLang) { return key + QLatin1String("__") + learnLang; }

// Only ASCII digits, dots and commas: a number that came as text.
bool looksNumeric(const QString &s)
{
    // The loop below would accept an empty text, so it is refused here. "1,250.5" passes; "-3" and
    // "12%" do not and keep their digits as written.
    if (s.isEmpty())
        return false;
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        if (!((u >= u'0' && u <= u'9') || u == u'.' || u == u','))
            return false;
    }
    return true;
}

QString argumentText(const QVariant &value, bool persianDigits)
{
    const QString text = valueText(value);
    if (!persianDigits)
        return text;
    // A string is converted only when it is a number as a whole, so a name such as "Sara2" keeps
    // its Latin digit in a Persian text.
    if (isNumberVariant(value) || (value.typeId() == QMetaType::QString && looksNumeric(text)))
        return toPersianDigits(text);
    return text;
}

// One pass over the template: an argument's text (a learner's or the server's words) goes in as it
// is and is never searched for placeholders itself. A name given twice fills with its first value.
QString fillPlaceholders(const QString &text, const TextArgs &args, bool persianDigits)
{
    // Without arguments the text comes back untouched, with its placeholders still visible; the
    // two-argument overload would remove them.
    if (args.isEmpty() || !text.contains(QLatin1Char('{')))
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype done = 0;
    qsizetype open = text.indexOf(QLatin1Char('{'));
    while (open >= 0) {
        const qsizetype close = text.indexOf(QLatin1Char('}'), open + 1);
        // An opening brace that is never closed ends the scan, and the rest of the text is
        // appended as it stands.
        if (close < 0)
            break;
        const QStringView name = QStringView(text).mid(open + 1, close - open - 1);
        const auto arg = std::find_if(args.begin(), args.end(), [&name](const auto &a) { return a.first == name; });
        if (arg == args.end()) {
            // Not a placeholder here; a later brace may start one ("{{n}").
            open = text.indexOf(QLatin1Char('{'), open + 1);
            continue;
        }
        // done moves only past a filled placeholder, so an unknown one is copied out with the text
        // around it: "{x} {n}" with n = 5 becomes "{x} 5".
        out += QStringView(text).mid(done, open - done);
        out += argumentText(arg->second, persianDigits);
        done = close + 1;
        open = text.indexOf(QLatin1Char('{'), done);
    }
    out += QStringView(text).mid(done);
    return out;
}

QString swapGermanWord(const QString &text, int i)
{
    // The second group keeps the case ending, which fits the new name as well: "deutschen" becomes
    // "englischen", the small d giving the lower-case name. The closing word boundary leaves
    // "Deutschland" alone.
    static const QRegularExpression re(QStringLiteral("\\b(D|d)eutsch(e[nmrs]?)?\\b"));
    static const QString names[3] = {QStringLiteral("Chinesisch"), QStringLiteral("Englisch"), QStringLiteral("Türkisch")};
    if (!text.contains(QLatin1String("eutsch")))
        return text;
    QString out;
    qsizetype last = 0;
    auto it = re.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(text).mid(last, m.capturedStart() - last);
        out += m.captured(1) == QLatin1String("d") ? names[i].toLower() : names[i];
        out += m.captured(2);
        last = m.capturedEnd();
    }
    out += QStringView(text).mid(last);
    return out;
}

QString swapEnglishWord(QString text, int i)
{
    static const QRegularExpression article(QStringLiteral("\\ba German\\b"));
    static const QRegularExpression word(QStringLiteral("\\bGerman\\b"));
    static const QString withArticle[3] = {QStringLiteral("a Chinese"), QStringLiteral("an English"), QStringLiteral("a Turkish")};
    static const QString names[3] = {QStringLiteral("Chinese"), QStringLiteral("English"), QStringLiteral("Turkish")};
    if (!text.contains(QLatin1String("German")))
        return text;
    // The article goes first because it depends on the new name: "a German word" becomes "an
    // English word". Replacing the bare word first would leave "a English" and nothing for the
    // article pattern to match.
    text.replace(article, withArticle[i]);
    text.replace(word, names[i]);
    return text;
}

QString swapPersianWord(QString text, int i)
{
    static const QString names[3] = {QStringLiteral("چینی"), QStringLiteral("انگلیسی"), QStringLiteral("ترکی")};
    // A plain substring replace without word boundaries, so letters attached to the word stay
    // attached to the new name.
    return text.replace(QStringLiteral("آلمانی"), names[i]);
}

QString swapOverlayWord(QString text, const QString &overlay, int i)
{
    if (overlay == QLatin1String("zh")) {
        static const QString yu[3] = {QStringLiteral("中文"), QStringLiteral("英语"), QStringLiteral("土耳其语")};
        static const QString wen[3] = {QStringLiteral("中文"), QStringLiteral("英文"), QStringLiteral("土耳其文")};
        // The two Chinese words for the language are swapped separately so that each keeps its
        // form: 德文 becomes 英文 and 德语 becomes 英语 when English is learned.
        text.replace(QStringLiteral("德语"), yu[i]);
        text.replace(QStringLiteral("德文"), wen[i]);
    } else if (overlay == QLatin1String("ar")) {
        static const QString feminine[3] = {QStringLiteral("الصينية"), QStringLiteral("الإنجليزية"), QStringLiteral("التركية")};
        static const QString masculine[3] = {QStringLiteral("الصيني"), QStringLiteral("الإنجليزي"), QStringLiteral("التركي")};
        // The masculine form is the beginning of the feminine one, so the longer word is replaced
        // first and the second replace meets only masculine forms.
        text.replace(QStringLiteral("الألمانية"), feminine[i]);
        text.replace(QStringLiteral("الألماني"), masculine[i]);
    } else {
        static const QString names[3] = {QStringLiteral("चीनी"), QStringLiteral("अंग्रेज़ी"), QStringLiteral("तुर्की")};
        text.replace(QStringLiteral("जर्मन"), names[i]);
    }
    return text;
}

QString rowSlot(const TextRow &row, Lang lang)
{
    const QString &text = row.slot(lang);
    // When English is empty too, the result is an empty text; the key itself is shown only if no
    // row exists.
    return text.isEmpty() ? row.en : text;
}

} // namespace

bool isLearnLangExemptKey(const QString &key)
{
    // These parts match anywhere in a key, not just at its start, so a prefixed key such as
    // "w_settings_language" is exempt too, and so is any new key that happens to contain one of
    // them.
    static const QLatin1String parts[] = {QLatin1String("learnlang_"), QLatin1String("rank_scope"),
        QLatin1String("friends_other_lang"), QLatin1String("home_rank_empty"), QLatin1String("settings_language"),
        QLatin1String("settings_voice"), QLatin1String("narrator")};
    for (const QLatin1String &p : parts) {
        if (key.contains(p))
            return true;
    }
    return false;
}

QString swapLearnLangName(const QString &text, const QString &key, Lang lang)
{
    const QString code = UiLanguageState::instance().learnLangCode();
    if (learningGerman(code) || isLearnLangExemptKey(key))
        return text;
    const int i = learnLangIndex(code);
    switch (lang) {
    case Lang::de: return swapGermanWord(text, i);
    case Lang::fa: return swapPersianWord(text, i);
    case Lang::en: return swapEnglishWord(text, i);
    }
    return text;
}

// Expects an active overlay, which the callers here check first. An entry that exists but is empty
// still counts as found; only a missing one gives none and sends the caller on to the tables.
std::optional<QString> overlayText(const QString &key, const TextArgs &args)
{
    const auto &state = UiLanguageState::instance();
    const QString overlay = state.overlayCode();
    const QString learnLang = state.learnLangCode();
    const QString *entry = nullptr;
    bool plain = true;
    // While English is learned, "title__en" is tried before "title". A variant is already worded
    // for its language, so plain turns false and the name swap below is skipped.
    if (!learningGerman(learnLang)) {
        entry = findOverlayEntry(overlay, variantKey(key, learnLang));
        plain = entry == nullptr;
    }
    if (!entry)
        entry = findOverlayEntry(overlay, key);
    if (!entry)
        return std::nullopt;
    QString text = *entry;
    if (plain && !learningGerman(learnLang) && !isLearnLangExemptKey(key))
        text = swapOverlayWord(text, overlay, learnLangIndex(learnLang));
    return fillPlaceholders(text, args, false);
}

QString lookupText(Lang lang, const QString &key, const TextArgs &args)
{
    const auto &state = UiLanguageState::instance();
    // A key the overlay lacks falls through to the row in lang, so a partly translated overlay
    // shows mixed languages rather than bare keys.
    if (!state.overlayCode().isEmpty()) {
        if (auto text = overlayText(key, args))
            return *text;
    }
    const QString learnLang = state.learnLangCode();
    const TextRow *row = nullptr;
    bool plain = true;
    if (!learningGerman(learnLang)) {
        row = findTextEntry(variantKey(key, learnLang));
        plain = row == nullptr;
    }
    if (!row)
        row = findTextEntry(key);
    QString text;
    if (!row) {
        // An unknown key becomes the text itself, which makes the gap visible on screen, and
        // placeholders inside it are still filled.
        text = key;
    } else {
        text = rowSlot(*row, lang);
        if (plain && !learningGerman(learnLang))
            text = swapLearnLangName(text, key, lang);
    }
    return fillPlaceholders(text, args, lang == Lang::fa);
}

QString fillPlaceholders(const QString &text, const TextArgs &args)
{
    // Only braces around word characters match, so "{}" and "{a b}" stay in the text. A matched
    // name without an argument is dropped: "Hi {name}!" becomes "Hi !". The digits follow the
    // current UI language, as no Lang is passed in.
    static const QRegularExpression placeholder(QStringLiteral("\\{(\\w+)\\}"), QRegularExpression::UseUnicodePropertiesOption);
    const bool persianDigits = uiLang() == Lang::fa;
    QString out;
    out.reserve(text.size());
    qsizetype done = 0;
    auto it = placeholder.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(text).mid(done, m.capturedStart() - done);
        const QString name = m.captured(1);
        const auto arg = std::find_if(args.begin(), args.end(), [&name](const auto &a) { return a.first == name; });
        if (arg != args.end())
            out += argumentText(arg->second, persianDigits);
        done = m.capturedEnd();
    }
    out += QStringView(text).mid(done);
    return out;
}

QString textFor(const QString &key, const TextArgs &args) { return lookupText(uiLang(), key, args); }

QString trWeb(const QString &key) { return textFor(QLatin1String("w_") + key); }

QString lookupMiscText(Lang lang, const QString &key, const TextArgs &args)
{
    if (!UiLanguageState::instance().overlayCode().isEmpty()) {
        if (auto text = overlayText(key, args))
            return *text;
    }
    // A row found here is used as written: no learned-language variant is tried and no language
    // name is swapped. Both happen only after the handover to lookupText.
    const TextRow *row = findMiscTextEntry(key);
    if (!row)
        return lookupText(lang, key, args);
    return fillPlaceholders(rowSlot(*row, lang), args, lang == Lang::fa);
}

QString miscText(const QString &key, const TextArgs &args) { return lookupMiscText(uiLang(), key, args); }

QString lookupChatText(Lang lang, const QString &key, const TextArgs &args)
{
    if (!UiLanguageState::instance().overlayCode().isEmpty()) {
        if (auto text = overlayText(key, args))
            return *text;
    }
    // Same path as lookupMiscText, but over the chat rows alone, so a chat key missing there can
    // still be found in the main tables.
    const TextRow *row = findChatTextEntry(key);
    if (!row)
        return lookupText(lang, key, args);
    return fillPlaceholders(rowSlot(*row, lang), args, lang == Lang::fa);
}

QString chatText(const QString &key, const TextArgs &args) { return lookupChatText(uiLang(), key, args); }

QString pickByUiLanguage(const QStringList &texts)
{
    const qsizetype i = langIndex(uiLang());
    // A German UI with only two texts has index 2, fails the size test and takes the English one
    // at index 1. That entry is returned even when it is empty; the first entry serves only a list
    // of one.
    if (i < texts.size() && !texts.at(i).isEmpty())
        return texts.at(i);
    if (texts.size() > 1)
        return texts.at(1);
    return texts.isEmpty() ? QString() : texts.first();
}

QString uiText(const char *fa, const char *en, const char *de)
{
    // The strings bypass the tables, so there is no name swap and no placeholder filling; a caller
    // with placeholders passes the result through fillPlaceholders.
    switch (uiLang()) {
    case Lang::fa:
        return QString::fromUtf8(fa);
    case Lang::de:
        return QString::fromUtf8(de);
    case Lang::en:
        break;
    }
    return QString::fromUtf8(en);
}
