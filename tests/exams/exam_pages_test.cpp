// The way into the exams: the exam history with its links, the catalogs with their badges and
// counts, the course exam units of a course family, the hub and the vocabulary exam page.
#include "exam_fixture.h"
#include "exams/exam_catalog.h"
#include "exams/exam_history_page.h"
#include "exams/exam_hub.h"
#include "ui/values/exam_text.h"
#include "exams/lesen_pages.h"
#include "exams/listening_pages.h"
#include "exams/submission_histories.h"
#include "exams/vocab_exam_page.h"
#include "quiz/quiz_pages.h"
#include "support/qv_test.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/future_loader.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/values/server_time.h"

#include <QLabel>

using namespace examtest;

namespace {

// The extra fields go in last, so they can add a key such as task_count or replace one of the
// defaults set here.
QJsonObject examRecord(int id, const QString &level, bool done = false, bool open = false, const QJsonObject &extra = {})
{
    QJsonObject r { { "id", id }, { "level", level }, { "title_de", QStringLiteral("Prüfung %1").arg(id) },
        { "title_en", QStringLiteral("Exam %1").arg(id) }, { "has_completed_before", done },
        { "has_active_payment", open } };
    for (auto it = extra.begin(); it != extra.end(); ++it)
        r.insert(it.key(), it.value());
    return r;
}

// Ids and title numbers start at 1, so records(3, "Lesen") gives "Lesen 1" to "Lesen 3". Both
// descriptions stay empty, so a record carries no term until a test sets one.
QList<QJsonObject> records(int n, const QString &prefix)
{
    QList<QJsonObject> out;
    for (int i = 0; i < n; ++i)
        out << QJsonObject { { "id", i + 1 }, { "title_de", QStringLiteral("%1 %2").arg(prefix).arg(i + 1) },
            { "description_en", "" }, { "description_de", "" } };
    return out;
}

} // namespace

// A slot ending in _data supplies the rows for the test of the same name. The tests of pages and
// widgets each build their own ExamFixture, while taskCount, courseUnits and courseFinalTerms call
// plain functions and need none.
class ExamPagesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void taskCount_data();
    void taskCount();
    void historyLinks_data();
    void historyLinks();
    void historyEntries_data();
    void historyEntries();
    void catalogOfLevel();
    void catalogEmptyPanels_data();
    void catalogEmptyPanels();
    void catalogReloadsAfterExam();
    void courseUnits();
    void courseFinalTerms_data();
    void courseFinalTerms();
    void courseOtherLevelsNeverShown();
    void hubOfflineNote();
    void vocabExam();
    void vocabExamCachedNotStarted();
};

// An empty page name means the link must open nothing. The id is compared only for the two review
// pages, so the 0 in the other rows is just a filler.
void ExamPagesTest::historyLinks_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("page");
    QTest::addColumn<qint64>("id");
    QTest::newRow("reading review") << "/lesen/review/42" << "LesenReviewPage" << qint64(42);
    QTest::newRow("listening review") << "/listening/review/7" << "ListeningReviewPage" << qint64(7);
    QTest::newRow("writing history") << "/writing/history" << "WritingHistoryPage" << qint64(0);
    QTest::newRow("speaking history") << "/sprechen/history" << "SprechenHistoryPage" << qint64(0);
    QTest::newRow("review without id") << "/lesen/review/" << "" << qint64(0);
    QTest::newRow("history with more") << "/writing/history/x" << "" << qint64(0);
    QTest::newRow("another site") << "https://example.org/lesen/review/1" << "" << qint64(0);
}

void ExamPagesTest::historyLinks()
{
    QFETCH(QString, link);
    QFETCH(QString, page);
    QFETCH(qint64, id);
    ExamFixture f;
    // The returned page has no other owner, so the unique_ptr deletes it. Being declared after the
    // fixture, it goes before the fixture's teardown resets the singletons the page may use.
    std::unique_ptr<QWidget> opened(examHistoryLinkPage(link));
    // A null page becomes a null QString, which compares equal to the empty name in the rows.
    QCOMPARE(opened ? QString::fromLatin1(opened->metaObject()->className()) : QString(), page);
    if (auto *lesen = qobject_cast<LesenReviewPage *>(opened.get()))
        QCOMPARE(lesen->attemptId(), id);
    if (auto *listening = qobject_cast<ListeningReviewPage *>(opened.get()))
        QCOMPARE(listening->attemptId(), id);
}

