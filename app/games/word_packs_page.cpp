/*
 * Keeps the state of the word-packs panel and draws the panel from it. User actions start
 * coroutines on the state; these ask the word-games engine, update the registry copy or the set of
 * outdated levels, and emit changed, upon which the page throws its body away and builds a new
 * one. What must survive such a rebuild, like the unfolded flag, the running download and the
 * update marks, therefore lives in the state. After waiting for the engine, a coroutine first
 * tests that the state still exists, then that the generation is unchanged, before it applies an
 * answer.
 */
#include "games/word_packs_page.h"

#include "api/api_client.h"
#include "core/detached_task.h"
#include "core/ui_language_state.h"
#include "games/game_widgets.h"
#include "games/word_games_engine.h"
#include "state/app_state.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/cards.h"
#include "ui/kit/overlays.h"
#include "ui/kit/press_controls.h"
#include "ui/kit/small_controls.h"
#include "ui/learning/quiz_controls/word_game_look.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"
#include "ui/values/digits.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace {

QColor packReadyGreen()
{
    return QColor(0x22C55E);
}

QLabel *packLabel(const QString &text, QWidget *parent = nullptr)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

bool packPersianUi()
{
    // With an overlay language on top of Persian this is false, so Latin digits stay.
    return UiLanguageState::instance().lang() == Lang::fa && UiLanguageState::instance().overlayCode().isEmpty();
}

// A size or a level inside a line of the UI language: Persian digits, kept in its own direction.
QString packLocalized(const QString &latin)
{
    return packPersianUi() ? isolated(toPersianDigits(latin)) : latin;
}

QString packJoinDot(const QStringList &parts)
{
    return parts.join(QStringLiteral(" · "));
}

} // namespace

WordPacksPageState::WordPacksPageState(QString level, bool offline, QObject *parent)
    : QObject(parent), m_level(std::move(level)), m_offline(offline)
{
}

QString WordPacksPageState::packKey(const QString &level)
{
    // Built anew from the current languages at each call: after a change of UI language the same
    // level looks up a different registry entry.
    return wordPackKey(level, uiLanguageCode());
}

QStringList WordPacksPageState::levels()
{
    const AppState &app = AppState::instance();
    return app.allowedLevels(app.currentLearnLang());
}

std::optional<WordPackInfo> WordPacksPageState::packOf(const QString &level) const
{
    const auto it = m_registry.constFind(packKey(level));
    if (it == m_registry.cend())
        return std::nullopt;
    return *it;
}

bool WordPacksPageState::current(quint64 generation) const
{
    return AppState::instance().isCurrent(generation);
}

void WordPacksPageState::reloadRegistry()
{
    m_registry = WordGamesEngine::instance().loadPackRegistry();
}

QCoro::Task<void> WordPacksPageState::load()
{
    m_registry = WordGamesEngine::instance().loadPackRegistry();
    m_queued = WordGamesEngine::instance().waitingCount();
    // Local data is shown before the version check, which waits for the engine. The registry has
    // to be filled by then, since checkVersion() stops at a level without a pack.
    Q_EMIT changed();
    co_await checkVersion();
}

QCoro::Task<void> WordPacksPageState::checkVersion()
{
    if (m_offline || !packOf(m_level))
        co_return;
    QPointer<WordPacksPageState> self(this);
    const quint64 generation = AppState::instance().generation();
    // Copied because setLevel() may change m_level during the wait; the answer belongs to the
    // level that was asked about.
    const QString level = m_level;
    const std::optional<bool> isCurrent = co_await WordGamesEngine::instance().isPackCurrent(level, uiLanguageCode());
    // The order matters: current() is a member call and needs a living object.
    if (!self || !current(generation))
        co_return;
    // An empty answer leaves the marks as they are, and so does true: a mark goes away through a
    // download or a removal.
    if (isCurrent.has_value() && !*isCurrent) {
        m_updates.insert(level);
        Q_EMIT changed();
    }
}

