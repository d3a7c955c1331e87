/*
 * Supplies the language courses with their texts, progress figures, progress bars and narration.
 * Texts sit in two static tables that share one lookup, which picks the column of the current UI
 * language on each call, so a language change shows at the next lookup. Lesson progress is
 * computed from the lesson's JSON and passed to a small painted bar by the code that builds a
 * page. Narration goes to the speech service unless a replacement speaker has been set.
 */
#include "ui/learning/course_home/course_texts.h"

#include "core/ui_language_state.h"
#include "ui/speech/tts_service.h"
#include "ui/theme/palette.h"
#include "ui/values/json_values.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

// One text in three languages. The pointers refer to string literals, so a row owns nothing and is
// converted to QString only when read. The fields are positional: a swapped column compiles and
// shows the wrong language.
struct CourseTableRow {
    const char *key;
    const char16_t *fa;
    const char16_t *en;
    const char16_t *de;
};

// The Chinese course: 32 page texts, then the exercise kinds under "kind:".
const CourseTableRow hskTable[] = {
    { "title", u"دوره‌ی HSK 1", u"HSK 1 course", u"HSK-1-Kurs" },
    { "subtitle",
        u"درس‌های دوره‌ی New HSK: واژه‌ها، گفت‌وگوها، دستور و تمرین‌هایی به "
        u"سبک "
        u"خود "
        u"کتاب.",
        u"The lessons of the New HSK course: words, dialogues, grammar and exercises in the book's own style.",
        u"Die Lektionen des New-HSK-Kurses: Wörter, Dialoge, Grammatik und Übungen im Stil des Buches." },
    { "lesson", u"درس", u"Lesson", u"Lektion" },
    { "words", u"واژه", u"words", u"Wörter" },
    { "questions", u"سؤال", u"questions", u"Fragen" },
    { "practiceLesson", u"تمرین این درس", u"Practise this lesson", u"Diese Lektion üben" },
    { "locked", u"قفل", u"Locked", u"Gesperrt" },
    { "next", u"درس بعدی برای تو", u"Your next lesson", u"Deine nächste Lektion" },
    { "rule",
        u"تمرین هر درس وقتی باز می‌شود که نیمی از سؤال‌های درس قبل را درست جواب داده باشی؛ خواندن "
        u"همه‌ی "
        u"درس‌ها "
        u"همیشه آزاد است.",
        u"Practice for a lesson opens once you have answered half of the previous lesson's questions correctly; "
        u"reading every lesson is always free.",
        u"Das Üben einer Lektion wird frei, sobald du die Hälfte der Fragen der vorherigen Lektion richtig beantwortet "
        u"hast; Lesen ist immer frei." },
    { "lockedLong",
        u"برای باز شدن تمرین این درس، دست‌کم نیمی از سؤال‌های درس قبل را "
        u"درست "
        u"جواب "
        u"بده",
        u"Answer at least half of the previous lesson's questions correctly to unlock practice here",
        u"Beantworte mindestens die Hälfte der Fragen der vorherigen Lektion richtig, um das Üben hier "
        u"freizuschalten" },
    { "progress", u"پیشرفت", u"Progress", u"Fortschritt" },
    { "completed", u"درس کامل شد", u"Lesson completed", u"Lektion abgeschlossen" },
    { "objectives", u"هدف‌های درس", u"Objectives", u"Lernziele" },
    { "newWords", u"واژه‌های جدید", u"New words", u"Neue Wörter" },
    { "text", u"متن", u"Text", u"Text" },
    { "dialogues", u"گفت‌وگوها", u"Dialogues", u"Dialoge" },
    { "grammar", u"دستور درس", u"Grammar notes", u"Grammatik" },
    { "tips", u"نکته‌ها", u"Tips", u"Tipps" },
    { "exercises", u"تمرین‌های کتاب", u"Exercises in the book", u"Übungen im Buch" },
    { "exNote",
        u"جاهایی که کلید پاسخ دارند تعاملی‌اند و بقیه (نقش‌آفرینی، کار دونفره، "
        u"…) "
        u"فعالیت‌های "
        u"کلاسی‌اند.",
        u"The ones with an answer key are interactive; the rest (role-play, pair work, ...) are classroom activities.",
        u"Aufgaben mit Lösung sind interaktiv, der Rest (Rollenspiel, Partnerarbeit, ...) sind "
        u"Unterrichtsaktivitäten." },
    { "pinyin", u"پین‌یین", u"Pinyin", u"Pinyin" },
    { "translation", u"ترجمه", u"Translation", u"Übersetzung" },
    { "empty", u"درسی پیدا نشد.", u"No lessons found.", u"Keine Lektionen gefunden." },
    { "check", u"بررسی", u"Check", u"Prüfen" },
    { "reset", u"از اول", u"Start over", u"Neu starten" },
    { "correct", u"درست", u"correct", u"richtig" },
    { "of", u"از", u"of", u"von" },
    { "bank", u"بانک واژه", u"Word bank", u"Wortbank" },
    { "pickHint", u"روی یک جای خالی بزن، بعد واژه را انتخاب کن.", u"Tap a blank, then tap a word.",
        u"Tippe auf eine Lücke, dann auf ein Wort." },
    { "show", u"نمایش پاسخ نمونه", u"Show sample answer", u"Beispielantwort zeigen" },
    { "perfect", u"عالی! همه درست بود.", u"Perfect! All correct.", u"Perfekt! Alles richtig." },
    { "needPack",
        u"سؤال‌های این درس هنوز روی دستگاه نیست؛ از «داده‌های "
        u"آفلاین» "
        u"به‌روزرسانی "
        u"کن.",
        u"This lesson's questions are not on this device yet - update them under Offline data.",
        u"Die Fragen dieser Lektion sind noch nicht auf dem Gerät - aktualisiere sie unter Offline-Daten." },
    { "kind:warm-up", u"گرم‌کردن", u"Warm-up", u"Aufwärmen" },
    { "kind:tongue twister", u"زبان‌پیچ", u"Tongue twister", u"Zungenbrecher" },
    { "kind:role-play", u"نقش‌آفرینی", u"Role-play", u"Rollenspiel" },
    { "kind:read aloud", u"بلند بخوان", u"Read aloud", u"Laut lesen" },
    { "kind:listening: choose the correct answer", u"شنیداری: پاسخ درست", u"Listening: choose the correct answer",
        u"Hören: richtige Antwort" },
    { "kind:answer the questions", u"پاسخ به پرسش‌ها", u"Answer the questions", u"Fragen beantworten" },
    { "kind:answer the questions about the text", u"پاسخ به پرسش‌ها", u"Answer the questions",
        u"Fragen beantworten" },
    { "kind:choose words to fill the blanks", u"کلمه‌ی مناسب برای جای خالی",
        u"Choose words to fill the blanks", u"Wörter ergänzen" },
    { "kind:describe the pictures", u"توصیف تصویرها", u"Describe the pictures", u"Bilder beschreiben" },
    { "kind:complete the dialogues", u"تکمیل گفت‌وگو", u"Complete the dialogues",
        u"Dialoge vervollständigen" },
    { "kind:pair work", u"کار دونفره", u"Pair work", u"Partnerarbeit" },
    { "kind:classroom activity", u"فعالیت کلاسی", u"Classroom activity", u"Unterrichtsaktivität" },
    { "kind:group game", u"بازی گروهی", u"Group game", u"Gruppenspiel" },
    { "kind:read aloud, choose the answer", u"بخوان و پاسخ را انتخاب کن", u"Read aloud and choose the answer",
        u"Lesen und die richtige Antwort wählen" },
    { "kind:true or false", u"درست یا نادرست", u"True or false", u"Richtig oder falsch" },
    { "kind:bonus", u"اطلاعات بیشتر", u"Bonus content", u"Zusatzinhalt" },
};

