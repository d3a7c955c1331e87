// The course's homework tab (cards, editing, deleting, analytics) and the homework form against
// the fake server.
#include "support/qv_test.h"
#include "teacher/course_homework_tab.h"
#include "teacher/dash_controls.h"
#include "teacher/homework_create_page.h"
#include "teacher/open_review_button.h"
#include "teacher/teacher_fixture.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"
#include "ui/texts/text_lookup.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <ctime>

using namespace teachertest;

namespace {

// Sets TZ for one test and puts the old value back.
class ZoneScope {
public:
    // Both members are filled before the body runs, so they hold the state from before qputenv().
    explicit ZoneScope(const QByteArray &zone) : m_old(qgetenv("TZ")), m_had(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        // The C library may keep using the zone it read earlier; tzset() makes it read TZ again.
        tzset();
    }
    ~ZoneScope()
    {
        // Unset and empty TZ do not mean the same thing: an unset one falls back to the system's
        // zone. A variable that was not there is therefore removed and not set to an empty string.
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray m_old;
    // Needed besides m_old, since qgetenv() gives an empty array both for an unset and for an
    // empty variable.
    bool m_had;
};

// attempts and best are plain JSON values, so a row can send "2" as text or 0 as a number. Passing
// QJsonValue::Undefined as best leaves the score out altogether, as for a student who has not
// tried yet.
QJsonObject quizResult(int student, const QString &name, QJsonValue attempts, QJsonValue best, bool passed)
{
    QJsonObject r {{"student_id", student}, {"name", name}, {"attempts_used", attempts}, {"passed", passed}};
    if (!best.isUndefined())
        r.insert("best_score_percent", best);
    return r;
}

// Sets the list answer, shows the tab and waits for its first load. Test bodies therefore start
// with homework filled and one homework_list request already counted, which is why a reload shows
// up as a count of 2.
struct TabEnv : TeacherEnv {
    explicit TabEnv(const QJsonArray &homework, const QString &lang = QStringLiteral("en")) : TeacherEnv(QStringLiteral("teacher"), lang)
    {
        api.server.on(QStringLiteral("homework_list"), Reply::ok(homework));
        tab = new CourseHomeworkTab(courseMap(12));
        stack->push(tab);
        QTRY_VERIFY(tab->state()->homework.has_value());
    }
    // findChildren() also returns hidden widgets, so cards that are no longer shown have to be
    // filtered out.
    QList<QWidget *> cards() const
    {
        QList<QWidget *> out;
        for (QWidget *w : tab->findChildren<QWidget *>(QStringLiteral("homeworkCard")))
            if (w->isVisible())
                out << w;
        return out;
    }
    // Finds the card by its homeworkId property, whether it is in its normal or its editing form,
    // and gives null when none is visible. Tests look the card up again after each change and do
    // not keep the pointer, as a change may replace the widget.
    QWidget *card(qint64 id) const
    {
        for (QWidget *w : tab->findChildren<QWidget *>())
            if ((w->objectName() == QLatin1String("homeworkCard") || w->objectName() == QLatin1String("homeworkEditCard"))
                && w->isVisible() && w->property("homeworkId").toLongLong() == id)
                return w;
        return nullptr;
    }
    CourseHomeworkTab *tab = nullptr;
};

// Gives one "objectName=text" entry per pill in findChildren() order, so comparing the list checks
// which pills exist, what they say and their order, and also that there are no others.
QStringList pillTexts(QWidget *w)
{
    QStringList out;
    for (StatPill *p : w->findChildren<StatPill *>())
        out << p->objectName() + QLatin1Char('=') + p->text();
    return out;
}

} // namespace

// Slots ending in _data supply the rows for the slot of the same name. Tests that need the server
// build their own environment, so answers and request counts do not carry over from one test or
// row to the next.
class HomeworkTabTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cardParts_data();
    void cardParts();
    void resultsShownAPageAtATime_data();
    void resultsShownAPageAtATime();
    void editFormStartsFromItem_data();
    void editFormStartsFromItem();
    void shortTitleRefused();
    void clearedFieldsSentEmpty();
    void dateAloneShownAsWritten_data();
    void dateAloneShownAsWritten();
    void twoSavesKeepTheirButtons();
    void deleteAfterConfirm();
    void createClosedWithoutResultReloadsNothing();
    void failedLoadShowsRetry();
    void analytics();
    void analyticsFailureRetriesOnUnfold();
    void scoreColorBands_data();
    void scoreColorBands();
    void createBody_data();
    void createBody();
    void createWithoutDataStillCloses();
};

