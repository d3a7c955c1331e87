// The encouragement bubble, example sentences and their speech language.
#include "kit_support.h"
#include "support/fake_plugins.h"
#include "support/qv_test.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/small_controls.h"
#include "ui/speech/example_sentence_view.h"
#include "ui/speech/pronunciation_check.h"
#include "ui/speech/tts_service.h"
#include "ui/speech/word_toast_card.h"
#include "ui/learning/word_views/tappable_text.h"

#include <QLabel>
#include <QSet>

using namespace std::chrono_literals;

// Each test makes its own card or view, but the hide time, the motion setting, the sentence
// factory and the learning language belong to the whole process. cleanup() puts those back, so a
// test may change them freely and the order of the tests doesn't matter.
class SpeechViewsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();

    void streakRule();
    void twoWrongsNeverRepeatAPhrase();
    void sameCountOrZeroChangesNothing();
    void neutralIsAlwaysEncouragement();
    void phraseAndMeaning_data();
    void phraseAndMeaning();
    void persianKeepsItsNonJoiners();
    void goesAwayByItself();
    void entranceAnimates();
    void sameSeedSameDraw();

    void speechLangFor_data();
    void speechLangFor();
    void exampleSentence_data();
    void exampleSentence();
    void exampleListenSpeaksTheSentence();
    void highlightRanges_data();
    void highlightRanges();
    void tappableTextStaysPlain();
};

namespace {

// Turns the list into a word so that a failed compare prints something readable. No list gives
// "none", which no real list returns.
QString listName(std::optional<WordToastList> list)
{
    if (!list)
        return QStringLiteral("none");
    switch (*list) {
    case WordToastList::praise:
        return QStringLiteral("praise");
    case WordToastList::streak:
        return QStringLiteral("streak");
    case WordToastList::comfort:
        return QStringLiteral("comfort");
    // Leaves the switch for the return below it. With no default case, a compiler that checks enum
    // switches can report a list added later.
    case WordToastList::encourage:
        break;
    }
    return QStringLiteral("encourage");
}

// Relies on the equality of WordToastPhrase: contains() compares whole phrases, not positions in
// the list.
bool inList(const WordToastPhrase &phrase, WordToastList list)
{
    return wordToastPhrases(list).contains(phrase);
}

// Sets the learning language for one scope. The end sets "de", the same code cleanup() uses, and
// not the code found at the start, so an inner scope would not bring back the code of an outer
// one.
struct LearnLangScope {
    explicit LearnLangScope(const QString &code) { UiLanguageState::instance().setLearnLangCode(code); }
    ~LearnLangScope() { UiLanguageState::instance().setLearnLangCode(QStringLiteral("de")); }
};

} // namespace

// Qt Test calls this after each test function and after each data row, also when a check failed
// and the function returned early. That is why settings are put back here and not at the end of
// the tests that change them.
void SpeechViewsTest::cleanup()
{
    WordToastCard::setHideAfter(3800ms);
    // Takes back the override that entranceAnimates() sets; nullopt means that no value is forced.
    kit::MotionSettings::instance().setTestRunForTest(std::nullopt);
    setSentenceTextFactory({});
    UiLanguageState::instance().setLearnLangCode(QStringLiteral("de"));
}

// Right answers raise the streak by one and a wrong one sets it to 0. Streaks 3 and 6 draw from
// the streak list, the other right answers from praise, and the wrong one from comfort.
void SpeechViewsTest::streakRule()
{
    WordToastCard card;
    card.setRandomSeed(7);
    QStringList lists;
    QList<int> streaks;
    // Six right answers in a row tell "each third one" apart from "once at three" and from "each
    // one from three on". The wrong seventh and the right eighth show the count starting over at
    // 1.
    const bool answers[] = { true, true, true, true, true, true, false, true };
    int count = 0;
    for (const bool right : answers) {
        // The count must grow with each answer, since the card ignores an event whose count it has
        // already seen.
        card.setEvent(++count, right);
        lists << listName(card.shownList());
        streaks << card.streak();
        QVERIFY(card.phrase().has_value());
        QVERIFY(inList(*card.phrase(), *card.shownList()));
        QCOMPARE(card.isPositive(), right);
    }
    // The parentheses keep the commas inside the braces from being read as more macro arguments.
    QCOMPARE(lists, (QStringList { "praise", "praise", "streak", "praise", "praise", "streak", "comfort", "praise" }));
    QCOMPARE(streaks, (QList<int> { 1, 2, 3, 4, 5, 6, 0, 1 }));
}

