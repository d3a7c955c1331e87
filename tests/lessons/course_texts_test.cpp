/*
 * Tests the course screens' text tables, progress arithmetic, progress bars and Turkish guide page
 * against fixed expectations. The lookups read their language from the shared UiLanguageState, so
 * a test sets it through setCourseLanguage before it looks up a text or builds the page. Tests
 * with varied input come in pairs: the _data function lists named rows, and Qt Test runs the
 * matching function once for each. After every run cleanup resets the language and the speaker,
 * which keeps rows independent of one another.
 */
#include "core/ui_language_state.h"
#include "course_text_rows.h"
#include "ui/learning/course_home/course_texts.h"
#include "ui/learning/course_home/course_widgets.h"
#include "lessons/courses/turkish_guide_page.h"
#include "support/qv_test.h"
#include "ui/speech/tts_service.h"

#include <QJsonArray>
#include <QLabel>

namespace {

// Takes its own copy, so the caller's string keeps its joiners. The result has the spelling used
// in the expected rows.
QString courseWithoutZwnj(QString text)
{
    return text.remove(QChar(0x200C));
}

void setCourseLanguage(const QString &lang, const QString &overlay = QString())
{
    UiLanguageState &state = UiLanguageState::instance();
    // Reset comes first, so that nothing set by an earlier language or row carries over into the
    // state built below.
    state.resetForTest();
    // The result is dereferenced directly, so lang has to be a name that langFromName knows; the
    // tests pass "fa", "en" and "de".
    state.setLang(*langFromName(lang));
    state.setOverlayCode(overlay);
}

// Builds the part of a lesson that the percentage needs. The parameters are JSON values and not
// ints so that rows can also pass text, such as "5", or leave a field out.
QJsonObject courseLesson(QJsonValue mastered, QJsonValue questions)
{
    QJsonObject l;
    // An undefined value means the key is missing altogether, which is a different input from a
    // key holding 0.
    if (!mastered.isUndefined())
        l.insert(QStringLiteral("mastered"), mastered);
    if (!questions.isUndefined())
        l.insert(QStringLiteral("question_count"), questions);
    return l;
}

// The unlocked flag is given on its own and not derived from the counts. A row can therefore have
// lesson 3 unlocked while lesson 2 is locked with nothing mastered.
QJsonObject courseSummary(int lesson, bool unlocked, int mastered, int questions)
{
    return { { "lesson", lesson }, { "unlocked", unlocked }, { "mastered", mastered },
        { "question_count", questions } };
}

// Every row in all three languages, Persian compared without the non-joiner.
template <size_t N>
void compareCourseTable(
    const ExpectedCourseText (&expected)[N], const QList<CourseTextRow> &rows, QString (*lookup)(const QString &))
{
    // Compares the sizes before any indexing. A failed QCOMPARE returns from this helper, so the
    // loop runs only when rows has exactly N entries. The return leaves just the helper, and by
    // default the calling test continues after it.
    QCOMPARE(rows.size(), qsizetype(N));
    for (size_t i = 0; i < N; ++i) {
        const ExpectedCourseText &e = expected[i];
        const QString key = QString::fromUtf8(e.key);
        // The key is checked at its position, so a swapped pair of rows fails here even if every
        // lookup would still find its text.
        QCOMPARE(rows[i][0], key);
        QCOMPARE(courseWithoutZwnj(rows[i][1]), QString::fromUtf16(e.fa));
        QCOMPARE(rows[i][2], QString::fromUtf16(e.en));
        QCOMPARE(rows[i][3], QString::fromUtf16(e.de));
        // The cells were compared directly above; from here the same texts are fetched by key,
        // which also tests that the lookup picks the right column for the language.
        setCourseLanguage(QStringLiteral("fa"));
        QCOMPARE(courseWithoutZwnj(lookup(key)), QString::fromUtf16(e.fa));
        setCourseLanguage(QStringLiteral("en"));
        QCOMPARE(lookup(key), QString::fromUtf16(e.en));
        setCourseLanguage(QStringLiteral("de"));
        QCOMPARE(lookup(key), QString::fromUtf16(e.de));
    }
}

} // namespace

class CourseTextsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this after every test function and every data row, also when a check has
    // failed and returned early.
    void cleanup()
    {
        UiLanguageState::instance().resetForTest();
        // An empty function removes the recorder. The one installed by turkishGuidePage refers to
        // a local list, which no longer exists once that test has returned.
        setCourseSpeakerForTest({});
    }
    void hskTableHoldsEveryRow();
    void courseTableHoldsEveryRow();
    void persianSpellingKeepsItsJoiners();
    void lookupByLanguage_data();
    void lookupByLanguage();
    void lessonPercent_data();
    void lessonPercent();
    void nextLesson_data();
    void nextLesson();
    void progressBars_data();
    void progressBars();
    void turkishGuideHoldsEveryRow();
    void turkishGuidePage_data();
    void turkishGuidePage();
};

void CourseTextsTest::hskTableHoldsEveryRow()
{
    compareCourseTable(expectedHskTexts, hskTextRows(), hskText);
    int kinds = 0;
    // startsWith yields a bool, which adds 1 for each exercise kind and 0 for the rest.
    for (const CourseTextRow &row : hskTextRows())
        kinds += row[0].startsWith(QStringLiteral("kind:"));
    QCOMPARE(kinds, 16);
}

void CourseTextsTest::courseTableHoldsEveryRow()
{
    compareCourseTable(expectedCourseTexts, courseTextRows(), courseText);
}

// Covers what the table comparisons cannot see: they remove U+200C before comparing, so a program
// text that had lost its joiners would still pass there. A few samples from each source are
// checked with the character in place.
void CourseTextsTest::persianSpellingKeepsItsJoiners()
{
    // The texts carry U+200C where Persian spelling joins a word's parts loosely.
    setCourseLanguage(QStringLiteral("fa"));
    QVERIFY(hskText(QStringLiteral("title")).contains(QString::fromUtf16(u"دوره\u200Cی")));
    QVERIFY(hskText(QStringLiteral("rule")).contains(QString::fromUtf16(u"می\u200Cشود")));
    QVERIFY(courseText(QStringLiteral("courseTitle")).contains(QString::fromUtf16(u"درس\u200Cهای")));
    // The letter data holds all languages at once, so the Persian entry is read by index 0 and
    // does not depend on the language set above.
    QCOMPARE(turkishLetters().at(18).meaning[0], QString::fromUtf16(u"دانش\u200Cآموز، دانشجو"));
    QVERIFY(turkishLetters().at(0).sound[0].contains(QString::fromUtf16(u"کوتاه\u200Cتر")));
}

void CourseTextsTest::lookupByLanguage_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("overlay");
    QTest::addColumn<QString>("hsk");
    QTest::addColumn<QString>("course");
    QTest::newRow("en") << "en"
                        << ""
                        << "Start over"
                        << "Letters & sounds";
    QTest::newRow("de") << "de"
                        << ""
                        << "Neu starten"
                        << "Buchstaben & Aussprache";
    QTest::newRow("fa") << "fa"
                        << "" << QString::fromUtf16(u"از اول") << QString::fromUtf16(u"الفبا و تلفظ");
    // The overlay rows keep "en" as the language and add an overlay code. These tables have no zh,
    // ar or hi column, so the English text is expected.
    QTest::newRow("zh overlay reads English") << "en"
                                              << "zh"
                                              << "Start over"
                                              << "Letters & sounds";
    QTest::newRow("ar overlay reads English") << "en"
                                              << "ar"
                                              << "Start over"
                                              << "Letters & sounds";
    QTest::newRow("hi overlay reads English") << "en"
                                              << "hi"
                                              << "Start over"
                                              << "Letters & sounds";
}

void CourseTextsTest::lookupByLanguage()
{
    QFETCH(QString, lang);
    QFETCH(QString, overlay);
    QFETCH(QString, hsk);
    QFETCH(QString, course);
    setCourseLanguage(lang, overlay);
    QCOMPARE(hskText(QStringLiteral("reset")), hsk);
    QCOMPARE(courseText(QStringLiteral("guideLink")), course);
    // A key the table lacks, such as an unknown exercise kind, gives itself.
    QCOMPARE(hskText(QStringLiteral("kind:dictation")), QStringLiteral("kind:dictation"));
    // "reset" exists in the HSK table, as the check above shows, but not in the course table.
    // Getting the key back proves that the two lookups do not share rows.
    QCOMPARE(courseText(QStringLiteral("reset")), QStringLiteral("reset"));
    QCOMPARE(turkishGuideText(QStringLiteral("nope")), QStringLiteral("nope"));
}