void ExamPagesTest::historyEntries_data()
{
    QTest::addColumn<QJsonObject>("entry");
    QTest::addColumn<QString>("pill");
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QString>("skill");
    QTest::addColumn<QString>("lang");
    // The total arrives as text while the correct count is a number, and both must be read. The
    // status is "submitted", yet the pill shows "7 of 10" in the success colour, so a score takes
    // precedence over the status.
    QTest::newRow("graded 7/10")
        << QJsonObject { { "type", "lesen" }, { "score", QJsonObject { { "correct", 7 }, { "total", "10" } } },
               { "status", "submitted" }, { "exam_title_en", "Reading 1" } }
        << "7 of 10" << "success" << "Lesen" << "en";
    QTest::newRow("graded 7/10 in Persian digits")
        << QJsonObject { { "type", "lesen" }, { "score", QJsonObject { { "correct", 7 }, { "total", 10 } } } } << "۷ از ۱۰"
        << "success" << "Lesen" << "fa";
    QTest::newRow("submitted")
        << QJsonObject { { "type", "writing" }, { "status", "submitted" } } << "key:w_examhistory_status_submitted"
        << "amber" << "Schreiben" << "en";
    // A score that is present but null counts as no score, so the pill falls back to the status
    // text.
    QTest::newRow("reviewed")
        << QJsonObject { { "type", "sprechen" }, { "status", "reviewed" }, { "score", QJsonValue::Null } }
        << "key:w_examhistory_status_reviewed" << "success" << "Sprechen" << "en";
    // A type other than reading, writing or speaking is shown as "Hören", and a status without a
    // colour of its own gets the muted one.
    QTest::newRow("another status, another type")
        << QJsonObject { { "type", "quiz" }, { "status", "pending" } } << "key:w_examhistory_status_pending"
        << "muted" << "Hören" << "en";
}

void ExamPagesTest::historyEntries()
{
    QFETCH(QJsonObject, entry);
    QFETCH(QString, pill);
    QFETCH(QString, colour);
    QFETCH(QString, skill);
    QFETCH(QString, lang);
    ExamFixture f(lang);
    // These fields are the same for all rows. The empty exam_title replaces nothing the rows set,
    // and it makes the Persian run fall back to exam_title_de.
    entry.insert("date", "2024-03-09 08:15:00");
    entry.insert("exam_title", "");
    entry.insert("exam_title_de", "Lesen Teil 1");
    auto *card = f.put(new ExamHistoryEntryCard(entry));
    // Rows marked "key:" hold a text key instead of the finished text. It is looked up only now,
    // after the fixture has set the row's language; mid(4) drops the four characters of the
    // marker.
    if (pill.startsWith("key:"))
        pill = textFor(pill.mid(4));
    QCOMPARE(card->pillText(), pill);
    const QColor expected = colour == "success" ? examDoneColor()
        : colour == "amber"                     ? examOpenColor()
                                                : appPalette().textMuted;
    QCOMPARE(card->pillColor(), expected);
    QCOMPARE(card->skillName(), skill);
    QCOMPARE(card->findChild<QLabel *>("examHistoryDate")->text(), localDateText(QDate(2024, 3, 9)));
    // An empty Persian title: the German one in the Persian UI.
    if (lang == "fa")
        QCOMPARE(card->title(), QStringLiteral("Lesen Teil 1"));
    // No row has a link, so there is nothing for a tap to open.
    QVERIFY(!card->isTappable());
}

