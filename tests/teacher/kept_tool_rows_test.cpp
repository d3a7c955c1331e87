// A refresh of the analytics ranking and the speaking-partner rooms keeps the rows whose data did
// not change and shows the new data in the others; a long column filled at once is laid out whole;
// a wrapped text's remembered lines follow its text.
#include "support/qv_test.h"
#include "teacher/partner_rooms_page.h"
#include "teacher/question_picker_page.h"
#include "teacher/teacher_analytics_page.h"
#include "teacher/teacher_fixture.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/kept_rows.h"
#include "ui/kit/kit_style.h"
#include "ui/texts/text_lookup.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <algorithm>

using namespace teachertest;

namespace {

// The level is the same for all, so two students differ only by id, name and rating, the values
// the tests change.
QJsonObject student(int id, const QString &name, int rating)
{
    return {{"id", id}, {"name", name}, {"level", "A2"}, {"overall_rating", rating}};
}

// The other two parts of the reply stay empty, so a difference between two replies can come only
// from the students.
QJsonObject analyticsReply(const QJsonArray &students)
{
    return {{"students", students}, {"avg_aspects", QJsonArray()}, {"courses", QJsonArray()}};
}

// The partners' ids are derived from the room's id: room 2 has partners 42 and 62. Two calls with
// the same arguments give equal objects, which the unchanged refresh relies on.
QJsonObject room(int id, const char *second, const char *status)
{
    return {{"id", id}, {"level", "B1"}, {"p1", QJsonObject {{"id", 40 + id}, {"name", "Sara"}}},
        {"p2", QJsonObject {{"id", 60 + id}, {"name", second}}}, {"created_at", "2026-03-01 12:00:00"},
        {"had_call", true}, {"status", status}};
}

// The three totals are fixed and do not follow the length of the list, so between refreshes only
// the rooms themselves can change.
QJsonObject overview(const QJsonArray &recent)
{
    return {{"sprechen_partner", QJsonObject {{"ongoing", 1}, {"ended", 2}, {"total", 3}, {"recent", recent}}}};
}

// The widgets of that name shown under the root, top to bottom.
QList<QWidget *> shownRows(QWidget *root, const char *name)
{
    // Delivers posted events first, layout requests among them, so that the positions compared
    // below are up to date.
    QCoreApplication::sendPostedEvents();
    QList<QWidget *> out;
    for (QWidget *w : root->findChildren<QWidget *>(QLatin1String(name)))
        if (w->isVisibleTo(root))
            out << w;
    // findChildren returns rows in object tree order, which need not be the order on screen. The
    // positions are mapped to the root because y() alone is relative to each row's own parent;
    // rows at the same height keep their found order.
    std::stable_sort(out.begin(), out.end(),
        [root](QWidget *a, QWidget *b) { return a->mapTo(root, QPoint()).y() < b->mapTo(root, QPoint()).y(); });
    return out;
}

QString shownText(QWidget *row, const char *name)
{
    // If the row has no such child, or one of another type, all three casts give null and the
    // result is an empty text. The row itself must not be null.
    QWidget *w = row->findChild<QWidget *>(QLatin1String(name));
    QString text;
    if (auto *label = qobject_cast<QLabel *>(w))
        text = label->text();
    else if (auto *clamped = qobject_cast<ClampedText *>(w))
        text = clamped->text();
    else if (auto *pill = qobject_cast<StatPill *>(w))
        text = pill->text();
    // Removes the Unicode characters that open and close a direction-isolated run, so that names
    // and numbers compare equal to plain strings.
    return text.remove(QChar(0x2068)).remove(QChar(0x2069));
}

QStringList columnOf(const QList<QWidget *> &rows, const char *name)
{
    QStringList out;
    for (QWidget *row : rows)
        out << shownText(row, name);
    return out;
}

} // namespace

class KeptToolRowsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void analyticsRefreshKeepsRows();
    void roomsRefreshKeepsRows();
    void longColumnLaidOutAtOnce();
    void furtherPageKeepsShownCards();
    // Qt Test pairs this slot with the test by the _data suffix; the two names have to be changed
    // together.
    void clampedLinesFollowText_data();
    void clampedLinesFollowText();
};

