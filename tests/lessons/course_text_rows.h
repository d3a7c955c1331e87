/*
 * Holds the expected wording of the course screens as constant data: two tables of interface
 * texts, the 29 Turkish letters, the legend of the pronunciation notation and the texts of the
 * Turkish guide. The course texts test walks these arrays and compares each string with what the
 * program's own tables and lookups return, so a row here and its counterpart there have to change
 * together. Position counts in all the arrays except expectedTurkishTexts, whose rows are matched
 * by key alone. The arrays are inline constants, so several test sources may include the header
 * and still share one copy of each.
 */
#pragma once

// The course and guide texts as the course team wrote them down, Persian without the zero-width
// non-joiner (the tests compare Persian with it removed).

struct ExpectedCourseText {
    // Plain ASCII, converted with fromUtf8 and passed to the lookup under test. For the HSK and
    // course tables it must also equal the first cell of the row at the same position. Keys are
    // unique within a table, but the same key may appear in several tables with different wording.
    const char *key;
    // Has to stay free of U+200C. The test strips that character only from the program's text, so
    // a joiner pasted in here makes the row fail even though both strings look nearly the same on
    // screen.
    const char16_t *fa;
    // Compared character for character, including typographic quotes and dashes. English is also
    // the wording expected under a zh, ar or hi overlay, which the tests check for "reset" and
    // "guideLink".
    const char16_t *en;
    // The u prefix makes the literal UTF-16 whatever narrow character set the compiler uses, so
    // umlauts arrive intact. fromUtf16 gets no length and reads up to the terminating zero.
    const char16_t *de;
};

// One letter of the alphabet with its example word and its explanations in three languages. Rows
// are filled by position, and nine of the ten members have the same type, so two swapped columns
// still compile and show up only as a failed comparison.
struct ExpectedTurkishLetter {
    // Capital and small form side by side. Writing both keeps the two i letters apart: "Iı" is the
    // dotless pair and "İi" the dotted one. The guide page is expected to carry the same string in
    // the turkishLetter property of its tap areas.
    const char16_t *letter;
    // The text that a tap on the letter speaks: a tap on Ğğ must send "dağ", not the letter
    // itself. Each word begins with its letter except this one, because no Turkish word starts
    // with ğ.
    const char16_t *word;
    // Uses the notation explained in expectedTurkishKeys. Hyphens split syllables and capitals
    // mark the stressed one, so "cami" is "jah-MEE". Words of one syllable, such as "ehv" or
    // "nahr", have no stress to mark and stay in small letters.
    const char16_t *pronunciation;
    // True for exactly six rows: Çç, Ğğ, Iı, Öö, Şş and Üü. The page test expects these six, in
    // this order, to be highlighted. İi is false, so setting it to true here would contradict that
    // list.
    bool special;
    // Compared with meaning[0] of the program's letter, after the joiners are removed there. In
    // that array the languages start at 0 with Persian, then English and German; in a
    // CourseTextRow index 0 is the key and the languages start at 1.
    const char16_t *meaningFa;
    // For the first row this wording, "mother", must also end the first letter line of the guide
    // page when the page is shown in English, with or without the ar overlay.
    const char16_t *meaningEn;
    const char16_t *meaningDe;
    // Compared with sound[0], in the same language order as the meanings. Some rows mix Persian
    // with Latin letters; the characters are stored in reading order, so an editor that displays
    // right-to-left text may seem to move the Latin part.
    const char16_t *soundFa;
    // The three sound columns are not translations of one another, since each compares the letter
    // with a word its own reader knows. Cc is explained by “jam” in English and by „Dschungel“ in
    // German, so a change in one column need not carry over to the others.
    const char16_t *soundEn;
    // German quotes open with „ and close with “, the very character that opens an English quote.
    // An editor that corrects quotes automatically would change the compared text.
    const char16_t *soundDe;
};