// The level is taken by value: the coroutine can outlive the caller's statement, and a reference
// could dangle after the first wait.
QCoro::Task<void> WordPacksPageState::downloadLevel(QString level)
{
    if (!canDownload())
        co_return;
    QPointer<WordPacksPageState> self(this);
    const quint64 generation = AppState::instance().generation();
    // Set before the first wait, so canDownload() already refuses a second start while the engine
    // is working.
    m_downloading = level;
    Q_EMIT changed();
    bool ok = true;
    try {
        co_await WordGamesEngine::instance().downloadPack(level, uiLanguageCode());
    } catch (...) {
        // An exception stops here and becomes a flag, so downloadAll() goes on with the next level
        // after a failure.
        ok = false;
    }
    if (!self)
        co_return;
    // Cleared even when the generation has changed; otherwise canDownload() would stay false for
    // the rest of the state's life.
    m_downloading.reset();
    if (current(generation)) {
        // A failed update keeps its mark, so the row offers the download again.
        if (ok)
            m_updates.remove(level);
        else
            Q_EMIT toast(textFor(QStringLiteral("wg_offline_failed")), true);
        reloadRegistry();
    }
    Q_EMIT changed();
}

QCoro::Task<void> WordPacksPageState::downloadAll()
{
    QPointer<WordPacksPageState> self(this);
    const quint64 generation = AppState::instance().generation();
    for (const QString &level : levels()) {
        // Asked before each level, as the state may have gone, or the user or language changed,
        // during the previous download.
        if (!self || !current(generation) || m_offline)
            co_return;
        // Packs present and not marked are left alone: with A1 current, A2 marked and B1 missing,
        // A2 and B1 are fetched.
        if (packOf(level) && !m_updates.contains(level))
            continue;
        co_await downloadLevel(level);
    }
}

QCoro::Task<void> WordPacksPageState::removeLevel(QString level)
{
    QPointer<WordPacksPageState> self(this);
    const quint64 generation = AppState::instance().generation();
    co_await WordGamesEngine::instance().removePack(level, uiLanguageCode());
    if (!self || !current(generation))
        co_return;
    m_updates.remove(level);
    reloadRegistry();
    Q_EMIT changed();
}

void WordPacksPageState::setLevel(const QString &level)
{
    if (level == m_level)
        return;
    m_level = level;
    // The page redraws with what is known of the new level; a mark found by the check follows in a
    // second changed.
    Q_EMIT changed();
    startDetached(checkVersion());
}

void WordPacksPageState::setExpanded(bool expanded)
{
    m_expanded = expanded;
    Q_EMIT changed();
}

QString WordPacksPageState::formatSize(qint64 bytes)
{
    // Exactly 1048576 bytes still counts as KB and gives "1024 KB"; 1572864 gives "1.5 MB", 1600
    // rounds to "2 KB" and 0 is raised to "1 KB".
    if (bytes > 1048576)
        return QString::number(double(bytes) / 1048576.0, 'f', 1) + QStringLiteral(" MB");
    const qint64 kib = qMax<qint64>(1, qint64(std::llround(double(bytes) / 1024.0)));
    return QString::number(kib) + QStringLiteral(" KB");
}

WordPacksPage::WordPacksPage(QString level, bool offline, QWidget *parent)
    : QWidget(parent), m_state(new WordPacksPageState(std::move(level), offline, this)), m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    connect(m_state, &WordPacksPageState::changed, this, &WordPacksPage::rebuild);
    connect(m_state, &WordPacksPageState::toast, this, [this](const QString &text, bool error) { showToast(this, text, error); });
    connect(&UiLanguageState::instance(), &UiLanguageState::changed, this, &WordPacksPage::rebuild);
    // No signal has come yet, so the first body is built by hand from the empty registry.
    rebuild();
}

void WordPacksPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_loaded)
        return;
    // Set before the timer runs, so a second show event does not start another load.
    m_loaded = true;
    // After the first frame, so the lobby shows at once.
    QPointer<WordPacksPageState> state(m_state);
    // With the state as context object, Qt drops the call if the state is destroyed first.
    QTimer::singleShot(0, m_state, [state] {
        if (state)
            startDetached(state->load());
    });
}

QString WordPacksPage::headerLine() const
{
    const std::optional<WordPackInfo> pack = m_state->packOf(m_state->level());
    if (!pack)
        return textFor(QStringLiteral("wg_offline_none_short"));
    QStringList parts {textFor(QStringLiteral("wg_offline_ready")),
        textFor(QStringLiteral("wg_offline_words"), {{QStringLiteral("n"), pack->words}}),
        packLocalized(WordPacksPageState::formatSize(pack->bytes))};
    // An outdated pack still counts as ready; the update note is added at the end.
    if (m_state->updates().contains(m_state->level()))
        parts << textFor(QStringLiteral("wg_offline_update"));
    return packJoinDot(parts);
}

QWidget *WordPacksPage::levelRow(const QString &level)
{
    const QColor accent = wgAccentColor(themeBrightness());
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("level_") + level);
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 4, 0, 4);
    // Isolation keeps a Latin level such as "A1" in one piece within a right-to-left row.
    auto *code = packLabel(packPersianUi() ? isolated(level) : level);
    QFont bold = code->font();
    bold.setBold(true);
    code->setFont(bold);
    code->setWordWrap(false);
    h->addWidget(code);
    const std::optional<WordPackInfo> pack = m_state->packOf(level);
    auto *info = packLabel(pack ? packJoinDot({textFor(QStringLiteral("wg_offline_words"), {{QStringLiteral("n"), pack->words}}),
                                       packLocalized(WordPacksPageState::formatSize(pack->bytes))})
                                 : QStringLiteral("—"));
    info->setObjectName(QStringLiteral("info_") + level);
    h->addWidget(info, 1);
    // Three cases, tested in this order: present and not marked shows the tick and the remove
    // button; a running download shows the ring; a missing or marked level gets the button. A
    // marked pack skips the first case, so its ring appears while it is being renewed.
    if (pack && !m_state->updates().contains(level)) {
        h->addWidget(new IconView(QStringLiteral("check_circle"), packReadyGreen(), 18));
        auto *ready = packLabel(textFor(QStringLiteral("wg_offline_ready")));
        ready->setWordWrap(false);
        h->addWidget(ready);
        QPointer<WordPacksPageState> state(m_state);
        auto *remove = new IconButton(QStringLiteral("delete"), textFor(QStringLiteral("wg_offline_remove")), [state, level] {
            if (state)
                startDetached(state->removeLevel(level));
        }, nullptr, 32);
        remove->setObjectName(QStringLiteral("remove_") + level);
        h->addWidget(remove);
    } else if (m_state->downloading() == level) {
        // The value 0.3 is fixed; no download progress reaches this row.
        auto *ring = new ProgressRing(0.3, accent, 22, 3);
        ring->setObjectName(QStringLiteral("progress_") + level);
        h->addWidget(ring);
    } else {
        QPointer<WordPacksPageState> state(m_state);
        auto *button = GameButton::amber(textFor(pack ? QStringLiteral("wg_offline_update") : QStringLiteral("wg_offline_download")),
            [state, level] {
                if (state && state->canDownload())
                    startDetached(state->downloadLevel(level));
            },
            true);
        button->setObjectName(QStringLiteral("download_") + level);
        button->setEnabled(m_state->canDownload());
        if (!button->isEnabled()) {
            auto *half = new QGraphicsOpacityEffect(button);
            half->setOpacity(0.5);
            button->setGraphicsEffect(half);
        }
        h->addWidget(button);
    }
    return row;
}

