/*
 * Supplies exam screens with texts, dates, and the names, icons and colours of the four skills.
 * examText asks the overlay first, then the table row of a key listed in examTextKeys, and leaves
 * other keys to textFor. The ExamSkill functions are fixed mappings keyed by the enum, and
 * examSkillFromKind reverses examSkillKind. Skill colours are the same in both themes, while the
 * done, open and hint colours are worked out at the call, so they must be fetched again after a
 * theme switch.
 */
#include "ui/values/exam_text.h"

#include "ui/texts/text_lookup.h"
#include "ui/texts/text_tables.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"
#include "ui/values/server_time.h"

#include <QSet>

// The keys examText looks up in the text table itself; a key missing from this list goes to
// textFor instead. The list is built on the first call and lives until the program ends, so the
// returned reference stays valid.
const QStringList &examTextKeys()
{
    static const QStringList keys {
        QStringLiteral("exam_hub_title"),
        QStringLiteral("exam_hub_sub"),
        QStringLiteral("exam_hub_offline"),
        QStringLiteral("exam_hub_families"),
        QStringLiteral("exam_hub_skills"),
        QStringLiteral("exam_hub_more"),
        QStringLiteral("exam_family_osd"),
        QStringLiteral("exam_family_osd_sub"),
        QStringLiteral("exam_family_netzwerk_a1"),
        QStringLiteral("exam_family_netzwerk_sub"),
        QStringLiteral("exam_lesen_title"),
        QStringLiteral("exam_lesen_hub"),
        QStringLiteral("exam_listening_title"),
        QStringLiteral("exam_listening_hub"),
        QStringLiteral("exam_writing_title"),
        QStringLiteral("exam_writing_hub"),
        QStringLiteral("exam_sprechen_title"),
        QStringLiteral("exam_sprechen_hub"),
        QStringLiteral("exam_history_title"),
        QStringLiteral("exam_history_hub"),
        QStringLiteral("exam_readiness_title"),
        QStringLiteral("exam_readiness_hub"),
        QStringLiteral("exam_vocab_title"),
        QStringLiteral("exam_vocab_hub"),
        QStringLiteral("exam_review_title"),
        QStringLiteral("exam_sprechen_history"),
        QStringLiteral("exam_writing_history"),
        QStringLiteral("exam_done"),
        QStringLiteral("exam_in_progress"),
        QStringLiteral("exam_play_feedback"),
        QStringLiteral("exam_answer_all"),
        QStringLiteral("exam_play_audio"),
        QStringLiteral("exam_audio_error"),
        QStringLiteral("exam_audio_locked"),
        QStringLiteral("exam_partner_lines"),
        QStringLiteral("exam_rec_start"),
        QStringLiteral("exam_rec_running"),
        QStringLiteral("exam_rec_stop"),
        QStringLiteral("exam_rec_listen"),
        QStringLiteral("exam_rec_again"),
        QStringLiteral("exam_rec_send"),
        QStringLiteral("exam_rec_error"),
        QStringLiteral("exam_mic_denied"),
        QStringLiteral("exam_login_needed"),
        QStringLiteral("exam_start"),
    };
    return keys;
}

QString examText(const QString &key)
{
    // Built once for quick lookup. Taking begin and end from two calls works only because
    // examTextKeys returns a reference to the same list each time.
    static const QSet<QString> own(examTextKeys().cbegin(), examTextKeys().cend());
    // The overlay is asked for any key, listed or not. A key it lacks falls through to the lookups
    // below.
    if (!UiLanguageState::instance().overlayCode().isEmpty()) {
        if (const auto overlay = overlayText(key))
            return *overlay;
    }
    const TextRow *row = own.contains(key) ? findTextEntry(key) : nullptr;
    // Null covers two cases: a key outside the list, and a listed key with no row in the table.
    if (!row)
        return textFor(key);
    // Overlay languages read the English slot.
    const Lang lang
        = UiLanguageState::instance().overlayCode().isEmpty() ? UiLanguageState::instance().lang() : Lang::en;
    // An empty slot means there is no wording for that language, so the row's English text is
    // shown instead of a blank label.
    const QString &text = row->slot(lang);
    return text.isEmpty() ? row->en : text;
}

