/*
 * Shows the hub of word exercises: today's flashcards, a dictionary search and tiles leading to
 * the other pages. The page rebuilds its whole content on a change, taking the counts from the
 * server or from the local repository. The state object does the slow work, loading counts and
 * opening reviews and pages, and emits changed, which the page answers with a queued rebuild. Its
 * coroutines can outlast the page, so after a wait they check their guarded pointers before they
 * touch the state or the screen again.
 */
#include "vocab/words_hub_page.h"

#include "api/api_client.h"
#include "api/api_error.h"
#include "api/api_errors.h"
#include "state/app_state.h"
#include "core/user_profile.h"
#include "db/content_repository.h"
#include "state/pack_manager.h"
#include "lessons/lessons_pages.h"
#include "core/flashcard_prefs.h"
#include "quiz/quiz_pages.h"
#include "ui/learning/course_home/today_flashcards_card.h"
#include "ui/app_state_scope.h"
#include "ui/kit/elements.h"
#include "ui/kit/feature_views.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/json_values.h"
#include "vocab/dictionary_page.h"
#include "vocab/verb_list_page.h"
#include "vocab/verbs/verb_hub_page.h"
#include "vocab/vocab_hub_page.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kWordsHubColumn = 900;
// The two sources have separate limits: 30 is passed to the local query, while the server's list
// is cut to 50 after it arrives.
constexpr int kWordsHubTodayCards = 30;
constexpr int kWordsHubServerCards = 50;

// Takes the old content off the page at once but deletes it from the event loop, so code of its
// widgets that is still running can finish. Null is accepted, as on the first build.
void wordsHubDrop(QWidget *w)
{
    if (!w)
        return;
    w->hide();
    w->setParent(nullptr);
    w->deleteLater();
}

// Today's review, then the hub counts again.
QCoro::Task<void> wordsHubStartReview(QPointer<WordsHubPageState> state)
{
    co_await state->startTodayReview();
    // Reached after a finished review and also after an empty or failed one, since
    // startTodayReview() reports those by a toast and returns normally. The state may have gone
    // during the wait.
    if (state)
        Q_EMIT state->changed();
}

QString wordsHubLang()
{
    return learnLangCode(readAppState().currentLearnLang());
}

} // namespace

// A downloaded level is counted locally even when online. Without the download, being offline or
// signed out also leads to the local counts.
bool wordsHubServerMode(bool online, bool signedIn, bool levelDownloaded)
{
    return online && signedIn && !levelDownloaded;
}

// The new words already used up today: 20 per day with 15 left gives 5. More left than the daily
// number, such as 25 of 20, gives 0. The upper bound is raised to at least 0 because std::clamp
// needs its bounds in order.
qint64 wordsHubNewToday(const WordsHubStats &stats)
{
    return std::clamp<qint64>(stats.newPerDay - stats.newLeftToday, 0, qMax<qint64>(0, stats.newPerDay));
}

// ---- state

WordsHubPageState::WordsHubPageState(QWidget *screen, QObject *parent)
    : QObject(parent)
    , m_screen(screen)
{ }

// Returns true when the key, language and level, differs from the last one, and the caller must
// then load the counts. The old answer is forgotten at once, so one level never shows the counts
// of another. The same key gives false, which keeps the rebuild after an answer from sending the
// next request.
bool WordsHubPageState::takeKey(const QString &key)
{
    if (key == m_statsKey)
        return false;
    m_statsKey = key;
    m_stats.reset();
    return true;
}

// Level and key are taken by value because the coroutine goes on after its caller has returned.
// The key is compared again after the request, as takeKey() may have replaced it meanwhile.
QCoro::Task<void> WordsHubPageState::loadStats(QString level, QString key)
{
    QPointer<WordsHubPageState> self(this);
    std::optional<QJsonValue> answer;
    try {
        const ApiQuery query { { QStringLiteral("kind"), QStringLiteral("vocab") },
            { QStringLiteral("scope"), QStringLiteral("public") }, { QStringLiteral("level"), level } };
        answer = co_await ApiClient::instance().get(QStringLiteral("flashcard_stats"), query);
    } catch (...) {
        // Silent: the counts read 0 until the key changes.
    }
    // A late answer for an earlier language or level is dropped.
    if (!self || !m_screen || m_statsKey != key)
        co_return;
    if (answer) {
        applyStats(*answer);
        co_return;
    }
    // The key stays taken after a failure, so the rebuild caused by this signal does not ask
    // again.
    m_stats.reset();
    Q_EMIT changed();
}

