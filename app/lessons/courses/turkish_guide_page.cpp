/*
 * Shows a guide to Turkish letters and their pronunciation, drawn entirely from constant tables in
 * Persian, English and German. The letter and key tables are converted once into lists that hold
 * all three languages, while page texts are looked up by key on each call. One language index
 * selects the column in all of them, so their column order must agree. A language change runs
 * rebuild(), which creates the whole content again, and a tap on a letter card leads through
 * tapLetter() to the spoken example word.
 */
#include "lessons/courses/turkish_guide_page.h"

#include "core/ui_language_state.h"
#include "ui/learning/course_home/course_texts.h"
#include "ui/learning/course_home/course_widgets.h"
#include "ui/values/quiz_text_rules.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/kit_style.h"
#include "ui/theme/palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The arrays hold Persian, English and German in this order, the order turkishGuideLanguageIndex()
// counts in. The pronunciation is a single text for all languages, because it is spelled with
// English sounds that the key table explains. A row that gives fewer than three texts still
// compiles, but its last pointers are null and the text comes out empty.
struct TurkishLetterRow {
    const char16_t *letter;
    const char16_t *word;
    const char16_t *pronunciation;
    bool special;
    const char16_t *meaning[3];
    const char16_t *sound[3];
};

// The notation is the same in every UI language; only its explanation is translated.
struct TurkishKeyRow {
    const char16_t *notation;
    const char16_t *meaning[3];
};

// Named columns take the place of an array here; turkishGuideText() lines them up in the order the
// other tables use.
struct TurkishTextRow {
    const char *key;
    const char16_t *fa;
    const char16_t *en;
    const char16_t *de;
};