// The comfort list has four phrases, so a draw that ignored the last phrase would repeat it about
// one time in four. With 64 seeds and 5 neighbouring pairs each, 320 pairs are checked, which
// makes such a repeat all but certain to show.
void SpeechViewsTest::twoWrongsNeverRepeatAPhrase()
{
    for (quint32 seed = 0; seed < 64; ++seed) {
        WordToastCard card;
        card.setRandomSeed(seed);
        QList<WordToastPhrase> shown;
        for (int count = 1; count <= 6; ++count) {
            card.setEvent(count, false);
            shown << *card.phrase();
        }
        // Only neighbours are compared. Six draws from four phrases must use some phrase again,
        // and that is allowed as long as another one stands between.
        for (int i = 1; i < shown.size(); ++i)
            QVERIFY2(!(shown.at(i) == shown.at(i - 1)), qPrintable(QStringLiteral("seed %1").arg(seed)));
    }
}

// The count tells the card whether an event is new. Zero means that nothing has happened yet: no
// phrase, and no height in the layout.
void SpeechViewsTest::sameCountOrZeroChangesNothing()
{
    WordToastCard card;
    card.setEvent(0, true);
    QVERIFY(!card.phrase().has_value());
    QCOMPARE(card.heightForWidth(320), 0);
    card.setEvent(1, true);
    // A copy, so the check after the next call compares old with new and not the card's phrase
    // with itself.
    const WordToastPhrase first = *card.phrase();
    // The same count with the opposite answer. If the card took it as new, the streak would fall
    // to 0 and isPositive() would turn false.
    card.setEvent(1, false);
    QVERIFY(*card.phrase() == first);
    QCOMPARE(card.streak(), 1);
    QVERIFY(card.isPositive());
    QVERIFY(card.heightForWidth(320) > 0);
}

// In a neutral card the answer must not show: right and wrong both draw from the encourage list,
// count as positive and have the same green border.
void SpeechViewsTest::neutralIsAlwaysEncouragement()
{
    WordToastCard card(true);
    for (int count = 1; count <= 4; ++count) {
        // Odd counts are wrong answers and even ones right, so both kinds pass through the same
        // checks.
        card.setEvent(count, count % 2 == 0);
        QCOMPARE(listName(card.shownList()), QStringLiteral("encourage"));
        QVERIFY(card.isPositive());
        // rgb() leaves the alpha value out, so a translucent border of this colour passes too.
        QCOMPARE(card.borderColor().rgb(), QColor(0x22, 0xC5, 0x5E).rgb());
    }
    // Two of the four answers were wrong, yet the streak is 4: a neutral card counts each event
    // and never goes back to 0.
    QCOMPARE(card.streak(), 4);
}

// All rows expect the first praise phrase. An empty meaning stands for a bubble with one line, as
// when the interface already speaks the language being learned.
void SpeechViewsTest::phraseAndMeaning_data()
{
    QTest::addColumn<QString>("learnLang");
    QTest::addColumn<QString>("uiLang");
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<QString>("meaning");
    QTest::newRow("Turkish learner, Persian UI") << "tr"
                                                 << "fa"
                                                 << "Harika!" << QString::fromUtf8("عالی!");
    QTest::newRow("English learner, English UI: one line") << "en"
                                                           << "en"
                                                           << "Great!"
                                                           << "";
    QTest::newRow("German learner, German UI: one line") << "de"
                                                         << "de"
                                                         << "Super!"
                                                         << "";
    QTest::newRow("German learner, English UI") << "de"
                                                << "en"
                                                << "Super!"
                                                << "Great!";
    // Both codes are "zh" here, yet a meaning is expected, unlike in the rows with English twice
    // or German twice: this interface gives the English text.
    QTest::newRow("Chinese learner, overlay UI reads English") << "zh"
                                                               << "zh" << QString::fromUtf8("太棒了！") << "Great!";
}

void SpeechViewsTest::phraseAndMeaning()
{
    QFETCH(QString, learnLang);
    QFETCH(QString, uiLang);
    QFETCH(QString, phrase);
    QFETCH(QString, meaning);
    // The host sets the interface language and the scope below it the learning language. Both
    // stand before a card is made, because the card's two texts depend on them.
    kittest::Host host(QSize(400, 200), uiLang);
    LearnLangScope lang(learnLang);
    // Draws until the first praise phrase comes.
    const WordToastPhrase wanted = wordToastPhrases(WordToastList::praise).first();
    bool found = false;
    // The card offers no way to ask for a certain phrase, so seeds are tried until the wanted one
    // comes. It is one of four, so 200 seeds are far more than needed.
    for (quint32 seed = 0; seed < 200 && !found; ++seed) {
        WordToastCard card;
        card.setRandomSeed(seed);
        // A first right answer makes a streak of 1, which draws from the praise list, where the
        // wanted phrase is.
        card.setEvent(1, true);
        if (!(*card.phrase() == wanted))
            continue;
        found = true;
        QCOMPARE(card.phraseText(), phrase);
        QCOMPARE(card.meaningText(), meaning);
    }
    // Without this, a row in which the phrase never came would pass with no text compared.
    QVERIFY(found);
}

