// The teacher's tool screens against the fake server: analytics, the profile editor, question
// suggestions and the speaking-partner rooms with their room sheet.
#include "support/fake_plugins.h"
#include "support/qv_test.h"
#include "teacher/dash_controls.h"
#include "teacher/partner_rooms_page.h"
#include "teacher/suggest_question_page.h"
#include "teacher/teacher_analytics_page.h"
#include "teacher/teacher_fixture.h"
#include "teacher/teacher_profile_editor_page.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"

#include <QLabel>

using namespace teachertest;

namespace {

// The constructor signs in but opens nothing, so a test can first set the server's replies and
// then call open(). Until then page is null.
template <typename Page> struct ToolEnv : TeacherEnv {
    explicit ToolEnv(const QString &lang = QStringLiteral("en"))
        : TeacherEnv(QStringLiteral("teacher"), lang)
    { }
    Page *open()
    {
        page = push(new Page);
        return page;
    }
    Page *page = nullptr;
};

// What a control reads, without the direction isolates around other users' texts.
QString textOf(QWidget *w)
{
    // A null pointer or a widget of another class passes both casts by, since qobject_cast gives
    // null for them, and the result is an empty string. A missing control therefore fails a
    // comparison instead of crashing the test.
    QString text;
    if (auto *label = qobject_cast<QLabel *>(w))
        text = label->text();
    else if (auto *clamped = qobject_cast<ClampedText *>(w))
        text = clamped->text();
    // U+2068 opens a first-strong isolate and U+2069 closes it. With them removed, an isolated
    // name compares equal to plain "Sara". A test about the isolates themselves has to read the
    // label directly, as persianDigits() does.
    return text.remove(QChar(0x2068)).remove(QChar(0x2069));
}

// The control of that name on screen (a rebuilt screen's old controls are hidden until deleted).
template <typename T> T *shownIn(QWidget *root, const char *name)
{
    // isVisibleTo() asks whether the control would show if root were shown, so the answer does not
    // depend on the window really being on screen.
    for (T *w : root->findChildren<T *>(QLatin1String(name)))
        if (w->isVisibleTo(root))
            return w;
    // Null covers both "no such control" and "all of them hidden", so the call can stand directly
    // inside a QTRY_VERIFY that waits for a rebuild.
    return nullptr;
}

// Takes the first match, hidden or not, and gives an empty string if there is none. Where a
// rebuild may leave an old control behind, shownIn() is the one to use.
QString namedText(QWidget *root, const char *name)
{
    return textOf(root->findChild<QWidget *>(QLatin1String(name)));
}

// The texts come in the order of the object tree, so comparing with a list also checks the order
// of the rows, and an extra or missing control changes the length.
QStringList namedTexts(QWidget *root, const char *name)
{
    QStringList out;
    for (QWidget *w : root->findChildren<QWidget *>(QLatin1String(name)))
        out << textOf(w);
    return out;
}

// The rating is a QJsonValue rather than a number so that a test can send something like "n/a" and
// see how the page copes with it.
QJsonObject student(int id, const QString &name, const QJsonValue &rating, const QString &level = QStringLiteral("A2"))
{
    return { { "id", id }, { "name", name }, { "level", level }, { "overall_rating", rating } };
}

// All three lists are sent even when empty; a test that wants no topics or courses passes {}.
QJsonObject analyticsData(const QJsonArray &students, const QJsonArray &aspects, const QJsonArray &courses)
{
    return { { "students", students }, { "avg_aspects", aspects }, { "courses", courses } };
}

// One id is a number and the other a string on purpose: chooseCourse("13") has to find the second
// course, and a later reply names the same course with the number 13.
QJsonArray twoCourses()
{
    return { QJsonObject { { "id", 12 }, { "title", "Deutsch A2" } },
        QJsonObject { { "id", "13" }, { "title", "B1 Konversation" } } };
}

} // namespace

// ---------------------------------------------------------------- analytics

class TeacherAnalyticsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstStudentOnTopAndFirst();
    void queryAndCourseList();
    // Qt Test runs the slot ending in _data first to collect the rows, then runs the slot without
    // the suffix once per row. The two names must match.
    void topicValues_data();
    void topicValues();
    void emptyTopics();
    void olderFilterReplyDropped();
    void failedFilterLoadKeepsData();
};

void TeacherAnalyticsTest::firstStudentOnTopAndFirst()
{
    ToolEnv<TeacherAnalyticsPage> env;
    // The server's order stands, even when a later student has the higher rating.
    env.api.server.on("teacher_analytics",
        Reply::ok(
            analyticsData({ student(3, "Sara", 61), student(4, "Reza", 90), student(5, "Mina", "n/a", "") }, {}, {})));
    // The reply is in place before the page opens, because the page sends its request by itself.
    env.open();
    QTRY_VERIFY(env.page->findChild<QWidget *>("analyticsRankingCard"));
    // Sara has 61 and Reza 90, so a page that sorted by rating would put Reza here.
    QCOMPARE(namedText(env.page, "topStudentName"), QStringLiteral("Sara"));
    // The extra parentheses keep the preprocessor from splitting the braced list at its commas
    // into further macro arguments.
    QCOMPARE(namedTexts(env.page, "rankingName"), (QStringList { "Sara", "Reza", "Mina" }));
    QCOMPARE(namedTexts(env.page, "rankingPosition"), (QStringList { "1", "2", "3" }));
    QStringList ratings;
    for (auto *pill : env.page->findChildren<StatPill *>("studentRating"))
        ratings << pill->text();
    // The top card's pill first, then one per row; a rating that is not a number shows 0.
    QCOMPARE(ratings, (QStringList { "61", "61", "90", "0" }));
}

void TeacherAnalyticsTest::queryAndCourseList()
{
    ToolEnv<TeacherAnalyticsPage> env;
    env.api.server.enqueue("teacher_analytics", Reply::ok(analyticsData({ student(3, "Sara", 61) }, {}, twoCourses())));
    env.open();
    TeacherAnalyticsPageState *s = env.page->state();
    // Waiting for the state's list rather than for a widget shows that the first reply has been
    // taken, so the recorded request can be read now.
    QTRY_COMPARE(s->courseList.size(), 2);
    const auto first = env.api.server.last("teacher_analytics");
    // The test sets no teacher id itself; the 7 must come from the signed-in teacher of the
    // environment.
    QCOMPARE(first.queryValue("teacher_id"), QStringLiteral("7"));
    // The filters come first, in their order, then the teacher.
    const QString query = first.query.toString(QUrl::FullyDecoded);
    // With nothing chosen the filters may be missing or blank, but must not carry a value:
    // "course_id=1" would match both 12 and 13, and "level=A" both A1 and A2.
    QVERIFY(!query.contains("course_id=1") && !query.contains("level=A"));
    const qsizetype teacherAt = query.indexOf("teacher_id=");
    QVERIFY(teacherAt >= 0);
    // The course filter may be left out here, but if it is present it must stand before the
    // teacher. Once a course is chosen, the check below demands both.
    QVERIFY(query.indexOf("course_id") < 0 || query.indexOf("course_id") < teacherAt);

    // A course chosen: the reply's single course does not shrink the choices.
    env.api.server.enqueue("teacher_analytics",
        Reply::ok(analyticsData({ student(3, "Sara", 61) }, {}, { QJsonObject { { "id", 13 }, { "title", "B1" } } })));
    s->chooseCourse("13");
    QTRY_COMPARE(env.api.server.count("teacher_analytics"), 2);
    QCOMPARE(env.api.server.last("teacher_analytics").queryValue("course_id"), QStringLiteral("13"));
    const QString chosenQuery = env.api.server.last("teacher_analytics").query.toString(QUrl::FullyDecoded);
    QVERIFY(chosenQuery.indexOf("course_id=13") < chosenQuery.indexOf("teacher_id=7"));
    // The old list already has two entries, so the size check below proves nothing until the
    // loading sign is gone and the one-course reply has been handled.
    QTRY_VERIFY(!env.page->findChild<QWidget *>("analyticsLoading"));
    QCOMPARE(s->courseList.size(), 2);
    // The dropdown is looked up again on each try of the wait that follows, since a rebuild may
    // replace the control and leave this pointer stale.
    auto *dropdown = env.page->findChild<DashDropdown *>("analyticsCourseFilter");
    // Three items are the two known courses plus one entry that stands for no course.
    QTRY_VERIFY((dropdown = env.page->findChild<DashDropdown *>("analyticsCourseFilter")) && dropdown->count() == 3);
    // The title comes from the list kept from the first reply; the filtered reply calls the same
    // course just "B1".
    QCOMPARE(dropdown->currentText(), QStringLiteral("B1 Konversation"));

    // Back to all courses: the next reply's list is taken.
    env.api.server.enqueue("teacher_analytics",
        Reply::ok(analyticsData({ student(3, "Sara", 61) }, {}, { QJsonObject { { "id", 20 }, { "title", "C1" } } })));
    // An empty id removes the course filter, which is what lets the reply's list replace the kept
    // one: two courses become the single course 20.
    s->chooseCourse(QString());
    QTRY_COMPARE(s->courseList.size(), 1);
    QCOMPARE(s->courseList.first().value("id").toInt(), 20);
}

