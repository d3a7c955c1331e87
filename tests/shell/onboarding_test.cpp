/*
 * Drives the onboarding flow against a scripted server and compares its pages, its state and what
 * it sends. FlowSetup prepares the replies, signs user 7 in, shows the flow and counts calls of
 * its end callback; most tests then move by clicks or by state()->next() and read options back
 * through selected() and labelText(). Page 0 holds the app language, page 1 the learned language,
 * page 2 the level. The app state, the UI language and openPlacementAfterOnboarding are shared by
 * the whole process, so tests set or reset the parts they depend on.
 */
#include "core/core_fixture.h"
#include "shell/app_gate.h"
#include "shell/gate_test_util.h"
#include "shell/onboarding_flow.h"
#include "support/qv_test.h"
#include "support/test_env.h"
#include "ui/kit/app_button.h"
#include "ui/painters/onboarding_mascot.h"
#include "ui/texts/text_lookup.h"

#include <QLabel>

using coretest::Reply;

namespace {

// Titles go through this on both sides of the comparison, so the expected text in a data row need
// not match the table in the characters that withoutZwnj drops.
QString plain(QString s) { return apitest::withoutZwnj(std::move(s)); }

// A null widget or a missing label gives a null string instead of a crash, so a comparison with a
// real text fails with a readable message.
QString labelText(QWidget *w, const char *name)
{
    auto *l = w ? w->findChild<QLabel *>(QLatin1String(name)) : nullptr;
    return l ? l->text() : QString();
}

// A signed-in user in front of a fresh flow, with the server's welcome actions answered.
struct FlowSetup {
    // Members are destroyed in reverse order, so the flow goes first, while the fixture and the
    // counter that its callback writes to still exist.
    coretest::Fixture f;
    int done = 0;
    std::unique_ptr<OnboardingFlow> flow;

    // False means that the state could not be set up and flow is still null; callers wrap the call
    // in QVERIFY to stop there. The extra fields go to signIn, for instance learn_lang zh for a
    // learner of Chinese.
    bool start(QJsonObject extra = {})
    {
        // The replies stand before anyone signs in and before the flow exists, so a request caused
        // by either step already finds its answer.
        f.server.on(QStringLiteral("set_lang"), Reply::ok());
        f.server.on(QStringLiteral("set_learn_lang"), Reply::ok());
        f.server.on(QStringLiteral("set_onboarded"), Reply::ok());
        f.server.on(QStringLiteral("me"), Reply::ok(gatetest::userRecord(7, {{QStringLiteral("onboarded"), true}})));
        if (!f.initState())
            return false;
        gatetest::signIn(7, extra);
        openPlacementAfterOnboarding = false;
        // The callback keeps the address of this FlowSetup, so the object has to stay where it is
        // while the flow lives.
        flow = std::make_unique<OnboardingFlow>([this] { ++done; });
        flow->resize(520, 900);
        flow->show();
        // The flow's own switch to English after its first frame.
        QCoreApplication::processEvents();
        return true;
    }
    // An option that is not on the page also counts as not selected. A negative check therefore
    // proves only that no mark is shown, not that the option exists.
    bool selected(const QString &code) const
    {
        QWidget *o = flow->option(code);
        return o && o->property("selected").toBool();
    }
};

} // namespace

class OnboardingTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this after each test function, also after a failed one, so a placement request
    // from one test does not reach the next.
    void cleanup() { openPlacementAfterOnboarding = false; }
    void opensInEnglish();
    void pageTexts_data();
    void pageTexts();
    void learnedLanguageChangeClearsLevel();
    void levelBadges_data();
    void levelBadges();
    void levelTitlesOfChinese();
    void finishWithLevel();
    void finishWithPlacement();
    void markOnboardedWithoutServer();
    void screenshots();
};

