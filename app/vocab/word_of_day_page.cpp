/*
 * Fetches a word puzzle's state from the server, sends guessed letters to it and draws the screen
 * that goes with the state. The server's answer is the single source of truth: each accepted
 * answer replaces the held JSON object whole, and the getters read from it on demand. A state
 * change is signalled, the page collects the signals and rebuilds its content on the next event
 * loop turn, and taps in the new content call back into the state object. Network calls are
 * coroutines that may outlast the screen, so after each wait they check that their object still
 * exists and that their answer is still current.
 */
#include "vocab/word_of_day_page.h"

#include "api/api_client.h"
#include "api/api_errors.h"
#include "core/clock.h"
#include "core/ui_language_state.h"
#include "core/user_profile.h"
#include "db/content_repository.h"
#include "db/local_db.h"
#include "games/games_pages.h"
#include "pet_screens/pet_screens_pages.h"
#include "state/app_state.h"
#include "ui/kit/app_button.h"
#include "ui/kit/avatars.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/kit/press_controls.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"
#include "vocab/word_of_day_views.h"

#include <QAbstractButton>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <stdexcept>

namespace {

// The language the user is learning now, which can differ from the puzzle's own language as lang()
// gives it.
QString wotdLearnCode()
{
    return learnLangCode(AppState::instance().currentLearnLang());
}

// A guest is a session without an API token. Guests keep their guessed letters in the local
// database and send them along with each request.
bool wotdIsGuest()
{
    return !ApiClient::instance().hasToken();
}

// Only a JSON boolean true counts. The number 1, the text "true", null and a missing key all give
// false, so a malformed flag never marks a puzzle as solved or as today's.
bool wotdExactlyTrue(const QJsonObject &o, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isBool() && v.toBool();
}

// Null and missing keys become an empty string, so callers need just one isEmpty() test for
// optional fields.
QString wotdField(const QJsonObject &o, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isNull() || v.isUndefined() ? QString() : asText(v);
}

// Throws when the answer is not an object or has no "state" object. Both callers run it inside the
// try block of their request, so a malformed answer takes the same path as a failed call.
QJsonObject wotdStateOf(const QJsonValue &data)
{
    const QJsonValue state = data.toObject().value(QLatin1String("state"));
    if (!state.isObject())
        throw std::runtime_error("word of the day: the answer holds no state");
    return state.toObject();
}

// Plain text is forced because QLabel otherwise detects markup by itself; a server text such as
// "<b>" is then shown as written.
QLabel *wotdLabel(const QString &text, qreal size, int weight, const QColor &colour)
{
    QLabel *l = kit::label(text, size, weight, colour);
    l->setTextFormat(Qt::PlainText);
    return l;
}

} // namespace

// ---- state

WordOfDayPageState::WordOfDayPageState(std::optional<int> puzzleId, QObject *parent)
    : QObject(parent)
    , m_puzzleId(puzzleId)
    , m_ticker(new QTimer(this))
{
    // The timer is only configured here. updateCounter() starts it once an accepted state shows a
    // game in progress.
    m_ticker->setInterval(1000);
    connect(m_ticker, &QTimer::timeout, this, &WordOfDayPageState::tick);
}

bool WordOfDayPageState::isToday() const
{
    return m_puzzle && wotdExactlyTrue(*m_puzzle, "is_today");
}

bool WordOfDayPageState::solved() const
{
    return m_puzzle && wotdExactlyTrue(*m_puzzle, "solved");
}

// A puzzle of an earlier day is not playable even when unsolved; the page then shows the finished
// view. Without a puzzle both parts are false.
bool WordOfDayPageState::playing() const
{
    return isToday() && !solved();
}

QJsonArray WordOfDayPageState::pattern() const
{
    return m_puzzle ? m_puzzle->value(QLatin1String("reveal_pattern")).toArray() : QJsonArray();
}

QJsonArray WordOfDayPageState::guessedLetters() const
{
    return m_puzzle ? m_puzzle->value(QLatin1String("guessed_letters")).toArray() : QJsonArray();
}

int WordOfDayPageState::mistakes() const
{
    return m_puzzle ? int(asInt(m_puzzle->value(QLatin1String("fehler_count")))) : 0;
}