void TeacherAnalyticsTest::topicValues_data()
{
    // The rating is a JSON value, so the rows can also hold a string or nothing at all.
    QTest::addColumn<QJsonValue>("rating");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("fraction");
    // The band column holds the number that picks the colour. An empty optional means there is no
    // usable number, which is not the same as 0.
    QTest::addColumn<std::optional<double>>("band");
    // Only the text is cut to a whole number. The bar still gets 72.5 / 100 = 0.725 and the colour
    // is chosen from 72.5.
    QTest::newRow("72.5 cut to 72") << QJsonValue(72.5) << "72" << 0.725 << std::optional<double>(72.5);
    // Rounding would show 85 here. The text is cut to 84, and the colour follows the uncut 84.9,
    // so both stay on the same side.
    QTest::newRow("84.9 stays below green") << QJsonValue(84.9) << "84" << 0.849 << std::optional<double>(84.9);
    // Only the bar is limited to the range 0 to 1; the text and the colour band keep the 130 as
    // sent.
    QTest::newRow("above 100: a full bar") << QJsonValue(130) << "130" << 1.0 << std::optional<double>(130);
    QTest::newRow("negative: an empty bar") << QJsonValue(-5) << "-5" << 0.0 << std::optional<double>(-5);
    // A string is not converted even when it holds digits: "72" counts as no rating.
    QTest::newRow("text: a dash, muted, empty") << QJsonValue("72") << "—" << 0.0 << std::optional<double>();
    QTest::newRow("missing") << QJsonValue() << "—" << 0.0 << std::optional<double>();
}

void TeacherAnalyticsTest::topicValues()
{
    QFETCH(QJsonValue, rating);
    QFETCH(QString, text);
    QFETCH(double, fraction);
    QFETCH(std::optional<double>, band);
    ToolEnv<TeacherAnalyticsPage> env;
    QJsonObject aspect { { "name_fa", "گرامر" } };
    // QJsonValue() is null. In that row the key is left out altogether, so the row tests a missing
    // rating and not one sent as null.
    if (!rating.isNull())
        aspect.insert("avg_rating", rating);
    env.api.server.on("teacher_analytics", Reply::ok(analyticsData({ student(3, "Sara", 61) }, { aspect }, {})));
    env.open();
    QTRY_VERIFY(env.page->findChild<QWidget *>("topicBlock"));
    auto *value = env.page->findChild<QLabel *>("topicValue");
    QCOMPARE(value->text(), text);
    auto *bar = env.page->findChild<ProgressBar *>("topicBar");
    // The bar's value is a computed double, so it is compared with a tolerance instead of for
    // equality.
    QVERIFY(qAbs(bar->value() - fraction) < 1e-9);
    // One band rule with the percentage bars.
    const QColor expected = PercentBar::bandColor(band);
    // The expected colour comes from PercentBar itself, so if the limits of the bands move, this
    // test follows them without a change.
    QCOMPARE(value->palette().color(QPalette::WindowText), expected);
    // This pins the empty band to a fixed palette colour. Without it both sides of the comparison
    // above would come from the same rule, and any colour would pass.
    if (!band)
        QCOMPARE(expected, appPalette().textMuted);
}

void TeacherAnalyticsTest::emptyTopics()
{
    ToolEnv<TeacherAnalyticsPage> env;
    env.api.server.on("teacher_analytics", Reply::ok(analyticsData({ student(3, "Sara", 61) }, {}, {})));
    env.open();
    QTRY_VERIFY(env.page->findChild<QWidget *>("analyticsTopicsCard"));
    // An empty topic list keeps the card and leaves out the blocks inside it.
    QVERIFY(!env.page->findChild<QWidget *>("topicBlock"));
    auto *card = env.page->findChild<QWidget *>("analyticsTopicsCard");
    // One label is the whole content, so a second one, such as a message about the empty list,
    // would fail here.
    QVERIFY(card->findChildren<QLabel *>().size() == 1);
    // No students at all: the panel instead of the cards.
    env.api.server.on("teacher_analytics", Reply::ok(analyticsData({}, {}, {})));
    // Choosing a level sends a new request, and that request is what picks up the empty reply set
    // just above.
    env.page->state()->chooseLevel("C1");
    QTRY_VERIFY(env.page->findChild<MessagePanel *>("analyticsNoStudents"));
    QVERIFY(!env.page->findChild<QWidget *>("analyticsTopCard"));
}

void TeacherAnalyticsTest::olderFilterReplyDropped()
{
    ToolEnv<TeacherAnalyticsPage> env;
    env.api.server.enqueue("teacher_analytics", Reply::ok(analyticsData({ student(1, "Erst", 10) }, {}, {})));
    env.open();
    TeacherAnalyticsPageState *s = env.page->state();
    // The first reply must be used up before two more are queued, or the requests would be paired
    // with the wrong replies.
    QTRY_VERIFY(s->data);
    // A1 is asked first and answers last; B1's reply is the one that stays.
    env.api.server.enqueue(
        "teacher_analytics", Reply::ok(analyticsData({ student(2, "Alt A1", 20) }, {}, {})).heldBack());
    env.api.server.enqueue("teacher_analytics", Reply::ok(analyticsData({ student(3, "Neu B1", 30) }, {}, {})));
    // The filter is set by hand and load() called directly because the test needs the future of
    // this older load, to know later when it has finished.
    s->levelFilter = QStringLiteral("A1");
    auto older = s->load();
    // The A1 request must reach the server before B1 is chosen. Queued replies go out in the order
    // of the requests, so this gives A1 the held one.
    QTRY_COMPARE(env.api.server.count("teacher_analytics"), 2);
    s->chooseLevel("B1");
    QTRY_COMPARE(namedText(env.page, "topStudentName"), QStringLiteral("Neu B1"));
    // The 1 confirms that a reply really was waiting; with 0 the rest of the test would pass
    // without checking anything.
    QCOMPARE(env.api.server.releaseHeld(), 1);
    // Without this wait the last two checks could run before the late A1 reply is handled, and
    // would then prove nothing.
    QTRY_VERIFY(older.isReady());
    QCOMPARE(namedText(env.page, "topStudentName"), QStringLiteral("Neu B1"));
    // The state is checked as well as the label, since the older reply might have changed the data
    // without a rebuild having shown it yet.
    QCOMPARE(s->students().first().value("name").toString(), QStringLiteral("Neu B1"));
}

void TeacherAnalyticsTest::failedFilterLoadKeepsData()
{
    ToolEnv<TeacherAnalyticsPage> env;
    env.api.server.enqueue("teacher_analytics", Reply::ok(analyticsData({ student(1, "Sara", 10) }, {}, twoCourses())));
    env.open();
    TeacherAnalyticsPageState *s = env.page->state();
    QTRY_VERIFY(s->data);
    env.api.server.enqueue("teacher_analytics", Reply::fail("kaputt", 500));
    s->chooseLevel("B2");
    QTRY_VERIFY(s->error);
    // A failed load sets the error beside the data and does not clear what was there.
    QVERIFY(s->data);
    QTRY_COMPARE(namedText(env.page, "topStudentName"), QStringLiteral("Sara"));
    // With data at hand the cards stay, and the full error view is not shown in their place.
    QVERIFY(!env.page->findChild<ErrorView *>());
    // The choices of the course filter survive the failure too, so the user can go on choosing.
    QCOMPARE(s->courseList.size(), 2);
}

