/*
 * Lists the user's notifications in pages, words them in the language of the interface and opens
 * the page that belongs to one. NotificationsPageState fetches the records and emits changed();
 * NotificationsPage then builds its whole content anew from the state. The free functions turn a
 * raw JSON record into title, body, time, icon and reference number, using built-in templates when
 * the record names one and the server's text otherwise. Opening needs a page maker to have been
 * registered with setNotificationPageMaker(). When the state is destroyed it reports the list as
 * read, if that list came from the server and held unread records.
 */
#include "account/notifications_page.h"

#include "api/api_client.h"
#include "api/api_errors.h"
#include "state/app_state.h"
#include "core/ui_language_state.h"
#include "home/home_pages.h"
#include "ui/learning/course_home/course_widgets.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"
#include "ui/values/server_time.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <cmath>

namespace {

// The one stored maker for the whole program, handed out by reference so that the setter can
// assign to it. As a local static it is created at first use, whichever caller comes first; until
// it is set it is empty.
NotificationPageMaker &pageMaker()
{
    static NotificationPageMaker maker;
    return maker;
}

// Strings come back as they are, a missing or null value gives an empty text, and other kinds such
// as numbers go through asText().
QString recordText(const QJsonObject &record, const char *key)
{
    const QJsonValue v = record.value(QLatin1String(key));
    return v.isString() ? v.toString() : (v.isNull() || v.isUndefined() ? QString() : asText(v));
}

// Persian letters belong to the Arabic script in Unicode. Digits, blanks and common punctuation
// belong to neither this script nor the Latin one, so they do not influence the two checks.
bool hasArabicScript(const QString &text)
{
    for (const QChar c : text)
        if (c.script() == QChar::Script_Arabic)
            return true;
    return false;
}

bool hasLatinLetter(const QString &text)
{
    for (const QChar c : text)
        if (c.script() == QChar::Script_Latin)
            return true;
    return false;
}

// One pass over the `{name}` placeholders: a value that itself holds "{name}" stays as it is.
QString fillTemplate(const QString &text, const QJsonObject &params, const QString &lang)
{
    static const QRegularExpression placeholder(QStringLiteral("\\{(\\w+)\\}"));
    QString out;
    qsizetype at = 0;
    auto it = placeholder.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // Copies the plain text between the last placeholder and this one. For "{name} joined" the
        // first such piece is empty, and " joined" is added after the loop.
        out += text.mid(at, m.capturedStart() - at);
        const QString name = m.captured(1);
        if (params.contains(name)) {
            // The value is formatted for the language before it goes in, so a number may get
            // Persian digits and a text per language is resolved to one string.
            QString value = formatTemplateParam(params.value(name), lang);
            // A Latin name inside a Persian line keeps its own direction.
            if (lang == QLatin1String("fa") && hasLatinLetter(value) && !hasArabicScript(value))
                value = QChar(0x2068) + value + QChar(0x2069);
            out += value;
        } else {
            // A placeholder without a parameter stays visible as written, for instance "{name}".
            // An empty parameter is different: it is present, so the placeholder disappears.
            out += m.captured(0);
        }
        at = m.capturedEnd();
    }
    out += text.mid(at);
    return out;
}

// Takes the parameters either as a JSON object or as a text that holds one. An empty text, a parse
// error or another kind of value, such as an array, gives an empty object; the template is then
// still used, with its placeholders left in.
QJsonObject templateParams(const QJsonValue &value)
{
    if (value.isString()) {
        const QString text = value.toString();
        if (text.isEmpty())
            return {};
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
        if (error.error != QJsonParseError::NoError || !doc.isObject())
            return {};
        return doc.object();
    }
    return value.isObject() ? value.toObject() : QJsonObject();
}

// Turns the UTF-16 literals of the table into QString; the texts run up to their terminating zero.
QString ntext(const char16_t *text)
{
    return QString::fromUtf16(text);
}

} // namespace

// ---------------------------------------------------------------- templates

const QPair<QString, QString> &NotificationTemplate::forLang(const QString &lang) const
{
    // English answers for "en" and for any code that has no texts of its own, so the returned
    // reference is valid for every input.
    if (lang == QLatin1String("fa"))
        return fa;
    if (lang == QLatin1String("de"))
        return de;
    return en;
}

