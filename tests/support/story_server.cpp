/*
 * Builds fixed JSON for short role-play dialogues and serves it from a fake API server. Small
 * helpers turn literals into line and person objects, two builders assemble whole story records
 * from them, and one request handler picks the answer by method and action. The handler keeps no
 * running state: start builds its record afresh for each request, while list, finish and
 * save_phrases answer from the handler's own copy of the routes. The story list is written out
 * separately from the records, so a title or emoji changed in one has to be changed in the other
 * by hand.
 */
#include "support/story_server.h"

#include <QJsonArray>

namespace qvtest {

namespace {

// One utterance in the shape shared by lines, options, replies and endings: German under t,
// Persian under fa, English under en. Callers insert extra keys such as k, kind or then into the
// object they get back.
QJsonObject storyLineOf(const char *t, const char *fa, const char *en)
{
    return QJsonObject { { "t", QString::fromUtf8(t) }, { "fa", QString::fromUtf8(fa) },
        { "en", QString::fromUtf8(en) } };
}

// Title and last name are cut from name at its spaces: "Frau Schmidt" gives title "Frau" and last
// "Schmidt". A name of one word would give that word for both. The Persian first name is simply
// the whole Persian name.
QJsonObject storyPerson(const char *name, const char *first, const char *faName, const char *emoji, QJsonObject traits)
{
    return QJsonObject { { "name", QString::fromUtf8(name) }, { "first", QString::fromUtf8(first) },
        { "last", QString::fromUtf8(name).section(' ', -1) }, { "title", QString::fromUtf8(name).section(' ', 0, 0) },
        { "fa", QJsonObject { { "name", QString::fromUtf8(faName) }, { "first", QString::fromUtf8(faName) } } },
        { "emoji", QString::fromUtf8(emoji) }, { "img", "" }, { "traits", traits } };
}

// Closing lines by outcome, shared by both stories. The {B} in the good ending is left as it is:
// nothing on this side replaces it, and the translations do not contain it.
QJsonObject storyEnds()
{
    return QJsonObject { { "bad", storyLineOf("Na gut. Tschüss.", "خب، باشه. خداحافظ.", "Well, fine. Bye.") },
        { "ok", storyLineOf("Danke, schönen Tag noch!", "ممنون، روز خوبی داشته باشی!", "Thanks, have a nice day!") },
        { "good",
            storyLineOf("Sehr gern! Bis bald, {B}.", "با کمال میل! به امید دیدار.", "My pleasure! See you soon.") } };
}

// The two people differ in every trait, so a story played with one or the other can take different
// branches. The order matters: stationStory() takes the person at index 0.
QJsonArray storyPeople()
{
    return QJsonArray {
        storyPerson("Frau Schmidt", "Anna", "خانم اشمیت", "👩‍🍳",
            QJsonObject { { "mood", "great" }, { "smile", "yes" }, { "foreign", "warm" }, { "service", "helpful" },
                { "tolerance", "easygoing" }, { "formal", "strict" }, { "hurry", "time" }, { "style", "warm" } }),
        storyPerson("Herr Weber", "Jonas", "آقای وبر", "👨‍🍳",
            QJsonObject { { "mood", "bad" }, { "smile", "no" }, { "foreign", "cold" }, { "service", "unhelpful" },
                { "tolerance", "touchy" }, { "formal", "normal" }, { "hurry", "hurry" }, { "style", "rush" } }),
    };
}

QJsonObject bakeryStory()
{
    QJsonObject greeting = storyLineOf(
        "Guten Morgen! Was darf es sein?", "صبح بخیر! چه میل دارید؟", "Good morning! What would you like?");
    greeting.insert("k", "line");
    // Replacement wording keyed by a trait and its value. "mood=bad" fits Herr Weber, whose mood
    // is bad, and not Frau Schmidt, whose mood is great.
    greeting.insert("v",
        QJsonObject { { "mood=bad",
            storyLineOf("Ja? Was wollen Sie?", "بله؟ چه می‌خواهید؟", "Yes? What do you want?") } });
    QJsonObject bestFirst = storyLineOf("Guten Morgen! Ich hätte gern zwei Brötchen, bitte.",
        "صبح بخیر! لطفاً دو تا نان می‌خواهم.", "Good morning! I'd like two rolls, please.");
    bestFirst.insert("kind", "best");
    bestFirst.insert("then", storyLineOf("Gern, {B} packt sie ein.", "با کمال میل.", "Sure, here you go."));
    bestFirst.insert("tip",
        QJsonObject { { "en", "\"Ich hätte gern\" is the polite way to order." },
            { "fa", "«Ich hätte gern» شکل مؤدبانهٔ سفارش دادن است." } });
    QJsonObject plain = storyLineOf("Zwei Brötchen.", "دو تا نان.", "Two rolls.");
    plain.insert("kind", "ok");
    plain.insert("then", storyLineOf("Bitte schön.", "بفرمایید.", "Here you are."));
    QJsonObject rude = storyLineOf("Brötchen. Schnell.", "نان. زود.", "Rolls. Quick.");
    rude.insert("kind", "rude");
    rude.insert("then", storyLineOf("Hm. Hier.", "هوم. بیا.", "Hm. Here."));
    // Graded best like the polite order, but marked with reg "inf". It has no then reply of its
    // own, unlike the three other options of this choice.
    QJsonObject informal
        = storyLineOf("Hallo! Gib mir zwei Brötchen!", "سلام! دو تا نان بده!", "Hi! Give me two rolls!");
    informal.insert("kind", "best");
    informal.insert("reg", "inf");
    QJsonObject price = storyLineOf("Das macht 1,20 Euro.", "می‌شود ۱٫۲۰ یورو.", "That's 1.20 euros.");
    price.insert("k", "line");
    QJsonObject payBest = storyLineOf(
        "Hier, bitte. Stimmt so!", "بفرمایید. باقی‌اش مال شما!", "Here you go. Keep the change!");
    payBest.insert("kind", "best");
    payBest.insert("then", storyLineOf("Oh, vielen Dank!", "اوه، خیلی ممنون!", "Oh, thank you very much!"));
    QJsonObject payOff = storyLineOf("Ich bin ein Brötchen.", "من یک نان هستم.", "I am a roll.");
    payOff.insert("kind", "off");
    payOff.insert("then", storyLineOf("Wie bitte?", "ببخشید؟", "Pardon?"));
    // steps is 2 because items holds two choices; the two spoken lines are not counted. Keep it in
    // step when adding a choice.
    return QJsonObject {
        { "title", "Beim Bäcker" }, { "title_fa", "در نانوایی" }, { "title_en", "At the bakery" }, { "emoji", "🥐" },
        { "level", "A1" }, { "steps", 2 }, { "role", QJsonObject { { "fa", "فروشنده" }, { "en", "Baker" } } },
        { "cast", QJsonObject { { "A", QJsonObject { { "name", "Alex" }, { "emoji", "🙂" } } } } },
        { "people", storyPeople() },
        { "items",
            QJsonArray { greeting,
                QJsonObject { { "k", "choice" }, { "options", QJsonArray { bestFirst, plain, rude, informal } } },
                price, QJsonObject { { "k", "choice" }, { "options", QJsonArray { payBest, payOff } } } } },
        { "ends", storyEnds() },
        { "react",
            QJsonObject { { "inf_strict",
                              storyLineOf("Wir sind nicht per du! ", "ما با هم خودمانی نیستیم! ",
                                  "We're not on first-name terms! ") },
                { "off_cold", storyLineOf("Ach, Touristen… ", "آه، توریست‌ها… ", "Oh, tourists… ") } } }
    };
}

// The sparse record: one person, and no role, react, v or tip. Its off option has no then either,
// so code reading this story meets those keys as missing.
QJsonObject stationStory()
{
    QJsonObject hello
        = storyLineOf("Kann ich Ihnen helfen?", "می‌توانم کمکتان کنم؟", "Can I help you?");
    hello.insert("k", "line");
    QJsonObject best = storyLineOf("Ja, wann fährt der Zug nach Berlin?",
        "بله، قطار برلین کی حرکت می‌کند؟", "Yes, when does the train to Berlin leave?");
    best.insert("kind", "best");
    best.insert("then", storyLineOf("Um 10 Uhr von Gleis 3.", "ساعت ۱۰ از سکوی ۳.", "At 10 from platform 3."));
    QJsonObject off = storyLineOf("Ich fahre Zug gern.", "من قطار دوست دارم.", "I like riding trains.");
    off.insert("kind", "off");
    return QJsonObject { { "title", "Am Bahnhof" }, { "title_fa", "در ایستگاه قطار" }, { "title_en", "At the station" },
        { "emoji", "🚉" }, { "level", "A1" }, { "steps", 1 },
        { "cast", QJsonObject { { "A", QJsonObject { { "name", "Alex" }, { "emoji", "🙂" } } } } },
        { "people", QJsonArray { QJsonValue(storyPeople().at(0)) } },
        { "items", QJsonArray { hello, QJsonObject { { "k", "choice" }, { "options", QJsonArray { best, off } } } } },
        { "ends", storyEnds() } };
}

} // namespace

// The numbers agree with each other: used 3 and left 7 make the cap of 10, and done 2 matches the
// two entries that carry stars. Stories 101 and 102 have no stars key at all, and 103 has no
// Persian title.
QJsonObject scriptedStoryList()
{
    return QJsonObject {
        { "stories",
            QJsonArray {
                QJsonObject { { "id", 101 }, { "level", "A1" }, { "title", "Beim Bäcker" },
                    { "title_fa", "در نانوایی" }, { "title_en", "At the bakery" }, { "emoji", "🥐" } },
                QJsonObject { { "id", 102 }, { "level", "A1" }, { "title", "Am Bahnhof" },
                    { "title_fa", "در ایستگاه قطار" }, { "title_en", "At the station" }, { "emoji", "🚉" } },
                QJsonObject { { "id", 103 }, { "level", "A1" }, { "title", "In der Apotheke" },
                    { "title_en", "At the pharmacy" }, { "emoji", "💊" }, { "stars", 1 } },
                QJsonObject { { "id", 201 }, { "level", "B1" }, { "title", "Beim Arzt" }, { "title_fa", "پیش پزشک" },
                    { "title_en", "At the doctor's" }, { "emoji", "🩺" }, { "stars", 2 } },
            } },
        { "quota", QJsonObject { { "cap", 10 }, { "left", 7 }, { "used", 3 } } }, { "done", 2 }
    };
}

QJsonObject scriptedStory(qint64 id)
{
    QJsonObject story = id == 102 ? stationStory() : bakeryStory();
    // Story 103 is the bakery record under another heading: insert() overwrites the existing keys,
    // while items, people and endings stay the bakery's. title_fa is removed because the list
    // entry for 103 has none either.
    if (id == 103) {
        story.insert("title", "In der Apotheke");
        story.insert("title_en", "At the pharmacy");
        story.remove("title_fa");
        story.insert("emoji", "💊");
    }
    return story;
}

void installStoryRoutes(FakeApiServer &server, const StoryRoutes &routes)
{
    // routes is captured by value because the handler runs long after this call returns, when the
    // default argument's temporary is already gone. Changing the caller's StoryRoutes afterwards
    // has no effect on the answers.
    server.on(QStringLiteral("stories"), [routes](const FakeApiServer::Request &request) {
        if (request.method == "GET") {
            if (request.queryValue(QStringLiteral("action")) == QLatin1String("list"))
                return FakeApiServer::Reply::ok(routes.list);
            return FakeApiServer::Reply::fail(QStringLiteral("unknown"), 400);
        }
        // Anything but GET names its action in the JSON body, not in the query. A missing action
        // reads as an empty string and falls through to the 400 at the end.
        const QJsonObject body = request.json();
        const QString action = body.value(QStringLiteral("action")).toString();
        // A missing or non-numeric id becomes 0, which scriptedStory() answers with the bakery
        // record.
        if (action == QLatin1String("start"))
            return FakeApiServer::Reply::ok(scriptedStory(body.value(QStringLiteral("id")).toInteger()));
        if (action == QLatin1String("finish"))
            return FakeApiServer::Reply::ok(routes.finish);
        if (action == QLatin1String("save_phrases"))
            return FakeApiServer::Reply::ok(routes.saved);
        return FakeApiServer::Reply::fail(QStringLiteral("unknown"), 400);
    });
}

} // namespace qvtest
