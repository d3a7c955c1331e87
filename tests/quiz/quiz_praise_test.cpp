/*
 * Drives a real quiz page with key presses and checks when the pet buddy and its praise bubble
 * appear, and how they follow a run of right and wrong answers. A fixture first sets the speech,
 * app-state and API singletons, then the tests call open, and after that alternate answer and
 * next. Answer runs are written as strings of R and W, and the reactions are gathered as strings
 * of letters to compare. A last test saves screenshots in two languages and two brightnesses.
 */
#include "db/sync_fixture.h"
#include "pet/praise_letters.h"
#include "pet_screens/pet_screens_pages.h"
#include "quiz/quiz_page_state.h"
#include "quiz/quiz_pages.h"
#include "quiz/scripted_quiz_source.h"
#include "support/fake_plugins.h"
#include "support/qv_test.h"
#include "support/test_env.h"
#include "ui/kit_support.h"
#include "ui/learning/pet_drawing/pet_avatar.h"
#include "ui/speech/pet_praise_bubble.h"
#include "ui/speech/tts_service.h"
#include "ui/theme/palette.h"
#include "ui/values/quiz_text_rules.h"

#include <QPointer>

using quiztest::choiceQuestion;
using quiztest::ScriptedSource;
using namespace praisetest;

namespace {

enum class Auth { guest, userWithoutToken, signedIn };

// A quiz page in a shown window with the fake server and platform; answers are given with the
// number keys as a learner would.
struct PraiseFixture {
    // The fakes are members, so they already exist when this body touches the singletons. The user
    // is set for both non-guest cases and the token for signedIn alone, so userWithoutToken
    // differs from signedIn only by the token.
    explicit PraiseFixture(Auth auth, const QString &lang = QStringLiteral("en"))
        : host(QSize(900, 760), lang)
    {
        TtsService::resetInstance();
        TtsService::instance().setVoice(Narrator::device);
        AppState::instance().setOnline(false);
        if (auth != Auth::guest)
            AppState::instance().setSignedInUser(QJsonObject { { "id", 7 }, { "level", "A1" } });
        ApiClient::instance().setToken(
            auth == Auth::signedIn ? std::optional<QString>(QStringLiteral("tok")) : std::nullopt);
    }
    // The page goes first, while host, api and platform are still alive, because members are
    // destroyed only after this body. Deleting is harmless if the page is already gone, since the
    // QPointer is then null.
    ~PraiseFixture()
    {
        delete page;
        // Objects released with deleteLater are destroyed here, before the fakes they may still
        // use.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TtsService::resetInstance();
    }
    // Must run before the other helpers, which all dereference page. Question ids count up from
    // 100. On a timeout the failure is recorded and the page is still returned.
    QuizPage *open(int questions)
    {
        QList<Question> list;
        for (int i = 0; i < questions; ++i)
            list << choiceQuestion(100 + i);
        page = new QuizPage(new ScriptedSource(list), host.w());
        // One hour in milliseconds, so the page's ticks do not interfere with a row.
        page->state()->setTickInterval(3600 * 1000);
        page->resize(host.w()->size());
        page->show();
        if (!QTest::qWaitFor([this] { return page->state()->loaded(); }))
            QTest::qFail("the quiz page did not load", __FILE__, __LINE__);
        return page;
    }
    // Answers the current question (right or wrong) and waits for its verdict.
    bool answer(bool right)
    {
        const int answered = int(page->state()->answers().size());
        const int wanted = right ? 1 : 0; // choiceQuestion's right option is 1
        // Key 9 lies outside the four positions searched, so it is sent only if none of them holds
        // the wanted option.
        int key = Qt::Key_9;
        // Options may be shown in another order than stored, so the key comes from the position.
        // If position 2 shows stored option 1, a right answer presses Key_1 + 2, which is the 3
        // key.
        for (int p = 0; p < 4; ++p)
            if (page->state()->storedIndexAt(p) == wanted)
                key = Qt::Key_1 + p;
        QTest::keyClick(page, Qt::Key(key));
        return QTest::qWaitFor([&] { return int(page->state()->answers().size()) == answered + 1; });
    }
    bool next()
    {
        const int index = page->state()->index();
        QTest::keyClick(page, Qt::Key_Return);
        return QTest::qWaitFor([&] { return page->state()->index() == index + 1; });
    }
    // findChild gives null when the page has no such widget, which is what the rows without a
    // session rely on.
    PetAnswerBuddy *buddy() const { return page->findChild<PetAnswerBuddy *>(); }
    PetPraiseBubble *bubble() const { return page->findChild<PetPraiseBubble *>(); }

    qvtest::FakePlatform platform;
    kittest::Host host;
    synctest::ServerDb api;
    QPointer<QuizPage> page;
};

} // namespace

class QuizPraiseTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // init and cleanup run around every data row, so each row starts from the same seed, and a row
    // that fails still gives the dark theme back.
    void init() { seedQuizShuffle(11); }
    void cleanup() { setThemeBrightness(ThemeBrightness::dark); }
    void onlyForASignedInLearner_data();
    void onlyForASignedInLearner();
    void answersDriveBuddyAndBubble_data();
    void answersDriveBuddyAndBubble();
    void screens_data();
    void screens();
};