void CourseTextsTest::lessonPercent_data()
{
    QTest::addColumn<QJsonObject>("lesson");
    QTest::addColumn<QJsonObject>("answer");
    QTest::addColumn<int>("percent");
    QTest::addColumn<bool>("completed");
    const QJsonObject none;
    // An answer without complete_pct uses the default threshold. This row completes at 80 and the
    // next fails at 70, so the default must be above 70 and no higher than 80.
    QTest::newRow("8 of 10 without complete_pct") << courseLesson(8, 10) << none << 80 << true;
    QTest::newRow("7 of 10") << courseLesson(7, 10) << none << 70 << false;
    // The percentage is not capped: 12 of 10 gives 120. Limiting it to a full bar is left to the
    // progress bar, as progressBars checks.
    QTest::newRow("12 of 10") << courseLesson(12, 10) << none << 120 << true;
    QTest::newRow("no questions") << courseLesson(3, 0) << none << 0 << false;
    QTest::newRow("nothing sent") << courseLesson(QJsonValue::Undefined, QJsonValue::Undefined) << none << 0 << false;
    QTest::newRow("floor of 2 of 3") << courseLesson(2, 3) << none << 66 << false;
    // Counts sent as text are read as numbers, and the result is rounded down: 5 of 8 is 62.5 and
    // gives 62.
    QTest::newRow("numbers as text") << courseLesson("5", "8") << none << 62 << false;
    // A question count of zero or less gives 0 percent, so there is no division by zero and no
    // negative result.
    QTest::newRow("negative count") << courseLesson(3, -4) << none << 0 << false;
    // Reaching the threshold is enough: 60 percent completes a lesson when complete_pct is 60. The
    // next row shows that 80 percent does not when it is 90.
    QTest::newRow("exactly at 60") << courseLesson(6, 10) << QJsonObject { { "complete_pct", 60 } } << 60 << true;
    QTest::newRow("below 90") << courseLesson(8, 10) << QJsonObject { { "complete_pct", 90 } } << 80 << false;
}

void CourseTextsTest::lessonPercent()
{
    QFETCH(QJsonObject, lesson);
    QFETCH(QJsonObject, answer);
    QFETCH(int, percent);
    QFETCH(bool, completed);
    QCOMPARE(hskLessonPercent(lesson), percent);
    // The HSK and the general course function must agree on every row, so a change to the rule in
    // one has to be made in the other.
    QCOMPARE(lessonProgressPercent(lesson), percent);
    QCOMPARE(lessonCompleted(percent, lessonCompleteThreshold(answer)), completed);
}

void CourseTextsTest::nextLesson_data()
{
    QTest::addColumn<QJsonArray>("lessons");
    QTest::addColumn<int>("next"); // 0: none
    // Lesson 1 has 80 percent, which counts as done at the threshold of 80. Lesson 2 is unlocked
    // with 70, so it is chosen before lesson 3, although that one is open too.
    QTest::newRow("first unlocked and open")
        << QJsonArray { courseSummary(1, true, 8, 10), courseSummary(2, true, 7, 10), courseSummary(3, true, 0, 10) }
        << 2;
    // Lesson 1 is unlocked but has no questions to practise, and lesson 2 is locked, which leaves
    // lesson 3 at 10 percent.
    QTest::newRow("locked and empty lessons are skipped")
        << QJsonArray { courseSummary(1, true, 0, 0), courseSummary(2, false, 0, 10), courseSummary(3, true, 1, 10) }
        << 3;
    // Lesson 3 is unfinished but locked, so it must not be offered and there is no next lesson.
    QTest::newRow("none when all are done")
        << QJsonArray { courseSummary(1, true, 9, 10), courseSummary(2, true, 10, 10), courseSummary(3, false, 0, 10) }
        << 0;
    QTest::newRow("empty list") << QJsonArray {} << 0;
}

void CourseTextsTest::nextLesson()
{
    QFETCH(QJsonArray, lessons);
    QFETCH(int, next);
    QList<QJsonObject> list;
    for (const QJsonValue &v : lessons)
        list << v.toObject();
    const std::optional<int> got = nextLessonNumber(list, 80);
    // No result is mapped to 0, which cannot be mistaken for a lesson because the numbers in these
    // rows start at 1.
    QCOMPARE(got.value_or(0), next);
}

