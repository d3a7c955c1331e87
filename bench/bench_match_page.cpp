// Times the match page where it draws often: a frame of the question card while the clock moves
// the time bar (the whole 1280 × 800 page drawn after each tick), the topic wheel (330) and the
// clock face (150) alone, and one rebuild of a phase from a new state. Prints the median per
// frame; the targets are under 2 ms for the three paints.
#include "api/api_client.h"
#include "core/clock.h"
#include "duels/category_wheel.h"
#include "duels/match_clock_face.h"
#include "duels/match_page_state.h"
#include "duels/match_page_view.h"
#include "duels/match_stores.h"
#include "ui/app_fonts.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonArray>
#include <QPainter>
#include <QTextStream>
#include <algorithm>
#include <functional>
#include <vector>

namespace {

// Median and best of runs of the step (after five warm-up runs), in milliseconds.
std::pair<double, double> measure(int runs, const std::function<void(int)> &step)
{
    std::vector<qint64> ns;
    // The step also sees the warm-up indices, so r runs from 0 to runs + 4; a step that counts
    // with r or moves a clock does so 5 more times than are timed.
    for (int r = 0; r < runs + 5; ++r) {
        QElapsedTimer t;
        t.start();
        step(r);
        if (r >= 5)
            ns.push_back(t.nsecsElapsed());
    }
    // Sorting puts the median in the middle and the best run at the front. With 200 runs, index
    // 100 is the 101st smallest, the upper of the two middle values. runs must be at least 1,
    // since an empty vector has neither element.
    std::sort(ns.begin(), ns.end());
    return {double(ns[ns.size() / 2]) / 1e6, double(ns.front()) / 1e6};
}

void report(const QString &what, std::pair<double, double> t)
{
    QTextStream(stdout) << what << ": median " << QString::number(t.first, 'f', 3) << " ms, best "
                        << QString::number(t.second, 'f', 3) << " ms\n";
}

// Builds the same active round for each call, with three choice questions and none answered; the
// etag is the one part that differs, so successive states cost the same to show.
QJsonObject benchState(const QString &etag)
{
    QJsonArray questions;
    for (int i = 0; i < 3; ++i)
        questions.append(QJsonObject {{"id", 100 + i}, {"q_type", "choice"}, {"level", "A1"},
                                      {"prompt_de", "Welches Tier bellt, wenn jemand an der Tür klingelt?"},
                                      {"prompt_en", "Which animal barks when someone rings the door?"},
                                      {"options", QJsonArray {"Hund", "Katze", "Maus", "Vogel"}}});
    return QJsonObject {{"etag", etag}, {"status", "active"}, {"you", QJsonObject {{"id", 5}, {"name", "Sara"}, {"score", 2}}},
                        {"opponent", QJsonObject {{"id", 9}, {"name", "Reza"}, {"score", 1}}},
                        {"round", QJsonObject {{"index", 1}, {"category_id", 2}, {"category_name_fa", "غذا"},
                                               {"questions", questions}, {"your_answered_count", 0}}}};
}

} // namespace

int main(int argc, char **argv)
{
    // Has to come before QApplication is constructed, which picks the platform plugin from this
    // variable. A value set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppFonts::load();
    setThemeBrightness(ThemeBrightness::dark);
    setUiLanguageCode(QStringLiteral("fa"));
    // Nothing answers: the page's own loads fail at once and change nothing.
    ApiClient::instance().setBaseUrl(QStringLiteral("http://127.0.0.1:1/api"));
    // The page's time is this number, starting from a fixed moment. The lambda holds it by
    // reference, so adding to now moves the clock without waiting.
    qint64 now = QDateTime(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC).toMSecsSinceEpoch();
    Clock::setSource([&now] { return QDateTime::fromMSecsSinceEpoch(now, Qt::UTC); });
    // An hour is far longer than the bench lasts, so work paced by these intervals does not land
    // inside a timed step; the steps below drive the page by hand.
    MatchPageState::setIntervals(std::chrono::hours(1), std::chrono::hours(1));
    // Match 7 and round 1 are the match the view opens below and the round index that benchState
    // gives, so this key has to change along with either of them.
    matchSeenRounds().insert(matchRoundKey(7, 1));

    MatchPageView view(7);
    view.resize(1280, 800);
    view.state()->applyState(benchState(QStringLiteral("b0")));
    view.show();
    // Delivers the events that showing the page has posted, so they are not left for the first
    // timed frames.
    QCoreApplication::processEvents();
    QImage frame(1280, 800, QImage::Format_ARGB32_Premultiplied);
    const int runs = 200;

    // The clock moves before the tick, so each tick sees a new time: 205 steps of 250 ms cover
    // 51.25 s of page time. The painter ends with the lambda, which puts its finishing work inside
    // the measured time.
    report(QStringLiteral("question card frame (tick + page paint, 1280x800)"), measure(runs, [&](int) {
               now += 250;
               view.state()->tick();
               QPainter p(&frame);
               view.render(&p);
           }));

    QList<QJsonObject> three;
    for (int i = 0; i < 3; ++i)
        three << QJsonObject {{"id", i + 1}, {"slug", "essen"}, {"name_fa", "غذا و نوشیدنی"}, {"name_en", "Food"},
                              {"color", i == 0 ? "#F59E0B" : i == 1 ? "#34D399" : "#0EA5E9"}};
    CategoryWheel wheel(three, Lang::fa, {});
    QImage wheelImage(330, 330, QImage::Format_ARGB32_Premultiplied);
    report(QStringLiteral("topic wheel (330)"), measure(runs, [&](int) {
               // Clearing is part of the measured time. Without it each run would blend over the
               // last one, and half-transparent edges would grow denser.
               wheelImage.fill(Qt::transparent);
               QPainter p(&wheelImage);
               wheel.paintWheel(p);
           }));

    QImage clockImage(150, 150, QImage::Format_ARGB32_Premultiplied);
    // Built once outside the step, so the timing covers drawing the face and not setting up its
    // painter.
    const MatchClockFacePainter clock(15, 30, appPalette());
    report(QStringLiteral("clock face (150)"), measure(runs, [&](int) {
               clockImage.fill(Qt::transparent);
               QPainter p(&clockImage);
               clock.paint(p, QRectF(0, 0, 150, 150));
           }));

    report(QStringLiteral("phase rebuild from a new state"), measure(100, [&](int r) {
               // The etags run from b1 to b105, so none repeats the b0 applied at the start or the
               // one before it, and each state arrives under a new etag.
               view.state()->applyState(benchState(QStringLiteral("b%1").arg(r + 1)));
               // No event loop runs between steps, so objects handed to deleteLater would pile up.
               // Deleting them here keeps later runs comparable and counts their removal as part
               // of the rebuild.
               QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
           }));
    // The installed source refers to the local variable now, so it is taken out before main
    // returns and that variable ends.
    Clock::setSource({});
    return 0;
}
