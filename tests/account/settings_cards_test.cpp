// The settings cards and the speed popup: what each control writes and notifies, and what the
// user sees afterwards.
#include "account/account_fixture.h"
#include "ui/learning/course_home/narrator_speed_dialog.h"
#include "account/settings_cards.h"
#include "state/analytics_tracker.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/elements.h"
#include "ui/kit/kit_style.h"
#include "ui/values/digits.h"

#include <QSignalSpy>
#include <QSlider>

using namespace accounttest;

// A test that needs app state makes its own coretest::Fixture and calls initState() after it has
// stored any settings it wants to be read.
class SettingsCardsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void snapNarratorSpeed_data();
    void snapNarratorSpeed();
    void storedSettingsAtStart_data();
    void storedSettingsAtStart();
    void speedLabels_data();
    void speedLabels();
    void popupPlace_data();
    void popupPlace();
    void currentFontStepTappedChangesNothing();
    void switchSetToItsOwnValueWritesAndNotifies_data();
    void switchSetToItsOwnValueWritesAndNotifies();
    void latinDigitsTurnPersianDigitsAscii();
    void overlayLanguageSelectsItsPill_data();
    void overlayLanguageSelectsItsPill();
    void usageOffClearsEventsBeforeTheWrite();
    void voiceTileSpeaksTheSample();
    void presetShowsSelectedSliderBetweenShowsNone();
    void speedButtonOpensThePopupBesideItself();
};

namespace {

// A card shown alone in a window of phone width.
template <typename Card> struct ShownCard {
    // Builds, sizes and shows the card, then waits for the window. The outcome goes into "ok"
    // because QVERIFY in a constructor could not end the test, so callers check it first.
    ShownCard()
    {
        card = std::make_unique<Card>();
        card->resize(440, card->sizeHint().height());
        card->show();
        ok = QTest::qWaitForWindowExposed(card.get());
        settleLayouts();
    }
    // The card has no parent and is owned here. Tests declare it after their fixture, so it is
    // destroyed while the state and the settings store still exist.
    std::unique_ptr<Card> card;
    bool ok = false;
};

// Clicks a point inside a widget. It serves widgets that draw several targets themselves, such as
// the font boxes and the language pills.
void tapAt(QWidget *w, QPoint at)
{
    settleLayouts();
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at);
}

} // namespace

