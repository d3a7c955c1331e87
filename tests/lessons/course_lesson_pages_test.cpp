/*
 * Checks the lesson pages of the three courses against a fake server: what they ask for, what they
 * show and what a click does. A test builds a JSON record, OPEN_LESSON registers it, opens the
 * right page and waits for the data, and the test then reads visible widgets by object name or
 * property. Several tests are data-driven, and an empty string in a row often stands for a widget
 * that must be absent. OpenLesson hides the difference between the two page classes, so one test
 * body can run for hsk, en and tr.
 */
#include "course_fixture.h"
#include "lessons/courses/course_lesson_page.h"
#include "ui/learning/course_home/course_widgets.h"
#include "lessons/courses/hsk_exercises.h"
#include "lessons/courses/hsk_lesson_page.h"
#include "support/qv_test.h"
#include "ui/kit/error_views.h"

#include <QJsonArray>

using coursetest::CourseFixture;
using coursetest::courseLabelText;
using coursetest::courseNamed;
using coursetest::courseNoZwnj;
using Reply = qvtest::FakeApiServer::Reply;
using coursetest::courseRoleText;
using coursetest::courseWithProperty;

namespace {

// A lesson page of the Chinese course ("hsk") or of the English or Turkish one ("en", "tr").
struct OpenLesson {
    QString course;
    // Set by openLesson() to an HskLessonPage or a CourseLessonPage and nothing else; the
    // static_casts below rely on that.
    QWidget *page = nullptr;
    QWidget *content() const
    {
        if (auto *h = qobject_cast<HskLessonPage *>(page))
            return h->content();
        return static_cast<CourseLessonPage *>(page)->content();
    }
    bool loaded() const
    {
        if (auto *h = qobject_cast<HskLessonPage *>(page))
            return bool(h->state()->lessonData());
        return bool(static_cast<CourseLessonPage *>(page)->state()->lessonData());
    }
    // Both states take the same starter type, so practice() can pass one lambda for any course.
    // Only one branch runs, so the starter is moved once.
    void setStarter(HskLessonPageState::PracticeStarter starter) const
    {
        if (auto *h = qobject_cast<HskLessonPage *>(page))
            h->state()->setPracticeStarterForTest(std::move(starter));
        else
            static_cast<CourseLessonPage *>(page)->state()->setPracticeStarterForTest(std::move(starter));
    }
};

// The server action that a course's lesson page requests: "hsk" gives hsk_lesson and "tr" gives
// tr_lesson. The request counts in the tests use the same name.
QString lessonAction(const QString &course)
{
    return course == QLatin1String("hsk") ? QStringLiteral("hsk_lesson") : course + QStringLiteral("_lesson");
}

// The Chinese page is opened by course number and level, the others by level and course code. The
// number 2 and the level A2 are fixed here, and sendsItsQuery() and practice() expect them back;
// the default lesson 3 is why practice() looks for the title "Lesson 3". The reply has to be
// registered before the page is pushed and sends its request.
OpenLesson openLesson(CourseFixture &f, const QString &course, const QJsonObject &record, int lesson = 3)
{
    f.server.on(lessonAction(course), Reply::ok(record));
    OpenLesson o { course };
    if (course == QLatin1String("hsk"))
        o.page = f.open(new HskLessonPage(lesson, 2, QStringLiteral("A2")));
    else
        o.page = f.open(new CourseLessonPage(lesson, QStringLiteral("A2"), course));
    return o;
}

// A macro, because QTRY_VERIFY returns from the function it stands in: inside a helper it would
// leave only the helper, and the test would go on without data. Commas inside a braced record
// split it into several macro arguments, but the parts join up again in order, so QJsonObject { {
// "a", 1 } }, 7 still arrives as a record and a lesson. The ## drops the comma when nothing
// follows the record, and the default lesson applies. It expands to two statements, so it can't be
// the body of an if without braces.
#define OPEN_LESSON(var, f, course, record, ...)                                                                       \
    const OpenLesson var = openLesson(f, course, record, ##__VA_ARGS__);                                               \
    QTRY_VERIFY(var.loaded())

// A locked lesson with 2 of 10 questions mastered. Undefined leaves the key out of the record,
// which is different from sending null or 0, so the rows can cover the note both with and without
// it.
QJsonObject lockedRecord(QJsonValue prev, QJsonValue unlock)
{
    QJsonObject r { { "question_count", 10 }, { "mastered", 2 }, { "unlocked", false } };
    if (!prev.isUndefined())
        r.insert(QStringLiteral("prev_pct"), prev);
    if (!unlock.isUndefined())
        r.insert(QStringLiteral("unlock_pct"), unlock);
    return r;
}

// Without fa the translation_fa key is still sent, as an empty string; the Persian page then shows
// the English meaning.
QJsonObject hskWord(int textNo, const char16_t *hanzi, const QString &en, const QString &fa = QString())
{
    return { { "text_no", textNo }, { "hanzi", QString::fromUtf16(hanzi) }, { "pinyin", "py" }, { "pos", "n." },
        { "meaning_en", en }, { "translation_fa", fa } };
}

// The words come in the text order 2, 1, 2, so that grouping is visible in the result. Of the five
// exercises, "drag" is a type the page doesn't build and the choice map has no items, so both fall
// back to their body; the model and fill maps become widgets.
QJsonObject hskFullLesson()
{
    const QJsonArray lines { QJsonObject { { "speaker", "A" }, { "zh", QString::fromUtf16(u"你好！") },
                                 { "pinyin", "Nǐ hǎo!" }, { "en", "Hello!" }, { "fa", QString::fromUtf16(u"سلام!") } },
        QJsonObject { { "speaker", "B" }, { "zh", QString::fromUtf16(u"你好。") }, { "pinyin", "Nǐ hǎo." },
            { "en", "Hello." }, { "fa", QString::fromUtf16(u"سلام.") } } };
    const QJsonObject model { { "type", "model" },
        { "items",
            QJsonArray { QJsonObject { { "q", QString::fromUtf16(u"你好吗？") }, { "q_py", "nǐ hǎo ma?" },
                { "a", QString::fromUtf16(u"我很好。") }, { "a_py", "wǒ hěn hǎo." } } } } };
    const QJsonObject fill { { "type", "fill" }, { "bank", QJsonArray { "A", "B" } },
        { "items",
            QJsonArray { QJsonObject { { "text", "____ and ____" }, { "answers", QJsonArray { "A", "B" } } } } } };
    return { { "title_zh", QString::fromUtf16(u"你好") }, { "title_en", "Hello" },
        { "title_fa", QString::fromUtf16(u"سلام") }, { "question_count", 12 }, { "mastered", 3 }, { "unlocked", true },
        { "objectives_en", "Greet people." },
        { "words",
            QJsonArray { hskWord(2, u"你", "you"), hskWord(1, u"好", "good", QString::fromUtf16(u"خوب")),
                hskWord(2, u"我", "I") } },
        { "dialogues", QJsonArray { QJsonObject { { "text", 1 }, { "lines", lines } } } },
        { "grammar", QJsonArray { QJsonObject { { "title", "Note" }, { "body", "Body" } } } },
        { "tips", QJsonArray { QJsonObject { { "about", "Tones" }, { "tip", "Listen." } } } },
        { "exercises",
            QJsonArray { QJsonObject { { "kind", "true or false" }, { "body", "one|two" } },
                QJsonObject {
                    { "kind", "dictation" }, { "body", "x" }, { "interactive", QJsonObject { { "type", "drag" } } } },
                QJsonObject { { "kind", "read aloud" }, { "body", "empty map" },
                    { "interactive", QJsonObject { { "type", "choice" }, { "items", QJsonArray {} } } } },
                QJsonObject { { "kind", "answer the questions" }, { "interactive", model } },
                QJsonObject { { "kind", "choose words to fill the blanks" }, { "interactive", fill } } } } };
}

QStringList lessonLabelTexts(const QList<QLabel *> &labels)
{
    QStringList out;
    for (QLabel *l : labels)
        out << l->text();
    return out;
}

} // namespace

class CourseLessonPagesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sendsItsQuery_data();
    void sendsItsQuery();
    void lockNote_data();
    void lockNote();
    void practiceBlock_data();
    void practiceBlock();
    void neighbours_data();
    void neighbours();
    void neighbourMoveReplacesThePage();
    void practice_data();
    void practice();
    void hskWordsDialoguesAndExercises();
    void hskPersianMeaningsAndTranslations();
    void hskSwitchesKeepExerciseAnswers();
    void courseContent_data();
    void courseContent();
    void courseTranslationSwitch();
    void noTranslationNoChip();
    void failedLoadShowsTheErrorView();
};

