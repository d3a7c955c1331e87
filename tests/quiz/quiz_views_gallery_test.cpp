/*
 * Builds one scripted question per shot, shows it through QuestionCard, AnswerArea and
 * FeedbackCard on a shared QuizPageState, and saves a grab of the page. A GalleryShot pairs a
 * learning language and a question builder with an act that brings the page to the wanted moment;
 * galleryShots() holds them by name. shots_data() crosses those names with interface languages and
 * themes, and shots() runs one row. The order there matters: database, languages, theme and
 * shuffle seed come first, then load(), the widgets, the act, and last the resize and the grab.
 * Pictures are not compared with earlier ones.
 */
#include "db/db_fixture.h"
#include "state/pack_manager.h"
#include "ui/learning/hanzi_writing/hanzi_writing_pad.h"
#include "quiz/question_views.h"
#include "ui/learning/quiz_controls/quiz_controls.h"
#include "ui/learning/quiz_controls/quiz_help_controls.h"
#include "quiz/quiz_page_state.h"
#include "ui/values/quiz_text_rules.h"
#include "quiz/scripted_quiz_source.h"
#include "support/qv_test.h"
#include "support/task_wait.h"
#include "support/test_paths.h"
#include "ui/kit/elements.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"

#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <functional>

// Renders the question card, the answer area and the verdict card of each question type, open
// and judged, to build/screens/quiz_views_<shot>_<theme>_<lang>.png for a look by eye.