void OnboardingTest::opensInEnglish()
{
    FlowSetup t;
    // The app speaks Persian before the start, while the checks below expect English to be active
    // and its option to carry the mark.
    setUiLanguage(QStringLiteral("fa"));
    QVERIFY(t.start());
    QTRY_COMPARE(AppState::instance().uiLangCode(), QStringLiteral("en"));
    QTRY_VERIFY(t.selected(QStringLiteral("en")));
    QVERIFY(!t.selected(QStringLiteral("fa")));
    QCOMPARE(t.flow->state()->page(), 0);
    QCOMPARE(labelText(t.flow->option(QStringLiteral("de")), "subtitle"), QStringLiteral("German"));
    // The signed-in user's UI language goes to the server.
    QTRY_VERIFY(t.f.server.count(QStringLiteral("set_lang")) >= 1);
    QCOMPARE(t.f.server.last(QStringLiteral("set_lang")).json().value(QLatin1String("lang")).toString(), QStringLiteral("en"));
    // Six UI languages, in the order of the list.
    QStringList codes;
    for (const auto &o : OnboardingFlowState::uiOptions())
        codes << o.code;
    QCOMPARE(codes.join(QLatin1Char(',')), QStringLiteral("en,de,fa,zh,ar,hi"));
    // A tap picks the option, the whole app follows and the page speaks German now.
    QTest::mouseClick(t.flow->option(QStringLiteral("de")), Qt::LeftButton);
    // The language has to be changed by the time the click returns, so it is compared at once. The
    // mark on the option gets time through the event loop.
    QCOMPARE(AppState::instance().uiLangCode(), QStringLiteral("de"));
    QTRY_VERIFY(t.selected(QStringLiteral("de")));
    // One tap, one cheer: the flow's own switch to English at the start must not be counted.
    QCOMPARE(t.flow->state()->cheerCount(), 1);
    QCOMPARE(labelText(t.flow->findChild<QWidget *>(QStringLiteral("onboardingPage0")), "title"),
             QStringLiteral("In welcher Sprache soll die App sein?"));
    // An overlay language shows as selected itself and reads the English texts.
    QTest::mouseClick(t.flow->option(QStringLiteral("zh")), Qt::LeftButton);
    QTRY_VERIFY(t.selected(QStringLiteral("zh")));
    QCOMPARE(t.flow->nextButton()->shownText(), QStringLiteral("Continue"));
}

void OnboardingTest::pageTexts_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("next");
    // The label of the button depends on the page as well as the language: pages 0 and 1 ask to
    // continue, page 2 announces the start. The Hindi row expects the English title and label.
    QTest::newRow("fa 0") << "fa" << 0 << "منو و برنامه به چه زبانی باشد؟" << "ادامه";
    QTest::newRow("en 1") << "en" << 1 << "Which language do you want to learn?" << "Continue";
    QTest::newRow("de 2") << "de" << 2 << "Was ist dein Niveau?" << "Los geht's";
    QTest::newRow("fa 2") << "fa" << 2 << "سطح تو چیست؟" << "شروع کنیم";
    QTest::newRow("hi falls back to English") << "hi" << 2 << "What is your level?" << "Let's go";
}

void OnboardingTest::pageTexts()
{
    QFETCH(QString, lang);
    QFETCH(int, page);
    QFETCH(QString, title);
    QFETCH(QString, next);
    setUiLanguage(lang);
    // title() and nextLabel() are static and take their language from the app, so no flow is
    // needed here, just the right language set beforehand.
    QCOMPARE(plain(OnboardingFlowState::title(page)), plain(title));
    QCOMPARE(OnboardingFlowState::nextLabel(page), next);
    // The language outlives the row, so English is put back for whatever runs next.
    setUiLanguage(QStringLiteral("en"));
}

void OnboardingTest::learnedLanguageChangeClearsLevel()
{
    FlowSetup t;
    QVERIFY(t.start());
    OnboardingFlowState *st = t.flow->state();
    // German learner by the user record.
    QCOMPARE(st->selectedLearnLang(), LearnLang::de);
    st->next();
    QCOMPARE(st->page(), 1);
    QVERIFY(t.selected(QStringLiteral("de")));
    st->next();
    QCOMPARE(st->page(), 2);
    // Page 2 is the one that demands a choice: the button stays disabled until a level is picked,
    // and B1 below enables it.
    QVERIFY(!t.flow->nextButton()->isEnabled());
    QTest::mouseClick(t.flow->option(QStringLiteral("B1")), Qt::LeftButton);
    QCOMPARE(st->level(), std::optional<QString>(QStringLiteral("B1")));
    QVERIFY(t.flow->nextButton()->isEnabled());
    QTest::mouseClick(t.flow->backButton(), Qt::LeftButton);
    QCOMPARE(st->page(), 1);
    // A level belongs to the language it was picked for. Changing German to English on page 1
    // therefore has to drop B1 and leave the level without a value.
    QTest::mouseClick(t.flow->option(QStringLiteral("en")), Qt::LeftButton);
    QCOMPARE(st->learnLang(), std::optional<LearnLang>(LearnLang::en));
    QCOMPARE(st->level(), std::nullopt);
    QTRY_COMPARE(AppState::instance().currentLearnLang(), LearnLang::en);
    // Exactly one request: walking through page 1 with German preselected must send nothing, only
    // the tap on English does.
    QTRY_COMPARE(t.f.server.count(QStringLiteral("set_learn_lang")), 1);
    st->next();
    QCOMPARE(st->page(), 2);
    QVERIFY(!t.flow->nextButton()->isEnabled());
    // The state has already lost the level, but the option widgets keep marks of their own, so
    // they are checked one by one. The message names the code that is still marked.
    for (const QString &code : st->levelOptions())
        QVERIFY2(!t.selected(code), qPrintable(code));
    // Going back does not undo the learned language.
    st->back();
    QCOMPARE(AppState::instance().currentLearnLang(), LearnLang::en);
    QVERIFY(t.selected(QStringLiteral("en")));
    QCOMPARE(t.done, 0);
}

