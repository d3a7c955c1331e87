/*
 * Turns dates, scores and a user's profile into the texts, colours and figures that the home tab
 * and its daily pages show. Both daily messages start from a day index: the caller passes it in,
 * it is wrapped to a row of a fixed table, and the UI language picks the column, so the same day
 * gives the same text. The date rules take their times as arguments and never read the clock,
 * though streakMissedDays does depend on the system's time zone. Nothing here keeps state between
 * calls; the tables are constant.
 */
#include "home/home_rules.h"

#include "ui/kit/levels.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"
#include "ui/values/server_time.h"

#include <QTimeZone>
#include <array>

namespace {

using Row = std::array<const char *, 3>;

// Each row holds one message in Persian, English and German, in that order, because pick() uses
// the language as the column. The row count is written again as the 12 in nightPillMessage, so
// change both together: a larger table alone would leave its new rows unread. Initialising fewer
// rows than the array's size compiles, but leaves null pointers in the rest, which come out as
// empty texts.
const std::array<Row, 12> kNightRows { {
    { "قرص شبت یادت نره! 💊 دکتر کوئوریولتا گفته هر شب قبل خواب یه دونه، وگرنه آلمانیت سرما می‌خوره 🤧 فقط ۵ دقیقه‌ست.",
        "Don't forget your night pill! 💊 Dr. Quorivelta says one every night before bed — or your German catches a cold 🤧 Just 5 minutes.",
        "Vergiss deine Nachttablette nicht! 💊 Dr. Quorivelta sagt: jeden Abend eine vor dem Schlafen — sonst erkältet sich dein Deutsch 🤧 Nur 5 Minuten." },
    { "وقت قرص شبه 🌙 این قرص‌ها باتری آلمانیت رو برای فردا شارژ می‌کنن ⚡ یه دونه بزن و با خیال راحت بخواب 😴",
        "Night-pill time 🌙 These pills recharge your German for tomorrow ⚡ Take one and sleep well 😴",
        "Zeit für die Nachttablette 🌙 Sie lädt dein Deutsch für morgen auf ⚡ Nimm eine und schlaf gut 😴" },
    { "هشدار دکتر 😷 اگه قرص شب رو جا بندازی، ممکنه به حساسیتِ «der, die, das» دچار شی! یه دونه بخور، خیالت تخت.",
        "Doctor's warning 😷 Skip your night pill and you might get a \"der, die, das\" allergy! Take one to be safe.",
        "Warnung vom Arzt 😷 Ohne Nachttablette droht eine „der-die-das“-Allergie! Nimm lieber eine." },
    { "شب بخیر رفیق 🌙 قرص امشبت آماده‌ست: چند تا سؤال سبک که مغزت توی خواب مرورشون کنه. فردا صبح سرحال‌تر بیدار می‌شی 💪",
        "Good night, friend 🌙 Tonight's pill is ready: a few light questions your brain replays while you sleep. You'll wake up fitter 💪",
        "Gute Nacht 🌙 Deine Tablette ist bereit: ein paar leichte Fragen, die dein Gehirn im Schlaf wiederholt. Morgen wachst du fitter auf 💪" },
    { "قبل خواب، قرص شب 🛌 همون‌طور که مسواک می‌زنی، آلمانیتم یه دوز کوچیک لازم داره تا رو فرم بمونه.",
        "Before bed: the night pill 🛌 Just like brushing your teeth, your German needs a small dose to stay in shape.",
        "Vor dem Schlafen: die Nachttablette 🛌 Wie Zähneputzen — dein Deutsch braucht eine kleine Dosis, um in Form zu bleiben." },
    { "آلمانیت امروز یه کم بی‌حاله 🥱 بهش یه قرص شب بده تا جون بگیره! ۵ دقیقه و تمام.",
        "Your German looks a bit tired today 🥱 Give it a night pill and it'll perk up! 5 minutes, done.",
        "Dein Deutsch wirkt heute müde 🥱 Gib ihm eine Nachttablette und es ist wieder fit! 5 Minuten, fertig." },
    { "نسخه‌ی امشب دکتر: یه قرص شب، با یه لیوان انگیزه 💊🥤 مصرف منظم = آلمانیِ سالم و قبراق!",
        "Tonight's prescription: one night pill with a glass of motivation 💊🥤 Take it regularly for a healthy, lively German!",
        "Das heutige Rezept: eine Nachttablette mit einem Glas Motivation 💊🥤 Regelmäßig genommen = gesundes, munteres Deutsch!" },
    { "🌙 کوئوریولتا اومده بهت قرص خوابت رو بده، بعدش بخوابی 💊😴",
        "Quorivelta came to hand you your sleeping pill - then off to bed 💊😴",
        "Quorivelta ist gekommen, um dir deine Schlaftablette zu geben - danach ab ins Bett 💊😴" },
    { "🌙 امشب کوئوریولتا نگران بود یادت بره قرصت رو بخوری و بخوابی 💊",
        "Quorivelta was worried tonight that you'd forget your pill before sleep 💊",
        "Quorivelta hatte heute Abend Angst, du könntest deine Tablette vor dem Schlafen vergessen 💊" },
    { "😴 کوئوریولتا بالای سرته: «قرص امشب رو بخور، بعد برو زیر پتو!» 💊",
        "Quorivelta is standing over you: \"Take tonight's pill, then under the covers!\" 💊",
        "Quorivelta steht vor dir: \"Nimm die Tablette von heute Nacht, dann unter die Decke!\" 💊" },
    { "🌛 شب شده و کوئوریولتا با یه لیوان آب و قرص خوابت اومده دم در 💊 فقط ۵ دقیقه!",
        "It's night and Quorivelta is at your door with a glass of water and your pill 💊 Just 5 minutes!",
        "Es ist Nacht und Quorivelta steht mit einem Glas Wasser und deiner Tablette vor der Tür 💊 Nur 5 Minuten!" },
    { "💊 دکتر کوئوریولتا تجویز کرده: یه قرص قبل خواب، تا فردا آلمانیت سرحال باشه 🌙",
        "Dr. Quorivelta's prescription: one pill before bed so your German is fresh tomorrow 🌙",
        "Dr. Quoriveltas Rezept: eine Tablette vor dem Schlafen, damit dein Deutsch morgen fit ist 🌙" },
} };

// Kept out of the nightly table since it needs a number: nightPillMessage replaces {n} with the
// streak, so each translation has to keep that exact marker.
const Row kStreakRow { "{n} شب پشت سر هم قرصت رو خوردی، دمت گرم! 🔥 امشبم بخور که زنجیره‌ت نشکنه 💊",
    "{n} nights in a row you took your pill — respect! 🔥 Take tonight's too so your streak survives 💊",
    "{n} Nächte am Stück die Tablette genommen — stark! 🔥 Nimm auch die heutige, damit deine Serie hält 💊" };

// Same column order as the evening table. The 9 is repeated as the modulus in morningMessage and
// has to follow the number of rows. Rows can be reworded freely, but reordering them changes which
// day shows which text.
const std::array<Row, 9> kMorningRows { {
    { "صبح بخیر قهرمان ☀️ پروتئین وی صبحگاهیت رسید 🥛 این سؤال رو بیشتر زبان‌آموزها اشتباه زدن — تو چی؟ با هر جواب، عضله‌های آلمانیت زودتر از اونی که فکر می‌کنی بزرگ می‌شه 💪",
        "Morning, champ ☀️ Your protein whey is here 🥛 Most learners got this one wrong — how about you? Every answer builds your German muscles faster than you think 💪",
        "Guten Morgen ☀️ Dein Proteinshake ist da 🥛 Die meisten lagen bei dieser Frage falsch — und du? Jede Antwort baut deine Deutsch-Muskeln schneller auf, als du denkst 💪" },
    { "ورزشکارِ آلمانی، وقت پروتئینه 🥛💪 یه سؤال سخت که اکثراً غلط جوابش دادن... بزن ببینیم عضله‌هات چقدر قویه!",
        "German athlete, protein time 🥛💪 A tough one most people get wrong… let's see how strong you are!",
        "Deutsch-Athlet, Proteinzeit 🥛💪 Eine schwere Frage, bei der fast alle danebenliegen… zeig, wie stark du bist!" },
    { "صبحونه‌ی قهرمان‌ها ☀️ یه پیمونه پروتئین وی آلمانی 🥛 فقط یه سؤال، ولی از اون سخت‌ها که بیشتر بچه‌ها توش گیر کردن!",
        "Breakfast of champions ☀️ One scoop of German protein whey 🥛 Just one question — one of the hard ones most learners trip on!",
        "Frühstück der Champions ☀️ Ein Messlöffel Deutsch-Protein 🥛 Nur eine Frage — eine schwere, bei der viele stolpern!" },
    { "بدن‌سازی آلمانی شروع شد 🏋️ امروز وزنه‌ت این سؤاله که بیشتر زبان‌آموزها نتونستن بلندش کنن. تو می‌تونی؟ 🥛",
        "German gym is open 🏋️ Today's weight is this question most learners couldn't lift. Can you? 🥛",
        "Das Deutsch-Gym hat offen 🏋️ Das heutige Gewicht: eine Frage, die die meisten nicht stemmen konnten. Schaffst du sie? 🥛" },
    { "🥛 کوئوریولتا امروز سرحاله و اومده که باهات یه پروتئین وی خوشمزه بزنه به بدن 💪",
        "Quorivelta is in great shape today and came to pour you a tasty protein whey 💪",
        "Quorivelta ist heute topfit und hat dir einen leckeren Proteinshake mitgebracht 💪" },
    { "💪 می‌بینم امروز خیلی رو فرمی! پاشو این پروتئین وی رو بزن ببینیم چه می‌کنی 🔥",
        "I can see you're on form today! Get up and down this protein whey - let's see what you've got 🔥",
        "Du bist heute richtig gut in Form! Hol dir den Proteinshake und zeig, was du kannst 🔥" },
    { "🌅 صبح بخیر قهرمان! کوئوریولتا شیکر به دست منتظرته، یه جرعه پروتئین وی آلمانی 🥛",
        "Good morning, champ! Quorivelta is waiting with a shaker - a sip of German protein whey 🥛",
        "Guten Morgen, Champion! Quorivelta wartet mit dem Shaker - ein Schluck deutsches Protein 🥛" },
    { "🏋️ کوئوریولتا باشگاه رو باز کرده! امروز یه سؤال سنگین برات آورده، می‌تونی بلندش کنی؟ 💪",
        "Quorivelta opened the gym! Today there's a heavy question for you - can you lift it? 💪",
        "Quorivelta hat das Gym aufgemacht! Heute gibt's eine schwere Frage - kannst du sie stemmen? 💪" },
    { "☀️ یه صبح قشنگ دیگه! کوئوریولتا پروتئین وی امروزت رو ریخته تو شیکر، بیا بخورش 🥛",
        "Another lovely morning! Quorivelta poured today's protein whey into the shaker - come and drink it 🥛",
        "Noch ein schöner Morgen! Quorivelta hat deinen heutigen Proteinshake angerührt - komm und trink ihn 🥛" },
} };

const Row kMorningTitle { "🥛 پروتئین وی صبحگاهی", "🥛 Morning protein whey", "🥛 Morgen-Proteinshake" };

// Picks one language's text from a row. The enum's value is the array index, so Lang has to number
// its languages 0 to 2 in the column order of the tables; there is no bounds check.
QString pick(const Row &row, Lang lang)
{
    // The literals are plain char bytes holding Persian letters and emoji, so they are decoded as
    // UTF-8 explicitly.
    return QString::fromUtf8(row[size_t(lang)]);
}

// Remainder that stays within 0 to by - 1 for negative values too, which makes it usable as an
// array index. It expects by to be above zero.
qint64 positiveMod(qint64 value, qint64 by)
{
    // C++ gives the remainder the sign of the value: -1 % 12 is -1, and adding 12 turns it into
    // row 11.
    const qint64 r = value % by;
    return r < 0 ? r + by : r;
}

} // namespace