void CourseLessonPagesTest::sendsItsQuery_data()
{
    // The key and value columns name the query parameter that differs between courses: hsk sends
    // course=2, the others level=A2.
    QTest::addColumn<QString>("course");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("hsk") << "hsk"
                         << "course"
                         << "2";
    QTest::newRow("en") << "en"
                        << "level"
                        << "A2";
    QTest::newRow("tr") << "tr"
                        << "level"
                        << "A2";
}

void CourseLessonPagesTest::sendsItsQuery()
{
    QFETCH(QString, course);
    QFETCH(QString, key);
    QFETCH(QString, value);
    CourseFixture f;
    QVERIFY(f.started);
    // Lesson 7 differs from the default 3, so the checks show that the number came from the
    // constructor.
    OPEN_LESSON(o, f, course, QJsonObject { { "title_zh", "x" } }, 7);
    const auto r = f.server.last(lessonAction(course));
    QCOMPARE(r.queryValue(QStringLiteral("lesson")), QStringLiteral("7"));
    QCOMPARE(r.queryValue(key), value);
    // The title is made from the lesson number, not from the record, whose title_zh is "x".
    QCOMPARE(static_cast<TitledPage *>(o.page)->appBar()->title(), QStringLiteral("Lesson 7"));
}

void CourseLessonPagesTest::lockNote_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("course");
    QTest::addColumn<QJsonObject>("record");
    QTest::addColumn<QString>("note");
    // The notes without their numbers; the rows add the bracketed part where the page should show
    // one.
    const QString hskEn = QStringLiteral("Answer at least half of the previous lesson's questions correctly to unlock "
                                         "practice here");
    const QString trEn = QStringLiteral("This lesson unlocks after you practise the previous one.");
    QTest::newRow("hsk without prev_pct")
        << "en"
        << "hsk" << lockedRecord(QJsonValue::Undefined, QJsonValue::Undefined) << hskEn;
    // Without unlock_pct the hsk note uses 50 percent as the goal.
    QTest::newRow("hsk prev 40") << "en"
                                 << "hsk" << lockedRecord(40, QJsonValue::Undefined)
                                 << hskEn + QStringLiteral(" (40% / 50%)");
    // A given unlock_pct is the goal: 40 and 60 make (40% / 60%).
    QTest::newRow("tr prev 40 unlock 60") << "en"
                                          << "tr" << lockedRecord(40, 60) << trEn + QStringLiteral(" (40% / 60%)");
    // A goal alone isn't shown: without prev_pct the whole bracket is left out.
    QTest::newRow("en without prev_pct") << "en"
                                         << "en" << lockedRecord(QJsonValue::Undefined, 60) << trEn;
    // The Persian rows need Persian digits and the Persian percent sign. Their text is written
    // without zero-width non-joiners, which lockNote() strips from the label before comparing.
    QTest::newRow("hsk fa digits")
        << "fa"
        << "hsk" << lockedRecord(40, QJsonValue::Undefined)
        << QString::fromUtf16(
               u"برای باز شدن تمرین این درس، دستکم نیمی از سؤالهای درس قبل را درست جواب بده (۴۰٪ / ۵۰٪)");
    QTest::newRow("tr fa digits") << "fa"
                                  << "tr" << lockedRecord(35, 50)
                                  << QString::fromUtf16(u"این درس بعد از تمرین درس قبلی باز میشود. (۳۵٪ / ۵۰٪)");
}