// The wording of the notifications by key, as title and body per language. A name in braces must
// match a key of the record's "tparams" exactly, in all three languages. The Persian texts enclose
// Latin names in the invisible marks U+2068 and U+2069, which keep the name's direction apart from
// the line around it; take care not to lose them when editing. Their numbers are typed with Latin
// digits, because notificationTexts() converts them later.
const QList<QPair<QString, NotificationTemplate>> &notificationTemplateRows()
{
    // fa, en, de; the English entries are the reference for the placeholders.
    static const QList<QPair<QString, NotificationTemplate>> rows {
        { ntext(u"challenge_invite"), { { ntext(u"درخواست مسابقه"), ntext(u"{name} برایت درخواست مسابقه فرستاد؛ برای شروع آن را بپذیر") }, { ntext(u"Match request"), ntext(u"{name} sent you a match request; accept it to start") }, { ntext(u"Spielanfrage"), ntext(u"{name} hat dir eine Spielanfrage geschickt; nimm sie an, um zu starten") } } },
        { ntext(u"duo_invite"), { { ntext(u"دعوت به ⁨Quori Duo⁩"), ntext(u"{name} تو را به یک بازی ⁨Quori Duo⁩ دعوت کرد") }, { ntext(u"Quori Duo invitation"), ntext(u"{name} invited you to a Quori Duo game") }, { ntext(u"Einladung zu Quori Duo"), ntext(u"{name} hat dich zu einem Quori-Duo-Spiel eingeladen") } } },
        { ntext(u"duo_joined"), { { ntext(u"⁨Quori Duo⁩ شروع شد"), ntext(u"{name} به بازی‌ات پیوست — نوبت توست که سرنخ بدهی") }, { ntext(u"Quori Duo has started"), ntext(u"{name} joined your game — it's your turn to give a clue") }, { ntext(u"Quori Duo hat begonnen"), ntext(u"{name} ist deinem Spiel beigetreten – jetzt gibst du einen Hinweis") } } },
        { ntext(u"duo_turn"), { { ntext(u"نوبت توست"), ntext(u"{name} سرنخ داد: {clue}") }, { ntext(u"Your turn"), ntext(u"{name} gave a clue: {clue}") }, { ntext(u"Du bist dran"), ntext(u"{name} hat einen Hinweis gegeben: {clue}") } } },
        { ntext(u"duo_chat"), { { ntext(u"پیام تازه در ⁨Quori Duo⁩"), ntext(u"{name} در بازی‌تان برایت پیام نوشت") }, { ntext(u"New message in Quori Duo"), ntext(u"{name} wrote to you in your game") }, { ntext(u"Neue Nachricht in Quori Duo"), ntext(u"{name} hat dir in eurem Spiel geschrieben") } } },
        { ntext(u"duo_forfeit_timeout"), { { ntext(u"⁨Quori Duo⁩"), ntext(u"هم‌بازی‌ات تا 30 دقیقه حرکتی نکرد — تو بردی") }, { ntext(u"Quori Duo"), ntext(u"Your partner didn't move within 30 minutes — you win") }, { ntext(u"Quori Duo"), ntext(u"Dein Partner hat 30 Minuten lang nicht gezogen – du gewinnst") } } },
        { ntext(u"duo_forfeit_left"), { { ntext(u"⁨Quori Duo⁩"), ntext(u"هم‌بازی‌ات بازی را ترک کرد — تو بردی") }, { ntext(u"Quori Duo"), ntext(u"Your partner left the game — you win") }, { ntext(u"Quori Duo"), ntext(u"Dein Partner hat das Spiel verlassen – du gewinnst") } } },
        { ntext(u"duo_timeout"), { { ntext(u"⁨Quori Duo⁩"), ntext(u"مهلت 30 دقیقه‌ای حرکتت تمام شد — بازی را باختی") }, { ntext(u"Quori Duo"), ntext(u"Your 30-minute move time ran out — you lost the game") }, { ntext(u"Quori Duo"), ntext(u"Deine 30 Minuten Zugzeit sind abgelaufen – du hast das Spiel verloren") } } },
        { ntext(u"duo_reminder"), { { ntext(u"⁨Quori Duo⁩ — 5 دقیقه مانده"), ntext(u"همین حالا حرکتت را انجام بده، وگرنه بازی را می‌بازی") }, { ntext(u"Quori Duo — 5 minutes left"), ntext(u"Make your move now or you lose the game") }, { ntext(u"Quori Duo – noch 5 Minuten"), ntext(u"Zieh jetzt, sonst verlierst du das Spiel") } } },
        { ntext(u"duo_rematch"), { { ntext(u"بازی دوباره"), ntext(u"{name} می‌خواهد دوباره ⁨Quori Duo⁩ بازی کند") }, { ntext(u"Rematch"), ntext(u"{name} wants to play Quori Duo again") }, { ntext(u"Revanche"), ntext(u"{name} möchte noch einmal Quori Duo spielen") } } },
        { ntext(u"match_nudge"), { { ntext(u"نوبت حرکت توست"), ntext(u"{name} منتظر حرکت توست") }, { ntext(u"Your move"), ntext(u"{name} is waiting for your move") }, { ntext(u"Dein Zug"), ntext(u"{name} wartet auf deinen Zug") } } },
        { ntext(u"rematch"), { { ntext(u"درخواست بازی دوباره"), ntext(u"{name} می‌خواهد دوباره بازی کند") }, { ntext(u"Rematch request"), ntext(u"{name} wants to play again") }, { ntext(u"Revanche-Anfrage"), ntext(u"{name} möchte noch einmal spielen") } } },
        { ntext(u"match_found"), { { ntext(u"حریف پیدا شد!"), ntext(u"{name} به‌عنوان حریفت برای یک بازی انتخاب شد") }, { ntext(u"Opponent found!"), ntext(u"{name} was matched for a game") }, { ntext(u"Gegner gefunden!"), ntext(u"{name} wurde dir für ein Spiel zugeteilt") } } },
        { ntext(u"sprechen_partner_joined"), { { ntext(u"هم‌صحبت پیدا شد! 🎙️"), ntext(u"{name} به اتاق گفت‌وگوی تو پیوست") }, { ntext(u"Partner found! 🎙️"), ntext(u"{name} joined your conversation room") }, { ntext(u"Partner gefunden! 🎙️"), ntext(u"{name} ist deinem Gesprächsraum beigetreten") } } },
        { ntext(u"sprechen_partner_closed"), { { ntext(u"اتاق گفت‌وگو بسته شد"), ntext(u"{name} اتاق گفت‌وگو را بست") }, { ntext(u"Conversation room closed"), ntext(u"{name} closed the conversation room") }, { ntext(u"Gesprächsraum geschlossen"), ntext(u"{name} hat den Gesprächsraum geschlossen") } } },
        { ntext(u"match_call_started"), { { ntext(u"تماس تصویری شروع شد 📹"), ntext(u"{name} برای این مسابقه تماس تصویری را شروع کرد") }, { ntext(u"Video call started 📹"), ntext(u"{name} started a video call for this match") }, { ntext(u"Videoanruf gestartet 📹"), ntext(u"{name} hat für dieses Spiel einen Videoanruf gestartet") } } },
        { ntext(u"your_turn_pick"), { { ntext(u"نوبت توست!"), ntext(u"موضوع دور تازه در برابر {name} را انتخاب کن") }, { ntext(u"Your turn!"), ntext(u"Choose the topic for the new round against {name}") }, { ntext(u"Du bist dran!"), ntext(u"Wähle das Thema der neuen Runde gegen {name}") } } },
        { ntext(u"round_played"), { { ntext(u"دور بازی شد"), ntext(u"{name} دور {round} را بازی کرد — حالا نوبت توست") }, { ntext(u"Round played"), ntext(u"{name} played round {round} — play yours now") }, { ntext(u"Runde gespielt"), ntext(u"{name} hat Runde {round} gespielt – jetzt bist du dran") } } },
        { ntext(u"round_started"), { { ntext(u"دور تازه شروع شد"), ntext(u"موضوع انتخاب شد — آماده شو!") }, { ntext(u"New round started"), ntext(u"The topic is set — get ready!") }, { ntext(u"Neue Runde gestartet"), ntext(u"Das Thema steht fest – mach dich bereit!") } } },
        { ntext(u"match_result_draw"), { { ntext(u"نتیجهٔ مسابقه"), ntext(u"مسابقه مساوی شد") }, { ntext(u"Match result"), ntext(u"The match was a draw") }, { ntext(u"Spielergebnis"), ntext(u"Das Spiel endete unentschieden") } } },
        { ntext(u"match_result_win"), { { ntext(u"نتیجهٔ مسابقه"), ntext(u"تبریک! مسابقه را بردی 🏆") }, { ntext(u"Match result"), ntext(u"Congratulations! You won the match 🏆") }, { ntext(u"Spielergebnis"), ntext(u"Glückwunsch! Du hast das Spiel gewonnen 🏆") } } },
        { ntext(u"match_result_win_forfeit"), { { ntext(u"نتیجهٔ مسابقه"), ntext(u"حریفت مسابقه را ترک کرد — تو بردی! 🏆") }, { ntext(u"Match result"), ntext(u"Your opponent left the match — you win! 🏆") }, { ntext(u"Spielergebnis"), ntext(u"Dein Gegner hat das Spiel verlassen – du gewinnst! 🏆") } } },
        { ntext(u"match_result_lose"), { { ntext(u"نتیجهٔ مسابقه"), ntext(u"مسابقه را باختی — دوباره تلاش کن") }, { ntext(u"Match result"), ntext(u"You lost the match — try again") }, { ntext(u"Spielergebnis"), ntext(u"Du hast das Spiel verloren – versuch es noch einmal") } } },
        { ntext(u"match_result_lose_forfeit"), { { ntext(u"نتیجهٔ مسابقه"), ntext(u"مسابقه به دلیل بی‌فعالیتی واگذار شد") }, { ntext(u"Match result"), ntext(u"The match was forfeited due to inactivity") }, { ntext(u"Spielergebnis"), ntext(u"Das Spiel wurde wegen Inaktivität aufgegeben") } } },
        { ntext(u"srs_due"), { { ntext(u"⏰ {n} پرسش آمادهٔ مرور است"), ntext(u"وقت دوباره دیدنشان است؛ چند دقیقه مرور آن‌ها را در ذهنت نگه می‌دارد.") }, { ntext(u"⏰ {n} questions are ready for review"), ntext(u"It is time to look at them again - a few minutes keeps them in your memory.") }, { ntext(u"⏰ {n} Fragen warten auf die Wiederholung"), ntext(u"Zeit, sie dir noch einmal anzusehen – ein paar Minuten halten sie im Gedächtnis.") } } },
        { ntext(u"pet_hungry"), { { ntext(u"🍽️ {name} گرسنه است!"), ntext(u"بیا و چیز خوشمزه‌ای به او بده، منتظرت است.") }, { ntext(u"🍽️ {name} is hungry!"), ntext(u"Come and give him something tasty, he is waiting for you.") }, { ntext(u"🍽️ {name} hat Hunger!"), ntext(u"Komm und gib ihm etwas Leckeres, er wartet auf dich.") } } },
        { ntext(u"pet_miss"), { { ntext(u"💗 دل {name} برایت تنگ شده"), ntext(u"سری بزن و با هم یک درس کوتاه بخوانید.") }, { ntext(u"💗 {name} misses you"), ntext(u"Drop by and do a short lesson together.") }, { ntext(u"💗 {name} vermisst dich"), ntext(u"Schau vorbei und macht zusammen eine kurze Lektion.") } } },
        { ntext(u"pet_dirty"), { { ntext(u"🧼 {name} حمام لازم دارد"), ntext(u"حسابی به یک شست‌وشوی خوب نیاز دارد!") }, { ntext(u"🧼 {name} needs a bath"), ntext(u"He could really use a good wash!") }, { ntext(u"🧼 {name} braucht ein Bad"), ntext(u"Eine gründliche Wäsche würde ihm richtig guttun!") } } },
        { ntext(u"pet_tired"), { { ntext(u"🌙 {name} خیلی خسته است"), ntext(u"او را بخوابان تا انرژی‌اش برگردد.") }, { ntext(u"🌙 {name} is very tired"), ntext(u"Put him to bed so he gets his energy back.") }, { ntext(u"🌙 {name} ist sehr müde"), ntext(u"Bring ihn ins Bett, damit er wieder zu Kräften kommt.") } } },
        { ntext(u"pet_visit"), { { ntext(u"💌 {name} به ⁨Quori⁩ تو سر زد"), ntext(u"در دفتر مهمانان ⁨Quori⁩ پیامی گذاشته است.") }, { ntext(u"💌 {name} visited your Quori"), ntext(u"They left a message in Quori's guestbook.") }, { ntext(u"💌 {name} hat deinen Quori besucht"), ntext(u"Im Gästebuch von Quori wartet eine Nachricht auf dich.") } } },
        { ntext(u"friend_request"), { { ntext(u"درخواست دوستی تازه"), ntext(u"{name} می‌خواهد با تو دوست شود") }, { ntext(u"New friend request"), ntext(u"{name} wants to be your friend") }, { ntext(u"Neue Freundschaftsanfrage"), ntext(u"{name} möchte mit dir befreundet sein") } } },
        { ntext(u"friend_accepted"), { { ntext(u"درخواست دوستی پذیرفته شد"), ntext(u"{name} درخواست دوستی‌ات را پذیرفت") }, { ntext(u"Friend request accepted"), ntext(u"{name} accepted your friend request") }, { ntext(u"Freundschaftsanfrage angenommen"), ntext(u"{name} hat deine Freundschaftsanfrage angenommen") } } },
        { ntext(u"chat_message"), { { ntext(u"پیام تازه"), ntext(u"{name} برایت پیام فرستاد") }, { ntext(u"New message"), ntext(u"{name} sent you a message") }, { ntext(u"Neue Nachricht"), ntext(u"{name} hat dir eine Nachricht geschickt") } } },
        { ntext(u"match_chat_message"), { { ntext(u"پیام تازه در مسابقه"), ntext(u"{name} در مسابقه‌تان پیام فرستاد") }, { ntext(u"New match message"), ntext(u"{name} sent a message in your match") }, { ntext(u"Neue Nachricht im Spiel"), ntext(u"{name} hat in eurem Spiel eine Nachricht geschickt") } } },
        { ntext(u"sprechen_partner_chat_message"), { { ntext(u"پیام تازه در اتاقت"), ntext(u"{name} در اتاق ⁨Sprechen Partner⁩ تو پیام فرستاد") }, { ntext(u"New message in your room"), ntext(u"{name} sent a message in your Sprechen Partner room") }, { ntext(u"Neue Nachricht in deinem Raum"), ntext(u"{name} hat in deinem Sprechen-Partner-Raum geschrieben") } } },
        { ntext(u"course_request"), { { ntext(u"درخواست ثبت‌نام تازه"), ntext(u"{name} می‌خواهد در «{course}» ثبت‌نام کند.") }, { ntext(u"New enrollment request"), ntext(u"{name} wants to enroll in \"{course}\".") }, { ntext(u"Neue Einschreibungsanfrage"), ntext(u"{name} möchte sich in „{course}“ einschreiben.") } } },
        { ntext(u"course_accepted"), { { ntext(u"ثبت‌نامت تأیید شد! ✅"), ntext(u"ثبت‌نامت در «{course}» تأیید شد.") }, { ntext(u"Enrollment approved! ✅"), ntext(u"Your enrollment in \"{course}\" has been approved.") }, { ntext(u"Einschreibung bestätigt! ✅"), ntext(u"Deine Einschreibung in „{course}“ wurde bestätigt.") } } },
        { ntext(u"course_rejected"), { { ntext(u"ثبت‌نام پذیرفته نشد"), ntext(u"ثبت‌نامت در «{course}» پذیرفته نشد.") }, { ntext(u"Enrollment declined"), ntext(u"Your enrollment in \"{course}\" was declined.") }, { ntext(u"Einschreibung abgelehnt"), ntext(u"Deine Einschreibung in „{course}“ wurde abgelehnt.") } } },
        { ntext(u"homework_new"), { { ntext(u"تکلیف تازه 📘"), ntext(u"تکلیف تازه برای «{course}»: {title}") }, { ntext(u"New homework 📘"), ntext(u"New homework for \"{course}\": {title}") }, { ntext(u"Neue Hausaufgabe 📘"), ntext(u"Neue Hausaufgabe für „{course}“: {title}") } } },
        { ntext(u"question_approved"), { { ntext(u"پرسشت تأیید شد ✅"), ntext(u"پرسش پیشنهادی‌ات به بانک پرسش‌ها اضافه شد.") }, { ntext(u"Your question was approved ✅"), ntext(u"Your suggested question was added to the question bank.") }, { ntext(u"Deine Frage wurde angenommen ✅"), ntext(u"Deine vorgeschlagene Frage wurde in den Fragenpool aufgenommen.") } } },
        { ntext(u"question_rejected"), { { ntext(u"پرسشت پذیرفته نشد"), ntext(u"پرسش پیشنهادی‌ات این بار تأیید نشد.") }, { ntext(u"Your question was declined"), ntext(u"Your suggested question was not approved this time.") }, { ntext(u"Deine Frage wurde abgelehnt"), ntext(u"Deine vorgeschlagene Frage wurde diesmal nicht angenommen.") } } },
        { ntext(u"question_rejected_note"), { { ntext(u"پرسشت پذیرفته نشد"), ntext(u"دلیل: {note}") }, { ntext(u"Your question was declined"), ntext(u"Reason: {note}") }, { ntext(u"Deine Frage wurde abgelehnt"), ntext(u"Grund: {note}") } } },
        { ntext(u"sprechen_review"), { { ntext(u"بازخورد آزمون گفتار"), ntext(u"بازخورد آزمون ⁨Sprechen⁩ تو آماده است.") }, { ntext(u"Speaking exam feedback"), ntext(u"Your Sprechen exam feedback is ready.") }, { ntext(u"Rückmeldung zur Sprechprüfung"), ntext(u"Deine Rückmeldung zur Sprechen-Prüfung ist da.") } } },
        { ntext(u"writing_review"), { { ntext(u"بازخورد آزمون نوشتار"), ntext(u"بازخورد آزمون ⁨Schreiben⁩ تو آماده است.") }, { ntext(u"Writing exam feedback"), ntext(u"Your Schreiben exam feedback is ready.") }, { ntext(u"Rückmeldung zur Schreibprüfung"), ntext(u"Deine Rückmeldung zur Schreiben-Prüfung ist da.") } } },
        { ntext(u"support_reply"), { { ntext(u"پاسخ پشتیبانی"), ntext(u"{message}") }, { ntext(u"Support ticket reply"), ntext(u"{message}") }, { ntext(u"Antwort vom Support"), ntext(u"{message}") } } },
        { ntext(u"support_reply_audio"), { { ntext(u"پاسخ پشتیبانی"), ntext(u"🎤 پیام صوتی") }, { ntext(u"Support ticket reply"), ntext(u"🎤 Voice message") }, { ntext(u"Antwort vom Support"), ntext(u"🎤 Sprachnachricht") } } },
        { ntext(u"referral"), { { ntext(u"دعوت موفق! 🎉"), ntext(u"{name} با پیوند دعوتت ثبت‌نام کرد — حالا با هم دوستید") }, { ntext(u"Successful referral! 🎉"), ntext(u"{name} signed up with your invite link — you're now friends") }, { ntext(u"Einladung erfolgreich! 🎉"), ntext(u"{name} hat sich über deinen Einladungslink angemeldet – ihr seid jetzt befreundet") } } },
        { ntext(u"achievement"), { { ntext(u"دستاورد تازه! 🏅"), ntext(u"{title} — {desc}") }, { ntext(u"New achievement! 🏅"), ntext(u"{title} — {desc}") }, { ntext(u"Neuer Erfolg! 🏅"), ntext(u"{title} – {desc}") } } },
        { ntext(u"course_removed"), { { ntext(u"حذف از دوره"), ntext(u"معلم دسترسی تو به «{course}» را برداشت.") }, { ntext(u"Removed from course"), ntext(u"Your access to \"{course}\" was revoked by the teacher.") }, { ntext(u"Aus dem Kurs entfernt"), ntext(u"Die Lehrkraft hat deinen Zugang zu „{course}“ entfernt.") } } },
        { ntext(u"course_announcement"), { { ntext(u"اطلاعیهٔ تازه 📢"), ntext(u"«{course}»: {message}") }, { ntext(u"New announcement 📢"), ntext(u"\"{course}\": {message}") }, { ntext(u"Neue Ankündigung 📢"), ntext(u"„{course}“: {message}") } } },
        { ntext(u"homework_open_submission"), { { ntext(u"پاسخ تکلیف رسید"), ntext(u"{name} برای تکلیف «{course}» پاسخ فرستاد.") }, { ntext(u"Homework submission received"), ntext(u"{name} submitted an answer for the \"{course}\" homework.") }, { ntext(u"Abgabe eingegangen"), ntext(u"{name} hat eine Antwort zur Hausaufgabe in „{course}“ abgegeben.") } } },
        { ntext(u"homework_open_review"), { { ntext(u"بازخورد تکلیف آماده است"), ntext(u"بازخورد «{title}» در «{course}» آماده است.") }, { ntext(u"Homework feedback ready"), ntext(u"Feedback for \"{title}\" in \"{course}\" is ready.") }, { ntext(u"Rückmeldung zur Hausaufgabe"), ntext(u"Die Rückmeldung zu „{title}“ in „{course}“ ist da.") } } },
        { ntext(u"course_waitlist_promoted"), { { ntext(u"فهرست انتظار: نوبت تو رسید"), ntext(u"در «{course}» جایی خالی شد. درخواستت اکنون در انتظار بررسی معلم است.") }, { ntext(u"Waitlist: your turn came up"), ntext(u"A spot opened up in \"{course}\". Your request is now pending the teacher's review.") }, { ntext(u"Warteliste: Du bist dran"), ntext(u"In „{course}“ ist ein Platz frei geworden. Deine Anfrage wartet jetzt auf die Prüfung durch die Lehrkraft.") } } },
        { ntext(u"level_auto_update"), { { ntext(u"سطحت به‌روز شد 🎯"), ntext(u"سطحت از {from} به {to} تغییر کرد، چون تا امروز بیشترین پاسخ درستت در {to} بوده است ({count} پاسخ درست). مرحله‌هایی از مسیر یادگیری که باز کرده‌ای باز می‌مانند.") }, { ntext(u"Your level was updated 🎯"), ntext(u"Your level changed from {from} to {to}, because {to} is where you have the most correct answers so far ({count} correct). Learning-path steps you already unlocked stay unlocked.") }, { ntext(u"Dein Niveau wurde aktualisiert 🎯"), ntext(u"Dein Niveau hat sich von {from} auf {to} geändert, weil du auf {to} bisher die meisten richtigen Antworten hast ({count} richtig). Bereits freigeschaltete Schritte des Lernpfads bleiben offen.") } } },
        { ntext(u"level_update"), { { ntext(u"سطحت به‌روز شد 🎯"), ntext(u"سطحت بر پایهٔ سطحی که بیشترین پاسخ درست را در آن داده‌ای به‌روز شد. با هر 100 پرسشی که پاسخ می‌دهی، سطحت دوباره به همین روش به‌روز می‌شود.") }, { ntext(u"Your level was updated 🎯"), ntext(u"Your level was updated based on the level where you've answered the most questions correctly. Every 100 questions you answer, your level updates again on the same basis.") }, { ntext(u"Dein Niveau wurde aktualisiert 🎯"), ntext(u"Dein Niveau wurde nach dem Niveau aktualisiert, auf dem du die meisten Fragen richtig beantwortet hast. Alle 100 beantworteten Fragen wird es auf dieselbe Weise neu bestimmt.") } } },
    };
    // The list lives as long as the program, so callers may keep the reference.
    return rows;
}