void CourseTextsTest::progressBars_data()
{
    QTest::addColumn<bool>("hsk");
    QTest::addColumn<int>("percent");
    QTest::addColumn<bool>("completed");
    QTest::addColumn<qreal>("fraction");
    QTest::addColumn<QColor>("color");
    // An open bar has its own red in each of the two styles, while a completed bar is the same
    // green in both.
    QTest::newRow("hsk open") << true << 70 << false << 0.7 << QColor::fromRgba(0xFFF87171);
    // The fill is limited to the range from 0 to 1, so 120 percent fills the bar completely. The
    // last row checks the lower end, where -5 gives 0.
    QTest::newRow("hsk over full") << true << 120 << true << 1.0 << QColor::fromRgba(0xFF58CC02);
    QTest::newRow("course open") << false << 40 << false << 0.4 << QColor::fromRgba(0xFFEF4444);
    QTest::newRow("course done") << false << 80 << true << 0.8 << QColor::fromRgba(0xFF58CC02);
    QTest::newRow("negative") << false << -5 << false << 0.0 << QColor::fromRgba(0xFFEF4444);
}

void CourseTextsTest::progressBars()
{
    QFETCH(bool, hsk);
    QFETCH(int, percent);
    QFETCH(bool, completed);
    QFETCH(qreal, fraction);
    QFETCH(QColor, color);
    // The factories return a bar without a parent here, so the pointer owns it and deletes it even
    // when a check below returns early.
    std::unique_ptr<CourseProgressBar> bar(
        hsk ? hskProgressBar(percent, completed) : lessonProgressBar(percent, completed));
    QCOMPARE(bar->fillFraction(), fraction);
    QCOMPARE(bar->fillColor(), color);
    QCOMPARE(bar->height(), 6);
}

void CourseTextsTest::turkishGuideHoldsEveryRow()
{
    const QList<TurkishLetter> &letters = turkishLetters();
    QCOMPARE(letters.size(), qsizetype(std::size(expectedTurkishLetters)));
    // The literal guards the number itself: dropping a letter from both tables would still satisfy
    // the comparison above.
    QCOMPARE(letters.size(), 29);
    for (int i = 0; i < letters.size(); ++i) {
        const ExpectedTurkishLetter &e = expectedTurkishLetters[i];
        const TurkishLetter &l = letters[i];
        QCOMPARE(l.letter, QString::fromUtf16(e.letter));
        QCOMPARE(l.word, QString::fromUtf16(e.word));
        QCOMPARE(l.pronunciation, QString::fromUtf16(e.pronunciation));
        QCOMPARE(l.special, e.special);
        QCOMPARE(courseWithoutZwnj(l.meaning[0]), QString::fromUtf16(e.meaningFa));
        QCOMPARE(l.meaning[1], QString::fromUtf16(e.meaningEn));
        QCOMPARE(l.meaning[2], QString::fromUtf16(e.meaningDe));
        QCOMPARE(courseWithoutZwnj(l.sound[0]), QString::fromUtf16(e.soundFa));
        QCOMPARE(l.sound[1], QString::fromUtf16(e.soundEn));
        QCOMPARE(l.sound[2], QString::fromUtf16(e.soundDe));
    }
    const QList<TurkishKeyEntry> &keys = turkishKeyEntries();
    // The loop below indexes expectedTurkishKeys by this size, and that array also has eleven
    // rows. Adding a sign means changing both arrays and this number.
    QCOMPARE(keys.size(), 11);
    for (int i = 0; i < keys.size(); ++i) {
        QCOMPARE(keys[i].notation, QString::fromUtf16(expectedTurkishKeys[i].notation));
        QCOMPARE(courseWithoutZwnj(keys[i].meaning[0]), QString::fromUtf16(expectedTurkishKeys[i].fa));
        QCOMPARE(keys[i].meaning[1], QString::fromUtf16(expectedTurkishKeys[i].en));
        QCOMPARE(keys[i].meaning[2], QString::fromUtf16(expectedTurkishKeys[i].de));
    }
    // The guide texts are compared by number and then by key. A text missing from the program
    // would come back as its key, which equals none of the expected wordings.
    QCOMPARE(turkishGuideTextKeys().size(), qsizetype(std::size(expectedTurkishTexts)));
    for (const ExpectedCourseText &e : expectedTurkishTexts) {
        const QString key = QString::fromUtf8(e.key);
        setCourseLanguage(QStringLiteral("fa"));
        QCOMPARE(courseWithoutZwnj(turkishGuideText(key)), QString::fromUtf16(e.fa));
        setCourseLanguage(QStringLiteral("en"));
        QCOMPARE(turkishGuideText(key), QString::fromUtf16(e.en));
        setCourseLanguage(QStringLiteral("de"));
        QCOMPARE(turkishGuideText(key), QString::fromUtf16(e.de));
    }
}