// One line of the legend that tells the reader how the pronunciations are spelled. Rows are
// compared by index with turkishKeyEntries(), so both lists need the same order.
struct ExpectedTurkishKey {
    // Has no language variants, because the notation is the same for every reader. A row may cover
    // several signs, separated by middle dots, and its explanation then lists the letters in the
    // same order: in "j · ch · sh · zh" the first sign stands for the letter c and the last for
    // the letter j.
    const char16_t *notation;
    // Compared with meaning[0], and like the other Persian columns without joiners. The English
    // and German members follow at indexes 1 and 2.
    const char16_t *fa;
    const char16_t *en;
    const char16_t *de;
};

// 48 rows in the order of hskTextRows(): 32 general texts, then 16 whose key starts with "kind:"
// and names a type of exercise. The test counts that prefix, so a new kind needs a row here, a row
// in the program and a higher count. Two kinds about answering questions share one wording on
// purpose of the data, yet stay separate keys. For "words", "questions", "correct" and "of" the
// English text equals the key, so a lookup that merely returned its key would pass in English; the
// Persian and German comparisons tell the two apart.
inline const ExpectedCourseText expectedHskTexts[] = {
    { "title", u"دورهی HSK 1", u"HSK 1 course", u"HSK-1-Kurs" },
    { "subtitle", u"درسهای دورهی New HSK: واژهها، گفتوگوها، دستور و تمرینهایی به سبک خود کتاب.",
        u"The lessons of the New HSK course: words, dialogues, grammar and exercises in the book's own style.",
        u"Die Lektionen des New-HSK-Kurses: Wörter, Dialoge, Grammatik und Übungen im Stil des Buches." },
    { "lesson", u"درس", u"Lesson", u"Lektion" },
    { "words", u"واژه", u"words", u"Wörter" },
    { "questions", u"سؤال", u"questions", u"Fragen" },
    { "practiceLesson", u"تمرین این درس", u"Practise this lesson", u"Diese Lektion üben" },
    { "locked", u"قفل", u"Locked", u"Gesperrt" },
    { "next", u"درس بعدی برای تو", u"Your next lesson", u"Deine nächste Lektion" },
    { "rule",
        u"تمرین هر درس وقتی باز میشود که نیمی از سؤالهای درس قبل را درست جواب داده باشی؛ خواندن همهی درسها همیشه آزاد "
        u"است.",
        u"Practice for a lesson opens once you have answered half of the previous lesson's questions correctly; "
        u"reading every lesson is always free.",
        u"Das Üben einer Lektion wird frei, sobald du die Hälfte der Fragen der vorherigen Lektion richtig beantwortet "
        u"hast; Lesen ist immer frei." },
    { "lockedLong", u"برای باز شدن تمرین این درس، دستکم نیمی از سؤالهای درس قبل را درست جواب بده",
        u"Answer at least half of the previous lesson's questions correctly to unlock practice here",
        u"Beantworte mindestens die Hälfte der Fragen der vorherigen Lektion richtig, um das Üben hier "
        u"freizuschalten" },
    { "progress", u"پیشرفت", u"Progress", u"Fortschritt" },
    { "completed", u"درس کامل شد", u"Lesson completed", u"Lektion abgeschlossen" },
    { "objectives", u"هدفهای درس", u"Objectives", u"Lernziele" },
    { "newWords", u"واژههای جدید", u"New words", u"Neue Wörter" },
    { "text", u"متن", u"Text", u"Text" },
    { "dialogues", u"گفتوگوها", u"Dialogues", u"Dialoge" },
    { "grammar", u"دستور درس", u"Grammar notes", u"Grammatik" },
    { "tips", u"نکتهها", u"Tips", u"Tipps" },
    { "exercises", u"تمرینهای کتاب", u"Exercises in the book", u"Übungen im Buch" },
    { "exNote", u"جاهایی که کلید پاسخ دارند تعاملیاند و بقیه (نقشآفرینی، کار دونفره، …) فعالیتهای کلاسیاند.",
        u"The ones with an answer key are interactive; the rest (role-play, pair work, ...) are classroom activities.",
        u"Aufgaben mit Lösung sind interaktiv, der Rest (Rollenspiel, Partnerarbeit, ...) sind "
        u"Unterrichtsaktivitäten." },
    { "pinyin", u"پینیین", u"Pinyin", u"Pinyin" },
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
    { "needPack", u"سؤالهای این درس هنوز روی دستگاه نیست؛ از «دادههای آفلاین» بهروزرسانی کن.",
        u"This lesson's questions are not on this device yet - update them under Offline data.",
        u"Die Fragen dieser Lektion sind noch nicht auf dem Gerät - aktualisiere sie unter Offline-Daten." },
    { "kind:warm-up", u"گرمکردن", u"Warm-up", u"Aufwärmen" },
    { "kind:tongue twister", u"زبانپیچ", u"Tongue twister", u"Zungenbrecher" },
    { "kind:role-play", u"نقشآفرینی", u"Role-play", u"Rollenspiel" },
    { "kind:read aloud", u"بلند بخوان", u"Read aloud", u"Laut lesen" },
    { "kind:listening: choose the correct answer", u"شنیداری: پاسخ درست", u"Listening: choose the correct answer",
        u"Hören: richtige Antwort" },
    { "kind:answer the questions", u"پاسخ به پرسشها", u"Answer the questions", u"Fragen beantworten" },
    { "kind:answer the questions about the text", u"پاسخ به پرسشها", u"Answer the questions", u"Fragen beantworten" },
    { "kind:choose words to fill the blanks", u"کلمهی مناسب برای جای خالی", u"Choose words to fill the blanks",
        u"Wörter ergänzen" },
    { "kind:describe the pictures", u"توصیف تصویرها", u"Describe the pictures", u"Bilder beschreiben" },
    { "kind:complete the dialogues", u"تکمیل گفتوگو", u"Complete the dialogues", u"Dialoge vervollständigen" },
    { "kind:pair work", u"کار دونفره", u"Pair work", u"Partnerarbeit" },
    { "kind:classroom activity", u"فعالیت کلاسی", u"Classroom activity", u"Unterrichtsaktivität" },
    { "kind:group game", u"بازی گروهی", u"Group game", u"Gruppenspiel" },
    { "kind:read aloud, choose the answer", u"بخوان و پاسخ را انتخاب کن", u"Read aloud and choose the answer",
        u"Lesen und die richtige Antwort wählen" },
    { "kind:true or false", u"درست یا نادرست", u"True or false", u"Richtig oder falsch" },
    { "kind:bonus", u"اطلاعات بیشتر", u"Bonus content", u"Zusatzinhalt" },
};