// The same rows by key, for the lookup in notificationTexts(). The table is filled once, at the
// first call, and not changed afterwards. Keys have to be unique: if two rows shared one, the
// later row would replace the earlier here while both stayed in the list.
const QHash<QString, NotificationTemplate> &notificationTemplates()
{
    static const QHash<QString, NotificationTemplate> table = [] {
        QHash<QString, NotificationTemplate> t;
        for (const auto &[key, entry] : notificationTemplateRows())
            t.insert(key, entry);
        return t;
    }();
    return table;
}

// Turns one template parameter into text. The order of the checks matters: an object may be a set
// of texts per language, then come numbers, then null and plain strings, and asText() takes the
// rest, such as booleans, arrays and objects without a Persian entry.
QString formatTemplateParam(const QJsonValue &value, const QString &lang)
{
    if (value.isObject()) {
        const QJsonObject o = value.toObject();
        // The "fa" key marks an object as a text per language. The requested language is taken if
        // it is there, otherwise the Persian one: with entries for "fa" and "de", "en" gets the
        // Persian text. An entry that exists but is null gives an empty text and does not fall
        // back.
        if (o.contains(QLatin1String("fa"))) {
            const QJsonValue entry = o.contains(lang) ? o.value(lang) : o.value(QLatin1String("fa"));
            return entry.isNull() || entry.isUndefined() ? QString() : asText(entry);
        }
    }
    if (value.isDouble()) {
        // JSON numbers arrive as doubles. Whole ones are printed as integers, so 3.0 reads "3",
        // while 2.5 stays "2.5". The limit of 1e15 keeps the conversion to qint64 well within its
        // range; larger numbers use the floating-point form, so 1e15 itself reads "1e+15".
        const double d = value.toDouble();
        const QString digits = (d == std::floor(d) && std::abs(d) < 1e15) ? QString::number(qint64(d))
                                                                         : QString::number(d);
        // Only numbers get their digits converted here; digits inside a string parameter, such as
        // a user's name, stay as they came.
        return lang == QLatin1String("fa") ? toPersianDigits(digits) : digits;
    }
    if (value.isNull() || value.isUndefined())
        return QString();
    if (value.isString())
        return value.toString();
    return asText(value);
}