// ---------------------------------------------------------------- profile editor

namespace {

// The default bio is longer than the 20 characters a save asks for, so a test that is not about
// the bio can save the profile as it stands. Keys in extra replace the defaults, as insert()
// overwrites an equal key: { "overall_rating", 4.8 } takes the place of the 4.
QJsonObject teacherProfile(QJsonObject extra = {})
{
    QJsonObject t { { "bio_fa", "من معلم زبان آلمانی هستم و ده سال تجربه دارم." }, { "overall_rating", 4 } };
    for (auto it = extra.begin(); it != extra.end(); ++it)
        t.insert(it.key(), it.value());
    return t;
}

// The profile sits one level down in the reply's data, under "teacher".
Reply profileReply(const QJsonObject &teacher)
{
    return Reply::ok(QJsonObject { { "teacher", teacher } });
}

// The profile reply is set before open(), because the page loads as soon as it is pushed. A test
// calls waitLoaded() before it touches the state, and may then set another reply for the reload
// that follows a save.
struct ProfileEnv : ToolEnv<TeacherProfileEditorPage> {
    explicit ProfileEnv(const QJsonObject &teacher = teacherProfile())
    {
        api.server.on("teacher_profile", profileReply(teacher));
        open();
    }
    TeacherProfileEditorPageState *state() const { return page->state(); }
    // Both conditions are needed: the state can be loaded a moment before the list has been built
    // from it, and the tests go on to look for controls in that list.
    void waitLoaded() { QTRY_VERIFY(state()->loaded && page->findChild<QWidget *>("profileList")); }
    // Reads the language dropdown as the user sees it, mark included. It is looked up anew on each
    // call, and a missing dropdown reads as an empty string.
    QString selectedItemText() const
    {
        auto *d = page->findChild<DashDropdown *>("bioLangChoice");
        return d ? d->currentText() : QString();
    }
    // The codes come from a property of the chips, not from their labels, so the expected lists do
    // not depend on the language of the screen.
    QStringList chips() const
    {
        QStringList out;
        for (auto *chip : page->findChildren<DashChoiceChip *>("bioMissingChip"))
            out << chip->property("langCode").toString();
        return out;
    }
};

} // namespace

// Most of these tests write to the state's fields directly and then call save();
// typingTurnsMarks() is the one that goes through the keyboard.
class TeacherProfileEditorTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void bioMinimum_data();
    void bioMinimum();
    void saveBody();
    void openingSelection_data();
    void openingSelection();
    void typingTurnsMarks();
    void saveMovesSelection();
    void successWithoutDataReloads();
    void failedSaveKeepsTexts();
    void fractionalRating();
    void cachedProfileIsOffline();
};

void TeacherProfileEditorTest::bioMinimum_data()
{
    QTest::addColumn<QString>("bio");
    QTest::addColumn<bool>("sent");
    const QString nineteen = QStringLiteral("سلام من معلم آلمانی"); // 19 characters
    QTest::newRow("19 characters") << nineteen << false;
    // With the blanks this text has 3 + 19 + 3 = 25 characters, yet it is refused: the length is
    // taken after trimming.
    QTest::newRow("19 between spaces") << QStringLiteral("   ") + nineteen + QStringLiteral("  \n") << false;
    // Exactly 20 is enough, so together with the first row this fixes the limit from both sides.
    QTest::newRow("20 characters") << nineteen + QStringLiteral("م") << true;
}

void TeacherProfileEditorTest::bioMinimum()
{
    QFETCH(QString, bio);
    QFETCH(bool, sent);
    ProfileEnv env;
    env.waitLoaded();
    // A good reply is set for the refused rows as well, so a count of 0 means that the page held
    // the request back.
    env.api.server.on("teacher_update_profile", Reply::ok(QJsonObject { { "ok", 1 } }));
    env.state()->bioFa = bio;
    apitest::runVoid(env.state()->save());
    QCOMPARE(env.api.server.count("teacher_update_profile"), sent ? 1 : 0);
    if (!sent) {
        QCOMPARE(toastText(&env.window), trWeb("teacher_dash_toast_bio_min_length"));
        // The refusal must not leave the page marked as saving, since no reply will come to end
        // that state.
        QVERIFY(!env.state()->saving);
    } else {
        // The text is sent trimmed, the same form in which its length was measured.
        QCOMPARE(env.api.server.last("teacher_update_profile").json().value("bio_fa").toString(), bio.trimmed());
        QCOMPARE(toastText(&env.window), trWeb("teacher_dash_toast_profile_updated"));
        // Two loads: the one at opening and the reload after the save.
        QTRY_COMPARE(env.api.server.count("teacher_profile"), 2);
    }
}

void TeacherProfileEditorTest::saveBody()
{
    ProfileEnv env(teacherProfile({ { "bio_en", "I teach German." }, { "bio_de", "Ich unterrichte Deutsch." } }));
    env.waitLoaded();
    env.api.server.on("teacher_update_profile", Reply::ok(QJsonObject { { "ok", 1 } }));
    TeacherProfileEditorPageState *s = env.state();
    // The stored German bio emptied (blanks only), the English one padded, the links with spaces.
    s->setBio("de", "   ");
    // The padding should disappear from the request; the link below is padded as well, and there
    // it should stay.
    s->setBio("en", "  I teach German.  ");
    s->telegramField = QStringLiteral("  @weber_de ");
    s->youtubeField = QString();
    apitest::runVoid(s->save());
    const QJsonObject body = env.api.server.last("teacher_update_profile").json();
    // A bio that is blank after trimming is left out of the body, whether the server had one
    // before (German) or not (Chinese).
    QVERIFY(!body.contains("bio_de"));
    QVERIFY(!body.contains("bio_zh"));
    QCOMPARE(body.value("bio_en").toString(), QStringLiteral("I teach German."));
    // Links are sent exactly as typed, unlike the bios.
    QCOMPARE(body.value("telegram").toString(), QStringLiteral("  @weber_de "));
    // An emptied link is still sent, as an empty string. The type is checked first because
    // toString() gives an empty string for a missing key too.
    QVERIFY(body.value("youtube").isString());
    QCOMPARE(body.value("youtube").toString(), QString());
    // The two links the test never touched belong to the body as well.
    QVERIFY(body.contains("whatsapp") && body.contains("instagram"));
    // The teacher's id goes into the query of the load but not into that of the save.
    QVERIFY(!env.api.server.last("teacher_update_profile").query.hasQueryItem("teacher_id"));
    QCOMPARE(env.api.server.last("teacher_profile").queryValue("teacher_id"), QStringLiteral("7"));
}

void TeacherProfileEditorTest::openingSelection_data()
{
    QTest::addColumn<QJsonObject>("bios");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<bool>("allDone");
    // The first language without a bio is opened. The order is en, de, zh, ar, hi, so with English
    // filled German is next.
    QTest::newRow("English without German") << QJsonObject { { "bio_en", "Hello" } } << "de" << false;
    // Blanks do not count as a bio, so English is still missing, and it comes before the other
    // missing languages.
    QTest::newRow("no English") << QJsonObject { { "bio_de", "Hallo" }, { "bio_en", "  " } } << "en" << false;
    // With nothing missing the selection falls back to the first language. The Persian bio is not
    // one of the five; it has a field of its own.
    QTest::newRow("all five") << QJsonObject { { "bio_en", "a" }, { "bio_de", "b" }, { "bio_zh", "c" },
        { "bio_ar", "d" }, { "bio_hi", "e" } }
                              << "en" << true;
}

void TeacherProfileEditorTest::openingSelection()
{
    QFETCH(QJsonObject, bios);
    QFETCH(QString, selected);
    QFETCH(bool, allDone);
    ProfileEnv env(teacherProfile(bios));
    env.waitLoaded();
    QCOMPARE(env.state()->selectedLang, selected);
    // The "all done" label and the row of chips exclude each other: exactly one of the two exists.
    QCOMPARE(env.page->findChild<QLabel *>("bioAllDone") != nullptr, allDone);
    QCOMPARE(env.page->findChild<QWidget *>("bioMissingRow") != nullptr, !allDone);
    if (!allDone)
        QVERIFY(env.chips().contains(selected));
}

