/*
 * Drives the review of wrongly answered questions through its three views: overview, retry and
 * finished. Items are built by hand and shown in a bare host window, then tests tap the real
 * controls and compare the view state with what is visible. The object names of the option tiles
 * carry the marking (option, optionRight, optionWrong), so the tests read the outcome from them.
 * One test adds the lesson fixture to confirm that a whole retry sends no request.
 */
#include "pet_lesson_fixture.h"
#include "support/qv_test.h"
#include "ui/kit/small_controls.h"

using namespace pettest;

namespace {

// The right index is passed on unchecked, so tests can place it outside the options. Passing
// std::nullopt as the explanation makes an item without one.
PetReviewItem reviewItem(const QJsonArray &options, int right, const QJsonObject &extra = {},
    std::optional<QString> explanation = QStringLiteral("Weil es so ist."))
{
    QJsonObject q { { "kind", "lesson" }, { "prompt", "Wie heißt das?" }, { "options", options } };
    // Inserting replaces an equal key, so extra can override a default as well as add to it, for
    // example an empty prompt.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        q.insert(it.key(), it.value());
    return PetReviewItem { PetQuestion(q), right, std::move(explanation) };
}

// Visibility matters because the views may keep hidden cards around. Tests take a position in this
// list as the option's index.
QList<TapCard *> shownTiles(QWidget *root)
{
    QList<TapCard *> out;
    for (TapCard *t : root->findChildren<TapCard *>())
        if (t->isVisible())
            out << t;
    return out;
}

QString shownLabel(QWidget *root, const QString &name)
{
    QLabel *l = qvtest::shown<QLabel>(root, name);
    return l ? l->text() : QString();
}

// The review shown in a host, as the lesson page shows it.
struct ReviewRig {
    // The language is set before the review is built because the tests compare English texts. The
    // review is made as a child before the host is shown, so it appears along with it; the host
    // owns it and the plain pointer needs no delete.
    explicit ReviewRig(QList<PetReviewItem> items)
    {
        setUiLanguageCode(QStringLiteral("en"));
        host.resize(640, 900);
        review = new PetLessonReview(std::move(items), &host);
        review->resize(host.size());
        host.show();
        qvtest::settleEventsAndLayouts();
    }
    void tapNamed(const QString &name)
    {
        qvtest::reachAndTapNamed(&host, name);
        qvtest::settleEventsAndLayouts();
    }
    void tapTile(int index)
    {
        qvtest::tap(shownTiles(&host).value(index));
        qvtest::settleEventsAndLayouts();
    }
    QWidget host;
    PetLessonReview *review;
};

} // namespace

// The review after a lesson: the wrong answers with their right ones, one retry of each item,
// and the end; all on the device, with no request.
class PetLessonReviewTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listenButton_data();
    void listenButton();
    void oneItemRetryToTheEnd();
    void rightIndexOutsideTheOptions();
    void choosingRightMarksOnlyThatTile();
    void overviewShowsQuestionAnswerAndWhy();
    void retryCallsNoServer();
};

void PetLessonReviewTest::listenButton_data()
{
    QTest::addColumn<QJsonArray>("options");
    QTest::addColumn<int>("right");
    QTest::addColumn<QJsonObject>("extra");
    QTest::addColumn<bool>("listen");
    const QJsonArray german { "das Haus", "der Baum" };
    QTest::newRow("German answer") << german << 0 << QJsonObject {} << true;
    QTest::newRow("lang de given") << german << 1 << QJsonObject { { "lang", "de" } } << true;
    QTest::newRow("Persian answer") << QJsonArray { "خانه", "درخت" } << 0 << QJsonObject {} << false;
    // One stretch of Arabic script is enough to drop the button, even when the answer starts with
    // Latin letters.
    QTest::newRow("Arabic letter inside Latin") << QJsonArray { "Haus (بيت)", "x" } << 0 << QJsonObject {} << false;
    // The stated language overrides the look of the text: the same German options lose their
    // button.
    QTest::newRow("question in English") << german << 0 << QJsonObject { { "lang", "en" } } << false;
    // Two options make 1 the last valid index, so 2 is just past the end.
    QTest::newRow("index past the end") << german << 2 << QJsonObject {} << false;
    QTest::newRow("negative index") << german << -1 << QJsonObject {} << false;
}

void PetLessonReviewTest::listenButton()
{
    QFETCH(QJsonArray, options);
    QFETCH(int, right);
    QFETCH(QJsonObject, extra);
    QFETCH(bool, listen);
    const PetReviewItem item = reviewItem(options, right, extra);
    // The rule is checked first on the item alone and then on the widget, so the shown button
    // cannot drift from the rule.
    QCOMPARE(PetLessonReviewState::hasListenButton(item), listen);
    ReviewRig rig({ item });
    QCOMPARE(bool(qvtest::shown<ListenButton>(&rig.host, "reviewListen")), listen);
}