// Serves two courses, so some texts exist twice: "courseTitle" and "subtitle" beside
// "courseTitleEn" and "subtitleEn". Keys are separate from the Chinese table: "pinyin" exists only
// there, so courseText("pinyin") returns "pinyin". Keys must be unique within a table, because the
// lookup stops at the first match.
const CourseTableRow courseTable[] = {
    { "courseTitle", u"درس‌های ترکی", u"Turkish course", u"Türkisch-Kurs" },
    { "courseTitleEn", u"دوره‌ی انگلیسی", u"English course", u"Englisch-Kurs" },
    { "subtitleEn",
        u"درس‌به‌درس از A1 تا C1: واژه‌های هر موضوع، دستور، متن‌های "
        u"کوتاه "
        u"و "
        u"تمرین.",
        u"Lesson by lesson from A1 to C1: the words of each topic, grammar notes, short texts and practice.",
        u"Lektion für Lektion von A1 bis C1: Wörter jedes Themas, Grammatik, kurze Texte und Übungen." },
    { "subtitle",
        u"درس‌به‌درس: واژه‌ها با تلفظ، گفت‌وگوها، دستور و تمرین.",
        u"Lesson by lesson: words with pronunciation, dialogues, grammar and practice.",
        u"Lektion für Lektion: Wörter mit Aussprache, Dialoge, Grammatik und Übungen." },
    { "rule",
        u"برای باز شدن درس بعدی، حدود نیمی از سؤال‌های درس قبلی را "
        u"درست "
        u"جواب "
        u"بده.",
        u"To unlock the next lesson, answer about half of the previous lesson correctly.",
        u"Um die nächste Lektion freizuschalten, beantworte etwa die Hälfte der vorigen richtig." },
    { "lesson", u"درس", u"Lesson", u"Lektion" },
    { "words", u"واژه", u"words", u"Wörter" },
    { "questions", u"سؤال", u"questions", u"Fragen" },
    { "next", u"درس بعدی تو", u"Your next lesson", u"Deine nächste Lektion" },
    { "locked", u"قفل", u"Locked", u"Gesperrt" },
    { "lockedLong", u"این درس بعد از تمرین درس قبلی باز می‌شود.",
        u"This lesson unlocks after you practise the previous one.",
        u"Diese Lektion wird nach dem Üben der vorigen freigeschaltet." },
    { "practiceLesson", u"تمرین این درس", u"Practise this lesson", u"Diese Lektion üben" },
    { "progress", u"پیشرفت", u"Progress", u"Fortschritt" },
    { "completed", u"کامل شد", u"Completed", u"Abgeschlossen" },
    { "objectives", u"هدف‌های درس", u"Objectives", u"Lernziele" },
    { "texts", u"گفت‌وگوها و متن‌ها", u"Dialogues and texts", u"Dialoge und Texte" },
    { "translation", u"ترجمه", u"Translation", u"Übersetzung" },
    { "grammar", u"دستور", u"Grammar", u"Grammatik" },
    { "tips", u"نکته‌ها", u"Tips", u"Tipps" },
    { "newWords", u"واژه‌های درس", u"Lesson words", u"Wörter der Lektion" },
    { "needPack",
        u"برای تمرین، ابتدا بسته‌ی آفلاین این زبان را دانلود کن.",
        u"To practise, download this language's offline pack first.",
        u"Zum Üben lade zuerst das Offline-Paket dieser Sprache herunter." },
    { "empty", u"هنوز درسی نیست.", u"No lessons yet.", u"Noch keine Lektionen." },
    { "guideLink", u"الفبا و تلفظ", u"Letters & sounds", u"Buchstaben & Aussprache" },
};

