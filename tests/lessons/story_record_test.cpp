// The story record's rules: conditions, variants in record order, placeholders, filling per
// language, personalising with the learner's first name, steps and the avatar address rule.
#include "ui/values/user_display_name.h"
#include "lessons/stories/story_record.h"
#include "support/qv_test.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// The first name differs from the full name, and the Persian and pinyin names differ from the main
// ones, so a result shows which set of names was used. The pinyin names are present only on
// request.
StoryPerson recordTestPerson(QJsonObject traits = {}, bool pinyin = false)
{
    QJsonObject map { { "name", "Frau Schmidt" }, { "first", "Anna" }, { "last", "Schmidt" }, { "title", "Frau" },
        { "fa",
            QJsonObject { { "name", "خانم اشمیت" }, { "first", "آنا" }, { "last", "اشمیت" }, { "title", "خانم" } } },
        { "traits", traits } };
    if (pinyin)
        map.insert(
            "p", QJsonObject { { "name", "Shimite" }, { "first", "Anna-p" }, { "last", "Shi" }, { "title", "nushi" } });
    return StoryPerson { map };
}

// Uses Qt's reader directly, so the result has none of the order lists that storyRecordFromText()
// adds. Unreadable text would give an empty object.
QJsonObject recordFrom(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

} // namespace

// These tests call the record's functions directly on values built in memory; no server or page is
// involved.
class StoryRecordTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void conditions_data();
    void conditions();
    void variantsInRecordOrder();
    void deepVariantMapsReadInOnePass_data();
    void deepVariantMapsReadInOnePass();
    void nestingLimit_data();
    void nestingLimit();
    void readsWhatQtReads_data();
    void readsWhatQtReads();
    void fillNamesReplacesEachPlaceholder_data();
    void fillNamesReplacesEachPlaceholder();
    void fillLinePerLanguage();
    void personalise_data();
    void personalise();
    void steps_data();
    void steps();
    void avatarAddress_data();
    void avatarAddress();
    void displayAndFirstName_data();
    void displayAndFirstName();
};

void StoryRecordTest::conditions_data()
{
    // The column holds a QJsonValue, because an absent condition and a null one are different
    // inputs that must both hold.
    QTest::addColumn<QJsonValue>("condition");
    QTest::addColumn<bool>("holds");
    QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << true;
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << true;
    QTest::newRow("match") << QJsonValue("formal=strict") << true;
    QTest::newRow("other value") << QJsonValue("formal=normal") << false;
    QTest::newRow("letter case") << QJsonValue("formal=Strict") << false;
    // Text after a second equals sign is not dropped: "formal=strict=x" must not pass as
    // "formal=strict".
    QTest::newRow("two equals") << QJsonValue("formal=strict=x") << false;
    QTest::newRow("no equals") << QJsonValue("formal") << false;
    // Nothing is trimmed or folded: a space or a capital letter makes it a different value.
    QTest::newRow("spaces kept") << QJsonValue("formal= strict") << false;
    // A trait the person does not have makes the condition false, it is not skipped.
    QTest::newRow("unknown trait") << QJsonValue("hat=blue") << false;
}

void StoryRecordTest::conditions()
{
    QFETCH(QJsonValue, condition);
    QFETCH(bool, holds);
    QCOMPARE(conditionHolds(condition, recordTestPerson({ { "formal", "strict" }, { "mood", "bad" } })), holds);
}

