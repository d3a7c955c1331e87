/*
 * Checks which requests the page of a learner's course makes for each enrolment status, and how
 * dates, skills and homework results are put into words and colours. The first three tests script
 * my_courses, open MyCourseDetailPage and count requests and widgets. The table tests call
 * courseDateText(), courseSkillPill() and homeworkStatusPill() directly and open no page, but
 * create a fixture first.
 */
#include "courses/course_pieces.h"
#include "courses/courses_pages.h"
#include "courses_fixture.h"
#include "support/qv_test.h"
#include "support/widget_steps.h"
#include "ui/kit/elements.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"

#include <QLabel>
#include <QScopedPointer>

using namespace coursetest;

namespace {

// The wanted course comes second and has its id as the text "5", so the page has to search the
// list and match text against number. Course 8 is accepted: a page that took the first entry would
// load homework even for a pending course.
QJsonObject mine(const QString &status)
{
    return QJsonObject { { "as_student",
        QJsonArray { QJsonObject { { "course_id", 8 }, { "title", "Other" }, { "status", "accepted" } },
            QJsonObject { { "course_id", "5" }, { "title", "Deutsch B1" }, { "level", "all" }, { "status", status },
                { "teacher_name", "Anna" } } } } };
}

} // namespace

// One course of the learner: what is loaded for each status and how homework rows read.
class MyCourseDetailTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Expected texts of the tables are looked up in English, as the fixtures show them.
    void initTestCase() { setUiLanguageCode(QStringLiteral("en")); }
    void pendingMakesNoFurtherCall_data();
    void pendingMakesNoFurtherCall();
    void unknownCourseIsNotFound();
    void failingAnnouncementsKeepTheHomework();
    void dates_data();
    void dates();
    void skillPill_data();
    void skillPill();
    void statusPill_data();
    void statusPill();
};

void MyCourseDetailTest::pendingMakesNoFurtherCall_data()
{
    QTest::addColumn<QString>("status");
    QTest::newRow("pending") << "pending";
    QTest::newRow("waitlisted") << "waitlisted";
}

// A learner who is not accepted yet may cause no request for homework or announcements.
void MyCourseDetailTest::pendingMakesNoFurtherCall()
{
    QFETCH(QString, status);
    CoursesFixture f;
    f.signIn();
    f.server.on("my_courses", Reply::ok(mine(status)));
    // Scripted although it must not be asked for: if the page did load it, a homework row would
    // appear.
    f.server.on("homework_list", Reply::ok(QJsonArray { QJsonObject { { "id", 1 }, { "title", "HW" } } }));
    auto *page = f.open(new MyCourseDetailPage(5));
    QCOMPARE(f.server.count("homework_list"), 0);
    QCOMPARE(f.server.count("course_announcements"), 0);
    QVERIFY(!page->findChild<QWidget *>("homeworkRow"));
    // The note for an empty list must be missing too, since it would claim that a list had been
    // loaded.
    QVERIFY(!page->findChild<QLabel *>("trainingsEmpty"));
}

void MyCourseDetailTest::unknownCourseIsNotFound()
{
    CoursesFixture f;
    f.signIn();
    f.server.on("my_courses", Reply::ok(mine("accepted")));
    // 99 matches neither course of the reply. The single request counted below is my_courses
    // itself, so nothing is loaded for an unknown id.
    auto *page = f.open(new MyCourseDetailPage(99));
    QVERIFY(page->findChild<QWidget *>("myCourseNotFound"));
    QCOMPARE(f.server.requests().size(), 1);
}

// Announcements are an optional part of the page: their HTTP 500 only removes the cards, while the
// homework row stays and the loader shows content, not an error.
void MyCourseDetailTest::failingAnnouncementsKeepTheHomework()
{
    CoursesFixture f;
    f.signIn();
    f.server.on("my_courses", Reply::ok(mine("accepted")));
    f.server.on("homework_list", Reply::ok(QJsonArray { QJsonObject { { "id", 1 }, { "title", "Lesen 1" } } }));
    f.server.on("course_announcements", Reply::fail("broken", 500));
    auto *page = f.open(new MyCourseDetailPage(5));
    QCOMPARE(page->loader()->showing(), LoaderView::Showing::content);
    QCOMPARE(page->findChildren<QWidget *>("homeworkRow").size(), 1);
    QVERIFY(!page->findChild<QWidget *>("announcementCard"));
    QCOMPARE(f.server.last("homework_list").queryValue("course_id"), QStringLiteral("5"));
}

void MyCourseDetailTest::dates_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    // Only the date part of the 19 characters is shown; the time is dropped.
    QTest::newRow("19 characters") << "en"
                                   << "2024-05-01 10:00:00"
                                   << "1 May 2024";
    // Persian uses the solar calendar and its own digits: 1 May 2024 is the 12th day of the 2nd
    // month of 1403.
    QTest::newRow("Persian: the solar date") << "fa"
                                    << "2024-05-01 10:00:00" << QStringLiteral("۱۴۰۳/۰۲/۱۲");
    QTest::newRow("German") << "de"
                            << "2024-05-01" << "01.05.2024";
    QTest::newRow("exactly 10") << "en"
                                << "2024-05-01"
                                << "1 May 2024";
    // Long enough, but month 13 and day 45 do not exist, so the result is empty.
    QTest::newRow("no date") << "en"
                             << "2024-13-45"
                             << "";
    // Readable to a person, but with 8 characters it is shorter than the 10 of a full date and
    // gives an empty text.
    QTest::newRow("under 10") << "en"
                              << "2024-5-1"
                              << "";
}