// 23 rows in the order of courseTextRows(). Many keys also occur in expectedHskTexts, but the
// tables are independent: "completed" reads "Completed" here and "Lesson completed" there, so an
// edit to one must not be copied blindly to the other. In courseTitleEn and subtitleEn the ending
// is part of the key and marks the texts of the English course; it does not select the interface
// language. The key "reset" has to stay absent, because lookupByLanguage uses it as a key that
// this table lacks.
inline const ExpectedCourseText expectedCourseTexts[] = {
    { "courseTitle", u"درسهای ترکی", u"Turkish course", u"Türkisch-Kurs" },
    { "courseTitleEn", u"دورهی انگلیسی", u"English course", u"Englisch-Kurs" },
    { "subtitleEn", u"درسبهدرس از A1 تا C1: واژههای هر موضوع، دستور، متنهای کوتاه و تمرین.",
        u"Lesson by lesson from A1 to C1: the words of each topic, grammar notes, short texts and practice.",
        u"Lektion für Lektion von A1 bis C1: Wörter jedes Themas, Grammatik, kurze Texte und Übungen." },
    { "subtitle", u"درسبهدرس: واژهها با تلفظ، گفتوگوها، دستور و تمرین.",
        u"Lesson by lesson: words with pronunciation, dialogues, grammar and practice.",
        u"Lektion für Lektion: Wörter mit Aussprache, Dialoge, Grammatik und Übungen." },
    { "rule", u"برای باز شدن درس بعدی، حدود نیمی از سؤالهای درس قبلی را درست جواب بده.",
        u"To unlock the next lesson, answer about half of the previous lesson correctly.",
        u"Um die nächste Lektion freizuschalten, beantworte etwa die Hälfte der vorigen richtig." },
    { "lesson", u"درس", u"Lesson", u"Lektion" },
    { "words", u"واژه", u"words", u"Wörter" },
    { "questions", u"سؤال", u"questions", u"Fragen" },
    { "next", u"درس بعدی تو", u"Your next lesson", u"Deine nächste Lektion" },
    { "locked", u"قفل", u"Locked", u"Gesperrt" },
    { "lockedLong", u"این درس بعد از تمرین درس قبلی باز میشود.",
        u"This lesson unlocks after you practise the previous one.",
        u"Diese Lektion wird nach dem Üben der vorigen freigeschaltet." },
    { "practiceLesson", u"تمرین این درس", u"Practise this lesson", u"Diese Lektion üben" },
    { "progress", u"پیشرفت", u"Progress", u"Fortschritt" },
    { "completed", u"کامل شد", u"Completed", u"Abgeschlossen" },
    { "objectives", u"هدفهای درس", u"Objectives", u"Lernziele" },
    { "texts", u"گفتوگوها و متنها", u"Dialogues and texts", u"Dialoge und Texte" },
    { "translation", u"ترجمه", u"Translation", u"Übersetzung" },
    { "grammar", u"دستور", u"Grammar", u"Grammatik" },
    { "tips", u"نکتهها", u"Tips", u"Tipps" },
    { "newWords", u"واژههای درس", u"Lesson words", u"Wörter der Lektion" },
    { "needPack", u"برای تمرین، ابتدا بستهی آفلاین این زبان را دانلود کن.",
        u"To practise, download this language's offline pack first.",
        u"Zum Üben lade zuerst das Offline-Paket dieser Sprache herunter." },
    { "empty", u"هنوز درسی نیست.", u"No lessons yet.", u"Noch keine Lektionen." },
    { "guideLink", u"الفبا و تلفظ", u"Letters & sounds", u"Buchstaben & Aussprache" },
};