// QJsonObject sorts its keys, so the order of the variants is lost in Qt's reader.
// storyRecordFromText() keeps it, and resolveVariant() takes the first variant in that order whose
// condition holds.
void StoryRecordTest::variantsInRecordOrder()
{
    // Both variants hold; the record lists "mood=bad" first although it sorts after "formal=strict".
    const auto record = storyRecordFromText(QStringLiteral(
        R"({"success":true,"data":{"items":[{"k":"line","t":"base","fa":"x","v":{"mood=bad":{"t":"mood","fa":"m"},"formal=strict":{"t":"formal","fa":"f"}}}]}})"));
    QVERIFY(record);
    const StoryItem item = StoryRecord { *record }.items().at(0);
    const StoryPerson both = recordTestPerson({ { "formal", "strict" }, { "mood", "bad" } });
    QCOMPARE(resolveVariant(item, both).value("t").toString(), QStringLiteral("mood"));
    // With mood "ok" the first variant fails and the second is taken, so the order matters only
    // between variants that hold.
    const StoryPerson formalOnly = recordTestPerson({ { "formal", "strict" }, { "mood", "ok" } });
    QCOMPARE(resolveVariant(item, formalOnly).value("t").toString(), QStringLiteral("formal"));
    // If no variant holds, the item's own text is used.
    const StoryPerson neither = recordTestPerson({ { "formal", "relaxed" } });
    QCOMPARE(resolveVariant(item, neither).value("t").toString(), QStringLiteral("base"));
    QVERIFY(!storyRecordFromText(QStringLiteral("{not json")));
}

void StoryRecordTest::deepVariantMapsReadInOnePass_data()
{
    // Variant maps inside each other: each level's order came from parsing that map again, so the
    // work grew by half again with every level (a third of a second for the short reply of 26, no
    // end in sight for 200).
    QTest::addColumn<int>("levels");
    // The size follows from the text built below: 23 characters of envelope, 26 times 5 for the
    // opened maps, 2 for the empty map and 27 closing braces make 182.
    QTest::newRow("26 levels, 182 bytes") << 26;
    QTest::newRow("200 levels") << 200;
}

void StoryRecordTest::deepVariantMapsReadInOnePass()
{
    QFETCH(int, levels);
    QString text = QStringLiteral(R"({"success":true,"data":)");
    for (int i = 0; i < levels; ++i)
        text += QStringLiteral(R"({"v":)");
    // One brace closes each level and one more closes the envelope.
    text += QStringLiteral("{}") + QString(levels + 1, QLatin1Char('}'));
    const auto record = storyRecordFromText(text);
    QVERIFY(record);
    QJsonObject level = *record;
    // Each map whose "v" is not empty carries a "v_order" list naming its keys. For 26 levels that
    // is 25 maps, and the walk stops at the last one.
    for (int i = 0; i < levels - 1; ++i) {
        QCOMPARE(level.value("v_order").toArray(), QJsonArray { "v" });
        level = level.value("v").toObject();
    }
    // The innermost "v" is empty, so no order list is added beside it. The comparison is exact and
    // would show an extra key.
    QCOMPARE(level, (QJsonObject { { "v", QJsonObject() } }));
}

void StoryRecordTest::readsWhatQtReads_data()
{
    QTest::addColumn<QString>("text");
    const QString reply = QStringLiteral(R"({"success":true,"data":{"a":1}})");
    QTest::newRow("plain") << reply;
    // Space, tab, carriage return and line feed are the only blanks that JSON allows between its
    // parts.
    QTest::newRow("JSON's spaces around") << QStringLiteral(" \t\r\n") + reply + QStringLiteral(" \t\r\n");
    // Form feed, vertical tab, no-break space and line separator count as space for
    // QChar::isSpace() but not in JSON. A reader that skips blanks with that function would accept
    // texts that Qt refuses.
    QTest::newRow("trailing form feed") << reply + QChar(0x0c);
    QTest::newRow("leading form feed") << QChar(0x0c) + reply;
    QTest::newRow("vertical tab inside") << QStringLiteral("{\"success\":true,\v\"data\":{}}");
    QTest::newRow("no-break space after a value") << QStringLiteral("{\"data\":{\"a\":1\u00a0}}");
    QTest::newRow("line separator at the end") << reply + QChar(0x2028);
}

