/*
 * Exercises what surrounds a quiz: the daily quota pill for guests, the pet that reacts to
 * answers, and the card that shares a result. The quota tests change the use count, sign-in or
 * language underneath a living banner and expect it to follow at once, without being rebuilt. The
 * tests that open a sign-in prompt or a share preview click real widgets in a shown window and
 * wait with QTRY checks, since those appear and close through the event loop.
 */
#include "ui/learning/course_home/share_result_card.h"
#include "api/api_client.h"
#include "ui/learning/course_home/guest_quota_banner.h"
#include "ui/kit/sign_in_gates.h"
#include "pet_screens/pet_screens_pages.h"
#include "result_fixture.h"
#include "support/fake_plugins.h"
#include "support/qv_test.h"
#include "ui/kit/app_button.h"
#include "ui/kit/navigator.h"

using resulttest::plain;
using resulttest::ResultFixture;

class QuizNeighboursTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void quotaBannerForGuestsOnly();
    void quotaBannerFollowsLocalUse();
    void quotaBannerOpensTheSignIn();
    void answerBuddyReacts_data();
    void answerBuddyReacts();
    void shareText_data();
    void shareText();
    void shareGoesToTheShareSheet();
};

void QuizNeighboursTest::quotaBannerForGuestsOnly()
{
    ResultFixture f;
    QVERIFY(f.started);
    // With 12 of 30 used, the note must say 18.
    f.setLocalUsed(12);
    GuestQuotaBanner banner;
    QCOMPARE(plain(banner.noteText()), QStringLiteral("18 of 30 questions left today"));
    QVERIFY(!banner.isHidden());
    QCOMPARE(banner.signUpLink()->text(), QStringLiteral("Sign up to practise more"));
    // A signed-in learner has no daily cap: nothing to show.
    f.signIn();
    QVERIFY(banner.isHidden());
    QCOMPARE(banner.noteText(), QString());
    // The first banner had to react to the sign-in; this one starts out with the learner already
    // signed in and must stay hidden as well.
    GuestQuotaBanner signedIn;
    QVERIFY(signedIn.isHidden());
}

void QuizNeighboursTest::quotaBannerFollowsLocalUse()
{
    ResultFixture f;
    QVERIFY(f.started);
    // One below the limit, so a single further use takes the note from 1 to 0. At 0 the note is
    // still shown.
    f.setLocalUsed(29);
    GuestQuotaBanner banner;
    QCOMPARE(plain(banner.noteText()), QStringLiteral("1 of 30 questions left today"));
    ContentRepository::instance().countLocalUse();
    QCOMPARE(plain(banner.noteText()), QStringLiteral("0 of 30 questions left today"));
    // Switching the language rewrites the note of the existing banner, digits included.
    setUiLanguageCode(QStringLiteral("fa"));
    QCOMPARE(plain(banner.noteText()), plain(QStringLiteral("۰ از ۳۰ سؤال امروز مانده")));
}

void QuizNeighboursTest::quotaBannerOpensTheSignIn()
{
    ResultFixture f;
    QVERIFY(f.started);
    QWidget window;
    window.resize(600, 400);
    // Allocated on the heap because the layout hands it to the window, which deletes it.
    auto *banner = new GuestQuotaBanner;
    (new QVBoxLayout(&window))->addWidget(banner);
    window.show();
    // A tap anywhere on the pill asks the guest to sign in.
    QTest::mouseClick(banner, Qt::LeftButton);
    QTRY_VERIFY(loginPromptShowing());
    auto *prompt = window.findChild<QWidget *>(QStringLiteral("qvLoginPrompt"));
    QVERIFY(prompt);
    const QList<QLabel *> labels = prompt->findChildren<QLabel *>();
    // any_of over an empty list is false, so without this check the title test below would pass
    // even if no label were found.
    QVERIFY(!labels.isEmpty());
    const bool limitTitle = std::any_of(labels.cbegin(), labels.cend(),
        [](QLabel *l) { return l->text() == QStringLiteral("Guest limit reached"); });
    // The guest tapped by choice and has not run out of questions, so the prompt must not carry
    // the limit title.
    QVERIFY(!limitTitle);
    auto *notNow = prompt->findChild<QWidget *>(QStringLiteral("notNow"));
    QVERIFY(notNow);
    // Dismissing the prompt checks that it closes and leaves none open for the next test.
    QTest::mouseClick(notNow, Qt::LeftButton);
    QTRY_VERIFY(!loginPromptShowing());
}

