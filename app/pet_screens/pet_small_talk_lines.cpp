/*
 * Holds the pet's ready-made small talk in four languages and picks one line by language, topic
 * and growth stage. The constant arrays store four texts per topic; rowsOf spreads them over six
 * stage slots, and table builds a hash of languages, each with a hash of topics, on first use.
 * smallTalkLine is the one function visible outside: it resolves the language, finds the topic and
 * turns the stage into a slot. An unknown language or topic gives a null string, so a caller can
 * tell that there is nothing to say. Once built, the table is only read.
 */
#include "pet_screens/pet_home_rules.h"

#include "pet/pet_pages.h"

#include <QHash>
#include <algorithm>
#include <array>

namespace {

// One topic in one language: the babble of stage 1, the word or two of stages 2 and 3, the short
// sentence of stages 4 and 5 and the full sentence of stage 6.
struct TalkRow {
    // The lookup key, compared exactly. It must be spelled the same in the four arrays: a topic
    // missing or misspelled in one of them yields no line in that language while the others still
    // answer.
    const char *topic;
    // Goes into the first slot alone. It is written per language, since even sounds differ: the
    // silly pet says "Hihi" in German and "Hehe" in English.
    const char *babble;
    // Fills two slots, so a pet growing from stage 2 to 3 keeps the same line for a topic.
    const char *words;
    // Also fills two slots, for stages 4 and 5.
    const char *sentence;
    // Reached at stage 6, and at any higher number, because smallTalkLine clamps the stage.
    const char *full;
};

// The order of rows has no effect, since they end up in a hash. If a topic appeared twice, the
// later row would replace the earlier one. The array can grow without a count to keep up, because
// table takes its length with std::size.
const TalkRow kGerman[] = {
    { "rain", "Ba! Ba!", "Regen!", "Es regnet! Ich brauche meinen Schirm.",
        "Es regnet draußen. Zum Glück habe ich meinen Schirm dabei!" },
    { "snow", "Ooh! Ooh!", "Schnee!", "Schnee! Bauen wir einen Schneemann?",
        "Draußen schneit es. Wollen wir zusammen einen Schneemann bauen?" },
    { "sun", "Aaah!", "Sonne! Warm!", "Die Sonne scheint. Wie schön warm!",
        "Die Sonne scheint heute so schön, da möchte ich mich einfach hinlegen." },
    { "morning", "Mmm… ba!", "Morgen!", "Guten Morgen! Hast du gut geschlafen?",
        "Guten Morgen! Ich hoffe, du hast gut geschlafen und bist bereit für heute." },
    { "evening", "Oooh…", "Abend! Schön!", "Schau, die Sonne geht unter.",
        "Schau mal, wie die Sonne untergeht. Der Himmel ist ganz rot." },
    { "late", "Aaah…", "Müde! Spät!", "Es ist spät. Ich bin müde.",
        "Es ist schon spät. Eigentlich müssten wir beide schlafen gehen." },
    { "happy", "Ba! Hihi!", "Froh! Juhu!", "Mir geht es heute super!",
        "Heute bin ich richtig glücklich, und das liegt auch an dir!" },
    { "sad", "Uuh…", "Traurig…", "Ich bin ein bisschen traurig.",
        "Ich bin heute ein bisschen traurig. Bleibst du eine Weile bei mir?" },
    { "study", "Ba? Ba!", "Lernen? Ja!", "Wollen wir lernen?", "Jeden Tag ein bisschen lernen macht dich stark!" },
    { "curious", "Ba?", "Was? Neu?", "Was lernen wir als Nächstes?",
        "Ich frage mich, was wir als Nächstes zusammen lernen werden." },
    { "love", "Ba… ♥", "Freund! Lieb!", "Du bist mein bester Freund.",
        "Ich bin so froh, dass du mein Freund bist und dich um mich kümmerst." },
    { "silly", "Hihi! Ba!", "Quatsch! Hihi!", "Heute bin ich albern!",
        "Heute habe ich nur Unsinn im Kopf, ich kann einfach nicht still sitzen!" },
    { "poked", "Ba! Ba! Ba!", "He! Nein!", "Hey! Hör auf, mich zu stupsen!",
        "Hey, hör bitte auf, mich ständig anzustupsen, davon wird mir schwindelig!" },
    { "owl", "Huu… huu…", "Nacht! Wach!", "Wir sind beide Nachteulen.",
        "Wir zwei sind echte Nachteulen, nachts sind wir am wachsten." },
    { "lark", "Ba! Ba!", "Früh! Wach!", "Wir sind beide Frühaufsteher!",
        "Wir zwei sind Frühaufsteher, morgens haben wir die meiste Energie." },
    { "player", "Ba! Hopp!", "Spielen! Ja!", "Du liebst Spiele, oder?",
        "Du spielst so gern mit mir, das ist einfach der schönste Teil des Tages!" },
    { "learner", "Ba! Ba!", "Fleißig! Toll!", "Du lernst so fleißig!",
        "Du lernst so fleißig, ich bin wirklich stolz auf dich!" },
    { "close", "Ba… ba…", "Zusammen! Schön!", "Ich bin gern bei dir.",
        "Ich verbringe meine Zeit am liebsten mit dir, du bist mir sehr nah." },
    { "distant", "Uuh?", "Wo warst du?", "Ich habe dich vermisst.",
        "Ich habe dich wirklich vermisst. Wo warst du denn so lange?" },
};

// Carries the same 19 topics as the German array. A topic added here has to be added to the other
// three as well, as there is no fallback from one language to another.
const TalkRow kEnglish[] = {
    { "rain", "Ba! Ba!", "Rain!", "It's raining! I need my umbrella.",
        "It's raining outside. Good thing I brought my umbrella!" },
    { "snow", "Ooh! Ooh!", "Snow!", "Snow! Shall we build a snowman?",
        "It's snowing outside. Shall we build a snowman together?" },
    { "sun", "Aaah!", "Sun! Warm!", "The sun is out. So nice and warm!",
        "The sun is shining so nicely today, I just want to lie down in it." },
    { "morning", "Mmm… ba!", "Morning!", "Good morning! Did you sleep well?",
        "Good morning! I hope you slept well and you're ready for today." },
    { "evening", "Oooh…", "Evening! Pretty!", "Look, the sun is setting.",
        "Look how the sun is going down. The whole sky is turning red." },
    { "late", "Aaah…", "Tired! Late!", "It's late. I'm tired.", "It's already late. We really should both go to bed." },
    { "happy", "Ba! Hehe!", "Happy! Yay!", "I feel great today!", "I'm really happy today, and that's partly thanks to you!" },
    { "sad", "Uuh…", "Sad…", "I feel a little sad.", "I feel a bit sad today. Will you stay with me for a while?" },
    { "study", "Ba? Ba!", "Learn? Yes!", "Shall we learn?", "A little learning every day makes you strong!" },
    { "curious", "Ba?", "What? New?", "What will we learn next?", "I wonder what we're going to learn together next." },
    { "love", "Ba… ♥", "Friend! Love!", "You're my best friend.",
        "I'm so glad you're my friend and that you look after me." },
    { "silly", "Hehe! Ba!", "Silly! Hehe!", "I feel silly today!", "I'm full of nonsense today, I just can't sit still!" },
    { "poked", "Ba! Ba! Ba!", "Hey! No!", "Hey! Stop poking me!", "Hey, please stop poking me all the time, it makes me dizzy!" },
    { "owl", "Hoo… hoo…", "Night! Awake!", "We're both night owls.", "We're a real pair of night owls, wide awake at night." },
    { "lark", "Ba! Ba!", "Early! Awake!", "We're both early birds!", "We're both early birds, we have the most energy in the morning." },
    { "player", "Ba! Hop!", "Play! Yes!", "You love games, don't you?",
        "You love playing with me so much, it's the best part of my day!" },
    { "learner", "Ba! Ba!", "Busy! Great!", "You study so hard!", "You study so hard, I'm really proud of you!" },
    { "close", "Ba… ba…", "Together! Nice!", "I love being with you.", "I love spending my time with you, you're so close to me." },
    { "distant", "Uuh?", "Where were you?", "I missed you.", "I really missed you. Where have you been all this time?" },
};

// Letters such as ş, ğ and ı have no Latin-1 code, which is why rowsOf reads the texts as UTF-8.
// Saving this source in another encoding would garble them.
const TalkRow kTurkish[] = {
    { "rain", "Ba! Ba!", "Yağmur!", "Yağmur yağıyor! Şemsiyem lazım.", "Dışarıda yağmur yağıyor. İyi ki şemsiyemi yanıma aldım!" },
    { "snow", "Ooo! Ooo!", "Kar!", "Kar! Kardan adam yapalım mı?", "Dışarıda kar yağıyor. Birlikte kardan adam yapalım mı?" },
    { "sun", "Aaah!", "Güneş! Sıcak!", "Güneş açtı. Ne güzel sıcak!", "Bugün güneş o kadar güzel parlıyor ki altında uzanmak istiyorum." },
    { "morning", "Mmm… ba!", "Günaydın!", "Günaydın! İyi uyudun mu?", "Günaydın! Umarım iyi uyudun ve bugüne hazırsındır." },
    { "evening", "Oooh…", "Akşam! Güzel!", "Bak, güneş batıyor.", "Bak, güneş nasıl da batıyor. Bütün gökyüzü kızardı." },
    { "late", "Aaah…", "Yorgun! Geç!", "Saat geç oldu. Yoruldum.", "Saat çok geç oldu. Aslında ikimiz de uyumalıyız." },
    { "happy", "Ba! Hihi!", "Mutlu! Yaşasın!", "Bugün kendimi harika hissediyorum!", "Bugün gerçekten çok mutluyum, bunda senin de payın var!" },
    { "sad", "Uuh…", "Üzgün…", "Biraz üzgünüm.", "Bugün biraz üzgünüm. Bir süre yanımda kalır mısın?" },
    { "study", "Ba? Ba!", "Ders? Evet!", "Ders çalışalım mı?", "Her gün biraz öğrenmek seni güçlü yapar!" },
    { "curious", "Ba?", "Ne? Yeni?", "Sırada ne öğreneceğiz?", "Birlikte sırada ne öğreneceğimizi çok merak ediyorum." },
    { "love", "Ba… ♥", "Arkadaş! Sevgi!", "Sen benim en iyi arkadaşımsın.", "Arkadaşım olduğun ve benimle ilgilendiğin için çok mutluyum." },
    { "silly", "Hihi! Ba!", "Şaka! Hihi!", "Bugün çok şakacıyım!", "Bugün kafam hep saçmalıklarla dolu, yerimde duramıyorum!" },
    { "poked", "Ba! Ba! Ba!", "Hey! Hayır!", "Hey! Beni dürtme!", "Hey, lütfen beni sürekli dürtme, başım dönüyor!" },
    { "owl", "Huu… huu…", "Gece! Uyanık!", "İkimiz de gece kuşuyuz.", "Biz ikimiz tam bir gece kuşuyuz, gece en uyanık hâlimizdeyiz." },
    { "lark", "Ba! Ba!", "Erken! Uyanık!", "İkimiz de erkenciyiz!", "İkimiz de erkenciyiz, sabahları en çok enerjimiz oluyor." },
    { "player", "Ba! Hop!", "Oyun! Evet!", "Oyunları seviyorsun, değil mi?", "Benimle oynamayı çok seviyorsun, günümün en güzel kısmı bu!" },
    { "learner", "Ba! Ba!", "Çalışkan! Süper!", "Çok çalışkansın!", "Çok çalışkansın, seninle gerçekten gurur duyuyorum!" },
    { "close", "Ba… ba…", "Birlikte! Güzel!", "Seninle olmayı seviyorum.", "Zamanımı en çok seninle geçirmeyi seviyorum, bana çok yakınsın." },
    { "distant", "Uuh?", "Neredeydin?", "Seni özledim.", "Seni gerçekten çok özledim. Bu kadar zaman neredeydin?" },
};

// The texts bring their own full-width punctuation and contain no spaces. Nothing here joins,
// trims or reformats a text, so a line is returned just as it is typed.
const TalkRow kChinese[] = {
    { "rain", "吧！吧！", "下雨！", "下雨了！我要带伞。", "外面在下雨。幸好我带了雨伞！" },
    { "snow", "哦！哦！", "下雪！", "下雪了！我们堆雪人吧？", "外面在下雪。我们一起去堆个雪人好不好？" },
    { "sun", "啊——！", "太阳！暖和！", "出太阳了，好暖和！", "今天的阳光真好，我只想躺在太阳底下。" },
    { "morning", "嗯……吧！", "早上好！", "早上好！你睡得好吗？", "早上好！希望你睡得很好，准备好开始新的一天。" },
    { "evening", "哦……", "傍晚！好美！", "看，太阳下山了。", "你看太阳慢慢落山了，整个天空都变红了。" },
    { "late", "啊……", "困！晚了！", "很晚了，我好困。", "已经很晚了，我们俩其实都该去睡觉了。" },
    { "happy", "吧！嘻嘻！", "开心！耶！", "我今天超开心！", "我今天真的很开心，这也是因为有你！" },
    { "sad", "呜……", "难过……", "我有点难过。", "我今天有点难过，你能陪我一会儿吗？" },
    { "study", "吧？吧！", "学习？好！", "我们来学习吧？", "每天学一点，会让你变得更强！" },
    { "curious", "吧？", "什么？新的？", "我们接下来学什么？", "我很好奇，我们接下来要一起学什么呢。" },
    { "love", "吧……♥", "朋友！喜欢！", "你是我最好的朋友。", "你是我的朋友，还这么照顾我，我真的好高兴。" },
    { "silly", "嘻嘻！吧！", "调皮！嘻嘻！", "我今天好调皮！", "我今天满脑子都是怪点子，根本坐不住！" },
    { "poked", "吧！吧！吧！", "嘿！不要！", "嘿！别戳我了！", "嘿，请别一直戳我了，我都被戳晕了！" },
    { "owl", "呼……呼……", "晚上！不睡！", "我们都是夜猫子。", "我们俩是真正的夜猫子，一到晚上就特别精神。" },
    { "lark", "吧！吧！", "早起！醒了！", "我们都喜欢早起！", "我们俩都喜欢早起，早上的时候精力最充沛。" },
    { "player", "吧！跳！", "玩！好！", "你很喜欢玩游戏，对吧？", "你这么喜欢跟我玩，这是我一天中最开心的时候！" },
    { "learner", "吧！吧！", "努力！真棒！", "你学习好认真！", "你学习这么认真，我真为你骄傲！" },
    { "close", "吧……吧……", "一起！真好！", "我喜欢和你在一起。", "我最喜欢和你一起度过时光，我们的关系好亲近。" },
    { "distant", "呜？", "你去哪了？", "我想你了。", "我真的好想你。你这么久都去哪儿了？" },
};

using Lines = std::array<QString, 6>;
using Table = QHash<QString, QHash<QString, Lines>>;

// Turns one array into a topic hash. An array passed as a pointer loses its length, so count must
// be the number of rows, not of bytes. For the German "rain" row the slots become "Ba! Ba!",
// "Regen!", "Regen!", the short sentence twice and the full sentence.
QHash<QString, Lines> rowsOf(const TalkRow *rows, std::size_t count)
{
    QHash<QString, Lines> out;
    for (std::size_t i = 0; i < count; ++i) {
        const TalkRow &r = rows[i];
        // The literals are plain char bytes, so the encoding is named here; "…", "♥" and the
        // umlauts take several bytes each.
        const QString babble = QString::fromUtf8(r.babble), words = QString::fromUtf8(r.words);
        const QString sentence = QString::fromUtf8(r.sentence), full = QString::fromUtf8(r.full);
        // The position in this list is the stage minus one, which smallTalkLine relies on. The
        // repeated strings cost little, because copies of a QString share their data. The topic
        // keys are plain ASCII, so Latin-1 is enough for them.
        out.insert(QString::fromLatin1(r.topic), Lines { babble, words, words, sentence, sentence, full });
    }
    return out;
}

// Returns a reference to one object that lives until the program ends, so iterators taken from
// separate calls belong to the same hash and may be compared.
const Table &table()
{
    // Built when first asked for, and C++ makes sure that happens once even if two threads arrive
    // together. The keys have to be codes that petTalkLang returns, as the lookup goes through it.
    // A further language needs its array and a row here.
    static const Table t {
        { QStringLiteral("de"), rowsOf(kGerman, std::size(kGerman)) },
        { QStringLiteral("en"), rowsOf(kEnglish, std::size(kEnglish)) },
        { QStringLiteral("tr"), rowsOf(kTurkish, std::size(kTurkish)) },
        { QStringLiteral("zh"), rowsOf(kChinese, std::size(kChinese)) },
    };
    return t;
}

} // namespace

// With a language that resolves to "de", topic "rain" and stage 3, the index is 2 and the answer
// "Regen!". Stage 0 is treated as 1 and gives "Ba! Ba!", stage 9 as 6 and gives the full sentence.
QString smallTalkLine(const QString &talkLang, const QString &topic, int stage)
{
    // The code is first mapped to a talk language, so the caller may pass the learned language's
    // code without knowing which ones have an array.
    const auto lang = table().constFind(petTalkLang(talkLang));
    if (lang == table().constEnd())
        return {};
    const auto row = lang->constFind(topic);
    // row comes from the inner hash, so it is compared with that hash's end and not with the
    // table's.
    if (row == lang->constEnd())
        return {};
    // Clamping comes before the subtraction and the cast: a stage of 0 would otherwise turn into a
    // huge unsigned index, and operator[] of std::array does not check its range.
    return (*row)[std::size_t(std::clamp(stage, 1, 6) - 1)];
}