// Runs after each test and data row. The speakers set by tests write to a list local to the test,
// so they must not stay installed once it has returned. Language and direction are put back for
// the next test.
void SettingsCardsTest::cleanup()
{
    kit::setSpeaker({});
    setUiLanguageCode(QStringLiteral("en"));
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

void SettingsCardsTest::snapNarratorSpeed_data()
{
    QTest::addColumn<double>("given");
    QTest::addColumn<double>("expected");
    QTest::newRow("between steps") << 0.93 << 0.95;
    QTest::newRow("above the range") << 2.0 << 1.5;
    QTest::newRow("below the range") << 0.1 << 0.4;
    QTest::newRow("three decimals") << 1.234 << 1.25;
    // 0.825 lies midway between 0.80 and 0.85.
    QTest::newRow("half a step rounds up") << 0.825 << 0.85;
    QTest::newRow("on the grid") << 1.15 << 1.15;
}

void SettingsCardsTest::snapNarratorSpeed()
{
    QFETCH(double, given);
    QFETCH(double, expected);
    // Exact equality: a snapped speed must compare equal to the preset it stands for.
    QCOMPARE(AppState::snapNarratorSpeed(given), AppState::snapNarratorSpeed(expected));
    QCOMPARE(AppState::snapNarratorSpeed(given), expected);

    // The static function needs no state. From here on the setter is tested, which has to apply
    // the same rule.
    coretest::Fixture f;
    QVERIFY(f.initState());
    AppState::instance().setNarratorSpeed(given);
    QCOMPARE(AppState::instance().narratorSpeed(), expected);
}

// A stored value that makes no sense is replaced by the default, which differs from what the
// setters do with one.
void SettingsCardsTest::storedSettingsAtStart_data()
{
    QTest::addColumn<QVariant>("speed");
    QTest::addColumn<QString>("voice");
    QTest::addColumn<int>("fontStep");
    QTest::addColumn<double>("expectedSpeed");
    QTest::addColumn<int>("expectedVoice");
    QTest::addColumn<int>("expectedStep");
    // Stored 1.7 becomes 1.0, while setNarratorSpeed() would hold a speed above the range at 1.5.
    // A speed inside the range but off the grid is snapped, as in the next row.
    QTest::newRow("speed above the range") << QVariant(1.7) << "kerstin" << 4 << 1.0 << int(Narrator::kerstin) << 4;
    QTest::newRow("speed off the grid") << QVariant(1.234) << "device" << 1 << 1.25 << int(Narrator::device) << 1;
    QTest::newRow("unknown voice") << QVariant(0.8) << "marvin" << 5 << 0.8 << int(Narrator::thorsten) << 5;
    QTest::newRow("font step out of range") << QVariant(1.0) << "thorsten" << 7 << 1.0 << int(Narrator::thorsten)
                                            << 3;
    // The invalid QVariant means that no speed is stored at all. An empty voice name falls back to
    // thorsten, and step 0 to 3, like step 7 above.
    QTest::newRow("font step zero") << QVariant() << "" << 0 << 1.0 << int(Narrator::thorsten) << 3;
}

void SettingsCardsTest::storedSettingsAtStart()
{
    QFETCH(QVariant, speed);
    QFETCH(QString, voice);
    QFETCH(int, fontStep);
    QFETCH(double, expectedSpeed);
    QFETCH(int, expectedVoice);
    QFETCH(int, expectedStep);
    coretest::Fixture f;
    if (speed.isValid())
        f.prefs().setDouble(QStringLiteral("qv_narrator_speed"), speed.toDouble());
    f.prefs().setString(QStringLiteral("qv_narrator"), voice);
    f.prefs().setInt(QStringLiteral("qv_font_step"), fontStep);
    // The settings are read during this call, so they have to be written before it.
    QVERIFY(f.initState());
    const AppState &s = AppState::instance();
    QCOMPARE(s.narratorSpeed(), expectedSpeed);
    QCOMPARE(int(s.narrator()), expectedVoice);
    QCOMPARE(s.fontStep(), expectedStep);
}

// Labels drop trailing zeros: 1.00 becomes "1×" and 1.10 becomes "1.1×", while 0.95 keeps both
// decimals.
void SettingsCardsTest::speedLabels_data()
{
    QTest::addColumn<double>("speed");
    QTest::addColumn<QString>("label");
    QTest::newRow("normal") << 1.00 << QStringLiteral("1×");
    QTest::newRow("two decimals") << 0.95 << QStringLiteral("0.95×");
    QTest::newRow("trailing zero") << 1.10 << QStringLiteral("1.1×");
    QTest::newRow("slowest") << 0.4 << QStringLiteral("0.4×");
    QTest::newRow("preset 0.85") << 0.85 << QStringLiteral("0.85×");
}

void SettingsCardsTest::speedLabels()
{
    QFETCH(double, speed);
    QFETCH(QString, label);
    QCOMPARE(narratorSpeedText(speed), label);
    // The popup text and the preset label have to agree. The preset label is also part of the
    // object name by which a later test finds the preset buttons.
    QCOMPARE(NarratorSettingsCard::presetLabel(speed), label);
}

void SettingsCardsTest::popupPlace_data()
{
    QTest::addColumn<QRect>("button");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QPoint>("expected");
    // 230 wide, centred under the button, 8 below it.
    QTest::newRow("middle") << QRect(400, 100, 40, 40) << QSize(1000, 800) << QPoint(420 - 115, 148);
    // Below the button the popup would start at 748, with 52 left to the bottom. It needs 120
    // including the gap, so it goes above and starts at 580.
    QTest::newRow("near the bottom opens above") << QRect(400, 700, 40, 40) << QSize(1000, 800)
                                                 << QPoint(305, 700 - 120);
    // The limit case: 632 + 40 + 8 = 680, which leaves exactly the 120 needed in a window of 800.
    QTest::newRow("just fits below") << QRect(400, 632, 40, 40) << QSize(1000, 800) << QPoint(305, 680);
    // Centred it would start at 30 - 115 = -85, so it is held at the margin of 8.
    QTest::newRow("near the left edge") << QRect(10, 100, 40, 40) << QSize(1000, 800) << QPoint(8, 148);
    // Centred it would start at 865 and run out of the window. The limit is the window's width
    // less 230 and a margin of 8, so 762.
    QTest::newRow("near the right edge") << QRect(960, 100, 40, 40) << QSize(1000, 800) << QPoint(1000 - 238, 148);
    // Too narrow for both margins: the right limit would be 240 - 238 = 2. The left margin wins
    // and the popup starts at 8.
    QTest::newRow("window of 240") << QRect(100, 100, 40, 40) << QSize(240, 800) << QPoint(8, 148);
    // The right limit is 246 - 238 = 8, the narrowest window in which both margins still fit.
    QTest::newRow("window of 246") << QRect(200, 100, 40, 40) << QSize(246, 800) << QPoint(8, 148);
}

void SettingsCardsTest::popupPlace()
{
    QFETCH(QRect, button);
    QFETCH(QSize, window);
    QFETCH(QPoint, expected);
    QCOMPARE(NarratorSpeedDialog::popupPlace(button, window), expected);
}

void SettingsCardsTest::currentFontStepTappedChangesNothing()
{
    coretest::Fixture f;
    QVERIFY(f.initState());
    ShownCard<DisplaySettingsCard> shown;
    QVERIFY(shown.ok);
    FontStepBoxes *boxes = shown.card->fontBoxes();
    QVERIFY(boxes);
    // Two spies, because writing a setting and telling the app are separate effects and either
    // could happen without the other.
    QSignalSpy changed(&AppState::instance(), &AppState::changed);
    QSignalSpy written(&f.prefs(), &PrefStore::changed);

    // Box 3 is the current step: nothing is written and nobody is told.
    tapAt(boxes, boxes->boxRect(3).center());
    QCOMPARE(changed.count(), 0);
    QCOMPARE(written.count(), 0);
    // Step 3 is in force as the default, without a stored value, and the tap must not store it.
    QVERIFY(!f.prefs().contains(QStringLiteral("qv_font_step")));

    // Box 5 sits at the right even in a right-to-left screen, and changes the step.
    shown.card->setLayoutDirection(Qt::RightToLeft);
    // The order of the boxes is not mirrored, so small stays at the left and large at the right.
    QVERIFY(boxes->boxRect(5).x() > boxes->boxRect(1).x());
    tapAt(boxes, boxes->boxRect(5).center());
    QCOMPARE(AppState::instance().fontStep(), 5);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(f.prefs().getInt(QStringLiteral("qv_font_step")), std::optional<qint64>(5));
    QCOMPARE(FontStepBoxes::labelSize(1), 12.8);
    QCOMPARE(FontStepBoxes::labelSize(5), 19.2);
}

// Pairs each row's object name with the key it stores under.
void SettingsCardsTest::switchSetToItsOwnValueWritesAndNotifies_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("key");
    QTest::newRow("sound") << "soundRow" << "qv_sound";
    QTest::newRow("haptics") << "hapticsRow" << "qv_haptics";
    QTest::newRow("latin digits") << "latinDigitsRow" << "qv_latin_digits";
}