// The 29 letters in alphabetical order, which the tests rely on beyond the row-by-row comparison.
// Index 0 must be Aa, whose meaning ends the first line of the page; index 8 must be Ğğ, which is
// tapped to hear "dağ"; index 18 must be Öö, whose Persian meaning is checked for its joiner.
// Inserting or moving a row shifts these positions. Stress is written out for each word and cannot
// be derived from a rule: "anne", "baba" and "radyo" have it on the first syllable, "kalem" and
// "masa" on the last.
inline const ExpectedTurkishLetter expectedTurkishLetters[] = {
    { u"Aa", u"anne", u"AHN-neh", false, u"مادر", u"mother", u"Mutter", u"مثل «آ» در «آب» ولی کوتاهتر",
        u"like a in “father”, but short", u"wie a in „Vater“, aber kurz" },
    { u"Bb", u"baba", u"BAH-bah", false, u"پدر", u"father", u"Vater", u"مثل «ب»", u"like b in “bed”",
        u"wie b in „Bett“" },
    { u"Cc", u"cami", u"jah-MEE", false, u"مسجد", u"mosque", u"Moschee", u"مثل «ج»", u"like j in “jam”",
        u"wie „dsch“ in „Dschungel“" },
    { u"Çç", u"çay", u"chai", true, u"چای", u"tea", u"Tee", u"مثل «چ»", u"like ch in “chair”",
        u"wie „tsch“ in „Matsch“" },
    { u"Dd", u"deniz", u"deh-NEEZ", false, u"دریا", u"sea", u"Meer", u"مثل «د»", u"like d in “dog”", u"wie d in „du“" },
    { u"Ee", u"ev", u"ehv", false, u"خانه", u"house", u"Haus", u"مثل «اِ» در «مِهر»", u"like e in “bed”",
        u"wie e in „Bett“" },
    { u"Ff", u"film", u"feelm", false, u"فیلم", u"film", u"Film", u"مثل «ف»", u"like f in “fan”", u"wie f in „Fan“" },
    { u"Gg", u"göz", u"gurz", false, u"چشم", u"eye", u"Auge", u"مثل «گ» (قبل از e، i، ö، ü نرمتر)",
        u"like g in “go” (soft “gy” before e, i, ö, ü)", u"wie g in „gut“ (vor e, i, ö, ü weicher)" },
    { u"Ğğ", u"dağ", u"daah", true, u"کوه", u"mountain", u"Berg",
        u"«گِ نرم»: نوشته میشود ولی خوانده نمیشود؛ مصوت قبل از خودش را کشیده میکند (بین مصوتهای جلویی مثل «ی» ملایم)",
        u"the “soft g”: silent, it only lengthens the vowel before it (between front vowels a light “y”)",
        u"das „weiche g“: stumm, dehnt nur den Vokal davor (zwischen hellen Vokalen ein leises „j“)" },
    { u"Hh", u"hava", u"hah-VAH", false, u"هوا", u"air, weather", u"Luft, Wetter", u"مثل «ه» — همیشه خوانده میشود",
        u"like h in “hat” — always pronounced", u"wie h in „Hand“ — immer gesprochen" },
    { u"Iı", u"ılık", u"uh-LUHK", true, u"ولرم", u"lukewarm", u"lauwarm",
        u"ı بینقطه: مصوتی کوتاه و ضعیف، با لبهای باز، از ته دهان (مثل e در about)",
        u"dotless ı: like the last vowel of “taken”/“about”, lips relaxed, far back in the mouth",
        u"ı ohne Punkt: wie das e in „Gabe“, Lippen entspannt, weiter hinten im Mund" },
    { u"İi", u"iş", u"eesh", false, u"کار", u"work, job", u"Arbeit", u"i نقطهدار: مثل «ی» کوتاه در «بیت»",
        u"dotted i: like i in “bit” (short “ee”)", u"i mit Punkt: wie i in „Bitte“" },
    { u"Jj", u"jilet", u"zhee-LEHT", false, u"تیغ اصلاح", u"razor blade", u"Rasierklinge", u"مثل «ژ»",
        u"like s in “measure”", u"wie „sch“ in „Garage“ (stimmhaft)" },
    { u"Kk", u"kalem", u"kah-LEHM", false, u"مداد، قلم", u"pen, pencil", u"Stift", u"مثل «ک» (قبل از e، i، ö، ü نرمتر)",
        u"like k in “sky” (soft, “ky”, before e, i, ö, ü)", u"wie k in „kalt“ (vor e, i, ö, ü weicher)" },
    { u"Ll", u"lale", u"lah-LEH", false, u"لاله", u"tulip", u"Tulpe", u"مثل «ل»", u"like l in “let”",
        u"wie l in „Lampe“" },
    { u"Mm", u"masa", u"mah-SAH", false, u"میز", u"table", u"Tisch", u"مثل «م»", u"like m in “man”",
        u"wie m in „Mama“" },
    { u"Nn", u"nar", u"nahr", false, u"انار", u"pomegranate", u"Granatapfel", u"مثل «ن»", u"like n in “no”",
        u"wie n in „nein“" },
    { u"Oo", u"otel", u"oh-TEHL", false, u"هتل", u"hotel", u"Hotel", u"مثل «اُ» کوتاه و خالص",
        u"like o in “go”, but short and pure", u"wie o in „Boot“, aber kurz" },
    { u"Öö", u"öğrenci", u"ur-rehn-JEE", true, u"دانشآموز، دانشجو", u"student", u"Schüler, Student",
        u"مثل ö در آلمانی: «اُ» با لب گرد و زبان جلو", u"like “ur” in “fur” without the r (German ö)",
        u"wie ö in „schön“" },
    { u"Pp", u"park", u"pahrk", false, u"پارک", u"park", u"Park", u"مثل «پ»", u"like p in “spin”", u"wie p in „Park“" },
    { u"Rr", u"radyo", u"RAH-dyoh", false, u"رادیو", u"radio", u"Radio", u"مثل «ر» فارسی، ضربهی سریع زبان",
        u"a quick tap of the tongue, like the r in Spanish “pero”", u"gerolltes r, kurzer Zungenschlag" },
    { u"Ss", u"saat", u"sah-AHT", false, u"ساعت", u"clock, hour", u"Uhr, Stunde", u"مثل «س» — هرگز مثل «ز» نیست",
        u"like s in “sun” — never like z", u"wie s in „Wasser“ — nie wie „sonne“-s" },
    { u"Şş", u"şeker", u"sheh-KEHR", true, u"شکر", u"sugar", u"Zucker", u"مثل «ش»", u"like sh in “ship”",
        u"wie „sch“ in „Schiff“" },
    { u"Tt", u"telefon", u"teh-leh-FOHN", false, u"تلفن", u"telephone", u"Telefon", u"مثل «ت»", u"like t in “star”",
        u"wie t in „Tag“" },
    { u"Uu", u"uçak", u"oo-CHAHK", false, u"هواپیما", u"aeroplane", u"Flugzeug", u"مثل «او» کوتاه در «توت»",
        u"like oo in “moon”, but short", u"wie u in „Mut“" },
    { u"Üü", u"üzüm", u"ew-ZEWM", true, u"انگور", u"grapes", u"Trauben", u"مثل ü در آلمانی: «ای» را با لب گرد بگو",
        u"like German ü / French u: say “ee” with rounded lips", u"wie ü in „fünf“" },
    { u"Vv", u"vapur", u"vah-POOR", false, u"کشتی (بخار)", u"ferry, steamboat", u"Fähre, Dampfer",
        u"بین «و» و «ف» نرم (v)", u"between English v and w", u"zwischen „w“ und englischem „v“" },
    { u"Yy", u"yıl", u"yuhl", false, u"سال", u"year", u"Jahr", u"مثل «ی» در «یار»", u"like y in “yes”",
        u"wie j in „ja“" },
    { u"Zz", u"zeytin", u"zeh-ee-TEEN", false, u"زیتون", u"olive", u"Olive", u"مثل «ز»", u"like z in “zoo”",
        u"wie s in „Sonne“ (stimmhaft)" },
};