void CourseLessonPagesTest::lockNote()
{
    QFETCH(QString, lang);
    QFETCH(QString, course);
    QFETCH(QJsonObject, record);
    QFETCH(QString, note);
    CourseFixture f(lang);
    QVERIFY(f.started);
    OPEN_LESSON(o, f, course, record);
    QCOMPARE(courseNoZwnj(courseLabelText(o.content(), QStringLiteral("lessonLockNote"))), note);
    // A lock takes away only the practice button; the progress row stays.
    QVERIFY(!courseNamed(o.content(), QStringLiteral("lessonPracticeButton")));
    QVERIFY(courseNamed(o.content(), QStringLiteral("lessonProgressRow")));
}

void CourseLessonPagesTest::practiceBlock_data()
{
    QTest::addColumn<QString>("course");
    QTest::addColumn<QJsonObject>("record");
    QTest::addColumn<bool>("block");
    QTest::addColumn<QString>("percent");
    QTest::addColumn<QString>("completed");
    // 3 of 12 gives 25%, 8 of 10 gives 80%. The completed label is expected at 80 and not at 25,
    // so these rows don't pin the exact point where it appears.
    const QJsonObject open { { "question_count", 12 }, { "mastered", 3 }, { "unlocked", true } };
    const QJsonObject done { { "question_count", 10 }, { "mastered", 8 }, { "unlocked", true } };
    // With no questions there is nothing to practise or to measure: button, percent and completed
    // label are all expected to be missing.
    const QJsonObject none { { "question_count", 0 }, { "unlocked", true } };
    QTest::newRow("hsk open") << "hsk" << open << true << "25%"
                              << "";
    QTest::newRow("hsk 8 of 10") << "hsk" << done << true << "80%"
                                 << "Lesson completed";
    QTest::newRow("tr 8 of 10") << "tr" << done << true << "80%"
                                << "Completed";
    QTest::newRow("hsk without questions") << "hsk" << none << false << ""
                                           << "";
    QTest::newRow("en without questions") << "en" << none << false << ""
                                          << "";
}