// The order of the rows is the order of the cards, and a row's position is the index tapLetter()
// takes. The table has 29 rows, six of them marked special (ç ğ ı ö ş ü). The "intro" and
// "specials" texts state these facts in all three languages, so a change here must be carried over
// there. Neighbouring string pieces are joined without a gap, so a piece that ends between two
// words needs its own trailing space.
const TurkishLetterRow turkishLetterRows[] = {
    { u"Aa", u"anne", u"AHN-neh", false, { u"مادر", u"mother", u"Mutter" },
        { u"مثل «آ» در «آب» ولی کوتاه‌تر", u"like a in “father”, but short",
            u"wie a in „Vater“, aber kurz" } },
    { u"Bb", u"baba", u"BAH-bah", false, { u"پدر", u"father", u"Vater" },
        { u"مثل «ب»", u"like b in “bed”", u"wie b in „Bett“" } },
    { u"Cc", u"cami", u"jah-MEE", false, { u"مسجد", u"mosque", u"Moschee" },
        { u"مثل «ج»", u"like j in “jam”", u"wie „dsch“ in „Dschungel“" } },
    { u"Çç", u"çay", u"chai", true, { u"چای", u"tea", u"Tee" },
        { u"مثل «چ»", u"like ch in “chair”", u"wie „tsch“ in „Matsch“" } },
    { u"Dd", u"deniz", u"deh-NEEZ", false, { u"دریا", u"sea", u"Meer" },
        { u"مثل «د»", u"like d in “dog”", u"wie d in „du“" } },
    { u"Ee", u"ev", u"ehv", false, { u"خانه", u"house", u"Haus" },
        { u"مثل «اِ» در «مِهر»", u"like e in “bed”", u"wie e in „Bett“" } },
    { u"Ff", u"film", u"feelm", false, { u"فیلم", u"film", u"Film" },
        { u"مثل «ف»", u"like f in “fan”", u"wie f in „Fan“" } },
    { u"Gg", u"göz", u"gurz", false, { u"چشم", u"eye", u"Auge" },
        { u"مثل «گ» (قبل از e، i، ö، ü نرم‌تر)", u"like g in “go” (soft “gy” before e, i, ö, ü)",
            u"wie g in „gut“ (vor e, i, ö, ü weicher)" } },
    { u"Ğğ", u"dağ", u"daah", true, { u"کوه", u"mountain", u"Berg" },
        { u"«گِ نرم»: نوشته می‌شود ولی خوانده نمی‌شود؛ مصوت قبل از خودش را کشیده می‌کند (بین مصوت‌های "
          u"جلویی "
          u"مثل "
          u"«ی» ملایم)",
            u"the “soft g”: silent, it only lengthens the vowel before it (between front vowels a light “y”)",
            u"das „weiche g“: stumm, dehnt nur den Vokal davor (zwischen hellen Vokalen ein leises „j“)" } },
    { u"Hh", u"hava", u"hah-VAH", false, { u"هوا", u"air, weather", u"Luft, Wetter" },
        { u"مثل «ه» — همیشه خوانده می‌شود", u"like h in “hat” — always pronounced",
            u"wie h in „Hand“ — immer gesprochen" } },
    { u"Iı", u"ılık", u"uh-LUHK", true, { u"ولرم", u"lukewarm", u"lauwarm" },
        { u"ı بی‌نقطه: مصوتی کوتاه و ضعیف، با لب‌های باز، از ته دهان (مثل "
          u"e "
          u"در "
          u"about)",
            u"dotless ı: like the last vowel of “taken”/“about”, lips relaxed, far back in the mouth",
            u"ı ohne Punkt: wie das e in „Gabe“, Lippen entspannt, weiter hinten im Mund" } },
    { u"İi", u"iş", u"eesh", false, { u"کار", u"work, job", u"Arbeit" },
        { u"i نقطه‌دار: مثل «ی» کوتاه در «بیت»", u"dotted i: like i in “bit” (short “ee”)",
            u"i mit Punkt: wie i in „Bitte“" } },
    { u"Jj", u"jilet", u"zhee-LEHT", false, { u"تیغ اصلاح", u"razor blade", u"Rasierklinge" },
        { u"مثل «ژ»", u"like s in “measure”", u"wie „sch“ in „Garage“ (stimmhaft)" } },
    { u"Kk", u"kalem", u"kah-LEHM", false, { u"مداد، قلم", u"pen, pencil", u"Stift" },
        { u"مثل «ک» (قبل از e، i، ö، ü نرم‌تر)",
            u"like k in “sky” (soft, “ky”, before e, i, ö, ü)", u"wie k in „kalt“ (vor e, i, ö, ü weicher)" } },
    { u"Ll", u"lale", u"lah-LEH", false, { u"لاله", u"tulip", u"Tulpe" },
        { u"مثل «ل»", u"like l in “let”", u"wie l in „Lampe“" } },
    { u"Mm", u"masa", u"mah-SAH", false, { u"میز", u"table", u"Tisch" },
        { u"مثل «م»", u"like m in “man”", u"wie m in „Mama“" } },
    { u"Nn", u"nar", u"nahr", false, { u"انار", u"pomegranate", u"Granatapfel" },
        { u"مثل «ن»", u"like n in “no”", u"wie n in „nein“" } },
    { u"Oo", u"otel", u"oh-TEHL", false, { u"هتل", u"hotel", u"Hotel" },
        { u"مثل «اُ» کوتاه و خالص", u"like o in “go”, but short and pure", u"wie o in „Boot“, aber kurz" } },
    { u"Öö", u"öğrenci", u"ur-rehn-JEE", true,
        { u"دانش‌آموز، دانشجو", u"student", u"Schüler, Student" },
        { u"مثل ö در آلمانی: «اُ» با لب گرد و زبان جلو", u"like “ur” in “fur” without the r (German ö)",
            u"wie ö in „schön“" } },
    { u"Pp", u"park", u"pahrk", false, { u"پارک", u"park", u"Park" },
        { u"مثل «پ»", u"like p in “spin”", u"wie p in „Park“" } },
    { u"Rr", u"radyo", u"RAH-dyoh", false, { u"رادیو", u"radio", u"Radio" },
        { u"مثل «ر» فارسی، ضربه‌ی سریع زبان",
            u"a quick tap of the tongue, like the r in Spanish “pero”", u"gerolltes r, kurzer Zungenschlag" } },
    { u"Ss", u"saat", u"sah-AHT", false, { u"ساعت", u"clock, hour", u"Uhr, Stunde" },
        { u"مثل «س» — هرگز مثل «ز» نیست", u"like s in “sun” — never like z",
            u"wie s in „Wasser“ — nie wie „sonne“-s" } },
    { u"Şş", u"şeker", u"sheh-KEHR", true, { u"شکر", u"sugar", u"Zucker" },
        { u"مثل «ش»", u"like sh in “ship”", u"wie „sch“ in „Schiff“" } },
    { u"Tt", u"telefon", u"teh-leh-FOHN", false, { u"تلفن", u"telephone", u"Telefon" },
        { u"مثل «ت»", u"like t in “star”", u"wie t in „Tag“" } },
    { u"Uu", u"uçak", u"oo-CHAHK", false, { u"هواپیما", u"aeroplane", u"Flugzeug" },
        { u"مثل «او» کوتاه در «توت»", u"like oo in “moon”, but short", u"wie u in „Mut“" } },
    { u"Üü", u"üzüm", u"ew-ZEWM", true, { u"انگور", u"grapes", u"Trauben" },
        { u"مثل ü در آلمانی: «ای» را با لب گرد بگو", u"like German ü / French u: say “ee” with rounded lips",
            u"wie ü in „fünf“" } },
    { u"Vv", u"vapur", u"vah-POOR", false, { u"کشتی (بخار)", u"ferry, steamboat", u"Fähre, Dampfer" },
        { u"بین «و» و «ف» نرم (v)", u"between English v and w", u"zwischen „w“ und englischem „v“" } },
    { u"Yy", u"yıl", u"yuhl", false, { u"سال", u"year", u"Jahr" },
        { u"مثل «ی» در «یار»", u"like y in “yes”", u"wie j in „ja“" } },
    { u"Zz", u"zeytin", u"zeh-ee-TEEN", false, { u"زیتون", u"olive", u"Olive" },
        { u"مثل «ز»", u"like z in “zoo”", u"wie s in „Sonne“ (stimmhaft)" } },
};