// None means that the server sent no time, which differs from a time of 0 seconds.
std::optional<int> WordOfDayPageState::solveSeconds() const
{
    if (!m_puzzle)
        return std::nullopt;
    const QJsonValue v = m_puzzle->value(QLatin1String("solve_seconds"));
    if (v.isNull() || v.isUndefined())
        return std::nullopt;
    return int(asInt(v));
}

// Trimmed, so a hint made of blanks counts as no hint and the page offers no button for it.
QString WordOfDayPageState::hint() const
{
    return m_puzzle ? wotdField(*m_puzzle, "hint").trimmed() : QString();
}

// Decides which alphabet the keyboard shows and whether the article is spoken with the word. Falls
// back to "de" before the first answer and when the field is empty.
QString WordOfDayPageState::lang() const
{
    const QString code = m_puzzle ? wotdField(*m_puzzle, "lang") : QString();
    return code.isEmpty() ? QStringLiteral("de") : code;
}

// The solution's fields, or none as long as the server sends no object for them. The page builds
// the word card only when there is a value.
std::optional<QJsonObject> WordOfDayPageState::reveal() const
{
    if (!m_puzzle)
        return std::nullopt;
    const QJsonValue v = m_puzzle->value(QLatin1String("reveal"));
    if (!v.isObject())
        return std::nullopt;
    return v.toObject();
}

bool WordOfDayPageState::tickerRunning() const
{
    return m_ticker->isActive();
}

// Changes how often the counter is looked at, not what it shows, since tick() computes the seconds
// from the clock.
void WordOfDayPageState::setTickInterval(int ms)
{
    m_ticker->setInterval(ms);
}

void WordOfDayPageState::tick()
{
    // A cancelled counter keeps its last value.
    if (m_stopped || !m_counterStart || !m_ticker->isActive())
        return;
    // Measured from the start time instead of counting ticks, so late or skipped ticks do not add
    // up to an error. A clock set back gives 0 rather than a negative time.
    const int elapsed = int(qMax<qint64>(0, m_counterStart->secsTo(Clock::now())));
    // Each signal rebuilds the page's content, so a tick within the same whole second stays quiet:
    // at 3.0 s and again at 3.4 s the value is 3, and the second tick ends here.
    if (elapsed == m_elapsed)
        return;
    m_elapsed = elapsed;
    Q_EMIT changed();
}

// Final for this object: the flag also keeps updateCounter() from starting the timer again when a
// request is answered later.
void WordOfDayPageState::stop()
{
    m_stopped = true;
    m_ticker->stop();
}

void WordOfDayPageState::showHint()
{
    if (m_hintShown)
        return;
    m_hintShown = true;
    Q_EMIT changed();
}

void WordOfDayPageState::setSort(const QString &sort)
{
    if (sort == m_sort)
        return;
    m_sort = sort;
    // Signalled before the request so that the switch moves at once; the old rows stay until the
    // new ones arrive. The coroutine runs on after its task handle goes out of scope.
    Q_EMIT changed();
    auto reload = loadLeaderboard();
}

// The one way in for a server state. It does not signal, so callers emit changed() themselves once
// their other fields are set too.
void WordOfDayPageState::takeState(const QJsonObject &state)
{
    m_puzzle = state;
    updateCounter();
}

void WordOfDayPageState::updateCounter()
{
    // The counter runs from the first guessed letter, not from the opening of the page. A puzzle
    // loaded with letters already guessed starts counting at that load, from 0.
    if (!m_stopped && playing() && !guessedLetters().isEmpty()) {
        // Starting a running QTimer restarts its interval, so without this return quick guesses
        // would keep pushing the next tick back.
        if (m_ticker->isActive())
            return;
        // Set once and then kept, so a timer that was stopped and started again still counts from
        // the first start.
        if (!m_counterStart)
            m_counterStart = Clock::now();
        m_ticker->start();
        return;
    }
    m_ticker->stop();
}