// Eleven rows: eight vowels, one row for four consonants, one for stress and one for long vowels.
// Together they decode the pronunciations above. For "üzüm", written "ew-ZEWM", the sign "ew"
// stands for ü and the capitals mark the second syllable as stressed. For "dağ", written "daah",
// the doubled a shows the vowel that the silent ğ lengthens. A new sign used in a letter's
// pronunciation therefore needs an explanation here too.
inline const ExpectedTurkishKey expectedTurkishKeys[] = {
    { u"ah", u"a — مثل «آ» کوتاه", u"a — as in “father”", u"a — wie in „Vater“" },
    { u"eh", u"e — مثل «اِ»", u"e — as in “bed”", u"e — wie in „Bett“" },
    { u"ee", u"i — مثل «ی» کوتاه", u"i — as in “bit/see”", u"i — wie in „Bitte“" },
    { u"uh", u"ı — مصوت ضعیف ته دهان", u"ı — the dotless one, like the vowel in “about”", u"ı — wie das e in „Gabe“" },
    { u"oh", u"o — مثل «اُ»", u"o — as in “go”", u"o — wie in „Boot“" },
    { u"ur", u"ö — مثل ö آلمانی", u"ö — “fur” without the r", u"ö — wie in „schön“" },
    { u"oo", u"u — مثل «او» کوتاه", u"u — as in “moon”", u"u — wie in „Mut“" },
    { u"ew", u"ü — مثل ü آلمانی", u"ü — “ee” with rounded lips", u"ü — wie in „fünf“" },
    { u"j · ch · sh · zh", u"c · ç · ş · j", u"c · ç · ş · j", u"c · ç · ş · j" },
    { u"CAPITALS", u"هجای تکیهدار (معمولاً هجای آخر)", u"the stressed syllable (usually the LAST one)",
        u"die betonte Silbe (meist die LETZTE)" },
    { u"aa · ah-h", u"مصوت کشیده — معمولاً جایی که ğ نوشته شده", u"a long vowel — usually where a soft g (ğ) is written",
        u"ein langer Vokal — meist dort, wo ein ğ steht" },
};