// Explains the spellings used in the pronunciation column above: "uh-LUHK" for ılık is read with
// the "uh" row, and "ew-ZEWM" for üzüm with the "ew" row. The row of consonants pairs by position,
// so j stands for c, ch for ç, sh for ş and zh for j; it needs no translation and repeats the same
// text three times. A new spelling in the letter table needs a row here, or the reader finds no
// explanation for it.
const TurkishKeyRow turkishKeyRows[] = {
    { u"ah", { u"a — مثل «آ» کوتاه", u"a — as in “father”", u"a — wie in „Vater“" } },
    { u"eh", { u"e — مثل «اِ»", u"e — as in “bed”", u"e — wie in „Bett“" } },
    { u"ee", { u"i — مثل «ی» کوتاه", u"i — as in “bit/see”", u"i — wie in „Bitte“" } },
    { u"uh",
        { u"ı — مصوت ضعیف ته دهان", u"ı — the dotless one, like the vowel in “about”", u"ı — wie das e in „Gabe“" } },
    { u"oh", { u"o — مثل «اُ»", u"o — as in “go”", u"o — wie in „Boot“" } },
    { u"ur", { u"ö — مثل ö آلمانی", u"ö — “fur” without the r", u"ö — wie in „schön“" } },
    { u"oo", { u"u — مثل «او» کوتاه", u"u — as in “moon”", u"u — wie in „Mut“" } },
    { u"ew", { u"ü — مثل ü آلمانی", u"ü — “ee” with rounded lips", u"ü — wie in „fünf“" } },
    { u"j · ch · sh · zh", { u"c · ç · ş · j", u"c · ç · ş · j", u"c · ç · ş · j" } },
    { u"CAPITALS",
        { u"هجای تکیه‌دار (معمولاً هجای آخر)",
            u"the stressed syllable (usually the LAST one)", u"die betonte Silbe (meist die LETZTE)" } },
    { u"aa · ah-h",
        { u"مصوت کشیده — معمولاً جایی که ğ نوشته شده", u"a long vowel — usually where a soft g (ğ) is written",
            u"ein langer Vokal — meist dort, wo ein ğ steht" } },
};