void ExamPagesTest::catalogOfLevel()
{
    ExamFixture f(QStringLiteral("fa"));
    f.signIn(); // level A1
    QList<qint64> opened;
    // Records 1, 3 and 4 match the learner's level A1, so three of the five are shown. Of these, 1
    // and 4 are completed, which gives the "2 of 3" text in Persian digits and two done badges;
    // only 3 is left to show the open badge.
    const QList<QJsonObject> items { examRecord(1, "A1", true), examRecord(2, "A2", true),
        examRecord(3, "A1", false, true), examRecord(4, "A1", true, true, { { "task_count", "4" } }),
        examRecord(5, "B1") };
    auto *view = f.put(new ExamCatalogView(items, examSkillIcon(ExamSkill::listening), examSkillColor(ExamSkill::listening),
        "listening", [&opened](qint64 id) { opened << id; }, "osd"));
    QCOMPARE(view->shownItems(), 3);
    QCOMPARE(view->doneText(), QStringLiteral("۲ از ۳"));
    // The done badge wins over the open one; the open one shows the exam text.
    QCOMPARE(view->findChildren<StatPill *>("catalogDoneBadge").size(), 2);
    const QList<StatPill *> open = view->findChildren<StatPill *>("catalogOpenBadge");
    QCOMPARE(open.size(), 1);
    QCOMPARE(open.first()->text(), examText("exam_in_progress"));
    // The labels are read in catalog order: records 1 and 3 have no task_count and show zero,
    // while record 4 shows four although its count is the text "4".
    QStringList parts;
    for (QLabel *l : view->findChildren<QLabel *>("catalogParts"))
        parts << l->text();
    const QString suffix = textFor("w_listening_parts_suffix");
    QCOMPARE(parts, (QStringList { "۰ " + suffix, "۰ " + suffix, "۴ " + suffix }));
    // Index 1 counts only the shown items: after the A2 record is left out, the second one is
    // record 3.
    qvtest::tap(view->findChildren<QWidget *>("catalogItem").at(1));
    QCOMPARE(opened, QList<qint64> { 3 });
}

void ExamPagesTest::catalogEmptyPanels_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("title");
    // The title is a list split at "|". Parts starting with "w_" are text keys and others are
    // taken literally, so this row expects prefix, "B2" and suffix joined by spaces.
    QTest::newRow("reading of osd at B2")
        << "lesen" << "osd" << "w_lesen_empty_level_prefix|B2|w_lesen_empty_level_suffix";
    QTest::newRow("writing of another family") << "writing" << "netzwerk_a1" << "w_mock_no_level_title";
}

void ExamPagesTest::catalogEmptyPanels()
{
    QFETCH(QString, kind);
    QFETCH(QString, family);
    QFETCH(QString, title);
    ExamFixture f;
    f.signIn();
    // Replaces the A1 user from signIn() with a B2 one, so the single A1 record is filtered out
    // and the empty panel must appear.
    AppState::instance().setUserAndNotify(QJsonObject { { "id", 7 }, { "level", "B2" }, { "learn_lang", "de" } });
    auto *view = f.put(new ExamCatalogView({ examRecord(1, "A1") }, "x", Qt::red, kind, {}, family));
    QCOMPARE(view->shownItems(), 0);
    QVERIFY(view->doneText().isEmpty());
    QStringList expected;
    for (const QString &part : title.split('|'))
        expected << (part.startsWith("w_") ? textFor(part) : part);
    // Trimming drops the space that an empty prefix or suffix would leave at either end of the
    // joined title.
    QCOMPARE(view->findChild<MessagePanel *>("catalogEmpty")->title(), expected.join(' ').trimmed());
}

