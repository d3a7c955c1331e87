/*
 * Drives the guided tour through its shared state and checks what appears: the offer card, the
 * step card over the opened page or tab, and the end card. tourState() is the centre: the tour
 * functions and the card's buttons change it, and the tour host on the stage's window shows the
 * matching layer. A test initialises the fixture's state before it signs in, and builds the stage
 * before starting the tour when it looks at cards or pages. The seen flag is followed to both of
 * its places, the device's preferences and the server.
 */
#include "home/home_pages.h"
#include "lessons/lessons_pages.h"
#include "shell/guided_tour.h"
#include "shell/menus_support.h"
#include "support/qv_test.h"
#include "support/test_env.h"
#include "ui/kit/app_button.h"

#include "ui/kit/cards.h"

#include <QLabel>

using menutest::Stage;

namespace {

// A stage with the tour's layer on top of it. The host has one layer at a time, so overlay() and
// offer() also tell which one is up: the cast gives nullptr for the other kind or for none.
struct TourStage : Stage {
    TourStage() { host = new TourHost(nav, &window); }
    TourHost *host;
    TourOverlay *overlay() const { return qobject_cast<TourOverlay *>(host->layer()); }
    TourOfferCard *offer() const { return qobject_cast<TourOfferCard *>(host->layer()); }
    // Searches the present layer and gives nullptr when there is none. Tests look widgets up again
    // after a step instead of keeping them, since the layer may be built anew. The default type
    // serves checks of mere presence.
    template <typename T = QWidget>
    T *find(const char *name) const
    {
        return host->layer() ? host->layer()->findChild<T *>(QLatin1String(name)) : nullptr;
    }
    // Uses click(), so neither a shown window nor a pointer position is needed. QVERIFY2 returns
    // without a value when it fails, so this has to stay a void function.
    void press(const char *name) const
    {
        auto *b = find<QAbstractButton>(name);
        QVERIFY2(b, name);
        b->click();
    }
    // Whether a tap at a point of the window lands on the tour layer.
    bool layerTakes(QPoint p) const
    {
        // childAt() gives the deepest visible child, which can be a label or button inside the
        // card, so descendants of the host count as the layer too.
        QWidget *w = window.childAt(p);
        return w && (w == host || host->isAncestorOf(w));
    }
};

QStringList ids(const QList<TourStep> &steps)
{
    QStringList out;
    for (const TourStep &s : steps)
        out << s.id;
    return out;
}

// -1 stands for no tour state at all and cannot be mistaken for a step, since steps count from 0.
int currentIndex() { return tourState().value() ? tourState().value()->index : -1; }

} // namespace

// The tour's offer, its steps for each learner, the step card and the seen flag.
class GuidedTourTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The state is shared by the whole process. It is cleared before each test and again after it,
    // so a test that fails halfway leaves no tour for the next.
    void init() { tourState().set(std::nullopt); }
    void cleanup() { tourState().set(std::nullopt); }
    void stepTable();
    void stepsPerLearner_data();
    void stepsPerLearner();
    void firstStepCard_data();
    void firstStepCard();
    void walkToTheEndAndBack();
    void cardPlacementAndTapsThrough();
    void skipLeavesThePageAsItIs();
    void withoutNavigatorStepsStillAdvance();
    void offerDue_data();
    void offerDue();
    void answeringNoEndsTheOffer();
    void offerCardShowsItsWholeTexts_data();
    void offerCardShowsItsWholeTexts();
    void answeringYesStartsTheTour();
    void offerNeverOverAnotherLayer();
    void markTourSeenRecordsBoth();
    void markTourSeenFailureIsQuiet();
    void rootKeepsTheLayerAboveTheNavigator();
    void screenshots();
};