void CourseLessonPagesTest::practiceBlock()
{
    QFETCH(QString, course);
    QFETCH(QJsonObject, record);
    QFETCH(bool, block);
    QFETCH(QString, percent);
    QFETCH(QString, completed);
    CourseFixture f;
    QVERIFY(f.started);
    OPEN_LESSON(o, f, course, record);
    auto *button = courseNamed<QAbstractButton>(o.content(), QStringLiteral("lessonPracticeButton"));
    // The lookup skips hidden widgets, so a button that exists but is hidden counts as missing
    // here.
    QCOMPARE(bool(button), block);
    QVERIFY(!courseNamed(o.content(), QStringLiteral("lessonLockNote")));
    QCOMPARE(courseLabelText(o.content(), QStringLiteral("lessonPercent")), percent);
    QCOMPARE(courseLabelText(o.content(), QStringLiteral("lessonCompleted")), completed);
    // Only the open row has 25%, and its record has the 12 questions named in the text. The text
    // is read from the accessible name when one is set, since a button may paint its caption
    // itself and leave text() empty.
    if (button && percent == QLatin1String("25%"))
        QCOMPARE(button->accessibleName().isEmpty() ? button->text() : button->accessibleName(),
            QStringLiteral("Practise this lesson · 12 questions"));
}

void CourseLessonPagesTest::neighbours_data()
{
    QTest::addColumn<QString>("course");
    QTest::addColumn<int>("lesson");
    QTest::addColumn<QJsonObject>("record");
    QTest::addColumn<QString>("previous");
    QTest::addColumn<QString>("next");
    const QJsonObject plain;
    // The hsk page knows its last lesson without help from the record: in the course opened here
    // 15 has no next one. The others depend on total_lessons, and without it no next button is
    // offered even from lesson 1.
    QTest::newRow("hsk 1") << "hsk" << 1 << plain << ""
                           << "Lesson 2";
    QTest::newRow("hsk 14") << "hsk" << 14 << plain << "Lesson 13"
                            << "Lesson 15";
    QTest::newRow("hsk 15") << "hsk" << 15 << plain << "Lesson 14"
                            << "";
    QTest::newRow("tr 3 of 5") << "tr" << 3 << QJsonObject { { "total_lessons", 5 } } << "Lesson 2"
                               << "Lesson 4";
    QTest::newRow("en last") << "en" << 5 << QJsonObject { { "total_lessons", 5 } } << "Lesson 4"
                             << "";
    QTest::newRow("en without total") << "en" << 1 << plain << ""
                                      << "";
    // 20 of 30 shows that the 15 of hsk is no limit for the other courses.
    QTest::newRow("en 20 of 30") << "en" << 20 << QJsonObject { { "total_lessons", 30 } } << "Lesson 19"
                                 << "Lesson 21";
}

void CourseLessonPagesTest::neighbours()
{
    QFETCH(QString, course);
    QFETCH(int, lesson);
    QFETCH(QJsonObject, record);
    QFETCH(QString, previous);
    QFETCH(QString, next);
    CourseFixture f;
    QVERIFY(f.started);
    OPEN_LESSON(o, f, course, record, lesson);
    auto *prev = courseNamed<QAbstractButton>(o.content(), QStringLiteral("lessonPrevious"));
    auto *nextButton = courseNamed<QAbstractButton>(o.content(), QStringLiteral("lessonNext"));
    // A missing button turns into an empty string, which is what the rows hold for no neighbour.
    QCOMPARE(prev ? prev->text() : QString(), previous);
    QCOMPARE(nextButton ? nextButton->text() : QString(), next);
}

