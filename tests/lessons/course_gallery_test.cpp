/*
 * Takes a screenshot of each course screen in Persian, English and German, with a few dark ones,
 * and checks that the picture file can be read back. The gallery functions build fixed server
 * records; screens() registers them, opens the page that the screen name stands for, waits for its
 * data where it has any, and hands the navigator to courseShot(). The theme is set before the
 * fixture creates widgets, and cleanup() puts it back after each row. Pictures are not compared
 * with earlier ones, so a changed look doesn't fail the test.
 */
#include "course_fixture.h"
#include "lessons/courses/course_lesson_page.h"
#include "lessons/courses/course_lessons_page.h"
#include "lessons/courses/hsk_course_page.h"
#include "lessons/courses/hsk_exercises.h"
#include "lessons/courses/hsk_lesson_page.h"
#include "lessons/courses/turkish_guide_page.h"
#include "support/qv_test.h"
#include "support/test_env.h"
#include "ui/theme/palette.h"

#include <QCoreApplication>
#include <QImage>
#include <QJsonArray>
#include <QScrollArea>
#include <QScrollBar>

using coursetest::CourseFixture;
using Reply = qvtest::FakeApiServer::Reply;

namespace {

// The German title repeats the English one. The word count follows the number: lesson 3 gets 15
// words.
QJsonObject galleryListLesson(int n, const char16_t *zh, const char *tr, const char *en, const char16_t *fa,
    bool unlocked, int mastered, int questions)
{
    return { { "lesson", n }, { "title_zh", QString::fromUtf16(zh) }, { "title_tr", QString::fromUtf8(tr) },
        { "title_en", QString::fromUtf8(en) }, { "title_de", QString::fromUtf8(en) },
        { "title_fa", QString::fromUtf16(fa) }, { "unlocked", unlocked }, { "mastered", mastered },
        { "question_count", questions }, { "word_count", 12 + n } };
}

// The four lessons cover different states: 10 of 12 mastered, 5 of 12 mastered, locked with 14
// questions, and locked with none. Only logged_in changes between the guest and the signed-in
// list.
QJsonObject galleryList(bool loggedIn)
{
    return { { "logged_in", loggedIn }, { "level", "A1" }, { "levels", QJsonArray { "A1", "A2", "B1", "B2", "C1" } },
        { "lessons",
            QJsonArray { galleryListLesson(1, u"你好", "Merhaba", "Hello", u"سلام", true, 10, 12),
                galleryListLesson(2, u"谢谢你", "Teşekkürler", "Thank you", u"ممنون", true, 5, 12),
                galleryListLesson(3, u"你叫什么名字", "Adın ne?", "What's your name?", u"اسمت چیست؟", false, 0, 14),
                galleryListLesson(4, u"她是我的汉语老师", "Bu benim öğretmenim", "She is my teacher", u"او معلم من است",
                    false, 0, 0) } } };
}

QJsonObject galleryHskLesson()
{
    auto word = [](int t, const char16_t *h, const char *py, const char *pos, const char *en, const char16_t *fa) {
        return QJsonObject { { "text_no", t }, { "hanzi", QString::fromUtf16(h) }, { "pinyin", QString::fromUtf8(py) },
            { "pos", QString::fromUtf8(pos) }, { "meaning_en", QString::fromUtf8(en) },
            { "translation_fa", QString::fromUtf16(fa) } };
    };
    auto line = [](const char *speaker, const char16_t *zh, const char *py, const char *en, const char16_t *fa) {
        return QJsonObject { { "speaker", QString::fromUtf8(speaker) }, { "zh", QString::fromUtf16(zh) },
            { "pinyin", QString::fromUtf8(py) }, { "en", QString::fromUtf8(en) }, { "fa", QString::fromUtf16(fa) } };
    };
    // The before and after texts enclose the gap, and the answer is one of the options: 我 + 是 +
    // 学生。
    const QJsonObject choice { { "type", "choice" },
        { "items",
            QJsonArray {
                QJsonObject { { "before", QString::fromUtf16(u"我") }, { "options", QJsonArray { "是", "很", "不" } },
                    { "answer", QString::fromUtf16(u"是") }, { "after", QString::fromUtf16(u"学生。") } },
                QJsonObject { { "before", QString::fromUtf16(u"你") }, { "options", QJsonArray { "好", "吗", "呢" } },
                    { "answer", QString::fromUtf16(u"好") }, { "after", QString::fromUtf16(u"！") } } } } };
    // Each item has one blank, written as four underscores, and one answer. The bank holds a third
    // word, 好, that answers neither blank.
    const QJsonObject fill { { "type", "fill" }, { "bank", QJsonArray { "你", "好", "谢谢" } },
        { "items",
            QJsonArray {
                QJsonObject { { "text", QString::fromUtf16(u"____好！") }, { "answers", QJsonArray { "你" } } },
                QJsonObject {
                    { "text", QString::fromUtf16(u"____！不客气。") }, { "answers", QJsonArray { "谢谢" } } } } } };
    // Two question and answer pairs, each with its own pinyin, so that one can be revealed while
    // the other stays closed.
    const QJsonObject model { { "type", "model" },
        { "items",
            QJsonArray {
                QJsonObject { { "q", QString::fromUtf16(u"你叫什么名字？") }, { "q_py", "Nǐ jiào shénme míngzi?" },
                    { "a", QString::fromUtf16(u"我叫大卫。") }, { "a_py", "Wǒ jiào Dàwèi." } },
                QJsonObject { { "q", QString::fromUtf16(u"你是老师吗？") }, { "q_py", "Nǐ shì lǎoshī ma?" },
                    { "a", QString::fromUtf16(u"我不是老师。") }, { "a_py", "Wǒ bú shì lǎoshī." } } } } };
    // An unlocked lesson with 10 of 12 questions mastered, about 83 percent. Its last word has an
    // empty Persian translation, and its four exercises are one plain text, with | between the
    // lines, and one of each interactive type built above.
    return { { "title_zh", QString::fromUtf16(u"你好") }, { "title_en", "Hello" },
        { "title_fa", QString::fromUtf16(u"سلام") }, { "question_count", 12 }, { "mastered", 10 }, { "unlocked", true },
        { "objectives_en", "Greet people and say thank you." },
        { "words",
            QJsonArray { word(1, u"你", "nǐ", "pron.", "you", u"تو"),
                word(1, u"好", "hǎo", "adj.", "good, fine", u"خوب"),
                word(2, u"谢谢", "xièxie", "v.", "to thank", u"") } },
        { "dialogues",
            QJsonArray { QJsonObject { { "text", 1 },
                { "lines",
                    QJsonArray { line("A", u"你好！", "Nǐ hǎo!", "Hello!", u"سلام!"),
                        line("B", u"你好！", "Nǐ hǎo!", "Hello!", u"سلام!") } } } } },
        { "grammar",
            QJsonArray { QJsonObject { { "title", "Questions with 吗" }, { "body", "Add 吗 to a statement." } } } },
        { "tips",
            QJsonArray {
                QJsonObject { { "about", "Tones" }, { "tip", "你好: both third tones, the first rises." } } } },
        { "exercises",
            QJsonArray { QJsonObject { { "kind", "warm-up" }, { "body", "Say hello.|Say thank you." } },
                QJsonObject { { "kind", "choose words to fill the blanks" }, { "interactive", choice } },
                QJsonObject { { "kind", "complete the dialogues" }, { "interactive", fill } },
                QJsonObject { { "kind", "answer the questions" }, { "interactive", model } } } } };
}

// One record serves both courses: the tr keys hold the text in the language being learned, which
// is Turkish or, when turkish is false, English. The lesson is locked, so the shot has the lock
// note in place of a practice button.
QJsonObject galleryCourseLesson(bool turkish)
{
    return { { "title_tr", turkish ? "Selamlaşma" : "Greetings" }, { "title_en", "Greetings" },
        { "title_de", QString::fromUtf16(u"Begrüßung") }, { "title_fa", QString::fromUtf16(u"سلام و احوالپرسی") },
        { "question_count", 12 }, { "mastered", 4 }, { "unlocked", false }, { "prev_pct", 40 },
        { "objectives_en", "Greet people and introduce yourself." }, { "total_lessons", 20 },
        { "texts",
            QJsonArray { QJsonObject {
                { "tr", turkish ? "Merhaba! Nasılsın?\nİyiyim, teşekkürler." : "Hi! How are you?\nFine, thanks." },
                { "en", "Hello! How are you? I'm fine, thanks." }, { "de", "Hallo! Wie geht's? Gut, danke." },
                { "fa", QString::fromUtf16(u"سلام! حالت چطوره؟ خوبم، ممنون.") } } } },
        { "grammar",
            QJsonArray { QJsonObject { { "title",
                                           QJsonObject { { "en", "The verb “to be”" }, { "de", "Das Verb „sein“" },
                                               { "fa", QString::fromUtf16(u"فعل to be در جمله") } } },
                { "body",
                    QJsonObject { { "en", "Use am, is and are." }, { "de", "Man sagt am, is und are." },
                        { "fa", QString::fromUtf16(u"از am، is و are استفاده کن.") } } },
                { "examples",
                    QJsonArray { QJsonObject { { "tr", turkish ? "Ben öğrenciyim." : "I am a student." },
                        { "en", "I am a student." } } } } } } },
        { "tips",
            QJsonArray { QJsonObject { { "en", "Smile when you greet." }, { "de", "Lächle beim Grüßen." },
                { "fa", QString::fromUtf16(u"هنگام سلام لبخند بزن.") } } } },
        { "words",
            QJsonArray { QJsonObject { { "word", turkish ? "merhaba" : "hello" },
                             { "pronunciation", turkish ? "mer-ha-BA" : "heh-LOH" }, { "meaning_en", "hello" },
                             { "meaning_de", "hallo" }, { "meaning_fa", QString::fromUtf16(u"سلام") } },
                QJsonObject { { "word", turkish ? "teşekkürler" : "thanks" },
                    { "pronunciation", turkish ? "teh-shek-kewr-LEHR" : "thanks" }, { "meaning_en", "thanks" },
                    { "meaning_de", "danke" }, { "meaning_fa", QString::fromUtf16(u"ممنون") } } } } };
}

// Gives the page its background, direction and size, scrolls if asked, and saves the picture,
// returning its path. A scrollTo of 0 leaves the scroll areas alone, a negative one goes to the
// end and a positive one is the value for the bar.
QString courseShot(QWidget *page, const QString &name, const QString &lang, QSize size, int scrollTo = 0)
{
    QPalette bg = page->palette();
    bg.setColor(QPalette::Window, appPalette().background);
    page->setPalette(bg);
    // A plain widget fills itself with its Window colour only when this is on, so the palette
    // change alone might not show.
    page->setAutoFillBackground(true);
    page->setLayoutDirection(lang == QLatin1String("fa") ? Qt::RightToLeft : Qt::LeftToRight);
    page->resize(size);
    // Pending layouts are run now, because the scroll bars have their final maximum only once the
    // content is laid out at the new size.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    if (scrollTo != 0) {
        for (QScrollArea *s : page->findChildren<QScrollArea *>())
            if (s->isVisibleTo(page))
                s->verticalScrollBar()->setValue(scrollTo < 0 ? s->verticalScrollBar()->maximum() : scrollTo);
        QCoreApplication::processEvents();
    }
    return qvtest::saveScreenshot(page, name, lang, size);
}

} // namespace

class CourseGalleryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this after each data row, also after a failed one, so a light row can't leave
    // its theme to the next test.
    void cleanup() { setThemeBrightness(ThemeBrightness::dark); }
    void screens_data();
    void screens();
};

void CourseGalleryTest::screens_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("dark");
    // Ten screens in three languages give 30 light rows; the three dark rows below bring the total
    // to 33. The screen string is also what screens() branches on, so a new name has to fit one of
    // its prefixes or suffixes, or it ends at the Turkish guide.
    for (const char *screen : { "hsk_list", "hsk_list_guest", "hsk_lesson", "hsk_lesson_exercises",
             "hsk_lesson_nopinyin", "en_list", "tr_list", "en_lesson", "tr_lesson", "tr_guide" })
        for (const char *lang : { "fa", "en", "de" })
            QTest::addRow("%s %s", screen, lang) << QString::fromLatin1(screen) << QString::fromLatin1(lang) << false;
    QTest::addRow("hsk_list fa dark") << "hsk_list"
                                      << "fa" << true;
    QTest::addRow("hsk_lesson_exercises en dark") << "hsk_lesson_exercises"
                                                  << "en" << true;
    QTest::addRow("tr_guide en dark") << "tr_guide"
                                      << "en" << true;
}

void CourseGalleryTest::screens()
{
    QFETCH(QString, screen);
    QFETCH(QString, lang);
    QFETCH(bool, dark);
    setThemeBrightness(dark ? ThemeBrightness::dark : ThemeBrightness::light);
    CourseFixture f(lang);
    QVERIFY(f.started);
    // Replies are registered before the page is opened, as it asks for its data on its own.
    f.server.on(QStringLiteral("hsk_lessons"), Reply::ok(galleryList(screen != QLatin1String("hsk_list_guest"))));
    f.server.on(QStringLiteral("en_lessons"), Reply::ok(galleryList(true)));
    f.server.on(QStringLiteral("tr_lessons"), Reply::ok(galleryList(true)));
    f.server.on(QStringLiteral("hsk_lesson"), Reply::ok(galleryHskLesson()));
    f.server.on(QStringLiteral("en_lesson"), Reply::ok(galleryCourseLesson(false)));
    f.server.on(QStringLiteral("tr_lesson"), Reply::ok(galleryCourseLesson(true)));
    QSize size(900, 1000);
    int scroll = 0;
    // The hsk prefixes are tested before the suffixes: hsk_list also ends in _list, and would
    // otherwise open a CourseLessonsPage for the course "hs".
    if (screen.startsWith(QLatin1String("hsk_list"))) {
        auto *page = f.open(new HskCoursePage);
        QTRY_VERIFY(page->state()->data());
    } else if (screen.startsWith(QLatin1String("hsk_lesson"))) {
        auto *page = f.open(new HskLessonPage(1, 1, QStringLiteral("A1")));
        QTRY_VERIFY(page->state()->lessonData());
        if (screen == QLatin1String("hsk_lesson_nopinyin"))
            page->state()->setShowPinyin(false);
        if (screen == QLatin1String("hsk_lesson_exercises")) {
            // The exercise widgets are part of the loaded content, so they can be looked up only
            // after the wait above. 很 is the wrong choice for item 0 and 好 the right one for item
            // 1, which puts both outcomes in the picture.
            auto *choice = page->content()->findChild<HskChoiceExercise *>();
            choice->choose(0, QString::fromUtf16(u"很"));
            choice->choose(1, QString::fromUtf16(u"好"));
            auto *fill = page->content()->findChild<HskFillExercise *>();
            // 你 is the first blank's answer; 好 is in the bank but answers neither, so check() runs
            // on words with a mistake among them.
            fill->tapWord(QString::fromUtf16(u"你"));
            fill->tapWord(QString::fromUtf16(u"好"));
            fill->check();
            page->content()->findChild<HskModelExercise *>()->reveal(0);
            scroll = -1;
        }
        size = QSize(900, 1300);
    } else if (screen.endsWith(QLatin1String("_list"))) {
        // The first two letters are the course: en_list gives "en".
        auto *page = f.open(new CourseLessonsPage(screen.left(2)));
        QTRY_VERIFY(page->state()->data());
    } else if (screen.endsWith(QLatin1String("_lesson"))) {
        auto *page = f.open(new CourseLessonPage(1, QStringLiteral("A1"), screen.left(2)));
        QTRY_VERIFY(page->state()->lessonData());
        size = QSize(900, 1300);
    } else {
        // Nothing is awaited here, as no server reply is registered for the guide.
        f.open(new TurkishGuidePage);
        size = QSize(900, 1300);
    }
    const QString name = QStringLiteral("course_") + screen + (dark ? QStringLiteral("_dark") : QString());
    // The whole navigator is shot, not just the page, at the size picked for the screen. The
    // language goes in separately, so the name carries only screen and theme, as in
    // course_hsk_list_dark.
    const QString path = courseShot(f.nav.get(), name, lang, size, scroll);
    QVERIFY(!QImage(path).isNull());
}

QV_TEST(CourseGalleryTest)
#include "course_gallery_test.moc"