void TeacherProfileEditorTest::typingTurnsMarks()
{
    ProfileEnv env(teacherProfile({ { "bio_en", "Hello" } }));
    env.waitLoaded();
    QCOMPARE(env.state()->selectedLang, QStringLiteral("de"));
    // The circle marks a language without a bio, the tick one that has it.
    QVERIFY(env.selectedItemText().startsWith(QStringLiteral("○ Deutsch — ")));
    QVERIFY(env.chips().contains("de"));
    auto *field = env.page->findChild<DashTextField *>("bioLangField");
    // German is written left to right whatever the direction of the screen.
    QCOMPARE(field->layoutDirection(), Qt::LeftToRight);
    field->setFocus();
    QTest::keyClicks(field, "   ");
    // Three blanks are in the field now, and the language still counts as empty, by the same
    // trimming rule that a save uses.
    QVERIFY(env.selectedItemText().startsWith(QStringLiteral("○")));
    QVERIFY(env.chips().contains("de"));
    // The checks after this key do not wait, so the dropdown and the chips have to be updated
    // within the key event itself.
    QTest::keyClicks(field, "I");
    // The marks follow at once; the field itself stays, with the text and the focus.
    QVERIFY(
        env.selectedItemText().startsWith(QStringLiteral("✓ Deutsch — ") + trWeb("teacher_dash_bio_status_filled")));
    QVERIFY(!env.chips().contains("de"));
    // The same pointer means that typing did not rebuild the field, which would cost the user the
    // focus and the cursor position.
    QCOMPARE(env.page->findChild<DashTextField *>("bioLangField"), field);
    // The leading blanks are still there: trimming is for the marks and the request, and must not
    // change the text while the user is typing.
    QCOMPARE(field->text(), QStringLiteral("   I"));
    // Persian and Arabic are written right to left in an English screen.
    QCOMPARE(env.page->findChild<DashTextField *>("bioFaField")->layoutDirection(), Qt::RightToLeft);
    // Choosing another language does build a new field. From here on the old pointer is compared
    // but never used, since its field may be deleted.
    env.state()->setSelectedLang("ar");
    QTRY_VERIFY(env.page->findChild<DashTextField *>("bioLangField") != field);
    QCOMPARE(env.page->findChild<DashTextField *>("bioLangField")->layoutDirection(), Qt::RightToLeft);
}

void TeacherProfileEditorTest::saveMovesSelection()
{
    ProfileEnv env(teacherProfile({ { "bio_en", "Hello" } }));
    env.waitLoaded();
    TeacherProfileEditorPageState *s = env.state();
    QCOMPARE(s->selectedLang, QStringLiteral("de"));
    s->setBio("de", "Hallo, ich bin Frau Weber.");
    env.api.server.on("teacher_update_profile", Reply::ok(QJsonObject { { "ok", 1 } }));
    // The profile with the new German bio must be set before the save, because the reload after it
    // reads this reply.
    env.api.server.on("teacher_profile",
        profileReply(teacherProfile({ { "bio_en", "Hello" }, { "bio_de", "Hallo, ich bin Frau Weber." } })));
    apitest::runVoid(s->save());
    // English and German are now filled, so the reload moves the selection on to the first
    // language still missing, Chinese.
    QTRY_COMPARE(s->selectedLang, QStringLiteral("zh"));
    QTRY_VERIFY(env.chips() == (QStringList { "zh", "ar", "hi" }));
}

void TeacherProfileEditorTest::successWithoutDataReloads()
{
    ProfileEnv env;
    env.waitLoaded();
    // The reply reports success but carries no data, unlike the Reply::ok() of the other tests. It
    // must still count as saved, with the toast and the reload.
    env.api.server.on("teacher_update_profile", Reply::json(QJsonObject { { "success", true } }));
    apitest::runVoid(env.state()->save());
    QCOMPARE(toastText(&env.window), trWeb("teacher_dash_toast_profile_updated"));
    QTRY_COMPARE(env.api.server.count("teacher_profile"), 2);
    QVERIFY(!env.state()->saving);
}

void TeacherProfileEditorTest::failedSaveKeepsTexts()
{
    ProfileEnv env;
    env.waitLoaded();
    env.api.server.on("teacher_update_profile", Reply::fail("nope", 500));
    // A field other than the bio is changed, so the default bio lets the save get past the length
    // check and reach the server.
    env.state()->instagramField = QStringLiteral("insta.weber");
    apitest::runVoid(env.state()->save());
    QVERIFY(!env.state()->saving);
    QCOMPARE(env.state()->instagramField, QStringLiteral("insta.weber"));
    // No reload follows a failed save; it would put the stored profile over what the user has just
    // typed.
    QCOMPARE(env.api.server.count("teacher_profile"), 1);
    QVERIFY(!toastText(&env.window).isEmpty());
    // The toast's text is not fixed here, only that there is one and that it is marked as an
    // error.
    QVERIFY(env.window.findChild<Toast *>()->isError());
}

void TeacherProfileEditorTest::fractionalRating()
{
    ProfileEnv env(teacherProfile({ { "overall_rating", 4.8 } }));
    env.waitLoaded();
    // The rating is cut, not rounded: 4.8 shows as 4.
    QCOMPARE(env.page->findChild<StatPill *>("profileRating")->text(), QStringLiteral("4"));
    // The profile reply holds no name, so this one must come from the signed-in teacher of the
    // environment.
    QCOMPARE(namedText(env.page, "profileName"), QStringLiteral("Frau Weber"));
}

void TeacherProfileEditorTest::cachedProfileIsOffline()
{
    {
        // The inner block ends this environment, with its window and server, before the second one
        // is set up.
        ProfileEnv env;
        env.waitLoaded();
        // The server cannot be reached now: the client answers with its copy of the first load.
        env.api.server.on("teacher_profile", Reply::drop());
        // Only the load is cut off. The save itself succeeds, so the failure under test is that of
        // the reload alone.
        env.api.server.on("teacher_update_profile", Reply::ok(QJsonObject { { "ok", 1 } }));
        env.state()->bioFa
            = QStringLiteral("یک متن تازه و به‌اندازه‌ی کافی بلند برای ذخیره");
        apitest::runVoid(env.state()->save());
        // The reload after the save is not taken: the fields stay as typed.
        QTRY_VERIFY(env.state()->loadError);
        QCOMPARE(env.state()->bioFa,
            QStringLiteral("یک متن تازه و به‌اندازه‌ی کافی بلند برای ذخیره"));
        // loadError is set here, but once the profile has been loaded the form stays on screen
        // with the typed texts.
        QVERIFY(env.page->findChild<QWidget *>("profileList"));
    }
    ToolEnv<TeacherProfileEditorPage> env;
    env.api.server.on("teacher_profile", profileReply(teacherProfile()));
    env.open();
    // This first load must finish, as it is what leaves the client a copy to answer with later.
    QTRY_VERIFY(env.page->state()->loaded);
    // env.page must not be used after this; the rest of the test works with the page pushed anew.
    env.stack->closePage(env.page);
    env.api.server.on("teacher_profile", Reply::drop());
    auto *again = env.push(new TeacherProfileEditorPage);
    QTRY_VERIFY(again->findChild<ErrorView *>());
    // A first load answered from the copy is not good enough for editing: the page shows the
    // online-only error in place of the form.
    QCOMPARE(again->findChild<ErrorView *>()->shown(), ErrorView::Shown::onlineOnly);
    // The copy was received but must not count as loaded.
    QVERIFY(!again->state()->loaded);
}

// ---------------------------------------------------------------- question suggestions