QCoro::Task<void> WordOfDayPageState::load()
{
    QPointer<WordOfDayPageState> self(this);
    m_loadError = nullptr;
    // Numbers the requests so that only the latest may write its result. With two loads under way
    // as 1 and 2, the answer to 1 finds m_loadSeq at 2 and is dropped. guess() raises the number
    // as well.
    const quint64 seq = ++m_loadSeq;
    Q_EMIT changed();
    ApiQuery query;
    // Without an id the query names no puzzle; the page is then opened for whichever one the
    // server answers with.
    if (m_puzzleId)
        query.append({ QStringLiteral("id"), *m_puzzleId });
    if (wotdIsGuest()) {
        QString letters;
        try {
            letters = ContentRepository::instance().guestWotdLetters(wotdLearnCode());
        } catch (const std::exception &) {
            // Without a readable database the guest starts from no letters.
        }
        query.append({ QStringLiteral("gl"), letters });
    }
    std::exception_ptr failure;
    QJsonObject state;
    // The exception is kept and handled after the block, so a failure passes the same check for a
    // closed screen or a newer request as a success does.
    try {
        state = wotdStateOf(co_await ApiClient::instance().get(QStringLiteral("word_of_day_state"), query));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || seq != m_loadSeq)
        co_return;
    if (failure) {
        m_loadError = failure;
        Q_EMIT changed();
        co_return;
    }
    // The state must be in place before the leaderboard is asked for, because loadLeaderboard()
    // reads the solved flag and the puzzle id from it. Signalling in between shows the puzzle
    // without waiting for the rows.
    takeState(state);
    Q_EMIT changed();
    co_await loadLeaderboard();
}

// Sends one letter and takes over the state that comes back; right or wrong is decided by the
// server. The letter is passed by value because the coroutine still needs it after the wait, when
// the caller's string may be gone.
QCoro::Task<void> WordOfDayPageState::guess(QString letter)
{
    // One guess at a time: a tap during a running request is dropped, not queued. This matters for
    // guests, whose stored letters are read before the request and written after it.
    if (m_busy || !m_puzzle)
        co_return;
    QPointer<WordOfDayPageState> self(this);
    if (hapticsEnabled)
        lightTapFeedback();
    m_busy = true;
    Q_EMIT changed();
    const bool guest = wotdIsGuest();
    // The language the guess is made in: a guest's letters belong to its key and database.
    const QString lang = wotdLearnCode();
    QString prev;
    QJsonObject body { { QStringLiteral("puzzle_id"), m_puzzle->value(QLatin1String("puzzle_id")) },
        { QStringLiteral("letter"), letter } };
    // A guest's earlier letters travel with the guess. With "EN" stored and "S" tapped, prev is
    // "EN" and "ENS" is saved after a successful answer.
    if (guest) {
        try {
            prev = ContentRepository::instance().guestWotdLetters(lang);
        } catch (const std::exception &) { }
        body.insert(QStringLiteral("prev"), prev);
    }
    std::exception_ptr failure;
    QJsonObject state;
    try {
        state = wotdStateOf(co_await ApiClient::instance().post(QStringLiteral("word_of_day_guess"), body));
    } catch (...) {
        failure = std::current_exception();
    }
    // This step comes before the check for a destroyed object, so it may use only locals and the
    // shared instances, no members. The language is compared again because the user may have
    // switched it during the wait.
    if (!failure && guest && wotdLearnCode() == lang && LocalDb::instance().isOpen()
        && LocalDb::instance().lang() == lang) {
        // Kept also when the screen has closed meanwhile, but never under another language.
        try {
            ContentRepository::instance().saveGuestWotd(lang, prev + letter);
        } catch (const std::exception &) { }
    }
    if (!self)
        co_return;
    if (failure) {
        showToast(m_screen, errorText(failure));
    } else {
        // Makes a load that is still under way outdated; its answer may predate this guess and
        // would take the letter back.
        ++m_loadSeq;
        takeState(state);
    }
    // Cleared on failure too, and before the signal, so that the rebuilt keyboard accepts taps
    // again.
    m_busy = false;
    Q_EMIT changed();
    if (!failure)
        co_await loadLeaderboard();
}

// Does nothing for guests or unsolved puzzles. solved() being true also guarantees a puzzle, which
// the query below dereferences.
QCoro::Task<void> WordOfDayPageState::loadLeaderboard()
{
    if (!solved() || !ApiClient::instance().hasToken())
        co_return;
    QPointer<WordOfDayPageState> self(this);
    const quint64 seq = ++m_boardSeq;
    const QString sort = m_sort;
    const ApiQuery query { { QStringLiteral("puzzle_id"), m_puzzle->value(QLatin1String("puzzle_id")).toVariant() },
        { QStringLiteral("sort"), sort } };
    QList<QJsonObject> rows;
    try {
        const QJsonValue data = co_await ApiClient::instance().get(QStringLiteral("word_of_day_leaderboard"), query);
        rows = asMapList(data.toObject().value(QLatin1String("rows")));
    } catch (...) {
        // The leaderboard is a bonus: a failure keeps what is shown.
        co_return;
    }
    // The sort is compared besides the number because a change of sort without a token returns
    // early above and raises no number; rows in the old order would otherwise still be accepted.
    if (!self || seq != m_boardSeq || sort != m_sort)
        co_return;
    m_rows = rows;
    Q_EMIT changed();
}

