// The verb page and its flashcard box: grades for a guest and a signed-in learner, the pill and
// button kinds, a failing grade, the sections and the one- or two-column grid.
#include "state/client_error.h"
#include "support/qv_test.h"
#include "ui/kit/small_controls.h"
#include "ui/texts/text_lookup.h"
#include "verb_fixture.h"

#include <QJsonDocument>

using namespace verbtest;

// Each test stores its words with f.word() before building the card or page, because the card
// already has its vocabulary entry, or none, right after construction. The first number is the
// vocabulary id, and the optional last one is a strength to start from.
class VerbCardTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void notInVocabularyTakesNoRoom();
    void guestGradeKeepsNoQueueRow();
    void signedInGradeQueuesOneAnswer();
    void firstAgainIsNotLearned();
    void gradesTheIndexedRow();
    void failingGradeKeepsTheCard();
    void pageShowsEveryTense();
    void emptyFormIsADash();
    void columnsFollowTheWidth_data();
    void columnsFollowTheWidth();
};

// The vocabulary is empty here, so the verb finds no entry. The card then has no buttons at all,
// and its size hint of 0 by 0 lets the page close the gap.
void VerbCardTest::notInVocabularyTakesNoRoom()
{
    VerbScreens f;
    VerbCard card(entryOf(smallTable(), QStringLiteral("gehen")));
    QVERIFY(!card.state()->entry());
    QVERIFY(!card.knowButton());
    QCOMPARE(card.sizeHint(), QSize(0, 0));
}

// Without signIn() the grade is written to local progress only. Before the grade there is no pill;
// afterwards it appears as learned, and the button of the grade just given turns primary while the
// other becomes secondary.
void VerbCardTest::guestGradeKeepsNoQueueRow()
{
    VerbScreens f;
    f.word(4, QStringLiteral("gehen"));
    VerbCard card(entryOf(smallTable(), QStringLiteral("gehen")));
    QVERIFY(card.state()->entry());
    QVERIFY(!card.pill());
    QTest::mouseClick(card.knowButton(), Qt::LeftButton);
    // value_or(0) lets a missing progress row fail this check as well as a strength of zero.
    QVERIFY(f.strengthOf(4).value_or(0) > 0);
    QVERIFY(f.queueRows().isEmpty());
    QVERIFY(card.state()->learned());
    QVERIFY(card.pill() && card.pill()->property("learned").toBool());
    QCOMPARE(card.knowButton()->kind(), BtnKind::primary);
    QCOMPARE(card.notYetButton()->kind(), BtnKind::secondary);
}

void VerbCardTest::signedInGradeQueuesOneAnswer()
{
    VerbScreens f;
    f.signIn();
    f.word(4, QStringLiteral("gehen"));
    VerbCard card(entryOf(smallTable(), QStringLiteral("gehen")));
    QTest::mouseClick(card.knowButton(), Qt::LeftButton);
    const QList<QVariantMap> rows = f.queueRows();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().value(QStringLiteral("kind")).toString(), QStringLiteral("vocab"));
    QCOMPARE(rows.first().value(QStringLiteral("ready")).toInt(), 1);
    // A grade from the verb card belongs to no category and no level, so both columns must be null
    // and not zero or empty text.
    QVERIFY(rows.first().value(QStringLiteral("category_id")).isNull());
    QVERIFY(rows.first().value(QStringLiteral("level")).isNull());
    // The answers column holds JSON as text. Parsing it before comparing makes the test
    // independent of spacing and key order.
    const QJsonArray answers
        = QJsonDocument::fromJson(rows.first().value(QStringLiteral("answers")).toString().toUtf8()).array();
    QCOMPARE(answers, (QJsonArray { QJsonObject { { "vocab_id", 4 }, { "grade", "good" }, { "know", true } } }));
}

// A first "not yet" stores a strength of 0, which is different from having no row: hasProgress()
// becomes true while learned() stays false. That is why a pill appears at all, with the text for
// not learned.
void VerbCardTest::firstAgainIsNotLearned()
{
    VerbScreens f;
    f.word(4, QStringLiteral("gehen"));
    VerbCard card(entryOf(smallTable(), QStringLiteral("gehen")));
    QCOMPARE(card.notYetButton()->kind(), BtnKind::secondary);
    QTest::mouseClick(card.notYetButton(), Qt::LeftButton);
    QCOMPARE(f.strengthOf(4), std::optional<qint64>(0));
    QVERIFY(card.state()->hasProgress());
    QVERIFY(!card.state()->learned());
    QVERIFY(card.pill() && !card.pill()->property("learned").toBool());
    QCOMPARE(resulttest::plain(card.pill()->text()), QStringLiteral("Not learned"));
    QCOMPARE(card.notYetButton()->kind(), BtnKind::primary);
    QCOMPARE(card.knowButton()->kind(), BtnKind::secondary);
}

// "freuen" and "sich freuen" reduce to the same key. Word 5 wins with strength 3 over 1, so the
// grade takes it from 3 to 0 and must leave word 4 at 1.
void VerbCardTest::gradesTheIndexedRow()
{
    // The same key twice: the row with the higher strength is the verb's word.
    VerbScreens f;
    f.word(4, QStringLiteral("freuen"), 1);
    f.word(5, QStringLiteral("sich freuen"), 3);
    VerbCard card(entryOf(smallTable(), QStringLiteral("freuen")));
    QCOMPARE(card.state()->entry()->vocabId, 5);
    QTest::mouseClick(card.notYetButton(), Qt::LeftButton);
    QCOMPARE(f.strengthOf(5), std::optional<qint64>(0));
    QCOMPARE(f.strengthOf(4), std::optional<qint64>(1));
}