void CourseTextsTest::turkishGuidePage_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("overlay");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("meaningOfA");
    QTest::newRow("en") << "en"
                        << ""
                        << "Turkish letters and pronunciation"
                        << "mother";
    QTest::newRow("ar overlay") << "en"
                                << "ar"
                                << "Turkish letters and pronunciation"
                                << "mother";
    QTest::newRow("de") << "de"
                        << "" << QString::fromUtf16(u"Türkisches Alphabet und Aussprache") << "Mutter";
    QTest::newRow("fa") << "fa"
                        << "" << QString::fromUtf16(u"الفبا و تلفظ ترکی") << QString::fromUtf16(u"مادر");
}

void CourseTextsTest::turkishGuidePage()
{
    QFETCH(QString, lang);
    QFETCH(QString, overlay);
    QFETCH(QString, title);
    QFETCH(QString, meaningOfA);
    setCourseLanguage(lang, overlay);
    QStringList spoken;
    // With a recorder installed, a tap adds its text to the list and nothing has to be played.
    setCourseSpeakerForTest([&spoken](const QString &text) { spoken << text; });
    TurkishGuidePage page;
    page.resize(800, 900);
    QCOMPARE(page.objectName(), QStringLiteral("turkishGuidePage"));
    QCOMPARE(page.appBar()->title(), title);
    QStringList highlighted;
    QList<CourseTapArea *> letters;
    for (QWidget *w : page.content()->findChildren<QWidget *>()) {
        // A widget without the property yields an invalid variant, which reads as false. A flagged
        // widget has to contain a tap area, because the letter is read from it without a check.
        if (w->property("turkishSpecial").toBool())
            highlighted << w->findChild<CourseTapArea *>()->property("turkishLetter").toString();
        // Only tap areas that carry a letter are collected, so other tappable parts of the page do
        // not shift the indexes. findChildren lists children in the order of the widget tree,
        // which makes index 8 the ninth letter, Ğğ.
        if (auto *area = qobject_cast<CourseTapArea *>(w); area && area->property("turkishLetter").isValid())
            letters << area;
    }
    QCOMPARE(highlighted,
        QStringList({ QString::fromUtf16(u"Çç"), QString::fromUtf16(u"Ğğ"), QString::fromUtf16(u"Iı"),
            QString::fromUtf16(u"Öö"), QString::fromUtf16(u"Şş"), QString::fromUtf16(u"Üü") }));
    QCOMPARE(letters.size(), 29);
    const auto lines = page.content()->findChildren<QLabel *>(QStringLiteral("turkishLetterLine"));
    // The first line belongs to Aa. Only its ending is compared, so the check covers the meaning
    // in the chosen language and not the layout of the text before it.
    QVERIFY(lines.first()->text().endsWith(meaningOfA));
    letters.at(8)->click();
    QCOMPARE(spoken, QStringList({ QString::fromUtf16(u"dağ") }));
    // Without a recorder the tap goes to the narrator.
    setCourseSpeakerForTest({});
    TtsService::instance().setLearnLang(QStringLiteral("tr"));
    // Read after the learning language is set, so the difference below counts the tap alone. One
    // tap must raise the generation by exactly one.
    const qint64 before = TtsService::instance().generation();
    letters.at(8)->click();
    QCOMPARE(TtsService::instance().generation(), before + 1);
    // Stopping is asynchronous and is waited for before the instance is reset, so that speech
    // started by the tap does not run on into the next row.
    QCoro::waitFor(TtsService::instance().stop());
    TtsService::resetInstance();
}

// The test class is declared in this source file and uses Q_OBJECT, so the code that moc generates
// for it has to be included at the end, after the full declaration.
QV_TEST(CourseTextsTest)
#include "course_texts_test.moc"