qint64 localDayIndex(const QDateTime &t)
{
    // startOfDay picks the first valid time of the date where the zone skips midnight.
    QDateTime midnight;
    // Each kind of QDateTime needs its own overload to keep t's zone: a named zone passes the zone
    // itself, local time uses the system's, and UTC or a fixed offset passes the offset in
    // seconds.
    if (t.timeSpec() == Qt::TimeZone)
        midnight = t.date().startOfDay(t.timeZone());
    else if (t.timeSpec() == Qt::LocalTime)
        midnight = t.date().startOfDay();
    else
        midnight = t.date().startOfDay(t.timeSpec(), t.offsetFromUtc());
    // The start of the day is counted in UTC milliseconds, so the index is not the date's own
    // distance from 1970. For 2 January 1970, midnight in UTC gives 86400000 ms and index 1, while
    // midnight at UTC+1 comes an hour earlier, at 82800000 ms, and gives 0. Compare indexes made
    // in the same zone.
    const qint64 ms = midnight.toMSecsSinceEpoch();
    return ms / 86400000;
}

QString nightPillMessage(Lang lang, qint64 dayIndex, qint64 streak)
{
    // Days divisible by 3 are also the days that would land on rows 0, 3, 6 and 9, so a learner
    // with a streak of 2 or more sees the streak line in place of those four rows. Day 20001 with
    // a streak of 5 gives the streak line; with a streak of 1 it gives row 9.
    if (streak >= 2 && positiveMod(dayIndex, 3) == 0) {
        QString n = QString::number(streak);
        // Only the Persian line shows the number in Persian digits; English and German keep the
        // ones from QString::number.
        if (lang == Lang::fa)
            n = toPersianDigits(n);
        // replace() edits the temporary string that pick() returned, so the table itself keeps its
        // {n} for the next call.
        return pick(kStreakRow, lang).replace(QStringLiteral("{n}"), n);
    }
    // Day 20000, for example, leaves 8 when divided by 12 and shows the ninth row.
    return pick(kNightRows[size_t(positiveMod(dayIndex, 12))], lang);
}