void VerbCardTest::failingGradeKeepsTheCard()
{
    VerbScreens f;
    f.word(4, QStringLiteral("gehen"));
    auto *page = new VerbDetailPage(entryOf(smallTable(), QStringLiteral("gehen")));
    f.stack.push(page);
    VerbCard *card = page->card();
    // The word has no progress yet, so grading it has to insert a row, and the trigger aborts
    // exactly that insert. This makes the database write fail without any change to the code under
    // test.
    LocalDb::instance().execute(QStringLiteral(
        "CREATE TRIGGER verb_grade_fails BEFORE INSERT ON vocab_progress BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    // The report counter is reset just before the click, so a count of 1 can come only from this
    // grade.
    resetClientErrorReports();
    AppButton *know = card->knowButton();
    QTest::mouseClick(know, Qt::LeftButton);
    QCOMPARE(clientErrorReportCount(), 1);
    QTRY_COMPARE(f.toasts(), QStringList { textFor(QStringLiteral("error_generic")) });
    // Nothing changed on the card, and nothing was queued.
    QCOMPARE(card->knowButton(), know);
    QVERIFY(!card->state()->hasProgress());
    QVERIFY(!card->pill());
    QVERIFY(f.queueRows().isEmpty());
    QVERIFY(!f.strengthOf(4));
}

void VerbCardTest::pageShowsEveryTense()
{
    VerbScreens f;
    auto *page = new VerbDetailPage(entryOf(smallTable(), QStringLiteral("freuen")));
    f.stack.push(page);
    // The bar shows the bare infinitive, the header the reflexive title.
    QCOMPARE(page->appBar()->title(), QStringLiteral("freuen"));
    QCOMPARE(page->content()->findChild<VerbTitleButton *>()->text(), QStringLiteral("sich freuen"));
    // The keys are gathered from the sections in child order, so the comparison fixes the order of
    // the tenses as well as their number.
    QStringList keys;
    for (VerbTenseSection *s : page->grid()->findChildren<VerbTenseSection *>())
        keys << s->key();
    QCOMPARE(keys,
        (QStringList { "present", "praeteritum", "perfekt", "futur1", "konjunktiv2", "plusquamperfekt", "konjunktiv1",
            "imperativ" }));
    // Not in the vocabulary: the card takes no room.
    QVERIFY(!page->card()->isVisible());
}

// The first konjunktiv1 form is replaced by an empty one. Its row shows an em dash and still takes
// taps, but a tap must send nothing to speech.
void VerbCardTest::emptyFormIsADash()
{
    VerbScreens f;
    SpokenLog log;
    auto *page = new VerbDetailPage(
        withForm(entryOf(smallTable(), QStringLiteral("lesen")), QStringLiteral("konjunktiv1"), 0, QString()));
    f.stack.push(page);
    VerbTenseSection *k1 = page->grid()->findChild<VerbTenseSection *>(QStringLiteral("verbTense_konjunktiv1"));
    QVERIFY(k1);
    VerbFormRow *ich = k1->rows().at(0);
    QCOMPARE(ich->shownText(), QString(QChar(0x2014)));
    QVERIFY(ich->isTappable());
    QTest::mouseClick(ich, Qt::LeftButton);
    QVERIFY(log.spoken.isEmpty());
    // The second row proves that the log does record taps, which gives meaning to the empty log
    // above. Row index 1 speaks the form ending in "-2", as the fixture numbers forms from one.
    QTest::mouseClick(k1->rows().at(1), Qt::LeftButton);
    QCOMPARE(log.spoken, QStringList { QStringLiteral("lesen-konjunktiv1-2") });
}

// The two rows sit on either side of the limit: a grid of 559 has one column, and from 560 there
// are two.
void VerbCardTest::columnsFollowTheWidth_data()
{
    QTest::addColumn<int>("gridWidth");
    QTest::addColumn<int>("columns");
    QTest::newRow("559") << 559 << 1;
    QTest::newRow("560") << 560 << 2;
}

// The limit applies to the grid's width, but only the stack can be resized. The difference between
// the two is measured first and added back: with a stack of 800 and a grid of 760 the margin is
// 40, so a grid of 560 needs a stack of 600.
void VerbCardTest::columnsFollowTheWidth()
{
    QFETCH(int, gridWidth);
    QFETCH(int, columns);
    VerbScreens f;
    auto *page = new VerbDetailPage(entryOf(smallTable(), QStringLiteral("gehen")));
    f.stack.push(page);
    f.stack.resize(800, 900);
    QCoreApplication::processEvents();
    QTRY_VERIFY(page->grid()->width() > 0);
    // The page's width that leaves the grid exactly that wide.
    const int margin = f.stack.width() - page->grid()->width();
    f.stack.resize(gridWidth + margin, 900);
    // The width is confirmed before the columns are counted, so a margin that changed with the
    // size shows up here and not as a wrong column count.
    QTRY_COMPARE(page->grid()->width(), gridWidth);
    QTRY_COMPARE(page->grid()->columns(), columns);
}

QV_TEST(VerbCardTest)
#include "verb_card_test.moc"