// The keys tie these rows to the calls in rebuild(). A key renamed only here would no longer be
// found, and the page would show the key itself. The rows may stand in any order, since they are
// searched by key, but turkishGuideTextKeys() returns them in this one.
const TurkishTextRow turkishTextRows[] = {
    { "title", u"الفبا و تلفظ ترکی", u"Turkish letters and pronunciation", u"Türkisches Alphabet und Aussprache" },
    { "intro",
        u"ترکی استانبولی ۲۹ حرف لاتین دارد و تقریباً هر حرف همیشه یک صدا دارد: همان‌طور که می‌نویسی "
        u"می‌خوانی. "
        u"روی "
        u"هر حرف بزن تا واژه‌ی نمونه‌اش را بشنوی.",
        u"Turkish uses 29 Latin letters and almost every letter always has the same sound: you read it the way it is "
        u"written. Tap a letter to hear its example word.",
        u"Türkisch hat 29 lateinische Buchstaben, und fast jeder klingt immer gleich: Man liest, wie man schreibt. "
        u"Tippe auf einen Buchstaben, um sein Beispielwort zu hören." },
    { "letters", u"حرف‌ها", u"The letters", u"Die Buchstaben" },
    { "specials", u"حرف‌های ویژه‌ی ترکی (ç ğ ı ö ş ü) با رنگ مشخص شده‌اند.",
        u"The six special Turkish letters (ç ğ ı ö ş ü) are highlighted.",
        u"Die sechs besonderen türkischen Buchstaben (ç ğ ı ö ş ü) sind hervorgehoben." },
    { "keyTitle", u"تلفظ زیر هر واژه را چطور بخوانیم", u"How to read the pronunciation under each word",
        u"So liest du die Aussprache unter jedem Wort" },
    { "keyIntro",
        u"زیر هر واژه‌ی ترکی تلفظش با حروف انگلیسی نوشته شده، مثلاً «anne = AHN-neh». هجاها با خط تیره "
        u"جدا "
        u"شده‌اند "
        u"و هجای تکیه‌دار با حروف بزرگ نوشته می‌شود. این تقریب است، "
        u"نه "
        u"صدای "
        u"دقیق.",
        u"Under every Turkish word you see how to say it in English letters, e.g. “anne = AHN-neh”. Syllables are "
        u"separated by hyphens and the stressed syllable is in capitals. It is an approximation, not the exact sound.",
        u"Unter jedem türkischen Wort steht, wie man es mit englischen Buchstaben spricht, z. B. „anne = AHN-neh“. "
        u"Silben sind mit Bindestrich getrennt, die betonte Silbe steht in Großbuchstaben. Das ist eine Annäherung, "
        u"nicht der genaue Laut." },
    { "writeTitle", u"نوشتن ترکی: نکته‌های مهم", u"Writing Turkish: key points",
        u"Türkisch schreiben: wichtige Punkte" },
    { "w1",
        u"دو i داریم: «ı» (بی‌نقطه) و «i» (نقطه‌دار). حرف بزرگشان هم فرق دارد: ı ← I و i ← İ. پس İstanbul "
        u"با "
        u"İ "
        u"شروع می‌شود و Isparta با I.",
        u"There are two i's: “ı” (no dot) and “i” (dotted), with different capitals: ı → I and i → İ. So İstanbul "
        u"starts with İ and Isparta with I.",
        u"Es gibt zwei i: „ı“ (ohne Punkt) und „i“ (mit Punkt), mit verschiedenen Großbuchstaben: ı → I und i → İ. "
        u"İstanbul beginnt also mit İ, Isparta mit I." },
    { "w2",
        u"ç، ş، ö، ü و ı حرف‌های جداگانه‌اند، نه «c، s، o، u، i» با علامت. «kız» (دختر) با «kiz» فرق دارد "
        u"و "
        u"«sok» "
        u"با «şok». در املا باید حتماً درست نوشته شوند.",
        u"ç, ş, ö, ü and ı are separate letters, not c, s, o, u, i with a mark. “kız” (girl) is not “kiz”, and “sok” "
        u"is not “şok”. They must be written correctly in spelling.",
        u"ç, ş, ö, ü und ı sind eigene Buchstaben, keine c, s, o, u, i mit Zeichen. „kız“ (Mädchen) ist nicht „kiz“, "
        u"„sok“ nicht „şok“. Beim Schreiben müssen sie stimmen." },
    { "w3",
        u"«ğ» هرگز اول واژه نمی‌آید و بعد از آن معمولاً مصوت می‌آید یا پایان واژه است (dağ، ağız). صدایش "
        u"کشیدن "
        u"مصوت "
        u"قبلی است.",
        u"“ğ” never starts a word. It follows a vowel and is silent, stretching that vowel (dağ, ağız).",
        u"„ğ“ steht nie am Wortanfang. Es folgt auf einen Vokal und ist stumm, es dehnt den Vokal (dağ, ağız)." },
    { "w4",
        u"جمع با -lar یا -ler ساخته می‌شود و پسوندها از هماهنگی مصوت‌ها پیروی می‌کنند: کتاب‌ها "
        u"= "
        u"kitaplar، "
        u"خانه‌ها = evler. یاد بگیر مصوت آخر واژه «پشتی» (a ı o u) است یا «جلویی» (e "
        u"i "
        u"ö "
        u"ü).",
        u"The plural is -lar or -ler, and endings follow vowel harmony: kitaplar (books), evler (houses). Check "
        u"whether the last vowel is “back” (a ı o u) or “front” (e i ö ü).",
        u"Der Plural ist -lar oder -ler, und Endungen folgen der Vokalharmonie: kitaplar (Bücher), evler (Häuser). "
        u"Prüfe, ob der letzte Vokal „hinten“ (a ı o u) oder „vorn“ (e i ö ü) steht." },
    { "w5",
        u"هر سؤال «املا» را می‌توان با حروف لاتین ساده هم جواب داد (c به‌جای ç، s به‌جای ş …)، ولی "
        u"برای "
        u"نوشتن "
        u"واقعی از کیبورد ترکی یا نگه داشتن دکمه‌ی حرف روی گوشی "
        u"استفاده "
        u"کن.",
        u"In spelling questions plain letters are also accepted (c for ç, s for ş …), but to really write Turkish use "
        u"a Turkish keyboard or long-press the letter on your phone.",
        u"Bei Rechtschreibfragen werden auch einfache Buchstaben akzeptiert (c statt ç, s statt ş …), zum echten "
        u"Schreiben nutze aber eine türkische Tastatur oder halte den Buchstaben auf dem Handy gedrückt." },
    { "voice",
        u"صدا را دستگاه خودت می‌خواند و ممکن است در دستگاهی ترکی "
        u"نداشته "
        u"باشد.",
        u"The sound comes from your device's own Turkish voice; some devices do not have one.",
        u"Der Ton kommt von der türkischen Stimme deines Geräts; manche Geräte haben keine." },
};

