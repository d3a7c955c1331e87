// Screenshots of the listening exam in Persian, English and German: an open exam with its audio
// card, unlock button and revealed transcript, and a photo-matching task with its pictures.
#include "exams/exam_audio.h"
#include "ui/learning/quiz_controls/exam_controls.h"
#include "exams/listening_exam_view.h"
#include "listening_fixture.h"
#include "shell/app_theme.h"
#include "support/qv_test.h"
#include "support/test_env.h"
#include "support/widget_steps.h"
#include "ui/kit/app_button.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

using namespace listeningtest;

namespace {

QByteArray listeningShotPng(const QColor &from, const QColor &to, const QString &label)
{
    QImage image(240, 180, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 240, 180);
    g.setColorAt(0, from);
    g.setColorAt(1, to);
    p.fillRect(image.rect(), g);
    p.setPen(Qt::white);
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 28, QFont::Bold));
    p.drawText(image.rect(), Qt::AlignCenter, label);
    // Painting is ended before the image is encoded below, so nothing is still drawing on it when
    // it is saved.
    p.end();
    QByteArray bytes;
    // The buffer writes into bytes directly, so the finished PNG can be returned without reading
    // it back.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// photoFirst only swaps the order of the two tasks, so that the one to be photographed stands at
// the top of the page. Ids and task numbers stay the same. The active_payment_id opens the exam at
// once, without a start card.
QJsonObject listeningShotDetail(bool photoFirst)
{
    // shots() relies on details of this task: has_transcript gives the button it presses,
    // navigate_unlocked false goes with the unlock button it expects, and 501 is the question it
    // answers.
    const QJsonObject questions { { "listening_id", 21 }, { "task_number", 1 },
        { "title", "Sie hören drei kurze Ansagen. Zu jeder Ansage gibt es eine Aufgabe." }, { "has_transcript", true },
        { "navigate_unlocked", false },
        { "questions",
            QJsonArray {
                QJsonObject { { "id", 501 }, { "prompt_de", "Wohin fährt der Zug auf Gleis 3?" },
                    { "options", QJsonArray { "Nach Salzburg", "Nach Linz", "Nach Graz" } }, { "has_hint", true } },
                QJsonObject { { "id", 502 }, { "prompt_de", "Wann beginnt der Kurs?" },
                    { "options", QJsonArray { "Um 9 Uhr", "Um 10 Uhr", "Um 11 Uhr" } } } } } };
    const QJsonObject photos { { "listening_id", 22 }, { "task_number", 2 },
        { "title", "Welches Bild passt zu welchem Text?" },
        { "photo_matching",
            QJsonObject { { "photos",
                              QJsonArray { QJsonObject { { "key", "a" }, { "url", "/img/a.png" } },
                                  QJsonObject { { "key", "b" }, { "url", "/img/b.png" } },
                                  QJsonObject { { "key", "c" }, { "url", "/img/c.png" } } } },
                { "texts",
                    QJsonArray { QJsonObject { { "number", 1 }, { "text", "Familie Weber macht ein Picknick." } },
                        QJsonObject { { "number", 2 }, { "text", "Der Bus kommt heute später." } },
                        QJsonObject { { "number", 3 }, { "text", "" } } } } } } };
    return QJsonObject { { "id", 9 }, { "title_de", "Hören A2 – Modellsatz 1" },
        { "title_en", "Listening A2 – model set 1" }, { "title_fa", "شنیدن A2 – نمونه‌ی ۱" },
        { "level", "A2" }, { "active_payment_id", 77 },
        { "tasks", photoFirst ? QJsonArray { photos, questions } : QJsonArray { questions, photos } } };
}

} // namespace

class ListeningScreensTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void shots_data();
    void shots();
};

// The row name and the value are the same code. The value goes to the fixture as interface
// language and to saveScreenshot().
void ListeningScreensTest::shots_data()
{
    QTest::addColumn<QString>("lang");
    for (const char *lang : { "fa", "en", "de" })
        QTest::newRow(lang) << QString::fromLatin1(lang);
}