// 13 texts, checked by number and by lookup, so their order is free. Some wording depends on the
// letter table: the intro speaks of 29 letters, "specials" lists the six letters flagged there,
// and "keyIntro" quotes "anne = AHN-neh" from the first row. Changing one of these means changing
// the other. Long texts are split into neighbouring literals that the compiler joins without
// adding anything, so the space between two words has to be inside one of the pieces.
inline const ExpectedCourseText expectedTurkishTexts[] = {
    { "title", u"الفبا و تلفظ ترکی", u"Turkish letters and pronunciation", u"Türkisches Alphabet und Aussprache" },
    { "intro",
        u"ترکی استانبولی ۲۹ حرف لاتین دارد و تقریباً هر حرف همیشه یک صدا دارد: همانطور که مینویسی میخوانی. روی هر حرف "
        u"بزن تا واژهی نمونهاش را بشنوی.",
        u"Turkish uses 29 Latin letters and almost every letter always has the same sound: you read it the way it is "
        u"written. Tap a letter to hear its example word.",
        u"Türkisch hat 29 lateinische Buchstaben, und fast jeder klingt immer gleich: Man liest, wie man schreibt. "
        u"Tippe auf einen Buchstaben, um sein Beispielwort zu hören." },
    { "letters", u"حرفها", u"The letters", u"Die Buchstaben" },
    { "specials", u"حرفهای ویژهی ترکی (ç ğ ı ö ş ü) با رنگ مشخص شدهاند.",
        u"The six special Turkish letters (ç ğ ı ö ş ü) are highlighted.",
        u"Die sechs besonderen türkischen Buchstaben (ç ğ ı ö ş ü) sind hervorgehoben." },
    { "keyTitle", u"تلفظ زیر هر واژه را چطور بخوانیم", u"How to read the pronunciation under each word",
        u"So liest du die Aussprache unter jedem Wort" },
    { "keyIntro",
        u"زیر هر واژهی ترکی تلفظش با حروف انگلیسی نوشته شده، مثلاً «anne = AHN-neh». هجاها با خط تیره جدا شدهاند و هجای "
        u"تکیهدار با حروف بزرگ نوشته میشود. این تقریب است، نه صدای دقیق.",
        u"Under every Turkish word you see how to say it in English letters, e.g. “anne = AHN-neh”. Syllables are "
        u"separated by hyphens and the stressed syllable is in capitals. It is an approximation, not the exact sound.",
        u"Unter jedem türkischen Wort steht, wie man es mit englischen Buchstaben spricht, z. B. „anne = AHN-neh“. "
        u"Silben sind mit Bindestrich getrennt, die betonte Silbe steht in Großbuchstaben. Das ist eine Annäherung, "
        u"nicht der genaue Laut." },
    { "writeTitle", u"نوشتن ترکی: نکتههای مهم", u"Writing Turkish: key points",
        u"Türkisch schreiben: wichtige Punkte" },
    { "w1",
        u"دو i داریم: «ı» (بینقطه) و «i» (نقطهدار). حرف بزرگشان هم فرق دارد: ı ← I و i ← İ. پس İstanbul با İ شروع "
        u"میشود و Isparta با I.",
        u"There are two i's: “ı” (no dot) and “i” (dotted), with different capitals: ı → I and i → İ. So İstanbul "
        u"starts with İ and Isparta with I.",
        u"Es gibt zwei i: „ı“ (ohne Punkt) und „i“ (mit Punkt), mit verschiedenen Großbuchstaben: ı → I und i → İ. "
        u"İstanbul beginnt also mit İ, Isparta mit I." },
    { "w2",
        u"ç، ş، ö، ü و ı حرفهای جداگانهاند، نه «c، s، o، u، i» با علامت. «kız» (دختر) با «kiz» فرق دارد و «sok» با "
        u"«şok». در املا باید حتماً درست نوشته شوند.",
        u"ç, ş, ö, ü and ı are separate letters, not c, s, o, u, i with a mark. “kız” (girl) is not “kiz”, and “sok” "
        u"is not “şok”. They must be written correctly in spelling.",
        u"ç, ş, ö, ü und ı sind eigene Buchstaben, keine c, s, o, u, i mit Zeichen. „kız“ (Mädchen) ist nicht „kiz“, "
        u"„sok“ nicht „şok“. Beim Schreiben müssen sie stimmen." },
    { "w3",
        u"«ğ» هرگز اول واژه نمیآید و بعد از آن معمولاً مصوت میآید یا پایان واژه است (dağ، ağız). صدایش کشیدن مصوت قبلی "
        u"است.",
        u"“ğ” never starts a word. It follows a vowel and is silent, stretching that vowel (dağ, ağız).",
        u"„ğ“ steht nie am Wortanfang. Es folgt auf einen Vokal und ist stumm, es dehnt den Vokal (dağ, ağız)." },
    { "w4",
        u"جمع با -lar یا -ler ساخته میشود و پسوندها از هماهنگی مصوتها پیروی میکنند: کتابها = kitaplar، خانهها = evler. "
        u"یاد بگیر مصوت آخر واژه «پشتی» (a ı o u) است یا «جلویی» (e i ö ü).",
        u"The plural is -lar or -ler, and endings follow vowel harmony: kitaplar (books), evler (houses). Check "
        u"whether the last vowel is “back” (a ı o u) or “front” (e i ö ü).",
        u"Der Plural ist -lar oder -ler, und Endungen folgen der Vokalharmonie: kitaplar (Bücher), evler (Häuser). "
        u"Prüfe, ob der letzte Vokal „hinten“ (a ı o u) oder „vorn“ (e i ö ü) steht." },
    { "w5",
        u"هر سؤال «املا» را میتوان با حروف لاتین ساده هم جواب داد (c بهجای ç، s بهجای ş …)، ولی برای نوشتن واقعی از "
        u"کیبورد ترکی یا نگه داشتن دکمهی حرف روی گوشی استفاده کن.",
        u"In spelling questions plain letters are also accepted (c for ç, s for ş …), but to really write Turkish use "
        u"a Turkish keyboard or long-press the letter on your phone.",
        u"Bei Rechtschreibfragen werden auch einfache Buchstaben akzeptiert (c statt ç, s statt ş …), zum echten "
        u"Schreiben nutze aber eine türkische Tastatur oder halte den Buchstaben auf dem Handy gedrückt." },
    { "voice", u"صدا را دستگاه خودت میخواند و ممکن است در دستگاهی ترکی نداشته باشد.",
        u"The sound comes from your device's own Turkish voice; some devices do not have one.",
        u"Der Ton kommt von der türkischen Stimme deines Geräts; manche Geräte haben keine." },
};