void GuidedTourTest::stepTable()
{
    const QList<TourStep> &steps = GuidedTour::steps();
    // The tests below step by position in this list: path is 1, daily 2, topics 3, vocab 4 and
    // settings 15. A step moved or added here shifts those numbers too.
    QCOMPARE(ids(steps), QStringList({"placement", "path", "daily", "topics", "vocab", "review", "grammar", "verbs",
                                      "shadowing", "partner", "exams", "play", "dictionary", "ranking", "progress",
                                      "settings"}));
    for (const TourStep &s : steps) {
        // A step opens a page or switches to a tab, never both and never neither.
        QVERIFY2(bool(s.page) != s.tabIndex.has_value(), qPrintable(s.id));
        QVERIFY2(kit::hasIcon(s.icon), qPrintable(s.icon));
        // A key that comes back unchanged is taken as a missing text, so a new step needs both its
        // title and its description.
        QVERIFY2(textFor("tour_t_" + s.id) != "tour_t_" + s.id, qPrintable(s.id));
        QVERIFY2(textFor("tour_d_" + s.id) != "tour_d_" + s.id, qPrintable(s.id));
    }
    QCOMPARE(steps.at(3).tabIndex, std::optional<int>(2));
    QCOMPARE(steps.at(4).tabIndex, std::optional<int>(3));
    QCOMPARE(steps.at(11).tabIndex, std::optional<int>(1));
    QCOMPARE(tourSeenPrefKey(42), QStringLiteral("qv_tour_seen_42"));
    QCOMPARE(tourSeenPrefKey(0), QStringLiteral("qv_tour_seen_0"));
}

void GuidedTourTest::stepsPerLearner_data()
{
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QStringList>("missing");
    QTest::newRow("signed in de") << true << "de" << QStringList();
    QTest::newRow("signed in en") << true << "en" << QStringList{"grammar", "verbs", "partner", "exams"};
    QTest::newRow("guest de") << false << "de" << QStringList{"review", "shadowing", "partner", "settings"};
    // The two reasons for leaving a step out overlap: four steps are missing for a guest and four
    // for a language other than German, but partner is in both lists, so seven are missing and
    // nine remain.
    QTest::newRow("guest zh") << false << "zh"
                              << QStringList{"review", "grammar", "verbs", "shadowing", "partner", "exams", "settings"};
}

void GuidedTourTest::stepsPerLearner()
{
    QFETCH(bool, signedIn);
    QFETCH(QString, lang);
    QFETCH(QStringList, missing);
    coretest::Fixture f;
    QVERIFY(f.initState());
    if (signedIn)
        menutest::signIn(lang);
    else
        QVERIFY(menutest::learnAsGuest(*learnLangFromCodeStrict(lang)));
    startTour(AppState::instance());
    QVERIFY(tourState().value());
    QCOMPARE(tourState().value()->phase, TourPhase::tour);
    // Built from the full table by removal, so the check also proves that the remaining steps keep
    // their order.
    QStringList expected = ids(GuidedTour::steps());
    for (const QString &m : missing)
        expected.removeAll(m);
    QCOMPARE(ids(tourState().value()->steps), expected);
    QCOMPARE(tourState().value()->steps.size(), qsizetype(16 - missing.size()));
    QCOMPARE(currentIndex(), 0);
}

void GuidedTourTest::firstStepCard_data()
{
    QTest::addColumn<QString>("ui");
    QTest::addColumn<QString>("counter");
    QTest::newRow("en") << "en" << "1 of 16";
    QTest::newRow("de") << "de" << "1 von 16";
    // The Persian counter uses Persian digits, so the numbers are localised along with the word
    // between them.
    QTest::newRow("fa") << "fa" << QString::fromUtf8("۱ از ۱۶");
}

void GuidedTourTest::firstStepCard()
{
    QFETCH(QString, ui);
    QFETCH(QString, counter);
    coretest::Fixture f;
    QVERIFY(f.initState());
    menutest::signIn("de");
    setUiLanguageCode(ui);
    TourStage stage;
    stage.show();
    startTour(AppState::instance());
    // No events are processed between the start and this check: the host has to build its layer in
    // answer to the state change itself.
    QVERIFY(stage.overlay());
    QVERIFY(stage.host->isVisible());
    QCOMPARE(stage.find<ClampedText>("tourCounter")->text(), counter);
    // The first step has nothing before it, so its card has no Back button at all.
    QVERIFY(!stage.find("tourBack"));
    QVERIFY(stage.find("tourNext"));
    QVERIFY(stage.find("tourSkip"));
    QVERIFY(stage.find("tourProgress"));
    QVERIFY(stage.find("tourIcon_school"));
    QCOMPARE(stage.find<ClampedText>("tourTitle")->text(), textFor("tour_t_placement"));
    QVERIFY(qobject_cast<PlacementPage *>(stage.nav->top()));
    QCOMPARE(stage.find<QAbstractButton>("tourSkip")->toolTip(), textFor("tour_skip"));
}