// Taking a reference to an array of exactly three keeps the length in the type, so an array of
// another size does not compile. Each text is copied up to its terminating zero.
std::array<QString, 3> turkishTriple(const char16_t *const (&texts)[3])
{
    return { QString::fromUtf16(texts[0]), QString::fromUtf16(texts[1]), QString::fromUtf16(texts[2]) };
}

// Both values are opaque ARGB colours. The first tints the card of a special letter and is thinned
// to 35 percent where it is used; the second colours the letter pair at full strength.
constexpr QRgb turkishSpecialCard = 0xFFF43F5E;
constexpr QRgb turkishSpecialLetter = 0xFFFB7185;

} // namespace

// The list holds all languages, so a change of the UI language does not touch it; the caller picks
// the column.
const QList<TurkishLetter> &turkishLetters()
{
    // A static local is filled on the first call only, and later calls return the same list.
    // References to it and indices into it therefore stay valid while the program runs, which the
    // tap handlers of the cards rely on.
    static const QList<TurkishLetter> letters = [] {
        QList<TurkishLetter> out;
        // The values are assigned by position, so their order here has to follow the order of the
        // fields in TurkishLetter.
        for (const TurkishLetterRow &r : turkishLetterRows)
            out.append({ QString::fromUtf16(r.letter), QString::fromUtf16(r.word), QString::fromUtf16(r.pronunciation),
                r.special, turkishTriple(r.meaning), turkishTriple(r.sound) });
        return out;
    }();
    return letters;
}

// Works like turkishLetters(): converted on the first call, then shared by reference, with all
// three explanations in each entry.
const QList<TurkishKeyEntry> &turkishKeyEntries()
{
    static const QList<TurkishKeyEntry> entries = [] {
        QList<TurkishKeyEntry> out;
        for (const TurkishKeyRow &r : turkishKeyRows)
            out.append({ QString::fromUtf16(r.notation), turkishTriple(r.meaning) });
        return out;
    }();
    return entries;
}

