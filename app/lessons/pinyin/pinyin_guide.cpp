/*
 * Holds the text of the pinyin guide in constant tables and serves it in the current interface
 * language. One table carries page wording by key, one describes the sound groups, and one lists
 * the example syllables that belong to those groups. Page wording is picked at each call, while
 * the group lists are built once and carry every translation, so a language change needs no
 * rebuild of them. Both paths take their column from the same slot function, which ties its
 * numbers to the column order used here. The initials and the finals share one group table, split
 * at a fixed row.
 */
#include "lessons/pinyin/pinyin_guide.h"

#include "core/ui_language_state.h"

#include <QHash>
#include <QStringList>

namespace {

// One piece of page wording in four translations. The rows hold plain pointers to string literals,
// so the table owns nothing, and QString objects are made only when a text is asked for.
struct PinyinPageText {
    // Compared exactly, upper and lower case included, and read as Latin-1. Keep keys to plain
    // ASCII: a letter such as ü takes two bytes in UTF-8 and would be read as two other
    // characters.
    const char *key;
    // The four text columns are stored as UTF-16 and end with a zero unit, which is how
    // QString::fromUtf16 finds their length when no size is passed.
    const char16_t *fa;
    const char16_t *en;
    const char16_t *de;
    const char16_t *zh;
};

// One sound group with its explanation in four translations. It has no example list of its own;
// the examples are joined to it by key when the groups are built.
struct PinyinGroupRow {
    // Must match the group field of the example rows letter for letter, since that match is the
    // only link between the two tables.
    const char *key;
    const char16_t *fa;
    const char16_t *en;
    const char16_t *de;
    const char16_t *zh;
};

// One example for a letter or letter group, tied to a sound group by name. These rows need no
// translation, because they hold only pinyin, a tone number and a Chinese character.
struct PinyinExampleRow {
    const char *group;
    // The initial or final being illustrated, which can look different inside the syllable: ü is
    // shown by yu and üe by yue, because the dots are dropped after y.
    const char16_t *letter;
    // Spelled without a tone mark; the tone is kept beside it as a number. For 妈 the row holds ma
    // and 1, not mā.
    const char16_t *syllable;
    // From 1 to 4 in the rows below; the neutral tone has no example here.
    int tone;
    const char16_t *character;
};

// The lookup scans from the top and stops at the first match, so a repeated key would hide the
// later row. A new row needs all four translations, because a column left out becomes a null
// pointer. Long texts are split into adjacent literals that the compiler joins, so the spaces at
// the breaks are part of the text.
const PinyinPageText pinyinPageTexts[] = {
    { "title", u"جدول پین‌یین", u"Pinyin chart", u"Pinyin-Tabelle", u"拼音表" },
    { "intro",
        u"پین‌یین نوشتن صداهای چینی با حروف لاتین است. هر هجا سه بخش دارد: آغازه (صامت اول)، پایانه (بقیه‌ی هجا) "
        u"و "
        u"آهنگ. روی هر هجای جدول بزن تا چهار آهنگش را با یک حرف نمونه ببینی و بشنوی.",
        u"Pinyin writes the sounds of Chinese with Latin letters. Every syllable has three parts: an initial (the "
        u"first consonant), a final (the rest) and a tone. Tap any syllable in the chart to see and hear its four "
        u"tones with an example character.",
        u"Pinyin schreibt die Laute des Chinesischen mit lateinischen Buchstaben. Jede Silbe hat drei Teile: Anlaut "
        u"(erster Konsonant), Auslaut (der Rest) und Ton. Tippe auf eine Silbe, um ihre vier Töne mit einem "
        u"Beispielzeichen zu sehen und zu hören.",
        u"拼音用拉丁字母书写汉语的读音。每个音节由三部分组成：声母（开头的辅音）、韵母（其余部分）和声调。点击表中的任"
        u"意音节，即可看到并听到它的四个声调及示例汉字。" },
    { "tones", u"چهار آهنگ", u"The four tones", u"Die vier Töne", u"四个声调" },
    { "t1", u"بلند و صاف", u"high and level", u"hoch und gleichbleibend", u"高而平" },
    { "t2", u"بالارونده", u"rising", u"steigend", u"上升" },
    { "t3", u"پایین و دوباره بالا", u"dips, then rises", u"fällt, dann steigt", u"先降后升" },
    { "t4", u"تند پایین‌رونده", u"sharply falling", u"stark fallend", u"急速下降" },
    { "tone", u"آهنگ", u"Tone", u"Ton", u"声调" },
    { "neutral", u"آهنگ خنثی: هجای سبک و کوتاه، بدون علامت (مثل ma در 妈妈 māma).",
        u"Neutral tone: a light, short syllable with no mark (like the second ma in 妈妈 māma).",
        u"Neutraler Ton: eine leichte, kurze Silbe ohne Zeichen (wie das zweite ma in 妈妈 māma).",
        u"轻声：轻而短的音节，不标声调（如 妈妈 māma 中的第二个 ma）。" },
    { "voice",
        u"صدا را یک صدای رایانه‌ای می‌خواند و آهنگها در آن کمی صاف‌تر از گفتار واقعی‌اند؛ همیشه به علامت "
        u"آهنگ "
        u"نگاه کن.",
        u"A computer voice reads the examples, and its tones are a little flatter than real speech - always follow the "
        u"tone mark.",
        u"Eine Computerstimme liest die Beispiele; ihre Töne sind etwas flacher als echte Sprache - richte dich immer "
        u"nach dem Tonzeichen.",
        u"示例由电脑语音朗读，它的声调比真人说话略平——请始终以声调符号为准。" },
    { "initials", u"آغازه‌ها (声母)", u"Initials (声母)", u"Anlaute (声母)", u"声母" },
    { "initialsIntro",
        u"آغازه صامتِ اول هجاست. روی هر کدام بزن تا یک واژه‌ی نمونه را "
        u"بشنوی.",
        u"The initial is the consonant that starts a syllable. Tap one to hear an example word.",
        u"Der Anlaut ist der Konsonant am Silbenanfang. Tippe auf einen, um ein Beispielwort zu hören.",
        u"声母是音节开头的辅音。点击一个即可听示例词。" },
    { "finals", u"پایانه‌ها (韵母)", u"Finals (韵母)", u"Auslaute (韵母)", u"韵母" },
    { "finalsIntro",
        u"پایانه بقیه‌ی هجا بعد از آغازه است. روی هر کدام بزن تا یک واژه‌ی نمونه "
        u"را "
        u"بشنوی.",
        u"The final is the rest of the syllable after the initial. Tap one to hear an example word.",
        u"Der Auslaut ist der Rest der Silbe nach dem Anlaut. Tippe auf einen, um ein Beispielwort zu hören.",
        u"韵母是声母之后音节的其余部分。点击一个即可听示例词。" },
    { "chart", u"همه‌ی هجاها", u"All syllables", u"Alle Silben", u"全部音节" },
    { "search", u"جستجوی هجا یا حرف (مثلاً zh، ang، 妈)", u"Search a syllable or character (e.g. zh, ang, 妈)",
        u"Silbe oder Zeichen suchen (z. B. zh, ang, 妈)", u"搜索音节或汉字（例如 zh、ang、妈）" },
    { "noInitial", u"بدون آغازه", u"no initial", u"ohne Anlaut", u"无声母" },
    { "noResults", u"هجایی پیدا نشد.", u"No syllable found.", u"Keine Silbe gefunden.", u"没有找到音节。" },
    { "rules", u"قاعده‌های نوشتن", u"Spelling rules", u"Schreibregeln", u"拼写规则" },
    { "r1",
        u"هجای بدون آغازه که با i یا u یا ü شروع می‌شود با y یا w نوشته می‌شود: i → yi، ia → ya، u → wu، ua → "
        u"wa، "
        u"ü → yu.",
        u"A syllable with no initial that starts with i, u or ü is written with y or w: i → yi, ia → ya, u → wu, ua → "
        u"wa, ü → yu.",
        u"Eine Silbe ohne Anlaut, die mit i, u oder ü beginnt, schreibt man mit y oder w: i → yi, ia → ya, u → wu, ua "
        u"→ wa, ü → yu.",
        u"没有声母、以 i、u 或 ü 开头的音节要写成 y 或 w：i → yi，ia → ya，u → wu，ua → wa，ü → yu。" },
    { "r2",
        u"بعد از j، q، x و y دو نقطه‌ی ü نوشته نمی‌شود ولی تلفظ همان ü است: ju، qu، xu، yu. فقط lü و nü دو نقطه "
        u"را "
        u"نگه می‌دارند.",
        u"After j, q, x and y the dots of ü are left out, but it is still pronounced ü: ju, qu, xu, yu. Only lü and nü "
        u"keep the dots.",
        u"Nach j, q, x und y fallen die Punkte von ü weg, gesprochen wird trotzdem ü: ju, qu, xu, yu. Nur lü und nü "
        u"behalten die Punkte.",
        u"在 j、q、x 和 y 之后，ü 上的两点省略不写，但仍读 ü：ju、qu、xu、yu。只有 lü 和 nü 保留两点。" },
    { "r3",
        u"سه پایانه کوتاه نوشته می‌شوند: iou → iu (liu)، uei → ui (gui)، uen → un "
        u"(lun).",
        u"Three finals are written shorter: iou → iu (liu), uei → ui (gui), uen → un (lun).",
        u"Drei Auslaute werden verkürzt geschrieben: iou → iu (liu), uei → ui (gui), uen → un (lun).",
        u"三个韵母写得更短：iou → iu（liu），uei → ui（gui），uen → un（lun）。" },
    { "r4",
        u"علامت آهنگ روی a یا e می‌نشیند؛ اگر نباشند روی o؛ در iu و ui روی حرف دوم: hǎo، xué، gǒu، "
        u"liú، "
        u"guì.",
        u"The tone mark goes on a or e; if there is none, on o; in iu and ui on the second letter: hǎo, xué, gǒu, liú, "
        u"guì.",
        u"Das Tonzeichen steht auf a oder e, sonst auf o; bei iu und ui auf dem zweiten Buchstaben: hǎo, xué, gǒu, "
        u"liú, guì.",
        u"声调符号标在 a 或 e 上；没有的话标在 o 上；iu 和 ui 标在第二个字母上：hǎo、xué、gǒu、liú、guì。" },
    { "r5",
        u"i در zhi، chi، shi، ri، zi، ci، si صدای «ی» نمی‌دهد؛ ادامه‌ی صدای همان "
        u"صامت "
        u"است.",
        u"The i in zhi, chi, shi, ri, zi, ci, si is not an “ee” sound - it just continues the consonant.",
        u"Das i in zhi, chi, shi, ri, zi, ci, si ist kein „i“-Laut - es verlängert nur den Konsonanten.",
        u"zhi、chi、shi、ri、zi、ci、si 中的 i 不读“衣”——它只是延长前面的辅音。" },
};
// Row order matters: the seven groups of initials, lips to semi, must come first, followed by the
// six groups of finals, simple to ue. Adding a group of initials means raising
// pinyinInitialGroupCount as well, or semi would slide into the finals. The translations are
// adapted rather than literal: the German text compares h with German, the others with English.
const PinyinGroupRow pinyinGroupRows[] = {
    { "lips",
        u"با لب‌ها ساخته می‌شوند: b و p (در p هوا با یک دمیدن بیرون می‌آید)، m "
        u"و "
        u"f.",
        u"Made with the lips: b and p (p comes with a puff of air), m and f.",
        u"Mit den Lippen gebildet: b und p (p mit einem Luftstoß), m und f.",
        u"用嘴唇发出：b 和 p（p 带送气）、m 和 f。" },
    { "tip",
        u"با نوک زبان پشت دندان‌های بالا: d و t (در t هوا دمیده می‌شود)، n "
        u"و "
        u"l.",
        u"Tongue tip behind the upper teeth: d and t (t comes with a puff of air), n and l.",
        u"Zungenspitze hinter den oberen Zähnen: d und t (t mit Luftstoß), n und l.",
        u"舌尖抵上齿后：d 和 t（t 带送气）、n 和 l。" },
    { "back",
        u"با پشت زبان: g و k (در k هوا دمیده می‌شود)؛ h خشن‌تر و نفس‌دارتر از h "
        u"انگلیسی "
        u"است.",
        u"Back of the tongue: g and k (k comes with a puff of air); h is breathier and rougher than in English.",
        u"Hinterer Zungenrücken: g und k (k mit Luftstoß); h ist hauchiger und rauer als im Deutschen.",
        u"舌根发音：g 和 k（k 带送气）；h 比英语的 h 更有气息、更粗。" },
    { "jqx",
        u"زبان صاف و نزدیک دندان‌ها؛ همیشه با i یا ü می‌آیند: j (مثل «ج» نرم)، q (مثل «چ» با دمیدن)، x (مثل "
        u"«ش» "
        u"نرم).",
        u"Tongue flat and close to the teeth, always followed by i or ü: j (a soft j), q (like ch, with a puff of "
        u"air), x (a soft sh).",
        u"Zunge flach nah an den Zähnen, immer mit i oder ü: j (weiches dsch), q (wie tsch, mit Luftstoß), x (weiches "
        u"sch).",
        u"舌面平、靠近牙齿，后面总是 i 或 ü：j（柔和的 j）、q（像 ch，带送气）、x（柔和的 sh）。" },
    { "retroflex", u"نوک زبان به عقب برگشته: zh، ch (با دمیدن)، sh و r (بین «ر» و «ژ»).",
        u"Tongue tip curled back: zh, ch (with a puff of air), sh and r (between r and zh).",
        u"Zungenspitze nach hinten gebogen: zh, ch (mit Luftstoß), sh und r (zwischen r und sch).",
        u"舌尖向后卷：zh、ch（带送气）、sh、r（介于 r 和 zh 之间）。" },
    { "zcs",
        u"نوک زبان روی دندان‌ها: z (مثل «دز»)، c (مثل «تس» با دمیدن) و s.",
        u"Tongue tip against the teeth: z (like ds), c (like ts, with a puff of air) and s.",
        u"Zungenspitze an den Zähnen: z (wie ds), c (wie ts, mit Luftstoß) und s.",
        u"舌尖抵住牙齿：z（像 ds）、c（像 ts，带送气）和 s。" },
    { "semi",
        u"y و w صامت واقعی نیستند؛ فقط شروعِ هجایی را می‌نویسند که با i / u / ü شروع می‌شود (yi، "
        u"wu، "
        u"yu).",
        u"y and w are not real consonants: they only spell the start of a syllable that begins with i / u / ü (yi, wu, "
        u"yu).",
        u"y und w sind keine echten Konsonanten: Sie schreiben nur den Beginn einer Silbe mit i / u / ü (yi, wu, yu).",
        u"y 和 w 不是真正的辅音：它们只用来拼写以 i / u / ü 开头的音节（yi、wu、yu）。" },
    { "simple", u"واکه‌های ساده: a، o، e، i، u، ü و er (صدای «ر» آخر هجا).",
        u"Simple vowels: a, o, e, i, u, ü and er (the r-coloured vowel).",
        u"Einfache Vokale: a, o, e, i, u, ü und er (der r-Laut).", u"单韵母：a、o、e、i、u、ü 和 er（卷舌元音）。" },
    { "compound", u"دو واکه که به هم می‌لغزند: ai، ei، ao، ou.",
        u"Two vowels that glide into each other: ai, ei, ao, ou.",
        u"Zwei Vokale, die ineinander gleiten: ai, ei, ao, ou.", u"两个元音相互滑动：ai、ei、ao、ou。" },
    { "nasal", u"واکه + خیشومی: پایان -n (an، en) جلوی دهان است و -ng (ang، eng، ong) عقب، در گلو.",
        u"A vowel plus a nasal ending: -n (an, en) is made at the front, -ng (ang, eng, ong) at the back, in the "
        u"throat.",
        u"Vokal plus Nasal: -n (an, en) vorn gebildet, -ng (ang, eng, ong) hinten im Rachen.",
        u"元音加鼻音：-n（an、en）在口腔前部发音，-ng（ang、eng、ong）在后部、喉咙处。" },
    { "i",
        u"پایانه‌هایی که با i شروع می‌شوند (بدون آغازه با y نوشته می‌شوند): ia، ie، iao، iu، ian، in، iang، "
        u"ing، "
        u"iong.",
        u"Finals that start with i (written with y- when there is no initial): ia, ie, iao, iu, ian, in, iang, ing, "
        u"iong.",
        u"Auslaute, die mit i beginnen (ohne Anlaut mit y- geschrieben): ia, ie, iao, iu, ian, in, iang, ing, iong.",
        u"以 i 开头的韵母（没有声母时写作 y-）：ia、ie、iao、iu、ian、in、iang、ing、iong。" },
    { "u",
        u"پایانه‌هایی که با u شروع می‌شوند (بدون آغازه با w نوشته می‌شوند): ua، uo، uai، ui، uan، "
        u"un، "
        u"uang.",
        u"Finals that start with u (written with w- when there is no initial): ua, uo, uai, ui, uan, un, uang.",
        u"Auslaute, die mit u beginnen (ohne Anlaut mit w- geschrieben): ua, uo, uai, ui, uan, un, uang.",
        u"以 u 开头的韵母（没有声母时写作 w-）：ua、uo、uai、ui、uan、un、uang。" },
    { "ue",
        u"پایانه‌هایی که با ü شروع می‌شوند (بعد از j، q، x و y بدون نقطه نوشته می‌شوند): üe، "
        u"üan، "
        u"ün.",
        u"Finals that start with ü (written without the dots after j, q, x and y): üe, üan, ün.",
        u"Auslaute, die mit ü beginnen (nach j, q, x und y ohne Punkte geschrieben): üe, üan, ün.",
        u"以 ü 开头的韵母（在 j、q、x、y 之后不写两点）：üe、üan、ün。" },
};
// Rows keep their order within a group, so this is also the order of the examples in the built
// lists. One word may serve twice: 喝 (he, tone 1) illustrates h under back and e under simple.
const PinyinExampleRow pinyinExampleRows[] = {
    { "lips", u"b", u"ba", 1, u"八" },
    { "lips", u"p", u"pa", 4, u"怕" },
    { "lips", u"m", u"ma", 1, u"妈" },
    { "lips", u"f", u"fa", 1, u"发" },
    { "tip", u"d", u"da", 4, u"大" },
    { "tip", u"t", u"ta", 1, u"他" },
    { "tip", u"n", u"ni", 3, u"你" },
    { "tip", u"l", u"la", 1, u"拉" },
    { "back", u"g", u"ge", 1, u"哥" },
    { "back", u"k", u"ke", 3, u"渴" },
    { "back", u"h", u"he", 1, u"喝" },
    { "jqx", u"j", u"ji", 1, u"鸡" },
    { "jqx", u"q", u"qi", 1, u"七" },
    { "jqx", u"x", u"xi", 1, u"西" },
    { "retroflex", u"zh", u"zhi", 1, u"知" },
    { "retroflex", u"ch", u"chi", 1, u"吃" },
    { "retroflex", u"sh", u"shi", 1, u"诗" },
    { "retroflex", u"r", u"ri", 4, u"日" },
    { "zcs", u"z", u"zi", 1, u"资" },
    { "zcs", u"c", u"ci", 4, u"次" },
    { "zcs", u"s", u"si", 4, u"四" },
    { "semi", u"y", u"yi", 1, u"一" },
    { "semi", u"w", u"wu", 3, u"五" },
    { "simple", u"a", u"ba", 4, u"爸" },
    { "simple", u"o", u"mo", 1, u"摸" },
    { "simple", u"e", u"he", 1, u"喝" },
    { "simple", u"i", u"bi", 3, u"笔" },
    { "simple", u"u", u"bu", 4, u"不" },
    { "simple", u"ü", u"yu", 2, u"鱼" },
    { "simple", u"er", u"er", 4, u"二" },
    { "compound", u"ai", u"ai", 4, u"爱" },
    { "compound", u"ei", u"hei", 1, u"黑" },
    { "compound", u"ao", u"hao", 3, u"好" },
    { "compound", u"ou", u"gou", 3, u"狗" },
    { "nasal", u"an", u"shan", 1, u"山" },
    { "nasal", u"en", u"ren", 2, u"人" },
    { "nasal", u"ang", u"shang", 4, u"上" },
    { "nasal", u"eng", u"leng", 3, u"冷" },
    { "nasal", u"ong", u"zhong", 1, u"中" },
    { "i", u"ia", u"jia", 1, u"家" },
    { "i", u"ie", u"xie", 3, u"写" },
    { "i", u"iao", u"xiao", 3, u"小" },
    { "i", u"iu", u"liu", 4, u"六" },
    { "i", u"ian", u"tian", 1, u"天" },
    { "i", u"in", u"xin", 1, u"心" },
    { "i", u"iang", u"xiang", 3, u"想" },
    { "i", u"ing", u"ting", 1, u"听" },
    { "i", u"iong", u"qiong", 2, u"穷" },
    { "u", u"ua", u"hua", 1, u"花" },
    { "u", u"uo", u"wo", 3, u"我" },
    { "u", u"uai", u"kuai", 4, u"快" },
    { "u", u"ui", u"shui", 3, u"水" },
    { "u", u"uan", u"guan", 1, u"关" },
    { "u", u"un", u"chun", 1, u"春" },
    { "u", u"uang", u"chuang", 2, u"床" },
    { "ue", u"üe", u"yue", 4, u"月" },
    { "ue", u"üan", u"yuan", 3, u"远" },
    { "ue", u"ün", u"yun", 2, u"云" },
};

// 0 Persian, 1 English, 2 German, 3 Chinese.
int pinyinTextSlot()
{
    // The language is read afresh on each call, so the result must not be cached across a language
    // change.
    const UiLanguageState &state = UiLanguageState::instance();
    const QString overlay = state.overlayCode();
    // Checked before the general overlay test below, which would otherwise catch zh too and answer
    // with English. The overlay outranks the base language: with zh set, the result is 3 whatever
    // lang() says.
    if (overlay == QLatin1String("zh"))
        return 3;
    if (!overlay.isEmpty())
        return 1; // the Arabic and Hindi overlays run over English
    // Reached only when no overlay is active, so the base language alone decides.
    switch (state.lang()) {
    case Lang::fa:
        return 0;
    case Lang::en:
        return 1;
    case Lang::de:
        // Leaves the switch for the final return, which gives German its slot 2 and also ensures
        // that the function returns a value on every path.
        break;
    }
    return 2;
}

// Builds the groups for table rows first up to but not including last, in table order. The caller
// must keep both bounds within the table, as they are not checked. All four languages are copied,
// so the result does not depend on the language active at the time.
QList<PinyinGroup> pinyinGroupsFrom(qsizetype first, qsizetype last)
{
    QList<PinyinGroup> groups;
    for (qsizetype i = first; i < last; ++i) {
        const PinyinGroupRow &row = pinyinGroupRows[i];
        PinyinGroup group;
        group.key = QLatin1String(row.key);
        // The order must follow slots 0 to 2, because pinyinGroupDescription uses the slot as an
        // index into this list. Chinese is kept apart in its own field.
        group.descriptions = { QString::fromUtf16(row.fa), QString::fromUtf16(row.en), QString::fromUtf16(row.de) };
        group.chinese = QString::fromUtf16(row.zh);
        // The whole example table is scanned for each group, so rows of one group need not stand
        // together. The cost is small, as each list is built only once.
        for (const PinyinExampleRow &ex : pinyinExampleRows) {
            // A row whose group name matches no key ends up in no list, and a group without
            // matching rows is still added, with no examples.
            if (group.key == QLatin1String(ex.group))
                group.examples << PinyinExample { QString::fromUtf16(ex.letter), QString::fromUtf16(ex.syllable),
                    ex.tone, QString::fromUtf16(ex.character) };
        }
        groups << group;
    }
    return groups;
}

// The first seven groups are the initials'.
constexpr qsizetype pinyinInitialGroupCount = 7;

} // namespace

