// Times one frame of the quiz page's header at 1280x800 with the answer pet and its praise
// bubble: the progress row (bar and a 48 px pet mid-clip) and the bubble under it, painted into an
// image as the screen would be. Two cases: a line already shown, and a frame that brings a new line
// (a new answer). Prints the median of each; it is to stay below 2 ms.
#include "bench_timing.h"
#include "pet_screens/pet_screens_pages.h"
#include "ui/kit/kit_style.h"
#include "ui/learning/pet_drawing/pet_avatar.h"
#include "ui/learning/pet_drawing/pet_avatar_state.h"
#include "ui/learning/quiz_controls/quiz_controls.h"
#include "ui/speech/pet_praise_bubble.h"
#include "ui/ui_language.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QTextStream>
#include <QVBoxLayout>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kit::MotionSettings::instance().setTestRunForTest(true); // no ticker: the bench steps the pet
    setUiLanguageCode(QStringLiteral("fa"));

    QWidget header;
    header.setLayoutDirection(Qt::RightToLeft);
    auto *col = new QVBoxLayout(&header);
    col->setContentsMargins(16, 8, 16, 4);
    col->setSpacing(8);
    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    auto *progress = new QuizProgressBar(0.4);
    row->addWidget(progress, 1, Qt::AlignVCenter);
    auto *buddy = new PetAnswerBuddy(48);
    row->addWidget(buddy, 0, Qt::AlignVCenter);
    col->addLayout(row);
    auto *bubble = new PetPraiseBubble;
    col->addWidget(bubble);
    col->addStretch(1);
    header.resize(1280, 800);
    header.show();
    int count = 0;
    buddy->setAnswers(++count, true);
    bubble->setEvent(count, true);
    header.layout()->activate();

    QImage screen(1280, 800, QImage::Format_ARGB32_Premultiplied);
    double t = 0;
    auto frame = [&] {
        t += 33;
        buddy->avatar()->state()->stepFrame(t);
        screen.fill(Qt::transparent);
        header.render(&screen);
    };
    const double shown = bench::warmMedianMs(2000, frame);
    const double fresh = bench::warmMedianMs(2000, [&] {
        ++count;
        buddy->setAnswers(count, count % 4 != 0);
        bubble->setEvent(count, count % 4 != 0);
        header.layout()->activate();
        frame();
    });
    QTextStream out(stdout);
    out << "quiz header with answer pet and praise bubble at 1280x800, line shown: median "
        << QString::number(shown, 'f', 3) << " ms\n";
    out << "quiz header with answer pet and praise bubble at 1280x800, new answer: median "
        << QString::number(fresh, 'f', 3) << " ms\n";
    return shown < 2.0 && fresh < 2.0 ? 0 : 1;
}
