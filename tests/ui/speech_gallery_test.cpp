// Renders the speech elements in Persian, English and German, light and dark, at device pixel
// ratio 1 and 2, to build/gallery/speech_<element>_<theme>_<lang>[@2x].png for a look by eye.
#include "kit_support.h"
#include "support/test_paths.h"
#include "support/fake_api_server.h"
#include "support/fake_plugins.h"
#include "support/qv_test.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/kit_style.h"
#include "ui/speech/example_sentence_view.h"
#include "ui/speech/pronunciation_check.h"
#include "ui/speech/word_toast_card.h"
#include "ui/learning/word_views/tappable_text.h"

#include <QDir>
#include <QImage>
#include <QJsonObject>
#include <QVBoxLayout>

// Drives the elements into their states and saves pictures of them. It fails when a state is not
// reached or a collected picture cannot be loaded; how the pictures look is not compared with
// anything.
class SpeechGalleryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void gallery_data();
    void gallery();
};

namespace {

using Reply = qvtest::FakeApiServer::Reply;

// A page of the theme's background with the items in a padded column, shown off screen.
class GalleryPage {
public:
    GalleryPage(const QString &lang, int width)
        : m_lang(lang)
    {
        m_inner = new QWidget;
        m_column = new QVBoxLayout(m_inner);
        m_column->setContentsMargins(16, 16, 16, 16);
        m_column->setSpacing(16);
        m_page = std::make_unique<PageBackground>(m_inner);
        m_page->setLayoutDirection(lang == QLatin1String("fa") ? Qt::RightToLeft : Qt::LeftToRight);
        // Only the width matters here; save() replaces the height.
        m_page->resize(width, 100);
    }
    // Items must be added before show(), which closes the column with a stretch.
    void add(QWidget *w) { m_column->addWidget(w); }
    // Rendered without a window: the layout alone gives the sizes.
    void show()
    {
        // Spare height goes into this stretch, for example when save() applies its minimum of 80,
        // and the items keep their natural heights at the top.
        m_column->addStretch();
        // Polishing normally happens when a widget is first shown, which this page is not.
        m_page->ensurePolished();
    }
    // Saves at the page's natural height for its width.
    QString save(const QString &name, bool dark, qreal dpr)
    {
        QLayout *layout = m_page->layout();
        // Brings the layout up to date first, since the items may have changed state, and so size,
        // since the last picture.
        layout->activate();
        const int w = m_page->width();
        // Wrapped text gets taller as the page gets narrower, so the height is asked for at this
        // width where the layout supports it.
        const int h = std::max(
            80, layout->hasHeightForWidth() ? layout->totalHeightForWidth(w) : layout->totalSizeHint().height());
        m_page->resize(w, h);
        layout->activate();
        // The image is sized in device pixels: a page 420 wide gives 840 pixels at ratio 2.
        QImage image(m_page->size() * dpr, QImage::Format_ARGB32_Premultiplied);
        // Lets render() go on working in page coordinates. Without it the page would cover only
        // the top left quarter of an image at ratio 2.
        image.setDevicePixelRatio(dpr);
        // A new QImage holds undefined pixels, which would show wherever the page paints nothing.
        image.fill(Qt::transparent);
        m_page->render(&image);
        const QString dir = qvtest::buildPath("gallery");
        QDir().mkpath(dir);
        const QString path = QStringLiteral("%1/speech_%2_%3_%4%5.png")
                                 .arg(dir, name, dark ? QStringLiteral("dark") : QStringLiteral("light"), m_lang,
                                     dpr > 1 ? QStringLiteral("@2x") : QString());
        // A failed write shows up at the end of gallery(), which loads the collected paths again.
        image.save(path);
        return path;
    }

private:
    QString m_lang;
    QWidget *m_inner;
    QVBoxLayout *m_column;
    std::unique_ptr<PageBackground> m_page;
};

QLabel *speechCaption(const QString &text)
{
    auto *l = kit::label(text, 11, 600, appPalette().textMuted);
    return l;
}

// Plays the answers into a new card as events numbered from 1. { true, true, true } becomes events
// 1, 2 and 3, all right, which is the streak. The caller's page takes the card.
WordToastCard *toast(bool neutral, quint32 seed, const QList<bool> &answers)
{
    auto *card = new WordToastCard(neutral);
    // A fixed seed, set before the first event, keeps the random choice the same from run to run.
    card->setRandomSeed(seed);
    int count = 0;
    for (const bool right : answers)
        card->setEvent(++count, right);
    return card;
}

} // namespace