// Each row is one homework item and what its card must hold. Neighbouring rows often differ in one
// field only, so a failing row points at the field that was misread.
void HomeworkTabTest::cardParts_data()
{
    QTest::addColumn<QJsonObject>("item");
    QTest::addColumn<QStringList>("pills");
    QTest::addColumn<bool>("reviewButton");
    QTest::addColumn<int>("examRows");
    QTest::addColumn<int>("quizRows");
    QTest::addColumn<bool>("noStudents");
    QTest::newRow("general, no pill") << QJsonObject {{"id", 1}, {"title", "Lesen"}, {"skill", "general"}} << QStringList()
                                      << false << 0 << 0 << false;
    QTest::newRow("hoeren pill") << QJsonObject {{"id", 1}, {"title", "Hören"}, {"skill", "hoeren"}}
                                 << QStringList {"skillPill=hw_skill_hoeren"} << false << 0 << 0 << false;
    // A missing is_visible counts as visible. Only the explicit false in the next row brings the
    // scheduled pill.
    QTest::newRow("is_visible absent") << QJsonObject {{"id", 1}, {"title", "A"}} << QStringList() << false << 0 << 0 << false;
    QTest::newRow("is_visible false") << QJsonObject {{"id", 1}, {"title", "A"}, {"is_visible", false}}
                                      << QStringList {"scheduledPill=teacher_dash_hw_scheduled_badge"} << false
                                      << 0 << 0 << false;
    // A speaking homework without an exam offers the review button. With an exam, as in the next
    // row, the button gives way to one row per student.
    QTest::newRow("open sprechen") << QJsonObject {{"id", 1}, {"title", "Sprechen"}, {"skill", "sprechen"}}
                                   << QStringList {"skillPill=hw_skill_sprechen"} << true << 0 << 0 << false;
    // The third student has user_name in place of name and no status. That entry still makes a
    // row, so there are three rows but only two review pills; its state is a plain label, checked
    // at the end of cardParts().
    QTest::newRow("sprechen exam with review rows")
        << QJsonObject {{"id", 1}, {"title", "Prüfung"}, {"skill", "sprechen"},
               {"exam", QJsonObject {{"exam_type", "sprechen"}, {"task_count", 3}}},
               {"student_results", QJsonArray {QJsonObject {{"student_id", 4}, {"name", "Ali"}, {"status", "reviewed"}},
                                       QJsonObject {{"student_id", 5}, {"name", "Sara"}, {"status", "submitted"}},
                                       QJsonObject {{"student_id", 6}, {"user_name", "Reza"}}}}}
        << QStringList {"skillPill=hw_skill_sprechen", "examPill=teacher_dash_hw_exam_badge+ · 3",
               "reviewState=teacher_dash_hw_review_reviewed_badge",
               "reviewState=teacher_dash_hw_review_submitted_badge"}
        << false << 3 << 0 << false;
    // An empty result list shows the no-students caption, while a missing list, as in the next
    // row, shows nothing. The two cases must not be merged.
    QTest::newRow("quiz, empty results") << QJsonObject {{"id", 1}, {"title", "Quiz"}, {"quiz", QJsonObject()},
                                                {"student_results", QJsonArray()}}
                                         << QStringList {"quizPill=teacher_dash_hw_quiz_badge"} << false << 0
                                         << 0 << true;
    QTest::newRow("quiz, results absent") << QJsonObject {{"id", 1}, {"title", "Quiz"}, {"quiz", QJsonObject()}}
                                          << QStringList {"quizPill=teacher_dash_hw_quiz_badge"} << false << 0
                                          << 0 << false;
    // The attempts come once as the text "2" and once as the number 0, and both must be read. Sara
    // has no best score, so only one score pill is expected for two rows.
    QTest::newRow("quiz results")
        << QJsonObject {{"id", 1}, {"title", "Quiz"}, {"quiz", QJsonObject()},
               {"student_results", QJsonArray {quizResult(4, "Ali", "2", 80, true), quizResult(5, "Sara", 0, QJsonValue::Undefined, false)}}}
        << QStringList {"quizPill=teacher_dash_hw_quiz_badge",
               "bestScore=80% +teacher_dash_hw_quiz_passed"}
        << false << 0 << 2 << false;
}