void StoryRecordTest::readsWhatQtReads()
{
    QFETCH(QString, text);
    // The expected result is worked out by Qt's own reader and not written into the rows, so the
    // two readers are compared directly.
    const QJsonDocument qt = QJsonDocument::fromJson(text.toUtf8());
    // The envelope alone is not enough: without a "data" value that is an object there is no
    // record.
    const bool qtReads = qt.isObject() && qt.object().value("data").isObject();
    const auto record = storyRecordFromText(text);
    QCOMPARE(bool(record), qtReads);
    // None of the rows holds a variant map, so no order list is added and the record must equal
    // Qt's data object exactly.
    if (record)
        QCOMPARE(*record, qt.object().value("data").toObject());
}

void StoryRecordTest::nestingLimit_data()
{
    // Nesting counted from the envelope (1) and the data map (2); Qt's own reader allows 1,024.
    QTest::addColumn<int>("depth");
    QTest::newRow("at the limit") << 1024;
    QTest::newRow("one past the limit") << 1025;
    QTest::newRow("32,000 lists") << 32000;
    QTest::newRow("500,000 lists") << 500000;
}

void StoryRecordTest::nestingLimit()
{
    QFETCH(int, depth);
    // The envelope and the data map take up two levels, so a depth of 1024 means 1022 lists.
    const int lists = depth - 2;
    const QString text = QStringLiteral(R"({"success":true,"data":{"a":)") + QString(lists, QLatin1Char('['))
        + QString(lists, QLatin1Char(']')) + QStringLiteral("}}");
    const bool qtReads = QJsonDocument::fromJson(text.toUtf8()).isObject();
    // Checks Qt's limit by itself first. If Qt ever moved it, this line would fail and not the
    // comparison of the two readers.
    QCOMPARE(qtReads, depth <= 1024);
    QCOMPARE(bool(storyRecordFromText(text)), qtReads);
    // Unclosed lists end the same way, without running off the stack.
    QVERIFY(!storyRecordFromText(QStringLiteral(R"({"data":{"a":)") + QString(depth, QLatin1Char('['))));
}

void StoryRecordTest::fillNamesReplacesEachPlaceholder_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("filled");
    QTest::newRow("name") << "Hallo {B}!"
                          << "Hallo Frau Schmidt!";
    // "{Bf}" has to be replaced as a whole. Treating it as "{B}" plus a letter would give the full
    // name followed by an "f".
    QTest::newRow("first is not name+f") << "{Bf}"
                                         << "Anna";
    QTest::newRow("last and title") << "{Bt} {Bl}"
                                    << "Frau Schmidt";
    // Each occurrence is filled, not just the first.
    QTest::newRow("several") << "{B}, {B}"
                             << "Frau Schmidt, Frau Schmidt";
    QTest::newRow("none") << "Guten Tag"
                          << "Guten Tag";
}

void StoryRecordTest::fillNamesReplacesEachPlaceholder()
{
    QFETCH(QString, text);
    QFETCH(QString, filled);
    QCOMPARE(fillNames(text, recordTestPerson().mainNames()), filled);
}

// Each text is filled with the names of its own language: "fa" takes the Persian names, while "t"
// and "en" take the main ones. The tip is a map of languages and is filled by the same rule one
// level down; "kind" passes through unchanged.
void StoryRecordTest::fillLinePerLanguage()
{
    const QJsonObject line { { "t", "Danke, {Bf}!" }, { "fa", "ممنون {B}" }, { "en", "Thanks, {Bt} {Bl}" },
        { "p", "xie {Bf}" }, { "tip", QJsonObject { { "en", "Say {B}" }, { "fa", "بگو {B}" } } }, { "kind", "best" } };
    const QJsonObject plain = fillLine(line, recordTestPerson());
    QCOMPARE(plain.value("t").toString(), QStringLiteral("Danke, Anna!"));
    QCOMPARE(plain.value("fa").toString(), QStringLiteral("ممنون خانم اشمیت"));
    QCOMPARE(plain.value("en").toString(), QStringLiteral("Thanks, Frau Schmidt"));
    // Without pinyin names the main ones fill the pinyin text.
    QCOMPARE(plain.value("p").toString(), QStringLiteral("xie Anna"));
    QCOMPARE(plain.value("tip").toObject().value("fa").toString(), QStringLiteral("بگو خانم اشمیت"));
    QCOMPARE(plain.value("tip").toObject().value("en").toString(), QStringLiteral("Say Frau Schmidt"));
    QCOMPARE(plain.value("kind").toString(), QStringLiteral("best"));
    // With pinyin names present, "{Bf}" in "p" gives "Anna-p" where it gave "Anna" before.
    QCOMPARE(fillLine(line, recordTestPerson({}, true)).value("p").toString(), QStringLiteral("xie Anna-p"));
    // A text the line does not have is not added as an empty one, so contains() still tells
    // whether a translation exists.
    QVERIFY(!fillLine(QJsonObject { { "t", "x" }, { "fa", "y" } }, recordTestPerson()).contains("en"));
}