void QuizNeighboursTest::answerBuddyReacts_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("lastRight");
    QTest::addColumn<int>("clips"); // -1: no new clip
    // With no answers the buddy keeps its starting reaction, counter 0 with the blink clip.
    QTest::newRow("before any answer") << 0 << false << -1;
    QTest::newRow("right") << 3 << true << int(PetAnswerBuddyState::ClipList::right);
    QTest::newRow("wrong") << 4 << false << int(PetAnswerBuddyState::ClipList::wrong);
}

void QuizNeighboursTest::answerBuddyReacts()
{
    QFETCH(int, count);
    QFETCH(bool, lastRight);
    QFETCH(int, clips);
    PetAnswerBuddy buddy(48);
    QCOMPARE(buddy.size(), QSize(48, 48));
    QCOMPARE(buddy.side(), 48);
    buddy.setAnswers(count, lastRight);
    QCOMPARE(buddy.answerCount(), count);
    const PetReaction trigger = buddy.state()->trigger();
    if (clips < 0) {
        QCOMPARE(trigger, (PetReaction { 0, QStringLiteral("blink") }));
    } else {
        // The counter counts reactions, not answers: one call with 3 answers raises it from 0 to
        // 1.
        QCOMPARE(trigger.counter, 1);
        // Each outcome has a list of clips, so the test asks for membership and not for one
        // particular clip.
        QVERIFY(PetAnswerBuddyState::clipsOf(PetAnswerBuddyState::ClipList(clips)).contains(trigger.clip));
    }
}

// Percentages are rounded to whole numbers: 2 of 3 is 66.7 and gives 67, 1 of 8 is 12.5 and gives
// 13. A total of 0 gives a dash, so nothing is divided by zero.
void QuizNeighboursTest::shareText_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<int>("correct");
    QTest::addColumn<int>("total");
    QTest::addColumn<QString>("headline");
    QTest::newRow("7 of 10") << "en" << 7 << 10 << "70%";
    QTest::newRow("2 of 3 rounds up") << "en" << 2 << 3 << "67%";
    QTest::newRow("a half rounds away from zero") << "en" << 1 << 8 << "13%";
    QTest::newRow("empty session") << "en" << 0 << 0 << "\u2014";
    // The picture carries Latin digits in every interface.
    QTest::newRow("Persian") << "fa" << 1 << 3 << "33%";
}

void QuizNeighboursTest::shareText()
{
    QFETCH(QString, lang);
    QFETCH(int, correct);
    QFETCH(int, total);
    QFETCH(QString, headline);
    setUiLanguageCode(lang);
    QCOMPARE(shareResultHeadline(correct, total), headline);
    // Puts English back so the Persian row does not affect later tests.
    setUiLanguageCode(QStringLiteral("en"));
}

void QuizNeighboursTest::shareGoesToTheShareSheet()
{
    setUiLanguageCode(QStringLiteral("en"));
    qvtest::TempSupportDir support;
    // Stands in for the platform and has to exist before the click, as it records what is handed
    // to the share sheet.
    qvtest::FakePlatform platform;
    QWidget window;
    window.resize(480, 800);
    auto *card = new ShareResultCard(QStringLiteral("Topic"), 3, 4, &window);
    window.show();
    // Waits until the window is really on screen before mouse events are sent to it.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(card->button()->shownText(), QStringLiteral("Share result"));
    QCOMPARE(card->button()->iconName(), QStringLiteral("share"));
    QTest::mouseClick(card->button(), Qt::LeftButton);
    // The result opens as a picture first; its share button hands it over.
    QTRY_VERIFY(window.findChild<QWidget *>(QStringLiteral("shareGo")));
    auto *go = window.findChild<AppButton *>(QStringLiteral("shareGo"));
    QTest::mouseClick(go, Qt::LeftButton);
    QTRY_COMPARE(platform.shared().size(), 1);
    // The expected address is read from the client, so the check follows whichever site is
    // configured.
    QVERIFY(platform.shared().first().value(QStringLiteral("text")).toString().contains(ApiClient::instance().siteBaseUrl()));
    // Handing the result over must also close the preview.
    QTRY_VERIFY(!window.findChild<QWidget *>(QStringLiteral("shareGo")));
}

QV_TEST(QuizNeighboursTest)
#include "quiz_neighbours_test.moc"