// ---- page

WordOfDayPage::WordOfDayPage(std::optional<int> puzzleId, QWidget *parent)
    : TitledPage(textFor(QStringLiteral("wotd_title")), new QWidget, parent)
    , m_state(new WordOfDayPageState(puzzleId, this))
{
    setObjectName(QStringLiteral("wordOfDayPage"));
    m_state->setScreen(this);
    m_box = new QVBoxLayout(body());
    m_box->setContentsMargins(0, 0, 0, 0);
    connect(m_state, &WordOfDayPageState::changed, this, &WordOfDayPage::scheduleRebuild);
    connect(&UiLanguageState::instance(), &UiLanguageState::changed, this, &WordOfDayPage::scheduleRebuild);
    // The first build runs directly, so the page has content before load() starts; with no puzzle
    // yet it is the loading view.
    rebuild();
    auto loading = m_state->load();
}

// Stops the counter before the members go. The state object is a child of the page and is deleted
// by the QObject base afterwards, which clears the QPointers held by waiting coroutines.
WordOfDayPage::~WordOfDayPage()
{
    m_state->stop();
}

void WordOfDayPage::scheduleRebuild()
{
    // A key's tap leads here from inside the key: the old content goes on the next turn.
    if (m_rebuildQueued)
        return;
    // Several signals within one turn lead to a single rebuild. The flag is tested again in the
    // callback, since a direct rebuild() in the meantime clears it and has already done the work.
    m_rebuildQueued = true;
    QTimer::singleShot(0, this, [this] {
        if (m_rebuildQueued)
            rebuild();
    });
}

