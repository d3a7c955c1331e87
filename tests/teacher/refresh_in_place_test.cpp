// A refresh of the roster, homework and course lists builds only the rows whose data changed, and
// the picker adds a further page without building the cards shown before.
#include "support/qv_test.h"

#include <functional>
#include "support/widget_steps.h"
#include "ui/kit/app_button.h"
#include "teacher/course_homework_tab.h"
#include "teacher/course_roster_tab.h"
#include "teacher/question_picker_page.h"
#include "teacher/teacher_courses_page.h"
#include "teacher/teacher_pages.h"
#include "teacher/teacher_fixture.h"
#include "ui/kit/cards.h"
#include "ui/kit/kept_rows.h"

#include <QJsonDocument>
#include <QLabel>
#include <QPointer>
#include <algorithm>
#include <functional>

using namespace teachertest;

namespace {

// student_id is 100 plus the number, the same rule as in the grade book's rows, so that the two
// replies describe the same learners: number 2 is student 102 in both.
QJsonObject member(int i, const QString &status = QStringLiteral("accepted"))
{
    return QJsonObject {{"enrollment_id", i}, {"student_id", 100 + i}, {"status", status},
        {"name", QStringLiteral("Learner %1").arg(i)}, {"level", "A2"}};
}

// Holds just the learner's id and attendance rate, the value these tests change to make a row
// differ.
QJsonObject bookRow(int i, int rate)
{
    return QJsonObject {{"student_id", 100 + i}, {"attendance", QJsonObject {{"rate_percent", rate}}}};
}

// The widgets of that name under the parent, top to bottom as shown.
QList<QWidget *> shownInOrder(QWidget *parent, const QString &name)
{
    // Moves and layout requests may still be queued; they are delivered first, so the positions
    // compared below are those of the finished layout.
    QCoreApplication::sendPostedEvents();
    QList<QWidget *> out;
    for (QWidget *w : parent->findChildren<QWidget *>(name))
        if (w->isVisibleTo(parent))
            out << w;
    // The rows may lie in different containers, so each is mapped to the parent before its height
    // on the page is compared. Rows at equal height keep their tree order, as the sort is stable.
    std::stable_sort(out.begin(), out.end(),
        [parent](QWidget *a, QWidget *b) { return a->mapTo(parent, QPoint()).y() < b->mapTo(parent, QPoint()).y(); });
    return out;
}

// A row without a personName widget is skipped, so a missing name shows up as a shorter list in
// the comparison.
QStringList namesOf(const QList<QWidget *> &rows)
{
    QStringList out;
    for (QWidget *row : rows)
        if (auto *name = row->findChild<QWidget *>(QStringLiteral("personName")))
            out << name->accessibleName();
    return out;
}

// Three picker questions from id `first` on, as the server's page lists them.
QList<QJsonObject> pickerPage(int first)
{
    // The ids run from first to first + 2: pickerPage(1) gives 1, 2, 3 and pickerPage(4) gives 4,
    // 5, 6, so pages that follow each other do not overlap.
    QList<QJsonObject> out;
    for (int id = first; id < first + 3; ++id)
        out << QJsonObject {{"id", id}, {"prompt_de", QStringLiteral("Frage %1").arg(id)}, {"total_answered", 2},
            {"percent_correct", 50}, {"percent_wrong", 50}};
    return out;
}

} // namespace