void GuidedTourTest::walkToTheEndAndBack()
{
    coretest::Fixture f;
    QVERIFY(f.initState());
    menutest::signIn("de");
    TourStage stage;
    stage.show();
    startTour(AppState::instance());
    stage.press("tourNext"); // path
    // Depth 2 is the shell's home with one page on it. Were the former step's page left open, it
    // would be 3.
    QCOMPARE(stage.nav->depth(), 2); // the placement page is gone, the path page is on
    auto *path = qobject_cast<TitledPage *>(stage.nav->top());
    QVERIFY(path && path->body()->findChild<LearningPathPage *>());
    QVERIFY(stage.find("tourBack"));
    stage.press("tourNext"); // daily
    stage.press("tourNext"); // topics: a tab step
    QCOMPARE(currentIndex(), 3);
    // A tab step first takes the tour's page away, since the tab lies beneath it in the shell.
    QCOMPARE(stage.nav->depth(), 1);
    QCOMPARE(stage.shell->currentTab(), 2);
    stage.press("tourNext"); // vocab
    QCOMPARE(stage.shell->currentTab(), 3);
    stage.press("tourBack");
    QCOMPARE(currentIndex(), 3);
    QCOMPARE(stage.shell->currentTab(), 2);
    stage.press("tourBack");
    QVERIFY(qobject_cast<DailyPracticePage *>(stage.nav->top()));
    // The counter runs one ahead of the index: daily has index 2 and reads 3.
    QCOMPARE(stage.find<ClampedText>("tourCounter")->text(), QStringLiteral("3 of 16"));
    // The start is read once and the loop counts on its own: from 2 up to 14 that is 13 presses,
    // which end on index 15, the last step.
    for (int i = currentIndex(); i < 15; ++i)
        stage.press("tourNext");
    QCOMPARE(currentIndex(), 15);
    auto *settings = qobject_cast<TitledPage *>(stage.nav->top());
    QVERIFY(settings && settings->appBar()->title() == textFor("wn_nav_settings"));
    stage.press("tourNext"); // past the last step
    // The end is a position of its own, index 16, one past the last step. The tour is still active
    // there and goes away only when Done is pressed.
    QVERIFY(tourState().value()->isAtEnd());
    QCOMPARE(stage.nav->depth(), 1);
    QCOMPARE(stage.shell->currentTab(), 0);
    QVERIFY(stage.find("tourIcon_check_circle"));
    QVERIFY(!stage.find("tourCounter"));
    QVERIFY(!stage.find("tourProgress"));
    QVERIFY(!stage.find("tourNext"));
    QVERIFY(stage.find("tourSkip"));
    QCOMPARE(stage.find<ClampedText>("tourTitle")->text(), textFor("tour_end_title"));
    stage.press("tourDone");
    QVERIFY(!tourState().value());
    QVERIFY(!stage.host->isVisible());
}

void GuidedTourTest::cardPlacementAndTapsThrough()
{
    coretest::Fixture f;
    QVERIFY(f.initState());
    menutest::signIn("de");
    TourStage stage;
    stage.window.resize(900, 700);
    stage.show();
    startTour(AppState::instance());
    QWidget *card = stage.overlay()->card();
    QCOMPARE(card->width(), 460);
    // QRect::bottom() is the last row inside the card, so one is added to get the edge: 686 in a
    // window 700 high.
    QCOMPARE(card->geometry().bottom() + 1, 700 - 14);
    // A card 460 wide in a window of 900 covers columns 220 to 679, and QRect's whole-number
    // centre of those is 449.
    QCOMPARE(card->geometry().center().x(), 450 - 1);
    QVERIFY(stage.layerTakes(card->geometry().center()));
    // Beside and above the card the layer lets taps through, so the page being explained stays
    // usable during the tour.
    QVERIFY(!stage.layerTakes(QPoint(450, 100)));
    QVERIFY(!stage.layerTakes(QPoint(20, 690)));
    stepTour(3); // a tab step sits above the shell's tab bar
    // Fetched again, because the card from the first step may be gone after the change of step.
    card = stage.overlay()->card();
    QCOMPARE(card->geometry().bottom() + 1, 700 - 76);
    stage.window.resize(400, 700);
    // Too narrow for 460, so the card takes the window's width less 24, here 376. The new layout
    // may come a little after the resize, hence the wait.
    QTRY_COMPARE(stage.overlay()->card()->width(), 400 - 24);
    // The offer's backdrop takes every tap.
    tourState().set(TourState::offer());
    QVERIFY(stage.offer());
    // Opposite corners of the resized window, far from the card in the middle: an offer has to be
    // answered before anything else can be tapped.
    QVERIFY(stage.layerTakes(QPoint(5, 5)));
    QVERIFY(stage.layerTakes(QPoint(395, 695)));
}