void HomeworkTabTest::cardParts()
{
    QFETCH(QJsonObject, item);
    QFETCH(QStringList, pills);
    QFETCH(bool, reviewButton);
    QFETCH(int, examRows);
    QFETCH(int, quizRows);
    QFETCH(bool, noStudents);
    TabEnv env({item});
    // The tab has its data by now, but the card may not be visible yet, so the size is tried until
    // it fits.
    QTRY_COMPARE(env.cards().size(), 1);
    QWidget *card = env.cards().first();
    // Each expected pill is "name=key", "name=key+suffix" or "name=prefix+key".
    QStringList expected;
    // Translates the key part of each entry in the current language.
    // "examPill=teacher_dash_hw_exam_badge+ · 3" splits at the plus sign into a key and " · 3",
    // and the translated badge is followed by " · 3".
    for (const QString &pill : pills) {
        const QString name = pill.section(QLatin1Char('='), 0, 0);
        const QString rest = pill.section(QLatin1Char('='), 1);
        const QString before = rest.section(QLatin1Char('+'), 0, 0);
        const QString after = rest.section(QLatin1Char('+'), 1);
        // A first part ending in a space is literal text, with the key after the plus sign: "80%
        // +teacher_dash_hw_quiz_passed" gives "80% " and then the translation. Keys hold no
        // spaces, so the two forms cannot be confused.
        if (before.endsWith(QLatin1Char(' ')) && !after.isEmpty())
            expected << name + QLatin1Char('=') + before + trWeb(after);
        else
            expected << name + QLatin1Char('=') + trWeb(before) + after;
    }
    QCOMPARE(pillTexts(card), expected);
    QCOMPARE(card->findChild<OpenReviewButton *>() != nullptr, reviewButton);
    QCOMPARE(card->findChildren<QWidget *>(QStringLiteral("examReviewRow")).size(), examRows);
    QCOMPARE(card->findChildren<QWidget *>(QStringLiteral("quizResultRow")).size(), quizRows);
    QCOMPARE(card->findChild<QLabel *>(QStringLiteral("quizNoStudents")) != nullptr, noStudents);
    // Two quiz rows occur only in "quiz results". Sara's 0 attempts must show as "0×" together
    // with the not-attempted label.
    if (quizRows == 2) {
        const auto attempts = card->findChildren<QLabel *>(QStringLiteral("attemptsUsed"));
        QCOMPARE(attempts.at(0)->text(), QStringLiteral("2×"));
        QCOMPARE(attempts.at(1)->text(), QStringLiteral("0×"));
        QVERIFY(card->findChild<QLabel *>(QStringLiteral("notAttempted")));
    }
    // Three exam rows occur only in the speaking exam case, where the last student has no status
    // and must read as not submitted.
    if (examRows == 3)
        QCOMPARE(card->findChildren<QLabel *>(QStringLiteral("reviewState")).last()->text(),
            trWeb("teacher_dash_hw_review_not_submitted"));
}

// shownAfterEachTap begins with the count before any tap and ends with the total. With pages of
// 40, 95 results give 40, 80 and 95.
void HomeworkTabTest::resultsShownAPageAtATime_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("total");
    QTest::addColumn<QString>("rowName");
    QTest::addColumn<QList<int>>("shownAfterEachTap");
    // Exactly one full page must not bring up a button that would have nothing to add.
    QTest::newRow("quiz, one page exactly") << "quiz" << 40 << "quizResultRow" << QList<int> {40};
    QTest::newRow("quiz, three pages") << "quiz" << 95 << "quizResultRow" << QList<int> {40, 80, 95};
    QTest::newRow("speaking exam, a page and a bit") << "sprechen" << 41 << "examReviewRow" << QList<int> {40, 41};
}