namespace {

// Judges like the scripted source and adds what a server verdict carries.
class GallerySource : public quiztest::ScriptedSource {
public:
    using ScriptedSource::ScriptedSource;
    // Question and text arrive by value, so the coroutine frame owns them and they are still valid
    // after the co_await. The scripted verdict is computed first and then adjusted per question
    // type.
    QCoro::Task<AnswerCheck> checkAnswer(Question question, int chosen, std::optional<QString> text) override
    {
        AnswerCheck c = co_await ScriptedSource::checkAnswer(question, chosen, text);
        if (question.qType == QLatin1String("fill")) {
            // Only the first alternative before a '|' counts here. With "komme" stored, typing
            // "kommst" gives correct = false and correctText "komme"; an answer without text is
            // wrong as well.
            c.correct = text && question.acceptAnswer && *text == question.acceptAnswer->section('|', 0, 0);
            c.correctText = question.acceptAnswer->section('|', 0, 0);
        } else if (question.qType == QLatin1String("order")) {
            // The prompt of an order question is the finished sentence, so it doubles as the
            // solution. Whether the answer was right stays as the scripted source judged it.
            c.correctText = question.promptDe;
        } else if (question.qType == QLatin1String("speak") || question.qType == QLatin1String("write")) {
            // These types have no options to pick from, so the index carries the outcome: 0 means
            // done correctly, and anything else, such as the -1 of write_judged, means missed.
            c.correct = chosen == 0;
        } else if (chosen >= 0 && chosen < question.options.size()) {
            // An index outside the options, such as -1 for a skip, does not get here and keeps the
            // text of the scripted verdict.
            c.correctText = question.options.value(question.correctIndex);
        }
        co_return c;
    }
};

// Fills what the shots have in common. Callers pass a distinct id each, 1 to 11, and may overwrite
// the level and lesson afterwards, as galleryChinese() does.
Question galleryBase(qint64 id, const QString &type, const QString &prompt)
{
    Question q;
    q.id = id;
    q.qType = type;
    q.promptDe = prompt;
    q.level = QStringLiteral("A1");
    q.subcategory = QStringLiteral("درس ۳");
    q.subcategoryEn = QStringLiteral("Lesson 3");
    q.subcategoryDe = QStringLiteral("Lektion 3");
    return q;
}

// Carries a hint and explanations besides the options, for the shots that open them. There is no
// German explanation, so the German row of choice_judged pictures the fallback to another
// language.
Question galleryChoice()
{
    Question q
        = galleryBase(1, QStringLiteral("choice"), QStringLiteral("Welcher Artikel passt? ___ Hund bellt laut."));
    q.promptEn = QStringLiteral("Which article fits? ___ dog barks loudly.");
    q.promptFa
        = QStringLiteral("کدام حرف تعریف مناسب است؟ ___ سگ بلند پارس می‌کند.");
    q.options = { QStringLiteral("der"), QStringLiteral("die"), QStringLiteral("das"), QStringLiteral("den") };
    q.correctIndex = 0;
    q.hintFa = QStringLiteral("به جنس اسم Hund دقت کن.");
    q.explanationFa = QStringLiteral("Hund مذکر است، پس در حالت فاعلی حرف تعریف آن der است: der Hund bellt.");
    q.explanationEn = QStringLiteral("Hund is masculine, so in the nominative its article is der: der Hund bellt.");
    return q;
}

Question galleryFill()
{
    Question q = galleryBase(2, QStringLiteral("fill"), QStringLiteral("Ergänze: Ich ___ aus dem Iran. (kommen)"));
    q.promptEn = QStringLiteral("Complete: I ___ from Iran. (to come)");
    q.promptFa = QStringLiteral("کامل کن: من اهل ایران ___ . (آمدن)");
    // A single form without '|' alternatives, so this exact text is what fill_judged is measured
    // against.
    q.acceptAnswer = QStringLiteral("komme");
    q.explanationFa = QStringLiteral("با ich فعل kommen به شکل komme صرف می‌شود.");
    q.explanationEn = QStringLiteral("With ich, kommen becomes komme.");
    return q;
}

Question galleryOrder()
{
    // Six different words without a full stop. order_judged finds its tiles by word, and a
    // repeated word would lead indexOf to the same tile twice.
    Question q = galleryBase(3, QStringLiteral("order"), QStringLiteral("Ich trinke am Morgen gern Kaffee"));
    q.promptEn = QStringLiteral("I like to drink coffee in the morning.");
    q.promptFa = QStringLiteral("من صبح‌ها قهوه خوردن را دوست دارم.");
    return q;
}

Question gallerySpeak()
{
    Question q = galleryBase(4, QStringLiteral("speak"), QStringLiteral("Guten Morgen, wie geht es dir?"));
    q.promptEn = QStringLiteral("Good morning, how are you?");
    q.promptFa = QStringLiteral("صبح بخیر، حالت چطور است؟");
    return q;
}

Question galleryWrite()
{
    Question q = galleryBase(5, QStringLiteral("write"), QStringLiteral("Schreibe: nǐ hǎo (Hallo)"));
    q.promptEn = QStringLiteral("Write: nǐ hǎo (hello)");
    q.promptFa = QStringLiteral("بنویس: nǐ hǎo (سلام)");
    // Two characters, so the pad has more than one to show. write_judged expects exactly this text
    // as the correct answer.
    q.acceptAnswer = QStringLiteral("你好");
    return q;
}

Question galleryClock()
{
    Question q = galleryBase(6, QStringLiteral("choice"), QStringLiteral("Wie spät ist es?"));
    q.promptEn = QStringLiteral("What time is it?");
    q.promptFa = QStringLiteral("ساعت چند است؟");
    // The hour is given on the 24-hour scale: 15:30 is half past three, which German calls "halb
    // vier", the option at index 0.
    q.clockHour = 15;
    q.clockMinute = 30;
    q.options = { QStringLiteral("Es ist halb vier."), QStringLiteral("Es ist Viertel nach drei."),
        QStringLiteral("Es ist halb drei."), QStringLiteral("Es ist drei Uhr.") };
    q.correctIndex = 0;
    return q;
}

Question galleryPicture(const QString &url)
{
    Question q = galleryBase(7, QStringLiteral("choice"), QStringLiteral("Was ist das?"));
    q.promptEn = QStringLiteral("What is this?");
    q.promptFa = QStringLiteral("این چیست؟");
    // Has to be the same url that galleryPictureUrl() records in the images table, since that row
    // links it to the drawn file.
    q.imageUrl = url;
    q.options = { QStringLiteral("der Apfel"), QStringLiteral("die Birne"), QStringLiteral("die Kirsche"),
        QStringLiteral("die Banane") };
    q.correctIndex = 0;
    return q;
}

// The Persian word inside German quotation marks puts right-to-left text in the middle of a
// left-to-right prompt, the case this shot is for.
Question galleryQuoted()
{
    Question q = galleryBase(8, QStringLiteral("choice"), QStringLiteral("Was bedeutet „سیب“ auf Deutsch?"));
    q.promptEn = QStringLiteral("What is the German for this Persian word?");
    q.options = { QStringLiteral("der Apfel"), QStringLiteral("die Birne"), QStringLiteral("die Kirsche"),
        QStringLiteral("die Banane") };
    q.correctIndex = 0;
    return q;
}

// Han characters in the prompt together with English options give the pinyin row something to work
// on; options that were toned pinyin themselves would suppress it.
Question galleryChinese()
{
    Question q = galleryBase(9, QStringLiteral("choice"), QStringLiteral("你好吗？我很好，谢谢。"));
    q.level = QStringLiteral("A2");
    q.subcategory = QStringLiteral("سلام و احوالپرسی");
    q.subcategoryEn = QStringLiteral("Greetings");
    q.promptEn = QStringLiteral("How are you? I am fine, thank you.");
    q.promptFa = QStringLiteral("حالت چطور است؟ من خوبم، ممنون.");
    q.options = { QStringLiteral("How are you? I am fine, thanks."), QStringLiteral("Goodbye, see you tomorrow."),
        QStringLiteral("Good night, sleep well."), QStringLiteral("Thank you, that is kind.") };
    q.correctIndex = 0;
    return q;
}

// The three option lists have four entries each and run in the same order, so index 0 is the apple
// in all of them. The stored index alone decides the answer, whichever language is drawn.
Question galleryLocalised()
{
    Question q = galleryBase(10, QStringLiteral("choice"), QStringLiteral("Wähle die Übersetzung: sib"));
    q.promptEn = QStringLiteral("Choose the translation: sib");
    q.promptFa = QStringLiteral("ترجمه را انتخاب کن: sib");
    q.options = { QStringLiteral("سیب"), QStringLiteral("گلابی"), QStringLiteral("موز"), QStringLiteral("گیلاس") };
    q.optionsEn = QStringList { QStringLiteral("apple"), QStringLiteral("pear"), QStringLiteral("banana"),
        QStringLiteral("cherry") };
    q.optionsDe = QStringList { QStringLiteral("der Apfel"), QStringLiteral("die Birne"), QStringLiteral("die Banane"),
        QStringLiteral("die Kirsche") };
    q.correctIndex = 0;
    return q;
}

// The invisible character U+2063 splits the prompt: the question to read stands before it, the
// sentence to be heard after it. This question also has three options instead of four.
Question galleryHeard()
{
    Question q = galleryBase(
        11, QStringLiteral("choice"), QStringLiteral("Wann fährt der Zug ab?\u2063Der Zug fährt um acht Uhr ab."));
    q.promptEn = QStringLiteral("When does the train leave?");
    q.promptFa = QStringLiteral("قطار کی حرکت می‌کند؟");
    q.options = { QStringLiteral("um acht Uhr"), QStringLiteral("um neun Uhr"), QStringLiteral("um halb acht") };
    q.correctIndex = 0;
    return q;
}

// An apple drawn into the image folder and recorded in the index.
QString galleryPictureUrl()
{
    // Names under .invalid never resolve, so the picture has to come from the local file written
    // below.
    const QString url = QStringLiteral("https://cdn.example.invalid/img/apple.png");
    const QString file = PackManager::instance().imageDir() + QStringLiteral("/apple.png");
    // QImage::save() does not create folders, so the folder must exist before the save.
    QDir().mkpath(PackManager::instance().imageDir());
    QImage img(480, 300, QImage::Format_ARGB32);
    img.fill(QColor(0xFFF4E9D8));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFFD8433B));
    p.drawEllipse(QPointF(240, 165), 95, 88);
    p.setBrush(QColor(0xFF5E3A1E));
    p.drawRoundedRect(QRectF(234, 55, 12, 40), 5, 5);
    p.setBrush(QColor(0xFF4CA64C));
    QPainterPath leaf;
    // Two curves, out along the top and back along the bottom, end at the starting point (248, 75)
    // and so enclose the leaf.
    leaf.moveTo(248, 75);
    leaf.cubicTo(280, 40, 320, 55, 330, 70);
    leaf.cubicTo(300, 95, 270, 95, 248, 75);
    p.drawPath(leaf);
    // Ends painting before the image is written to disk.
    p.end();
    img.save(file, "PNG");
    // Needs an open database, so this may run only after shots() has created its OpenDb. REPLACE
    // lets the second language row record the same url again. Parameters are numbered from 1.
    SQLite::Statement st(LocalDb::instance().db(), "INSERT OR REPLACE INTO images (url, file) VALUES (?, ?)");
    st.bind(1, url.toStdString());
    st.bind(2, file.toStdString());
    st.exec();
    return url;
}