// The zero-width non-joiner can't be seen in most editors, so an edit could drop it unnoticed and
// join letters that must stay apart. The phrases are looked up by position: reordering a list
// means changing the numbers here.
void SpeechViewsTest::persianKeepsItsNonJoiners()
{
    const QChar zwnj(0x200C);
    QVERIFY(QString::fromUtf8(wordToastPhrases(WordToastList::streak).at(1).meaningFa).contains(zwnj));
    QVERIFY(QString::fromUtf8(wordToastPhrases(WordToastList::comfort).at(1).meaningFa).contains(zwnj));
    QVERIFY(QString::fromUtf8(wordToastPhrases(WordToastList::comfort).at(3).meaningFa).contains(zwnj));
    QVERIFY(QString::fromUtf8(wordToastPhrases(WordToastList::encourage).at(1).meaningFa).contains(zwnj));
    // The sizes are fixed too, so adding or removing a phrase has to be done here as well.
    QCOMPARE(wordToastPhrases(WordToastList::praise).size(), 4);
    QCOMPARE(wordToastPhrases(WordToastList::streak).size(), 2);
    QCOMPARE(wordToastPhrases(WordToastList::comfort).size(), 4);
    QCOMPARE(wordToastPhrases(WordToastList::encourage).size(), 3);
}

// The time is cut to 120 ms so that the test need not wait for the usual 3.8 seconds.
void SpeechViewsTest::goesAwayByItself()
{
    WordToastCard::setHideAfter(120ms);
    WordToastCard card;
    card.resize(320, 80);
    card.setEvent(1, false);
    // No events are processed between setEvent() and this check, so the hide timer can't have
    // fired yet, however short it is.
    QVERIFY(card.phrase().has_value());
    // QTRY_VERIFY runs the event loop while it waits, which the timer needs in order to fire.
    QTRY_VERIFY(!card.phrase().has_value());
    // A bubble that has gone takes no room, just like one that never had an event.
    QCOMPARE(card.heightForWidth(320), 0);
    // A new event starts the time again.
    card.setEvent(2, true);
    QVERIFY(card.phrase().has_value());
}

void SpeechViewsTest::entranceAnimates()
{
    // Says that this is not a test run, so that the entrance plays out over time and can be
    // watched.
    kit::MotionSettings::instance().setTestRunForTest(false);
    WordToastCard card;
    card.resize(320, 0);
    card.setEvent(1, true);
    // The animation can't move before the event loop runs, so the first value is exactly 0.
    QCOMPARE(card.entranceProgress(), 0.0);
    QVERIFY(card.heightForWidth(320) < 10);
    QTRY_COMPARE(card.entranceProgress(), 1.0);
    // The height grows with the entrance, from under 10 to over 40, so the content around the
    // bubble is moved gradually.
    QVERIFY(card.heightForWidth(320) > 40);
}

// Equal seeds must give equal draws, which makes the other tests repeatable. That alone would also
// hold for a card that ignores its seed, so the second half asks for at least two different
// sequences among ten seeds.
void SpeechViewsTest::sameSeedSameDraw()
{
    auto draw = [](quint32 seed) {
        WordToastCard card;
        card.setRandomSeed(seed);
        QStringList out;
        for (int count = 1; count <= 8; ++count) {
            // Counts 3 and 6 are wrong, so the sequence mixes praise and comfort. The streak never
            // gets past 2, and the streak list isn't used.
            card.setEvent(count, count % 3 != 0);
            out << QString::fromUtf8(card.phrase()->de);
        }
        return out;
    };
    QCOMPARE(draw(42), draw(42));
    QSet<QString> sequences;
    for (quint32 seed = 0; seed < 10; ++seed)
        sequences.insert(draw(seed).join(QLatin1Char('|')));
    QVERIFY(sequences.size() > 1);
}