void GuidedTourTest::skipLeavesThePageAsItIs()
{
    coretest::Fixture f;
    QVERIFY(f.initState());
    menutest::signIn("de");
    TourStage stage;
    stage.show();
    startTour(AppState::instance());
    stepTour(2);
    QWidget *daily = stage.nav->top();
    QVERIFY(qobject_cast<DailyPracticePage *>(daily));
    stage.press("tourSkip");
    QVERIFY(!tourState().value());
    // The very same page object, so skipping neither closes the page nor opens it anew.
    QCOMPARE(stage.nav->top(), daily);
    QCOMPARE(stage.shell->currentTab(), 0);
    // From a tab step the tab stays as well.
    startTour(AppState::instance());
    stepTour(4);
    stage.press("tourSkip");
    // Step 4 is vocab, which shows tab 3. Skipping ends the tour without going back to tab 0,
    // unlike reaching the end.
    QCOMPARE(stage.shell->currentTab(), 3);
    QCOMPARE(stage.nav->depth(), 1);
}

void GuidedTourTest::withoutNavigatorStepsStillAdvance()
{
    coretest::Fixture f;
    QVERIFY(f.initState());
    menutest::signIn("de");
    // With no navigator there is nowhere to open pages, yet the state has to move on and nothing
    // may crash.
    setNavigatorKey(nullptr);
    startTour(AppState::instance());
    stepTour(1);
    QCOMPARE(currentIndex(), 1);
    stepTour(16);
    QVERIFY(tourState().value()->isAtEnd());
    // Outside the range the index stays within the tour.
    stepTour(40);
    // 40 is held at 16, the end position, and -3 at 0.
    QCOMPARE(currentIndex(), 16);
    stepTour(-3);
    QCOMPARE(currentIndex(), 0);
    closeTour();
    // Stepping after the tour is closed must not bring it back.
    stepTour(2);
    QVERIFY(!tourState().value());
}

void GuidedTourTest::offerDue_data()
{
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<QJsonValue>("serverSeen");
    QTest::addColumn<bool>("prefSeen");
    QTest::addColumn<bool>("due");
    QTest::newRow("new user") << true << QJsonValue(QJsonValue::Undefined) << false << true;
    QTest::newRow("server says seen") << true << QJsonValue(true) << false << false;
    QTest::newRow("server says not seen") << true << QJsonValue(false) << false << true;
    // The number 1 is not the JSON value true, so it does not count as seen and the offer still
    // comes.
    QTest::newRow("server says 1") << true << QJsonValue(1) << false << true;
    QTest::newRow("device says seen") << true << QJsonValue(QJsonValue::Undefined) << true << false;
    QTest::newRow("guest") << false << QJsonValue(QJsonValue::Undefined) << false << false;
}

void GuidedTourTest::offerDue()
{
    QFETCH(bool, signedIn);
    QFETCH(QJsonValue, serverSeen);
    QFETCH(bool, prefSeen);
    QFETCH(bool, due);
    coretest::Fixture f;
    QVERIFY(f.initState());
    if (signedIn) {
        QJsonObject extra;
        // Left out of the record altogether for these rows, as for a user whose server has never
        // sent the flag.
        if (!serverSeen.isUndefined())
            extra.insert("tour_seen", serverSeen);
        menutest::signIn("de", 12, extra);
    }
    // The key has to carry the id used for the sign-in above, 12; a flag stored for another user
    // would not hold the offer back.
    if (prefSeen)
        f.prefs().setBool(tourSeenPrefKey(12), true);
    const auto needed = apitest::run(tourNeeded(AppState::instance()));
    // tourNeeded() answers the question, and offerTourIfNeeded() acts on it by setting the state.
    // Both are checked, so they cannot drift apart.
    QCOMPARE(needed.value, std::optional<bool>(due));
    QVERIFY(apitest::runVoid(offerTourIfNeeded(AppState::instance())).done);
    QCOMPARE(tourState().value().has_value(), due);
    if (due)
        QCOMPARE(tourState().value()->phase, TourPhase::offer);
}