// Maps the interface language to one of the three template languages.
QString notificationLang()
{
    switch (UiLanguageState::instance().lang()) {
    case Lang::fa:
        return QStringLiteral("fa");
    case Lang::de:
        // German with an overlay code set gets the English texts; plain German gets the German
        // ones.
        return UiLanguageState::instance().overlayCode().isEmpty() ? QStringLiteral("de") : QStringLiteral("en");
    case Lang::en:
        // Leaves the switch for the English return at the end, which also answers for a value
        // outside the listed cases. Without a default label the compiler can warn when a new
        // language is not handled.
        break;
    }
    return QStringLiteral("en");
}

// Gives title and body. The built-in template wins over the server's text when "tkey" names a
// known row, so a stored notification follows a later change of language. With no key, or a key
// the table does not have, the server's own title and body are shown.
QPair<QString, QString> notificationTexts(const QJsonObject &notification, const QString &lang)
{
    const QPair<QString, QString> server { recordText(notification, "title"), recordText(notification, "body") };
    const QJsonValue key = notification.value(QLatin1String("tkey"));
    if (!key.isString() || key.toString().isEmpty())
        return server;
    const auto &table = notificationTemplates();
    const auto row = table.constFind(key.toString());
    if (row == table.constEnd())
        return server;
    // Narrows the language to the three codes of the table, so that the template, the digits and
    // the parameters below agree on one language.
    const QString code = lang == QLatin1String("fa") || lang == QLatin1String("de") ? lang : QStringLiteral("en");
    QPair<QString, QString> entry = row->forLang(code);
    // Done before the placeholders are filled, so that the digits of inserted names and messages
    // are left alone; numeric parameters are converted on their own in formatTemplateParam().
    if (code == QLatin1String("fa")) {
        // The template's own numbers follow the digit setting.
        entry.first = toPersianDigits(entry.first);
        entry.second = toPersianDigits(entry.second);
    }
    const QJsonObject params = templateParams(notification.value(QLatin1String("tparams")));
    // Achievements take only their title from the template. The body is put together here from the
    // achievement's name and description, so changing the body in the table has no effect.
    if (key.toString() == QLatin1String("achievement")) {
        const QJsonValue c = params.value(QLatin1String("code"));
        const QString achievement = c.isString() ? c.toString() : QString();
        const QString dash = QStringLiteral(" — ");
        // The list has the three names first and then the three descriptions, both in the order
        // fa, en, de. English is column 1 and so uses the entries 1 and 4, German 2 and 5. The
        // size check covers the highest index, 5.
        if (const std::optional<QStringList> texts = achievementTexts(achievement); texts && texts->size() >= 6) {
            const int col = code == QLatin1String("fa") ? 0 : code == QLatin1String("en") ? 1 : 2;
            return { entry.first, texts->at(col) + dash + texts->at(col + 3) };
        }
        // For a code that has no texts of its own, the parameters supply them. These may be plain
        // strings or objects with a text per language; missing ones come out empty, which leaves
        // just the dash between them.
        return { entry.first,
            formatTemplateParam(params.value(QLatin1String("title_fa")), code) + dash
                + formatTemplateParam(params.value(QLatin1String("desc_fa")), code) };
    }
    return { fillTemplate(entry.first, params, code), fillTemplate(entry.second, params, code) };
}