void ExamPagesTest::catalogReloadsAfterExam()
{
    ExamFixture f;
    // The replies below are useless without a running fake server, so the test stops here instead
    // of timing out later in a QTRY check.
    QVERIFY(f.started);
    f.signIn();
    f.server.on("writing_exams", Reply::ok(QJsonArray { examRecord(17, "A1") }));
    f.server.on("writing_exam_detail", Reply::ok(QJsonObject { { "id", 17 }, { "level", "A1" } }));
    PageStack stack;
    f.layout->addWidget(&stack);
    stack.show();
    auto *list = new WritingListPage("osd");
    stack.push(new QWidget);
    stack.push(list);
    QTRY_VERIFY(list->findChild<QWidget *>("catalogItem"));
    QCOMPARE(f.server.last("writing_exams").queryValue("family"), QStringLiteral("osd"));
    // The changed answer is in place before the exam opens, but the request count must still be 1
    // while the exam is on top. Only going back triggers the second request, and the done badge
    // proves that its answer, not the first, is on screen.
    f.server.on("writing_exams", Reply::ok(QJsonArray { examRecord(17, "A1", true) }));
    qvtest::tap(list->findChild<QWidget *>("catalogItem"));
    QTRY_VERIFY(qobject_cast<WritingExamPage *>(stack.currentWidget()));
    QCOMPARE(qobject_cast<WritingExamPage *>(stack.currentWidget())->examId(), 17);
    QCOMPARE(f.server.count("writing_exams"), 1);
    stack.back();
    QTRY_COMPARE(f.server.count("writing_exams"), 2);
    QTRY_VERIFY(list->findChild<StatPill *>("catalogDoneBadge"));
    // The stack is a local object and is destroyed before the fixture, so it is taken out of the
    // fixture's layout while both still exist.
    f.layout->removeWidget(&stack);
}

void ExamPagesTest::courseUnits()
{
    // The lists are given in the order reading, grammar, writing, speaking. Units are matched by
    // position and the longest list sets their number: with 3, 0, 2 and 4 records there are four
    // units, the third without writing and the fourth with speaking alone.
    CourseExamLists lists { records(3, "Lesen"), {}, records(2, "Schreiben"), records(4, "Sprechen") };
    // Only the last speaking record gets a term, so units[3].final can be true only if the term is
    // taken from the speaking exam when there is no reading exam.
    lists.sprechen[3].insert("description_en", "Final test");
    const QList<CourseExamUnit> units = buildCourseUnits(lists);
    QCOMPARE(units.size(), 4);
    QCOMPARE(units[0].title, QStringLiteral("Lesen 1"));
    QVERIFY(units[0].lesen && !units[0].grammar && units[0].schreiben && units[0].sprechen);
    QVERIFY(units[2].lesen && !units[2].schreiben);
    // The fourth holds only the speaking exam; its title and term come from it.
    QVERIFY(!units[3].lesen && !units[3].grammar && !units[3].schreiben && units[3].sprechen);
    QCOMPARE(units[3].title, QStringLiteral("Sprechen 4"));
    QVERIFY(units[3].final);
    QCOMPARE(units[3].index, 3);
}

// Either description is enough to mark a unit as final, and the German word also counts inside a
// longer sentence. "Midterm test" and "Zwischentest" must not match, although both contain "test".
void ExamPagesTest::courseFinalTerms_data()
{
    QTest::addColumn<QString>("en");
    QTest::addColumn<QString>("de");
    QTest::addColumn<bool>("final");
    QTest::newRow("Final test") << "Final test" << "" << true;
    QTest::newRow("Abschlussprüfung") << "" << "Die Abschlussprüfung der Einheit" << true;
    QTest::newRow("midterm") << "Midterm test" << "Zwischentest" << false;
}

void ExamPagesTest::courseFinalTerms()
{
    QFETCH(QString, en);
    QFETCH(QString, de);
    QFETCH(bool, final);
    CourseExamLists lists;
    lists.lesen = { QJsonObject { { "id", 1 }, { "description_en", en }, { "description_de", de } } };
    QCOMPARE(buildCourseUnits(lists).first().final, final);
}

