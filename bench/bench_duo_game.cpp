// Times the Duo game page where it works at every poll: one rebuild of the whole page (1280 × 800)
// from a reply of 25 words, 40 moves and 100 chat messages with the chat open, laid out and
// drawn once. Prints the median and the best.
#include "api/api_client.h"
#include "core/app_paths.h"
#include "core/pref_store.h"
#include "duels/duo_game_page.h"
#include "duels/duo_game_state.h"
#include "ui/app_fonts.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonArray>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <functional>
#include <vector>

namespace {

// Returns the median first and the shortest time second, both in milliseconds. The step gets the
// raw loop index, so with 60 runs it sees 0 to 64. At least one run is needed, since an empty list
// has no middle or front element.
std::pair<double, double> measure(int runs, const std::function<void(int)> &step)
{
    std::vector<qint64> ns;
    for (int r = 0; r < runs + 5; ++r) {
        QElapsedTimer t;
        t.start();
        step(r);
        // The first five passes are warm-up: they run in full but leave no figure.
        if (r >= 5)
            ns.push_back(t.nsecsElapsed());
    }
    std::sort(ns.begin(), ns.end());
    // With an even count this takes the upper of the two middle values: index 30 of 60.
    return {double(ns[ns.size() / 2]) / 1e6, double(ns.front()) / 1e6};
}

// Only agents_found and elapsed depend on the round, so successive replies differ while the amount
// of content stays the same.
QJsonObject pollReply(int round)
{
    QJsonArray words, log, chat;
    for (int i = 0; i < 25; ++i)
        words.append(QJsonObject {{"w", QStringLiteral("Wort%1").arg(i)}, {"a", "der"}, {"fa", "واژه"}, {"en", "word"}});
    // Both picks wrap at 25 to stay within the word list: move 20 picks cells 20 and 2.
    for (int m = 0; m < 40; ++m)
        log.append(QJsonObject {{"by", 1 + m % 2}, {"clue", "Hinweis"}, {"num", 2},
            {"picks", QJsonArray {QJsonObject {{"cell", m % 25}, {"r", "g"}}, QJsonObject {{"cell", (m + 7) % 25}, {"r", "n"}}}}});
    for (int c = 0; c < 100; ++c)
        chat.append(QJsonObject {{"user_id", c % 2 ? 42 : 9}, {"body", QStringLiteral("Nachricht %1 von vielen").arg(c)}});
    // One character per word: seven g, then one x, then seventeen n.
    QString key(25, 'n');
    for (int i = 0; i < 7; ++i)
        key[i] = 'g';
    key[7] = 'x';
    return QJsonObject {{"id", 77}, {"phase", "guess"}, {"me", 1}, {"giver", 2}, {"my_turn_to_guess", true},
        {"partner", QJsonObject {{"id", 9}, {"name", "Reza"}}}, {"words", words}, {"found", QString(25, '0')}, {"my_key", key},
        {"my_neutral", QString(25, '0')}, {"clue", QJsonObject {{"word", "Wetter"}, {"num", 2}}}, {"guesses_left", 2},
        {"guessed_now", 1}, {"clue_max", 9}, {"agents_found", round % 14}, {"agents_total", 14}, {"tokens_left", 9},
        {"deadline_in", 600}, {"elapsed", 100 + round}, {"chat", chat}, {"log", log}};
}

} // namespace

int main(int argc, char **argv)
{
    // The platform is read when the application object is made, so it has to be set before; a
    // value from the caller wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppFonts::load();
    // Declared before the page, so the folder is removed only after the page is destroyed.
    QTemporaryDir support;
    AppPaths::setSupportDir(support.path());
    PrefStore::instance().setBool(QStringLiteral("duo_tut_seen"), true);
    setThemeBrightness(ThemeBrightness::dark);
    setUiLanguageCode(QStringLiteral("fa"));
    // Nothing answers: the page's own read fails at once and changes nothing.
    ApiClient::instance().setBaseUrl(QStringLiteral("http://127.0.0.1:1/api"));
    DuoGamePageState::setIntervals(std::chrono::hours(1), std::chrono::hours(1));

    DuoGamePage page(77);
    page.resize(1280, 800);
    page.state()->applyState(pollReply(0));
    page.state()->chatOpen = true;
    page.show();
    QCoreApplication::processEvents();
    QImage frame(1280, 800, QImage::Format_ARGB32_Premultiplied);
    // Round 0 is already applied, so the timed rounds start one higher. The image is reused, which
    // keeps its allocation out of the figures.
    const auto t = measure(60, [&](int r) {
        page.state()->applyState(pollReply(r + 1));
        // No event loop runs between passes, so deferred deletions and pending layouts are
        // delivered by hand, inside the timed step and before the drawing.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QPainter p(&frame);
        page.render(&p);
    });
    QTextStream(stdout) << "duo game page rebuild from one poll reply (25 words, 40 moves, 100 messages, 1280x800): median "
                        << QString::number(t.first, 'f', 2) << " ms, best " << QString::number(t.second, 'f', 2) << " ms\n";
    return 0;
}