void QuizPraiseTest::onlyForASignedInLearner_data()
{
    QTest::addColumn<int>("auth");
    QTest::addColumn<bool>("shown");
    QTest::newRow("signed in") << int(Auth::signedIn) << true;
    QTest::newRow("a user without a session token") << int(Auth::userWithoutToken) << false;
    QTest::newRow("guest") << int(Auth::guest) << false;
}

void QuizPraiseTest::onlyForASignedInLearner()
{
    QFETCH(int, auth);
    QFETCH(bool, shown);
    PraiseFixture f { Auth(auth) };
    f.open(2);
    QCOMPARE(bool(f.buddy()), shown);
    QCOMPARE(bool(f.bubble()), shown);
    // The remaining checks dereference the bubble, so rows without one stop here.
    if (!shown)
        return;
    // No line before the first answer: the row takes no height.
    QVERIFY(!f.bubble()->phrase());
    QCOMPARE(f.bubble()->heightForWidth(600), 0);
    QVERIFY(!f.bubble()->isNeutral());
    // The bubble sits under the buddy's row.
    QVERIFY(f.bubble()->mapTo(f.page, QPoint()).y() >= f.buddy()->mapTo(f.page, QPoint(0, f.buddy()->height())).y());
}

void QuizPraiseTest::answersDriveBuddyAndBubble_data()
{
    QTest::addColumn<QString>("answers");
    QTest::addColumn<QString>("lines");
    QTest::addColumn<QString>("clips");
    QTest::addColumn<QString>("lastMood");
    // With nine right answers the third, sixth and ninth give s in both strings.
    QTest::newRow("nine right") << "RRRRRRRRR"
                                << "ppsppspps"
                                << "rrsrrsrrs"
                                << "happy";
    QTest::newRow("two wrong") << "WW"
                               << "cc"
                               << "ww"
                               << "sad";
    QTest::newRow("two wrong, then right") << "WWR"
                                           << "ccp"
                                           << "wwr"
                                           << "ok";
    // After two wrong answers one right answer brings the mood only to ok; the second brings it to
    // happy.
    QTest::newRow("two wrong, then right twice") << "WWRR"
                                                 << "ccpp"
                                                 << "wwrr"
                                                 << "happy";
}

void QuizPraiseTest::answersDriveBuddyAndBubble()
{
    QFETCH(QString, answers);
    QFETCH(QString, lines);
    QFETCH(QString, clips);
    QFETCH(QString, lastMood);
    PraiseFixture f { Auth::signedIn };
    f.open(int(answers.size()));
    QString seenLines, seenClips;
    for (int i = 0; i < answers.size(); ++i) {
        if (i > 0)
            QVERIFY(f.next());
        QVERIFY(f.answer(answers.at(i) == QLatin1Char('R')));
        QCOMPARE(f.buddy()->answerCount(), i + 1);
        seenLines += listLetter(f.bubble()->shownList());
        QVERIFY(!f.bubble()->phraseText().isEmpty());
        const PetAvatarLook look = f.buddy()->avatar()->look();
        QVERIFY(look.reaction);
        // The counter rises even when the clip letter repeats, as in the ww row.
        QCOMPARE(look.reaction->counter, i + 1);
        seenClips += clipListLetter(look.reaction->clip);
    }
    QCOMPARE(seenLines, lines);
    QCOMPARE(seenClips, clips);
    QCOMPARE(f.buddy()->avatar()->look().mood, lastMood);
    // The avatar's look and the buddy's state must agree on the final mood.
    QCOMPARE(f.buddy()->state()->mood(), lastMood);
}

void QuizPraiseTest::screens_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("answers");
    QTest::newRow("fa streak") << "fa" << true << "RRR";
    QTest::newRow("fa comfort light") << "fa" << false << "W";
    QTest::newRow("en streak light") << "en" << false << "RRR";
    QTest::newRow("en comfort") << "en" << true << "W";
}

void QuizPraiseTest::screens()
{
    QFETCH(QString, lang);
    QFETCH(bool, dark);
    QFETCH(QString, answers);
    PraiseFixture f(Auth::signedIn, lang);
    setThemeBrightness(dark ? ThemeBrightness::dark : ThemeBrightness::light);
    // The page is built in its direction, as the app root gives it.
    f.host.w()->setLayoutDirection(lang == QLatin1String("fa") ? Qt::RightToLeft : Qt::LeftToRight);
    // Four questions for at most three answers leaves one unanswered.
    f.open(4);
    for (int i = 0; i < answers.size(); ++i) {
        if (i > 0)
            QVERIFY(f.next());
        QVERIFY(f.answer(answers.at(i) == QLatin1Char('R')));
    }
    QVERIFY(f.bubble()->phrase());
    // A single W in the light theme gives quiz_praise_comfort_light; the language is passed
    // separately.
    const QString name
        = QStringLiteral("quiz_praise_%1_%2")
              .arg(answers.contains(QLatin1Char('W')) ? QStringLiteral("comfort") : QStringLiteral("streak"),
                  dark ? QStringLiteral("dark") : QStringLiteral("light"));
    QVERIFY(!QImage(qvtest::saveScreenshot(f.host.w(), name, lang, QSize(900, 760))).isNull());
}

QV_TEST(QuizPraiseTest)
#include "quiz_praise_test.moc"
