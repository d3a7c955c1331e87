/*
 * Drives the exam start card and the task hint label as live widgets against a scripted test
 * server and checks what the user sees, what is sent and what is handed on. A test builds an
 * ExamFixture, signs in where an account is needed, scripts the reply for an endpoint with
 * server.on, and only then taps the widget. Results arrive through the event loop, so the waiting
 * QTRY_ macros come before checks that depend on a finished request. Request counts, the last
 * request body and the collected toasts are read back from the same fixture.
 */
#include "exam_fixture.h"
#include "exams/exam_start_card.h"
#include "support/qv_test.h"
#include "ui/texts/text_lookup.h"

#include <QLabel>

using namespace examtest;

// Qt Test pairs a slot with the slot of the same name plus _data and runs it once per row, so a
// fresh fixture is built for each row.
class ExamStartCardTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void guestNoteTurnsIntoButton();
    void retakeCancelledSendsNothing();
    void startAnswers_data();
    void startAnswers();
    void hintWithoutFlagTakesNoRoom();
    void lockedHintToast_data();
    void lockedHintToast();
    void revealReplacesRow_data();
    void revealReplacesRow();
    void revealFailureKeepsRow();
};

// The card is built while signed out and never rebuilt: the same instance has to swap its note for
// a button once the app state changes.
void ExamStartCardTest::guestNoteTurnsIntoButton()
{
    ExamFixture f;
    QVERIFY(f.started);
    auto *card
        = f.put(new ExamStartCard(QStringLiteral("exam_pay"), QJsonObject { { "exam_type", "lesen" } }, {}, false));
    QVERIFY(!card->startButton());
    QLabel *note = card->findChild<QLabel *>(QStringLiteral("examLoginNote"));
    // isVisible is true only when the parents are shown too, so this also relies on the fixture
    // window being on screen.
    QVERIFY(note && note->isVisible());
    QCOMPARE(note->text(), QStringLiteral("Sign in to take this exam."));
    // Signing in on another screen changes the app state only.
    f.signIn();
    QTRY_VERIFY(card->startButton());
    QTRY_VERIFY(card->startButton()->isVisible());
    QCOMPARE(card->startButton()->shownText(), QStringLiteral("Start exam"));
}

// The last constructor argument is true here, which puts a confirmation dialog between the click
// and the request.
void ExamStartCardTest::retakeCancelledSendsNothing()
{
    ExamFixture f;
    QVERIFY(f.started);
    f.signIn();
    f.server.on("exam_pay", Reply::ok(QJsonObject { { "payment_id", 5 } }));
    std::optional<qint64> handed;
    auto *card = f.put(new ExamStartCard(
        QStringLiteral("exam_pay"), QJsonObject { { "exam_type", "lesen" } }, [&](qint64 id) { handed = id; }, true));
    card->startButton()->click();
    QTRY_VERIFY(!ModalOverlay::openOn(&f.window).isEmpty());
    QVERIFY(f.answerDialog(QStringLiteral("cancel")));
    QTRY_VERIFY(ModalOverlay::openOn(&f.window).isEmpty());
    // Waiting until the card is idle first makes the zero count meaningful; straight after the
    // click nothing could have been sent yet.
    QTRY_VERIFY(!card->busy());
    QCOMPARE(f.server.count("exam_pay"), 0);
    QVERIFY(!handed);
    // Confirmed, the attempt opens.
    card->startButton()->click();
    QTRY_VERIFY(!ModalOverlay::openOn(&f.window).isEmpty());
    QVERIFY(f.answerDialog(QStringLiteral("confirm")));
    // The value comes from payment_id in the scripted reply, so 5 shows that the callback got the
    // server's id. An empty optional would mean it was not called.
    QTRY_COMPARE(handed, std::optional<qint64>(5));
    QCOMPARE(f.server.count("exam_pay"), 1);
}