void SettingsCardsTest::switchSetToItsOwnValueWritesAndNotifies()
{
    QFETCH(QString, row);
    QFETCH(QString, key);
    coretest::Fixture f;
    QVERIFY(f.initState());
    ShownCard<DisplaySettingsCard> shown;
    QVERIFY(shown.ok);
    auto *sw = shown.card->findChild<QWidget *>(row)->findChild<SettingsSwitch *>();
    QVERIFY(sw);
    const bool before = sw->isChecked();
    QSignalSpy changed(&AppState::instance(), &AppState::changed);

    // A tap flips the switch and stores the new value.
    tap(sw);
    QCOMPARE(f.prefs().getBool(key), std::optional<bool>(!before));
    QCOMPARE(changed.count(), 1);
    // The switch is looked up again, in case the change made the card build its rows anew.
    sw = shown.card->findChild<QWidget *>(row)->findChild<SettingsSwitch *>();
    QCOMPARE(sw->isChecked(), !before);

    // The setter given the value it already holds still writes and notifies.
    f.prefs().remove(key);
    AppState &s = AppState::instance();
    if (key == QLatin1String("qv_sound"))
        s.setSound(soundEnabled);
    else if (key == QLatin1String("qv_haptics"))
        s.setHaptics(hapticsEnabled);
    else
        s.setLatinDigits(useLatinDigits);
    // One notification from the tap and one from the setter; removing the key from the store does
    // not count here.
    QCOMPARE(changed.count(), 2);
    QCOMPARE(f.prefs().getBool(key), std::optional<bool>(!before));
}