void KeptToolRowsTest::analyticsRefreshKeepsRows()
{
    TeacherEnv env(QStringLiteral("teacher"));
    // The reply is queued before the page is pushed, so it is ready when the page asks for its
    // data.
    env.api.server.enqueue("teacher_analytics",
        Reply::ok(analyticsReply({student(3, "Sara", 61), student(4, "Reza", 50), student(5, "Mina", 40)})));
    auto *page = env.push(new TeacherAnalyticsPage);
    QTRY_COMPARE(shownRows(page, "rankingRow").size(), 3);
    const QList<QWidget *> first = shownRows(page, "rankingRow");
    QPointer<QWidget> list = page->findChild<QWidget *>("analyticsList");

    // The same reply again: the same list and rows.
    env.api.server.enqueue("teacher_analytics",
        Reply::ok(analyticsReply({student(3, "Sara", 61), student(4, "Reza", 50), student(5, "Mina", 40)})));
    auto again = page->state()->load();
    // Waits until the second request has reached the server; without it the comparison below could
    // run before any refresh had begun.
    QTRY_COMPARE(env.api.server.count("teacher_analytics"), 2);
    QTRY_VERIFY(!page->state()->error);
    // This compares widget pointers, not contents: rows rebuilt with the same texts would fail.
    QCOMPARE(shownRows(page, "rankingRow"), first);
    QCOMPARE(page->findChild<QWidget *>("analyticsList"), list.data());

    // A new student on top and Mina's rating changed: Sara and Reza keep their rows one place
    // lower, Mina's row is new, the places read 1 to 4.
    QPointer<QWidget> mina(first.at(2));
    env.api.server.enqueue("teacher_analytics", Reply::ok(analyticsReply({student(9, "Neu", 99), student(3, "Sara", 61),
                                                    student(4, "Reza", 50), student(5, "Mina", 45)})));
    auto changed = page->state()->load();
    QTRY_COMPARE(shownRows(page, "rankingRow").size(), 4);
    const QList<QWidget *> now = shownRows(page, "rankingRow");
    // The new student takes place 0, so Sara's widget moves from 0 to 1 and Reza's from 1 to 2.
    QCOMPARE(now.at(1), first.at(0));
    QCOMPARE(now.at(2), first.at(1));
    QVERIFY(now.at(3) != mina.data());
    QCOMPARE(columnOf(now, "rankingName"), (QStringList {"Neu", "Sara", "Reza", "Mina"}));
    QCOMPARE(columnOf(now, "rankingPosition"), (QStringList {"1", "2", "3", "4"}));
    QCOMPARE(columnOf(now, "studentRating"), (QStringList {"99", "61", "50", "45"}));
    QCOMPARE(shownText(page->findChild<QWidget *>("analyticsTopCard"), "topStudentName"), QStringLiteral("Neu"));
    // Unlike shownRows this counts hidden rows too, so Mina's replaced row must have left the page
    // and not just be out of sight.
    QCOMPARE(page->findChildren<QWidget *>("rankingRow").size(), 4);
}

void KeptToolRowsTest::roomsRefreshKeepsRows()
{
    TeacherEnv env(QStringLiteral("teacher"));
    env.api.server.enqueue("admin_video_calls_overview",
        Reply::ok(overview({room(1, "Reza", "active"), room(2, "Omid", "open")})));
    auto *page = env.push(new PartnerRoomsPage);
    QTRY_COMPARE(shownRows(page, "recentRoom").size(), 2);
    const QList<QWidget *> first = shownRows(page, "recentRoom");

    env.api.server.enqueue("admin_video_calls_overview",
        Reply::ok(overview({room(1, "Reza", "active"), room(2, "Omid", "open")})));
    auto again = page->state()->load();
    QTRY_COMPARE(env.api.server.count("admin_video_calls_overview"), 2);
    QCOMPARE(shownRows(page, "recentRoom"), first);

    // Room 2 closed: its row is built again, room 1 stays.
    env.api.server.enqueue("admin_video_calls_overview",
        Reply::ok(overview({room(1, "Reza", "active"), room(2, "Omid", "closed")})));
    auto changed = page->state()->load();
    QTRY_COMPARE(env.api.server.count("admin_video_calls_overview"), 3);
    // value(1) gives null instead of asserting when fewer than two rows are shown, so it can be
    // called at any moment of the rebuild. The size check that follows makes sure both rows are
    // there.
    QTRY_VERIFY(shownRows(page, "recentRoom").value(1) != first.at(1));
    const QList<QWidget *> now = shownRows(page, "recentRoom");
    QCOMPARE(now.size(), 2);
    QCOMPARE(now.at(0), first.at(0));
    // The expected text comes from the same lookup key and not from a fixed word, so the check
    // does not depend on the language.
    QCOMPARE(shownText(now.at(1), "recentRoomStatus"), trWeb(QStringLiteral("admin_video_calls_sp_status_closed")));
}