void ExamStartCardTest::startAnswers_data()
{
    // The handed column mixes real ids with two markers: -1 is a value the card really passes on
    // for an offline attempt, while -2 stands for a callback that never ran.
    QTest::addColumn<Reply>("reply");
    // -2: nothing handed over.
    QTest::addColumn<qint64>("handed");
    QTest::addColumn<QString>("toast");
    QTest::newRow("submission id") << Reply::ok(QJsonObject { { "submission_id", 57 } }) << qint64(57) << QString();
    // With both ids in the reply payment_id wins, so 12 is handed over and 57 is ignored.
    QTest::newRow("payment id first") << Reply::ok(QJsonObject { { "payment_id", 12 }, { "submission_id", 57 } })
                                      << qint64(12) << QString();
    QTest::newRow("payment id as text") << Reply::ok(QJsonObject { { "payment_id", "33" } }) << qint64(33) << QString();
    // A dropped connection is not an error for the user: the callback still runs, with -1, and no
    // toast appears.
    QTest::newRow("unreachable: offline attempt") << Reply::drop() << qint64(-1) << QString();
    QTest::newRow("refused") << Reply::fail(QStringLiteral("No access"), 403) << qint64(-2)
                             << QStringLiteral("No access");
    // A successful reply without a usable id counts as a failure. The word generic is a marker
    // that the test swaps for the real text.
    QTest::newRow("no id is a failure") << Reply::ok(QJsonObject { { "ok", true } }) << qint64(-2)
                                        << QStringLiteral("generic");
    // Zero is not accepted as an id, although the field is present and numeric.
    QTest::newRow("zero id is a failure")
        << Reply::ok(QJsonObject { { "payment_id", 0 } }) << qint64(-2) << QStringLiteral("generic");
}

void ExamStartCardTest::startAnswers()
{
    QFETCH(Reply, reply);
    QFETCH(qint64, handed);
    QFETCH(QString, toast);
    ExamFixture f;
    QVERIFY(f.started);
    f.signIn();
    f.server.on("exam_pay", reply);
    std::optional<qint64> got;
    auto *card = f.put(new ExamStartCard(
        QStringLiteral("exam_pay"), QJsonObject { { "exam_type", "lesen" }, { "exam_id", 9 } },
        [&](qint64 id) { got = id; }, false));
    card->startButton()->click();
    // Checked without waiting: the card must turn busy inside the click itself, before the event
    // loop runs again.
    QVERIFY(card->busy());
    QVERIFY(card->startButton()->isLoading());
    QTRY_VERIFY(!card->busy());
    // A lower bound, not an exact count, because the row with the dropped connection shares this
    // line.
    QVERIFY(f.server.count("exam_pay") >= 1);
    // The body is compared except in the offline row. It must equal the object given to the
    // constructor, with nothing added.
    if (handed != -1) {
        QCOMPARE(f.server.last("exam_pay").json(), (QJsonObject { { "exam_type", "lesen" }, { "exam_id", 9 } }));
    }
    // An empty optional becomes -2, so a callback that wrongly ran with -1 on a refusal would
    // still be told apart.
    QCOMPARE(got.value_or(-2), handed);
    const QString expectedToast = toast == QLatin1String("generic") ? textFor(QStringLiteral("error_generic")) : toast;
    // The whole list is compared, so an unexpected extra toast fails the row as well.
    QCOMPARE(f.toasts(), expectedToast.isEmpty() ? QStringList() : QStringList { expectedToast });
    // The card stays and works again after a failure.
    QVERIFY(card->startButton()->isEnabled());
}

// The fourth argument is false, meaning the task has no hint. The label must then take no space in
// a layout, not merely look empty.
void ExamStartCardTest::hintWithoutFlagTakesNoRoom()
{
    ExamFixture f;
    auto *box = new QWidget;
    auto *col = new QVBoxLayout(box);
    // Margins and spacing are cleared so that any height left in the box could come only from the
    // hint label.
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto *hint = new TaskHintLabel(QStringLiteral("lesen"), 3, QStringLiteral("task"), false, false);
    col->addWidget(hint);
    f.put(box);
    QVERIFY(box->isVisible());
    QVERIFY(!hint->isVisible());
    QCOMPARE(box->sizeHint().height(), 0);
    QCOMPARE(hint->sizeHint(), QSize(0, 0));
    QVERIFY(hint->findChildren<QLabel *>().isEmpty());
}

void ExamStartCardTest::lockedHintToast_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("key");
    QTest::newRow("reading") << "lesen"
                             << "w_lesen_hint_locked_toast";
    QTest::newRow("listening") << "listening"
                               << "w_listening_hint_locked_toast";
    QTest::newRow("writing") << "writing"
                             << "w_writing_hint_locked_toast";
    // The speaking key ends in _error where the other three end in _toast, so the key cannot be
    // built from the type with one pattern.
    QTest::newRow("speaking") << "sprechen"
                              << "w_sprechen_hint_locked_error";
}