void ExamPagesTest::courseOtherLevelsNeverShown()
{
    ExamFixture f;
    QVERIFY(f.started);
    f.signIn();
    // Neither record is at the course's level A1, so reading, grammar and writing all end up
    // empty.
    const QJsonArray other { examRecord(1, "B1"), examRecord(2, "A2") };
    f.server.on("lesen_quizzes", Reply::ok(other));
    f.server.on("writing_exams", Reply::ok(other));
    // The B1 record comes first on purpose for the checks below: record 9 must land in unit 0,
    // which happens only if other levels are removed before the lists are matched by position.
    f.server.on("sprechen_exams", Reply::ok(QJsonArray { examRecord(8, "B1"), examRecord(9, "A1", true, true) }));
    auto *page = f.put(new CourseMockHubPage("netzwerk_a1", "Netzwerk neu A1"));
    QTRY_COMPARE(page->loader()->showing(), LoaderView::Showing::content);
    // Four requests at once: reading, grammar, writing and speaking of the family.
    QCOMPARE(f.server.count("lesen_quizzes"), 2);
    // Reading and grammar use the same endpoint and differ only in the section parameter. The
    // values are sorted because the requests may arrive in either order.
    QStringList sections;
    for (const auto &r : f.server.requests("lesen_quizzes"))
        sections << r.queryValue("section");
    sections.sort();
    QCOMPARE(sections, (QStringList { "grammar", "lesen" }));
    QCOMPARE(page->units().size(), 1);
    QCOMPARE(page->units().first().sprechen->value("id").toInt(), 9);
    QTRY_VERIFY(page->findChild<QWidget *>("courseUnit"));
    page->selectUnit(0);
    QTRY_VERIFY(page->findChild<QWidget *>("courseSpeaking"));
    // Both flags set: only the done badge.
    QVERIFY(page->findChild<StatPill *>("courseSpeakingDone"));
    QVERIFY(!page->findChild<StatPill *>("courseSpeakingOpen"));
    // With a unit open, the tabs for choosing the term are not part of the page.
    QVERIFY(!page->findChild<PillTabBar *>("courseTerms"));
    // Back to the list on the pill chosen before; the final term has no unit here.
    page->selectUnit(std::nullopt);
    page->setFinalTerm(true);
    QTRY_VERIFY(page->findChild<MessagePanel *>("courseEmpty"));
    // One failing request fails the whole load.
    f.server.on("writing_exams", Reply::fail("no", 500));
    page->loader()->reload();
    QTRY_VERIFY(page->loader()->staleErrorLine());
}

void ExamPagesTest::hubOfflineNote()
{
    ExamFixture f;
    auto *hub = f.put(new ExamHubPage);
    // The note exists from the start and is only hidden or shown, so the test checks its
    // visibility and not whether it can be found. The later checks wait, as the change need not
    // reach the hub at once.
    QVERIFY(hub->offlineNote()->isHidden());
    AppState::instance().setOnline(false);
    QTRY_VERIFY(!hub->offlineNote()->isHidden());
    AppState::instance().setOnline(true);
    QTRY_VERIFY(hub->offlineNote()->isHidden());
    // The name is passed as the failure message, so a missing tile is reported by its object name.
    for (const char *name : { "examFamilyOsd", "examFamilyNetzwerk", "examSkillLesen", "examSkillListening",
             "examSkillWriting", "examSkillSprechen", "examHubHistory", "examHubReadiness", "examHubVocab" })
        QVERIFY2(hub->findChild<QWidget *>(name), name);
}