void OnboardingTest::levelBadges_data()
{
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("zh");
    QTest::addColumn<QString>("de");
    // For Chinese the badge is the position of the level among A1 to C2: B1 is third and gives HSK
    // 3, C2 is sixth and gives HSK 6. German keeps the code, and an unknown level such as X9 comes
    // back unchanged for both.
    QTest::newRow("A1") << "A1" << "HSK 1" << "A1";
    QTest::newRow("B1") << "B1" << "HSK 3" << "B1";
    QTest::newRow("C1") << "C1" << "HSK 5" << "C1";
    QTest::newRow("C2") << "C2" << "HSK 6" << "C2";
    QTest::newRow("unknown") << "X9" << "X9" << "X9";
}

void OnboardingTest::levelBadges()
{
    QFETCH(QString, level);
    QFETCH(QString, zh);
    QFETCH(QString, de);
    QCOMPARE(OnboardingFlowState::levelBadge(level, LearnLang::zh), zh);
    QCOMPARE(OnboardingFlowState::levelBadge(level, LearnLang::de), de);
}

void OnboardingTest::levelTitlesOfChinese()
{
    FlowSetup t;
    t.f.server.on(QStringLiteral("lang_levels"), Reply::ok());
    QVERIFY(t.start({{QStringLiteral("learn_lang"), QStringLiteral("zh")}}));
    AppState &s = AppState::instance();
    // Chinese is cut down to three levels before page 2 is reached, so that page may offer A1, A2
    // and C2 but not B1. A1 and A2 are titled with a sentence, C2 with its bare code.
    s.applyLangLevels(QJsonObject{{QStringLiteral("zh"), QJsonArray{QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("C2")}}});
    QCOMPARE(s.allowedLevels(LearnLang::zh), (QStringList{QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("C2")}));
    t.flow->state()->next();
    t.flow->state()->next();
    QTRY_VERIFY(t.flow->option(QStringLiteral("C2")));
    QCOMPARE(labelText(t.flow->option(QStringLiteral("A1")), "title"), QStringLiteral("I'm just starting"));
    QCOMPARE(labelText(t.flow->option(QStringLiteral("A2")), "title"), QStringLiteral("I know the basics"));
    QCOMPARE(labelText(t.flow->option(QStringLiteral("C2")), "title"), QStringLiteral("C2"));
    QVERIFY(!t.flow->option(QStringLiteral("B1")));
}