// The result is used directly as an index into arrays of three, so it has to stay within 0 to 2: 0
// for Persian, 1 for English, 2 for German.
int turkishGuideLanguageIndex()
{
    return langIndex(UiLanguageState::instance().lang());
}

// Walks the table until the key matches and returns the column of the current language. With
// English selected, "letters" gives "The letters". The language is read on each call, so a text
// fetched earlier does not change by itself and has to be fetched again after a switch.
QString turkishGuideText(const QString &key)
{
    for (const TurkishTextRow &r : turkishTextRows) {
        if (key == QString::fromUtf8(r.key)) {
            // The columns must stand in the same order as the arrays in the other two tables,
            // because the same index is used for all three.
            const char16_t *columns[] = { r.fa, r.en, r.de };
            return QString::fromUtf16(columns[turkishGuideLanguageIndex()]);
        }
    }
    // An unknown key comes back as it is, so a missing text shows up on the page as its key and
    // not as a blank.
    return key;
}

// Returns the keys in table order, beginning with "title" and "intro", whatever the UI language
// is.
QStringList turkishGuideTextKeys()
{
    QStringList keys;
    for (const TurkishTextRow &r : turkishTextRows)
        keys << QString::fromUtf8(r.key);
    return keys;
}

// The title given to the base class holds only for the language at this moment; rebuild() sets it
// again on each change. The layout has to exist before the first rebuild(), which puts the content
// into it.
TurkishGuidePage::TurkishGuidePage(QWidget *parent)
    : TitledPage(turkishGuideText(QStringLiteral("title")), new QWidget, parent)
{
    setObjectName(QStringLiteral("turkishGuidePage"));
    m_box = new QVBoxLayout(body());
    m_box->setContentsMargins(0, 0, 0, 0);
    connect(&UiLanguageState::instance(), &UiLanguageState::changed, this, &TurkishGuidePage::rebuild);
    rebuild();
}

// Speaks the example word and not the letter itself: index 0 says "anne". An index outside the
// table is ignored.
void TurkishGuidePage::tapLetter(int index)
{
    if (index >= 0 && index < turkishLetters().size())
        speakCourseText(turkishLetters().at(index).word);
}