// Turns the server's time into a label of date, two blanks, hours and minutes. Persian, or the
// Tehran time zone in any language, gets the Jalali calendar; the rest get year-month-day in the
// Gregorian one. What cannot be read as a time is returned as it came.
QString formatNotificationTime(const QJsonValue &createdAt, const QString &lang, const QString &timeZone)
{
    const QString raw = createdAt.isNull() || createdAt.isUndefined() ? QString() : asText(createdAt);
    QString text = raw.trimmed();
    // The server may put a blank between date and time where the ISO form has a T. Replacing the
    // first blank makes both forms readable to the parser; the text is already trimmed, so a blank
    // found here stands inside it.
    if (const qsizetype space = text.indexOf(QLatin1Char(' ')); space > 0)
        text[space] = QLatin1Char('T');
    const QDateTime at = QDateTime::fromString(text, Qt::ISODate);
    // Returns the text from before trimming and replacing, so an unknown format is shown
    // unaltered; for a null or missing value that is an empty label.
    if (!at.isValid())
        return raw;
    // As written: a zoneless time is not moved to the device's zone.
    const QDate date = at.date();
    const QTime time = at.time();
    // Both parts are padded, so five past eight reads 08:05.
    const QString clock = twoDigits(time.hour()) + QLatin1Char(':') + twoDigits(time.minute());
    // Both conditions have to hold for the Gregorian form: a German interface in the Tehran zone
    // goes on to the Jalali date.
    if (lang != QLatin1String("fa") && timeZone != QLatin1String("Asia/Tehran"))
        return QString::number(date.year()) + QLatin1Char('-') + twoDigits(date.month()) + QLatin1Char('-')
            + twoDigits(date.day()) + QStringLiteral("  ") + clock;
    // The entries are year, month and day, used in this order with slashes between them.
    const std::array<int, 3> j = gregorianToJalali(date.year(), date.month(), date.day());
    const QString label = QString::number(j[0]) + QLatin1Char('/') + twoDigits(j[1]) + QLatin1Char('/')
        + twoDigits(j[2]) + QStringLiteral("  ") + clock;
    // The calendar and the digits are chosen separately: with the Tehran zone in English or German
    // the Jalali date keeps its Latin digits.
    return lang == QLatin1String("fa") ? toPersianDigits(label) : label;
}