void HomeworkTabTest::resultsShownAPageAtATime()
{
    QFETCH(QString, kind);
    QFETCH(int, total);
    QFETCH(QString, rowName);
    QFETCH(QList<int>, shownAfterEachTap);
    QJsonArray results;
    for (int i = 0; i < total; ++i) {
        // Each result has both quiz fields and a review status, so the same list serves the quiz
        // and the speaking exam.
        QJsonObject r = quizResult(100 + i, QStringLiteral("Student %1").arg(i), 1, 50, true);
        r.insert("status", "submitted");
        results.append(r);
    }
    QJsonObject item {{"id", 1}, {"title", "Hausaufgabe"}, {"student_results", results}};
    if (kind == QLatin1String("quiz"))
        item.insert("quiz", QJsonObject());
    else
        item.insert("exam", QJsonObject {{"exam_type", kind}, {"task_count", 2}});
    // A second card keeps its own page whatever the first shows.
    QJsonObject other {{"id", 2}, {"title", "Andere"}, {"quiz", QJsonObject()}, {"student_results", results}};
    TabEnv env({item, other});
    QTRY_COMPARE(env.cards().size(), 2);
    // Settles the layouts and looks the card up anew on every call, since QTRY_COMPARE calls it
    // repeatedly while the card changes. A missing card gives -1, which matches no expected count
    // and so fails the comparison.
    const auto rowsOf = [&](qint64 id) {
        qvtest::settleEventsAndLayouts();
        QWidget *card = env.card(id);
        return card ? int(card->findChildren<QWidget *>(rowName).size()) : -1;
    };
    // Null stands for a missing card as well as for a missing button. The loop calls it only after
    // rowsOf(1) matched, so the card is known to be there.
    const auto moreOf = [&](qint64 id) -> AppButton * {
        QWidget *card = env.card(id);
        return card ? card->findChild<AppButton *>(QStringLiteral("resultsShowMore")) : nullptr;
    };
    // For 95 results: 40 rows and "(55)", a tap, 80 rows and "(15)", a tap, then 95 rows and no
    // button.
    for (int step = 0; step < shownAfterEachTap.size(); ++step) {
        const int shown = shownAfterEachTap.at(step);
        QTRY_COMPARE(rowsOf(1), shown);
        // The first rows stay the first students, in the server's order.
        QCOMPARE(env.card(1)->findChildren<ClampedText *>(QStringLiteral("studentName")).first()->text(),
            QStringLiteral("Student 0"));
        AppButton *more = moreOf(1);
        if (shown == total) {
            QVERIFY(!more);
            break;
        }
        QVERIFY(more);
        // The number is everything still hidden, not the size of the next page: with 40 of 95
        // shown it says 55, although a tap adds only 40.
        QCOMPARE(more->text(), textFor(QStringLiteral("qr_more")) + QStringLiteral(" (%1)").arg(total - shown));
        more->click();
    }
    // The second card was never tapped, so it still has its first page: 40 of 95, or 40 of 41
    // while the first card already shows all 41.
    QCOMPARE(int(env.card(2)->findChildren<QWidget *>(QStringLiteral("quizResultRow")).size()), std::min(total, 40));
}

// A due date with a time keeps only its day. "2025-4-1" lacks the leading zeros and leaves the
// date field empty.
void HomeworkTabTest::editFormStartsFromItem_data()
{
    QTest::addColumn<QString>("dueAt");
    QTest::addColumn<QString>("dueDate");
    QTest::newRow("date and time") << "2025-04-10 23:59:00" << "2025-04-10";
    QTest::newRow("short") << "2025-4-1" << "";
}

void HomeworkTabTest::editFormStartsFromItem()
{
    QFETCH(QString, dueAt);
    QFETCH(QString, dueDate);
    TabEnv env({QJsonObject {{"id", 3}, {"title", "Brief"}, {"due_at", dueAt}, {"description", "Schreib einen Brief"}}});
    env.tab->state()->startEdit(env.tab->state()->homework->first());
    // The edit form takes the place of the card under the same id, so waiting for the other object
    // name shows that the change has happened.
    QTRY_VERIFY(env.card(3) && env.card(3)->objectName() == QLatin1String("homeworkEditCard"));
    QCOMPARE(env.tab->state()->dueDate, dueDate);
    QCOMPARE(env.tab->state()->title, QStringLiteral("Brief"));
    auto *field = env.card(3)->findChild<DashDateField *>(QStringLiteral("editDueField"));
    QVERIFY(field);
    // An empty date has nothing to clear, so the clear button must appear only with a date.
    QCOMPARE(field->hasClearButton(), !dueDate.isEmpty());
}

// "  ab " is long enough only with its spaces; trimmed, it has two characters and is refused. The
// item must stay in editing so that the typed text is not lost. The create form draws the same
// line, see createBody_data().
void HomeworkTabTest::shortTitleRefused()
{
    TabEnv env({QJsonObject {{"id", 3}, {"title", "Brief"}}});
    CourseHomeworkTabState *s = env.tab->state();
    s->startEdit(s->homework->first());
    s->title = QStringLiteral("  ab ");
    auto saving = s->saveEdit();
    QTRY_COMPARE(toastText(&env.window), trWeb("teacher_dash_toast_enter_homework_title"));
    // Checked once the toast is up, when saveEdit() has already made its decision.
    QCOMPARE(env.api.server.count("homework_update"), 0);
    QCOMPARE(s->editId, std::optional<qint64>(3));
}