void StoryRecordTest::personalise_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<bool>("changed");
    QTest::newRow("learner") << "Sara" << true;
    QTest::newRow("guest") << "" << false;
    // A learner who has the character's own name must get the record back unchanged, with the
    // pinyin still in place.
    QTest::newRow("same name") << "Alex" << false;
}

void StoryRecordTest::personalise()
{
    QFETCH(QString, first);
    QFETCH(bool, changed);
    const QJsonObject record = recordFrom(R"({"cast":{"A":{"name":"Alex","emoji":"🙂"}},
        "people":[{"name":"Alex","traits":{}}],
        "items":[{"k":"choice","options":[{"t":"Ich bin Alex.","p":"wo shi Alex","fa":"من Alex هستم"},
                                          {"t":"Hallo","p":"ni hao"}]}],
        "tags":["Alex"]})");
    const QJsonObject out = personaliseStory(record, first);
    // The whole record is compared, so any change at all would show for a guest or for the same
    // name.
    if (!changed) {
        QCOMPARE(out, record);
        return;
    }
    QCOMPARE(StoryRecord { out }.characterName(), first);
    const QJsonObject option
        = out.value("items").toArray().at(0).toObject().value("options").toArray().at(0).toObject();
    QCOMPARE(option.value("t").toString(), QStringLiteral("Ich bin Sara."));
    // The pinyin spells out the old name and there is none for the new one, so it is dropped from
    // the line whose text changed.
    QVERIFY(!option.contains("p"));
    QCOMPARE(option.value("fa").toString(), QStringLiteral("من Sara هستم"));
    const QJsonObject other = out.value("items").toArray().at(0).toObject().value("options").toArray().at(1).toObject();
    // A line without the name keeps its pinyin; only changed lines lose it.
    QCOMPARE(other.value("p").toString(), QStringLiteral("ni hao"));
    // A partner who bears the character name keeps it; texts directly in lists stay.
    QCOMPARE(out.value("people").toArray().at(0).toObject().value("name").toString(), QStringLiteral("Alex"));
    QCOMPARE(out.value("tags").toArray().at(0).toString(), QStringLiteral("Alex"));
}

// Steps may come as a number or as numeric text, and the result is never below 1 in these rows:
// "0", "-2", a missing value and plain words all give 1.
void StoryRecordTest::steps_data()
{
    QTest::addColumn<QJsonValue>("steps");
    QTest::addColumn<int>("counted");
    QTest::newRow("number") << QJsonValue(4) << 4;
    QTest::newRow("numeric text") << QJsonValue("3") << 3;
    QTest::newRow("zero text") << QJsonValue("0") << 1;
    QTest::newRow("negative text") << QJsonValue("-2") << 1;
    QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << 1;
    QTest::newRow("garbage") << QJsonValue("many") << 1;
}

void StoryRecordTest::steps()
{
    QFETCH(QJsonValue, steps);
    QFETCH(int, counted);
    QJsonObject map;
    // The "missing" row leaves the key out altogether, so the default for an absent value is what
    // gets tested.
    if (!steps.isUndefined())
        map.insert("steps", steps);
    QCOMPARE(StoryRecord { map }.steps(), counted);
}

