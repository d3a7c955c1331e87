#pragma once

// The word of the day's fixture: a German database, a fake server playing the puzzles, an app
// state that starts as a guest, and a shown window in English with a page stack.

#include "db/sync_fixture.h"
#include "state/app_state.h"
#include "support/fake_word_of_day.h"
#include "support/task_wait.h"
#include "support/widget_steps.h"
#include "ui/kit/elements.h"
#include "ui/kit/navigator.h"
#include "ui/kit/overlays.h"
#include "ui/ui_language.h"
#include "vocab/word_of_day_page.h"
#include "vocab/word_of_day_views.h"

#include <QCoreApplication>
#include <QPointer>
#include <QVBoxLayout>

namespace wotdtest {

using Reply = qvtest::FakeApiServer::Reply;
using Puzzle = qvtest::FakeWordOfDay::Puzzle;

inline Puzzle hausPuzzle()
{
    Puzzle p;
    p.id = 5;
    p.word = QStringLiteral("Haus");
    p.hint = QStringLiteral("Man wohnt darin.");
    p.solvedCount = 17;
    p.reveal = QJsonObject { { "article", "das" }, { "word_de", "Haus" }, { "translation_en", "house" },
        { "translation_fa", QString::fromUtf8("خانه") }, { "pronunciation", "[haʊ̯s]" },
        { "example_de", QString::fromUtf8("Das Haus ist groß.") }, { "example_en", "The house is big." },
        { "example_fa", QString::fromUtf8("خانه بزرگ است.") }, { "explanation_de", "Ein Gebäude zum Wohnen" } };
    return p;
}

struct WotdFixture : synctest::ServerDb {
    WotdFixture()
        : wotd(server)
    {
        AppState::resetInstance();
        setUiLanguageCode(QStringLiteral("en"));
        installKitToastPresenter();
        ApiClient::instance().setToken(std::nullopt);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        navigator = new Navigator(&window);
        layout->addWidget(navigator);
        navigator->setHome(new QWidget);
        window.resize(800, 900);
        window.show();
    }
    ~WotdFixture()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppState::resetInstance();
        setUiLanguageCode(QStringLiteral("en"));
    }
    void signIn()
    {
        ApiClient::instance().setToken(QStringLiteral("tok"));
        AppState::instance().setUserAndNotify(QJsonObject { { "id", 7 }, { "level", "A1" }, { "learn_lang", "de" } });
    }
    // Pushes the puzzle's page and waits until it shows the first state.
    WordOfDayPage *open(std::optional<int> id = std::nullopt)
    {
        auto *page = new WordOfDayPage(id);
        page->state()->setTickInterval(3600 * 1000);
        navigator->push(page);
        if (!QTest::qWaitFor([page] { return page->state()->puzzle() || page->state()->loadError(); }, 10000)) {
            QTest::qFail("the puzzle did not load", __FILE__, __LINE__);
            return page;
        }
        if (!QTest::qWaitFor(
                [page] {
                    return page->shownPhase() != QLatin1String("loading") && page->content()
                        && page->content()->isVisible();
                }))
            QTest::qFail("the loaded puzzle was not shown", __FILE__, __LINE__);
        return page;
    }
    static WotdKeyboard *keyboard(WordOfDayPage *page) { return qvtest::shown<WotdKeyboard>(page); }
    // Taps a key and waits for the answer to the guess.
    bool guess(WordOfDayPage *page, const QString &letter)
    {
        // The keyboard of the page as it stands once its last change is drawn (on a loaded
        // machine the rebuild after the load or the previous guess can still be queued).
        WotdKeyboard *board = nullptr;
        WotdKey *key = nullptr;
        if (!QTest::qWaitFor(
                [&] {
                    board = page->rebuildPending() ? nullptr : keyboard(page);
                    key = board ? board->key(letter) : nullptr;
                    return key && key->isEnabled();
                },
                10000))
            return false;
        const int before = server.count(QStringLiteral("word_of_day_guess"));
        // Watched by a guarded pointer: the keyboard drawn after the answer may take the old
        // one's address, so comparing addresses could wait for good.
        const QPointer<WotdKeyboard> old(board);
        qvtest::tap(key);
        return QTest::qWaitFor(
            [&] {
                return server.count(QStringLiteral("word_of_day_guess")) > before && !page->state()->busy()
                    && !page->rebuildPending() && page->content() && page->content()->isVisible() && !old;
            },
            10000);
    }
    QStringList toasts() const
    {
        QStringList out;
        for (Toast *t : window.findChildren<Toast *>())
            out << t->message();
        return out;
    }
    qvtest::FakeWordOfDay wotd;
    QWidget window;
    Navigator *navigator = nullptr;
};

} // namespace wotdtest