namespace {

// Sets all three replies, opens the page and waits for both lists and the form, so a test starts
// with a settled page. By default there is one category, with id 5, and no submissions.
struct SuggestEnv : ToolEnv<SuggestQuestionPage> {
    explicit SuggestEnv(const QJsonArray &categories
        = { QJsonObject { { "id", 5 }, { "name_fa", "گرامر" }, { "name_en", "Grammar" } } },
        const QJsonArray &submissions = {})
    {
        api.server.on("categories", Reply::ok(categories));
        api.server.on("question_submissions", Reply::ok(submissions));
        api.server.on("question_submit", Reply::ok(QJsonObject { { "id", 77 } }));
        open();
        // The counts must be exactly 1, so a page that asked for one of its lists twice at opening
        // could fail here too.
        QTRY_VERIFY(api.server.count("categories") == 1 && api.server.count("question_submissions") == 1);
        QTRY_VERIFY(page->findChild<QWidget *>("suggestForm"));
    }
    SuggestQuestionPageState *state() const { return page->state(); }
    // A complete choice question.
    void fillChoice()
    {
        // The 5 is the id of the default category above. The level and the correct index are not
        // set, so a test that uses this also sees the page's own defaults.
        state()->categoryId = 5;
        state()->promptField = QStringLiteral("Wie heißt du?");
        state()->optionFields = { "Ich heiße Anna.", "Gut.", "Danke.", "Ja." };
    }
};

QJsonObject submission(const char *prompt, const char *status)
{
    return { { "prompt_de", prompt }, { "category_name_fa", "گرامر" }, { "level", "A2" }, { "status", status } };
}

} // namespace

class SuggestQuestionTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void refusals_data();
    void refusals();
    void optionsAsTyped();
    void typeSwitchKeepsFields();
    void statusTiles();
    void noTilesWithoutSubmissions();
    void afterSubmission();
    void successWithoutDataClears();
    void failedListsAreSilent();
};

void SuggestQuestionTest::refusals_data()
{
    // Each refused row breaks one rule and keeps to the others that apply to its type, so the
    // toast names the rule under test.
    QTest::addColumn<bool>("category");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("accepted");
    QTest::addColumn<QString>("toast"); // empty: sent
    QTest::newRow("no category") << false << "Wie geht's?"
                                 << "choice"
                                 << "a"
                                 << ""
                                 << "teacher_dash_toast_select_category";
    QTest::newRow("prompt of 2") << true << "Ja"
                                 << "choice"
                                 << "a"
                                 << ""
                                 << "teacher_dash_toast_write_question";
    // The prompt is five characters longer as typed, but is measured after trimming, which leaves
    // the two of "Ja".
    QTest::newRow("2 between blanks") << true << "  Ja \n"
                                      << "choice"
                                      << "a"
                                      << ""
                                      << "teacher_dash_toast_write_question";
    // Three characters are the least that is accepted.
    QTest::newRow("prompt of 3") << true << "Wer"
                                 << "choice"
                                 << "a"
                                 << ""
                                 << "";
    // This becomes the second of four options. One blank option is enough for a refusal.
    QTest::newRow("an option of blanks") << true << "Wer?"
                                         << "choice"
                                         << "   "
                                         << ""
                                         << "teacher_dash_toast_fill_options";
    // The empty option does not matter for a fill question; what stops this one is the answer made
    // of blanks.
    QTest::newRow("fill without answers") << true << "Wer?"
                                          << "fill"
                                          << ""
                                          << "  "
                                          << "teacher_dash_toast_write_accepted_answers";
    // The same empty option as above, now with an accepted answer: the question is sent, so
    // options are not checked for this type.
    QTest::newRow("fill with empty options") << true << "Wer?"
                                             << "fill"
                                             << ""
                                             << "ich"
                                             << "";
}

void SuggestQuestionTest::refusals()
{
    QFETCH(bool, category);
    QFETCH(QString, prompt);
    QFETCH(QString, type);
    QFETCH(QString, option);
    QFETCH(QString, accepted);
    QFETCH(QString, toast);
    SuggestEnv env;
    SuggestQuestionPageState *s = env.state();
    // Otherwise the category stays unset, as on a freshly opened page.
    if (category)
        s->categoryId = 5;
    s->promptField = prompt;
    s->qType = type;
    // Only the second option comes from the row, so the other three can never be the cause of a
    // refusal.
    s->optionFields = { "eins", option, "drei", "vier" };
    s->acceptedField = accepted;
    apitest::runVoid(s->submit());
    QCOMPARE(env.api.server.count("question_submit"), toast.isEmpty() ? 1 : 0);
    if (!toast.isEmpty()) {
        QCOMPARE(toastText(&env.window), trWeb(toast));
        QVERIFY(env.window.findChild<Toast *>()->isError());
        // After a refusal the text must still be there for the user to correct.
        QCOMPARE(s->promptField, prompt);
    }
}

void SuggestQuestionTest::optionsAsTyped()
{
    SuggestEnv env;
    env.fillChoice();
    env.state()->optionFields[1] = QStringLiteral("  Gut.  ");
    env.state()->subcategoryField = QStringLiteral("  Perfekt ");
    env.state()->hintField = QStringLiteral("   ");
    apitest::runVoid(env.state()->submit());
    const QJsonObject body = env.api.server.last("question_submit").json();
    // Options keep their blanks as typed, while the subcategory below is trimmed.
    QCOMPARE(body.value("option_b").toString(), QStringLiteral("  Gut.  "));
    QCOMPARE(body.value("subcategory").toString(), QStringLiteral("Perfekt"));
    QCOMPARE(body.value("category_id"), QJsonValue(5));
    // Neither fillChoice() nor this test sets a level or a type, so A1 and choice are what the
    // page starts with.
    QCOMPARE(body.value("level").toString(), QStringLiteral("A1"));
    QCOMPARE(body.value("q_type").toString(), QStringLiteral("choice"));
    // Optional texts that are blank after trimming do not appear in the body at all, not even as
    // empty strings.
    QVERIFY(!body.contains("hint_fa") && !body.contains("explanation_fa") && !body.contains("accept_answer"));
}

void SuggestQuestionTest::typeSwitchKeepsFields()
{
    SuggestEnv env;
    SuggestQuestionPageState *s = env.state();
    env.fillChoice();
    s->setCorrectIndex(2);
    // Answers typed while on fill go with the choice question too.
    s->setType("fill");
    // shownIn() is needed here, as findChild() might return a hidden control left over from before
    // the switch.
    QTRY_VERIFY(shownIn<DashTextField>(env.page, "acceptedField"));
    QVERIFY(!shownIn<DashTextField>(env.page, "optionField0"));
    s->acceptedField = QStringLiteral(" Anna ");
    s->setType("choice");
    QTRY_VERIFY(shownIn<DashTextField>(env.page, "optionField0"));
    QCOMPARE(shownIn<DashTextField>(env.page, "optionField0")->text(), QStringLiteral("Ich heiße Anna."));
    // The choice of the third option was made before the type was switched twice, and the rebuilt
    // toggles must show it again.
    QVERIFY(shownIn<QWidget>(env.page, "correctToggle2")->property("correct").toBool());
    apitest::runVoid(s->submit());
    QJsonObject body = env.api.server.last("question_submit").json();
    // The accepted answer is trimmed, like the subcategory and unlike the options.
    QCOMPARE(body.value("accept_answer").toString(), QStringLiteral("Anna"));
    QCOMPARE(body.value("correct_index"), QJsonValue(2));
    // And a fill question still sends the options and the correct index typed before.
    s->promptField = QStringLiteral("Ich ___ Anna.");
    // The submission above has cleared the texts, so they are typed again. The correct index is
    // not set again: it survives a submission, and 2 is expected once more below.
    s->optionFields = { "a", "b", "c", "d" };
    s->acceptedField = QStringLiteral("heiße");
    s->setType("fill");
    apitest::runVoid(s->submit());
    body = env.api.server.last("question_submit").json();
    QCOMPARE(body.value("q_type").toString(), QStringLiteral("fill"));
    QCOMPARE(body.value("option_d").toString(), QStringLiteral("d"));
    QCOMPARE(body.value("correct_index"), QJsonValue(2));
}