void KeptToolRowsTest::longColumnLaidOutAtOnce()
{
    QWidget parent;
    parent.resize(300, 200);
    auto *column = new QVBoxLayout(&parent);
    column->setSpacing(4);
    // The parent is shown before the rows exist, so rows added later have to be made visible and
    // placed by the fill itself.
    parent.show();
    kit::KeptRows rows;
    auto fill = [&](int count) {
        // One fill is begin, then row and add for each entry, then apply with the layout. The key
        // is just the index, so a fill of 100 asks for the same keys as the first 100 rows of a
        // fill of 300.
        rows.begin(column->spacing());
        for (int i = 0; i < count; ++i)
            rows.add(rows.row(kit::rowKey({i}), [i] {
                auto *label = new QLabel(QString::number(i));
                label->setObjectName(QStringLiteral("row"));
                label->setFixedHeight(20);
                return static_cast<QWidget *>(label);
            }));
        rows.apply(column);
    };
    fill(300);
    // Without a turn of the event loop: every row shown, stacked in order below the one before.
    const QList<QWidget *> all = parent.findChildren<QWidget *>("row");
    QCOMPARE(all.size(), 300);
    for (int i = 0; i < all.size(); ++i) {
        QVERIFY(all.at(i)->isVisible());
        // QRect::bottom() is the last pixel inside the rectangle, hence the 1; the 4 is the
        // column's spacing. A row of height 20 at y 0 has bottom 19, so the next one starts at 24.
        QCOMPARE(column->itemAt(i)->widget()->y(), i == 0 ? column->contentsMargins().top() : column->itemAt(i - 1)->widget()->geometry().bottom() + 1 + 4);
    }
    // Fewer rows: the rest leave the parent at once, still alive until the event loop runs.
    QPointer<QWidget> last(column->itemAt(299)->widget());
    fill(100);
    QCOMPARE(column->count(), 100);
    QVERIFY(last);
    QVERIFY(!parent.isAncestorOf(last));
    QCOMPARE(parent.findChildren<QWidget *>("row").size(), 100);
    // Deferred deletions are asked for by type, for all receivers, so the dropped rows are deleted
    // here without an event loop running.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!last);
    // A disabled layout no longer arranges its widgets, so the column has to be enabled again once
    // the fills are done.
    QVERIFY(column->isEnabled());
}