struct GalleryShot {
    QString learnLang = QStringLiteral("de");
    // A builder rather than a ready question: work such as drawing the picture happens only when
    // its shot runs. It is empty in a default GalleryShot, which is how shots() notices an unknown
    // name.
    std::function<Question()> question;
    // What the learner did before the picture.
    std::function<void(QuizPageState &, QWidget &)> act;
};

// Waits for the whole submission, so the verdict is in the state on return. The index is the
// stored one, not the position on screen; -1 stands for no option.
void galleryJudge(QuizPageState &state, int chosen, std::optional<QString> text = std::nullopt)
{
    qvtest::awaitTask(state.submitAnswer(chosen, text));
}

// Without a panel, as when a question has no explanation, this does nothing. The panel starts
// closed, so one toggle opens it.
void galleryExpandExplanation(QWidget &page)
{
    if (auto *panel = page.findChild<ExplanationPanel *>())
        panel->toggle();
}

// The keys must match the names listed in shots_data(). Adding a shot takes an entry in both
// places.
QHash<QString, GalleryShot> galleryShots()
{
    QHash<QString, GalleryShot> out;
    // The hint belongs to the open question; a verdict would remove it again.
    out["choice_open"] = { "de", galleryChoice, [](QuizPageState &s, QWidget &) { s.showHint(); } };
    out["choice_judged"] = { "de", galleryChoice, [](QuizPageState &s, QWidget &page) {
                                // Stored index 2 is "das" while "der" at 0 is right, so the card
                                // shows a wrong verdict along with the correct text.
                                galleryJudge(s, 2);
                                galleryExpandExplanation(page);
                            } };
    out["fill_open"] = { "de", galleryFill, [](QuizPageState &, QWidget &page) {
                            // A half-typed word, not sent, pictures the field in use.
                            QTest::keyClicks(page.findChild<QLineEdit *>(), QStringLiteral("kom"));
                        } };
    out["fill_judged"] = { "de", galleryFill, [](QuizPageState &s, QWidget &page) {
                              auto *field = page.findChild<QLineEdit *>();
                              QTest::keyClicks(field, QStringLiteral("kommst"));
                              // Return goes through the field itself and the check runs
                              // asynchronously. The explanation panel comes with the verdict,
                              // hence the wait before it is expanded.
                              QTest::keyClick(field, Qt::Key_Return);
                              QTRY_VERIFY(s.check());
                              galleryExpandExplanation(page);
                          } };
    out["order_open"] = { "de", galleryOrder, [](QuizPageState &s, QWidget &) {
                             // The tiles are shuffled, so positions are looked up by word.
                             // pickTile() takes the index in this full list, which earlier picks
                             // do not shift.
                             const QStringList tiles = s.wordTiles();
                             s.pickTile(int(tiles.indexOf(QStringLiteral("Ich"))));
                             s.pickTile(int(tiles.indexOf(QStringLiteral("trinke"))));
                         } };
    out["order_judged"] = { "de", galleryOrder, [](QuizPageState &s, QWidget &) {
                               const QStringList tiles = s.wordTiles();
                               // Picks all tiles in sentence order, which makes the answer the
                               // right one.
                               for (const QString &w : QStringLiteral("Ich trinke am Morgen gern Kaffee").split(' '))
                                   s.pickTile(int(tiles.indexOf(w)));
                               qvtest::awaitTask(s.checkTyped());
                           } };
    out["speak_open"] = { "de", gallerySpeak, [](QuizPageState &, QWidget &) {} };
    out["speak_judged"] = { "de", gallerySpeak, [](QuizPageState &s, QWidget &) {
                               // Sets both halves of a successful try: the spoken result in the
                               // state, and index 0, which GallerySource takes as correct.
                               s.setSpokenResult(true);
                               galleryJudge(s, 0);
                           } };
    out["write_open"] = { "zh", galleryWrite, [](QuizPageState &, QWidget &) {} };
    out["write_judged"] = { "zh", galleryWrite, [](QuizPageState &s, QWidget &page) {
                               galleryJudge(s, -1);
                               // A missed character shows what was to be written.
                               QTRY_VERIFY(page.findChild<QLabel *>(QStringLiteral("correctAnswer")));
                               QCOMPARE(page.findChild<QLabel *>(QStringLiteral("correctAnswer"))->text(),
                                   QStringLiteral("你好"));
                           } };
    out["clock"] = { "de", galleryClock, [](QuizPageState &, QWidget &) {} };
    // The lambda delays galleryPictureUrl() until the question is asked for, when the database is
    // open.
    out["picture"] = { "de", [] { return galleryPicture(galleryPictureUrl()); },
        [](QuizPageState &s, QWidget &) {
            // Always picks a wrong option, whatever the shuffle: if the first one shown is stored
            // index 0, the right one, the second is taken. Order 0, 3, ... answers 3; order 2, 0,
            // ... answers 2.
            galleryJudge(s, s.storedIndexAt(0) == 0 ? s.storedIndexAt(1) : s.storedIndexAt(0));
        } };
    out["quoted_passage"] = { "de", galleryQuoted, [](QuizPageState &, QWidget &) {} };
    out["chinese_pinyin"] = { "zh", galleryChinese, [](QuizPageState &s, QWidget &page) {
                                 // Opens both aids under the prompt, translation and pinyin, so
                                 // the card is pictured at its fullest.
                                 s.setTranslationShown(true);
                                 if (auto *row = page.findChild<PinyinRow *>())
                                     row->toggle();
                             } };
    out["spoken_part_judged"] = { "de", galleryHeard, [](QuizPageState &s, QWidget &) { galleryJudge(s, 0); } };
    out["localised_options"] = { "de", galleryLocalised, [](QuizPageState &, QWidget &) {} };
    return out;
}

} // namespace

class QuizViewsGalleryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void shots_data();
    void shots();
};

// Both languages and the theme are global and changed by every row. Qt Test calls this after each
// row, also a failed one, so nothing leaks into the next.
void QuizViewsGalleryTest::cleanup()
{
    setUiLanguageCode(QStringLiteral("en"));
    UiLanguageState::instance().setLearnLangCode(QStringLiteral("de"));
    setThemeBrightness(ThemeBrightness::dark);
}

// Gives 37 rows: 16 shots in Persian and English make 32 light ones, then three in German and two
// dark ones.
void QuizViewsGalleryTest::shots_data()
{
    QTest::addColumn<QString>("shot");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("dark");
    const QStringList all = { "choice_open", "choice_judged", "fill_open", "fill_judged", "order_open", "order_judged",
        "speak_open", "speak_judged", "write_open", "write_judged", "clock", "picture", "quoted_passage",
        "chinese_pinyin", "localised_options", "spoken_part_judged" };
    for (const QString &shot : all)
        for (const char *lang : { "fa", "en" })
            QTest::addRow("%s %s", qPrintable(shot), lang) << shot << QString::fromLatin1(lang) << false;
    for (const char *shot : { "localised_options", "choice_judged", "order_open" })
        QTest::addRow("%s de", shot) << QString::fromLatin1(shot) << QStringLiteral("de") << false;
    QTest::newRow("choice_judged fa dark") << "choice_judged"
                                           << "fa" << true;
    QTest::newRow("fill_judged en dark") << "fill_judged"
                                         << "en" << true;
}