void WordsHubPageState::applyStats(const QJsonValue &answer)
{
    const QJsonObject m = answer.toObject();
    WordsHubStats s;
    s.dueToday = asInt(m.value(QStringLiteral("due_today")));
    s.newLeftToday = asInt(m.value(QStringLiteral("new_left_today")));
    s.newPerDay = asInt(m.value(QStringLiteral("new_per_day")));
    m_stats = s;
    Q_EMIT changed();
}

// Local and server reviews both end here. fromServer is passed on as the deck's serverGraded, so
// it must match where the cards came from.
QCoro::Task<void> WordsHubPageState::openReview(QList<VocabWord> cards, bool fromServer)
{
    if (!m_screen)
        co_return;
    if (cards.isEmpty()) {
        showToast(m_screen, textFor(QStringLiteral("srs_today_empty")));
        co_return;
    }
    FlashcardDeck deck;
    deck.cards = cards;
    deck.title = m_reviewTitle.isEmpty() ? textFor(QStringLiteral("srs_today_title")) : m_reviewTitle;
    deck.serverGraded = fromServer;
    deck.cardStyle = flashcardStyle();
    co_await pushPage(m_screen, new FlashcardReviewPage(deck));
}

QCoro::Task<void> WordsHubPageState::startTodayReview()
{
    QPointer<WordsHubPageState> self(this);
    // Read once before the first wait, so the download check, the query and the cards all use one
    // level even if the user switches meanwhile.
    const QString level = readAppState().currentLevel();
    // Awaited here because openReview() reads flashcardStyle() when it fills the deck.
    co_await loadFlashcardPrefs();
    if (!self || !m_screen)
        co_return;
    m_reviewTitle = textFor(QStringLiteral("srs_today_title"));
    const bool downloaded = m_reads
                                .read(
                                    m_screen, [] { return PackManager::instance().downloadedLevels(); }, QStringList())
                                .contains(level);
    if (downloaded) {
        const ContentRepository::TodayWords today = m_reads.read(
            m_screen, [&level] { return ContentRepository::instance().dueWords(level, kWordsHubTodayCards); },
            ContentRepository::TodayWords());
        // Due words come before the fresh ones in the deck: 12 due and 5 fresh make 17 cards, the
        // due ones first.
        QList<VocabWord> cards = today.due;
        cards += today.fresh;
        co_await openReview(cards);
        co_return;
    }
    QList<VocabWord> cards;
    std::exception_ptr failure;
    try {
        const ApiQuery query { { QStringLiteral("mode"), QStringLiteral("today") },
            { QStringLiteral("scope"), QStringLiteral("public") }, { QStringLiteral("level"), level } };
        const ApiReply reply = co_await ApiClient::instance().getReply(QStringLiteral("vocab"), query);
        // The server's cards of the day only from the server itself: an old cached list would be
        // graded as if it were today's.
        if (reply.fromCache)
            throw ApiError::noConnection();
        for (const QJsonObject &card : asMapItems(reply.data.toObject().value(QStringLiteral("words"))))
            cards << VocabWord::fromCardJson(card, level);
    } catch (...) {
        // Kept for later, so that the check for a closed screen runs before a toast is shown on
        // it. The error thrown above for a cached reply arrives here too.
        failure = std::current_exception();
    }
    if (!self || !m_screen)
        co_return;
    // Tested before the cards are used: a failed load shows its error and not the message for an
    // empty day, and cards read before the failure are dropped.
    if (failure) {
        showToast(m_screen, errorText(failure), true);
        co_return;
    }
    // A shorter list passes unchanged: 70 cards become the first 50, 12 stay 12.
    co_await openReview(cards.mid(0, kWordsHubServerCards), true);
}

// Takes over the page it is given: without a screen to push it on, it deletes the page, which has
// no other owner. After the push has finished, changed makes the hub read its counts again.
QCoro::Task<void> WordsHubPageState::openPage(QWidget *page)
{
    QPointer<WordsHubPageState> self(this);
    if (!m_screen) {
        delete page;
        co_return;
    }
    co_await pushPage(m_screen, page);
    if (self)
        Q_EMIT changed();
}