void OnboardingTest::finishWithLevel()
{
    FlowSetup t;
    QVERIFY(t.start());
    AppState &s = AppState::instance();
    // The level starts as A1, so finding B2 at the end proves that the flow stored the choice.
    s.setCurrentLevel(QStringLiteral("A1"));
    OnboardingFlowState *st = t.flow->state();
    st->next();
    st->next();
    QTest::mouseClick(t.flow->option(QStringLiteral("B2")), Qt::LeftButton);
    QTest::mouseClick(t.flow->nextButton(), Qt::LeftButton);
    // Finishing goes on after the click returns: the flow is busy at once, and the callback is
    // waited for.
    QVERIFY(st->busy());
    QTRY_COMPARE(t.done, 1);
    QCOMPARE(s.currentLevel(), QStringLiteral("B2"));
    QCOMPARE(t.f.prefs().getBool(QStringLiteral("qv_onboarded_7")), std::optional<bool>(true));
    QCOMPARE(t.f.server.count(QStringLiteral("set_onboarded")), 1);
    // The user record may be fetched more than once, so this count has only a lower bound, unlike
    // the one for set_onboarded.
    QVERIFY(t.f.server.count(QStringLiteral("me")) >= 1);
    QVERIFY(!openPlacementAfterOnboarding);
    // Busy stays until the gate replaces the flow; a second press ends nothing twice.
    QVERIFY(st->busy());
    QVERIFY(!t.flow->nextButton()->isEnabled());
    // Calling finish() directly gets past the disabled button. The call must still complete, yet
    // leave the callback and set_onboarded at one each.
    QVERIFY(apitest::runVoid(st->finish()).done);
    QCOMPARE(t.done, 1);
    QCOMPARE(t.f.server.count(QStringLiteral("set_onboarded")), 1);
}

void OnboardingTest::finishWithPlacement()
{
    FlowSetup t;
    QVERIFY(t.start());
    AppState &s = AppState::instance();
    s.setCurrentLevel(QStringLiteral("A2"));
    OnboardingFlowState *st = t.flow->state();
    st->next();
    st->next();
    // C1 is picked first to show that the placement button overrides it. The level then holds a
    // default QString, which is a value and not nullopt, and the current level stays A2.
    QTest::mouseClick(t.flow->option(QStringLiteral("C1")), Qt::LeftButton);
    QTest::mouseClick(t.flow->placementButton(), Qt::LeftButton);
    QTRY_COMPARE(t.done, 1);
    QCOMPARE(st->level(), std::optional<QString>(QString()));
    QVERIFY(openPlacementAfterOnboarding);
    QCOMPARE(s.currentLevel(), QStringLiteral("A2"));
    QCOMPARE(t.f.server.count(QStringLiteral("set_onboarded")), 1);
}

void OnboardingTest::markOnboardedWithoutServer()
{
    coretest::Fixture f;
    QVERIFY(f.initState());
    // Nobody signed in: nothing is stored or sent.
    QVERIFY(apitest::runVoid(AppState::instance().markOnboarded()).done);
    QCOMPARE(f.server.count(QStringLiteral("set_onboarded")), 0);
    // Offline: the device remembers, the failure stays inside.
    gatetest::signIn(12);
    // Both requests lose their connection, yet markOnboarded() has to complete, keep the flag
    // under the key that ends in the user id, 12, and leave the user signed in.
    f.server.on(QStringLiteral("set_onboarded"), Reply::drop());
    f.server.on(QStringLiteral("me"), Reply::drop());
    QVERIFY(apitest::runVoid(AppState::instance().markOnboarded()).done);
    QCOMPARE(f.prefs().getBool(onboardedPrefKey(12)), std::optional<bool>(true));
    QCOMPARE(onboardedPrefKey(12), QStringLiteral("qv_onboarded_12"));
    QVERIFY(AppState::instance().isSignedIn());
}

void OnboardingTest::screenshots()
{
    for (const QString &lang : {QStringLiteral("fa"), QStringLiteral("en")}) {
        // A new flow for each language, because the loop over the pages leaves the previous one at
        // its end.
        FlowSetup t;
        QVERIFY(t.start());
        // The flow's own switch to English must be over first, otherwise it could replace the
        // language set a few steps below.
        QTRY_COMPARE(AppState::instance().uiLangCode(), QStringLiteral("en"));
        // What the app root does for the whole app.
        t.flow->setLayoutDirection(lang == QLatin1String("fa") ? Qt::RightToLeft : Qt::LeftToRight);
        setUiLanguage(lang);
        OnboardingFlowState *st = t.flow->state();
        for (int page = 0; page < 3; ++page) {
            if (page == 2)
                st->pickLevel(QStringLiteral("A2"));
            QTRY_VERIFY(t.flow->findChild<QWidget *>(QStringLiteral("onboardingPage%1").arg(page))->isVisible());
            QCoreApplication::processEvents();
            QVERIFY(QFile::exists(qvtest::saveScreenshot(t.flow.get(), QStringLiteral("onboarding_page%1").arg(page), lang,
                                                         QSize(560, 900))));
            st->next();
        }
    }
}

QV_TEST(OnboardingTest)
#include "onboarding_test.moc"
