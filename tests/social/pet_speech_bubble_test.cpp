/*
 * Exercises the pet's speech bubble by itself: its pop-in, the pulsing glow, taps and its look in
 * three languages. The tests on glow and the pictures set the elapsed time by hand, so their
 * values do not hang on real timers, while the animation test lets the timers run. Whether
 * anything moves is decided by the shared MotionSettings object, which tests override and
 * cleanup() resets. The picture test also changes the global language and theme and puts both back
 * at its end.
 */
#include "pet_screens/pet_speech_bubble.h"
#include "pet_screens/pet_screens_pages.h"
#include "support/qv_test.h"
#include "support/test_env.h"
#include "ui/kit/kit_style.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"

#include <QFile>
#include <QTest>
#include <QVBoxLayout>

// The pet's speech bubble alone, as the pet home will place it.
class PetSpeechBubbleTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QTest calls this after each test function and each data row, also when a check failed
    // halfway, so an override of the shared motion settings cannot reach the next test.
    void cleanup() { kit::MotionSettings::instance().setTestRunForTest(std::nullopt); }
    void glowOnlyWhenCreatedActionable_data();
    void glowOnlyWhenCreatedActionable();
    void popInAndTimer();
    void tapsOnlyWhenActionable();
    void screenshots();
};

void PetSpeechBubbleTest::glowOnlyWhenCreatedActionable_data()
{
    QTest::addColumn<bool>("actionable");
    QTest::addColumn<bool>("laterActionable");
    QTest::addColumn<bool>("glows");
    QTest::newRow("created actionable") << true << true << true;
    QTest::newRow("not actionable") << false << false << false;
    // The case that tells creation from state: the bubble can be tapped by the end, yet it does
    // not glow, because setActionable() does not start a pulse.
    QTest::newRow("made actionable later") << false << true << false;
}

void PetSpeechBubbleTest::glowOnlyWhenCreatedActionable()
{
    QFETCH(bool, actionable);
    QFETCH(bool, laterActionable);
    QFETCH(bool, glows);
    PetSpeechBubble bubble(QStringLiteral("Shall we play?"), QString(), actionable, [] {});
    bubble.setActionable(laterActionable, [] {});
    QCOMPARE(bubble.pulses(), glows);
    // Mid-rise of the pulse: 450 ms of 1.8 s.
    bubble.setElapsedForTest(450);
    QCOMPARE(bubble.pulseValue(), glows ? 0.25 : 0.0);
    if (glows)
        QCOMPARE(bubble.glowSpread(), PetSpeechBubble::glowSpreadAt(0.25));
    else
        QCOMPARE(bubble.glowSpread(), 0.0);
    // 900 ms is half of the period, where the glow has its full spread of 7. A bubble that does
    // not pulse stays at 0 at any time.
    bubble.setElapsedForTest(900);
    QCOMPARE(bubble.glowSpread(), glows ? 7.0 : 0.0);
}

void PetSpeechBubbleTest::popInAndTimer()
{
    // Motion stands still in a test run, so the test has to switch that off before the bubbles are
    // made. Otherwise neither would animate and the first checks would fail.
    kit::MotionSettings::instance().setTestRunForTest(false);
    QWidget host;
    auto *col = new QVBoxLayout(&host);
    auto *still = new PetSpeechBubble(QStringLiteral("Hallo!"));
    auto *pulsing = new PetSpeechBubble(QStringLiteral("Ein Spiel?"), QString(), true, [] {});
    col->addWidget(still);
    col->addWidget(pulsing);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QVERIFY(still->isAnimating());
    QVERIFY(pulsing->isAnimating());
    // The pop-in ends and its timer with it; the pulse keeps going while shown.
    QTRY_VERIFY(!still->isAnimating());
    QCOMPARE(still->entryValue(), 1.0);
    QVERIFY(pulsing->isAnimating());
    // hide() and show() deliver their events before they return, so the stop and the restart can
    // be checked without waiting.
    pulsing->hide();
    QVERIFY(!pulsing->isAnimating());
    pulsing->show();
    QVERIFY(pulsing->isAnimating());
    // In a test run (and with reduced motion) everything stands still at its end.
    kit::MotionSettings::instance().setTestRunForTest(true);
    PetSpeechBubble calm(QStringLiteral("Ruhig"), QString(), true, [] {});
    calm.show();
    QVERIFY(!calm.isAnimating());
    QCOMPARE(calm.entryValue(), 1.0);
}

void PetSpeechBubbleTest::tapsOnlyWhenActionable()
{
    int taps = 0;
    PetSpeechBubble plain(QStringLiteral("Guten Morgen"));
    PetSpeechBubble action(QStringLiteral("Frage des Tages?"), QStringLiteral("Tippe hier"), true, [&taps] { ++taps; });
    for (PetSpeechBubble *b : {&plain, &action}) {
        // No layout holds these bubbles, so each gets the height it asks for at a width of 360.
        // The click at x 180 is then in the middle, 24 pixels below the top edge.
        b->resize(360, b->heightForWidth(360));
        b->show();
        QVERIFY(QTest::qWaitForWindowExposed(b));
        QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(180, 24));
    }
    // Both bubbles were clicked once, so a count of 1 means that only the one with an action
    // reacted.
    QCOMPARE(taps, 1);
    // The second line makes the bubble taller.
    QVERIFY(action.heightForWidth(360) > plain.heightForWidth(360));
}

void PetSpeechBubbleTest::screenshots()
{
    struct Shot {
        const char *name;
        const char *lang;
        QString line, sub;
        bool actionable;
        bool dark;
    };
    const Shot shots[] = {
        {"pet_bubble_persian", "fa", QString::fromUtf8("سلام! امروز با هم تمرین می‌کنیم؟"), QString::fromUtf8("۳ کلمه‌ی تازه منتظرت‌اند"), false, false},
        {"pet_bubble_german", "de", QString::fromUtf8("Guten Morgen! Heute üben wir die Verben mit Präpositionen."), QString(), false, true},
        {"pet_bubble_actionable_glow", "en", QStringLiteral("Want to play a quick word game with me?"),
            QStringLiteral("Tap to start"), true, true},
    };
    for (const Shot &s : shots) {
        // Language and brightness are global and come before the widgets are made; the stage below
        // takes its background colour from the palette of the theme just chosen.
        setUiLanguageCode(QString::fromLatin1(s.lang));
        setThemeBrightness(s.dark ? ThemeBrightness::dark : ThemeBrightness::light);
        QWidget stage;
        stage.setAutoFillBackground(true);
        QPalette pal = stage.palette();
        pal.setColor(QPalette::Window, appPalette().background);
        stage.setPalette(pal);
        auto *col = new QVBoxLayout(&stage);
        auto *bubble = new PetSpeechBubble(s.line, s.sub, s.actionable, [] {});
        // The glow mid-pulse, the pop-in over.
        bubble->setElapsedForTest(s.actionable ? 450 : PetSpeechBubble::kEntryMs);
        col->addStretch(1);
        col->addWidget(bubble, 0, Qt::AlignHCenter);
        col->addStretch(1);
        // The file name joins name and brightness, as in "pet_bubble_german_dark".
        const QString path = qvtest::saveScreenshot(&stage, QString::fromLatin1(s.name) + (s.dark ? "_dark" : "_light"),
            QString::fromLatin1(s.lang), QSize(480, 260));
        QVERIFY(QFile::exists(path));
    }
    setThemeBrightness(ThemeBrightness::light);
    setUiLanguageCode(QStringLiteral("en"));
}

QV_TEST(PetSpeechBubbleTest)
#include "pet_speech_bubble_test.moc"