// An image path is joined to the site's address, and the result must stay on that host. Anything
// that names another place or steps out of its folder gives no address, and the emoji is shown in
// its place.
void StoryRecordTest::avatarAddress_data()
{
    QTest::addColumn<QString>("img");
    QTest::addColumn<QString>("address"); // empty: the emoji shows
    QTest::newRow("path") << "/img/people/anna.png"
                          << "https://site.test/img/people/anna.png";
    QTest::newRow("relative") << "img/anna.png"
                              << "https://site.test/img/anna.png";
    QTest::newRow("other host by @") << "@other.host/x.png"
                                     << "https://site.test/@other.host/x.png";
    QTest::newRow("scheme") << "https://evil.test/x.png"
                            << "";
    QTest::newRow("file scheme") << "file:/etc/passwd"
                                 << "";
    // A leading double slash means a host follows, not a path, so it is refused even without a
    // scheme.
    QTest::newRow("protocol relative") << "//evil.test/x.png"
                                       << "";
    QTest::newRow("backslash") << "\\\\evil\\x.png"
                               << "";
    QTest::newRow("dot dot") << "/img/../../x.png"
                             << "";
    // The check has to see the decoded text: "%2e%2e" is the same step upwards as two plain dots.
    QTest::newRow("encoded dot dot") << "/img/%2e%2e/x.png"
                                     << "";
    // An encoded slash also ends a path part, so "..%2f3" is a step upwards followed by "3".
    QTest::newRow("encoded slash after dot dot") << "..%2f3"
                                                 << "";
    QTest::newRow("encoded slashes around dot dot") << "img%2F..%2F..%2Fsecret.png"
                                                    << "";
    QTest::newRow("encoded backslash") << "img/..%5cx.png"
                                       << "";
    // Two dots are refused only as a whole path part; inside a file name they are ordinary
    // characters.
    QTest::newRow("dots in a name") << "img/a..b.png"
                                    << "https://site.test/img/a..b.png";
    QTest::newRow("empty") << ""
                           << "";
}

void StoryRecordTest::avatarAddress()
{
    QFETCH(QString, img);
    QFETCH(QString, address);
    const auto url = storyAvatarUrl(QStringLiteral("https://site.test"), img);
    // No address and an empty text are the same in this comparison, which is how the rows mark a
    // refusal.
    QCOMPARE(url ? url->toString() : QString(), address);
    // The base is checked too: an ftp address gives no image even for a plain file name.
    QVERIFY(!storyAvatarUrl(QStringLiteral("ftp://site.test"), QStringLiteral("a.png")));
}

void StoryRecordTest::displayAndFirstName_data()
{
    QTest::addColumn<QJsonValue>("name");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("first");
    // The display name keeps its spaces exactly as stored. The first name is the first part that
    // is not blank, so leading and double spaces do not yield an empty name.
    QTest::newRow("two words") << QJsonValue("  Sara  Ahmadi ") << "  Sara  Ahmadi "
                               << "Sara";
    QTest::newRow("one word") << QJsonValue("Mina") << "Mina"
                              << "Mina";
    QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << ""
                             << "";
    // A null name is treated like a missing one: both results are empty, and no error is raised.
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << ""
                          << "";
    // Any of the tested blanks separates the names, so a tab ends the first name just as a space
    // does.
    QTest::newRow("tab") << QJsonValue("Ali\tReza") << "Ali\tReza"
                         << "Ali";
}

void StoryRecordTest::displayAndFirstName()
{
    QFETCH(QJsonValue, name);
    QFETCH(QString, display);
    QFETCH(QString, first);
    // The id is there in each row, so the "missing" row is a profile without a name and not an
    // empty map.
    QJsonObject map { { "id", 1 } };
    if (!name.isUndefined())
        map.insert("name", name);
    QCOMPARE(userDisplayName(UserProfile(map)), display);
    QCOMPARE(userFirstName(UserProfile(map)), first);
    // With no profile, as for a guest, the first name is empty. That is the value for which
    // personaliseStory() leaves a story as it is.
    QCOMPARE(userFirstName(std::nullopt), QString());
}

QV_TEST(StoryRecordTest)
#include "story_record_test.moc"