// Returns the wording for a key in the language active at this moment. Text already shown does not
// change by itself; the caller has to ask again after a language switch.
QString pinyinText(const QString &key)
{
    for (const PinyinPageText &row : pinyinPageTexts) {
        if (key == QLatin1String(row.key)) {
            // The order must match the numbers from pinyinTextSlot. With the key tones and slot 2,
            // for example, the entry picked is row.de, giving "Die vier Töne".
            const char16_t *columns[] = { row.fa, row.en, row.de, row.zh };
            return QString::fromUtf16(columns[pinyinTextSlot()]);
        }
    }
    // An unknown key yields a null QString, with no warning, so a misspelled key shows up as
    // missing text.
    return {};
}

// Lists the keys in table order, as a new list on each call. Each key returned here can be passed
// to pinyinText.
QStringList pinyinTextKeys()
{
    QStringList keys;
    for (const PinyinPageText &row : pinyinPageTexts)
        keys << QLatin1String(row.key);
    return keys;
}

// Returns the groups for rows 0 to 6. The list is built on the first call and lives until the
// program ends, so the reference may be kept.
const QList<PinyinGroup> &pinyinInitialGroups()
{
    // Initialisation of a local static runs once, even if several threads arrive together; later
    // calls only return the reference.
    static const QList<PinyinGroup> groups = pinyinGroupsFrom(0, pinyinInitialGroupCount);
    return groups;
}

// Returns the groups from row 7 to the end of the table, built once like the initials. The end
// comes from the table size, so a group of finals added at the bottom is picked up without
// changing any count.
const QList<PinyinGroup> &pinyinFinalGroups()
{
    static const QList<PinyinGroup> groups = pinyinGroupsFrom(pinyinInitialGroupCount, std::size(pinyinGroupRows));
    return groups;
}

// Chooses the description when called, from the translations stored in the group, which is what
// lets the cached lists outlive a language change.
QString pinyinGroupDescription(const PinyinGroup &group)
{
    const int slot = pinyinTextSlot();
    // Slot 3 has to be split off first: descriptions holds three entries, so index 3 would be out
    // of range. Slot 1, for instance, reads the English entry.
    return slot == 3 ? group.chinese : group.descriptions.at(slot);
}