QString morningMessage(Lang lang, qint64 dayIndex)
{
    // Day 20000 leaves 2 when divided by 9 and shows the third row. The streak plays no part in
    // the morning text.
    return pick(kMorningRows[size_t(positiveMod(dayIndex, 9))], lang);
}

QString morningTitle(Lang lang)
{
    return pick(kMorningTitle, lang);
}

// The tests run from the highest bound down and the first match wins, so their order matters. Each
// bound belongs to the better colour: 17 of 20 is 0.85 and gets the first one, 7 of 10 gets the
// second.
QColor dailyScoreColour(int correct, int total)
{
    // Testing total first avoids a division by zero; an empty result then falls through to the
    // last colour.
    const double ratio = total != 0 ? double(correct) / double(total) : 0.0;
    if (ratio >= 0.85)
        return QColor(0x58CC02);
    if (ratio >= 0.65)
        return QColor(0xA3E635);
    if (ratio >= 0.45)
        return QColor(0xFBBF24);
    if (ratio >= 0.25)
        return QColor(0xFB923C);
    return QColor(0xFB7185);
}

int streakMissedDays(qint64 streak, const std::optional<QString> &lastActive, const QDateTime &now)
{
    // Has to come before lastActive is dereferenced below.
    if (streak <= 0 || !lastActive)
        return 0;
    // Surrounding spaces are trimmed before parsing. Text that still does not parse counts as no
    // missed days rather than as an error.
    const std::optional<QDateTime> last = parseIsoDateTime(lastActive->trimmed());
    if (!last)
        return 0;
    // Calendar days, not hours: across a change to summer time two midnights lie 23 hours apart.
    const QDate lastDay = last->timeSpec() == Qt::LocalTime ? last->date() : last->toLocalTime().date();
    // Both dates must be in the system's local zone before they are subtracted. A last activity at
    // 23:00 UTC on the 1st is already the 2nd at UTC+2.
    const QDate today = now.toLocalTime().date();
    // The last active day itself is not a missed one: active on the 1st and opened on the 4th is 3
    // - 1 = 2, and active yesterday is 0. A last date in the future gives a number below -1, so
    // callers should compare with > 0 rather than != 0.
    return int(lastDay.daysTo(today)) - 1;
}