// Tells a field that was emptied from one that was empty all along. The server must hear about the
// first in order to drop the old value, while the second is left out of the request.
void HomeworkTabTest::clearedFieldsSentEmpty()
{
    TabEnv env({QJsonObject {{"id", 3}, {"title", "Brief"}, {"description", "Alt"}, {"due_at", "2025-04-10"},
                    {"visible_at", "2025-04-01 08:00:00"}},
        QJsonObject {{"id", 4}, {"title", "Leer"}}});
    env.api.server.on("homework_update", Reply::ok(QJsonObject {{"ok", true}}));
    CourseHomeworkTabState *s = env.tab->state();
    s->startEdit(s->homework->at(0));
    // Spaces alone count as an empty description and are sent as an empty string.
    s->description = QStringLiteral("   ");
    s->dueDate.clear();
    s->visibleFrom.reset();
    auto saving = s->saveEdit();
    QTRY_COMPARE(env.api.server.count("homework_update"), 1);
    QJsonObject body = env.api.server.last("homework_update").json();
    QCOMPARE(env.api.server.last("homework_update").queryValue("teacher_id"), QStringLiteral("7"));
    QCOMPARE(body.value("homework_id"), QJsonValue(3));
    QCOMPARE(body.value("description"), QJsonValue(QString()));
    QCOMPARE(body.value("due_at"), QJsonValue(QString()));
    // A cleared visible_at is sent as JSON null, unlike the two texts above. The key has to be
    // present, since leaving it out is how an untouched empty field is sent.
    QVERIFY(body.contains("visible_at") && body.value("visible_at").isNull());
    // Both edits use the same state object, so the first must be closed before the second begins.
    QTRY_VERIFY(!s->editId);
    // Empty from the start: left out.
    s->startEdit(s->homework->at(1));
    auto savingAgain = s->saveEdit();
    QTRY_COMPARE(env.api.server.count("homework_update"), 2);
    body = env.api.server.last("homework_update").json();
    // QJsonObject::keys() returns sorted names, so the expected list has to be alphabetical.
    QCOMPARE(body.keys(), (QStringList {"homework_id", "title"}));
}

// A bare day is a calendar date and must not move with the time zone, while a date with a time is
// a moment and does. Text that is no date at all, such as "soon", gives an empty string.
void HomeworkTabTest::dateAloneShownAsWritten_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("dueAt");
    QTest::addColumn<QString>("shown");
    QTest::newRow("a day, English") << "en" << "2025-03-01" << "1 Mar 2025";
    // 23:00 at +03:30 is 04:30 the next day in Tokyo.
    QTest::newRow("a moment, the next day in Tokyo") << "en" << "2025-03-01 23:00:00" << "2 Mar 2025";
    QTest::newRow("a day, German") << "de" << "2025-03-01" << "01.03.2025";
    QTest::newRow("a day, Persian: the solar date") << "fa" << "2025-03-01" << QStringLiteral("۱۴۰۳/۱۲/۱۱");
    QTest::newRow("no date") << "en" << "soon" << "";
}

void HomeworkTabTest::dateAloneShownAsWritten()
{
    QFETCH(QString, lang);
    QFETCH(QString, dueAt);
    QFETCH(QString, shown);
    // Declared before the environment, so the zone is in force while the tab is built and is put
    // back only after the tab is gone.
    ZoneScope zone("Asia/Tokyo");
    TabEnv env({QJsonObject {{"id", 3}, {"title", "Brief"}, {"due_at", dueAt}}}, lang);
    QCOMPARE(homeworkDueDateText(dueAt), shown);
    QTRY_COMPARE(env.cards().size(), 1);
    auto *due = env.cards().first()->findChild<QLabel *>("homeworkDue");
    // A missing label counts as empty text, so the "no date" row demands that no label is there,
    // and the others demand the translated prefix, a space and the date.
    QCOMPARE(due ? due->text() : QString(), shown.isEmpty() ? QString() : trWeb("teacher_dash_due_prefix") + u' ' + shown);
}

// Runs two deletions at once. Each must keep its own busy mark until its own answer comes; with
// one shared mark, the second deletion would take over the first one's and free its button too
// early.
void HomeworkTabTest::twoSavesKeepTheirButtons()
{
    TabEnv env({QJsonObject {{"id", 3}, {"title", "Brief"}}, QJsonObject {{"id", 4}, {"title", "Karte"}}});
    // The answers are held back, so both requests are still open when the buttons are checked.
    env.api.server.on("homework_delete", Reply::ok(QJsonObject {{"ok", true}}).heldBack());
    CourseHomeworkTabState *s = env.tab->state();
    auto first = s->deleteHomework(3);
    click(ModalOverlay::openOn(&env.window).first()->findChild<QWidget *>(QStringLiteral("confirm")));
    // The first request must have reached the server before the second deletion starts, so that
    // the two really overlap.
    QTRY_COMPARE(env.api.server.count("homework_delete"), 1);
    auto second = s->deleteHomework(4);
    QTRY_VERIFY(!ModalOverlay::openOn(&env.window).isEmpty());
    click(ModalOverlay::openOn(&env.window).first()->findChild<QWidget *>(QStringLiteral("confirm")));
    QTRY_COMPARE(env.api.server.count("homework_delete"), 2);
    QVERIFY(s->isBusy("del", 3));
    QVERIFY(s->isBusy("del", 4));
    QVERIFY(!env.card(3)->findChild<QWidget *>("deleteHomework")->isEnabled());
    QVERIFY(!env.card(4)->findChild<QWidget *>("deleteHomework")->isEnabled());
    // Both held answers go out here; a count of 2 confirms that neither had been answered earlier.
    QCOMPARE(env.api.server.releaseHeld(), 2);
    QTRY_VERIFY(s->busyKeys.isEmpty());
}