void QuizViewsGalleryTest::shots()
{
    QFETCH(QString, shot);
    QFETCH(QString, lang);
    QFETCH(bool, dark);
    // Declared first, so it is destroyed last and the database stays open for as long as the page
    // and the state exist.
    dbtest::OpenDb db;
    setUiLanguageCode(lang);
    setThemeBrightness(dark ? ThemeBrightness::dark : ThemeBrightness::light);
    // A fixed seed before load() keeps the order of options and tiles the same from run to run, so
    // pictures can be compared.
    seedQuizShuffle(11);
    const GalleryShot plan = galleryShots().value(shot);
    // QHash::value() returns a default GalleryShot for an unknown name; its empty builder would
    // throw when called.
    QVERIFY(plan.question);
    UiLanguageState::instance().setLearnLangCode(plan.learnLang);
    GallerySource source({ plan.question() });
    // Keeps a pointer to the source. Source, state and page are declared in this order, so they
    // are destroyed in reverse and no widget outlives its state.
    QuizPageState state(&source);
    qvtest::awaitTask(state.load());

    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(20, 20, 20, 20);
    col->setSpacing(14);
    col->addWidget(new QuestionCard(&state));
    col->addWidget(new AnswerArea(&state));
    col->addWidget(new FeedbackCard(&state));
    // Takes up the spare height of the 1400 pixel page, so the cards are not stretched.
    col->addStretch();
    PageBackground page(inner);
    const bool rtl = lang == QLatin1String("fa");
    // Children without a direction of their own inherit this one, so Persian mirrors the whole
    // page.
    page.setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    page.resize(680, 1400);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    plan.act(state, page);
    // The pad loads its characters asynchronously; a grab before that ends would catch it half
    // loaded.
    if (auto *pad = page.findChild<HanziWritingPad *>())
        QTRY_VERIFY(!pad->state()->anyLoading());
    // Delivers pending events and forces the layout, so that the height measured next already
    // includes what the act opened.
    QCoreApplication::processEvents();
    page.layout()->activate();
    // heightForWidth() is -1 when the layout does not depend on width, and then the size hint
    // counts. A result of 512 stays 512, 120 is raised to 300, and -1 with a hint of 900 gives
    // 900.
    const int height
        = qMax(300, inner->heightForWidth(680) > 0 ? inner->heightForWidth(680) : inner->sizeHint().height());
    page.resize(680, height);
    QCoreApplication::processEvents();
    const QString dir = qvtest::buildPath("screens");
    QDir().mkpath(dir);
    const QString path = QStringLiteral("%1/quiz_views_%2_%3_%4.png")
                             .arg(dir, shot, dark ? QStringLiteral("dark") : QStringLiteral("light"), lang);
    QVERIFY(page.grab().save(path));
}

// The .moc file is included below because a Q_OBJECT class declared in a .cpp file needs its
// generated code in the same translation unit.
QV_TEST(QuizViewsGalleryTest)
#include "quiz_views_gallery_test.moc"