void WordPacksPage::rebuild()
{
    if (m_body) {
        // Out of the tree at once, deleted later: a button of it may be the one being tapped.
        m_layout->removeWidget(m_body);
        m_body->hide();
        m_body->setParent(nullptr);
        m_body->deleteLater();
    }
    m_body = new QWidget(this);
    auto *column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    const QColor accent = wgAccentColor(themeBrightness());

    auto notice = [&](const QString &name, const QString &icon, const QString &text, QColor colour) {
        auto *row = new QWidget;
        row->setObjectName(name);
        auto *h = new QHBoxLayout(row);
        h->setContentsMargins(4, 0, 4, 0);
        h->addWidget(new IconView(icon, colour, 18), 0, Qt::AlignTop);
        auto *label = packLabel(text);
        label->setAlignment(Qt::AlignTop | Qt::AlignLeading);
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, colour);
        label->setPalette(pal);
        h->addWidget(label, 1);
        column->addWidget(row);
    };
    if (m_state->offline())
        notice(QStringLiteral("offline_notice"), QStringLiteral("wifi_off"), textFor(QStringLiteral("wg_offline_mode")), accent);
    // The count is read once in load(); the notice does not follow later changes in the queue.
    if (m_state->queued() > 0)
        notice(QStringLiteral("queue_notice"), QStringLiteral("refresh"),
            textFor(QStringLiteral("wg_queue_waiting"), {{QStringLiteral("n"), m_state->queued()}}),
            paletteFor(themeBrightness()).text);

    auto *content = new QWidget;
    auto *inner = new QVBoxLayout(content);
    inner->setContentsMargins(0, 0, 0, 0);
    QPointer<WordPacksPageState> state(m_state);
    auto *header = new games::TapRow([state] {
        if (state)
            state->setExpanded(!state->expanded());
    });
    header->setObjectName(QStringLiteral("header"));
    auto *hh = new QHBoxLayout(header);
    hh->setContentsMargins(0, 0, 0, 0);
    // Here ready means that a pack exists, outdated or not; headerLine() tells the two apart.
    const bool ready = m_state->packOf(m_state->level()).has_value();
    hh->addWidget(new IconView(ready ? QStringLiteral("check_circle") : QStringLiteral("cloud_off"),
        ready ? packReadyGreen() : accent, 22));
    auto *titles = new QVBoxLayout;
    auto *title = packLabel(textFor(QStringLiteral("wg_offline_title")));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    titles->addWidget(title);
    auto *line = packLabel(headerLine());
    line->setObjectName(QStringLiteral("header_line"));
    titles->addWidget(line);
    hh->addLayout(titles, 1);
    auto *arrow = new QLabel(m_state->expanded() ? QStringLiteral("▴") : QStringLiteral("▾"));
    arrow->setObjectName(QStringLiteral("arrow"));
    hh->addWidget(arrow);
    inner->addWidget(header);

    // The rows exist only while unfolded; the flag sits in the state, so it survives this rebuild.
    if (m_state->expanded()) {
        auto *sub = packLabel(textFor(QStringLiteral("wg_offline_sub")));
        inner->addWidget(sub);
        for (const QString &level : WordPacksPageState::levels())
            inner->addWidget(levelRow(level));
        auto *all = GameButton::amber(textFor(QStringLiteral("wg_offline_all")), [state] {
            if (state && state->canDownload())
                startDetached(state->downloadAll());
        });
        all->setObjectName(QStringLiteral("download_all"));
        // Not tied to whether anything is left to fetch: with all packs current, downloadAll()
        // runs through the levels and starts nothing.
        all->setEnabled(m_state->canDownload());
        if (!all->isEnabled()) {
            auto *half = new QGraphicsOpacityEffect(all);
            half->setOpacity(0.5);
            all->setGraphicsEffect(half);
        }
        inner->addWidget(all);
    }
    column->addWidget(new WordGameCard(content, accent));
    column->addStretch(1);
    m_layout->addWidget(m_body);
}