// Deleting sends the request only after the dialog is confirmed and then loads the list again.
void HomeworkTabTest::deleteAfterConfirm()
{
    TabEnv env({QJsonObject {{"id", 3}, {"title", "Brief"}}});
    env.api.server.on("homework_delete", Reply::ok(QJsonObject {{"ok", true}}));
    auto deleting = env.tab->state()->deleteHomework(3);
    QTRY_VERIFY(!ModalOverlay::openOn(&env.window).isEmpty());
    click(ModalOverlay::openOn(&env.window).first()->findChild<QWidget *>(QStringLiteral("confirm")));
    // The second list request comes after the deletion, so once it is counted the delete request
    // can be read without a further wait.
    QTRY_COMPARE(env.api.server.count("homework_list"), 2);
    QCOMPARE(env.api.server.last("homework_delete").json().value("homework_id"), QJsonValue(3));
    QCOMPARE(env.api.server.last("homework_delete").queryValue("teacher_id"), QStringLiteral("7"));
    // The teacher's id goes with the delete request but not with the list request.
    QVERIFY(!env.api.server.last("homework_list").query.hasQueryItem("teacher_id"));
}

// Leaving the form without creating anything must not cost a reload.
// createWithoutDataStillCloses() covers the opposite case.
void HomeworkTabTest::createClosedWithoutResultReloadsNothing()
{
    TabEnv env({});
    auto adding = env.tab->state()->addHomework();
    QTRY_VERIFY(qobject_cast<HomeworkCreatePage *>(env.stack->currentWidget()));
    env.stack->pop();
    QTRY_COMPARE(env.stack->currentWidget(), static_cast<QWidget *>(env.tab));
    // Gives a reload that had just started the time to reach the server; counting at once could
    // miss it.
    QVERIFY(env.api.server.waitDelivered());
    QCOMPARE(env.api.server.count("homework_list"), 1);
}

void HomeworkTabTest::failedLoadShowsRetry()
{
    // Uses the plain fixture, because TabEnv sets a good list answer and waits for it, and here
    // the first load has to fail.
    TeacherEnv env;
    // The queued answer is used up by the first request; the standing one set below serves the
    // requests after it.
    env.api.server.enqueue("homework_list", Reply::fail("down", 500));
    env.api.server.on("homework_list", Reply::ok(QJsonArray {QJsonObject {{"id", 1}, {"title", "Brief"}}}));
    auto *tab = new CourseHomeworkTab(courseMap(12));
    env.stack->push(tab);
    QTRY_VERIFY(tab->findChild<ErrorView *>("homeworkError"));
    // Calls load() itself, without pressing a button. The earlier failure must not stop the list
    // from being filled.
    auto again = tab->state()->load();
    QTRY_VERIFY(tab->state()->homework.has_value());
    QCOMPARE(tab->state()->homework->size(), 1);
}