// Looks for the topic whose slug is the language code plus "-grammar", such as "es-grammar", among
// the categories of the current level. Nothing is returned without a pack or a matching topic.
// buildTiles() asks once to decide on the tile and again when it is tapped.
std::optional<PracticeCategory> WordsHubPageState::grammarCategory()
{
    const bool anyPack = m_reads.read(
        m_screen, [] { return PackManager::instance().hasAnyPack(); }, false);
    if (!anyPack)
        return std::nullopt;
    const QString level = readAppState().currentLevel();
    const QString slug = wordsHubLang() + QStringLiteral("-grammar");
    const QList<PracticeCategory> topics = m_reads.read(
        m_screen, [&level] { return ContentRepository::instance().categoriesWithCounts(level, uiLanguageCode()); },
        QList<PracticeCategory>());
    for (const PracticeCategory &c : topics)
        if (c.slug == slug)
            return c;
    return std::nullopt;
}

// ---- page

WordsHubPage::WordsHubPage(QWidget *parent)
    : TitledPage(textFor(QStringLiteral("words_flashcards")), new QWidget, parent)
    , m_state(new WordsHubPageState(this, this))
{
    setObjectName(QStringLiteral("wordsHubPage"));
    m_box = new QVBoxLayout(body());
    m_box->setContentsMargins(0, 0, 0, 0);
    // Signals queue a rebuild and do not run it directly, since one may be emitted from a callback
    // of a widget that the rebuild would remove.
    connect(m_state, &WordsHubPageState::changed, this, &WordsHubPage::scheduleRebuild);
    appStateOf(this, [this] { scheduleRebuild(); });
    connect(&UiLanguageState::instance(), &UiLanguageState::changed, this, &WordsHubPage::scheduleRebuild);
    // Called directly, so the page has its content as soon as it is constructed.
    rebuild();
}

void WordsHubPage::showEvent(QShowEvent *e)
{
    // One bar on screen: the shell's top bar for a tab, this page's own when pushed.
    setAppBarVisible(!kit::insideBarScope(this));
    TitledPage::showEvent(e);
    // On screen again: the local counts may have changed elsewhere.
    if (m_builds > 0)
        scheduleRebuild();
}

// Joins several changes into one rebuild: three signals before control returns to the event loop
// queue a single one.
void WordsHubPage::scheduleRebuild()
{
    if (m_queued)
        return;
    m_queued = true;
    QTimer::singleShot(0, this, [this] {
        // rebuild() clears the flag, so a timer still pending after a direct rebuild does nothing.
        if (m_queued)
            rebuild();
    });
}

QList<WordsHubTile *> WordsHubPage::tiles() const
{
    return m_content ? m_content->findChildren<WordsHubTile *>() : QList<WordsHubTile *>();
}

QStringList WordsHubPage::tileTitles() const
{
    return m_tileTitles;
}

void WordsHubPage::submitSearch()
{
    if (!m_search)
        return;
    const QString text = m_search->edit()->text().trimmed();
    if (text.isEmpty())
        return;
    // Cleared before the page opens, because rebuild() carries the typed text over and would
    // otherwise bring the finished search back.
    m_search->edit()->clear();
    // The coroutine starts at once and runs on after the task object goes out of scope.
    auto run = m_state->openPage(new DictionaryPage(text));
}