QString datePart(const QJsonValue &value)
{
    // An absent field ends here as an empty string and never reaches asText.
    if (value.isUndefined())
        return QString();
    const QString text = asText(value);
    // In a text shaped like YYYY-MM-DD hh:mm the first ten characters are the date. Anything
    // shorter passes through whole.
    return text.size() >= 10 ? text.left(10) : text;
}

QString shownDate(const QJsonValue &value)
{
    // The time is cut off before formatting, so localDateTimeText receives at most the ten date
    // characters.
    return localDateTimeText(datePart(value));
}

std::optional<ExamSkill> examSkillFromKind(const QString &kind)
{
    // The match is exact and case-sensitive: "lesen" is found, while the display name "Lesen"
    // gives no skill. These strings must stay equal to the ones examSkillKind returns.
    if (kind == QLatin1String("lesen"))
        return ExamSkill::lesen;
    if (kind == QLatin1String("listening"))
        return ExamSkill::listening;
    if (kind == QLatin1String("writing"))
        return ExamSkill::writing;
    if (kind == QLatin1String("sprechen"))
        return ExamSkill::sprechen;
    return std::nullopt;
}

QString examSkillKind(ExamSkill skill)
{
    // There is no default case, so a compiler can warn when a new enumerator is not handled. The
    // last skill breaks out to the final return, which also gives any value outside the enum a
    // result. The icon, colour and name functions below are built the same way.
    switch (skill) {
    case ExamSkill::lesen:
        return QStringLiteral("lesen");
    case ExamSkill::listening:
        return QStringLiteral("listening");
    case ExamSkill::writing:
        return QStringLiteral("writing");
    case ExamSkill::sprechen:
        break;
    }
    return QStringLiteral("sprechen");
}

QString examSkillIcon(ExamSkill skill)
{
    switch (skill) {
    case ExamSkill::lesen:
        return QStringLiteral("menu_book");
    case ExamSkill::listening:
        return QStringLiteral("headphones");
    case ExamSkill::writing:
        return QStringLiteral("edit_note");
    case ExamSkill::sprechen:
        break;
    }
    return QStringLiteral("mic");
}

QColor examSkillColor(ExamSkill skill)
{
    // Raw colours that ignore the theme; one used for text should go through readableInk first, as
    // examOpenColor does with its amber.
    switch (skill) {
    case ExamSkill::lesen:
        return QColor(0xA3, 0xE6, 0x35);
    case ExamSkill::listening:
        return QColor(0x88, 0xCA, 0xEC);
    case ExamSkill::writing:
        return QColor(0xF4, 0x72, 0xB6);
    case ExamSkill::sprechen:
        break;
    }
    return QColor(0x8B, 0x5C, 0xF6);
}

QString examSkillGermanName(ExamSkill skill)
{
    // These names stay German in every UI language, so they bypass examText.
    switch (skill) {
    case ExamSkill::lesen:
        return QStringLiteral("Lesen");
    case ExamSkill::listening:
        return QStringLiteral("Hören");
    case ExamSkill::writing:
        return QStringLiteral("Schreiben");
    case ExamSkill::sprechen:
        break;
    }
    return QStringLiteral("Sprechen");
}

QColor examDoneColor()
{
    return appPalette().success;
}
// Amber as text: deepened on the light theme so it reads at AA.
QColor examOpenColor()
{
    return readableInk(QColor(0xFB, 0xBF, 0x24));
}
QColor examHintColor()
{
    // Hints share the open colour, so changing examOpenColor changes both.
    return examOpenColor();
}

QString examTaskLabel(qint64 number)
{
    // The word stays German in every UI language and only the number adapts: it gets Persian
    // digits in the Persian UI unless the Latin-digits switch is on.
    return QStringLiteral("Aufgabe ") + localizeDigits(QVariant(number));
}