void ExamPagesTest::vocabExam()
{
    ExamFixture f(QStringLiteral("fa"));
    QVERIFY(f.started);
    f.signIn();
    // With no questions the page must offer no start; it shows the number of learned words
    // instead, 12 in Persian digits.
    f.server.on("vocab_exam", Reply::ok(QJsonObject { { "questions", QJsonArray {} }, { "learned_count", 12 } }));
    PageStack stack;
    f.layout->addWidget(&stack);
    stack.show();
    stack.push(new QWidget);
    auto *page = new VocabExamPage;
    stack.push(page);
    QTRY_VERIFY(page->findChild<MessagePanel *>("vocabExamNotEnough"));
    QCOMPARE(f.server.last("vocab_exam").queryValue("level"), QStringLiteral("A1"));
    QVERIFY(page->findChild<MessagePanel *>("vocabExamNotEnough")->body().contains(QStringLiteral("۱۲")));
    QVERIFY(!page->findChild<QWidget *>("vocabExamStart"));
    // All levels: a new request with "all".
    page->state()->setAllLevels(true);
    QTRY_COMPARE(f.server.count("vocab_exam"), 2);
    QCOMPARE(f.server.last("vocab_exam").queryValue("level"), QStringLiteral("all"));
    // With questions: the count line and the start; returning from the quiz reloads once.
    QJsonArray questions;
    for (int i = 0; i < 20; ++i)
        questions.append(QJsonObject { { "id", i + 1 }, { "question", "Haus" }, { "type", "mcq" },
            { "options", QJsonArray { "house", "tree" } }, { "correct_index", 0 } });
    // The new answer is registered before the switch back to one level, because that switch sends
    // the request that fetches it.
    f.server.on("vocab_exam", Reply::ok(QJsonObject { { "questions", questions }, { "learned_count", 150 } }));
    page->state()->setAllLevels(false);
    QTRY_VERIFY(page->findChild<QWidget *>("vocabExamStart"));
    const QString count = page->findChild<QLabel *>("vocabExamCount")->text();
    // The line begins with the 20 questions and also names the 150 learned words. The space after
    // the number rules out a longer number that merely starts with the same digits.
    QVERIFY(count.startsWith(QStringLiteral("۲۰ ")));
    QVERIFY(count.contains(QStringLiteral("۱۵۰")));
    // Earlier level switches have already added requests, so the reload is measured against the
    // count taken just before the quiz opens.
    const int before = f.server.count("vocab_exam");
    qvtest::tap(page->findChild<QWidget *>("vocabExamStart"));
    QTRY_VERIFY(qobject_cast<QuizPage *>(stack.currentWidget()));
    stack.closePage(stack.currentWidget());
    QTRY_COMPARE(page->state()->reloadCounter(), 1);
    QTRY_COMPARE(f.server.count("vocab_exam"), before + 1);
    f.layout->removeWidget(&stack);
}

void ExamPagesTest::vocabExamCachedNotStarted()
{
    ExamFixture f;
    QVERIFY(f.started);
    f.signIn();
    const QJsonObject answer { { "questions", QJsonArray { QJsonObject { { "id", 1 }, { "question", "Haus" } } } },
        { "learned_count", 3 } };
    f.server.on("vocab_exam", Reply::ok(answer));
    auto *first = f.put(new VocabExamPage);
    QTRY_VERIFY(first->findChild<QWidget *>("vocabExamStart"));
    // The server is gone: the cached answer would be an old exam, so none is offered.
    f.server.on("vocab_exam", Reply::drop());
    // The first page has already received a good answer, so a second page would have something to
    // fall back on. It must still report that it works only online and offer no start button.
    first->loader()->reload();
    auto *second = f.put(new VocabExamPage);
    QTRY_COMPARE(second->loader()->showing(), LoaderView::Showing::onlineOnly);
    QVERIFY(!second->findChild<QWidget *>("vocabExamStart"));
}

void ExamPagesTest::taskCount_data()
{
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<qint64>("count");
    QTest::newRow("number") << QJsonValue(3) << qint64(3);
    QTest::newRow("fraction truncated") << QJsonValue(2.9) << qint64(2);
    QTest::newRow("numeric text") << QJsonValue(" 4 ") << qint64(4);
    QTest::newRow("other text") << QJsonValue("vier") << qint64(0);
    // No number of parts is below zero or beyond what a JSON number holds exactly.
    QTest::newRow("negative") << QJsonValue(-2) << qint64(0);
    // A double this large has no qint64 equivalent, so the expected result is 0 and not the
    // largest possible count.
    QTest::newRow("1e300") << QJsonValue(1e300) << qint64(0);
    QTest::newRow("-1e300") << QJsonValue(-1e300) << qint64(0);
}

void ExamPagesTest::taskCount()
{
    QFETCH(QJsonValue, value);
    QFETCH(qint64, count);
    QCOMPARE(examTaskCount(value), count);
}

// The class uses Q_OBJECT inside a .cpp file, so the moc output has to be included below, after
// the class definition it refers to.
QV_TEST(ExamPagesTest)
#include "exam_pages_test.moc"