void GuidedTourTest::offerCardShowsItsWholeTexts_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QSize>("window");
    QTest::newRow("en, wide window") << "en" << QSize(900, 700);
    QTest::newRow("fa, wide window") << "fa" << QSize(900, 700);
    QTest::newRow("de, narrow window") << "de" << QSize(380, 700);
}

void GuidedTourTest::offerCardShowsItsWholeTexts()
{
    QFETCH(QString, lang);
    QFETCH(QSize, window);
    coretest::Fixture f;
    QVERIFY(f.initState());
    setUiLanguageCode(lang);
    TourStage stage;
    stage.window.resize(window);
    stage.show();
    tourState().set(TourState::offer());
    QVERIFY(stage.offer());
    // The card is as tall as its wrapped texts need at the width it really has.
    for (const char *name : {"tourOfferTitle", "tourOfferBody"}) {
        auto *text = stage.find<ClampedText>(name);
        QVERIFY2(text, name);
        // The width has to be above 0 first, or a text not yet laid out could pass. The height
        // follows once the layout has settled, hence the wait.
        QTRY_VERIFY2(text->width() > 0 && text->height() >= text->heightForWidth(text->width()), name);
    }
    setUiLanguageCode("en");
}

void GuidedTourTest::answeringNoEndsTheOffer()
{
    coretest::Fixture f;
    QVERIFY(f.initState());
    f.server.on("set_tour_seen", coretest::Reply::ok());
    f.server.on("me", coretest::Reply::ok(QJsonObject{{"id", 12}, {"learn_lang", "de"}, {"tour_seen", true}}));
    menutest::signIn("de", 12);
    TourStage stage;
    stage.show();
    QVERIFY(apitest::runVoid(offerTourIfNeeded(AppState::instance())).done);
    QVERIFY(stage.offer());
    QCOMPARE(stage.find<ClampedText>("tourOfferTitle")->text(), textFor("tour_offer_title"));
    const int pagesBefore = stage.nav->depth();
    stage.press("tourOfferNo");
    QVERIFY(!tourState().value());
    QVERIFY(!stage.host->isVisible());
    QCOMPARE(stage.nav->depth(), pagesBefore);
    // The device's flag is there as soon as the button has been handled, while the request to the
    // server may still be on its way and is waited for.
    QCOMPARE(f.prefs().getBool(tourSeenPrefKey(12)), std::optional<bool>(true));
    QTRY_COMPARE(f.server.count("set_tour_seen"), 1);
    // The next sign-in of this user on this device gets no offer.
    QVERIFY(apitest::runVoid(offerTourIfNeeded(AppState::instance())).done);
    QVERIFY(!tourState().value());
}

void GuidedTourTest::answeringYesStartsTheTour()
{
    coretest::Fixture f;
    QVERIFY(f.initState());
    f.server.on("set_tour_seen", coretest::Reply::ok());
    menutest::signIn("en", 5);
    TourStage stage;
    stage.show();
    QVERIFY(apitest::runVoid(offerTourIfNeeded(AppState::instance())).done);
    stage.press("tourOfferYes");
    QVERIFY(stage.overlay());
    // English lacks grammar, verbs, partner and exams, so 16 - 4 = 12 steps.
    QCOMPARE(tourState().value()->steps.size(), qsizetype(12));
    QVERIFY(qobject_cast<PlacementPage *>(stage.nav->top()));
    // The flag is set on accepting, not on finishing, so a tour broken off halfway is not offered
    // again.
    QCOMPARE(f.prefs().getBool(tourSeenPrefKey(5)), std::optional<bool>(true));
    QTRY_COMPARE(f.server.count("set_tour_seen"), 1);
}

void GuidedTourTest::offerNeverOverAnotherLayer()
{
    coretest::Fixture f;
    QVERIFY(f.initState());
    menutest::signIn("de", 8);
    setNavigatorKey(nullptr);
    // Over a running tour.
    startTour(AppState::instance());
    stepTour(2);
    QVERIFY(apitest::runVoid(offerTourIfNeeded(AppState::instance())).done);
    QCOMPARE(tourState().value()->phase, TourPhase::tour);
    QCOMPARE(currentIndex(), 2);
    // Over an offer already shown: nothing is set again.
    tourState().set(TourState::offer());
    // Made after the offer was set, so it counts just what the next call changes. Zero means the
    // state was not even set to the same value again.
    QSignalSpy changes(&tourState(), &TourStateNotifier::changed);
    QVERIFY(apitest::runVoid(offerTourIfNeeded(AppState::instance())).done);
    QCOMPARE(changes.count(), 0);
}