// Nothing is updated in place: the title, all cards and all texts are made anew from the tables.
// The finished list replaces the old content in the last step, so the old content stays in place
// until the new one is complete.
void TurkishGuidePage::rebuild()
{
    appBar()->setTitle(turkishGuideText(QStringLiteral("title")));
    const Palette &pal = appPalette();
    // Read once for the whole pass and used for each meaning, sound and explanation below.
    const int lang = turkishGuideLanguageIndex();
    QList<QWidget *> items;
    auto sectionLabel = [](const QString &key) { return courseSectionHeading(turkishGuideText(key).toUpper()); };
    // Persian notes quote Turkish letters and words; isolated, they keep their order.
    auto shown = [](const QString &text) { return isolateLatinRuns(text); };
    items << courseLabel(shown(turkishGuideText(QStringLiteral("intro"))), 14, 500, pal.textSecondary);
    items << sectionLabel(QStringLiteral("letters"));
    items << courseLabel(turkishGuideText(QStringLiteral("specials")), 12.5, 500, pal.textMuted);
    const QList<TurkishLetter> &letters = turkishLetters();
    for (int i = 0; i < letters.size(); ++i) {
        const TurkishLetter &l = letters[i];
        // The index is captured by value, since the loop variable is gone when the tap comes. The
        // area fills the card's content, so a tap on the letter, the texts or the icon has the
        // same effect.
        auto *area = new CourseTapArea([this, i] { tapLetter(i); });
        area->setProperty("turkishLetter", l.letter);
        auto *row = new QHBoxLayout(area);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        QLabel *pair
            = courseLabel(l.letter, 24, 900, l.special ? QColor::fromRgba(turkishSpecialLetter) : pal.accent, true);
        // Each card has a layout of its own; the fixed width makes the texts beside the letters
        // start at the same place in all of them.
        pair->setFixedWidth(58);
        pair->setObjectName(QStringLiteral("turkishLetterPair"));
        row->addWidget(pair, 0, Qt::AlignVCenter);
        // This layout has no parent yet. Its labels get theirs when addLayout() below attaches it
        // to the row.
        auto *col = new QVBoxLayout;
        col->setSpacing(3);
        auto *first = new QLabel;
        // One label holds three styles, so the line is written as HTML; for the first letter it
        // reads "anne", "AHN-neh" and the meaning, such as "mother". The parts are escaped so that
        // a < or & in a text would not be read as markup. All four values go into a single arg()
        // call, which replaces the markers in one pass, so a percent sign inside a text would not
        // be taken for a marker.
        first->setTextFormat(Qt::RichText);
        first->setWordWrap(true);
        first->setFont(kit::font(14, 500));
        // Constant texts of this page: the bold word, its pronunciation and the meaning on one line.
        first->setText(QStringLiteral("<b>%1</b> &nbsp;<span style=\"color:%2\">%3</span> &nbsp;· %4")
                           .arg(l.word.toHtmlEscaped(), pal.textSecondary.name(), l.pronunciation.toHtmlEscaped(),
                               l.meaning[lang].toHtmlEscaped()));
        // Only the pronunciation has a colour in the HTML. The word and the meaning take theirs
        // from the label's palette, which is set here to the normal text colour.
        QPalette fp = first->palette();
        fp.setColor(QPalette::WindowText, pal.text);
        fp.setColor(QPalette::ButtonText, pal.text);
        first->setPalette(fp);
        first->setObjectName(QStringLiteral("turkishLetterLine"));
        col->addWidget(first);
        col->addWidget(courseLabel(shown(l.sound[lang]), 12.5, 500, pal.textMuted));
        // The stretch gives the texts the width between the letter and the icon, which keeps the
        // icon at the far edge of the card.
        row->addLayout(col, 1);
        row->addWidget(new IconView(QStringLiteral("volume"), pal.textMuted, 18), 0, Qt::AlignVCenter);
        auto *card = new AppCard(area, QMargins(14, 10, 14, 10), 16);
        // Set on every card, with false for an ordinary letter, so the property can be read
        // without checking that it exists.
        card->setProperty("turkishSpecial", l.special);
        // A special letter stands out twice: by this tint on the card and by the colour of the
        // letter pair chosen above.
        if (l.special)
            card->setColor(kit::alpha(QColor::fromRgba(turkishSpecialCard), 0.35));
        items << card;
    }
    items << sectionLabel(QStringLiteral("keyTitle"));
    items << courseLabel(shown(turkishGuideText(QStringLiteral("keyIntro"))), 13.5, 500, pal.textSecondary);
    // These cards are plain containers without a tap action, because a notation has no word to
    // speak.
    for (const TurkishKeyEntry &k : turkishKeyEntries()) {
        auto *inner = new QWidget;
        auto *row = new QHBoxLayout(inner);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(10);
        QLabel *n = courseLabel(k.notation, 13.5, 800, pal.accent, true);
        // Wide enough a column for all notations to share, so the explanations line up from card
        // to card as the letter texts do.
        n->setFixedWidth(120);
        row->addWidget(n);
        row->addWidget(courseLabel(shown(k.meaning[lang]), 13, 500, pal.textSecondary), 1);
        items << new AppCard(inner, QMargins(12, 8, 12, 8), 12);
    }
    items << sectionLabel(QStringLiteral("writeTitle"));
    // The notes are listed by key, in the order they appear. A further note needs both a row in
    // the text table and its key in this list; with the row alone it would not be shown.
    for (const char *key : { "w1", "w2", "w3", "w4", "w5" })
        items << new AppCard(
            courseLabel(shown(turkishGuideText(QString::fromLatin1(key))), 13.5, 500, pal.textSecondary),
            QMargins(12, 10, 12, 10), 12);
    // The note on the voice closes the page, since it applies to every letter card above.
    items << courseLabel(shown(turkishGuideText(QStringLiteral("voice"))), 12, 500, pal.textMuted);
    QWidget *next = new PageList(items, 900, QMargins(16, 8, 16, 32), 8, false);
    // m_box stays the same for the life of the page; only the widget inside it is exchanged.
    swapCourseContent(m_box, m_content, next);
}