void SettingsCardsTest::latinDigitsTurnPersianDigitsAscii()
{
    coretest::Fixture f;
    QVERIFY(f.initState());
    // The digits are converted in this language as long as the switch is off, which the next line
    // confirms as the starting point.
    setUiLanguage(QStringLiteral("fa"));
    QCOMPARE(toPersianDigits(QStringLiteral("12 / 30")), QStringLiteral("۱۲ / ۳۰"));
    ShownCard<DisplaySettingsCard> shown;
    QVERIFY(shown.ok);
    auto *sw = shown.card->findChild<QWidget *>(QStringLiteral("latinDigitsRow"))->findChild<SettingsSwitch *>();
    QVERIFY(sw && !sw->isChecked());
    tap(sw);
    // At once, everywhere the digit helpers are used.
    QCOMPARE(toPersianDigits(QStringLiteral("12 / 30")), QStringLiteral("12 / 30"));
    QCOMPARE(localizeDigits(42), QStringLiteral("42"));
    QCOMPARE(f.prefs().getBool(QStringLiteral("qv_latin_digits")), std::optional<bool>(true));
    // Switching back works at once as well, so the helpers must look at the flag at each call and
    // not keep an earlier result.
    AppState::instance().setLatinDigits(false);
    QCOMPARE(localizeDigits(42), QStringLiteral("۴۲"));
}

void SettingsCardsTest::overlayLanguageSelectsItsPill_data()
{
    QTest::addColumn<QString>("code");
    QTest::newRow("Chinese") << "zh";
    QTest::newRow("Arabic") << "ar";
    QTest::newRow("Hindi") << "hi";
    QTest::newRow("German") << "de";
}

void SettingsCardsTest::overlayLanguageSelectsItsPill()
{
    QFETCH(QString, code);
    coretest::Fixture f;
    QVERIFY(f.initState());
    ShownCard<LanguageSettingsCard> shown;
    QVERIFY(shown.ok);
    PillTabBar *pills = shown.card->pills();
    QCOMPARE(pills->selected(), QStringLiteral("en"));
    // The pills are drawn in the order of this list, so the position found here is also the
    // position in pillRects().
    const QList<QPair<QString, QString>> langs = LanguageSettingsCard::languages();
    int index = -1;
    for (int i = 0; i < langs.size(); ++i)
        if (langs[i].first == code)
            index = i;
    QVERIFY(index >= 0);
    tapAt(pills, pills->pillRects().at(index).center().toPoint());
    // The language may change after the tap has returned, so this waits for it before the stored
    // value is read.
    QTRY_COMPARE(AppState::instance().uiLangCode(), code);
    QCOMPARE(f.prefs().getString(QStringLiteral("qv_lang")), std::optional<QString>(code));
    // The bar is fetched from the card again, because a change of language may rebuild it. The
    // pointer from before the tap is not used any more.
    QTRY_VERIFY(shown.card->pills() && shown.card->pills()->selected() == code);
    // The labels stay in their own languages.
    QCOMPARE(LanguageSettingsCard::languages().at(3).second, QStringLiteral("中文"));
    // A key the overlay lacks falls back to English.
    if (code != QLatin1String("de"))
        QCOMPARE(textFor(QStringLiteral("admin_confirm_ok")), QStringLiteral("Yes, continue"));
    else
        QCOMPARE(textFor(QStringLiteral("admin_confirm_ok")), QStringLiteral("Ja, weiter"));
}