// The tests take the widgets' pointers before a refresh and compare them afterwards: the same
// pointer means that the row was kept. Where a row should be gone, a QPointer is asked instead,
// which turns null when its widget is deleted.
class RefreshInPlaceTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // One round of KeptRows is begin(), then row() for each key, add() in the order wanted, and
    // apply() to bring the column in line. What was asked for in the last round is kept for the
    // next one.
    void keptRowsReuseDropAndOrder()
    {
        QWidget parent;
        auto *column = new QVBoxLayout(&parent);
        parent.show();
        kit::KeptRows rows;
        int built = 0;
        // make gives a builder and not a widget. built rises when the builder is run, so the
        // counter tells how often KeptRows really built a row and how often it gave back an old
        // one.
        auto make = [&built](const QString &name) {
            return [&built, name] {
                ++built;
                auto *w = new QLabel(name);
                w->setObjectName(name);
                return static_cast<QWidget *>(w);
            };
        };
        rows.begin();
        QWidget *a = rows.row("a", make("a"));
        QWidget *b = rows.row("b", make("b"));
        rows.add(a);
        rows.add(b);
        rows.apply(column);
        QCOMPARE(built, 2);
        QCOMPARE(column->count(), 2);

        // Same keys: the same widgets, the column untouched.
        rows.begin();
        rows.add(rows.row("a", make("a")));
        rows.add(rows.row("b", make("b")));
        rows.apply(column);
        // Still 2: both builders were handed over, but neither was run, since both keys were known
        // from the round before.
        QCOMPARE(built, 2);
        QCOMPARE(column->itemAt(0)->widget(), a);

        // b gone, c new and first: a kept, the children in the shown order.
        QPointer<QWidget> gone(b);
        // b is not asked for in this round, which is what drops it at apply().
        rows.begin();
        QWidget *c = rows.row("c", make("c"));
        rows.add(c);
        rows.add(rows.row("a", make("a")));
        rows.apply(column);
        // The third build is c; a came from the earlier rounds.
        QCOMPARE(built, 3);
        QCOMPARE(column->count(), 2);
        QCOMPARE(column->itemAt(0)->widget(), c);
        QCOMPARE(column->itemAt(1)->widget(), a);
        // findChildren follows the order of the children, not that of the layout. c was made last
        // but is shown first, so it must also have been moved to the front among the children.
        QCOMPARE(parent.findChildren<QLabel *>().first(), c);
        // The dropped row may still wait for its deletion here. Until then it must be hidden and
        // outside the parent, so that no search finds it; after the deferred deletes have run it
        // must be gone.
        QVERIFY(!gone || (!parent.isAncestorOf(gone) && !gone->isVisible()));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!gone);

        // The same key twice gives two rows.
        rows.begin();
        QWidget *first = rows.row("a", make("a"));
        // The widget kept for "a" can be given out once in a round, so the second request for the
        // same key gets another widget. Otherwise the column would receive one widget twice and
        // show one row too few.
        QWidget *second = rows.row("a", make("a"));
        QVERIFY(first != second);
        rows.add(first);
        rows.add(second);
        rows.apply(column);
        QCOMPARE(column->count(), 2);
    }

    // Changes one learner's data, removes one and puts a new one at the top, all in one refresh,
    // then checks which row widgets survived it.
    void rosterRefreshRebuildsChangedRowsOnly()
    {
        TeacherEnv env;
        QJsonArray roster {member(1), member(2), member(3)};
        QJsonObject book {{"total_sessions", 10}, {"students", QJsonArray {bookRow(1, 10), bookRow(2, 20), bookRow(3, 30)}}};
        env.api.server.on("course_roster", Reply::ok(roster));
        env.api.server.on("course_gradebook", Reply::ok(book));
        auto *tab = new CourseRosterTab(courseMap(12), {});
        env.push(tab);
        QTRY_COMPARE(shownInOrder(tab, "gradebookRow").size(), 3);
        // Roster and grade book are two replies, and rows may stand before the attendance is
        // known. The pointers are taken only once the rate is shown, as a row built before that
        // could still be replaced by the first load.
        QTRY_VERIFY(tab->findChild<QLabel *>("gradebookAttendance")
            && tab->findChild<QLabel *>("gradebookAttendance")->text().contains("10"));
        const QList<QWidget *> before = shownInOrder(tab, "gradebookRow");
        // QPointer and not plain pointers, so that a row deleted by the refresh can be recognised
        // later without touching it.
        QList<QPointer<QWidget>> kept;
        for (QWidget *row : before)
            kept << row;

        // Learner 2's attendance changed, learner 3 left, learner 4 joined at the top.
        roster = QJsonArray {member(4), member(1), member(2)};
        book = QJsonObject {{"total_sessions", 10},
            {"students", QJsonArray {bookRow(4, 40), bookRow(1, 10), bookRow(2, 25)}}};
        env.api.server.on("course_roster", Reply::ok(roster));
        env.api.server.on("course_gradebook", Reply::ok(book));
        // The count is taken before the reload and compared as loads + 1, so the test does not
        // depend on how often the first load asked.
        const int loads = env.api.server.count("course_gradebook");
        auto reloading = tab->state()->load();
        QTRY_COMPARE(env.api.server.count("course_gradebook"), loads + 1);
        // Waits for the names and not for the number of rows, which is 3 before and after the
        // refresh.
        QTRY_COMPARE(namesOf(shownInOrder(tab, "gradebookRow")), QStringList({"Learner 4", "Learner 1", "Learner 2"}));
        // Carries out the pending deletes, so that the QPointers to dropped rows are null when
        // they are checked below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QList<QWidget *> after = shownInOrder(tab, "gradebookRow");
        // The row moved from the first place to the second and is still the same widget: a change
        // of place alone does not rebuild it.
        QCOMPARE(after.at(1), kept.at(0).data()); // learner 1: unchanged, kept
        // Learner 2: built again. Asked of the old row itself, which is gone: a new row may be
        // given the old one's address, so comparing addresses says nothing.
        QVERIFY(!kept.at(1));
        QVERIFY(!kept.at(2));                     // learner 3: gone
        QVERIFY(after.at(2)->findChild<QLabel *>("gradebookAttendance")->text().contains("25"));
        // The first row a search by name finds is the one shown first.
        QCOMPARE(tab->findChild<QWidget *>("gradebookRow"), after.at(0));
    }

    // A long list of the roster shows fifty rows and "Show more" with the number left; a tap
    // shows the rest (a page at most), the other lists keep theirs.
    void rosterListsAPageAtATime_data()
    {
        // Each row ties a learner's status to the list it appears in and to that list's own "show
        // more" button.
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("rowName");
        QTest::addColumn<QString>("moreName");
        QTest::newRow("grade book") << "accepted" << "gradebookRow" << "gradebookShowMore";
        QTest::newRow("requests") << "pending" << "requestRow" << "requestsShowMore";
        QTest::newRow("waiting list") << "waitlisted" << "waitlistRow" << "waitlistShowMore";
    }

    void rosterListsAPageAtATime()
    {
        QFETCH(QString, status);
        QFETCH(QString, rowName);
        QFETCH(QString, moreName);
        TeacherEnv env;
        QJsonArray roster;
        // Sixty learners with the tested status, numbered 1 to 60. The two added below take their
        // number from the size of the roster, 61 and 62, so that no enrollment or student id
        // occurs twice.
        for (int i = 1; i <= 60; ++i)
            roster.append(member(i, status));
        // One of each other list, which shows whole.
        for (const QString &other : {QStringLiteral("accepted"), QStringLiteral("pending"), QStringLiteral("waitlisted")})
            if (other != status)
                roster.append(member(roster.size() + 1, other));
        env.api.server.on("course_roster", Reply::ok(roster));
        // The grade book has no students at all, so its rows come from the roster alone.
        env.api.server.on("course_gradebook", Reply::ok(QJsonObject {{"total_sessions", 10}, {"students", QJsonArray {}}}));
        auto *tab = new CourseRosterTab(courseMap(12), {});
        env.push(tab);
        QTRY_COMPARE(shownInOrder(tab, rowName).size(), 50);
        QCOMPARE(namesOf(shownInOrder(tab, rowName)).first(), QString("Learner 1"));
        const QList<AppButton *> more = tab->findChildren<AppButton *>(moreName);
        QCOMPARE(more.size(), 1);
        // 60 learners less the 50 shown leave 10, the number in brackets. The single learners in
        // the other two lists are not counted in.
        QCOMPARE(more.first()->text(), QString("Show more (10)"));
        for (const char *name : {"gradebookShowMore", "requestsShowMore", "waitlistShowMore"})
            if (moreName != QLatin1String(name))
                QVERIFY(tab->findChildren<AppButton *>(QLatin1String(name)).isEmpty());
        qvtest::tap(more.first());
        QTRY_COMPARE(shownInOrder(tab, rowName).size(), 60);
        // findChildren also finds hidden widgets, so the button has to be removed, not just
        // hidden, once nothing is left.
        QTRY_VERIFY(tab->findChildren<AppButton *>(moreName).isEmpty());
    }

    // Drives the tab through its state: after the first load each step changes the state by hand
    // and emits changed(), so the cards react to that one difference and to no new reply.
    void homeworkRefreshKeepsCardsAndFollowsTheBusyMark()
    {
        TeacherEnv env;
        const QJsonArray items {QJsonObject {{"id", 1}, {"title", "Eins"}, {"skill", "general"}},
            QJsonObject {{"id", 2}, {"title", "Zwei"}, {"skill", "general"}}};
        env.api.server.on("homework_list", Reply::ok(items));
        auto *tab = new CourseHomeworkTab(courseMap(12));
        env.push(tab);
        QTRY_COMPARE(shownInOrder(tab, "homeworkCard").size(), 2);
        const QList<QWidget *> before = shownInOrder(tab, "homeworkCard");
        // Nothing has changed, so the signal alone must leave both cards as they are.
        Q_EMIT tab->state()->changed();
        QCOMPARE(shownInOrder(tab, "homeworkCard"), before);

        // A running delete disables that card's delete button only.
        tab->state()->busyKeys.insert("del2");
        Q_EMIT tab->state()->changed();
        const QList<QWidget *> busy = shownInOrder(tab, "homeworkCard");
        QCOMPARE(busy.at(0), before.at(0));
        QVERIFY(busy.at(1) != before.at(1));
        QVERIFY(!busy.at(1)->findChild<QWidget *>("deleteHomework")->isEnabled());
        QVERIFY(busy.at(0)->findChild<QWidget *>("deleteHomework")->isEnabled());
        // Taking the mark away changes card 2 once more, which is why the pointers for the next
        // step are fetched again after this.
        tab->state()->busyKeys.clear();
        Q_EMIT tab->state()->changed();

        // The same homework read again (equal, not shared) keeps its card; a changed one is
        // built anew with what changed, the other stays.
        const QList<QWidget *> idle = shownInOrder(tab, "homeworkCard");
        // Writing each object out as JSON text and reading it back gives equal objects that share
        // no data with the first ones, so the cards can be kept only if the contents are compared.
        QList<QJsonObject> again;
        for (const QJsonValue &item : items)
            again << QJsonDocument::fromJson(QJsonDocument(item.toObject()).toJson()).object();
        tab->state()->homework = again;
        Q_EMIT tab->state()->changed();
        QCOMPARE(shownInOrder(tab, "homeworkCard"), idle);
        // The state got its own copy of the list, so this write does not reach it; the new title
        // arrives with the assignment below.
        again[0].insert("title", "Eins neu");
        tab->state()->homework = again;
        Q_EMIT tab->state()->changed();
        const QList<QWidget *> changed = shownInOrder(tab, "homeworkCard");
        QVERIFY(changed.at(0) != idle.at(0));
        // Only the first title differs, so the second card must be the widget it was before.
        QCOMPARE(changed.at(1), idle.at(1));
        QCOMPARE(changed.at(0)->findChild<QLabel *>("homeworkTitle")->text(), QString("Eins neu"));
    }

    void courseListRefreshKeepsItsCards()
    {
        TeacherEnv env;
        env.api.server.on("my_courses", myCourses(QJsonArray {courseMap(1), courseMap(2)}));
        auto *page = env.push(new TeacherCoursesPage);
        QTRY_COMPARE(shownInOrder(page, "courseCard").size(), 2);
        const QList<QWidget *> before = shownInOrder(page, "courseCard");
        // Held in a QPointer, so that a list deleted by the rebuild would give null here and not
        // an address that a new list might happen to have.
        QPointer<QWidget> list = page->findChild<QWidget *>("coursesList");
        // A rebuild with unchanged courses keeps the list widget itself and not just the cards in
        // it.
        page->rebuild();
        QCOMPARE(page->findChild<QWidget *>("coursesList"), list.data());
        QCOMPARE(shownInOrder(page, "courseCard"), before);

        // A third course: the list is laid out anew, the two cards moved into it.
        env.api.server.on("my_courses", myCourses(QJsonArray {courseMap(1), courseMap(2), courseMap(3)}));
        // Here the outer list may be replaced, but the cards for courses 1 and 2 have to be the
        // same widgets in the same places, with a new one behind them.
        auto loading = page->state()->load();
        QTRY_COMPARE(shownInOrder(page, "courseCard").size(), 3);
        const QList<QWidget *> after = shownInOrder(page, "courseCard");
        QCOMPARE(after.at(0), before.at(0));
        QCOMPARE(after.at(1), before.at(1));
        QCOMPARE(after.at(2)->property("courseId").toLongLong(), 3);
    }

    // Adding a page, ticking and revealing each have their own reach: a page adds cards at the
    // end, a tick changes an icon in place and a reveal builds one card again.
    void pickerPageAndTickTouchTheirCardsOnly()
    {
        TeacherEnv env;
        auto *picker = env.push(new QuestionPickerPage(5, "A1", QString(), QString(), {}));
        QuestionPickerPageState *s = picker->state();
        // The state is filled by hand in place of a server reply: three of six questions are there
        // and loading is over, so the cards show as after a first page.
        s->loading = false;
        s->totalCount = 6;
        s->questionList = pickerPage(1);
        Q_EMIT s->changed();
        QTRY_COMPARE(shownInOrder(picker, "pickerCard").size(), 3);
        const QList<QWidget *> first = shownInOrder(picker, "pickerCard");

        s->questionList.append(pickerPage(4));
        Q_EMIT s->changed();
        const QList<QWidget *> both = shownInOrder(picker, "pickerCard");
        QCOMPARE(both.size(), 6);
        // The three cards of the first page must be the same widgets as before the second page
        // came.
        QCOMPARE(both.mid(0, 3), first);
        QCOMPARE(both.at(3)->property("questionId").toLongLong(), 4);

        // Reads the icon's name from the card's mark, which tells a ticked card from an unticked
        // one without looking at pixels.
        const auto markOf = [](QWidget *card) {
            return card->findChild<IconView *>(QStringLiteral("pickerMark"))->iconName();
        };
        // Question 5 is at index 4, because the ids start at 1 and run without a gap. The list of
        // widgets must stay equal to the one before, as a tick does not rebuild its card.
        s->toggleSelected(5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QList<QWidget *> ticked = shownInOrder(picker, "pickerCard");
        QCOMPARE(ticked, both);
        QCOMPARE(markOf(ticked.at(4)), QStringLiteral("check_circle"));
        QCOMPARE(markOf(ticked.at(3)), QStringLiteral("radio_button_unchecked"));
        // The space after the 1 matters: without it a count of 10 would pass as well.
        QVERIFY(picker->findChild<QLabel *>("pickerCount")->text().startsWith("1 "));
        QVERIFY(picker->findChild<QWidget *>("pickerConfirm")->isEnabled());

        // Each later reveal, on or off, builds its own card again and no other; a tick, on or off,
        // changes its card's mark where it is.
        struct Step {
            // Printed when a check in this step fails, since the loop below runs the same lines
            // for all steps.
            const char *what;
            std::function<void()> act;
            // Place of the card that the step acts on, counted from 0; its question id is one
            // higher.
            int card;
            // True for a step that has to replace this card's widget; the other five must stay in
            // either case.
            bool rebuilt;
            // Number of ticked questions after the step, counting those that earlier steps left
            // ticked.
            int selected;
        };
        // The steps build on each other and start with question 5 ticked, so the count goes 0, 0,
        // 1, 2, 2, 1, 0. Question 2 is ticked while it is revealed and then hidden again, so its
        // newly built card has to bring the tick along.
        const QList<Step> steps {
            {"untick", [s] { s->toggleSelected(5); }, 4, false, 0},
            {"reveal", [s] { s->toggleRevealed(2); }, 1, true, 0},
            {"tick the first", [s] { s->toggleSelected(1); }, 0, false, 1},
            {"tick the revealed", [s] { s->toggleSelected(2); }, 1, false, 2},
            {"hide again", [s] { s->toggleRevealed(2); }, 1, true, 2},
            {"untick the revealed", [s] { s->toggleSelected(2); }, 1, false, 1},
            {"untick the first", [s] { s->toggleSelected(1); }, 0, false, 0},
        };
        QList<QWidget *> before = ticked;
        for (const Step &step : steps) {
            step.act();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            const QList<QWidget *> after = shownInOrder(picker, "pickerCard");
            QVERIFY2(after.size() == 6, step.what);
            // Checks both directions for each card: the one that should be replaced has a new
            // widget, and each other card is still the widget from before the step.
            for (int i = 0; i < 6; ++i)
                QVERIFY2((after.at(i) != before.at(i)) == (step.rebuilt && i == step.card), step.what);
            QCOMPARE(after.at(step.card)->property("questionId").toLongLong(), step.card + 1);
            const qint64 id = step.card + 1;
            // The expected mark comes from the state's own selection, so a card just built again
            // must show the tick that was set before.
            QVERIFY2(markOf(after.at(step.card))
                    == (s->selectedIds.contains(id) ? QStringLiteral("check_circle") : QStringLiteral("radio_button_unchecked")),
                step.what);
            QVERIFY2(picker->findChild<QLabel *>("pickerCount")->text().startsWith(QString::number(step.selected) + ' '),
                step.what);
            // The next step is compared with this one's cards, not with those from the start, as a
            // replaced card stays a new widget from here on.
            before = after;
        }
    }

    void pickerLoadMoreGoesInPlace_data()
    {
        // One entry for each further page; the number of entries is also the number of steps the
        // test makes. Three questions are there at the start and each step adds three.
        QTest::addColumn<QList<int>>("totals");
        QTest::addColumn<QList<bool>>("moreShown");
        // The total the server gives with each further page, and whether load-more shows after it.
        QTest::newRow("the last page") << QList<int> {6} << QList<bool> {false};
        // 6 of 12 questions are there after the step, so the button stays.
        QTest::newRow("more than a page left") << QList<int> {12} << QList<bool> {true};
        // First 6 of 6, where nothing is left and the button goes, then 9 of 12, where it has to
        // come back.
        QTest::newRow("the total grows after the last page") << QList<int> {6, 12} << QList<bool> {false, true};
        // First 6 of 6, then 9 of 9: the list grows, but the button stays away both times.
        QTest::newRow("complete, then complete again") << QList<int> {6, 9} << QList<bool> {false, false};
    }

    void pickerLoadMoreGoesInPlace()
    {
        QFETCH(QList<int>, totals);
        QFETCH(QList<bool>, moreShown);
        TeacherEnv env;
        auto *picker = env.push(new QuestionPickerPage(5, "A1", QString(), QString(), {}));
        QuestionPickerPageState *s = picker->state();
        s->loading = false;
        // 3 of 6 questions are loaded, so the load-more button shows from the start and can be
        // followed through the steps.
        s->totalCount = 6;
        s->questionList = pickerPage(1);
        Q_EMIT s->changed();
        QTRY_COMPARE(shownInOrder(picker, "pickerCard").size(), 3);
        // The QPointer would turn null if a step deleted the button, which the loop checks for
        // after each page.
        QPointer<AppButton> more = picker->findChild<AppButton *>("pickerLoadMore");
        QVERIFY(more && more->isVisibleTo(picker));
        // The box around the button is measured while the button shows. Its height must stay the
        // same when the button is hidden, so the space has to be held open for it.
        QWidget *box = more->parentWidget();
        const int boxHeight = box->height();
        QVERIFY(boxHeight > 0);
        for (int step = 0; step < totals.size(); ++step) {
            s->totalCount = totals.at(step);
            // The next page starts right after the questions already there: with three present it
            // is pickerPage(4), with six pickerPage(7).
            s->questionList.append(pickerPage(int(s->questionList.size()) + 1));
            Q_EMIT s->changed();
            // Every step of the layout settled: each pass delivers only what was posted before it.
            for (int pass = 0; pass < 8; ++pass)
                QCoreApplication::sendPostedEvents();
            QCOMPARE(shownInOrder(picker, "pickerCard").size(), int(s->questionList.size()));
            auto *shown = picker->findChild<AppButton *>("pickerLoadMore");
            // No button at all and a hidden one count the same here; the checks below on the first
            // button are stricter.
            QCOMPARE(bool(shown && shown->isVisibleTo(picker)), moreShown.at(step));
            // The button is the same one, hidden or shown where it was: the list keeps its length,
            // so the cards above it are not laid out again.
            QVERIFY(more);
            QCOMPARE(more->isVisibleTo(picker), moreShown.at(step));
            QCOMPARE(box->height(), boxHeight);
            if (shown)
                QVERIFY(shown->isEnabled());
        }
    }

    // Feeds a finished game's board to the page by hand, twice the same and then with other
    // scores, and follows the board widget through it.
    void liveFinalBoardStaysWhileThePollsBringItAgain()
    {
        TeacherEnv env;
        // No poll runs during the test; the other tests keep their intervals.
        struct Restore {
            // Keeps a copy of the shared intervals. The destructor puts them back even when a
            // failed check leaves the test early.
            LivePollState::Intervals saved = LivePollState::defaultIntervals();
            ~Restore() { LivePollState::defaultIntervals() = saved; }
        } restore;
        // One hour for both intervals, set before the page is made, so that its polling starts
        // with them.
        LivePollState::defaultIntervals() = {std::chrono::hours(1), std::chrono::hours(1)};
        auto *page = env.push(new LiveClassPage);
        page->state()->followSession(1);
        // Ends the polling that followSession() may have begun; from here on the page gets its
        // states from applyState() alone.
        page->state()->stopPolling();
        // Four players, each ten points behind the one above: board(500) gives 500, 490, 480 and
        // 470. Two calls with the same top score give equal boards built separately, as two polls
        // would.
        auto board = [](int top) {
            QJsonArray rows;
            for (int i = 0; i < 4; ++i)
                rows.append(QJsonObject {{"rank", i + 1}, {"id", 100 + i}, {"name", QStringLiteral("P%1").arg(i)},
                    {"score", top - i * 10}});
            return QJsonObject {{"phase", "done"}, {"board", rows}, {"total", 4}};
        };
        page->state()->applyState(board(500));
        QCOMPARE(page->view(), QStringLiteral("done"));
        QPointer<QWidget> shown = page->findChild<QWidget *>("liveBoard");
        QVERIFY(shown);
        page->state()->applyState(board(500));
        QCOMPARE(page->findChild<QWidget *>("liveBoard"), shown.data());
        // A board that changed is shown anew.
        page->state()->applyState(board(600));
        QCOMPARE(page->view(), QStringLiteral("done"));
        // If the old board is already deleted, shown is null and the check asks for any board at
        // all; if it still waits for deletion, the one found has to be another widget.
        QVERIFY(page->findChild<QWidget *>("liveBoard") != shown.data());
        // Ends the state while the long intervals still hold; they are put back when restore goes
        // out of scope after this.
        page->state()->dispose();
    }
};

QV_TEST(RefreshInPlaceTest)
#include "refresh_in_place_test.moc"