// A Han character anywhere gives "zh", whatever is being learned. Without one the learning
// language is used, except that Chinese then gives none, and so does an unknown code.
void SpeechViewsTest::speechLangFor_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("learnLang");
    QTest::addColumn<QString>("expected"); // "-": none
    QTest::newRow("Chinese in Han") << QString::fromUtf8("我喜欢喝茶。") << "zh"
                                    << "zh";
    // Pinyin is Latin script: the learning language is Chinese, but there is no Han character, so
    // no speech language is given.
    QTest::newRow("Chinese in pinyin") << QString::fromUtf8("Wǒ xǐhuan hē chá.") << "zh"
                                       << "-";
    // One Han character outweighs the German words around it.
    QTest::newRow("German with one Han character") << QString::fromUtf8("Ich trinke 茶.") << "de"
                                                   << "zh";
    QTest::newRow("German") << "Ich trinke Tee."
                            << "de"
                            << "de";
    QTest::newRow("English") << "I drink tea."
                             << "en"
                             << "en";
    QTest::newRow("Turkish") << QString::fromUtf8("Çay içiyorum.") << "tr"
                             << "tr";
    QTest::newRow("unknown language") << "Hallo"
                                      << "xx"
                                      << "-";
}

void SpeechViewsTest::speechLangFor()
{
    QFETCH(QString, text);
    QFETCH(QString, learnLang);
    QFETCH(QString, expected);
    // The leading colons reach the free function; inside the class the plain name means this test
    // slot.
    QCOMPARE(::speechLangFor(text, learnLang).value_or(QStringLiteral("-")), expected);
}

// The expected check language follows the same rule as speechLangFor(): pinyin has no check at
// all, and a German sentence with a Han character is checked as Chinese.
void SpeechViewsTest::exampleSentence_data()
{
    QTest::addColumn<QString>("learnLang");
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<QString>("translation");
    QTest::addColumn<bool>("hint");
    QTest::addColumn<QString>("checkLanguage"); // "-": no check
    QTest::newRow("Chinese sentence") << "zh" << QString::fromUtf8("我喜欢喝茶。") << "I like tea." << true << "zh";
    QTest::newRow("pinyin only") << "zh" << QString::fromUtf8("Wǒ xǐhuan hē chá.") << "I like tea." << false << "-";
    QTest::newRow("German with Han") << "de" << QString::fromUtf8("Tee heißt 茶.") << "" << false << "zh";
    QTest::newRow("German, no translation") << "de"
                                            << "Der Hund schläft."
                                            << "" << true << "de";
}

void SpeechViewsTest::exampleSentence()
{
    QFETCH(QString, learnLang);
    QFETCH(QString, sentence);
    QFETCH(QString, translation);
    QFETCH(bool, hint);
    QFETCH(QString, checkLanguage);
    kittest::Host host(QSize(420, 300), QStringLiteral("fa"));
    LearnLangScope lang(learnLang);
    ExampleSentenceView view(sentence, translation, hint);
    // The view gets no parent here whose direction it could take over, so right to left is set on
    // it directly. Otherwise the last checks on the row would prove little.
    view.setLayoutDirection(Qt::RightToLeft);
    auto *check = view.findChild<PronunciationCheck *>();
    // A missing check reads as "-", so one compare covers both whether it is there and which
    // language it has.
    QCOMPARE(check ? check->language() : QStringLiteral("-"), checkLanguage);
    if (check) {
        QVERIFY(check->isCompact());
        QCOMPARE(check->targetText(), sentence);
    }
    auto *translationLabel = view.findChild<QLabel *>(QStringLiteral("exampleTranslation"));
    // With no translation there must be no label at all, not an empty one that would still take up
    // space.
    QCOMPARE(translationLabel != nullptr, !translation.isEmpty());
    if (translationLabel) {
        QCOMPARE(translationLabel->text(), translation);
        // Plain text keeps a translation that contains markup from being rendered as rich text.
        QCOMPARE(translationLabel->textFormat(), Qt::PlainText);
    }
    auto *hintLabel = view.findChild<QLabel *>(QStringLiteral("exampleHint"));
    QCOMPARE(hintLabel != nullptr, hint);
    if (hintLabel)
        QCOMPARE(hintLabel->text(), textFor(QStringLiteral("ex_hint2")));
    // The sentence row reads left to right in a right-to-left screen.
    auto *listen = view.findChild<ListenButton *>(QStringLiteral("exampleListen"));
    QVERIFY(listen);
    QCOMPARE(listen->parentWidget()->layoutDirection(), Qt::LeftToRight);
    QCOMPARE(listen->accessibleName(), textFor(QStringLiteral("ex_listen")));
}