// Replaces the whole content. An error is tested first, so a failed reload covers a puzzle that is
// already held; its retry calls load(), which clears the error.
void WordOfDayPage::rebuild()
{
    m_rebuildQueued = false;
    appBar()->setTitle(textFor(QStringLiteral("wotd_title")));
    QWidget *next = nullptr;
    if (m_state->loadError()) {
        m_phase = QStringLiteral("error");
        QPointer<WordOfDayPage> self(this);
        next = new ErrorView(m_state->loadError(), [self] {
            if (self)
                auto again = self->m_state->load();
        });
    } else if (!m_state->puzzle()) {
        m_phase = QStringLiteral("loading");
        next = new LoadingView;
    } else {
        QList<QWidget *> items;
        if (m_state->playing()) {
            m_phase = QStringLiteral("playing");
            items << buildPlaying();
        } else {
            m_phase = QStringLiteral("finished");
            items << buildFinished();
            if (!m_state->leaderboardRows().isEmpty())
                items << buildLeaderboard();
        }
        next = wotdScrollColumn(items, 16);
    }
    // Read before the old content is removed, so that a rebuild, which the counter causes every
    // second, does not throw the reader back to the top.
    int scrolled = 0;
    if (auto *old = qobject_cast<QScrollArea *>(m_content))
        scrolled = old->verticalScrollBar()->value();
    if (m_content) {
        m_box->removeWidget(m_content);
        // deleteLater() acts only once control returns to the event loop, so the old content is
        // hidden now to keep it from showing beside the new one.
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = next;
    m_box->addWidget(m_content);
    m_content->show();
    if (auto *scroll = qobject_cast<QScrollArea *>(m_content); scroll && scrolled > 0) {
        QScrollBar *bar = scroll->verticalScrollBar();
        auto *once = new QObject(bar);
        // A fresh scroll area has no range until it is laid out, and a value set earlier would be
        // clamped to 0. The position is set when a range appears and limited to it: 300 with a new
        // maximum of 250 becomes 250. The helper object then deletes itself, which ends the
        // connection.
        connect(bar, &QScrollBar::rangeChanged, once, [bar, scrolled, once](int, int max) {
            if (max > 0) {
                bar->setValue(qMin(scrolled, max));
                once->deleteLater();
            }
        });
    }
}

QWidget *WordOfDayPage::buildPlaying()
{
    const Palette &pal = appPalette();
    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(14);

    col->addWidget(new WotdTilesView(m_state->pattern()));

    auto *bar = new ProgressBar(wotdProgress(m_state->pattern()), pal.accent, 6);
    bar->setObjectName(QStringLiteral("wotdProgress"));
    bar->setMaximumWidth(260);
    col->addWidget(bar, 0, Qt::AlignHCenter);

    auto *chips = new QHBoxLayout;
    chips->setSpacing(8);
    chips->addStretch();
    auto *mistakes = new StatPill(
        textFor(QStringLiteral("wotd_mistakes"), { { QStringLiteral("n"), localizeDigits(m_state->mistakes()) } }),
        pal.wrong, QStringLiteral("local_fire_department"));
    mistakes->setObjectName(QStringLiteral("wotdMistakes"));
    chips->addWidget(mistakes);
    auto *timer = new StatPill(
        secondsText(m_state->elapsedSeconds()), pal.textMuted, QStringLiteral("timer"));
    timer->setObjectName(QStringLiteral("wotdTimer"));
    chips->addWidget(timer);
    chips->addStretch();
    col->addLayout(chips);

    QLabel *sub = wotdLabel(textFor(QStringLiteral("wotd_sub")), 13, 500, pal.textSecondary);
    sub->setAlignment(Qt::AlignCenter);
    sub->setWordWrap(true);
    col->addWidget(sub);

    const QString hint = m_state->hint();
    if (!hint.isEmpty()) {
        if (!m_state->hintShown()) {
            // The callback holds a QPointer, so a tap that arrives after the state object is gone
            // does nothing.
            QPointer<WordOfDayPageState> state(m_state);
            auto *button = new AppButton(
                textFor(QStringLiteral("wotd_hint_btn")),
                [state] {
                    if (state)
                        state->showHint();
                },
                BtnKind::secondary);
            button->setIconName(QStringLiteral("lightbulb"));
            button->setObjectName(QStringLiteral("wotdHintButton"));
            col->addWidget(button, 0, Qt::AlignHCenter);
        } else {
            auto *box = new QWidget;
            auto *boxCol = new QVBoxLayout(box);
            boxCol->setContentsMargins(0, 0, 0, 0);
            boxCol->setSpacing(4);
            boxCol->addWidget(wotdLabel(textFor(QStringLiteral("wotd_hint_title")), 12, 800, pal.gold));
            QLabel *text = wotdLabel(hint, 14, 600, pal.text);
            text->setWordWrap(true);
            text->setObjectName(QStringLiteral("wotdHintText"));
            boxCol->addWidget(text);
            auto *card = new WotdBox(box, kit::alpha(pal.gold, 0.10), kit::alpha(pal.gold, 0.35), 14);
            card->setObjectName(QStringLiteral("wotdHintCard"));
            col->addWidget(card);
        }
    }

    const QStringList keys = wotdAlphabet(m_state->lang());
    QHash<QString, WotdLetterResult> looks;
    for (const QString &k : keys)
        looks.insert(k, m_state->resultOf(k));
    QPointer<WordOfDayPageState> state(m_state);
    // The keyboard receives the looks of the previous build together with the new ones. m_keyLooks
    // is therefore overwritten only after the constructor has run; the other way round both sets
    // would be equal.
    auto *keyboard = new WotdKeyboard(keys, m_keyLooks, looks, m_state->busy(), [state](const QString &letter) {
        if (state)
            auto sent = state->guess(letter);
    });
    m_keyLooks = looks;
    col->addWidget(keyboard);

    auto *card = new AppCard(inner, QMargins(16, 18, 16, 18), 22);
    card->setObjectName(QStringLiteral("wotdPlayingCard"));
    return card;
}

// Reached for a solved puzzle and for an earlier day's unsolved one. The latter keeps the neutral
// title and has no mistakes, time or game link.
QWidget *WordOfDayPage::buildFinished()
{
    const Palette &pal = appPalette();
    const bool solved = m_state->solved();
    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);

    if (wotdIsGuest() || !AppState::instance().user()) {
        auto *icon
            = new IconView(solved ? QStringLiteral("emoji_events") : QStringLiteral("auto_awesome"), pal.accent, 52);
        icon->setObjectName(QStringLiteral("wotdResultIcon"));
        col->addWidget(icon, 0, Qt::AlignHCenter);
    } else {
        // The mascot needs a signed-in user with a loaded profile; others get an icon. Two
        // mistakes still make it cheer, three make it calm, and an unsolved puzzle makes it sorry.
        const QuoriReaction reaction = !solved ? QuoriReaction::sorry
            : m_state->mistakes() < 3          ? QuoriReaction::cheer
                                               : QuoriReaction::calm;
        auto *mascot = new PetMascot(reaction, 110);
        mascot->setObjectName(QStringLiteral("wotdMascot"));
        col->addWidget(mascot, 0, Qt::AlignHCenter);
    }
    QLabel *title
        = wotdLabel(textFor(solved ? QStringLiteral("wotd_solved") : QStringLiteral("wotd_title")), 20, 900, pal.text);
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    title->setObjectName(QStringLiteral("wotdResultTitle"));
    col->addWidget(title);
    col->addWidget(new WotdTilesView(m_state->pattern()));
    if (const auto reveal = m_state->reveal())
        col->addWidget(buildWordCard(*reveal));
    if (solved) {
        auto *chips = new QHBoxLayout;
        chips->setSpacing(8);
        chips->addStretch();
        auto *mistakes = new StatPill(
            textFor(QStringLiteral("wotd_mistakes"), { { QStringLiteral("n"), localizeDigits(m_state->mistakes()) } }),
            pal.wrong, QStringLiteral("local_fire_department"));
        mistakes->setObjectName(QStringLiteral("wotdMistakes"));
        chips->addWidget(mistakes);
        if (const auto seconds = m_state->solveSeconds(); seconds && !wotdIsGuest()) {
            auto *time = new StatPill(
                textFor(QStringLiteral("wotd_seconds"), { { QStringLiteral("n"), localizeDigits(*seconds) } }),
                pal.accent, QStringLiteral("timer"));
            time->setObjectName(QStringLiteral("wotdSolveTime"));
            chips->addWidget(time);
        }
        chips->addStretch();
        col->addLayout(chips);
    }
    // The game link belongs to today's solved puzzle. A missing id is passed on as none rather
    // than as 0.
    if (solved && m_state->isToday()) {
        const QJsonValue id = m_state->puzzle()->value(QLatin1String("puzzle_id"));
        const std::optional<int> puzzleId
            = (id.isNull() || id.isUndefined()) ? std::nullopt : std::optional<int>(int(asInt(id)));
        QPointer<WordOfDayPage> self(this);
        auto *link = new WotdSnakeLink([self, puzzleId] {
            if (self)
                auto shown = pushPage(self, new SnakeGamePage(puzzleId, false));
        });
        col->addWidget(link);
    }
    auto *card = new AppCard(inner, QMargins(16, 18, 16, 18), 22);
    card->setObjectName(QStringLiteral("wotdFinishedCard"));
    return card;
}