// Three languages in two themes give six rows, and each row saves the whole set of pictures.
void SpeechGalleryTest::gallery_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("dark");
    for (const char *lang : { "fa", "en", "de" })
        for (bool dark : { false, true })
            QTest::addRow("%s %s", lang, dark ? "dark" : "light") << QString::fromLatin1(lang) << dark;
}

void SpeechGalleryTest::gallery()
{
    QFETCH(QString, lang);
    QFETCH(bool, dark);
    kittest::Host host(QSize(300, 200), lang);
    setThemeBrightness(dark ? ThemeBrightness::dark : ThemeBrightness::light);
    // The fakes are declared outside the blocks below, so they outlive the pages and still answer
    // while a control is being destroyed.
    qvtest::FakePlatform platform;
    qvtest::FakeApiServer server;
    QVERIFY(server.start());
    ApiClient::instance().setBaseUrl(server.baseUrl());
    // Counts the explanation as given, so a tap goes on to recording without a dialog.
    PronunciationCheck::setMicrophoneExplainedForTest(true);
    // Keeps the bubbles from hiding before they are rendered.
    WordToastCard::setHideAfter(std::chrono::hours(1));
    // Supplies the widget for the sentences in the last block. Their direction is fixed left to
    // right, also on a Persian page, because the sentence is in the learned language.
    setSentenceTextFactory([](const SentenceTextSpec &spec) -> QWidget * {
        return new TappableText(spec.text, spec.font, appPalette().text, Qt::AlignLeading, true, Qt::LeftToRight,
            spec.highlightWord, spec.lineHeight);
    });
    QStringList saved;

    // The encouragement bubble: praise, a streak, comfort, the neutral form, a learner of Turkish.
    {
        GalleryPage page(lang, 420);
        page.add(speechCaption(QStringLiteral("praise / streak / comfort / neutral")));
        page.add(toast(false, 3, { true }));
        page.add(toast(false, 3, { true, true, true }));
        page.add(toast(false, 5, { false }));
        page.add(toast(true, 2, { false }));
        page.show();
        for (const qreal dpr : { 1.0, 2.0 })
            saved << page.save(QStringLiteral("word_toast_card"), dark, dpr);
    }
    // Learners of Turkish, Chinese and English (the bubble reads the learned language when drawn).
    for (const char *learned : { "tr", "zh", "en" }) {
        UiLanguageState::instance().setLearnLangCode(QString::fromLatin1(learned));
        GalleryPage page(lang, 420);
        page.add(speechCaption(QStringLiteral("learning %1").arg(QString::fromLatin1(learned))));
        page.add(toast(false, 1, { true }));
        page.add(toast(false, 4, { false }));
        page.show();
        saved << page.save(QStringLiteral("word_toast_card_%1").arg(QString::fromLatin1(learned)), dark, 1.0);
    }
    // Puts German back after the loop for the blocks that follow.
    UiLanguageState::instance().setLearnLangCode(QStringLiteral("de"));

    // The pronunciation check in each of its states.
    {
        // Picks the answer by the language field of the form. English hears the whole target and
        // passes, Chinese hears two of its three characters, and German hears the long sentence
        // without "es".
        server.on(QStringLiteral("shadow_transcribe"), [](const qvtest::FakeApiServer::Request &r) {
            const bool zh = r.body.contains("name=\"language\"\r\n\r\nzh");
            const bool pass = r.body.contains("name=\"language\"\r\n\r\nen");
            const QString heard = zh ? QString::fromUtf8("你好")
                : pass               ? QStringLiteral("good morning")
                                     : QStringLiteral("guten morgen wie geht dir");
            return Reply::ok(QJsonObject { { QStringLiteral("text"), heard } });
        });
        GalleryPage page(lang, 420);
        auto *idle = new PronunciationCheck(QStringLiteral("Guten Morgen"), QStringLiteral("de"));
        auto *recording = new PronunciationCheck(QStringLiteral("Guten Morgen"), QStringLiteral("de"));
        auto *checking = new PronunciationCheck(QStringLiteral("Guten Morgen"), QStringLiteral("de"), true);
        auto *retry = new PronunciationCheck(QStringLiteral("Guten Morgen, wie geht es dir?"), QStringLiteral("de"));
        auto *pass = new PronunciationCheck(QStringLiteral("Good morning!"), QStringLiteral("en"));
        auto *zh = new PronunciationCheck(QString::fromUtf8("你好吗？"), QStringLiteral("zh"), true);
        auto *refused = new PronunciationCheck(QStringLiteral("Guten Morgen"), QStringLiteral("de"));
        for (QWidget *w : { static_cast<QWidget *>(idle), static_cast<QWidget *>(recording),
                 static_cast<QWidget *>(checking), static_cast<QWidget *>(retry), static_cast<QWidget *>(pass),
                 static_cast<QWidget *>(zh), static_cast<QWidget *>(refused) })
            page.add(w);
        page.show();
        // One full round: the first tap records, the second stops and sends, and the wait ends
        // when the control is idle with its result.
        auto run = [&](PronunciationCheck *c) {
            c->tap();
            QTRY_VERIFY(c->isRecording());
            c->tap();
            QTRY_VERIFY(!c->isBusy() && !c->isRecording());
        };
        run(retry);
        run(pass);
        run(zh);
        // The microphone is missing just for this one control; it is back before the next ones
        // need it.
        platform.setMicrophonePresent(false);
        refused->tap();
        QTRY_VERIFY(refused->message().has_value());
        platform.setMicrophonePresent(true);
        // Replaces the handler only after the three finished rounds. The held answer keeps the
        // next control in its checking state for as long as the pictures take.
        server.on(QStringLiteral("shadow_transcribe"),
            Reply::ok(QJsonObject { { QStringLiteral("text"), QStringLiteral("x") } }).heldBack());
        checking->tap();
        QTRY_VERIFY(checking->isRecording());
        checking->tap();
        QTRY_VERIFY(checking->isBusy());
        // Started last and left running, so that this control is recording in the same picture in
        // which the other is checking.
        recording->tap();
        QTRY_VERIFY(recording->isRecording());
        for (const qreal dpr : { 1.0, 2.0 })
            saved << page.save(QStringLiteral("pronunciation_check"), dark, dpr);
        // Three finished rounds and the held one make four. The refused control and the one still
        // recording send nothing.
        QTRY_COMPARE(server.count(QStringLiteral("shadow_transcribe")), 4);
        QCOMPARE(server.releaseHeld(), 1);
        QTRY_VERIFY(!checking->isBusy());
        QTRY_VERIFY(!platform.isRecording() || recording->isRecording());
        page.save(QStringLiteral("pronunciation_check_done"), dark, 1.0);
        // Deleted while it records, and the wait makes sure that the recorder has stopped before
        // the page goes.
        delete recording;
        QTRY_VERIFY(!platform.isRecording());
    }

    // Example sentences of a German, a Chinese and an English learner.
    {
        GalleryPage page(lang, 440);
        const QString translation = lang == QLatin1String("fa") ? QString::fromUtf8("سگ در باغ می\u200cخوابد.")
            : lang == QLatin1String("de")                       ? QStringLiteral("Der Hund schläft im Garten.")
                                                                : QStringLiteral("The dog sleeps in the garden.");
        page.add(new ExampleSentenceView(QStringLiteral("Der Hund schläft im Garten, weil die Hunde müde sind."),
            translation, true, QStringLiteral("Hund")));
        UiLanguageState::instance().setLearnLangCode(QStringLiteral("zh"));
        page.add(new ExampleSentenceView(
            QString::fromUtf8("我喜欢喝茶。"), QStringLiteral("I like drinking tea."), false, QString::fromUtf8("茶")));
        // No translation at all here, while the English sentence below passes an empty one; the
        // page shows both.
        page.add(new ExampleSentenceView(QString::fromUtf8("Wǒ xǐhuan hē chá."), std::nullopt));
        UiLanguageState::instance().setLearnLangCode(QStringLiteral("en"));
        page.add(new ExampleSentenceView(
            QStringLiteral("She reads a book every evening."), QString(), false, QStringLiteral("book")));
        UiLanguageState::instance().setLearnLangCode(QStringLiteral("de"));
        page.show();
        for (const qreal dpr : { 1.0, 2.0 })
            saved << page.save(QStringLiteral("example_sentence"), dark, dpr);
    }

    // QImage is null when a file is missing or cannot be read.
    for (const QString &path : std::as_const(saved))
        QVERIFY2(!QImage(path).isNull(), qPrintable(path));
    // This and the settings below belong to the whole process, so they are put back for whatever
    // runs next.
    setSentenceTextFactory({});
    WordToastCard::setHideAfter(std::chrono::milliseconds(3800));
    PronunciationCheck::setMicrophoneExplainedForTest(false);
    setThemeBrightness(ThemeBrightness::dark);
}

QV_TEST(SpeechGalleryTest)
#include "speech_gallery_test.moc"