// Both flags are true: a hint exists but is locked. The row keeps its normal label, and a tap
// explains the lock without asking the server.
void ExamStartCardTest::lockedHintToast()
{
    QFETCH(QString, type);
    QFETCH(QString, key);
    ExamFixture f;
    QVERIFY(f.started);
    f.signIn();
    auto *hint = f.put(new TaskHintLabel(type, 3, QStringLiteral("task"), true, true));
    QLabel *row = hint->findChild<QLabel *>(QStringLiteral("hintRow"));
    QVERIFY(row);
    QCOMPARE(row->text(), textFor(TaskHintLabel::labelKey(type)));
    qvtest::tap(hint);
    QTRY_COMPARE(f.toasts(), QStringList { textFor(key) });
    QCOMPARE(TaskHintLabel::lockedKey(type), key);
    // Read after the toast has appeared, when the tap has been handled.
    QCOMPARE(f.server.count("exam_reveal_hint"), 0);
    QVERIFY(!hint->isRevealed());
}

void ExamStartCardTest::revealReplacesRow_data()
{
    QTest::addColumn<QJsonValue>("hintFa");
    QTest::addColumn<QString>("shown");
    QTest::newRow("hint") << QJsonValue(QStringLiteral("به آگهی‌ها دقت کن"))
                          << QStringLiteral("به آگهی‌ها دقت کن");
    // An empty or absent hint still counts as revealed: the row goes away and the text label stays
    // empty.
    QTest::newRow("empty hint") << QJsonValue(QString()) << QString();
    QTest::newRow("no hint field") << QJsonValue(QJsonValue::Undefined) << QString();
}

void ExamStartCardTest::revealReplacesRow()
{
    QFETCH(QJsonValue, hintFa);
    QFETCH(QString, shown);
    ExamFixture f;
    QVERIFY(f.started);
    f.signIn();
    QJsonObject answer;
    // The field is left out for the undefined row, so the reply is an empty object.
    if (!hintFa.isUndefined())
        answer.insert("hint_fa", hintFa);
    f.server.on("exam_reveal_hint", Reply::ok(answer));
    auto *hint
        = f.put(new TaskHintLabel(QStringLiteral("lesen"), 31, QStringLiteral("situations[2].hint_fa"), true, false));
    qvtest::tap(hint);
    QVERIFY(hint->busy());
    QTRY_VERIFY(hint->isRevealed());
    QVERIFY(!hint->busy());
    // The three values are the constructor arguments, with the item path sent exactly as given,
    // brackets included.
    QCOMPARE(f.server.last("exam_reveal_hint").json(),
        (QJsonObject { { "exam_type", "lesen" }, { "task_id", 31 }, { "item_path", "situations[2].hint_fa" } }));
    // Waits on its own because a child widget can still be found until it is really deleted, which
    // may happen after the revealed flag is set.
    QTRY_VERIFY(!hint->findChild<QLabel *>(QStringLiteral("hintRow")));
    QLabel *text = hint->findChild<QLabel *>(QStringLiteral("hintText"));
    QVERIFY(text);
    QCOMPARE(text->text(), shown);
    // Plain text keeps markup in a server hint from being interpreted.
    QCOMPARE(text->textFormat(), Qt::PlainText);
    // Revealed once: a further tap sends nothing.
    qvtest::tap(hint);
    QCOMPARE(f.server.count("exam_reveal_hint"), 1);
}

void ExamStartCardTest::revealFailureKeepsRow()
{
    ExamFixture f;
    QVERIFY(f.started);
    f.signIn();
    f.server.on("exam_reveal_hint", Reply::fail(QStringLiteral("Later"), 500));
    auto *hint = f.put(new TaskHintLabel(QStringLiteral("lesen"), 31, QStringLiteral("task"), true, false));
    qvtest::tap(hint);
    QTRY_VERIFY(!hint->busy());
    QTRY_COMPARE(f.toasts(), QStringList { QStringLiteral("Later") });
    QVERIFY(!hint->isRevealed());
    QVERIFY(hint->findChild<QLabel *>(QStringLiteral("hintRow")));
    // Scripting the endpoint again replaces the failure, and the same label must accept a second
    // tap. A failed reveal may not use up the one allowed request.
    f.server.on("exam_reveal_hint", Reply::ok(QJsonObject { { "hint_fa", "x" } }));
    qvtest::tap(hint);
    QTRY_VERIFY(hint->isRevealed());
}

// The class is declared in a .cpp file, so the generated .moc file has to be included after it in
// this same file.
QV_TEST(ExamStartCardTest)
#include "exam_start_card_test.moc"