// Uses the current interface language and the time zone known to the API client. The other form
// takes both as arguments and does not depend on these settings.
QString formatNotificationTime(const QJsonValue &createdAt)
{
    return formatNotificationTime(createdAt, notificationLang(), ApiClient::instance().timeZone());
}

// Goes by the record's "type", a coarser grouping than the template key in "tkey", so several
// templates can share an icon. A type that is not listed gets the plain bell name "notifications".
QString notificationIcon(const QString &type)
{
    static const QHash<QString, QString> icons {
        { QStringLiteral("friend_request"), QStringLiteral("person_add_alt_1") },
        { QStringLiteral("challenge"), QStringLiteral("sports_esports") },
        { QStringLiteral("match_found"), QStringLiteral("sports_esports") },
        { QStringLiteral("your_turn"), QStringLiteral("timer") },
        { QStringLiteral("result"), QStringLiteral("emoji_events") },
        { QStringLiteral("course_request"), QStringLiteral("school") },
        { QStringLiteral("course_response"), QStringLiteral("school") },
        { QStringLiteral("homework"), QStringLiteral("menu_book") },
        { QStringLiteral("homework_open_submission"), QStringLiteral("menu_book") },
        { QStringLiteral("homework_open_review"), QStringLiteral("check_circle") },
        { QStringLiteral("question_review"), QStringLiteral("note_add") },
        { QStringLiteral("support_reply"), QStringLiteral("support_agent") },
        { QStringLiteral("sprechen_review"), QStringLiteral("mic") },
        { QStringLiteral("writing_review"), QStringLiteral("edit") },
        { QStringLiteral("chat_message"), QStringLiteral("chat_bubble") },
        { QStringLiteral("match_chat_message"), QStringLiteral("chat_bubble") },
        { QStringLiteral("sprechen_partner_chat_message"), QStringLiteral("chat_bubble") },
        { QStringLiteral("level_update"), QStringLiteral("trending_up") },
        { QStringLiteral("sprechen_partner"), QStringLiteral("call") },
        { QStringLiteral("pet"), QStringLiteral("favorite") },
        { QStringLiteral("srs"), QStringLiteral("event_repeat") },
    };
    return icons.value(type, QStringLiteral("notifications"));
}

// The id of the thing a notification is about, with 0 standing for none. It may arrive as a number
// or as text: " 42 " gives 42, while "42a", an empty text and a text too large for an int give 0.
// A number for which asWhole() has no result gives 0 too, as do null and other kinds of value.
int notificationRefId(const QJsonObject &notification)
{
    const QJsonValue v = notification.value(QLatin1String("ref_id"));
    if (v.isDouble())
        return int(asWhole(v, wholeIntRange).value_or(0));
    if (v.isString()) {
        bool ok = false;
        const int id = v.toString().trimmed().toInt(&ok);
        return ok ? id : 0;
    }
    return 0;
}

// Replaces the maker for the whole program. Setting an empty one turns opening off, since
// openNotification() checks for that before it calls.
void setNotificationPageMaker(NotificationPageMaker maker)
{
    pageMaker() = std::move(maker);
}

// ---------------------------------------------------------------- state

NotificationsPageState::NotificationsPageState(QWidget *page)
    : QObject(page), m_page(page)
{ }

NotificationsPageState::~NotificationsPageState()
{
    // Leaving marks everything read, but only for a list the server itself just sent: an old
    // copy from the response cache holds notifications the user may never have seen as new.
    if (!m_items || m_fromCache)
        return;
    // One unread record is enough to send the request; if none is unread, the server has nothing
    // to change and is not called.
    bool unread = false;
    for (const QJsonObject &n : *m_items)
        unread = unread || isUnreadNotification(n);
    if (!unread)
        return;
    // The client is passed as an argument and not captured. The lambda object is gone at the end
    // of this statement, and captures would go with it, but arguments are copied into the
    // coroutine's own frame and stay valid while it waits. Nothing in it refers to the state,
    // which is being destroyed.
    auto marking = [](ApiClient *client) -> QCoro::Task<void> {
        // The page is closing, so there is no place left to show an error. A failed request is
        // dropped and the records simply stay unread on the server.
        try {
            co_await client->post(QStringLiteral("notifications_read"), QJsonObject {});
        } catch (...) {
        }
    }(&ApiClient::instance());
}