void CourseLessonPagesTest::neighbourMoveReplacesThePage()
{
    CourseFixture f;
    QVERIFY(f.started);
    OPEN_LESSON(o, f, QStringLiteral("tr"), QJsonObject { { "total_lessons", 9 } }, 4);
    // Taken before the click: a pushed page would raise the depth by one, a replaced one leaves
    // it.
    const int depth = f.nav->depth();
    courseNamed<QAbstractButton>(o.content(), QStringLiteral("lessonNext"))->click();
    QTRY_COMPARE(f.server.count(QStringLiteral("tr_lesson")), 2);
    QCOMPARE(f.nav->depth(), depth);
    // The page is taken from the navigator, because o.page pointed to lesson 4 and must not be
    // used after the move.
    auto *top = qobject_cast<CourseLessonPage *>(f.nav->top());
    QVERIFY(top);
    QCOMPARE(top->lessonNumber(), 5);
    QCOMPARE(top->level(), QStringLiteral("A2"));
    QCOMPARE(top->course(), QStringLiteral("tr"));
    QCOMPARE(f.server.last(QStringLiteral("tr_lesson")).queryValue(QStringLiteral("lesson")), QStringLiteral("5"));
}

void CourseLessonPagesTest::practice_data()
{
    QTest::addColumn<QString>("course");
    QTest::addColumn<bool>("categoryOnDevice");
    QTest::addColumn<bool>("recordNamesCategory");
    QTest::addColumn<QString>("toast");
    // An empty toast has two meanings: the practice runs, or the record names no category and the
    // click shows no message. practice() tells them apart by the two flags.
    QTest::newRow("hsk runs") << "hsk" << true << true << "";
    QTest::newRow("tr runs") << "tr" << true << true << "";
    QTest::newRow("hsk needs the pack") << "hsk" << false << true
                                        << "This lesson's questions are not on this device yet - update them under "
                                           "Offline data.";
    QTest::newRow("en needs the pack") << "en" << false << true
                                       << "To practise, download this language's offline pack first.";
    QTest::newRow("no category_id") << "hsk" << true << false << "";
}

void CourseLessonPagesTest::practice()
{
    QFETCH(QString, course);
    QFETCH(bool, categoryOnDevice);
    QFETCH(bool, recordNamesCategory);
    QFETCH(QString, toast);
    CourseFixture f;
    QVERIFY(f.started);
    // The local categories table decides whether the questions count as being on the device. Id 41
    // here matches the category_id below.
    if (categoryOnDevice)
        f.db.db().exec(
            "INSERT INTO categories (id, slug, name_fa, name_de, name_en) VALUES (41, 'hsk1', 'f', 'd', 'e')");
    QJsonObject record { { "question_count", 12 }, { "unlocked", true }, { "subcategory", "L3" } };
    if (recordNamesCategory)
        record.insert(QStringLiteral("category_id"), 41);
    OPEN_LESSON(o, f, course, record);
    struct Call {
        qint64 category;
        QString level, title, subcategory;
    };
    QList<Call> calls;
    // Stands in for the real practice and ends at once, so the page goes straight on to what it
    // does afterwards. The list is captured by reference and has to live as long as the starter
    // may be called.
    o.setStarter(
        [&calls](QWidget *, PracticeCategory c, QString level, QString title, QString sub) -> QCoro::Task<void> {
            calls.append({ c.id, level, title, sub });
            co_return;
        });
    courseNamed<QAbstractButton>(o.content(), QStringLiteral("lessonPracticeButton"))->click();
    // Both are needed: a category that is only on the device or only in the record doesn't start a
    // practice.
    const bool runs = categoryOnDevice && recordNamesCategory;
    if (runs) {
        QTRY_COMPARE(calls.size(), 1);
        QCOMPARE(calls[0].category, 41);
        QCOMPARE(calls[0].level, QStringLiteral("A2"));
        QCOMPARE(calls[0].title, QStringLiteral("Lesson 3"));
        QCOMPARE(calls[0].subcategory, QStringLiteral("L3"));
        // Back from the practice the lesson loads again.
        QTRY_COMPARE(f.server.count(lessonAction(course)), 2);
    } else {
        // An expected toast may appear some time after the click, so it is awaited; comparing
        // whole lists also rules out a second one beside it.
        QTRY_COMPARE(f.toasts(), toast.isEmpty() ? QStringList() : QStringList { toast });
        QVERIFY(calls.isEmpty());
        // No practice means no reload either: only the opening request was sent.
        QCOMPARE(f.server.count(lessonAction(course)), 1);
    }
}