void SuggestQuestionTest::statusTiles()
{
    SuggestEnv env({},
        { submission("Wer bist du?", "approved"), submission("Was machst du?", "pending"),
            submission("Wo wohnst du?", "in_review"), submission("Wie alt?", "rejected"),
            submission("Woher?", "approved") });
    QTRY_COMPARE(env.page->findChildren<QWidget *>("submissionCard").size(), 5);
    // A missing tile gives an empty string, which cannot be mistaken for a tile that shows "0".
    auto tileValue = [&env](const char *status) {
        auto *tile = env.page->findChild<QWidget *>(QStringLiteral("submissionTile_") + QLatin1String(status));
        return tile ? textOf(tile->findChild<QWidget *>("value")) : QString();
    };
    QCOMPARE(tileValue("approved"), QStringLiteral("2"));
    // The tiles count the exact status: of the five submissions "in_review" falls into none of
    // them, so 2 + 1 + 1 = 4.
    QCOMPARE(tileValue("pending"), QStringLiteral("1"));
    QCOMPARE(tileValue("rejected"), QStringLiteral("1"));
    const auto pills = env.page->findChildren<StatPill *>("submissionStatus");
    QCOMPARE(pills.size(), 5);
    // The third card is the "in_review" one. It carries the pending text and colour although the
    // pending tile does not count it.
    QCOMPARE(pills[2]->text(), trWeb("teacher_dash_submission_pending"));
    QCOMPARE(pills[2]->color(), QColor(0xFB, 0xBF, 0x24));
    QCOMPARE(pills[3]->color(), appPalette().wrong);
    QCOMPARE(pills[0]->color(), appPalette().success);
}

void SuggestQuestionTest::noTilesWithoutSubmissions()
{
    SuggestEnv env({}, {});
    QVERIFY(!env.page->findChild<QWidget *>("submissionTiles"));
    // Without categories the dropdown has only its first item and every submission is refused.
    QCOMPARE(env.page->findChild<DashDropdown *>("suggestCategory")->count(), 1);
    // Prompt and options are filled, so the missing category is the one thing left that can refuse
    // the question.
    env.state()->promptField = QStringLiteral("Wer bist du?");
    env.state()->optionFields = { "a", "b", "c", "d" };
    apitest::runVoid(env.state()->submit());
    QCOMPARE(toastText(&env.window), trWeb("teacher_dash_toast_select_category"));
    QCOMPARE(env.api.server.count("question_submit"), 0);
}

void SuggestQuestionTest::afterSubmission()
{
    SuggestEnv env;
    SuggestQuestionPageState *s = env.state();
    // Two items: the entry for no category and "Grammar". Once they are there, the category set
    // next can be shown as selected.
    QTRY_COMPARE(env.page->findChild<DashDropdown *>("suggestCategory")->count(), 2);
    env.fillChoice();
    s->setLevel("B1");
    s->setCorrectIndex(3);
    s->hintField = QStringLiteral("زمان حال");
    // Set before the submission, because the list is loaded again right after it and has to
    // contain the new question then.
    env.api.server.on("question_submissions", Reply::ok(QJsonArray { submission("Wie heißt du?", "pending") }));
    apitest::runVoid(s->submit());
    QCOMPARE(toastText(&env.window), trWeb("teacher_dash_toast_question_submitted"));
    // What was typed is cleared, while the level, category, type and correct index checked below
    // stay, ready for a further question of the same kind.
    QVERIFY(s->promptField.isEmpty() && s->hintField.isEmpty());
    QCOMPARE(s->optionFields, (QStringList { "", "", "", "" }));
    QCOMPARE(s->chosenLevel, QStringLiteral("B1"));
    QCOMPARE(s->categoryId, std::optional<qint64>(5));
    QCOMPARE(s->qType, QStringLiteral("choice"));
    QCOMPARE(s->correctIndex, 3);
    QTRY_COMPARE(env.page->findChildren<QWidget *>("submissionCard").size(), 1);
    // One load at opening and one after the submission.
    QCOMPARE(env.api.server.count("question_submissions"), 2);
    QCOMPARE(env.page->findChild<DashDropdown *>("suggestCategory")->currentText(), QStringLiteral("Grammar"));
}

void SuggestQuestionTest::successWithoutDataClears()
{
    SuggestEnv env;
    env.fillChoice();
    // As with the profile, a bare success without data counts: the form is cleared and the list is
    // loaded again.
    env.api.server.on("question_submit", Reply::json(QJsonObject { { "success", true } }));
    apitest::runVoid(env.state()->submit());
    QVERIFY(env.state()->promptField.isEmpty());
    QTRY_COMPARE(env.api.server.count("question_submissions"), 2);
}

void SuggestQuestionTest::failedListsAreSilent()
{
    // The plain environment is used because SuggestEnv would set good replies and open the page
    // before the test could make the lists fail.
    TeacherEnv env;
    env.api.server.on("categories", Reply::fail("x", 500));
    env.api.server.on("question_submissions", Reply::fail("y", 500));
    auto *page = env.push(new SuggestQuestionPage);
    QTRY_VERIFY(env.api.server.count("categories") == 1 && env.api.server.count("question_submissions") == 1);
    QTRY_VERIFY(page->findChild<QWidget *>("suggestForm"));
    // The form can be used without either list, so neither an error view nor a toast appears.
    QVERIFY(!page->findChild<ErrorView *>());
    QVERIFY(toastText(&env.window).isEmpty());
    QCOMPARE(env.api.server.requests("categories").first().queryValue("include_empty"), QStringLiteral("1"));
    QCOMPARE(env.api.server.requests("question_submissions").first().queryValue("mine"), QStringLiteral("1"));
}

// ---------------------------------------------------------------- partner rooms

namespace {

// An empty email is still sent as a key; a test without an e-mail therefore means an empty string,
// not a missing one.
QJsonObject person(int id, const char *name, const char *email = "")
{
    return { { "id", id }, { "name", name }, { "email", email } };
}

QJsonObject recentRoom(
    int id, const QJsonValue &p2, const QJsonValue &hadCall, const char *status, const char *level = "B1")
{
    QJsonObject room { { "id", id }, { "level", level }, { "p1", person(41, "Sara") },
        { "created_at", "2026-03-01 12:00:00" }, { "had_call", hadCall }, { "status", status } };
    // Only an undefined value leaves the key out. QJsonValue() is null, not undefined, so it is
    // sent as a null p2.
    if (!p2.isUndefined())
        room.insert("p2", p2);
    return room;
}

// Takes the inner overview and wraps it as the server does, then waits until the card with the
// rooms is built. The language is passed on for the test of the Persian screen.
struct RoomsEnv : ToolEnv<PartnerRoomsPage> {
    explicit RoomsEnv(const QJsonObject &overview, const QString &lang = QStringLiteral("en"))
        : ToolEnv<PartnerRoomsPage>(lang)
    {
        api.server.on("admin_video_calls_overview", Reply::ok(QJsonObject { { "sprechen_partner", overview } }));
        open();
        QTRY_VERIFY(page->findChild<QWidget *>("roomsCard"));
    }
    // Looked up on each call, so the rows of a rebuilt page are not mixed up with pointers taken
    // earlier.
    QList<QWidget *> rows() const { return page->findChildren<QWidget *>("recentRoom"); }
    PartnerRoomPage *openSheet(qint64 id)
    {
        // The sheet is searched for in the window, not in the page. It is returned as soon as it
        // exists, which can be before its room has loaded, so callers wait for its content
        // themselves.
        auto opening = page->openPartnerRoom(id);
        PartnerRoomPage *sheet = nullptr;
        // QTRY_VERIFY leaves its function with a plain return, which a function that returns a
        // pointer does not allow. The void lambda gives it something to return from; on a timeout
        // sheet is still null.
        [&] { QTRY_VERIFY((sheet = window.findChild<PartnerRoomPage *>())); }();
        return sheet;
    }
};

// A missing box gives an empty string, so it differs from a box that shows 0.
QString statValue(QWidget *page, const char *key)
{
    auto *box = page->findChild<QWidget *>(QStringLiteral("roomStat_") + QLatin1String(key));
    return box ? textOf(box->findChild<QLabel *>("roomStatValue")) : QString();
}

} // namespace

// waitingRoomSheet() opens the sheet with a mouse click on the row; the other sheet tests take the
// direct way through openSheet().
class PartnerRoomsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void missingCountsAndEmptyRecent();
    void recentRows_data();
    void recentRows();
    void waitingRoomSheet_data();
    void waitingRoomSheet();
    void meetingLink_data();
    void meetingLink();
    void topic_data();
    void topic();
    void failedSheetShowsOnlyError();
    void persianDigits();
    void closingSheetKeepsOverview();
    void olderOverviewDropped();
};