// Works in a fixed order: gather the counts, remember scroll position, typed text and focus from
// the old content, drop it, build the new one and put those three back.
void WordsHubPage::rebuild()
{
    // Cleared first, so a change signalled during the build queues another one.
    m_queued = false;
    ++m_builds;
    appBar()->setTitle(textFor(QStringLiteral("words_flashcards")));
    const AppState &app = readAppState();
    WordsHubPageState *s = m_state;
    const QString level = app.currentLevel();
    const QString lang = learnLangCode(app.currentLearnLang());
    const QStringList downloaded = s->reads().read(
        this, [] { return PackManager::instance().downloadedLevels(); }, QStringList());
    const bool levelDownloaded = downloaded.contains(level);
    WordsHubCounts c;
    c.serverMode = wordsHubServerMode(app.online(), app.isSignedIn(), levelDownloaded);
    if (c.serverMode) {
        const QString key = lang + QLatin1Char(':') + level;
        // True just for a new language or level, so repeated builds for the same one reuse the
        // answer or go on waiting for it.
        if (s->takeKey(key)) {
            QPointer<WordsHubPageState> state(s);
            // Left to the event loop so that the request starts after this build is done.
            QTimer::singleShot(0, s, [state, level, key] {
                if (state)
                    auto run = state->loadStats(level, key);
            });
        }
        // Until an answer is there, the counts keep the defaults of WordsHubCounts.
        if (s->stats()) {
            c.due = s->stats()->dueToday;
            c.newToday = wordsHubNewToday(*s->stats());
            c.newPerDay = s->stats()->newPerDay;
        }
    } else {
        ContentRepository &repo = ContentRepository::instance();
        // The three local counts have different conditions: due needs the current level
        // downloaded, newToday needs any pack at all, and newPerDay is read in either case.
        if (levelDownloaded)
            c.due = s->reads().read(
                this, [&] { return qint64(repo.dueWordsCount()); }, qint64(0));
        const bool anyPack = s->reads().read(
            this, [] { return PackManager::instance().hasAnyPack(); }, false);
        if (anyPack)
            c.newToday = s->reads().read(
                this, [&] { return qint64(repo.newWordsToday()); }, qint64(0));
        c.newPerDay = s->reads().read(
            this, [&] { return qint64(repo.newWordsPerDay()); }, qint64(0));
    }
    m_counts = c;

    // Has to be read before the old content is dropped; on the first build there is none, and the
    // position is 0.
    const int scrolled = m_content && qobject_cast<QScrollArea *>(m_content)
        ? static_cast<QScrollArea *>(m_content)->verticalScrollBar()->value()
        : 0;
    const QString typed = m_search ? m_search->edit()->text() : QString();
    const bool searchFocused = m_search && m_search->edit()->hasFocus();
    wordsHubDrop(m_content);
    m_content = nullptr;
    // The card and the search field are children of the dropped content, so their pointers must
    // not outlive it.
    m_today = nullptr;
    m_search = nullptr;
    QPointer<WordsHubPage> self(this);

    auto *column = new QWidget;
    column->setMaximumWidth(kWordsHubColumn);
    auto *col = new QVBoxLayout(column);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(14);
    // The last callback only queues a rebuild, as the level bar is itself part of the content that
    // a rebuild removes.
    col->addWidget(new PracticeLevelBar(
        app.allowedLevels(app.currentLearnLang()), level,
        [](const QString &chosen) { AppState::instance().setCurrentLevel(chosen); },
        [self] {
            if (self)
                self->scheduleRebuild();
        }));
    QPointer<WordsHubPageState> state(s);
    // Both callbacks hold a guarded pointer to the state: one starts today's review, the other
    // opens the vocabulary hub.
    m_today = new TodayFlashcardsCard(
        c.shownDue(), c.moreWaiting(), c.newToday, c.newPerDay,
        [state] {
            if (state)
                auto run = wordsHubStartReview(state);
        },
        [state] {
            if (state)
                auto run = state->openPage(new VocabHubPage);
        });
    m_today->setObjectName(QStringLiteral("wordsHubToday"));
    col->addWidget(m_today);

    m_search = new SearchField(textFor(QStringLiteral("dict_ph_") + lang), {});
    m_search->setObjectName(QStringLiteral("wordsHubSearch"));
    m_search->edit()->setText(typed);
    // submitSearch() reads m_search when Enter is pressed, so it works on the field of the latest
    // build.
    connect(m_search->edit(), &QLineEdit::returnPressed, this, &WordsHubPage::submitSearch);
    col->addWidget(m_search);
    col->addWidget(buildTiles());
    col->addStretch(1);

    QScrollArea *scroll = centredScrollColumn(column, 16, 12, 16, 28);
    scroll->setObjectName(QStringLiteral("wordsHubScroll"));
    m_content = scroll;
    m_box->addWidget(m_content);
    // On a page already visible, a newly added child is not visible at once; it is shown here
    // before the focus is given back.
    m_content->show();
    if (searchFocused)
        m_search->edit()->setFocus();
    // A new scroll bar has no range until the content is laid out, and a value set now would be
    // cut to 0. The position is therefore set at the first range above 0, limited to it: 400 stays
    // 400 with a maximum of 600 but becomes 250 with a maximum of 250.
    if (scrolled > 0) {
        QScrollBar *bar = scroll->verticalScrollBar();
        // Serves as the connection's context, so deleting it ends the connection after the
        // position is restored. As a child of the bar it also goes when the bar does.
        auto *once = new QObject(bar);
        connect(bar, &QScrollBar::rangeChanged, once, [bar, scrolled, once](int, int max) {
            if (max > 0) {
                bar->setValue(qMin(scrolled, max));
                once->deleteLater();
            }
        });
    }
}