// Rounds up, so a last page that is partly filled counts as one. An empty list, or none loaded
// yet, gives 0 pages.
int NotificationsPageState::pageCount() const
{
    const int n = m_items ? int(m_items->size()) : 0;
    return (n + kPerPage - 1) / kPerPage;
}

// The records of the current page, in the server's order. The last page may be shorter, since
// mid() stops at the end of the list. Before the first answer the result is empty too, so use
// items() to tell "not loaded" from "nothing there".
QList<QJsonObject> NotificationsPageState::currentItems() const
{
    if (!m_items)
        return {};
    return m_items->mid(qsizetype(m_pageIndex) * kPerPage, kPerPage);
}

// Moves to a page, with the index counted from 0 and held within the list. With three pages an
// index of 5 becomes 2, and -1 becomes 0.
void NotificationsPageState::setPageIndex(int index)
{
    // The inner qMax covers the empty list: pageCount() - 1 would be -1 there and make an upper
    // bound below the lower one.
    const int clamped = qBound(0, index, qMax(0, pageCount() - 1));
    // No signal without a change, which saves rebuilding the page for a step beyond either end.
    if (clamped == m_pageIndex)
        return;
    m_pageIndex = clamped;
    Q_EMIT changed();
}

// Fetches the list and puts it in place of the old one. It may be called while another load is
// running, as happens after marking as read or on returning from an opened page; the sequence
// numbers settle which answer counts.
QCoro::Task<void> NotificationsPageState::load()
{
    // The page owns this state and may be closed during the wait, so the pointer is tested before
    // the members are used again.
    QPointer<NotificationsPageState> self(this);
    m_error = nullptr;
    // With the error cleared, the page shows the loading view if it has no list yet, and otherwise
    // the old list until the new one arrives.
    Q_EMIT changed();
    // Numbers the requests in the order they are sent.
    const quint64 seq = ++m_sent;
    ApiReply reply;
    std::exception_ptr failure;
    QList<QJsonObject> items;
    try {
        reply = co_await ApiClient::instance().getReply(QStringLiteral("notifications"));
        // Inside the try, so an answer that cannot be turned into records is handled like a failed
        // request and the old list stays untouched.
        items = asMapItemsStrict(reply.data);
    } catch (...) {
        failure = std::current_exception();
    }
    // Drops an answer that was overtaken. If requests 1 and 2 are out and 2 answers first,
    // m_applied becomes 2 and the late answer 1 is ignored, error or not. If they answer in order,
    // both are applied and the newer one remains.
    if (!self || seq < m_applied)
        co_return;
    m_applied = seq;
    if (failure) {
        // The old list and its cache flag are kept. The page shows the error in their place, but
        // the destructor still judges by them.
        m_error = failure;
    } else {
        m_items = items;
        // Belongs to the list just stored and is set together with it, because the destructor uses
        // it to decide whether the list may be reported as read.
        m_fromCache = reply.fromCache;
        // A shorter list never leaves the reader on an empty page.
        m_pageIndex = qBound(0, m_pageIndex, items.isEmpty() ? 0 : int((items.size() - 1) / kPerPage));
    }
    Q_EMIT changed();
}

// Tells the server first and then loads the list again, so the marks on the page come from the
// server's answer and are not guessed locally.
QCoro::Task<void> NotificationsPageState::markAllRead()
{
    QPointer<NotificationsPageState> self(this);
    try {
        co_await ApiClient::instance().post(QStringLiteral("notifications_read"), QJsonObject {});
    } catch (...) {
        // A failure is reported on the page and the list stays as it is, without a reload. If the
        // page is gone there is nowhere to report it.
        if (self)
            showApiError(m_page, std::current_exception());
        co_return;
    }
    if (self)
        co_await load();
}

// The record is taken by value: the coroutine needs its own copy, since the card that passed it in
// can be replaced by a rebuild during the wait.
QCoro::Task<void> NotificationsPageState::openNotification(QJsonObject notification)
{
    // Without a registered maker a tap has no effect; calling an empty std::function would throw.
    if (!pageMaker())
        co_return;
    QPointer<NotificationsPageState> self(this);
    // The maker decides from type and id what to show. A null result means that this notification
    // leads nowhere, and the list stays as it is.
    QWidget *page = pageMaker()(m_page, recordText(notification, "type"), notificationRefId(notification));
    if (!page)
        co_return;
    co_await pushPage(m_page, page);
    // Loads the list again when the wait for the pushed page ends, since what was done there may
    // have changed the records.
    if (self)
        co_await load();
}

// ---------------------------------------------------------------- page

NotificationsPage::NotificationsPage(QWidget *parent)
    : TitledPage(textFor(QStringLiteral("notif_title")), new QWidget, parent)
    , m_state(new NotificationsPageState(this))
{
    // The constructor connects the signals before load() is started, because load() emits
    // changed() before its first wait. The rebuild() ahead of it fills the body with the loading
    // view, as there is neither an error nor a list yet.
    setObjectName(QStringLiteral("notificationsPage"));
    m_box = new QVBoxLayout(body());
    m_box->setContentsMargins(0, 0, 0, 0);
    auto *readAll = new CourseTextButton(textFor(QStringLiteral("notif_read_all")), QString(), appPalette().accent,
        [this] { auto marking = m_state->markAllRead(); });
    readAll->setObjectName(QStringLiteral("notifReadAll"));
    // Changes a copy of the button's own font, so that its family and size are kept and just the
    // weight differs.
    QFont bold = readAll->font();
    bold.setWeight(QFont::Bold);
    readAll->setFont(bold);
    appBar()->addAction(readAll);
    connect(m_state, &NotificationsPageState::changed, this, &NotificationsPage::rebuild);
    // Title and action live in the bar, outside the content that rebuild() replaces, so they are
    // translated here. The notifications themselves are worded anew by the rebuild, without
    // another request.
    connect(&UiLanguageState::instance(), &UiLanguageState::changed, this, [this, readAll] {
        appBar()->setTitle(textFor(QStringLiteral("notif_title")));
        readAll->setText(textFor(QStringLiteral("notif_read_all")));
        rebuild();
    });
    rebuild();
    auto loading = m_state->load();
}