void PartnerRoomsTest::missingCountsAndEmptyRecent()
{
    RoomsEnv env({ { "ongoing", 2 }, { "recent", QJsonArray() } });
    QCOMPARE(statValue(env.page, "ongoing"), QStringLiteral("2"));
    QCOMPARE(statValue(env.page, "ended"), QStringLiteral("0"));
    // The total is taken as sent and not added up: it shows 0 beside 2 ongoing rooms because the
    // reply does not contain it.
    QCOMPARE(statValue(env.page, "total"), QStringLiteral("0"));
    QVERIFY(env.page->findChild<QLabel *>("roomsRecentEmpty"));
    QVERIFY(env.rows().isEmpty());
}

void PartnerRoomsTest::recentRows_data()
{
    QTest::addColumn<QJsonValue>("p2");
    QTest::addColumn<QJsonValue>("hadCall");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("called");
    QTest::addColumn<QString>("colour"); // gold, success, muted
    const QJsonValue reza = person(42, "Reza");
    // Of these rows this is the only one whose had_call is the JSON value true, and the only one
    // shown as having had a call; neither 1 nor "true" is converted.
    QTest::newRow("active with a call") << reza << QJsonValue(true) << "active"
                                        << "Sara – Reza" << true << "success";
    QTest::newRow("had_call 1") << reza << QJsonValue(1) << "closed"
                                << "Sara – Reza" << false << "muted";
    QTest::newRow("had_call \"true\"") << reza << QJsonValue("true") << "open"
                                       << "Sara – Reza" << false << "gold";
    // {wait} stands for the translated waiting text, which recentRows() puts in before it
    // compares.
    QTest::newRow("no second partner") << QJsonValue() << QJsonValue(false) << "open"
                                       << "Sara ({wait})" << false << "gold";
    // A p2 that is not an object is treated like a missing partner, even if it looks like an id. A
    // status the page does not know gets the muted colour.
    QTest::newRow("p2 not a map, unknown status") << QJsonValue("42") << QJsonValue() << "archived"
                                                  << "Sara ({wait})" << false << "muted";
}

void PartnerRoomsTest::recentRows()
{
    QFETCH(QJsonValue, p2);
    QFETCH(QJsonValue, hadCall);
    QFETCH(QString, status);
    QFETCH(QString, title);
    QFETCH(bool, called);
    QFETCH(QString, colour);
    RoomsEnv env({ { "ongoing", 1 }, { "ended", 3 }, { "total", 4 },
        { "recent", QJsonArray { recentRoom(9, p2, hadCall, status.toUtf8()) } } });
    QCOMPARE(env.rows().size(), 1);
    QWidget *row = env.rows().first();
    QCOMPARE(namedText(row, "recentRoomTitle"), title.replace("{wait}", trWeb("admin_video_calls_sp_waiting_partner")));
    // Only the end of the caption is compared, so what stands before the last separator is not
    // fixed by this test.
    QVERIFY(namedText(row, "recentRoomCaption")
                .endsWith(QStringLiteral(" · ")
                    + trWeb(called ? "admin_video_calls_sp_had_call" : "admin_video_calls_sp_no_call")));
    // The marker for a missing partner depends on p2 being an object, the same condition that
    // decides the title.
    QCOMPARE(row->findChild<QWidget *>("missingPartner") != nullptr, !p2.isObject());
    auto *statusLabel = row->findChild<QLabel *>("recentRoomStatus");
    QCOMPARE(statusLabel->text(), trWeb("admin_video_calls_sp_status_" + status));
    const Palette &pal = appPalette();
    const QColor expected = colour == "gold" ? pal.gold : colour == "success" ? pal.success : pal.textMuted;
    QCOMPARE(statusLabel->palette().color(QPalette::WindowText), expected);
    // The colour on screen and the function that gives it are both checked, so a row that stopped
    // using the function would be noticed.
    QCOMPARE(roomStatusColor(status), expected);
    QCOMPARE(row->property("roomId").toLongLong(), 9);
}

void PartnerRoomsTest::waitingRoomSheet_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("line");
    QTest::newRow("with an e-mail") << "sara@example.com" << "Sara — sara@example.com";
    QTest::newRow("no e-mail: no dash") << "" << "Sara";
}

void PartnerRoomsTest::waitingRoomSheet()
{
    QFETCH(QString, email);
    QFETCH(QString, line);
    RoomsEnv env({ { "recent", QJsonArray { recentRoom(9, QJsonValue(), false, "open") } } });
    // There is no p2 in this reply and the meeting link is empty, which is a room still waiting
    // for its second partner.
    env.api.server.on("admin_sprechen_partner_room",
        Reply::ok(QJsonObject { { "level", "B1" }, { "status", "open" },
            { "p1", person(41, "Sara", qPrintable(email)) }, { "meet_url", "" },
            { "chat",
                QJsonArray { QJsonObject { { "from_user_id", "41" }, { "body", "Hallo?" } },
                    QJsonObject { { "from_user_id", 99 }, { "body", "Wer bin ich?" } },
                    QJsonObject { { "from_user_id", "x" }, { "body", "…" } } } } }));
    QTest::mouseClick(env.rows().first(), Qt::LeftButton, {}, QPoint(20, 10));
    PartnerRoomPage *sheet = nullptr;
    QTRY_VERIFY((sheet = env.window.findChild<PartnerRoomPage *>()));
    // Two lines although the room has one person: the second line says that a partner is awaited.
    QTRY_COMPARE(sheet->findChildren<QWidget *>("partnerLine").size(), 2);
    QCOMPARE(env.api.server.last("admin_sprechen_partner_room").queryValue("id"), QStringLiteral("9"));
    QCOMPARE(namedTexts(sheet, "partnerText"),
        (QStringList { line, trWeb("admin_video_calls_sp_waiting_partner") }));
    QCOMPARE(sheet->findChildren<QWidget *>("missingPartner").size(), 1);
    // The author is found by comparing ids. The string "41" matches Sara's number 41, while 99
    // belongs to neither partner and "x" is no number, so both show "?".
    QCOMPARE(namedTexts(sheet, "chatAuthor"), (QStringList { "Sara:", "?:", "?:" }));
    QCOMPARE(namedText(sheet, "roomChatTitle"), trWeb("admin_sp_room_chat_title") + " (3)");
    // The reply has no reports, and the section is left out rather than shown empty.
    QVERIFY(!sheet->findChild<QWidget *>("roomReports"));
    // At most 85 % of the window.
    QVERIFY(sheet->maximumHeight() <= int(env.window.height() * 0.85));
}

void PartnerRoomsTest::meetingLink_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("button");
    QTest::addColumn<bool>("opens");
    QTest::newRow("empty") << "" << false << false;
    QTest::newRow("https") << "https://meet.example.com/abc" << true << true;
    // A link of this scheme gets the button as well, but a click launches nothing and shows a
    // toast.
    QTest::newRow("file") << "file:///etc/passwd" << true << false;
}

void PartnerRoomsTest::meetingLink()
{
    QFETCH(QString, url);
    QFETCH(bool, button);
    QFETCH(bool, opens);
    // Created before the environment and so destroyed after it: the page can rely on the fake
    // platform for as long as it lives.
    qvtest::FakePlatform platform;
    RoomsEnv env({ { "recent", QJsonArray { recentRoom(9, person(42, "Reza"), true, "active") } } });
    env.api.server.on("admin_sprechen_partner_room",
        Reply::ok(QJsonObject {
            { "status", "active" }, { "p1", person(41, "Sara") }, { "p2", person(42, "Reza") }, { "meet_url", url } }));
    PartnerRoomPage *sheet = env.openSheet(9);
    // The close button is part of the loaded sheet, as a failed one has none. Waiting for it means
    // that the room's data has been shown.
    QTRY_VERIFY(sheet->findChild<QWidget *>("roomCloseButton"));
    auto *join = sheet->findChild<AppButton *>("roomJoinButton");
    // The join button and the note about a missing link take each other's place.
    QCOMPARE(join != nullptr, button);
    QCOMPARE(sheet->findChild<QLabel *>("roomNoUrl") != nullptr, !button);
    if (!join)
        return;
    click(join);
    // The wait is for whichever effect the row expects. Once the toast is up the click has been
    // handled, so the last check can tell that nothing was launched.
    QTRY_VERIFY(opens ? platform.launchedUrls().contains(url) : !toastText(&env.window).isEmpty());
    QCOMPARE(platform.launchedUrls().contains(url), opens);
}