void SpeechViewsTest::exampleListenSpeaksTheSentence()
{
    // The fake comes first, and then the service is reset and asked for again, so what is spoken
    // lands in the fake's list. The device voice is chosen because that is the voice the platform
    // speaks.
    qvtest::FakePlatform platform;
    TtsService::resetInstance();
    TtsService::instance().setVoice(Narrator::device);
    installNarratorSpeaker();
    kittest::Host host(QSize(420, 300), QStringLiteral("en"));
    // The host's widget is the parent, but the view is deleted by hand below. Deleting a child
    // takes it out of its parent, so it is not deleted twice.
    auto *view = new ExampleSentenceView(QStringLiteral("Der Hund schläft."), QStringLiteral("The dog sleeps."), false,
        QStringLiteral("Hund"), host.w());
    view->resize(400, 160);
    view->show();
    kittest::click(view->findChild<ListenButton *>(QStringLiteral("exampleListen")));
    // Waits for the speech, which need not start within the click itself. The size must be exactly
    // 1, so a sentence spoken twice at once is caught.
    QTRY_COMPARE(platform.spoken().size(), 1);
    QCOMPARE(platform.spoken().first().text, QStringLiteral("Der Hund schläft."));
    // The short code "de" becomes the full locale. The test sets no learning language itself and
    // relies on "de", as cleanup() leaves it.
    QCOMPARE(platform.spoken().first().language, QStringLiteral("de-DE"));
    delete view;
    // The speaker is taken out and the service dropped while the fake platform, a local of this
    // function, still exists.
    kit::setSpeaker({});
    TtsService::resetInstance();
}

// The forms are listed in text order and as the text spells them. A match must start where a word
// starts, may have a longer ending and ignores case.
void SpeechViewsTest::highlightRanges_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QStringList>("forms");
    QTest::newRow("the word itself") << "Der Hund schläft."
                                     << "Hund" << QStringList { "Hund" };
    QTest::newRow("any case, longer forms") << "Hunde mögen den hund des Hundes."
                                            << "Hund" << QStringList { "Hunde", "hund", "Hundes" };
    // The word "an" stands in the text on its own, but two letters are too few to be looked for.
    QTest::newRow("under three letters highlight nothing") << "Anna kam an."
                                                           << "an" << QStringList {};
    // "Hund" is found only at the start of a word, so a compound that ends in it stays plain.
    QTest::newRow("not inside a word") << "Der Schulhund schläft."
                                       << "Hund" << QStringList {};
    QTest::newRow("no word is made of signs") << "Was ist C++? C++ ist toll."
                                              << "C++" << QStringList {};
    QTest::newRow("no word") << "Der Hund."
                             << "" << QStringList {};
    // "Straße" without its last two letters is "Stra", which begins both spellings. Cutting one
    // letter would leave "Straß" and miss "Strassen", while "Stadt" doesn't fit either way.
    QTest::newRow("longer words lose two letters") << "Die Straßen und die Strassen der Stadt."
                                                   << "Straße" << QStringList { "Straßen", "Strassen" };
    // "gehend" starts with the searched word, while "ging" shares just its first letter. Forms
    // with a changed stem are not found.
    QTest::newRow("gehen: gehend but not ging") << "Er ging gehend nach Hause."
                                                << "gehen" << QStringList { "gehend" };
    QTest::newRow("Chinese shows no highlight")
        << QString::fromUtf8("我喜欢喝茶。茶很好。") << QString::fromUtf8("茶") << QStringList {};
}

void SpeechViewsTest::highlightRanges()
{
    QFETCH(QString, text);
    QFETCH(QString, word);
    QFETCH(QStringList, forms);
    TappableText t(text, kit::font(14), Qt::black, Qt::AlignLeading, true, Qt::LeftToRight, word);
    // Checks which words were picked, not how they are painted.
    QCOMPARE(t.highlightedForms(), forms);
}

void SpeechViewsTest::tappableTextStaysPlain()
{
    // Markup in the text is shown as it is written, with the word still found.
    TappableText t(QStringLiteral("<b>Hund</b> & Katze"), kit::font(14), Qt::black, Qt::AlignLeading, true,
        Qt::LeftToRight, QStringLiteral("Hund"), 1.5);
    // The tags and the ampersand must come back unchanged: neither read as markup nor shown as
    // escapes.
    QCOMPARE(t.shownText(), QStringLiteral("<b>Hund</b> & Katze"));
    QCOMPARE(t.highlightedForms(), QStringList { QStringLiteral("Hund") });
    TappableText empty(QString(), kit::font(14), Qt::black);
    // An empty text may not grow beyond zero, so it leaves no gap in a layout.
    QCOMPARE(empty.maximumSize(), QSize(0, 0));
}

QV_TEST(SpeechViewsTest)
#include "speech_views_test.moc"