void GuidedTourTest::markTourSeenRecordsBoth()
{
    coretest::Fixture f;
    QVERIFY(f.initState());
    f.server.on("set_tour_seen", coretest::Reply::ok());
    f.server.on("me", coretest::Reply::ok(QJsonObject{{"id", 31}, {"learn_lang", "de"}, {"tour_seen", true}}));
    // A guest records nothing.
    QVERIFY(apitest::runVoid(AppState::instance().markTourSeen()).done);
    QCOMPARE(f.server.count("set_tour_seen"), 0);
    menutest::signIn("de", 31);
    QVERIFY(apitest::runVoid(AppState::instance().markTourSeen()).done);
    QCOMPARE(f.prefs().getBool(tourSeenPrefKey(31)), std::optional<bool>(true));
    QCOMPARE(f.server.count("set_tour_seen"), 1);
    QVERIFY(f.server.requests("set_tour_seen").first().json().isEmpty());
    // One reload of the user follows the request, and its reply carries the flag that the last
    // check finds in the shared state.
    QCOMPARE(f.server.count("me"), 1);
    QCOMPARE(AppState::instance().user()->map().value("tour_seen"), QJsonValue(true));
}

void GuidedTourTest::markTourSeenFailureIsQuiet()
{
    coretest::Fixture f;
    QVERIFY(f.initState());
    f.server.on("set_tour_seen", coretest::Reply::fail("nope", 500));
    menutest::signIn("de", 32);
    const auto outcome = apitest::runVoid(AppState::instance().markTourSeen());
    // The refused request does not come out as an error: for the caller the work is done, and a
    // closed offer shows no failure.
    QVERIFY(outcome.done);
    QVERIFY(!outcome.error);
    // The device's flag does not depend on the server's answer, and by itself it is enough to
    // prevent the next offer.
    QCOMPARE(f.prefs().getBool(tourSeenPrefKey(32)), std::optional<bool>(true));
    QCOMPARE(f.server.count("me"), 0);
    // No offer on this device afterwards.
    QVERIFY(apitest::runVoid(offerTourIfNeeded(AppState::instance())).done);
    QVERIFY(!tourState().value());
}

void GuidedTourTest::rootKeepsTheLayerAboveTheNavigator()
{
    coretest::Fixture f;
    QVERIFY(f.initState());
    menutest::signIn("de");
    TourStage stage;
    stage.show();
    QVERIFY(!stage.host->isVisible());
    QVERIFY(!stage.layerTakes(QPoint(10, 10)));
    tourState().set(TourState::offer());
    QCOMPARE(stage.host->geometry(), stage.window.rect());
    // Among siblings Qt paints later children over earlier ones, so a higher position in this list
    // means lying above the navigator.
    QVERIFY(stage.window.children().indexOf(stage.host) > stage.window.children().indexOf(stage.nav));
    // A new UI language shows on the card at once.
    setUiLanguageCode("de");
    QCOMPARE(stage.find<ClampedText>("tourOfferTitle")->text(), textFor("tour_offer_title"));
}

void GuidedTourTest::screenshots()
{
    coretest::Fixture f;
    QVERIFY(f.initState());
    menutest::signIn("de");
    for (const char *lang : {"fa", "en"}) {
        setUiLanguageCode(lang);
        TourStage stage;
        stage.window.setLayoutDirection(QString(lang) == "fa" ? Qt::RightToLeft : Qt::LeftToRight);
        stage.show();
        const QSize size(900, 700);
        tourState().set(TourState::offer());
        QVERIFY(QFile::exists(qvtest::saveScreenshot(&stage.window, "tour_offer", lang, size)));
        startTour(AppState::instance());
        QVERIFY(QFile::exists(qvtest::saveScreenshot(&stage.window, "tour_step_page", lang, size)));
        stepTour(3);
        QVERIFY(QFile::exists(qvtest::saveScreenshot(&stage.window, "tour_step_tab", lang, size)));
        // 16 is one past the last step and brings up the end card.
        stepTour(16);
        QVERIFY(QFile::exists(qvtest::saveScreenshot(&stage.window, "tour_end", lang, size)));
        // The state outlives this round's stage, so it is closed here and the next language starts
        // with no layer.
        closeTour();
    }
}

QV_TEST(GuidedTourTest)
#include "guided_tour_test.moc"