// Replaces the whole content with one of four views, checked in this order: an error, still
// loading, an empty list, the current page of records. The new view is complete before the old one
// is taken out.
void NotificationsPage::rebuild()
{
    const Palette &pal = appPalette();
    QWidget *next = nullptr;
    // Comes first, so a failed reload is shown even if an older list is still in the state. The
    // retry clears the error, which brings that list back while the request runs.
    if (m_state->error()) {
        QPointer<NotificationsPage> self(this);
        next = new ErrorView(m_state->error(), [self] {
            if (self)
                auto again = self->m_state->load();
        });
    } else if (!m_state->items()) {
        // No list at all means that no answer has arrived yet; an empty list is an answer and gets
        // its own message below.
        next = new LoadingView;
    } else if (m_state->items()->isEmpty()) {
        auto *panel = new MessagePanel(QStringLiteral("notifications_off"), textFor(QStringLiteral("notif_empty")));
        panel->setObjectName(QStringLiteral("notifEmpty"));
        next = panel;
    } else {
        QList<QWidget *> children;
        for (const QJsonObject &n : m_state->currentItems())
            children << buildRow(n);
        // A single page needs no pager. When there is one, it is the last item of the list and
        // scrolls with the cards.
        if (m_state->pageCount() > 1) {
            auto *pager = new QWidget;
            pager->setObjectName(QStringLiteral("notifPager"));
            auto *row = new QHBoxLayout(pager);
            row->setContentsMargins(0, 8, 0, 0);
            row->addStretch();
            // The pager's callbacks reach the page through a guarded pointer, so a late call after
            // the page is gone is harmless.
            QPointer<NotificationsPage> self(this);
            auto *prev = new IconButton(QStringLiteral("chevron_left"), QString(), [self] {
                if (self)
                    self->m_state->setPageIndex(self->m_state->pageIndex() - 1);
            });
            prev->setObjectName(QStringLiteral("notifPrev"));
            prev->setMirrored(true);
            // Disabled at the ends: on the first page of three just the next button works, on the
            // last just the previous one. setPageIndex() holds the index in range as well.
            prev->setEnabled(m_state->pageIndex() >= 1);
            auto *next2 = new IconButton(QStringLiteral("chevron_right"), QString(), [self] {
                if (self)
                    self->m_state->setPageIndex(self->m_state->pageIndex() + 1);
            });
            next2->setObjectName(QStringLiteral("notifNext"));
            next2->setMirrored(true);
            next2->setEnabled(m_state->pageIndex() < m_state->pageCount() - 1);
            // The index counts from 0, the label from 1: index 0 of three pages is shown as page
            // 1.
            QLabel *label = kit::label(countOfTotal(m_state->pageIndex() + 1, m_state->pageCount()),
                13.5, 700, pal.textSecondary);
            label->setObjectName(QStringLiteral("notifPageLabel"));
            row->addWidget(prev);
            row->addWidget(label);
            row->addWidget(next2);
            row->addStretch();
            children << pager;
        }
        // The list names its items by place; each item keeps its own name inside a holder.
        for (QWidget *&child : children) {
            auto *holder = new QWidget;
            auto *box = new QVBoxLayout(holder);
            box->setContentsMargins(0, 0, 0, 0);
            box->addWidget(child);
            child = holder;
        }
        auto *list = new PageList(children, 760, QMargins(16, 12, 16, 28), 8, false);
        list->setObjectName(QStringLiteral("notifList"));
        next = list;
    }
    // The old view is hidden at once but deleted later. A rebuild can start from a button inside
    // that view, as when the pager changes the page, and deleting it here would destroy the button
    // while its click is still being handled.
    if (m_content) {
        m_box->removeWidget(m_content);
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = next;
    m_box->addWidget(m_content);
    // A widget added to a parent that is already visible stays hidden until it is shown.
    m_content->show();
}

// Builds the card for one record: icon at the side, then title with an optional "new" mark, body
// and time below each other. The result has no parent yet; rebuild() puts it into a holder. The
// card keeps no link to the record's place in the list.
QWidget *NotificationsPage::buildRow(const QJsonObject &notification)
{
    const Palette &pal = appPalette();
    const QPair<QString, QString> texts = notificationTexts(notification, notificationLang());
    auto *inner = new QWidget;
    auto *row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    QString icon = notificationIcon(recordText(notification, "type"));
    // The icon name is tested against both icon sources of the kit, and the general one is used if
    // neither has it, so that the badge is not left without a picture.
    if (!kit::hasIcon(icon) && !kit::hasMaterialIcon(icon))
        icon = QStringLiteral("notifications");
    auto *badge = new IconBadge(icon, pal.accent, 38);
    badge->setObjectName(QStringLiteral("notifIcon"));
    row->addWidget(badge, 0, Qt::AlignTop);
    auto *col = new QVBoxLayout;
    col->setSpacing(4);
    auto *titleLine = new QHBoxLayout;
    titleLine->setSpacing(8);
    auto *title = new ClampedText(texts.first, kit::font(14.5, 800), pal.text, 0);
    title->setObjectName(QStringLiteral("notifTitle"));
    titleLine->addWidget(title, 1);
    // Read from the record as last loaded, so the mark disappears with the reload that follows
    // marking as read.
    if (isUnreadNotification(notification)) {
        auto *pill = new StatPill(textFor(QStringLiteral("notif_new")), pal.accent);
        pill->setObjectName(QStringLiteral("notifNew"));
        titleLine->addWidget(pill, 0, Qt::AlignTop);
    }
    col->addLayout(titleLine);
    // Without a body there is no text widget, and the time moves up directly below the title.
    if (!texts.second.isEmpty()) {
        auto *body = new ClampedText(texts.second, kit::font(13, 500), pal.textSecondary, 0, 1.2);
        body->setObjectName(QStringLiteral("notifBody"));
        col->addWidget(body);
    }
    const bool rtl = QGuiApplication::layoutDirection() == Qt::RightToLeft;
    // Digits alone carry no direction: a right-to-left mark puts the date before the time in the
    // reading order, and the line keeps to the reading start like the title.
    const QString when = formatNotificationTime(notification.value(QLatin1String("created_at")));
    QLabel *date = kit::label(rtl ? QChar(0x200F) + when : when, 10, 500, pal.textMuted);
    date->setObjectName(QStringLiteral("notifDate"));
    // Qt swaps left and right in right-to-left layouts by itself. AlignAbsolute turns that off,
    // because the side is already chosen here and would otherwise be swapped back to the wrong
    // one.
    date->setAlignment(Qt::AlignVCenter | Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft));
    col->addWidget(date);
    row->addLayout(col, 1);
    QPointer<NotificationsPage> self(this);
    // The callback holds its own copy of the record, so a tap opens what this card shows, even if
    // the state has taken in a new list by then.
    QWidget *card = tappableCard(new AppCard(inner, QMargins(14, 12, 14, 12)), [self, notification] {
        if (self)
            auto opening = self->m_state->openNotification(notification);
    });
    card->setObjectName(QStringLiteral("notifCard"));
    return card;
}