// N is deduced from the array, so a new row is found without a count to maintain. The search is
// linear.
template <size_t N> QString courseTableText(const CourseTableRow (&table)[N], const QString &key)
{
    for (const CourseTableRow &row : table) {
        if (key == QString::fromUtf8(row.key)) {
            // The order must agree with langIndex, whose result has to lie in 0 … 2, as the array
            // access is unchecked. For hskText("words"), index 2 gives "Wörter".
            const char16_t *columns[] = { row.fa, row.en, row.de };
            return QString::fromUtf16(columns[langIndex(UiLanguageState::instance().lang())]);
        }
    }
    // A missing key comes back unchanged, so a caller can detect an unknown exercise kind by
    // comparing the result with the key it passed.
    return key;
}

// Unlike the lookup, this ignores the UI language and copies every column, in the order that
// CourseTextRow promises.
template <size_t N> QList<CourseTextRow> courseTableRows(const CourseTableRow (&table)[N])
{
    QList<CourseTextRow> rows;
    for (const CourseTableRow &row : table)
        rows.append({ QString::fromUtf8(row.key), QString::fromUtf16(row.fa), QString::fromUtf16(row.en),
            QString::fromUtf16(row.de) });
    return rows;
}

// Holds the replacement speaker, empty until one is set. It returns a reference, so the setter and
// speakCourseText work on the same object, which is created on first use.
std::function<void(const QString &)> &courseSpeaker()
{
    static std::function<void(const QString &)> speaker;
    return speaker;
}

} // namespace