// Adds the tiles in display order and records their titles in the same order for tileTitles().
// Which tiles and target pages appear depends on the language being learned.
QWidget *WordsHubPage::buildTiles()
{
    const Palette &pal = appPalette();
    const AppState &app = readAppState();
    const LearnLang learn = app.currentLearnLang();
    const QString lang = learnLangCode(learn);
    QPointer<WordsHubPageState> state(m_state);
    // Wraps a page factory so that the page is created at the tap and not at each rebuild. A
    // factory that returns null opens nothing.
    const auto open = [state](std::function<QWidget *()> make) {
        return [state, make] {
            if (!state)
                return;
            if (QWidget *page = make())
                auto run = state->openPage(page);
        };
    };
    QList<WordsHubTile *> tiles;
    m_tileTitles.clear();
    const auto add = [&](const QString &icon, const QColor &colour, const QString &title, const QString &subtitle,
                         std::function<void()> onTap, const QString &name) {
        auto *tile = new WordsHubTile(icon, colour, title, subtitle, std::move(onTap));
        tile->setObjectName(name);
        tiles << tile;
        m_tileTitles << title;
    };
    add(QStringLiteral("style"), pal.accent, textFor(QStringLiteral("words_flashcards")),
        textFor(QStringLiteral("words_flashcards_sub")), open([] { return new VocabHubPage; }),
        QStringLiteral("wordsHubTileVocab"));
    // A language with the grammar hub opens that hub; another gets this tile only if a downloaded
    // pack holds its grammar topic, and otherwise has no grammar tile. Both forms share one object
    // name, so code looking the tile up need not know which it is.
    if (featureAvailable(learn, LangFeature::grammarHub)) {
        add(QStringLiteral("account_tree"), pal.accent2, textFor(QStringLiteral("words_grammar")),
            textFor(QStringLiteral("words_grammar_sub")), open([] { return new GrammarPage; }),
            QStringLiteral("wordsHubTileGrammar"));
    } else if (m_state->grammarCategory()) {
        add(QStringLiteral("account_tree"), pal.accent2, textFor(QStringLiteral("words_grammar")),
            textFor(QStringLiteral("words_grammar_lang_sub")), open([state]() -> QWidget * {
                // Found again at the tap: a pack swapped meanwhile may have taken it away.
                const std::optional<PracticeCategory> category = state ? state->grammarCategory() : std::nullopt;
                // The topic has gone since the tile was built, so the tap does nothing.
                if (!category)
                    return nullptr;
                return new TopicSubcategoriesPage(*category, readAppState().currentLevel());
            }),
            QStringLiteral("wordsHubTileGrammar"));
    }
    // This tile is present for every language; the feature only chooses its texts and whether it
    // opens the verb hub or the plain verb list.
    const bool verbs = featureAvailable(learn, LangFeature::verbs);
    add(QStringLiteral("bolt"), pal.streak,
        textFor(verbs ? QStringLiteral("words_verbs") : QStringLiteral("words_verbs_lang")),
        textFor(verbs ? QStringLiteral("words_verbs_sub") : QStringLiteral("words_verbs_lang_sub")),
        verbs ? open([] { return new VerbHubPage; }) : open([] { return new VerbListPage; }),
        QStringLiteral("wordsHubTileVerbs"));
    add(QStringLiteral("search"), pal.success, textFor(QStringLiteral("words_dictionary")),
        textFor(QStringLiteral("dict_sub_") + lang), open([] { return new DictionaryPage; }),
        QStringLiteral("wordsHubTileDictionary"));

    // Two to a row, both of a row as high as the higher one; a single tile leaves half empty.
    auto *grid = new QWidget;
    grid->setObjectName(QStringLiteral("wordsHubTiles"));
    auto *layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    // Fills row by row: index 3 goes to row 1, column 1. With three tiles the last one is at row
    // 1, column 0.
    for (int i = 0; i < tiles.size(); ++i)
        layout->addWidget(tiles.at(i), i / 2, i % 2);
    // Equal stretch shares the spare width evenly between the two columns, whatever the length of
    // their texts.
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
    return grid;
}