// Walks one item from overview to finish. The right option is 2 and the tap goes to 0, so tile 0
// turns into optionWrong and tile 2 into optionRight, while a later tap on 1 is ignored.
void PetLessonReviewTest::oneItemRetryToTheEnd()
{
    ReviewRig rig({ reviewItem({ "das Haus", "der Baum", "die Maus" }, 2) });
    PetLessonReviewState *s = rig.review->state();
    QCOMPARE(s->view(), PetLessonReviewState::View::overview);
    QCOMPARE(shownLabel(&rig.host, "reviewHeading"), QStringLiteral("Review"));
    rig.tapNamed("reviewRetry");
    QCOMPARE(s->view(), PetLessonReviewState::View::retry);
    QCOMPARE(s->retryIndex(), std::optional<int>(0));
    QList<TapCard *> tiles = shownTiles(&rig.host);
    QCOMPARE(tiles.size(), 3);
    // Before a choice no tile may give away the answer, so all three carry the neutral name.
    for (TapCard *t : tiles)
        QCOMPARE(t->objectName(), QStringLiteral("option"));
    // The way forward appears only after a choice, so an item cannot be skipped.
    QVERIFY(!qvtest::shown<QWidget>(&rig.host, "reviewNext"));
    rig.tapTile(0);
    QCOMPARE(s->chosen(), std::optional<int>(0));
    QCOMPARE(shownLabel(&rig.host, "reviewVerdict"), QStringLiteral("Not quite."));
    // The tiles are looked up again after the tap, so the check holds even if the view has built
    // new ones.
    QCOMPARE(shownTiles(&rig.host).value(0)->objectName(), QStringLiteral("optionWrong"));
    QCOMPARE(shownTiles(&rig.host).value(2)->objectName(), QStringLiteral("optionRight"));
    // A second choice changes nothing.
    rig.tapTile(1);
    QCOMPARE(s->chosen(), std::optional<int>(0));
    rig.tapNamed("reviewNext");
    QCOMPARE(s->view(), PetLessonReviewState::View::finished);
    // Moving on clears the choice; otherwise the old one would still be reported at the end.
    QVERIFY(!s->chosen());
    QVERIFY(qvtest::shown<QWidget>(&rig.host, "reviewFinished"));
    QVERIFY(!qvtest::shown<QWidget>(&rig.host, "reviewRetry"));
    QCOMPARE(shownTiles(&rig.host).size(), 0);
    // No second round from the end.
    s->startRetry();
    QCOMPARE(s->view(), PetLessonReviewState::View::finished);
}

// With index 5 and two options there is no right answer to show: the overview leaves it blank, and
// in the retry a tap counts as wrong with no tile marked right.
void PetLessonReviewTest::rightIndexOutsideTheOptions()
{
    ReviewRig rig({ reviewItem({ "das Haus", "der Baum" }, 5) });
    QCOMPARE(shownLabel(&rig.host, "reviewAnswer"), QString());
    QVERIFY(!qvtest::shown<ListenButton>(&rig.host, "reviewListen"));
    rig.tapNamed("reviewRetry");
    rig.tapTile(1);
    QCOMPARE(shownLabel(&rig.host, "reviewVerdict"), QStringLiteral("Not quite."));
    QStringList names;
    for (TapCard *t : shownTiles(&rig.host))
        names << t->objectName();
    QCOMPARE(names, (QStringList { "option", "optionWrong" }));
}

// A right choice marks the chosen tile alone and leaves the others neutral. Two items are needed
// so that the next button leads to another question instead of the end.
void PetLessonReviewTest::choosingRightMarksOnlyThatTile()
{
    ReviewRig rig({ reviewItem({ "der", "die", "das" }, 1), reviewItem({ "ja", "nein" }, 0, { { "prompt", "" }, { "word", "yes" } }) });
    rig.tapNamed("reviewRetry");
    rig.tapTile(1);
    QCOMPARE(shownLabel(&rig.host, "reviewVerdict"), QStringLiteral("Right!"));
    QStringList names;
    for (TapCard *t : shownTiles(&rig.host))
        names << t->objectName();
    QCOMPARE(names, (QStringList { "option", "optionRight", "option" }));
    rig.tapNamed("reviewNext");
    // The second item has no prompt: its word stands in.
    QCOMPARE(rig.review->state()->retryIndex(), std::optional<int>(1));
    QCOMPARE(shownLabel(&rig.host, "reviewQuestion"), QStringLiteral("yes"));
    // The verdict belongs to the previous item and must be gone when the next question appears.
    QVERIFY(!qvtest::shown<QWidget>(&rig.host, "reviewVerdict"));
}

void PetLessonReviewTest::overviewShowsQuestionAnswerAndWhy()
{
    ReviewRig rig({ reviewItem({ "das Haus", "der Baum" }, 1), reviewItem({ "a", "b" }, 0, {}, std::nullopt) });
    QCOMPARE(int(rig.host.findChildren<QWidget *>("reviewCard").size()), 2);
    QStringList answers, whys;
    for (QLabel *l : rig.host.findChildren<QLabel *>("reviewAnswer"))
        answers << l->text();
    for (QLabel *l : rig.host.findChildren<QLabel *>("reviewExplanation"))
        whys << l->text();
    // Two cards give two answers but one explanation: the second item has none and gets no label
    // for it, not an empty one.
    QCOMPARE(answers, (QStringList { "der Baum", "a" }));
    QCOMPARE(whys, (QStringList { "Weil es so ist." }));
    // Outside text stays plain.
    for (QLabel *l : rig.host.findChildren<QLabel *>())
        QCOMPARE(l->textFormat(), Qt::PlainText);
}

void PetLessonReviewTest::retryCallsNoServer()
{
    // Supplies the fake server and a signed-in user without opening a lesson page, so a logged
    // request could not come from a lesson. Built before the rig, it is also destroyed after it.
    LessonFixture f;
    ReviewRig rig({ reviewItem({ "das Haus", "der Baum" }, 0) });
    rig.tapNamed("reviewRetry");
    rig.tapTile(0);
    rig.tapNamed("reviewNext");
    QCOMPARE(rig.review->state()->view(), PetLessonReviewState::View::finished);
    QCOMPARE(f.server.requests().size(), 0);
    QCOMPARE(f.results.size(), 0);
    QCOMPARE(f.sounds.size(), 0);
}

// The .moc include that follows is needed because the Q_OBJECT class is defined in this source
// file, not in a header.
QV_TEST(PetLessonReviewTest)
#include "pet_lesson_review_test.moc"