void CourseLessonPagesTest::hskWordsDialoguesAndExercises()
{
    CourseFixture f;
    QVERIFY(f.started);
    OPEN_LESSON(o, f, QStringLiteral("hsk"), hskFullLesson());
    QWidget *c = o.content();
    QCOMPARE(courseLabelText(c, QStringLiteral("hskLessonTitle")), QString::fromUtf16(u"你好"));
    QCOMPARE(courseLabelText(c, QStringLiteral("hskLessonUiTitle")), QStringLiteral("Hello"));
    QCOMPARE(courseRoleText(c, QStringLiteral("hskObjectives")), QStringLiteral("Greet people."));
    // Words grouped by text in order of first occurrence: Text 2 (two words) before Text 1.
    QStringList order;
    // The search lists a parent before its children and siblings in child order, so headings and
    // words can be read as one sequence.
    const auto groupsAndWords = c->findChildren<QWidget *>();
    for (QWidget *w : groupsAndWords) {
        if (!w->isVisibleTo(c))
            continue;
        if (w->property("hskGroup").isValid())
            order << w->property("hskGroup").toString();
        else if (w->property("hskWord").isValid())
            order << w->property("hskWord").toString();
    }
    // 我 moves ahead of 好 although it comes later in the record.
    QCOMPARE(order.mid(0, 5),
        QStringList(
            { "Text 2", QString::fromUtf16(u"你"), QString::fromUtf16(u"我"), "Text 1", QString::fromUtf16(u"好") }));
    QCOMPARE(order.at(5), QStringLiteral("Text 1")); // the dialogue's heading
    // A German or English UI reads the English meaning.
    QCOMPARE(courseLabelText(c, QStringLiteral("hskMeaning")), QStringLiteral("you"));
    // Taps speak the characters.
    courseWithProperty<QAbstractButton>(c, "hskWord", QString::fromUtf16(u"好")).first()->click();
    courseWithProperty<QAbstractButton>(c, "hskLine", QString::fromUtf16(u"你好！")).first()->click();
    // One list for both taps, so their order and the absence of extra speech are checked too.
    QCOMPARE(f.spoken, QStringList({ QString::fromUtf16(u"好"), QString::fromUtf16(u"你好！") }));
    // Exercises: a known kind by its name, an unknown one as it is, text with line breaks.
    QStringList kinds;
    for (QLabel *l : c->findChildren<QLabel *>(QStringLiteral("hskExerciseKind")))
        kinds << l->text();
    QCOMPARE(kinds,
        QStringList(
            { "True or false", "dictation", "Read aloud", "Answer the questions", "Choose words to fill the blanks" }));
    QStringList bodies;
    for (QLabel *l : c->findChildren<QLabel *>(QStringLiteral("hskExerciseBody")))
        bodies << l->text();
    // A map without items shows the exercise's text, never an empty score.
    QCOMPARE(bodies, QStringList({ "one\ntwo", "x", "empty map" }));
    // The two working maps have widgets instead of a body, and the choice map with no items has
    // built none.
    QVERIFY(c->findChild<HskModelExercise *>());
    QVERIFY(c->findChild<HskFillExercise *>());
    QVERIFY(!c->findChild<HskChoiceExercise *>());
}

void CourseLessonPagesTest::hskPersianMeaningsAndTranslations()
{
    CourseFixture f(QStringLiteral("fa"));
    QVERIFY(f.started);
    OPEN_LESSON(o, f, QStringLiteral("hsk"), hskFullLesson());
    QWidget *c = o.content();
    QCOMPARE(courseLabelText(c, QStringLiteral("hskLessonUiTitle")), QString::fromUtf16(u"سلام"));
    // Objectives stay in English for every UI language.
    QCOMPARE(courseRoleText(c, QStringLiteral("hskObjectives")), QStringLiteral("Greet people."));
    QStringList meanings;
    for (QLabel *l : c->findChildren<QLabel *>(QStringLiteral("hskMeaning")))
        meanings << l->text();
    // The Persian meaning where there is one, else the English one.
    QCOMPARE(meanings, QStringList({ "you", "I", QString::fromUtf16(u"خوب") }));
    QCOMPARE(lessonLabelTexts(courseWithProperty<QLabel>(c, "hskTranslation")),
        QStringList({ QString::fromUtf16(u"سلام!"), QString::fromUtf16(u"سلام.") }));
    // The heading number is in Persian digits too, and there is one heading for the two words of
    // text 2.
    QVERIFY(courseWithProperty(c, "hskGroup", QString::fromUtf16(u"متن ۲")).size() == 1);
}