void MyCourseDetailTest::dates()
{
    QFETCH(QString, lang);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    // The fixture sets the row's language, so it has to exist before the date is formatted.
    CoursesFixture f(lang);
    QCOMPARE(courseDateText(text), shown);
}

void MyCourseDetailTest::skillPill_data()
{
    QTest::addColumn<QString>("skill");
    QTest::addColumn<QString>("shown"); // "" = no pill
    // The umlaut spelling and "hoeren" further down lead to the same text.
    QTest::newRow("hören") << QStringLiteral("hören") << textFor("course_skill_hoeren");
    QTest::newRow("sprechen") << "sprechen" << textFor("course_skill_sprechen");
    // A skill the app has no text for shows a neutral label, never the raw key.
    QTest::newRow("grammatik: neutral label") << "grammatik" << textFor("wf_pos_other");
    QTest::newRow("hoeren as in the keys") << "hoeren" << textFor("course_skill_hoeren");
    // Blanks and capitals are ignored: " Schreiben " is looked up as "schreiben".
    QTest::newRow("capital and blanks") << " Schreiben " << textFor("course_skill_schreiben");
    // "general" and an empty skill say nothing useful about a homework, so no pill is made at all.
    QTest::newRow("general") << "general"
                             << "";
    QTest::newRow("empty") << ""
                           << "";
}

void MyCourseDetailTest::skillPill()
{
    QFETCH(QString, skill);
    QFETCH(QString, shown);
    CoursesFixture f;
    // The pill has no parent here, so the scoped pointer deletes it, even when a failed comparison
    // leaves the function early.
    QScopedPointer<StatPill> pill(courseSkillPill(skill));
    QCOMPARE(bool(pill), !shown.isEmpty());
    if (pill)
        QCOMPARE(pill->text(), shown);
}

void MyCourseDetailTest::statusPill_data()
{
    const Palette &pal = appPalette();
    QTest::addColumn<QJsonObject>("homework");
    QTest::addColumn<QString>("text"); // "" = none
    QTest::addColumn<QColor>("colour");
    // my_passed decides between failed and passed, not the height of the score: 72 per cent is
    // shown as failed.
    QTest::newRow("quiz 72 failed") << QJsonObject { { "quiz", QJsonObject {} }, { "my_best_score_percent", 72 },
        { "my_passed", false } } << QStringLiteral("72% ") + textFor("course_hw_failed")
                                    << pal.danger2;
    // The score may come as text; "90" gives the same label as the number would.
    QTest::newRow("quiz passed") << QJsonObject { { "quiz", QJsonObject {} }, { "my_best_score_percent", "90" },
        { "my_passed", true } } << QStringLiteral("90% ") + textFor("course_hw_passed")
                                 << pal.success;
    QTest::newRow("quiz without score") << QJsonObject { { "quiz", QJsonObject {} } } << "" << QColor();
    QTest::newRow("writing submitted") << QJsonObject { { "exam", QJsonObject { { "exam_type", "writing" } } },
        { "my_exam_status", "submitted" } }
                                       << textFor("course_hw_awaiting") << pal.gold;
    // A reading exam shows its score even with the status "submitted", where writing shows that it
    // awaits a result. With my_passed missing, 50 per cent counts as failed.
    QTest::newRow("reading exam shows the score")
        << QJsonObject { { "exam", QJsonObject { { "exam_type", "lesen" } } }, { "my_exam_status", "submitted" },
               { "my_best_score_percent", 50 } }
        << QStringLiteral("50% ") + textFor("course_hw_failed") << pal.danger2;
    QTest::newRow("open sprechen reviewed")
        << QJsonObject { { "skill", "sprechen" }, { "my_open_submission", QJsonObject { { "status", "reviewed" } } } }
        << textFor("course_hw_reviewed") << pal.success;
    // The skill "lesen" takes no open answer, so a reviewed submission is ignored.
    QTest::newRow("open lesen none") << QJsonObject { { "skill", "lesen" },
        { "my_open_submission", QJsonObject { { "status", "reviewed" } } } }
                                     << "" << QColor();
    // A submission that is text instead of an object is treated as none and must not cause an
    // error.
    QTest::newRow("open schreiben not a map")
        << QJsonObject { { "skill", "schreiben" }, { "my_open_submission", "x" } } << "" << QColor();
}

void MyCourseDetailTest::statusPill()
{
    QFETCH(QJsonObject, homework);
    QFETCH(QString, text);
    QFETCH(QColor, colour);
    CoursesFixture f;
    QScopedPointer<StatPill> pill(homeworkStatusPill(homework));
    QCOMPARE(bool(pill), !text.isEmpty());
    // Rows without a pill end here, so their empty QColor is never compared.
    if (!pill)
        return;
    QCOMPARE(pill->text(), text);
    QCOMPARE(pill->color(), colour);
}

QV_TEST(MyCourseDetailTest)
#include "my_course_detail_test.moc"