QString hskText(const QString &key)
{
    return courseTableText(hskTable, key);
}

QString courseText(const QString &key)
{
    return courseTableText(courseTable, key);
}

QList<CourseTextRow> hskTextRows()
{
    return courseTableRows(hskTable);
}

QList<CourseTextRow> courseTextRows()
{
    return courseTableRows(courseTable);
}

int hskLessonPercent(const QJsonObject &lesson)
{
    const qint64 questions = asInt(lesson.value(QStringLiteral("question_count")));
    // Guards the division below; a missing, zero or negative count reads as no progress.
    if (questions <= 0)
        return 0;
    const qint64 mastered = asInt(lesson.value(QStringLiteral("mastered")));
    // Rounds down, so 199 of 200 gives 99 and a full 100 needs every question. Multiplying before
    // dividing matters: 29 of 100 gives exactly 29, while 29 / 100.0 * 100 falls just below 29 in
    // floating point and would be floored to 28.
    return int(std::floor(double(mastered) * 100.0 / double(questions)));
}

// The result is the limit that lessonCompleted compares with: at the default of 80, a lesson with
// 8 of 10 mastered is complete and one with 79 percent is not.
int lessonCompleteThreshold(const QJsonObject &data)
{
    return int(asInt(data.value(QStringLiteral("complete_pct")), 80));
}

// The fill colour is settled here and neither value has a setter, so changed progress needs a new
// bar. percent is stored as given: 120 stays 120 in percent() and is limited only for drawing.
CourseProgressBar::CourseProgressBar(int percent, bool completed, QColor fill, QWidget *parent)
    : QWidget(parent)
    , m_percent(percent)
    , m_fill(completed ? QColor::fromRgba(courseGreen) : fill)
{
    setFixedHeight(6);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Held to the range before dividing: 120 gives 1.0, -5 gives 0 and 45 gives 0.45. The divisor is a
// floating-point number because an integer division would drop the fraction.
qreal CourseProgressBar::fillFraction() const
{
    return qBound(0, m_percent, 100) / 100.0;
}

void CourseProgressBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track(0, 0, width(), height());
    // Half the height makes the ends semicircles; at the fixed height of 6 the radius is 3.
    const qreal r = track.height() / 2;
    QPainterPath tp;
    tp.addRoundedRect(track, r, r);
    QColor trackColour = appPalette().border;
    // Scales the border's own opacity instead of setting a fixed one, so a border at 0.6 gives a
    // track at 0.3.
    trackColour.setAlphaF(trackColour.alphaF() * 0.5);
    p.fillPath(tp, trackColour);
    const qreal w = track.width() * fillFraction();
    // At zero percent only the track is drawn.
    if (w <= 0)
        return;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    QPainterPath fp;
    // In right-to-left layouts the fill grows from the right edge: a width of 120 at 25 percent
    // gives w = 30, so the fill spans 90 to 120 instead of 0 to 30.
    fp.addRoundedRect(QRectF(rtl ? track.right() - w : 0, 0, w, track.height()), r, r);
    // A fill narrower than its corner diameter gets smaller corners and would stick out past the
    // track's round end: 1 percent of 120 is only 1.2 pixels wide. Clipping to the track keeps it
    // inside.
    p.setClipPath(tp);
    p.fillPath(fp, m_fill);
}

// Created without a parent, so the caller has to place it in a layout or widget that takes
// ownership. This also holds for lessonProgressBar, which differs only in its red.
CourseProgressBar *hskProgressBar(int percent, bool completed)
{
    return new CourseProgressBar(percent, completed, QColor::fromRgba(hskCourseRed));
}

CourseProgressBar *lessonProgressBar(int percent, bool completed)
{
    return new CourseProgressBar(percent, completed, QColor::fromRgba(courseRed));
}

void speakCourseText(const QString &text)
{
    // Tested first because calling an empty std::function throws.
    if (courseSpeaker()) {
        courseSpeaker()(text);
        return;
    }
    // The task is not awaited, so this returns while the speech may still be running.
    auto speaking = TtsService::instance().speak(text);
}

// The replacement stays for the rest of the process; passing an empty function brings back the
// speech service.
void setCourseSpeakerForTest(std::function<void(const QString &)> speaker)
{
    courseSpeaker() = std::move(speaker);
}
