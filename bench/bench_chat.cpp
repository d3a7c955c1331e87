// Times the chat where it grows: a 1,000-message thread opened (load to first frame), its thumb
// dragged to the top (the oldest entries built there) and read down a screen at a time (each step
// one frame), and a 300-conversation list rebuilt from a load and filtered by a chip and by the
// search. A local HTTP server plays the chat server. Prints medians in milliseconds.
//   QT_QPA_PLATFORM=offscreen build/bench/bench_chat [messages=1000] [conversations=300]
#include "bench_timing.h"
#include "api/api_client.h"
#include "api/api_errors.h"
#include "core/app_lifecycle.h"
#include "state/app_state.h"
#include "core/clock.h"
#include "social/chat_list_view.h"
#include "social/chat_page_state.h"
#include "social/social_pages.h"
#include "ui/app_fonts.h"
#include "ui/kit/overlays.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHttpServer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QScrollArea>
#include <QScrollBar>
#include <QTcpServer>
#include <QTest>
#include <QTextStream>
#include <algorithm>
#include <vector>

namespace {

void report(const QString &what, double ms)
{
    QTextStream(stdout) << what << ": median " << QString::number(ms, 'f', 2) << " ms\n";
}

QString serverTime(const QDateTime &t) { return t.toOffsetFromUtc(12600).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

QJsonObject envelope(const QJsonValue &data) { return QJsonObject{{"success", true}, {"data", data}}; }

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppFonts::load();
    setUiLanguageCode(QStringLiteral("fa"));
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    AppLifecycle::instance().setState(AppLifecycle::State::paused); // no polls while measuring
    const int messageCount = std::max(1, argc > 1 ? QByteArray(argv[1]).toInt() : 1000);
    const int conversationCount = std::max(1, argc > 2 ? QByteArray(argv[2]).toInt() : 300);
    const QDateTime now(QDate(2026, 3, 10), QTime(12, 0), Qt::LocalTime);
    Clock::setSource([now] { return now; });

    QJsonArray messages;
    for (int i = 0; i < messageCount; ++i) {
        messages.append(QJsonObject{{"id", i + 1}, {"from_user_id", i % 3 ? 9 : 5},
                                    {"body", i % 2 ? QStringLiteral("سلام، امروز تمرین داریم؟ شماره %1").arg(i)
                                                   : QStringLiteral("Ja, um %1 Uhr treffen wir uns.").arg(i % 24)},
                                    {"created_at", serverTime(now.addSecs(-qint64(messageCount - i) * 900))}});
    }
    QJsonArray conversations;
    for (int i = 0; i < conversationCount; ++i) {
        conversations.append(QJsonObject{{"other", QJsonObject{{"id", 100 + i}, {"name", QStringLiteral("کاربر %1").arg(i)}}},
                                         {"unread_count", i % 4}, {"last_message", QStringLiteral("Bis morgen %1").arg(i)},
                                         {"last_at", serverTime(now.addSecs(-qint64(i) * 4000))}, {"pinned", i < 3},
                                         {"last_message_from_match", i % 5 == 0}});
    }
    // The answers are written out once: the server plays one on another machine, so turning the
    // thread into JSON is none of the app's time (it ran on the app's thread here, inside the
    // timed open, and grew with the thread).
    const QByteArray threadAnswer = QJsonDocument(envelope(QJsonObject{{"messages", messages},
                                                                       {"other", QJsonObject{{"id", 9}, {"name", "Reza"}}}}))
                                        .toJson(QJsonDocument::Compact);
    const QByteArray listAnswer = QJsonDocument(envelope(conversations)).toJson(QJsonDocument::Compact);
    QHttpServer server;
    server.route("/api/chat_messages.php", [&] { return QHttpServerResponse("application/json", threadAnswer); });
    server.route("/api/chat_conversations.php", [&] { return QHttpServerResponse("application/json", listAnswer); });
    const quint16 port = server.listen(QHostAddress::LocalHost, 0);
    if (!port)
        return 1;
    ApiClient::instance().setBaseUrl(QStringLiteral("http://127.0.0.1:%1/api").arg(port));
    ApiClient::instance().setToken(QStringLiteral("tok"));
    AppState::instance().setUserAndNotify(QJsonObject{{"id", 5}, {"name", "Sara"}});

    std::vector<double> open, shown, scroll, steps;
    for (int run = 0; run < 7; ++run) {
        QWidget window;
        window.resize(760, 900);
        PageStack stack(new QWidget, &window);
        stack.resize(760, 900);
        window.show();
        QElapsedTimer t;
        t.start();
        auto *page = new ChatPage(9, QStringLiteral("Reza"));
        stack.push(page);
        while (!page->state()->loaded()) {
            if (page->state()->error()) {
                QTextStream(stderr) << "thread load failed: " << errorText(page->state()->error()) << "\n";
                return 1;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        const qint64 answered = t.nsecsElapsed();
        QCoreApplication::processEvents();
        window.grab();
        open.push_back(t.nsecsElapsed() / 1e6);
        // The page's own part: from the server's answer (the fetch waits on the network thread) to the frame.
        shown.push_back((t.nsecsElapsed() - answered) / 1e6);
        QScrollBar *bar = page->threadScroll()->verticalScrollBar();
        // The learner drags the thumb to the top: the oldest message comes into view.
        t.restart();
        bar->setValue(0);
        QCoreApplication::processEvents();
        window.grab();
        if (!page->isBuilt(0)) {
            QTextStream(stderr) << "the oldest entry is not built at the top\n";
            return 1;
        }
        scroll.push_back(t.nsecsElapsed() / 1e6);
        // Then reads down again a screen at a time, each step one frame.
        for (int guard = 0; bar->value() < bar->maximum() && guard < messageCount + 400; ++guard) {
            t.restart();
            bar->setValue(bar->value() + bar->pageStep());
            QCoreApplication::processEvents();
            window.grab();
            steps.push_back(t.nsecsElapsed() / 1e6);
        }
        if (!page->isBuilt(messageCount - 1)) {
            QTextStream(stderr) << "the newest entry is not built at the bottom\n";
            return 1;
        }
    }
    const QString thread = QStringLiteral("thread of %1").arg(messageCount);
    report(thread + QStringLiteral(": open to first frame"), bench::medianOf(open));
    report(thread + QStringLiteral(": from the answer to the first frame"), bench::medianOf(shown));
    report(thread + QStringLiteral(": dragged to the top"), bench::medianOf(scroll));
    QTextStream(stdout) << thread << ": a screen down, each step: median " << QString::number(bench::medianOf(steps), 'f', 2)
                        << " ms, worst " << QString::number(*std::max_element(steps.begin(), steps.end()), 'f', 2) << " ms\n";

    std::vector<double> rebuild, chip, search;
    for (int run = 0; run < 7; ++run) {
        QWidget window;
        window.resize(760, 900);
        auto *list = new ChatListView(&window);
        list->resize(760, 900);
        window.show();
        while (!list->state()->conversations()) {
            if (list->state()->error()) {
                QTextStream(stderr) << "list load failed: " << errorText(list->state()->error()) << "\n";
                return 1;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        QElapsedTimer t;
        t.start();
        QTest::qWait(0);
        Q_EMIT list->state()->changed();
        QCoreApplication::processEvents();
        window.grab();
        rebuild.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        list->state()->setFilter(QStringLiteral("unread"));
        QCoreApplication::processEvents();
        window.grab();
        chip.push_back(t.nsecsElapsed() / 1e6);
        list->state()->setFilter(QStringLiteral("all"));
        t.restart();
        list->state()->onSearchChanged(QStringLiteral("1"));
        QCoreApplication::processEvents();
        window.grab();
        search.push_back(t.nsecsElapsed() / 1e6);
    }
    const QString list = QStringLiteral("list of %1").arg(conversationCount);
    report(list + QStringLiteral(": rebuilt"), bench::medianOf(rebuild));
    report(list + QStringLiteral(": chip filter"), bench::medianOf(chip));
    report(list + QStringLiteral(": search filter"), bench::medianOf(search));
    return 0;
}