void CourseLessonPagesTest::hskSwitchesKeepExerciseAnswers()
{
    CourseFixture f;
    QVERIFY(f.started);
    OPEN_LESSON(o, f, QStringLiteral("hsk"), hskFullLesson());
    auto *page = static_cast<HskLessonPage *>(o.page);
    // Kept as a pointer: finding the same address again after the redraw shows that the widget was
    // not rebuilt.
    auto *fill = page->content()->findChild<HskFillExercise *>();
    // One word placed and one answer revealed make up the state that the switches must not lose.
    fill->tapWord(QStringLiteral("A"));
    page->content()->findChild<HskModelExercise *>()->reveal(0);
    // Two dialogue lines give two hskPinyin labels; the revealed model pair gives one for the
    // question and one for the answer.
    QCOMPARE(courseWithProperty(page->content(), "hskPinyin").size(), 2);
    QCOMPARE(courseWithProperty(page->content(), "modelPinyin").size(), 2);
    QTest::mouseClick(courseNamed(page->content(), QStringLiteral("hskPinyinChip")), Qt::LeftButton);
    // The state changes with the click itself; the widgets may follow later, hence the QTRY below.
    QVERIFY(!page->state()->showPinyin());
    QTRY_COMPARE(courseWithProperty(page->content(), "hskPinyin").size(), 0);
    QCOMPARE(courseWithProperty(page->content(), "modelPinyin").size(), 0);
    QCOMPARE(courseWithProperty(page->content(), "hskTranslation").size(), 2);
    // The exercises kept their answers across the redraw.
    QCOMPARE(page->content()->findChild<HskFillExercise *>(), fill);
    QCOMPARE(fill->state().placed[0], std::optional<QString>(QStringLiteral("A")));
    QCOMPARE(courseWithProperty(page->content(), "modelAnswer").size(), 1);
    QTest::mouseClick(courseNamed(page->content(), QStringLiteral("hskTranslationChip")), Qt::LeftButton);
    QTRY_COMPARE(courseWithProperty(page->content(), "hskTranslation").size(), 0);
    // Turning pinyin on again also brings back that of the model pair, so the answer stayed
    // revealed in between.
    QTest::mouseClick(courseNamed(page->content(), QStringLiteral("hskPinyinChip")), Qt::LeftButton);
    QTRY_COMPARE(courseWithProperty(page->content(), "hskPinyin").size(), 2);
    QCOMPARE(courseWithProperty(page->content(), "modelPinyin").size(), 2);
}

void CourseLessonPagesTest::courseContent_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("uiTitle");
    QTest::addColumn<bool>("objectives");
    QTest::addColumn<QString>("meaning");
    QTest::addColumn<QString>("grammarTitle");
    // The English title equals the learned-language title "Greeting", so no second title is
    // expected.
    QTest::newRow("en") << "en"
                        << "" << true << "hello"
                        << "Greetings";
    // The objectives exist only in English, and this page shows them only in the English UI.
    QTest::newRow("de") << "de"
                        << "Begrüßen" << false << "hallo"
                        << "Begrüßung";
    // The record has no meaning_fa, so the English meaning is expected. The Latin word in the
    // Persian heading is wrapped in U+2066 and U+2069, which keep it left-to-right without
    // disturbing the text around it.
    QTest::newRow("fa") << "fa" << QString::fromUtf16(u"سلام کردن") << false << "hello"
                        << QString::fromUtf16(u"سلام با \u2066Merhaba\u2069");
}