void PartnerRoomsTest::topic_data()
{
    QTest::addColumn<QJsonValue>("topic");
    QTest::addColumn<bool>("box");
    QTest::addColumn<QStringList>("questions");
    const QJsonArray questions { QJsonObject { { "de", "Was isst du gern?" } },
        QJsonObject { { "de", "Kochst du oft?" } } };
    QTest::newRow("no picture") << QJsonValue(
        QJsonObject { { "subcategory_en", "Food" }, { "subcategory_fa", "غذا" }, { "questions", questions } })
                                << true << QStringList { "1. Was isst du gern?", "2. Kochst du oft?" };
    // The topic is kept without its picture. It has no questions either, which gives an empty
    // list.
    QTest::newRow("a picture of another scheme")
        << QJsonValue(QJsonObject { { "subcategory_en", "Food" }, { "image_url", "file:///etc/hosts" } }) << true
        << QStringList {};
    // An array is not a topic, and the whole box is left out.
    QTest::newRow("not a map") << QJsonValue(QJsonArray { 1, 2 }) << false << QStringList {};
}

void PartnerRoomsTest::topic()
{
    QFETCH(QJsonValue, topic);
    QFETCH(bool, box);
    QFETCH(QStringList, questions);
    RoomsEnv env({ { "recent", QJsonArray { recentRoom(9, person(42, "Reza"), true, "active") } } });
    env.api.server.on("admin_sprechen_partner_room",
        Reply::ok(QJsonObject { { "status", "closed" }, { "p1", person(41, "Sara") }, { "p2", person(42, "Reza") },
            { "topic", topic },
            { "reports",
                QJsonArray { QJsonObject {
                    { "user_name", "Reza" }, { "reason", "Spam" }, { "created_at", "2026-03-01 09:00:00" } } } } }));
    PartnerRoomPage *sheet = env.openSheet(9);
    QTRY_VERIFY(sheet->findChild<QWidget *>("roomCloseButton"));
    QCOMPARE(sheet->findChild<QWidget *>("roomTopic") != nullptr, box);
    // The picture may be absent or merely hidden; neither topic here has one that may be seen.
    if (auto *picture = sheet->findChild<QWidget *>("topicPicture"))
        QVERIFY(!picture->isVisible());
    // The numbers in front of the questions are added by the sheet; the server sends the bare
    // sentences.
    QCOMPARE(namedTexts(sheet, "topicQuestion"), questions);
    QCOMPARE(namedText(sheet, "roomReportsTitle"), trWeb("admin_sp_room_reports_title") + " (1)");
}

void PartnerRoomsTest::failedSheetShowsOnlyError()
{
    RoomsEnv env({ { "recent", QJsonArray { recentRoom(9, person(42, "Reza"), true, "active") } } });
    env.api.server.on("admin_sprechen_partner_room", Reply::fail("Raum nicht gefunden", 404));
    PartnerRoomPage *sheet = env.openSheet(9);
    QTRY_VERIFY(sheet->findChild<QLabel *>("roomError"));
    // The message from the server's reply is shown unchanged, not a general text of the app's own.
    QCOMPARE(sheet->findChild<QLabel *>("roomError")->text(), QStringLiteral("Raum nicht gefunden"));
    // Nothing of the loaded sheet is built on a failure, so no empty partner lines appear beside
    // the error.
    QVERIFY(!sheet->findChild<QWidget *>("roomCloseButton"));
    QVERIFY(!sheet->findChild<QWidget *>("partnerLine"));
}

void PartnerRoomsTest::persianDigits()
{
    RoomsEnv env({ { "ongoing", 3 }, { "ended", 12 }, { "total", 15 },
                     { "recent", QJsonArray { recentRoom(9, person(42, "Reza"), true, "active") } } },
        QStringLiteral("fa"));
    // The server sends ordinary numbers; the page turns them into Persian digits, so 3 becomes ۳
    // and 15 becomes ۱۵.
    QCOMPARE(statValue(env.page, "ongoing"), QStringLiteral("۳"));
    QCOMPARE(statValue(env.page, "total"), QStringLiteral("۱۵"));
    env.api.server.on("admin_sprechen_partner_room",
        Reply::ok(QJsonObject { { "status", "active" }, { "p1", person(41, "Sara") }, { "p2", person(42, "Reza") },
            { "topic",
                QJsonObject { { "subcategory_fa", "غذا" },
                    { "questions", QJsonArray { QJsonObject { { "de", "Was isst du?" } } } } } },
            { "chat", QJsonArray { QJsonObject { { "from_user_id", 42 }, { "body", "Hallo" } } } } }));
    PartnerRoomPage *sheet = env.openSheet(9);
    QTRY_VERIFY(sheet->findChild<QWidget *>("roomCloseButton"));
    // Only the number of the question is turned into Persian digits, while the German sentence
    // after it stays as sent.
    QCOMPARE(namedTexts(sheet, "topicQuestion"), (QStringList { "۱. Was isst du?" }));
    QVERIFY(namedText(sheet, "roomChatTitle").endsWith(QStringLiteral(" (۱)")));
    // A Latin name is isolated in a Persian line, so its colon stays after it.
    QCOMPARE(
        sheet->findChild<QLabel *>("chatAuthor")->text(), QChar(0x2068) + QStringLiteral("Reza") + QChar(0x2069) + ":");
}

void PartnerRoomsTest::closingSheetKeepsOverview()
{
    RoomsEnv env({ { "recent", QJsonArray { recentRoom(9, person(42, "Reza"), true, "active") } } });
    env.api.server.on(
        "admin_sprechen_partner_room", Reply::ok(QJsonObject { { "status", "active" }, { "p1", person(41, "Sara") } }));
    PartnerRoomPage *sheet = env.openSheet(9);
    QTRY_VERIFY(sheet->findChild<QWidget *>("roomCloseButton"));
    click(sheet->findChild<QWidget *>("roomCloseButton"));
    // The sheet is deleted when it closes, so the old pointer is dead from here on and is assigned
    // anew below.
    QTRY_VERIFY(!env.window.findChild<PartnerRoomPage *>());
    // Still the one request from opening the page: closing the sheet does not load the overview
    // again.
    QCOMPARE(env.api.server.count("admin_video_calls_overview"), 1);
    // Each opening loads the room afresh, once.
    sheet = env.openSheet(9);
    QTRY_VERIFY(sheet->findChild<QWidget *>("roomCloseButton"));
    // One request for each opening, so the second sheet is not filled from the first one's data.
    QCOMPARE(env.api.server.count("admin_sprechen_partner_room"), 2);
}

void PartnerRoomsTest::olderOverviewDropped()
{
    RoomsEnv env({ { "total", 1 } });
    // A refresh during a refresh: the first one answers last and changes nothing.
    env.api.server.enqueue("admin_video_calls_overview",
        Reply::ok(QJsonObject { { "sprechen_partner", QJsonObject { { "total", 2 } } } }).heldBack());
    env.api.server.enqueue("admin_video_calls_overview",
        Reply::ok(QJsonObject { { "sprechen_partner", QJsonObject { { "total", 3 } } } }));
    auto first = env.page->state()->load();
    // The first refresh must reach the server before the second one starts, so that it is the one
    // to get the held reply with 2.
    QTRY_COMPARE(env.api.server.count("admin_video_calls_overview"), 2);
    auto second = env.page->state()->load();
    QTRY_COMPARE(statValue(env.page, "total"), QStringLiteral("3"));
    QCOMPARE(env.api.server.releaseHeld(), 1);
    // Only after the first load has ended does the check below show that its 2 did not replace the
    // 3.
    QTRY_VERIFY(first.isReady());
    QCOMPARE(statValue(env.page, "total"), QStringLiteral("3"));
}

// Each class needs its line here to be run. The moc output follows at the very end because classes
// with Q_OBJECT in a .cpp file need it included after their declarations.
QV_TEST(TeacherAnalyticsTest)
QV_TEST(TeacherProfileEditorTest)
QV_TEST(SuggestQuestionTest)
QV_TEST(PartnerRoomsTest)
#include "teacher_tools_test.moc"