// Takes two pictures in one window, one after the other, each with an answer picked so that a
// selected tile is visible. The states are checked before each shot, so a page that is still
// loading is not photographed.
void ListeningScreensTest::shots()
{
    QFETCH(QString, lang);
    ListeningFixture f(lang);
    f.signIn();
    const AppTheme theme = buildAppTheme();
    f.window.setPalette(theme.palette);
    f.window.setStyleSheet(theme.styleSheet);
    f.window.setAutoFillBackground(true);
    f.layout->setContentsMargins(0, 0, 0, 0);
    // The reply must be registered before the transcript button is tapped. It carries the German
    // text and the Persian translation together.
    f.server.on("listening_reveal_transcript",
        Reply::ok(QJsonObject { { "transcript_de",
                                    "Achtung an Gleis 3: Der Regionalexpress nach Linz fährt heute "
                                    "mit zehn Minuten Verspätung ab." },
            { "transcript_fa",
                "توجه، سکوی ۳: قطار منطقه‌ای به مقصد لینتس امروز با ده "
                "دقیقه "
                "تأخیر حرکت می‌کند." } }));
    const QByteArray a = listeningShotPng(QColor(0x0E, 0xA5, 0xE9), QColor(0x22, 0xC5, 0x5E), QStringLiteral("A"));
    const QByteArray b = listeningShotPng(QColor(0xF5, 0x9E, 0x0B), QColor(0xEF, 0x44, 0x44), QStringLiteral("B"));
    // The lambdas copy the image bytes, so the server can answer whenever the view asks for a
    // picture.
    f.server.onPath(QStringLiteral("/img/a.png"), [a](const auto &) { return Reply::raw(a, 200, "image/png"); });
    f.server.onPath(QStringLiteral("/img/b.png"), [b](const auto &) { return Reply::raw(b, 200, "image/png"); });
    // c is missing: its tile shows the broken-picture mark.

    auto *view = f.place(new ListeningExamView(listeningShotDetail(false), false));
    // The list is fetched again on each try and tested for emptiness first, because first() must
    // not be called on an empty list.
    QTRY_VERIFY(!view->taskCards().isEmpty() && view->taskCards().first()->transcript()->button()->isVisible());
    qvtest::tap(view->taskCards().first()->transcript()->button());
    QTRY_VERIFY(!view->taskCards().isEmpty() && view->taskCards().first()->transcript()->transcript());
    qvtest::tap(view->findChild<AnswerTile *>(QStringLiteral("option_501_1")));
    QTRY_COMPARE(view->findChild<AnswerTile *>(QStringLiteral("option_501_1"))->state(), AnswerTileState::picked);
    QVERIFY(view->taskCards().first()->audioCard()->unlockButton()->isVisible());
    // Pending events are handled first so that the layout has settled. Then each scroll area goes
    // back to the top, and the picture starts at the first task whatever the clicks before have
    // scrolled.
    QCoreApplication::processEvents();
    for (QScrollArea *area : view->findChildren<QScrollArea *>())
        area->verticalScrollBar()->setValue(0);
    qvtest::saveScreenshot(&f.window, QStringLiteral("listening_exam"), lang, QSize(900, 1000));

    // Deleted at once and not with deleteLater(), so the view has left the layout before the next
    // one is added and the two do not share the window.
    delete view;
    auto *photos = f.place(new ListeningExamView(listeningShotDetail(true), false));
    qvtest::tap(photos->findChild<AnswerTile *>(QStringLiteral("photoKey_1_a")));
    QTRY_COMPARE(photos->findChild<AnswerTile *>(QStringLiteral("photoKey_1_a"))->state(), AnswerTileState::picked);
    // photoState stays empty until a photo has either loaded or failed. Waiting for all three
    // keeps half-loaded tiles out of the picture; after that a must be "shown" and c, for which no
    // image is registered, "broken".
    for (const char *key : { "a", "b", "c" })
        QTRY_VERIFY(!photos->findChild<QWidget *>(QStringLiteral("listeningPhoto_") + QLatin1String(key))
                         ->property("photoState")
                         .toString()
                         .isEmpty());
    QCOMPARE(photos->findChild<QWidget *>(QStringLiteral("listeningPhoto_a"))->property("photoState").toString(),
        QStringLiteral("shown"));
    QCOMPARE(photos->findChild<QWidget *>(QStringLiteral("listeningPhoto_c"))->property("photoState").toString(),
        QStringLiteral("broken"));
    QCoreApplication::processEvents();
    for (QScrollArea *area : photos->findChildren<QScrollArea *>())
        area->verticalScrollBar()->setValue(0);
    qvtest::saveScreenshot(&f.window, QStringLiteral("listening_photos"), lang, QSize(900, 1000));
}

QV_TEST(ListeningScreensTest)
#include "listening_screens_test.moc"
