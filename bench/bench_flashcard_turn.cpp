// Times one frame of a flashcard turning over: the card of a full word (examples, synonyms,
// note) drawn through the perspective turn at a mid-turn angle, 520 × its height, at pixel ratio
// 1 and 2. Prints the median and best per frame; a frame should stay under 16 ms.
#include "quiz/flashcards/flashcard_card_view.h"
#include "quiz/flashcards/flashcard_review_page.h"
#include "ui/app_fonts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTextStream>
#include <algorithm>
#include <vector>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppFonts::load();
    VocabWord w;
    w.id = 1;
    w.level = QStringLiteral("A1");
    w.wordDe = QStringLiteral("Hund");
    w.article = QStringLiteral("der");
    w.plural = QStringLiteral("die Hunde");
    w.trEn = QStringLiteral("dog");
    w.pos = QStringLiteral("noun");
    w.exDe = QStringLiteral("Der Hund spielt im Garten.");
    w.exEn = QStringLiteral("The dog plays in the garden.");
    w.examples = { { QStringLiteral("Mein Hund heißt Max."), QString(), QStringLiteral("My dog is called Max.") } };
    w.synonyms = { QStringLiteral("Köter") };
    FlashcardDeck deck;
    deck.cards = { w };
    // Graded on the server: the bench opens no database.
    deck.serverGraded = true;
    FlashcardReviewPage page(deck);
    page.state()->setSpeaker({});
    page.resize(600, 900);
    page.show();
    QCoreApplication::processEvents();
    FlashcardCardView *card = page.cardView();
    QTextStream out(stdout);
    for (const qreal dpr : { 1.0, 2.0 }) {
        QImage img(card->size() * dpr, QImage::Format_ARGB32_Premultiplied);
        img.setDevicePixelRatio(dpr);
        std::vector<qint64> later, first;
        const int runs = 150;
        for (int r = 0; r < runs + 5; ++r) {
            const bool starts = r % 30 == 0;
            // A turn's first frame takes the pictures of both faces; a resize drops the kept ones.
            if (starts)
                card->resize(card->width() + ((r / 30) % 2 ? 1 : -1), card->height());
            const qreal t = 0.05 + 0.9 * qreal(r % 30) / 30.0;
            img.fill(Qt::transparent);
            QElapsedTimer timer;
            timer.start();
            card->showTurnFrame(t);
            {
                QPainter p(&img);
                card->paintFrame(p);
            }
            if (r >= 5)
                (starts ? first : later).push_back(timer.nsecsElapsed());
        }
        for (auto *ns : { &first, &later })
            std::sort(ns->begin(), ns->end());
        out << QStringLiteral("flashcard turn frame %1x%2 @%3: median %4 ms (max %5 ms); first frame of a turn: "
                              "median %6 ms\n")
                   .arg(card->width())
                   .arg(card->height())
                   .arg(dpr)
                   .arg(double(later[later.size() / 2]) / 1e6, 0, 'f', 3)
                   .arg(double(later.back()) / 1e6, 0, 'f', 3)
                   .arg(double(first[first.size() / 2]) / 1e6, 0, 'f', 3);
    }
    return 0;
}
