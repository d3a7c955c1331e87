/*
 * Holds the pet's spoken lines, foods, care tips and sounds, mostly as fixed tables with lookup
 * functions over them. A line is picked by language, key and growth stage, and petLineForUi then
 * works on the finished text, respelling babble for a Persian interface. Care tips are worked out
 * afresh from the pet's state on each call and come back most pressing first. A sound goes from
 * name to file to a detached coroutine, which waits for the pet's sound setting before it plays.
 * An unknown language falls back to German, while an unknown line key, food or sound name gives an
 * empty result.
 */
#include "pet/pet_lines.h"

#include "core/app_paths.h"
#include "core/detached_task.h"
#include "core/platform/audio_player.h"
#include "pet/pet_store.h"
#include "state/app_state.h"

#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QTimer>
#include <algorithm>

namespace {

using Lines = std::array<const char *, 6>;

// One thing the pet can say, in six wordings. The position in lines is the stage minus one, so the
// order of the strings carries meaning and must not change.
struct KeyLines {
    const char *key;
    Lines lines;
};

// All lines of one language. Text is kept as plain UTF-8 pointers to literals and becomes a
// QString only when a line is asked for.
struct LangLines {
    const char *lang;
    // The size is fixed at 13. A fourteenth entry fails to compile until the number is raised, but
    // a language with fewer entries still compiles and leaves null pointers at the end, so a new
    // key has to be added to all four languages together with the new size.
    std::array<KeyLines, 13> keys;
};

// Stage 1 babbles alike in every language, stage 2 says single words, stage 3 short broken
// phrases, stages 4 to 6 full sentences.
const std::array<LangLines, 4> kLines { {
    { "de",
        { {
            { "hungry",
                { "Mmm… ba-ba!", "Hunger!", "Ich Hunger!", "Ich habe Hunger!", "Ich habe so großen Lernhunger!",
                    "Mein Kopf ist leer, ich habe richtig Lernhunger!" } },
            { "ask",
                { "Ba? Ba?", "Was?", "Was ist das?", "Weißt du, was das heißt?", "Weißt du, was dieses Wort bedeutet?",
                    "Ich bin neugierig: Weißt du zufällig, was dieses Wort bedeutet?" } },
            { "play",
                { "Gaga! Gaga!", "Spiel! Spiel!", "Ich will spielen!", "Mir ist langweilig. Spielen wir?",
                    "Mir ist langweilig, lass uns ein Spiel spielen!",
                    "Ich brauche eine Pause vom Lernen: Spielen wir etwas zusammen?" } },
            { "bored",
                { "Bääh!", "Bäh!", "Nein! Nicht das!", "Das mag ich nicht mehr. Was anderes!",
                    "Ich habe {subject} satt. Üben wir etwas anderes?",
                    "Ich habe heute schon so viel {subject} gemacht. Können wir etwas anderes üben?" } },
            { "craves",
                { "Mmm! Mmm!", "Mehr!", "Ich will mehr!", "Ich will {subject}!",
                    "Ich vermisse {subject}. Üben wir das?",
                    "Ich habe {subject} schon lange nicht mehr geübt. Wollen wir das heute machen?" } },
            { "happy1",
                { "Hihi!", "Hihi!", "Ich froh!", "Mir geht es gut!", "Mir geht es super, danke!",
                    "Ich fühle mich heute richtig gut, danke, dass du da bist!" } },
            { "happy2",
                { "Gaga!", "Juhu!", "Ich lernen!", "Was lernen wir heute?", "Was wollen wir heute lernen?",
                    "Wenn ich groß bin, spreche ich viele Sprachen!" } },
            { "sleep",
                { "Zzz…", "Zzz…", "Müde… Zzz…", "Ich bin müde. Zzz…", "Ich schlafe gerade… Zzz…",
                    "Psst, ich schlafe gerade. Tipp mich an, wenn du mich wecken willst." } },
            { "tap",
                { "Hihi!", "Hihi!", "Kitzelt!", "Hihi, das kitzelt!", "Hey, das kitzelt!",
                    "Ha, das kitzelt! Ich mag das!" } },
            { "grew",
                { "Ba-ba!", "Groß!", "Ich groß!", "Ich bin gewachsen!", "Schau mal, ich bin gewachsen!",
                    "Schau mal: Ich bin gewachsen und sehr stolz!" } },
            // The wishes that say hello, that the pet is dirty and that it is cranky.
            { "hello",
                { "Ba-ba! Ba!", "Hallo!", "Hallo du!", "Hallo! Schön, dich zu sehen!",
                    "Hallo! Schön, dass du wieder da bist!", "Hallo, da bist du ja! Ich habe schon auf dich gewartet." } },
            { "dirty",
                { "Iii! Bä-bä!", "Schmutzig!", "Ich schmutzig!", "Ich bin schmutzig!",
                    "Ich bin ganz schmutzig, ich brauche ein Bad!",
                    "Schau mich an, ich bin ganz schmutzig: Gehen wir baden?" } },
            { "cranky",
                { "Grr… ba!", "Grr!", "Ich grantig!", "Ich bin grantig!", "Ich bin grantig, ich brauche etwas zu essen!",
                    "Ich bin heute richtig grantig: Ein kleiner Snack würde mir helfen." } },
        } } },
    { "en",
        { {
            { "hungry",
                { "Mmm… ba-ba!", "Hungry!", "Me hungry!", "I am hungry!", "I am so hungry to learn!",
                    "My head is empty, I am really hungry to learn!" } },
            { "ask",
                { "Ba? Ba?", "What?", "What is this?", "Do you know what this means?",
                    "Do you know what this word means?", "I'm curious: do you happen to know what this word means?" } },
            { "play",
                { "Gaga! Gaga!", "Play! Play!", "I want to play!", "I am bored. Let's play?",
                    "I'm bored, let's play a game!",
                    "I need a break from studying: shall we play something together?" } },
            { "bored",
                { "Bääh!", "Yuck!", "No! Not this!", "I don't like this any more. Something else!",
                    "I am tired of {subject}. Can we practise something else?",
                    "I've done so much {subject} today. Could we practise something different?" } },
            { "craves",
                { "Mmm! Mmm!", "More!", "I want more!", "I want {subject}!", "I miss {subject}. Shall we practise it?",
                    "I haven't practised {subject} in a long time. Shall we do it today?" } },
            { "happy1",
                { "Hihi!", "Hehe!", "Me happy!", "I feel good!", "I feel great, thank you!",
                    "I feel really good today, thank you for being here!" } },
            { "happy2",
                { "Gaga!", "Yay!", "Me learn!", "What do we learn today?", "What shall we learn today?",
                    "When I grow up, I will speak lots of languages!" } },
            { "sleep",
                { "Zzz…", "Zzz…", "Sleepy… Zzz…", "I am sleepy. Zzz…", "I'm sleeping right now… Zzz…",
                    "Shh, I'm sleeping. Tap me gently if you want to wake me up." } },
            { "tap",
                { "Hihi!", "Hehe!", "Tickles!", "Hehe, that tickles!", "Hey, that tickles!",
                    "Ha, that tickles! I like it!" } },
            { "grew",
                { "Ba-ba!", "Big!", "Me big!", "I grew!", "Look, I have grown!",
                    "Look: I have grown and I am very proud!" } },
            { "hello",
                { "Ba-ba! Ba!", "Hello!", "Hello you!", "Hello! Nice to see you!", "Hello! I'm glad you're back!",
                    "Hello, there you are! I have been waiting for you." } },
            { "dirty",
                { "Iii! Bä-bä!", "Dirty!", "Me dirty!", "I am dirty!", "I'm all dirty, I need a bath!",
                    "Look at me, I'm all dirty: shall we have a bath?" } },
            { "cranky",
                { "Grr… ba!", "Grr!", "Me grumpy!", "I am grumpy!", "I'm grumpy, I need something to eat!",
                    "I'm really grumpy today: a little snack would help me." } },
        } } },
    { "tr",
        { {
            { "hungry",
                { "Mmm… ba-ba!", "Aç!", "Ben aç!", "Ben açım!", "Öğrenmeye çok açım!",
                    "Kafam bomboş, gerçekten öğrenmeye çok açım!" } },
            { "ask",
                { "Ba? Ba?", "Ne?", "Bu ne?", "Bunun ne demek olduğunu biliyor musun?",
                    "Bu kelimenin ne demek olduğunu biliyor musun?",
                    "Merak ediyorum: Bu kelimenin ne demek olduğunu biliyor musun?" } },
            { "play",
                { "Gaga! Gaga!", "Oyun! Oyun!", "Ben oynamak istiyorum!", "Canım sıkıldı. Oynayalım mı?",
                    "Canım sıkıldı, hadi bir oyun oynayalım!",
                    "Çalışmaya biraz ara verelim: Birlikte bir oyun oynayalım mı?" } },
            { "bored",
                { "Bääh!", "Yuh!", "Hayır! Bu değil!", "Bunu artık sevmiyorum. Başka bir şey!",
                    "{subject} konusundan sıkıldım. Başka bir şey çalışalım mı?",
                    "Bugün çok fazla {subject} yaptım. Farklı bir şey çalışabilir miyiz?" } },
            { "craves",
                { "Mmm! Mmm!", "Daha!", "Daha çok istiyorum!", "{subject} istiyorum!",
                    "{subject} konusunu özledim. Çalışalım mı?",
                    "{subject} konusunu uzun zamandır çalışmadım. Bugün yapalım mı?" } },
            { "happy1",
                { "Hihi!", "Hihi!", "Ben mutlu!", "İyiyim!", "Çok iyiyim, teşekkürler!",
                    "Bugün kendimi gerçekten iyi hissediyorum, yanımda olduğun için teşekkürler!" } },
            { "happy2",
                { "Gaga!", "Yaşasın!", "Ben öğrenmek!", "Bugün ne öğreniyoruz?", "Bugün ne öğrenelim?",
                    "Büyüyünce bir sürü dil konuşacağım!" } },
            { "sleep",
                { "Zzz…", "Zzz…", "Uykum var… Zzz…", "Uykum geldi. Zzz…", "Şu an uyuyorum… Zzz…",
                    "Şş, uyuyorum. Uyandırmak istersen bana nazikçe dokun." } },
            { "tap",
                { "Hihi!", "Hihi!", "Gıdıklıyor!", "Hihi, gıdıklıyor!", "Hey, gıdıklıyor!",
                    "Ha, gıdıklıyor! Hoşuma gidiyor!" } },
            { "grew",
                { "Ba-ba!", "Büyük!", "Ben büyük!", "Büyüdüm!", "Bak, büyüdüm!", "Bak: Büyüdüm ve çok gururluyum!" } },
            { "hello",
                { "Ba-ba! Ba!", "Merhaba!", "Merhaba sana!", "Merhaba! Seni görmek güzel!",
                    "Merhaba! Geri döndüğüne sevindim!", "Merhaba, işte buradasın! Seni bekliyordum." } },
            { "dirty",
                { "Iii! Bä-bä!", "Kirli!", "Ben kirli!", "Ben kirliyim!", "Çok kirlendim, banyo yapmam lazım!",
                    "Bak bana, her yerim kirlendi: Banyo yapalım mı?" } },
            { "cranky",
                { "Grr… ba!", "Grr!", "Ben huysuz!", "Huysuzum!", "Huysuzum, bir şeyler yemem lazım!",
                    "Bugün gerçekten çok huysuzum: Küçük bir atıştırmalık iyi gelir." } },
        } } },
    { "zh",
        { {
            { "hungry",
                { "Mmm… ba-ba!", "饿！", "我饿！", "我饿了！", "我很想学习！", "我的脑袋空空的，我真的很想学习！" } },
            { "ask",
                { "Ba? Ba?", "什么？", "这是什么？", "你知道这是什么意思吗？", "你知道这个词是什么意思吗？",
                    "我很好奇：你知道这个词是什么意思吗？" } },
            { "play",
                { "Gaga! Gaga!", "玩！玩！", "我想玩！", "我无聊了，我们玩吧？", "我无聊了，我们一起玩个游戏吧！",
                    "学习休息一下，我们一起玩个游戏好吗？" } },
            { "bored",
                { "Bääh!", "呸！", "不要！不要这个！", "我不喜欢这个了。换一个！",
                    "我对{subject}有点腻了，我们练点别的吧？", "今天我已经练了很多{subject}，我们能练点别的吗？" } },
            { "craves",
                { "Mmm! Mmm!", "还要！", "我还要！", "我要{subject}！", "我想念{subject}。我们练习吧？",
                    "我很久没有练习{subject}了，今天练习一下好吗？" } },
            { "happy1",
                { "Hihi!", "嘻嘻！", "我开心！", "我很好！", "我感觉很棒，谢谢！",
                    "我今天感觉特别好，谢谢你陪着我！" } },
            { "happy2",
                { "Gaga!", "耶！", "我学习！", "今天学什么？", "今天我们学什么好呢？",
                    "等我长大了，我要会说很多语言！" } },
            { "sleep",
                { "Zzz…", "呼……", "困……呼……", "我困了。呼……", "我在睡觉……呼……",
                    "嘘，我在睡觉。想叫醒我就轻轻点我。" } },
            { "tap", { "Hihi!", "嘻嘻！", "痒！", "嘻嘻，好痒！", "哎，好痒！", "哈哈，好痒！我喜欢！" } },
            { "grew", { "Ba-ba!", "大！", "我大！", "我长大了！", "看，我长大了！", "看呀：我长大了，我好骄傲！" } },
            { "hello",
                { "Ba-ba! Ba!", "你好！", "你好你好！", "你好！见到你真高兴！", "你好！你回来了，我真高兴！",
                    "你好，你终于来了！我一直在等你呢。" } },
            { "dirty",
                { "Iii! Bä-bä!", "脏！", "我脏！", "我脏了！", "我全身都脏了，我要洗澡！", "你看看我，全身都脏了：我们去洗澡好吗？" } },
            { "cranky",
                { "Grr… ba!", "哼！", "我生气！", "我不高兴！", "我不高兴，我要吃点东西！", "我今天真的很不高兴：吃点小零食会好一点。" } },
        } } },
} };

// Decodes as UTF-8 explicitly, because the tables hold umlauts, Turkish letters, Chinese text and
// emoji that a Latin-1 conversion would garble.
QString lineText(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

// Maps a language code to one that has lines. The comparison is exact and case-sensitive: "tr"
// stays "tr", while "fa", "EN", "en-US" and an empty code all become "de". Callers can therefore
// rely on the result being present in kLines.
QString petTalkLang(const QString &code)
{
    for (const LangLines &lang : kLines)
        if (code == QLatin1String(lang.lang))
            return code;
    return QStringLiteral("de");
}

QString petLine(const QString &lang, const QString &key, int stage, const QString &subject)
{
    const QString talk = petTalkLang(lang);
    // Stages outside 1 to 6 are pulled to the nearest end before they become an index: 0 gives
    // index 0 and 9 gives index 5, so the array is not read out of bounds.
    const int index = std::clamp(stage, 1, 6) - 1;
    for (const LangLines &l : kLines) {
        if (talk != QLatin1String(l.lang))
            continue;
        // Only the later stages of "bored" and "craves" contain the placeholder, and for other
        // lines the replacement changes nothing. An empty subject removes the placeholder and
        // leaves a gap in the sentence, so callers should pass a subject for these two keys.
        for (const KeyLines &k : l.keys)
            if (key == QLatin1String(k.key))
                return lineText(k.lines[size_t(index)]).replace(QStringLiteral("{subject}"), subject);
    }
    // Reached only for an unknown key, since petTalkLang has already made sure that the language
    // exists.
    return QString();
}

// Respells the pet's babble in Persian script when the interface is Persian. Real sentences stay
// in the language the pet speaks, as do all lines under any other interface language.
QString petLineForUi(const QString &line, const QString &uiLang)
{
    if (uiLang != QLatin1String("fa"))
        return line;
    // Built once, on the first call with a Persian interface, and kept for the rest of the run.
    // The keys must equal the babble in kLines character for character, including the
    // single-character ellipsis and the umlauts. If a stage 1 line is reworded there without a
    // matching entry here, it shows up in Latin letters.
    static const QHash<QString, QString> babble = [] {
        const std::pair<const char *, const char *> pairs[] = {
            { "Hihi!", "هی‌هی!" },
            { "Hehe!", "هه‌هه!" },
            { "Gaga!", "گاگا!" },
            { "Gaga! Gaga!", "گاگا! گاگا!" },
            { "Ba-ba!", "بَ‌بَ!" },
            { "Ba-ba! Ba!", "بَ‌بَ! بَ!" },
            { "Ba? Ba?", "بَ؟ بَ؟" },
            { "Mmm… ba-ba!", "اوممم… بَ‌بَ!" },
            { "Mmm! Mmm!", "اوم! اوم!" },
            { "Bääh!", "اَه!" },
            { "Iii! Bä-bä!", "ایی! اَه‌اَه!" },
            { "Grr… ba!", "غرر… بَ!" },
            { "Ba! Hihi!", "بَ! هی‌هی!" },
            { "Hihi! Ba!", "هی‌هی! بَ!" },
        };
        QHash<QString, QString> out;
        for (const auto &[from, to] : pairs)
            out.insert(QString::fromUtf8(from), QString::fromUtf8(to));
        return out;
    }();
    // The whole line has to match, not a part of it. The second argument is the fallback, so a
    // line without an entry, such as "Zzz…", comes back unchanged.
    return babble.value(line, line);
}

// Gives the name to display. A name the user chose is shown as typed in every interface language,
// and only the default name has a Persian spelling.
QString petShownName(const QString &name, const QString &uiLang)
{
    // An empty name counts as the default, so a pet not yet named still shows one. The match is
    // exact: "quori" in lower case is treated as a chosen name and left alone.
    const bool defaultName = name.isEmpty() || name == QLatin1String("Quori");
    if (!defaultName)
        return name;
    return uiLang == QLatin1String("fa") ? QString::fromUtf8("کوئوری") : QStringLiteral("Quori");
}

// The foods the pet can wish for, four each with a German, English, Turkish and Chinese wish. The
// wish belongs to the food and does not follow the interface language. The list is built on first
// use and lives until the program ends, so the returned reference stays valid.
const QList<PetFood> &petFoods()
{
    // The code is what identifies a food. The emoji cannot serve for that, because "cay" and "cha"
    // share the same one. Codes must stay unique, as findPetFood stops at the first match.
    static const QList<PetFood> foods {
        { QStringLiteral("brezel"), lineText("🥨"), lineText("Ich möchte eine Brezel!") },
        { QStringLiteral("wurst"), lineText("🌭"), lineText("Ich möchte eine Bratwurst!") },
        { QStringLiteral("kartoffel"), lineText("🥔"), lineText("Ich möchte Kartoffeln!") },
        { QStringLiteral("kuchen"), lineText("🍰"), lineText("Ich möchte Kuchen!") },
        { QStringLiteral("fishchips"), lineText("🍟"), lineText("I want fish and chips!") },
        { QStringLiteral("tea"), lineText("🫖"), lineText("I want a cup of tea!") },
        { QStringLiteral("pie"), lineText("🥧"), lineText("I want apple pie!") },
        { QStringLiteral("sandwich"), lineText("🥪"), lineText("I want a sandwich!") },
        { QStringLiteral("simit"), lineText("🥯"), lineText("Simit istiyorum!") },
        { QStringLiteral("doner"), lineText("🌯"), lineText("Döner istiyorum!") },
        { QStringLiteral("cay"), lineText("🍵"), lineText("Çay istiyorum!") },
        { QStringLiteral("lokum"), lineText("🍬"), lineText("Lokum istiyorum!") },
        { QStringLiteral("jiaozi"), lineText("🥟"), lineText("我想吃饺子！") },
        { QStringLiteral("noodles"), lineText("🍜"), lineText("我想吃面条！") },
        { QStringLiteral("rice"), lineText("🍚"), lineText("我想吃米饭！") },
        { QStringLiteral("cha"), lineText("🍵"), lineText("我想喝茶！") },
    };
    return foods;
}

// Searches the list in order and hands back a copy of the entry. An unknown or empty code gives
// nullopt, which callers must check before reading the food.
std::optional<PetFood> findPetFood(const QString &code)
{
    for (const PetFood &food : petFoods())
        if (food.code == code)
            return food;
    return std::nullopt;
}

// An unknown food code gives an empty string instead of an error, so the caller can test for it
// and say nothing.
QString foodWishLine(const QString &food)
{
    const std::optional<PetFood> found = findPetFood(food);
    return found ? found->wish : QString();
}

// Thanks for food in the pet's language. German is the last return and so also covers any code not
// listed, the same fallback petTalkLang uses; a language added to kLines needs a branch here too.
QString yumLine(const QString &lang)
{
    if (lang == QLatin1String("en"))
        return QStringLiteral("Yummy! Thanks!");
    if (lang == QLatin1String("tr"))
        return lineText("Çok lezzetli! Teşekkürler!");
    if (lang == QLatin1String("zh"))
        return lineText("好吃！谢谢！");
    return QStringLiteral("Lecker! Danke!");
}

// Turns the state into tips, each with a text key and an urgent flag. A sleeping pet gets exactly
// one tip. An awake pet gets one for each condition that holds, sorted by how low the value is,
// and an empty list when nothing is wrong.
QList<PetTip> petTips(const PetState &state)
{
    // Sleep is handled first and returns early, so hunger, dirt or low mood are not mentioned
    // until the pet is awake. A groggy sleeper gets the urgent wake tip; otherwise the sleeping
    // tip is urgent only while rest is below 35.
    if (state.isAsleep()) {
        if (state.isGroggy())
            return { { QStringLiteral("pet_tip_wake"), true } };
        return { { QStringLiteral("pet_tip_sleeping"), state.need(QStringLiteral("rest")) < 35 } };
    }
    const double learn = state.need(QStringLiteral("learn"));
    const double fun = state.need(QStringLiteral("fun"));
    const double food = state.need(QStringLiteral("food"));
    const double rest = state.need(QStringLiteral("rest"));
    const double clean = state.need(QStringLiteral("clean"));

    // The value is needed only for sorting and is dropped from the result. Lower means more
    // pressing.
    struct Candidate {
        PetTip tip;
        double value;
    };
    QList<Candidate> tips;
    // Marks a tip urgent when its value is below 35, unless the caller rules that out. The value
    // decides both urgency and rank, so after sorting the urgent tips all stand ahead of the
    // others.
    const auto add = [&tips](const char *key, double value, bool neverUrgent = false) {
        tips.append({ { QString::fromLatin1(key), !neverUrgent && value < 35 }, value });
    };
    // Crankiness brings up the food tip even when the pet is well fed, and caps the value at 30 to
    // make it urgent. With food at 80 a cranky pet is ranked at 30; with food at 12 the real 12 is
    // kept, as it is already more pressing.
    if (food < 70 || state.isCranky())
        add("pet_tip_food", state.isCranky() && food >= 30 ? 30 : food);
    // The same cap applies to tiredness: rest at 90 with tiredness 0.5 still produces an urgent
    // tip at 30, while rest at 10 stays 10.
    const bool tired = state.tiredness() > 0.45;
    if (rest < 70 || tired)
        add("pet_tip_rest", tired && rest >= 30 ? 30 : rest);
    // Visible dirt above 0.5 is enough to list this tip, but the value is not lowered as it is for
    // food and rest. With clean at 85 and dirt at 0.6 the tip appears, is not urgent and sorts
    // near the end.
    if (clean < 70 || state.dirt() > 0.5)
        add("pet_tip_clean", clean);
    if (learn < 70)
        add("pet_tip_learn", learn);
    if (fun < 70)
        add("pet_tip_fun", fun);
    // The fixed value 40 puts this tip behind every urgent one, which lie below 35, and ahead of
    // needs that are only slightly low, such as learn at 60.
    if (state.isGroggy())
        add("pet_tip_groggy", 40, true);
    // Mood is mentioned below 50 but becomes urgent only below 35, so a mood of 42 gives a calm
    // tip.
    if (state.moodPct() < 50)
        add("pet_tip_mood", state.moodPct());
    // A pet whose traits hold no bond yet, or a null one, counts as 50 and gets no bond tip.
    // Without this check, a missing trait could not be told apart from a poor bond.
    const QJsonValue bondValue = state.traits().value(QStringLiteral("bond"));
    const double bond = bondValue.isUndefined() || bondValue.isNull() ? 50 : state.bond();
    // The limit of 25 lies below the urgency limit of 35, so this tip is urgent whenever it
    // appears.
    if (bond < 25)
        add("pet_tip_bond", bond);

    // The sort has to be stable so that equal values keep the order in which they were added. A
    // pet both cranky and tired, with food and rest above 30, has two tips at 30, and food comes
    // before rest every time instead of the two changing places between calls.
    std::stable_sort(
        tips.begin(), tips.end(), [](const Candidate &a, const Candidate &b) { return a.value < b.value; });
    QList<PetTip> out;
    for (const Candidate &c : tips)
        out << c.tip;
    return out;
}

// Tone records by sound name, built once and returned by reference. These names and those in
// petSoundFile are kept separately: "step", "wrong" and "ask" have records here but no sound file,
// so a new sound may need an entry in both places.
const QList<PetToneSequence> &petSoundTable()
{
    // Notes: 262 C4, 294 D4, 330 E4, 392 G4, 440 A4, 523 C5, 587 D5, 659 E5, 784 G5, 880 A5,
    // 988 B5, 1047 C6, 1319 E6, 1568 G6.
    static const QList<PetToneSequence> table {
        { QStringLiteral("tap"), { { 0, 0, 880, 0.07, 0, 1100, 0.3, 0 }, { 0, 0.07, 1100, 0.1, 0, 900, 0.25, 0 } } },
        { QStringLiteral("tap2"), { { 0, 0, 988, 0.07, 0, 1245, 0.3, 0 }, { 0, 0.07, 1245, 0.1, 0, 988, 0.25, 0 } } },
        { QStringLiteral("tap3"),
            { { 0, 0, 1100, 0.06, 0, 1400, 0.3, 0 }, { 0, 0.06, 1400, 0.09, 0, 1175, 0.25, 0 } } },
        { QStringLiteral("poke"), { { 0, 0, 300, 0.4, 0, 900, 0.25, 18 }, { 0, 0.1, 280, 0.4, 0, 860, 0.2, 14 } } },
        { QStringLiteral("step"), { { 0, 0, 220, 0.06, 1, 180, 0.2, 0 } } },
        { QStringLiteral("yum"),
            { { 0, 0, 523, 0.12, 0, 0, 0.3, 0 }, { 0, 0.12, 659, 0.12, 0, 0, 0.3, 0 },
                { 0, 0.24, 784, 0.2, 0, 0, 0.3, 0 } } },
        { QStringLiteral("full"),
            { { 0, 0, 300, 0.2, 0, 280, 0.3, 0 }, { 0, 0.25, 280, 0.3, 0, 240, 0.3, 0 },
                { 1, 0, 0.1, 400, 1, 0, 0.12, 0 } } },
        { QStringLiteral("clean"),
            { { 0, 0, 659, 0.2, 0, 0, 0.28, 0 }, { 0, 0.08, 784, 0.2, 0, 0, 0.28, 0 },
                { 0, 0.16, 1047, 0.2, 0, 0, 0.28, 0 }, { 0, 0.24, 1319, 0.2, 0, 0, 0.28, 0 },
                { 1, 0, 0.5, 2800, 1, 5000, 0.1, 0 } } },
        { QStringLiteral("sleep"),
            { { 0, 0, 784, 0.3, 0, 0, 0.25, 0 }, { 0, 0.3, 659, 0.3, 0, 0, 0.22, 0 },
                { 0, 0.6, 523, 0.4, 0, 0, 0.2, 0 }, { 0, 1.0, 392, 0.6, 0, 0, 0.2, 0 } } },
        { QStringLiteral("wake"),
            { { 0, 0, 392, 0.15, 0, 0, 0.25, 0 }, { 0, 0.15, 523, 0.15, 0, 0, 0.28, 0 },
                { 0, 0.3, 659, 0.15, 0, 0, 0.3, 0 }, { 0, 0.45, 784, 0.3, 0, 0, 0.3, 0 } } },
        { QStringLiteral("right"), { { 0, 0, 659, 0.1, 1, 0, 0.3, 0 }, { 0, 0.1, 988, 0.2, 1, 0, 0.3, 0 } } },
        { QStringLiteral("wrong"), { { 0, 0, 330, 0.15, 0, 294, 0.3, 0 }, { 0, 0.15, 262, 0.25, 0, 220, 0.3, 0 } } },
        { QStringLiteral("crown"),
            { { 0, 0, 523, 0.25, 1, 0, 0.3, 0 }, { 0, 0.07, 659, 0.25, 1, 0, 0.3, 0 },
                { 0, 0.14, 784, 0.25, 1, 0, 0.3, 0 }, { 0, 0.21, 1047, 0.25, 1, 0, 0.3, 0 },
                { 0, 0.28, 1319, 0.25, 1, 0, 0.3, 0 }, { 0, 0.35, 1568, 0.25, 1, 0, 0.3, 0 },
                { 0, 0.5, 1047, 0.9, 0, 0, 0.25, 5 } } },
        { QStringLiteral("ask"),
            { { 0, 0, 440, 0.12, 0, 0, 0.3, 0 }, { 0, 0.16, 587, 0.12, 0, 0, 0.3, 0 },
                { 0, 0.34, 880, 0.25, 0, 0, 0.3, 0 } } },
        { QStringLiteral("ball"),
            { { 0, 0, 250, 0.1, 0, 520, 0.5, 0 }, { 0, 0.14, 520, 0.12, 0, 300, 0.4, 0 },
                { 1, 0.1, 0.03, 600, 1, 0, 0.3, 0 } } },
        { QStringLiteral("level"),
            { { 0, 0, 523, 0.3, 1, 0, 0.35, 0 }, { 0, 0.12, 659, 0.3, 1, 0, 0.35, 0 },
                { 0, 0.24, 784, 0.3, 1, 0, 0.35, 0 }, { 0, 0.36, 659, 0.3, 1, 0, 0.35, 0 },
                { 0, 0.48, 784, 0.3, 1, 0, 0.35, 0 }, { 0, 0.6, 1047, 0.3, 1, 0, 0.35, 0 },
                { 0, 0.8, 1319, 1, 0, 0, 0.3, 5 } } },
    };
    return table;
}

// Looks the name up by exact match and returns the tones in table order. An unknown name gives an
// empty list.
QList<PetTone> petToneRecords(const QString &name)
{
    for (const PetToneSequence &sound : petSoundTable())
        if (sound.name == name)
            return sound.tones;
    return {};
}

namespace {

// Plays one sound file through its own player, released when it ends (or fails, or at the
// latest after a few seconds); the setting is read first when this run has not read it yet.
QCoro::Task<void> playPetSoundFile(QString file)
{
    // The file name is a by-value parameter because the coroutine is started detached: it lives in
    // the coroutine's own frame across this wait, where a reference to the caller's string could
    // dangle.
    co_await PetSound::instance().load();
    // Checked only after the load, since before it the setting may be unknown and would count as
    // off. It also catches sound having been switched off during the wait.
    if (!petSoundAudible())
        co_return;
    // The player can be deleted by any of the three connections below while this coroutine is
    // suspended. QPointer then turns null, where a plain pointer would dangle.
    QPointer<AudioPlayer> player = new AudioPlayer(QCoreApplication::instance());
    // Connected before playback starts, so that an end or error signalled early is not missed.
    // More than one of these may fire for the same player, which does no harm because deleteLater
    // may be called repeatedly.
    QObject::connect(player.data(), &MediaPlayerBase::completed, player.data(), &QObject::deleteLater);
    QObject::connect(player.data(), &MediaPlayerBase::errorOccurred, player.data(), &QObject::deleteLater);
    // The fallback for a player that reports neither an end nor an error. The player is the
    // timer's context object, so the timer does nothing if the player is already gone. Because the
    // five seconds run from here and not from the first sound, a longer file would be cut off.
    QTimer::singleShot(5000, player.data(), &QObject::deleteLater);
    try {
        // A failure to start may arrive as an exception. It is swallowed here because the task is
        // detached and no caller is waiting to handle it.
        co_await player->playSource(AppPaths::assetPath(QStringLiteral("sounds/") + file));
    } catch (...) {
        // No sound device: the pet goes on silently.
        if (player)
            player->deleteLater();
    }
}

} // namespace

// Maps sound names to the four recorded files, several names sharing one: the three taps and
// "poke" use the same file, and "crown" and "level" sound like "right". A name without a file
// gives an empty string, which playPetSound takes as nothing to play.
QString petSoundFile(const QString &name)
{
    static const QHash<QString, QString> files {
        { QStringLiteral("poke"), QStringLiteral("pet_poke.wav") },
        { QStringLiteral("tap"), QStringLiteral("pet_poke.wav") },
        { QStringLiteral("tap2"), QStringLiteral("pet_poke.wav") },
        { QStringLiteral("tap3"), QStringLiteral("pet_poke.wav") },
        { QStringLiteral("yum"), QStringLiteral("pet_yum.wav") },
        { QStringLiteral("full"), QStringLiteral("pet_yum.wav") },
        { QStringLiteral("right"), QStringLiteral("pet_happy.wav") },
        { QStringLiteral("ball"), QStringLiteral("pet_happy.wav") },
        { QStringLiteral("clean"), QStringLiteral("pet_happy.wav") },
        { QStringLiteral("wake"), QStringLiteral("pet_happy.wav") },
        { QStringLiteral("crown"), QStringLiteral("pet_happy.wav") },
        { QStringLiteral("level"), QStringLiteral("pet_happy.wav") },
        { QStringLiteral("sleep"), QStringLiteral("pet_sleep.wav") },
    };
    return files.value(name);
}

// True only when the app-wide switch and the pet's own setting are both on. The pet's setting is
// taken from the cache without waiting, so until it has been loaded the answer is no.
bool petSoundAudible()
{
    return soundEnabled && PetSound::instance().cached().value_or(false);
}

// Starts a sound and returns at once, without telling the caller whether it was heard. Each call
// gets its own player, so sounds triggered in quick succession can overlap.
void playPetSound(const QString &name)
{
    // Only the app-wide switch is tested here. Testing petSoundAudible as well would drop the
    // first sound of a run, because the pet's setting is not cached yet; the coroutine loads it
    // and then decides.
    const QString file = petSoundFile(name);
    if (file.isEmpty() || !soundEnabled)
        return;
    startDetached(playPetSoundFile(file));
}
