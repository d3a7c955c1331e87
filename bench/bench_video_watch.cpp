// The watch page: one position step over a video of 600 sentences, as the page redraws it (aim:
// under 2 ms while the sentence stays, under 16 ms when the subtitle changes); and, with the real
// video plugin on the test clip, the time from a sentence's end to the loop's jump back (median
// and worst of 20; aim: about 80 ms). The platform reports the play head only every 100 ms or
// so, so both moments are read from the reported positions: the end is where the last report
// before the jump, played on, reaches the sentence's end; the jump back is where the first
// report after it, played back, was at the sentence's start. What lies between is what the
// learner hears past the end (the app's reaction and the player's seek).
#include "api/api_client.h"
#include "core/platform/platform.h"
#include "core/platform/video_player.h"
#include "support/fake_api_server.h"
#include "support/fake_plugins.h"
#include "support/test_clip.h"
#include "support/test_env.h"
#include "ui/kit/overlays.h"
#include "video_player/video_player_plugin.h"
#include "videos/video_watch_page.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <engine/engine.h>

namespace {

double median(QList<double> v)
{
    if (v.isEmpty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

double worst(const QList<double> &v) { return v.isEmpty() ? 0 : *std::max_element(v.begin(), v.end()); }

void positionSteps()
{
    qvtest::TempSupportDir support;
    qvtest::FakePlatform platform;
    qvtest::FakeApiServer server;
    if (!server.start()) {
        std::printf("position steps: no server\n");
        return;
    }
    ApiClient::instance().setBaseUrl(server.baseUrl());
    ApiClient::instance().setToken(QStringLiteral("bench"));
    QJsonArray clips;
    QJsonObject words;
    for (int i = 0; i < 600; ++i) {
        const int start = i * 3000;
        clips.append(QJsonObject {{"id", i + 1}, {"video_id", 5}, {"idx", i}, {"start_ms", start}, {"end_ms", start + 2600},
                                  {"script_de", QStringLiteral("Satz Nummer %1 mit einigen neuen Wörtern und einem Komma, hier.").arg(i)},
                                  {"script_en", "A sentence with some words."}, {"full_url", "https://cdn.example/v.mp4"}});
    }
    words.insert(QStringLiteral("neuen"), QStringLiteral("new"));
    words.insert(QStringLiteral("wörtern"), QStringLiteral("learning"));
    server.on(QStringLiteral("user_video_clips"), qvtest::FakeApiServer::Reply::ok(QJsonObject {{"clips", clips}}));
    server.on(QStringLiteral("user_video_words"),
              qvtest::FakeApiServer::Reply::ok(QJsonObject {{"supported", true}, {"words", words}}));
    PageStack stack;
    stack.resize(760, 1000);
    auto *page = new VideoWatchPage(5, QStringLiteral("Bench"));
    stack.push(page);
    stack.show();
    const bool loaded = QTest::qWaitFor([page] { return page->state()->player && page->state()->words.supported; }, 10000);
    if (!loaded || !page->state()->player) {
        std::printf("position steps: the page did not load\n");
        return;
    }
    QList<double> same, changed;
    QElapsedTimer t;
    // Steps of 150 ms through the middle of the video; every 20th step lands in a new sentence.
    qint64 p = 900000;
    std::optional<int> lastCue = page->state()->cueIndex();
    for (int step = 0; step < 400; ++step) {
        p += 150;
        page->state()->positionMs = p;
        t.start();
        Q_EMIT page->state()->changed();
        const double ms = t.nsecsElapsed() / 1e6;
        QCoreApplication::processEvents(); // the deletions of replaced parts
        const std::optional<int> cue = page->state()->cueIndex();
        (cue != lastCue ? changed : same) << ms;
        lastCue = cue;
    }
    std::printf("position step, 600 sentences, same subtitle: median %.3f ms, worst %.3f ms (%lld steps; aim < 2 ms)\n",
                median(same), worst(same), static_cast<long long>(same.size()));
    std::printf("position step, 600 sentences, subtitle changes: median %.3f ms, worst %.3f ms (%lld steps; aim < 16 ms)\n",
                median(changed), worst(changed), static_cast<long long>(changed.size()));
    delete page;
}

void loopLatency()
{
    engine::Engine host(engine::EngineProject {}, QDir::tempPath());
    registerVideoPlayerPlugin(host.registrarForPlugin(QStringLiteral("video_player")));
    engine::Messenger *previous = Platform::messenger();
    Platform::setMessenger(host.messenger());
    {
        VideoWatchPageState state(5);
        auto *player = new VideoPlayer(&state);
        QWidget *widget = nullptr;
        auto init = [&]() -> QCoro::Task<void> {
            try {
                widget = co_await player->initialize(qvtest::testClipPath());
                co_await player->setPositionInterval(VideoWatchPageState::kPositionReportMs);
            } catch (...) {
            }
        };
        QCoro::waitFor(init());
        if (!widget) {
            std::printf("loop: no video player\n");
            Platform::setMessenger(previous);
            return;
        }
        widget->resize(160, 90);
        widget->show();
        UserVideoClip sentence;
        sentence.id = 1;
        sentence.startMs = 300;
        sentence.endMs = 1300;
        state.clips = QList<UserVideoClip> {sentence};
        state.player = player;
        // As the page's load wires it: the state hears every report of the player.
        QObject::connect(player, &MediaPlayerBase::changed, &state, &VideoWatchPageState::onPlayerChanged);
        QList<double> latencies, reportGaps, reportToReport;
        QElapsedTimer clock;
        clock.start();
        std::optional<std::pair<double, qint64>> last; // time (ms) and position of the last report
        std::optional<double> firstPastEnd;
        QObject::connect(player, &MediaPlayerBase::positionChanged, &state, [&](qint64 ms) {
            const double now = clock.nsecsElapsed() / 1e6;
            if (last && ms < last->second) {
                const double end = last->first + double(sentence.endMs - last->second);
                const double back = now - double(ms - sentence.startMs);
                latencies << back - end;
                if (firstPastEnd)
                    reportToReport << now - *firstPastEnd;
                firstPastEnd.reset();
            } else if (last) {
                reportGaps << now - last->first;
                if (ms >= sentence.endMs && !firstPastEnd)
                    firstPastEnd = now;
            }
            last = std::make_pair(now, ms);
        });
        auto start = [&]() -> QCoro::Task<void> {
            try {
                co_await player->seek(sentence.startMs);
                co_await player->play();
            } catch (...) {
            }
        };
        QCoro::waitFor(start());
        state.cycleLoop(); // "inf"
        if (!QTest::qWaitFor([&] { return latencies.size() >= 20; }, 60000))
            std::printf("loop: fewer than 20 loops within a minute\n");
        std::printf("loop, end of the sentence to the jump back (real player, %lld loops): median %.1f ms, worst %.1f ms "
                    "(aim about 80 ms; positions asked for every %lld ms)\n",
                    static_cast<long long>(latencies.size()), median(latencies), worst(latencies),
                    static_cast<long long>(VideoWatchPageState::kPositionReportMs));
        std::printf("loop reports: one every %.1f ms (median); from a report past the end to the first one back: median %.1f ms "
                    "(%lld times; the jump came before any report past the end the other times)\n",
                    median(reportGaps), median(reportToReport), static_cast<long long>(reportToReport.size()));
        // Releases the player, and with it the widget it gave (it has no parent here).
        state.close();
    }
    Platform::setMessenger(previous);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QV_TEST_RUN", "1");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QApplication app(argc, argv);
    qvtest::prepareProcess();
    positionSteps();
    loopLatency();
    return 0;
}