void SettingsCardsTest::usageOffClearsEventsBeforeTheWrite()
{
    coretest::Fixture f;
    QVERIFY(f.initState());
    AnalyticsTracker &tracker = AnalyticsTracker::instance();
    QVERIFY(tracker.enabled());
    tracker.log(QStringLiteral("screen"), QStringLiteral("home"));
    tracker.log(QStringLiteral("tab"), QStringLiteral("learn"));
    QVERIFY(!tracker.events().isEmpty());
    ShownCard<UsageStatsSwitch> shown;
    QVERIFY(shown.ok);
    QCOMPARE(shown.card->objectName(), QStringLiteral("usageStats"));
    SettingsSwitch *sw = shown.card->toggle();
    QVERIFY(sw->isChecked());
    // -1 stands for "nothing written so far", which keeps it apart from a write that found 0
    // events.
    int heldAtWrite = -1;
    // Runs while the store announces the write and notes how many events the tracker holds at that
    // moment.
    connect(&f.prefs(), &PrefStore::changed, sw, [&](const QString &key) {
        if (key == QLatin1String("qv_usage_stats"))
            heldAtWrite = int(tracker.events().size());
    });

    // A tap on the row away from the switch does nothing.
    tapAt(shown.card.get(), QPoint(30, shown.card->height() / 2));
    QVERIFY(tracker.enabled());
    QCOMPARE(heldAtWrite, -1);

    tap(sw);
    QVERIFY(!tracker.enabled());
    // The list was already empty when the setting was stored. With the two steps swapped this
    // would be the number of events still held.
    QCOMPARE(heldAtWrite, 0);
    QCOMPARE(f.prefs().getBool(QStringLiteral("qv_usage_stats")), std::optional<bool>(false));
    QVERIFY(!shown.card->toggle()->isChecked());

    // On again: an empty list, and the row shows the tracker's flag.
    tap(shown.card->toggle());
    QVERIFY(tracker.enabled());
    QVERIFY(shown.card->toggle()->isChecked());
    QCOMPARE(f.prefs().getBool(QStringLiteral("qv_usage_stats")), std::optional<bool>(true));
}

void SettingsCardsTest::voiceTileSpeaksTheSample()
{
    coretest::Fixture f;
    QVERIFY(f.initState());
    QStringList spoken;
    // Takes the place of real speech and collects the texts, so the test can check what was said
    // and how often.
    kit::setSpeaker([&spoken](const QString &text) { spoken << text; });
    ShownCard<NarratorSettingsCard> shown;
    QVERIFY(shown.ok);
    QSignalSpy changed(&AppState::instance(), &AppState::changed);

    tap(shown.card->findChild<QWidget *>(QStringLiteral("voice_kerstin")));
    QCOMPARE(AppState::instance().narrator(), Narrator::kerstin);
    QCOMPARE(f.prefs().getString(QStringLiteral("qv_narrator")), std::optional<QString>(QStringLiteral("kerstin")));
    QCOMPARE(spoken, QStringList { QStringLiteral("Hallo! Ich bin deine Stimme zum Deutschlernen.") });

    // The voice already in use: written again, notified, spoken again.
    f.prefs().remove(QStringLiteral("qv_narrator"));
    tap(shown.card->findChild<QWidget *>(QStringLiteral("voice_kerstin")));
    QCOMPARE(changed.count(), 2);
    QCOMPARE(f.prefs().getString(QStringLiteral("qv_narrator")), std::optional<QString>(QStringLiteral("kerstin")));
    QCOMPARE(spoken.size(), 2);
}