bool firstStepsDue(const std::optional<QString> &lastActive, bool placementDone, const QString &role)
{
    // An empty date counts as never active, just like a missing one. Other text is not parsed
    // here, so even an unreadable date counts as activity. The role has to match exactly,
    // including case.
    return role == QLatin1String("student") && placementDone && (!lastActive || lastActive->isEmpty());
}

// Takes points and rating from the learned language's own stats where present and from the user's
// overall figures otherwise. The streak always comes from the user as a whole. Level, next level
// and progress are then worked out from these.
HomeStatsFigures homeStatsFigures(const UserProfile &user, LearnLang lang)
{
    HomeStatsFigures f;
    const std::optional<QJsonObject> stats = user.langStats(lang);
    const auto fromStats = [&stats](const char *key) -> std::optional<qint64> {
        if (!stats)
            return std::nullopt;
        // A missing key reads as undefined. Both that and a JSON null mean "no figure" and lead to
        // the fallback, while a stored 0 is kept as a real 0.
        const QJsonValue v = stats->value(QLatin1String(key));
        if (v.isUndefined() || v.isNull())
            return std::nullopt;
        return qint64(asInt(v));
    };
    f.points = fromStats("points").value_or(user.points());
    f.rating = fromStats("rating").value_or(user.overallRating());
    f.streak = user.streakCount();
    f.level = user.levelFor(lang);
    if (f.level.isEmpty())
        f.level = QStringLiteral("A1");
    const QStringList &levels = allLevels();
    // A level that is not in the list is placed at index 0 for the next level and the progress,
    // but f.level still shows the text the user has.
    int index = int(levels.indexOf(f.level));
    if (index < 0)
        index = 0;
    // Index of the last level that counts towards progress: from here on there is no next level
    // and the bar is full. Below it, at(index + 1) reads up to index 4, so allLevels() needs at
    // least five entries.
    const int last = 4;
    if (index < last)
        f.nextLevel = levels.at(index + 1);
    // Each level spans 20 rating points, starting at 20 * index. At index 2 a rating of 50 gives
    // (50 - 40) / 20 = 0.5. The level is not derived from the rating, so the two can disagree; the
    // clamp then holds a rating of 30 at 0 and one of 70 at 1.
    if (index >= last)
        f.progress = 1.0;
    else
        f.progress = std::clamp((double(f.rating) - 20.0 * index) / 20.0, 0.0, 1.0);
    return f;
}

QString learnLangKey(const QString &key, LearnLang lang)
{
    if (lang == LearnLang::de)
        return key;
    // With a language code xx, the key "title" becomes "title_xx". There is no fallback to the
    // plain key here, so each language other than German needs its own entry.
    return key + QLatin1Char('_') + learnLangCode(lang);
}