void CourseLessonPagesTest::courseContent()
{
    QFETCH(QString, lang);
    QFETCH(QString, uiTitle);
    QFETCH(bool, objectives);
    QFETCH(QString, meaning);
    QFETCH(QString, grammarTitle);
    CourseFixture f(lang);
    QVERIFY(f.started);
    const QJsonObject record { { "title_tr", "Greeting" }, { "title_en", "Greeting" },
        { "title_de", QString::fromUtf16(u"Begrüßen") }, { "title_fa", QString::fromUtf16(u"سلام کردن") },
        { "objectives_en", "Say hello." },
        { "texts", QJsonArray { QJsonObject { { "tr", "Merhaba!\nNasılsın?" }, { "en", "Hello! How are you?" } } } },
        { "grammar",
            QJsonArray {
                QJsonObject { { "title",
                                  QJsonObject { { "en", "Greetings" }, { "de", QString::fromUtf16(u"Begrüßung") },
                                      { "fa", QString::fromUtf16(u"سلام با Merhaba") } } },
                    { "body", QJsonObject { { "en", "Body" } } },
                    { "examples", QJsonArray { QJsonObject { { "tr", "Merhaba" }, { "en", "Hello" } } } } } } },
        { "tips", QJsonArray { QJsonObject { { "en", "Smile." } } } },
        { "words",
            QJsonArray { QJsonObject { { "word", "merhaba" }, { "pronunciation", "mer-ha-BA" },
                { "meaning_en", "hello" }, { "meaning_de", "hallo" } } } } };
    OPEN_LESSON(o, f, QStringLiteral("tr"), record);
    QWidget *c = o.content();
    QCOMPARE(courseLabelText(c, QStringLiteral("courseLessonTitle")), QStringLiteral("Greeting"));
    // The UI-language title only when it differs from the learned-language one.
    QCOMPARE(courseLabelText(c, QStringLiteral("courseLessonUiTitle")), uiTitle);
    QCOMPARE(!courseRoleText(c, QStringLiteral("courseObjectives")).isEmpty(), objectives);
    QCOMPARE(courseLabelText(c, QStringLiteral("courseMeaning")), meaning);
    QCOMPARE(courseLabelText(c, QStringLiteral("courseGrammarTitle")), grammarTitle);
    QStringList headings;
    for (QWidget *w : courseWithProperty(c, "courseHeading"))
        headings << w->property("courseHeading").toString();
    // One word gives the heading count 1, written with a Persian digit in the Persian UI.
    QVERIFY(headings.contains(courseText(QStringLiteral("newWords")) + QStringLiteral(" (")
        + (lang == QLatin1String("fa") ? QString::fromUtf16(u"۱") : QStringLiteral("1")) + QLatin1Char(')')));
    // A text with line breaks is spoken as one line; an example and a word by their text.
    courseWithProperty<QAbstractButton>(c, "courseText").first()->click();
    courseWithProperty<QAbstractButton>(c, "courseExample").first()->click();
    courseWithProperty<QAbstractButton>(c, "courseWord").first()->click();
    QCOMPARE(f.spoken, QStringList({ QString::fromUtf16(u"Merhaba! Nasılsın?"), "Merhaba", "merhaba" }));
}

void CourseLessonPagesTest::courseTranslationSwitch()
{
    CourseFixture f;
    QVERIFY(f.started);
    // The third text has no English, so three texts give two translations and the chip is still
    // offered.
    const QJsonObject withTranslations { { "texts",
        QJsonArray { QJsonObject { { "tr", "Bir" }, { "en", "One" } }, QJsonObject { { "tr", "İki" }, { "en", "Two" } },
            QJsonObject { { "tr", "Üç" } } } } };
    OPEN_LESSON(o, f, QStringLiteral("tr"), withTranslations);
    auto *page = static_cast<CourseLessonPage *>(o.page);
    QCOMPARE(lessonLabelTexts(courseWithProperty<QLabel>(page->content(), "courseTranslation")),
        QStringList({ "One", "Two" }));
    QTest::mouseClick(courseNamed(page->content(), QStringLiteral("courseTranslationChip")), Qt::LeftButton);
    QTRY_VERIFY(courseWithProperty<QLabel>(page->content(), "courseTranslation").isEmpty());
    QTest::mouseClick(courseNamed(page->content(), QStringLiteral("courseTranslationChip")), Qt::LeftButton);
    QTRY_COMPARE(courseWithProperty<QLabel>(page->content(), "courseTranslation").size(), 2);
    // Words heading with its count even without words.
    QCOMPARE(courseWithProperty(page->content(), "courseHeading", QStringLiteral("Lesson words (0)")).size(), 1);
}

void CourseLessonPagesTest::noTranslationNoChip()
{
    // No text translated into the UI language: no chip.
    CourseFixture f(QStringLiteral("de"));
    QVERIFY(f.started);
    // The only translation is English, which doesn't count for a German UI: these texts have no
    // fallback to English, while the meaning of a word has one.
    const QJsonObject record { { "texts", QJsonArray { QJsonObject { { "tr", "Bir" }, { "en", "One" } } } } };
    OPEN_LESSON(o, f, QStringLiteral("en"), record);
    QVERIFY(!courseNamed(o.content(), QStringLiteral("courseTranslationChip")));
}

void CourseLessonPagesTest::failedLoadShowsTheErrorView()
{
    CourseFixture f;
    QVERIFY(f.started);
    // OPEN_LESSON would wait here for lesson data that never comes, so the test opens the page
    // itself and waits for error().
    f.server.on(QStringLiteral("hsk_lesson"), Reply::fail(QStringLiteral("kaputt"), 500));
    auto *page = f.open(new HskLessonPage(1, 1, QStringLiteral("A1")));
    QTRY_VERIFY(page->state()->error());
    // The error view takes the place of the content itself, so content() returns it directly.
    QVERIFY(qobject_cast<ErrorView *>(page->content()));
}

QV_TEST(CourseLessonPagesTest)
#include "course_lesson_pages_test.moc"