void SettingsCardsTest::presetShowsSelectedSliderBetweenShowsNone()
{
    coretest::Fixture f;
    QVERIFY(f.initState());
    QStringList spoken;
    kit::setSpeaker([&spoken](const QString &text) { spoken << text; });
    ShownCard<NarratorSettingsCard> shown;
    QVERIFY(shown.ok);
    // The default speed of 1.0 is the third preset, counted from 0.
    QCOMPARE(NarratorSettingsCard::selectedPreset(AppState::instance().narratorSpeed()), 2);
    const QList<double> presets = NarratorSettingsCard::presets();
    for (int i = 0; i < presets.size(); ++i) {
        // The button's object name is built from the label, so for 0.85 it ends in "0.85×".
        tap(shown.card->findChild<QWidget *>(QStringLiteral("speedPreset_") + NarratorSettingsCard::presetLabel(presets[i])));
        QCOMPARE(NarratorSettingsCard::selectedPreset(AppState::instance().narratorSpeed()), i);
    }
    // One sample is spoken per tap, so there are as many texts as presets.
    QCOMPARE(spoken.size(), presets.size());
    QCOMPARE(spoken.last(), QStringLiteral("Hallo! So schnell spreche ich."));

    // The popup's slider at 0.95: between presets, none is chosen.
    std::unique_ptr<NarratorSpeedChooser> chooser(NarratorSpeedDialog::panel());
    chooser->slider()->setValue(11); // 0.4 + 11 × 0.05
    QCOMPARE(AppState::instance().narratorSpeed(), 0.95);
    QCOMPARE(chooser->valueText(), QStringLiteral("0.95×"));
    // -1 means that no preset matches the speed.
    QCOMPARE(NarratorSettingsCard::selectedPreset(AppState::instance().narratorSpeed()), -1);
    QCOMPARE(f.prefs().getDouble(QStringLiteral("qv_narrator_speed")), std::optional<double>(0.95));

    // The chooser follows a change made elsewhere.
    AppState::instance().setNarratorSpeed(1.3);
    QCOMPARE(chooser->valueText(), QStringLiteral("1.3×"));
    // The step for 1.3 is (1.3 - 0.4) / 0.05 = 18.
    QCOMPARE(chooser->slider()->value(), 18);
}

void SettingsCardsTest::speedButtonOpensThePopupBesideItself()
{
    coretest::Fixture f;
    QVERIFY(f.initState());
    QWidget window;
    window.resize(400, 600);
    auto *button = new NarratorSpeedDialog(20, &window);
    // Close to both edges on purpose, so that the popup has to avoid the bottom and the right side
    // at once.
    button->move(370 - 28, 560);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    tap(button->button());
    auto *popup = window.findChild<NarratorSpeedPopup *>();
    QVERIFY(popup && popup->isVisible());
    // Near the bottom and the right edge: above the button, 8 from the right.
    QCOMPARE(popup->card()->x(), 400 - 238);
    QCOMPARE(popup->card()->y(), 560 - 120);
    QTest::mouseClick(popup->findChild<QWidget *>(QStringLiteral("speedNormal")), Qt::LeftButton);
    QCOMPARE(AppState::instance().narratorSpeed(), 1.0);
    // The popup is still open after the speed was set; Escape is what hides it.
    QTest::keyClick(popup, Qt::Key_Escape);
    QVERIFY(!popup->isVisible());
    // The popup is hidden at once but deleted later. Running the pending deletions shows that it
    // is really gone and does not stay behind as a hidden child of the window.
    flushDeletes();
    QVERIFY(!window.findChild<NarratorSpeedPopup *>());
}

QV_TEST(SettingsCardsTest)
#include "settings_cards_test.moc"