// Follows the analytics section through loading, choosing and unchoosing a student, folding, and
// an answer without homework. Some numbers are sent as text, such as "3" and "70", and must be
// shown like real numbers.
void HomeworkTabTest::analytics()
{
    TabEnv env({});
    const QJsonObject data {{"homeworks", QJsonArray {QJsonObject {{"title", "Quiz 1"}, {"passed_count", "3"}, {"attempted_count", 5},
                                                          {"avg_score_percent", 72.5}},
                                              QJsonObject {{"title", "Quiz 2"}, {"passed_count", 0}, {"attempted_count", 0}}}},
        {"by_category", QJsonArray {QJsonObject {{"name", "Artikel"}, {"name_en", "Articles"}, {"avg_score_percent", 40}}}},
        {"students", QJsonArray {QJsonObject {{"student_id", 41}, {"name", "Ali"}, {"overall_avg_score_percent", 85},
                                     {"by_homework", QJsonArray {QJsonObject {{"title", "Quiz 1"}, {"best_score_percent", "70"}, {"passed", true}}}}},
                     QJsonObject {{"student_id", 42}, {"name", "Sara"}}}}};
    env.api.server.on("course_homework_analytics", Reply::ok(data));
    CourseHomeworkTabState *s = env.tab->state();
    auto opening = s->toggleAnalytics();
    QTRY_VERIFY(s->analytics.has_value());
    QCOMPARE(env.api.server.last("course_homework_analytics").queryValue("teacher_id"), QStringLiteral("7"));
    const auto bars = env.tab->findChildren<PercentBar *>("analyticsHomeworkBar");
    QCOMPARE(bars.size(), 2);
    // Nobody has tried Quiz 2 and it has no average, so its bar shows a dash; 0% would look like a
    // bad result.
    QCOMPARE(bars.at(1)->text(), QStringLiteral("—"));
    QCOMPARE(env.tab->findChildren<QLabel *>("analyticsPassed").first()->text(), "3/5 " + trWeb("teacher_dash_hw_quiz_passed"));
    QVERIFY(!env.tab->findChild<QWidget *>("studentDetails"));
    s->selectStudent(41);
    QTRY_VERIFY(env.tab->findChild<QWidget *>("studentDetails"));
    auto *pill = env.tab->findChild<StatPill *>("studentHomeworkPill");
    QCOMPARE(pill->text(), QStringLiteral("Quiz 1: 70%"));
    QCOMPARE(env.tab->findChild<QLabel *>("overallAverage")->text(), QStringLiteral("85%"));
    // Choosing the same student a second time takes the choice back and removes the details.
    s->selectStudent(41);
    QVERIFY(!s->selectedStudentId);
    QTRY_VERIFY(!env.tab->findChild<QWidget *>("studentDetails"));
    // Folding and unfolding again keeps the data without asking again.
    auto folding = s->toggleAnalytics();
    auto unfolding = s->toggleAnalytics();
    // Gives an unwanted second request time to arrive, so that the count of 1 below means
    // something.
    QVERIFY(env.api.server.waitDelivered());
    QCOMPARE(env.api.server.count("course_homework_analytics"), 1);

    // No homework items: only the no-data caption.
    env.api.server.on("course_homework_analytics", Reply::ok(QJsonObject {{"homeworks", QJsonArray()}, {"students", data.value("students")}}));
    // Dropping the data is what makes the next unfolding ask the server again.
    s->analytics.reset();
    // The section is still unfolded here, so the first call folds it and the second unfolds it and
    // loads.
    auto again = s->toggleAnalytics();
    auto again2 = s->toggleAnalytics();
    QTRY_VERIFY(env.tab->findChild<QLabel *>("analyticsNoData"));
    QVERIFY(env.tab->findChildren<QWidget *>("analyticsStudent").isEmpty());
}

// A failed load is not kept the way loaded data is in analytics(): folding and unfolding asks
// again, which gives two requests in all.
void HomeworkTabTest::analyticsFailureRetriesOnUnfold()
{
    TabEnv env({});
    env.api.server.enqueue("course_homework_analytics", Reply::fail("down", 500));
    env.api.server.on("course_homework_analytics", Reply::ok(QJsonObject {{"homeworks", QJsonArray()}}));
    CourseHomeworkTabState *s = env.tab->state();
    auto opening = s->toggleAnalytics();
    QTRY_VERIFY(env.tab->findChild<QLabel *>("analyticsFailed"));
    auto folding = s->toggleAnalytics();
    auto unfolding = s->toggleAnalytics();
    QTRY_VERIFY(env.tab->findChild<QLabel *>("analyticsNoData"));
    QCOMPARE(env.api.server.count("course_homework_analytics"), 2);
}

// 85 and 84 lie on the two sides of a band's edge, so the higher colour has to begin at 85 itself.
void HomeworkTabTest::scoreColorBands_data()
{
    QTest::addColumn<double>("percent");
    QTest::addColumn<QString>("colour");
    QTest::newRow("85") << 85.0 << "#58cc02";
    QTest::newRow("84") << 84.0 << "#a3e635";
    QTest::newRow("24") << 24.0 << "#fb7185";
}

void HomeworkTabTest::scoreColorBands()
{
    QFETCH(double, percent);
    QFETCH(QString, colour);
    QCOMPARE(scoreColor(percent).name(), colour);
    // The text colour and the bar must agree, so that a score does not appear in two colours on
    // one page.
    QCOMPARE(scoreColor(percent), PercentBar::bandColor(percent));
}