void KeptToolRowsTest::furtherPageKeepsShownCards()
{
    TeacherEnv env;
    auto *picker = env.push(new QuestionPickerPage(5, "A1", QString(), QString(), {}));
    QuestionPickerPageState *s = picker->state();
    // Gives four questions with consecutive ids: page(5) has 5 to 8. Apart from the id in the
    // prompt their data is equal, so cards of equal height can be expected.
    auto page = [](int first) {
        QList<QJsonObject> out;
        for (int id = first; id < first + 4; ++id)
            out << QJsonObject {{"id", id}, {"prompt_de", QStringLiteral("Frage %1: Der, die oder das ___ Tisch?").arg(id)},
                {"subcategory", "Artikel"}, {"total_answered", 2}, {"percent_correct", 50}, {"percent_wrong", 50}};
        return out;
    };
    // The state is filled by hand: a total of 12 stands for three pages of four. Writing the
    // fields tells nobody, so changed() has to be emitted after them.
    s->loading = false;
    s->totalCount = 12;
    s->questionList = page(1);
    Q_EMIT s->changed();
    QTRY_COMPARE(shownRows(picker, "pickerCard").size(), 4);
    const QList<QWidget *> first = shownRows(picker, "pickerCard");
    // The places are stored as values, because the same card widgets are asked for their geometry
    // again after the list has grown.
    QList<QRect> places;
    for (QWidget *card : first)
        places << card->geometry();
    // Two further pages: the cards shown before are the same widgets, in their place and size.
    for (int more : {5, 9}) {
        s->questionList.append(page(more));
        Q_EMIT s->changed();
        // The first id of a page plus 3 is its last id and so the number of cards: 8 after the
        // page from 5, 12 after the page from 9.
        QTRY_COMPARE(shownRows(picker, "pickerCard").size(), more + 3);
    }
    const QList<QWidget *> all = shownRows(picker, "pickerCard");
    // Again pointers are compared, so the first four cards must be the very same widgets; the loop
    // then checks that none has moved or changed size.
    QCOMPARE(all.mid(0, 4), first);
    for (int i = 0; i < first.size(); ++i) {
        QCOMPARE(first.at(i)->geometry(), places.at(i));
    }
    // The new cards are as tall as the first ones and below them, in order.
    for (int i = 1; i < all.size(); ++i) {
        QCOMPARE(all.at(i)->height(), all.at(0)->height());
        QVERIFY(all.at(i)->mapTo(picker, QPoint()).y() > all.at(i - 1)->mapTo(picker, QPoint()).y());
    }
}

void KeptToolRowsTest::clampedLinesFollowText_data()
{
    // The values of each row must be given in the order and with the types of these columns, and
    // QFETCH reads them by the same names. With maxLines 0 a text may wrap over several lines,
    // with 1 it stays on one.
    QTest::addColumn<int>("maxLines");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("width");
    QTest::newRow("one line, then a long text") << 0 << "Kurz" << "Ein viel längerer Satz, der nicht mehr in eine Zeile passt" << 120;
    QTest::newRow("a long text, then one line") << 0 << "Ein viel längerer Satz, der nicht mehr in eine Zeile passt" << "Kurz" << 120;
    QTest::newRow("clamped to one line") << 1 << "Kurz" << "Ein viel längerer Satz, der nicht mehr in eine Zeile passt" << 120;
    QTest::newRow("spaces around") << 1 << "  Sara   Ahmadi  " << "Reza" << 400;
}

void KeptToolRowsTest::clampedLinesFollowText()
{
    QFETCH(int, maxLines);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(int, width);
    // Both widgets share font, colour and line limit, so they differ only in how they came to
    // their text: one by setText, the other from the start.
    ClampedText shown(before, kit::font(13, 700), Qt::black, maxLines);
    ClampedText fresh(after, kit::font(13, 700), Qt::black, maxLines);
    // Measuring before setText is essential: only then are there lines of the old text that could
    // wrongly be kept. The repeated call below must give the same lines.
    const QStringList firstLines = shown.linesFor(width);
    const int firstHeight = shown.heightForWidth(width);
    QCOMPARE(shown.linesFor(width), firstLines);
    // A new text is laid out anew, as a text built with it is.
    shown.setText(after);
    QCOMPARE(shown.linesFor(width), fresh.linesFor(width));
    QCOMPARE(shown.heightForWidth(width), fresh.heightForWidth(width));
    QCOMPARE(shown.sizeHint(), fresh.sizeHint());
    // The heights are compared only if the number of lines changed. In the two rows with maxLines
    // 1 both texts take one line, so equal heights are right there.
    if (fresh.linesFor(width).size() != firstLines.size())
        QVERIFY(shown.heightForWidth(width) != firstHeight);
    // A text that fits reads as itself on one line (clamped: with its spaces run together).
    if (QFontMetricsF(kit::font(13, 700)).horizontalAdvance(after) + 2 < width)
        QCOMPARE(fresh.linesFor(width), QStringList {maxLines == 1 ? after.simplified() : after.trimmed()});
    else
        QVERIFY(fresh.linesFor(width).size() > 1 || maxLines == 1);
}

QV_TEST(KeptToolRowsTest)
#include "kept_tool_rows_test.moc"