QWidget *WordOfDayPage::buildWordCard(const QJsonObject &reveal)
{
    const Palette &pal = appPalette();
    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);

    const QString article = wotdField(reveal, "article").trimmed();
    const QString word = wotdField(reveal, "word_de");
    auto *first = new QWidget;
    // Fixed direction, so the article stays to the left of the word when the interface runs from
    // right to left.
    first->setLayoutDirection(Qt::LeftToRight);
    auto *row = new QHBoxLayout(first);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addStretch();
    if (!article.isEmpty()) {
        // Lower-cased for the comparison only, so "Der" gets the colour of "der" while the pill
        // keeps the server's spelling. Any other article is muted.
        const QString lower = article.toLower();
        const QColor colour = lower == QLatin1String("der") ? pal.accent
            : lower == QLatin1String("die")                 ? pal.danger2
            : lower == QLatin1String("das")                 ? pal.success
                                                            : pal.textMuted;
        auto *pill = new StatPill(article, colour);
        pill->setObjectName(QStringLiteral("wotdArticle"));
        row->addWidget(pill, 0, Qt::AlignVCenter);
    }
    QLabel *wordLabel = wotdLabel(word, 28, 900, pal.text);
    wordLabel->setObjectName(QStringLiteral("wotdWord"));
    row->addWidget(wordLabel, 0, Qt::AlignVCenter);
    // A German word is spoken with its article, "der" and "Hund" as "der Hund"; in other languages
    // the word is spoken alone.
    const QString spoken
        = (m_state->lang() == QLatin1String("de") && !article.isEmpty()) ? article + u' ' + word : word;
    auto *speaker = new IconButton(
        QStringLiteral("volume_up"), textFor(QStringLiteral("a11y_listen")), [spoken] { kit::speak(spoken.trimmed()); },
        nullptr, 36);
    speaker->setObjectName(QStringLiteral("wotdSpeak"));
    row->addWidget(speaker, 0, Qt::AlignVCenter);
    row->addStretch();
    col->addWidget(first);

    if (const QString pron = wotdField(reveal, "pronunciation"); !pron.isEmpty()) {
        QLabel *l = wotdLabel(pron, 14, 500, pal.textMuted);
        l->setAlignment(Qt::AlignCenter);
        l->setObjectName(QStringLiteral("wotdPronunciation"));
        col->addWidget(l);
    }
    const bool english = UiLanguageState::instance().lang() == Lang::en;
    const QString en = wotdField(reveal, "translation_en");
    const QString fa = wotdField(reveal, "translation_fa");
    // Each language falls back on the other when its own text is empty, and the label is left out
    // only when both are.
    const QString translation = english ? (en.isEmpty() ? fa : en) : (fa.isEmpty() ? en : fa);
    if (!translation.isEmpty()) {
        QLabel *l = wotdLabel(translation, 16, 600, pal.textSecondary);
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
        l->setObjectName(QStringLiteral("wotdTranslation"));
        col->addWidget(l);
    }
    if (const QString example = wotdField(reveal, "example_de"); !example.isEmpty()) {
        auto *divider = new QFrame;
        divider->setFrameShape(QFrame::HLine);
        divider->setFixedHeight(1);
        divider->setStyleSheet(QStringLiteral("background:%1;border:none;").arg(pal.border.name()));
        col->addWidget(divider);
        col->addWidget(wotdLabel(textFor(QStringLiteral("wotd_example")), 12, 800, pal.textMuted), 0, Qt::AlignHCenter);
        QLabel *ex = wotdLabel(example, 14, 500, pal.text);
        QFont f = ex->font();
        f.setItalic(true);
        ex->setFont(f);
        ex->setAlignment(Qt::AlignCenter);
        ex->setWordWrap(true);
        ex->setLayoutDirection(Qt::LeftToRight);
        ex->setObjectName(QStringLiteral("wotdExample"));
        col->addWidget(ex);
        // Unlike the word's translation, this one has no fallback: an empty field leaves the
        // example without a translation.
        const QString exTr = wotdField(reveal, english ? "example_en" : "example_fa");
        if (!exTr.isEmpty()) {
            QLabel *t = wotdLabel(exTr, 13, 500, pal.textMuted);
            t->setAlignment(Qt::AlignCenter);
            t->setWordWrap(true);
            t->setObjectName(QStringLiteral("wotdExampleTranslation"));
            col->addWidget(t);
        }
    }
    auto *card = new WotdBox(inner, kit::alpha(pal.accent, 0.06), kit::alpha(pal.accent, 0.25), 18);
    card->setObjectName(QStringLiteral("wotdWordCard"));
    return card;
}

QWidget *WordOfDayPage::buildLeaderboard()
{
    auto *section = new QWidget;
    section->setObjectName(QStringLiteral("wotdLeaderboard"));
    auto *col = new QVBoxLayout(section);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    col->addWidget(new SectionHeader(textFor(QStringLiteral("wotd_leaderboard"))));
    QPointer<WordOfDayPageState> state(m_state);
    // The switch gets the sort shown by the previous build and the current one. On the first build
    // m_shownSort is empty, so both are the same; it is updated after the switch is made, for the
    // next build.
    auto *sw = new WotdSortSwitch(
        m_shownSort.isEmpty() ? m_state->sort() : m_shownSort, m_state->sort(), [state](const QString &sort) {
            if (state)
                state->setSort(sort);
        });
    m_shownSort = m_state->sort();
    col->addWidget(sw);
    const QList<QJsonObject> &rows = m_state->leaderboardRows();
    // At most ten rows. The rank is the position in the server's answer, starting at 1, so the
    // order of the rows must be kept.
    for (int i = 0; i < rows.size() && i < 10; ++i)
        col->addWidget(new WotdLeaderRow(rows.at(i), i + 1, m_state->sort()));
    return section;
}