// Each row gives the form's input, whether it may be sent, the exact set of keys and the time as
// sent. Exact keys matter because empty fields are to be left out, not sent as empty text.
void HomeworkTabTest::createBody_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QTime>("visibleAt");
    QTest::addColumn<bool>("sent");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("visibleText");
    QTest::newRow("two characters") << " ab " << "" << QByteArray("UTC") << QTime() << false << QStringList() << "";
    // "abc" is the shortest title accepted here. The description of spaces is dropped, while skill
    // and notify_email are sent although nobody touched them.
    QTest::newRow("three, general minimal") << " abc " << "   " << QByteArray("UTC") << QTime() << true
                                            << QStringList {"course_id", "title", "skill", "notify_email"} << "";
    // The sign in Etc zone names is reversed, so Etc/GMT-1 is one hour ahead of UTC. 10:00 there
    // is 09:00 UTC, which is 12:30 at +03:30, the offset visible_at is written in.
    QTest::newRow("10:00 at +01:00") << "Brief" << " Text " << QByteArray("Etc/GMT-1") << QTime(10, 0) << true
                                     << QStringList {"course_id", "title", "description", "skill", "visible_at", "notify_email"}
                                     << "2026-03-05 12:30:00";
    // 23:00 is 22:00 UTC and 01:30 at +03:30, so the day must move on from 5 to 6 March as well.
    QTest::newRow("23:00 at +01:00") << "Brief" << "" << QByteArray("Etc/GMT-1") << QTime(23, 0) << true
                                     << QStringList {"course_id", "title", "skill", "visible_at", "notify_email"}
                                     << "2026-03-06 01:30:00";
}

void HomeworkTabTest::createBody()
{
    QFETCH(QString, title);
    QFETCH(QString, description);
    QFETCH(QByteArray, zone);
    QFETCH(QTime, visibleAt);
    QFETCH(bool, sent);
    QFETCH(QStringList, keys);
    QFETCH(QString, visibleText);
    // Must be in force before the local time below is converted.
    ZoneScope tz(zone);
    TeacherEnv env;
    env.api.server.on("homework_create", Reply::ok(QJsonObject {{"id", 9}}));
    // A page underneath, so the form has something to return to when it closes.
    env.stack->push(new QWidget);
    auto *page = new HomeworkCreatePage(courseMap(12));
    env.stack->push(page);
    HomeworkCreatePageState *s = page->state();
    s->title = title;
    s->description = description;
    // The rows without a time pass a null QTime, which is invalid. visibleAt then stays as the
    // page made it and no visible_at key is expected.
    if (visibleAt.isValid())
        s->visibleAt = QDateTime(QDate(2026, 3, 5), visibleAt, Qt::LocalTime);
    // Turns null when the page is destroyed, so the end of the test can check that the form is
    // gone without touching a dead pointer.
    QPointer<HomeworkCreatePage> ref(page);
    click(page->findChild<AppButton *>("createAdd"));
    if (!sent) {
        QTRY_COMPARE(toastText(&env.window), trWeb("teacher_dash_toast_enter_homework_title"));
        QCOMPARE(env.api.server.count("homework_create"), 0);
        // Refused rows end here, since there is no request to look at.
        return;
    }
    QTRY_COMPARE(env.api.server.count("homework_create"), 1);
    const auto request = env.api.server.last("homework_create");
    QCOMPARE(request.queryValue("teacher_id"), QStringLiteral("7"));
    const QJsonObject body = request.json();
    QStringList bodyKeys = body.keys();
    QStringList expected = keys;
    // The rows list their keys in a readable order and the body gives them alphabetically, so both
    // are sorted before comparing.
    bodyKeys.sort();
    expected.sort();
    QCOMPARE(bodyKeys, expected);
    QCOMPARE(body.value("title").toString(), title.trimmed());
    if (!visibleText.isEmpty())
        QCOMPARE(body.value("visible_at").toString(), visibleText);
    QTRY_VERIFY(!ref);
}

// The answer reports success but carries no id of the new homework. The form must still close and
// the tab must still reload its list.
void HomeworkTabTest::createWithoutDataStillCloses()
{
    TeacherEnv env;
    env.api.server.on("homework_create", Reply::json(QJsonObject {{"success", true}}));
    env.api.server.on("homework_list", Reply::ok(QJsonArray()));
    auto *tab = new CourseHomeworkTab(courseMap(12));
    env.stack->push(tab);
    QTRY_VERIFY(tab->state()->homework.has_value());
    auto adding = tab->state()->addHomework();
    HomeworkCreatePage *page = nullptr;
    // The assignment stands inside the macro so that it is repeated on every try, and page is set
    // as soon as the form becomes the current page.
    QTRY_VERIFY((page = qobject_cast<HomeworkCreatePage *>(env.stack->currentWidget())));
    page->state()->title = QStringLiteral("Brief schreiben");
    click(page->findChild<AppButton *>("createAdd"));
    QTRY_COMPARE(env.stack->currentWidget(), static_cast<QWidget *>(tab));
    // One request from the first load and one after the creation. The form therefore tells the tab
    // about its success even without data to hand over.
    QTRY_COMPARE(env.api.server.count("homework_list"), 2);
    // A single click must create a single homework, even though the answer lacks its data.
    QCOMPARE(env.api.server.count("homework_create"), 1);
}

QV_TEST(HomeworkTabTest)
#include "homework_tab_test.moc"
