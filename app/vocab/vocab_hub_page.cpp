/*
 * Builds the vocabulary hub: it picks one of three views from connectivity, downloaded levels and
 * personal words, then deals flashcard decks for the mode that is tapped. The rules at the top are
 * plain functions over facts and counts; the state object holds kind, scope, loading flag and
 * server statistics, and runs the coroutines that fetch cards and open reviews. The state
 * announces each change with one signal, which the page answers with a queued rebuild that
 * replaces its whole content from a fresh read. Statistics are tied to a key of language, kind and
 * level, so an answer that arrives late cannot be shown under the wrong heading. Coroutines hold
 * guarded pointers and check them after each wait, because the page may have been closed
 * meanwhile.
 */
#include "vocab/vocab_hub_page.h"

#include "api/api_client.h"
#include "api/api_error.h"
#include "api/api_errors.h"
#include "state/app_state.h"
#include "db/content_repository.h"
#include "state/pack_manager.h"
#include "exams/exams_pages.h"
#include "core/flashcard_prefs.h"
#include "quiz/quiz_pages.h"
#include "ui/app_state_scope.h"
#include "ui/kit/app_button.h"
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
#include "ui/values/default_level.h"
#include "vocab/dictionary_page.h"
#include "vocab/personal_idioms_panel.h"
#include "vocab/personal_words_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kVocabHubColumn = 900;
// These three colours tie each legend dot in the word state bar to its painted segment, so legend
// and bar must take them from here.
const QColor kVocabKnown(0x34, 0xD3, 0x99);
const QColor kVocabLearning(0xFB, 0xBF, 0x24);
const QColor kVocabNew(0x88, 0xCA, 0xEC);

// The mode string is more than a label: it is the server's query value, the argument of the local
// card queries, the key in m_counts and the tail of the card's object name. The colour is plain
// RGB; QColor::fromRgb ignores the missing alpha and makes it opaque.
struct VocabHubMode {
    const char *mode;
    const char *titleKey;
    const char *subtitleKey;
    const char *icon;
    QRgb colour;
};
// The order here is the order of the cards on the page.
const VocabHubMode kVocabHubModes[] = {
    { "new", "w_vocab_mode_new_title", "w_vocab_mode_new_subtitle", "auto_awesome", 0x88CAEC },
    { "review", "w_vocab_mode_review_title", "w_vocab_mode_review_subtitle", "replay", 0x58CC02 },
    { "struggling", "w_vocab_mode_struggling_title", "w_vocab_mode_struggling_subtitle", "gps_fixed", 0xFB7185 },
    { "hard", "words_mode_hard_title", "words_mode_hard_subtitle", "local_fire_department", 0xFB923C },
};

// The code serves as the request path for cards, as the "kind" value of the statistics request and
// as the middle part of the statistics key, so a change here reaches all three.
QString vocabHubKindCode(VocabKind kind)
{
    return kind == VocabKind::idioms ? QStringLiteral("idioms") : QStringLiteral("vocab");
}

// Deletion is deferred because the old content may still have an event or callback on the stack.
// Detaching it at once takes it out of the page's layout and child lookups before the new content
// arrives. Null is accepted, which the first rebuild relies on.
void vocabHubDrop(QWidget *w)
{
    if (!w)
        return;
    w->hide();
    w->setParent(nullptr);
    w->deleteLater();
}

// A key absent from the map counts as 0, so a fallback of an empty map gives zeros in every mode.
qint64 vocabHubCount(const QVariantMap &counts, const char *key)
{
    const QVariant v = counts.value(QLatin1String(key));
    return v.isValid() ? v.toLongLong() : 0;
}

// The idioms panel's review: a coroutine of its own, so nothing it needs lives in the callback.
QCoro::Task<void> vocabHubReviewIdioms(QPointer<VocabHubPageState> state, QList<VocabWord> cards, QString title)
{
    if (state)
        co_await state->openCards(cards, title, true, true, false);
}

} // namespace

// ---- rules

VocabStats VocabStats::fromJson(const QJsonValue &data)
{
    // Anything but an object becomes an empty object here, so a malformed answer does not throw at
    // this step. Two groups of wire names differ from the fields: "new" fills fresh, while
    // "due_today" and "new_left_today" fill due and newLeft.
    const QJsonObject m = data.toObject();
    const auto n = [&m](const char *key) { return qint64(asInt(m.value(QLatin1String(key)))); };
    VocabStats s;
    s.total = n("total");
    s.answered = n("answered");
    s.weak = n("weak");
    s.fresh = n("new");
    s.due = n("due_today");
    s.hard = n("hard");
    s.newLeft = n("new_left_today");
    return s;
}

// Offline is local whatever the kind. Online, only words can be local, and then only in the
// personal scope or when the current level is downloaded. With A2 downloaded and B1 current,
// public words are served online; drop the connection and the same facts give the local view.
VocabHubView vocabHubView(const VocabHubFacts &f)
{
    const bool local = !f.online
        || (f.kind == VocabKind::words && (f.scope == VocabScope::personal || f.downloaded.contains(f.currentLevel)));
    if (!local)
        return VocabHubView::online;
    // Reached only when the view would be local. One personal word is enough to avoid the prompt,
    // because personalInEffect then lets the personal list stand in for the missing pack.
    if (f.downloaded.isEmpty() && f.personalWords == 0)
        return VocabHubView::noPackPrompt;
    return VocabHubView::local;
}

// Personal words split into two groups only: with 10 in total and 3 fresh, review is 7. The clamp
// keeps a fresh count above the total from giving a negative number.
VocabModeCounts personalModeCounts(const ContentRepository::PersonalVocabCounts &personal)
{
    VocabModeCounts c;
    c.fresh = personal.fresh;
    c.review = qMax<qint64>(0, personal.total - personal.fresh);
    return c;
}

// Weak cards are taken out of the answered ones so the bar's segments do not overlap: 40 answered
// with 12 weak gives review 28 and struggling 12. The clamp covers a weak count larger than the
// answered one.
VocabModeCounts statsModeCounts(const VocabStats &stats)
{
    VocabModeCounts c;
    c.fresh = stats.fresh;
    c.review = qMax<qint64>(0, stats.answered - stats.weak);
    c.struggling = stats.weak;
    c.hard = stats.hard;
    return c;
}

// For strengths 0, 2 and 5, "new" gives the first word, "review" the last two and "struggling" all
// three. Any mode other than "new" and "struggling" is treated as review. The order of the list is
// kept.
QList<VocabWord> personalModeCards(const QList<VocabWord> &personal, const QString &mode)
{
    if (mode == QLatin1String("struggling"))
        return personal;
    QList<VocabWord> out;
    const bool fresh = mode == QLatin1String("new");
    for (const VocabWord &w : personal)
        if ((w.strength == 0) == fresh)
            out << w;
    return out;
}

// ---- state

VocabHubPageState::VocabHubPageState(QWidget *screen, QObject *parent)
    : QObject(parent)
    , m_screen(screen)
{ }

void VocabHubPageState::setKind(VocabKind kind)
{
    if (kind == m_kind)
        return;
    m_kind = kind;
    // Set directly instead of through setScope, so that a change of kind sends one signal, after
    // all fields agree.
    m_scope = VocabScope::publicList;
    // Dropped with their key, so the next build asks for the new kind's statistics.
    m_stats.reset();
    // An empty key also makes loadStats discard an answer still on its way for the old kind, since
    // its own key no longer matches.
    m_statsKey.clear();
    Q_EMIT changed();
}

// The statistics stay: they are requested for the public scope whichever scope is shown, and their
// key has no scope in it.
void VocabHubPageState::setScope(VocabScope scope)
{
    if (scope == m_scope)
        return;
    m_scope = scope;
    Q_EMIT changed();
}

// Language "de", words and level "A2" give "de:vocab:A2". Whatever changes the statistics request
// must be part of this key, or counts of one selection would appear under another.
QString VocabHubPageState::statsKeyFor(const QString &learnLang, VocabKind kind, const QString &level)
{
    return learnLang + QLatin1Char(':') + vocabHubKindCode(kind) + QLatin1Char(':') + level;
}

// Language and kind are read at the moment of the call, so the same level can give another key
// after either has changed.
QString VocabHubPageState::currentStatsKey(const QString &level) const
{
    return statsKeyFor(learnLangCode(readAppState().currentLearnLang()), m_kind, level);
}

VocabHubLocal VocabHubPageState::readLocal()
{
    VocabHubLocal local;
    local.downloaded = m_reads.read(
        m_screen, [] { return PackManager::instance().downloadedLevels(); }, QStringList());
    local.personal = m_reads.read(m_screen, [] { return ContentRepository::instance().personalVocabCounts(); },
        ContentRepository::PersonalVocabCounts());
    // The level stays empty when nothing is downloaded. Code that dereferences it must first have
    // seen personalInEffect return false.
    if (!local.downloaded.isEmpty())
        local.level = pickDefaultLevel(local.downloaded);
    return local;
}

// Without a downloaded level the personal list is used even though the scope still says public. A
// false result therefore guarantees that local.level has a value.
bool VocabHubPageState::personalInEffect(const VocabHubLocal &local) const
{
    return m_scope == VocabScope::personal || !local.level;
}

QCoro::Task<void> VocabHubPageState::openLocalMode(QString mode)
{
    const QString title = textFor(QString::fromLatin1(mode == QLatin1String("new") ? "w_vocab_mode_new_title"
            : mode == QLatin1String("review")                                      ? "w_vocab_mode_review_title"
                                                                                   : "w_vocab_mode_struggling_title"));
    // Read anew at the tap, since packs and personal words may have changed after the card was
    // built.
    const VocabHubLocal local = readLocal();
    QList<VocabWord> cards;
    if (personalInEffect(local)) {
        cards = personalModeCards(m_reads.read(m_screen, [] { return ContentRepository::instance().personalVocabAll(); },
                                      QList<VocabWord>()),
            mode);
    } else {
        const QString level = *local.level;
        cards = m_reads.read(
            m_screen, [&] { return ContentRepository::instance().vocabCards(level, mode); }, QList<VocabWord>());
    }
    co_await openCards(cards, title);
}

QCoro::Task<void> VocabHubPageState::openOnlineMode(QString mode, QString level, QString title)
{
    // One request at a time: a second tap while cards are being fetched is ignored.
    if (m_loading)
        co_return;
    QPointer<VocabHubPageState> self(this);
    // Kept from before the wait, because the kind toggle can change m_kind while the request runs
    // and the deck must be opened as what was asked for.
    const VocabKind kind = m_kind;
    m_loading = true;
    Q_EMIT changed();
    QList<VocabWord> cards;
    // The exception is carried out of the handler so that success and failure share the same
    // liveness check and the same reset of m_loading below.
    std::exception_ptr failure;
    try {
        const ApiQuery query { { QStringLiteral("mode"), mode }, { QStringLiteral("scope"), QStringLiteral("public") },
            { QStringLiteral("level"), level } };
        const ApiReply reply = co_await ApiClient::instance().getReply(vocabHubKindCode(kind), query);
        // An old answer from the cache would deal a review whose grades the server never asked
        // for: only a live answer counts.
        if (reply.fromCache)
            throw ApiError::noConnection();
        for (const QJsonObject &card : asMapItems(reply.data.toObject().value(QStringLiteral("words"))))
            cards << VocabWord::fromCardJson(card, level);
    } catch (...) {
        failure = std::current_exception();
    }
    // The state is a child of the page, so closing the page during the request destroys both; no
    // member may be touched before this check.
    if (!self || !m_screen)
        co_return;
    // Cleared before the toast and before the review opens. Otherwise the progress view would
    // stay, and further taps would be ignored, for as long as openCards is suspended.
    m_loading = false;
    Q_EMIT changed();
    if (failure) {
        showToast(m_screen, errorText(failure), true);
        co_return;
    }
    // Cards from the server are either idioms or server-graded words; both flags make openCards
    // reload the statistics afterwards.
    co_await openCards(cards, title, kind == VocabKind::idioms, false, kind == VocabKind::words);
}

// Both the local and the online path end here, as does the idioms panel. The parameters are taken
// by value because the coroutine outlives its caller's variables once it suspends.
QCoro::Task<void> VocabHubPageState::openCards(
    QList<VocabWord> cards, QString title, bool idioms, bool personalIdioms, bool serverWords)
{
    if (!m_screen)
        co_return;
    // An empty deck gets a short message instead of a review page with nothing on it.
    if (cards.isEmpty()) {
        showToast(m_screen, textFor(QStringLiteral("fc_none")));
        co_return;
    }
    QPointer<VocabHubPageState> self(this);
    FlashcardDeck deck;
    deck.cards = cards;
    deck.title = title;
    deck.isIdioms = idioms;
    deck.isCustomIdioms = personalIdioms;
    deck.serverGraded = serverWords;
    // Idiom decks ignore the stored style and use "classic", which is why the page leaves out the
    // style picker for online idioms.
    deck.cardStyle = idioms ? QStringLiteral("classic") : flashcardStyle();
    co_await pushPage(m_screen, new FlashcardReviewPage(deck));
    if (!self || !m_screen)
        co_return;
    // Makes the page read its local counts again after the review.
    Q_EMIT changed();
    // Forced, because the key is unchanged while the numbers behind it may have moved. Decks from
    // local words skip the request.
    if (idioms || serverWords)
        co_await loadStats(readAppState().currentLevel(), true);
}

QCoro::Task<void> VocabHubPageState::loadStats(QString level, bool force)
{
    const VocabKind kind = m_kind;
    const QString key = currentStatsKey(level);
    // Statistics already held for this key are enough unless the caller forces a reload.
    if (!force && m_stats && key == m_statsKey)
        co_return;
    // Under an unchanged key the old numbers stay visible during a forced reload; under a new key
    // they would be wrong, so they go at once.
    if (key != m_statsKey)
        m_stats.reset();
    // Set before the request starts. From here on the page sees the key as asked for and does not
    // queue the same load again.
    m_statsKey = key;
    QPointer<VocabHubPageState> self(this);
    std::optional<VocabStats> stats;
    try {
        const ApiQuery query { { QStringLiteral("kind"), vocabHubKindCode(kind) },
            { QStringLiteral("scope"), QStringLiteral("public") }, { QStringLiteral("level"), level } };
        const QJsonValue data = co_await ApiClient::instance().get(QStringLiteral("flashcard_stats"), query);
        stats = VocabStats::fromJson(data);
    } catch (...) {
        // Silent: the hub shows no counts until the kind or level changes or a review ends.
    }
    // An answer for another language, kind or level than the one now asked for is dropped.
    if (!self || !m_screen || m_statsKey != key)
        co_return;
    // After a failure this stores an empty value while m_statsKey remains. The rebuild that
    // follows thus shows no counts and does not ask again, which would otherwise loop for as long
    // as the server fails.
    m_stats = stats;
    Q_EMIT changed();
}

// ---- word state bar

WordStateBar::WordStateBar(qint64 fresh, qint64 known, qint64 learning, QWidget *parent)
    : QWidget(parent)
    , m_fresh(fresh)
    , m_known(known)
    , m_learning(learning)
{
    setObjectName(QStringLiteral("wordStateBar"));
    const Palette &pal = appPalette();
    const bool persian = uiLang() == Lang::fa;
    const auto number
        = [persian](qint64 n) { return persian ? toPersianDigits(QString::number(n)) : QString::number(n); };
    auto *col = new QVBoxLayout(this);
    // The top margin of 30 leaves room for the bar, which paintEvent draws from y 14 to 24 above
    // the legend. Change these numbers together.
    col->setContentsMargins(16, 30, 16, 14);
    col->setSpacing(0);
    auto *legend = new QHBoxLayout;
    legend->setSpacing(12);
    // Same order as the segments in paintEvent. A count of 0 still gets its legend entry, though
    // no segment.
    const std::pair<const char *, std::pair<QColor, qint64>> entries[] = {
        { "words_state_known", { kVocabKnown, m_known } },
        { "words_state_learning", { kVocabLearning, m_learning } },
        { "words_state_new", { kVocabNew, m_fresh } },
    };
    for (const auto &[key, entry] : entries) {
        const QString text = textFor(QString::fromLatin1(key)) + QLatin1Char(' ') + number(entry.second);
        m_legend << text;
        auto *item = new QWidget;
        auto *row = new QHBoxLayout(item);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        auto *dot = new QWidget;
        dot->setFixedSize(10, 10);
        dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 5px;").arg(entry.first.name()));
        row->addWidget(dot, 0, Qt::AlignVCenter);
        QLabel *label = kit::label(text, 12.5, 600, pal.textSecondary);
        label->setObjectName(QStringLiteral("wordStateLegend"));
        row->addWidget(label, 0, Qt::AlignVCenter);
        legend->addWidget(item, 1, Qt::AlignCenter);
    }
    col->addLayout(legend);
}

// Counts the segments paintEvent draws, by the same test of a count above 0.
int WordStateBar::segmentCount() const
{
    return int(m_known > 0) + int(m_learning > 0) + int(m_fresh > 0);
}

QStringList WordStateBar::legendTexts() const
{
    return m_legend;
}

void WordStateBar::paintEvent(QPaintEvent *)
{
    const Palette &pal = appPalette();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the 1-pixel border on whole pixels, so it is neither blurred
    // nor cut at the widget's edge.
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(pal.border, 1));
    p.setBrush(pal.surface);
    p.drawRoundedRect(card, 18, 18);
    // With no words the card is painted without a bar, which also keeps the division below away
    // from 0.
    const qreal total = qreal(m_known + m_learning + m_fresh);
    if (total <= 0)
        return;
    const QRectF bar(16, 14, width() - 32, 10);
    // The clip rounds the two outer ends of the bar, while the joints between segments stay
    // straight.
    QPainterPath clip;
    clip.addRoundedRect(bar, 5, 5);
    p.setClipPath(clip);
    p.setPen(Qt::NoPen);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // In a right-to-left layout the segments run from the right edge, so the known part comes
    // first in reading order either way.
    qreal x = rtl ? bar.right() : bar.left();
    for (const auto &[count, colour] : { std::pair<qint64, QColor> { m_known, kVocabKnown },
             { m_learning, kVocabLearning }, { m_fresh, kVocabNew } }) {
        if (count <= 0)
            continue;
        // In a widget 332 wide the bar is 300: counts of 10, 5 and 5 give widths of 150, 75 and
        // 75. Right to left, the first segment then spans x 166 to 316 and x moves on to 166.
        const qreal w = bar.width() * qreal(count) / total;
        const QRectF seg(rtl ? x - w : x, bar.top(), w, bar.height());
        p.setBrush(colour);
        p.drawRect(seg);
        x += rtl ? -w : w;
    }
}

// ---- page

VocabHubPage::VocabHubPage(QWidget *parent)
    : TitledPage(textFor(QStringLiteral("words_flashcards")), new QWidget, parent)
    , m_state(new VocabHubPageState(this, this))
{
    setObjectName(QStringLiteral("vocabHubPage"));
    m_box = new QVBoxLayout(body());
    m_box->setContentsMargins(0, 0, 0, 0);
    // State, app state and interface language all lead to the same queued rebuild, so several
    // changes in one go cost one pass.
    connect(m_state, &VocabHubPageState::changed, this, &VocabHubPage::scheduleRebuild);
    appStateOf(this, [this] { scheduleRebuild(); });
    connect(&UiLanguageState::instance(), &UiLanguageState::changed, this, &VocabHubPage::scheduleRebuild);
    // Called directly, so the page already has content when the constructor returns.
    rebuild();
    // Started without waiting for it; the page first appears with whatever style flashcardStyle()
    // returns at that point.
    auto prefs = loadPrefs();
}

QCoro::Task<void> VocabHubPage::loadPrefs()
{
    // The style picker shows the stored style once the preferences are read.
    QPointer<VocabHubPage> self(this);
    co_await loadFlashcardPrefs();
    if (self)
        scheduleRebuild();
}

void VocabHubPage::showEvent(QShowEvent *e)
{
    // Decided on each show because it depends on where the page sits, which is not settled while
    // the constructor runs.
    setAppBarVisible(!kit::insideBarScope(this));
    TitledPage::showEvent(e);
}

// Rebuilding destroys the controls whose callbacks ask for it, so the work waits for the event
// loop. The flag folds repeated requests into one. With the page as the timer's context, nothing
// runs after the page is gone.
void VocabHubPage::scheduleRebuild()
{
    if (m_queued)
        return;
    m_queued = true;
    QTimer::singleShot(0, this, [this] {
        // A direct call of rebuild() clears the flag, and the pending timer then has nothing left
        // to do.
        if (m_queued)
            rebuild();
    });
}

// Empty both for a mode that is not offered and for one offered without a number; offersMode tells
// the two apart.
std::optional<qint64> VocabHubPage::shownCount(const QString &mode) const
{
    return m_counts.value(mode, std::nullopt);
}

bool VocabHubPage::offersMode(const QString &mode) const
{
    return m_counts.contains(mode);
}

// Finds the card by the object name given in rebuild(). The pointer is good only until the next
// rebuild, which replaces every card.
QWidget *VocabHubPage::modeCard(const QString &mode) const
{
    return m_content ? m_content->findChild<QWidget *>(QStringLiteral("vocabMode_") + mode) : nullptr;
}

// Empty when no scope toggle was built: in the download prompt, and offline while idioms are
// selected.
std::optional<VocabScope> VocabHubPage::shownScope() const
{
    return m_shownScope;
}

bool VocabHubPage::showsKindToggle() const
{
    return m_kindToggle;
}

PersonalIdiomsPanel *VocabHubPage::idiomsPanel() const
{
    return m_content ? m_content->findChild<PersonalIdiomsPanel *>() : nullptr;
}

QWidget *VocabHubPage::vocabModeCard(const QColor &colour, const QString &icon, const QString &title,
    const QString &subtitle, std::optional<qint64> count, std::function<void()> onTap)
{
    const Palette &pal = appPalette();
    auto *inner = new QWidget;
    auto *row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    row->addWidget(new IconBadge(icon, colour, 48), 0, Qt::AlignVCenter);
    auto *texts = new QWidget;
    auto *col = new QVBoxLayout(texts);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(2);
    QLabel *t = kit::label(title, 15, 800, pal.text);
    t->setObjectName(QStringLiteral("modeTitle"));
    t->setWordWrap(true);
    col->addWidget(t);
    QLabel *s = kit::label(subtitle, 12.5, 500, pal.textMuted);
    s->setWordWrap(true);
    col->addWidget(s);
    row->addWidget(texts, 1);
    // No count means no pill, whereas a count of 0 is shown as a pill with 0.
    if (count) {
        auto *pill = new StatPill(localizeDigits(*count), colour);
        pill->setObjectName(QStringLiteral("modeCount"));
        pill->setMinimumWidth(44);
        row->addWidget(pill, 0, Qt::AlignVCenter);
    }
    return tappableCard(new AppCard(inner, QMargins(16, 14, 16, 14), 18), std::move(onTap));
}

// Returns null when all counts are 0, so the caller must test the result before adding it to a
// layout.
QWidget *VocabHubPage::wordStateBar(qint64 fresh, qint64 known, qint64 learning)
{
    if (fresh + known + learning == 0)
        return nullptr;
    return new WordStateBar(fresh, known, learning);
}

QWidget *VocabHubPage::cardStylePicker()
{
    const Palette &pal = appPalette();
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("cardStylePicker"));
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    col->addWidget(kit::label(textFor(QStringLiteral("card_style_title")), 13, 700, pal.textSecondary));
    QPointer<VocabHubPage> self(this);
    auto *pills = new PillTabBar({ { QStringLiteral("classic"), textFor(QStringLiteral("card_style_classic")) },
                                     { QStringLiteral("type"), textFor(QStringLiteral("card_style_type")) },
                                     { QStringLiteral("listen"), textFor(QStringLiteral("card_style_listen")) } },
        flashcardStyle(), [self](const QString &style) {
            // Saved at once; the next deck takes it.
            setFlashcardStyle(style);
            // Only queued, since the pill bar that is calling would itself be deleted by a
            // rebuild.
            if (self)
                self->scheduleRebuild();
        });
    pills->setObjectName(QStringLiteral("cardStylePills"));
    col->addWidget(pills, 0, Qt::AlignLeading);
    return box;
}

// The callback changes the state alone; the state's signal brings the rebuild that shows the new
// choice.
PillTabBar *VocabHubPage::vocabKindToggle()
{
    QPointer<VocabHubPageState> s(m_state);
    auto *bar = new PillTabBar({ { QStringLiteral("words"), textFor(QStringLiteral("w_vocab_kind_words")) },
                                   { QStringLiteral("idioms"), textFor(QStringLiteral("w_vocab_kind_idioms")) } },
        m_state->kind() == VocabKind::idioms ? QStringLiteral("idioms") : QStringLiteral("words"),
        [s](const QString &v) {
            if (s)
                s->setKind(v == QLatin1String("idioms") ? VocabKind::idioms : VocabKind::words);
        });
    bar->setObjectName(QStringLiteral("vocabKindToggle"));
    return bar;
}

// The scope is passed in because it can differ from the state's own: with personal words but no
// downloaded level, the state may say public while the personal list is what the page shows.
PillTabBar *VocabHubPage::scopeToggle(VocabScope shown)
{
    QPointer<VocabHubPageState> s(m_state);
    auto *bar = new PillTabBar({ { QStringLiteral("public"), textFor(QStringLiteral("w_vocab_scope_public")) },
                                   { QStringLiteral("personal"), textFor(QStringLiteral("w_vocab_scope_personal")) } },
        shown == VocabScope::personal ? QStringLiteral("personal") : QStringLiteral("public"), [s](const QString &v) {
            if (s)
                s->setScope(v == QLatin1String("personal") ? VocabScope::personal : VocabScope::publicList);
        });
    bar->setObjectName(QStringLiteral("vocabScopeToggle"));
    return bar;
}

// Rebuilds once the wait on the opened page ends, as that page may have changed words or counts
// shown here.
QCoro::Task<void> VocabHubPage::openPage(QWidget *page)
{
    QPointer<VocabHubPage> self(this);
    co_await pushPage(this, page);
    if (self)
        scheduleRebuild();
}

QWidget *VocabHubPage::buildHeader()
{
    const Palette &pal = appPalette();
    auto *box = new QWidget;
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(6);
    auto *top = new QHBoxLayout;
    top->setSpacing(10);
    QLabel *title = kit::label(textFor(QStringLiteral("w_vocab_title")), 24, 900, pal.text);
    title->setObjectName(QStringLiteral("vocabHubTitle"));
    top->addWidget(title, 1);
    QPointer<VocabHubPage> self(this);
    auto *dictionary = new AppButton(
        textFor(QStringLiteral("w_nav_dictionary")),
        [self] {
            if (self)
                auto run = self->openPage(new DictionaryPage);
        },
        BtnKind::ghost);
    dictionary->setIconName(QStringLiteral("search"));
    dictionary->setSmall(true);
    dictionary->setObjectName(QStringLiteral("vocabHubDictionary"));
    top->addWidget(dictionary, 0, Qt::AlignVCenter);
    auto *exam = new AppButton(
        textFor(QStringLiteral("w_vocab_exam_link")),
        [self] {
            if (self)
                auto run = self->openPage(new VocabExamPage);
        },
        BtnKind::ghost);
    exam->setIconName(QStringLiteral("school"));
    exam->setSmall(true);
    exam->setObjectName(QStringLiteral("vocabHubExam"));
    top->addWidget(exam, 0, Qt::AlignVCenter);
    col->addLayout(top);
    QLabel *sub = kit::label(textFor(QStringLiteral("w_vocab_choose_mode_subtitle")), 13.5, 500, pal.textMuted);
    sub->setWordWrap(true);
    col->addWidget(sub);
    return box;
}

QWidget *VocabHubPage::buildLevelBar()
{
    const AppState &app = readAppState();
    QPointer<VocabHubPage> self(this);
    // The chosen level is written to the shared app state, not kept in the page. If that also
    // reports a change, the queue merges it with the rebuild asked for here.
    return new PracticeLevelBar(
        app.allowedLevels(app.currentLearnLang()), app.currentLevel(),
        [](const QString &level) { AppState::instance().setCurrentLevel(level); },
        [self] {
            if (self)
                self->scheduleRebuild();
        });
}

void VocabHubPage::rebuild()
{
    // Cleared first, so a change that arrives during this pass queues another one.
    m_queued = false;
    appBar()->setTitle(textFor(QStringLiteral("words_flashcards")));
    const AppState &app = readAppState();
    VocabHubPageState *s = m_state;
    // One snapshot serves the whole pass, so view, toggles and counts cannot contradict each
    // other.
    const VocabHubLocal local = s->readLocal();
    VocabHubFacts facts;
    facts.online = app.online();
    facts.kind = s->kind();
    facts.scope = s->scope();
    facts.currentLevel = app.currentLevel();
    facts.downloaded = local.downloaded;
    facts.personalWords = local.personal.total;
    const VocabHubView view = vocabHubView(facts);
    // These record what the current pass builds and are filled again below, so they start empty.
    m_counts.clear();
    m_shownScope.reset();
    m_kindToggle = false;

    // A prompt whose download runs stays: a new one would start the same download again.
    if (view == VocabHubView::noPackPrompt && m_view == view && m_content)
        if (auto *prompt = m_content->findChild<NoPackPrompt *>(); prompt && prompt->preparing())
            return;
    m_view = view;
    // The position must be read before the old scroll area is dropped.
    const int scrolled = m_content && qobject_cast<QScrollArea *>(m_content)
        ? static_cast<QScrollArea *>(m_content)->verticalScrollBar()->value()
        : 0;
    vocabHubDrop(m_content);
    m_content = nullptr;
    QPointer<VocabHubPage> self(this);

    auto *column = new QWidget;
    column->setMaximumWidth(kVocabHubColumn);
    auto *col = new QVBoxLayout(column);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(14);

    if (view == VocabHubView::noPackPrompt) {
        col->addWidget(new NoPackPrompt([self] {
            if (self)
                self->scheduleRebuild();
        }));
    } else {
        col->addWidget(buildHeader());
        const bool isLocal = view == VocabHubView::local;
        // If this is false in the local view, local.level is set; the counts below depend on that.
        const bool personal = isLocal && s->personalInEffect(local);
        // Toggles.
        if (isLocal && s->kind() == VocabKind::words) {
            auto *row = new QHBoxLayout;
            row->setSpacing(10);
            // Offline the kind toggle is left out, as idioms here come from the server. Online it
            // stays, so the user can still switch to them from a downloaded level.
            if (facts.online) {
                row->addWidget(vocabKindToggle());
                m_kindToggle = true;
            }
            m_shownScope = personal ? VocabScope::personal : VocabScope::publicList;
            row->addWidget(scopeToggle(*m_shownScope));
            row->addStretch(1);
            col->addLayout(row);
        } else if (!isLocal) {
            auto *row = new QHBoxLayout;
            row->setSpacing(10);
            row->addWidget(vocabKindToggle());
            m_kindToggle = true;
            m_shownScope = s->scope();
            row->addWidget(scopeToggle(s->scope()));
            row->addStretch(1);
            col->addLayout(row);
        }

        // The panel takes the place of level bar, counts, style picker and mode cards, so m_counts
        // stays empty and offersMode is false for every mode. In the online view a personal scope
        // can only belong to idioms, because personal words are local.
        const bool idiomsPanel = !isLocal && s->kind() == VocabKind::idioms && s->scope() == VocabScope::personal;
        if (idiomsPanel) {
            QPointer<VocabHubPageState> state(s);
            col->addWidget(new PersonalIdiomsPanel(
                [state](QList<VocabWord> cards, QString title) { return vocabHubReviewIdioms(state, cards, title); }));
        } else {
            // Level bar or the personal words button.
            if (personal) {
                auto *manage = new AppButton(
                    textFor(QStringLiteral("fc_personal_manage")),
                    [self] {
                        if (self)
                            auto run = self->openPage(new PersonalWordsPage);
                    },
                    BtnKind::secondary);
                manage->setIconName(QStringLiteral("checklist"));
                manage->setObjectName(QStringLiteral("vocabHubManage"));
                col->addWidget(manage, 0, Qt::AlignLeading);
            } else {
                col->addWidget(buildLevelBar());
            }

            // Counts.
            std::optional<VocabModeCounts> counts;
            if (isLocal) {
                if (personal) {
                    counts = personalModeCounts(local.personal);
                } else {
                    // This is the level picked from the downloaded ones, which offline may differ
                    // from the app's current level.
                    const QString level = *local.level;
                    const QVariantMap c = s->reads().read(
                        this, [&] { return ContentRepository::instance().vocabCounts(level); }, QVariantMap());
                    // Filled by position: fresh, review, struggling, hard. The local counts have
                    // no number for hard, so it is 0.
                    counts = VocabModeCounts { vocabHubCount(c, "new"), vocabHubCount(c, "review"),
                        vocabHubCount(c, "struggling"), 0 };
                }
            } else {
                const QString level = facts.currentLevel;
                const QString key = s->currentStatsKey(level);
                // Two keys prevent repeats: m_scheduledKey covers the time until the timer fires,
                // statsKey() the time from the start of loadStats on.
                if (key != s->statsKey() && key != m_scheduledKey) {
                    m_scheduledKey = key;
                    QPointer<VocabHubPageState> state(s);
                    // Clearing the scheduled key and starting the load happen in the same timer
                    // call, so no rebuild can slip in between and queue the load twice.
                    QTimer::singleShot(0, s, [self, state, level] {
                        if (self)
                            self->m_scheduledKey.clear();
                        if (state)
                            auto run = state->loadStats(level);
                    });
                }
                // Until the matching answer is there, the mode cards appear without numbers and
                // the bar is left out.
                if (s->stats() && key == s->statsKey())
                    counts = statsModeCounts(*s->stats());
            }
            if (counts)
                if (QWidget *bar = wordStateBar(counts->fresh, counts->review, counts->struggling))
                    col->addWidget(bar);
            if (isLocal || s->kind() == VocabKind::words)
                col->addWidget(cardStylePicker());

            // Mode cards.
            for (const VocabHubMode &m : kVocabHubModes) {
                const QString mode = QString::fromLatin1(m.mode);
                const bool hard = mode == QLatin1String("hard");
                std::optional<qint64> count;
                // The hard mode is served by the server. Locally it appears only for public words
                // while online, and without a number. In the online view it needs the words kind
                // and a loaded count above 0, so it is absent until the statistics arrive.
                if (hard) {
                    if (isLocal) {
                        if (personal || !facts.online)
                            continue;
                    } else if (s->kind() != VocabKind::words || !counts || counts->hard <= 0) {
                        continue;
                    } else {
                        count = counts->hard;
                    }
                } else if (counts) {
                    count = mode == QLatin1String("new")  ? counts->fresh
                        : mode == QLatin1String("review") ? counts->review
                                                          : counts->struggling;
                }
                QColor colour = QColor::fromRgb(m.colour);
                // Matches the colour of the "known" segment, which shows the same count.
                if (isLocal && mode == QLatin1String("review"))
                    colour = kVocabKnown;
                const QString title = textFor(QString::fromLatin1(m.titleKey));
                QPointer<VocabHubPageState> state(s);
                std::function<void()> tap;
                // Hard takes the online path even in the local view, because openLocalMode has no
                // case for it.
                if (isLocal && !hard)
                    tap = [state, mode] {
                        if (state)
                            auto run = state->openLocalMode(mode);
                    };
                else
                    // The level is read at the tap.
                    tap = [state, mode, title] {
                        if (state)
                            auto run = state->openOnlineMode(mode, readAppState().currentLevel(), title);
                    };
                QWidget *card = vocabModeCard(colour, QString::fromLatin1(m.icon), title,
                    textFor(QString::fromLatin1(m.subtitleKey)), count, tap);
                card->setObjectName(QStringLiteral("vocabMode_") + mode);
                // Inserted even when the count is empty, since the mere presence of the key is
                // what offersMode reports.
                m_counts.insert(mode, count);
                col->addWidget(card);
            }
        }
        // openOnlineMode signals a change when loading starts and when it ends, so this view comes
        // and goes with the request.
        if (!isLocal && s->loading()) {
            auto *progress = new LoadingView;
            progress->setObjectName(QStringLiteral("vocabHubLoading"));
            col->addWidget(progress);
        }
    }
    col->addStretch(1);

    QScrollArea *scroll = centredScrollColumn(column, 16, 12, 16, 28);
    m_content = scroll;
    m_box->addWidget(m_content);
    m_content->show();
    if (scrolled > 0) {
        QScrollBar *bar = scroll->verticalScrollBar();
        // A new scroll area has no range until it is laid out, so setting the value now would be
        // clamped to 0. The helper waits for the first range above 0, then deletes itself, which
        // ends the connection and leaves later scrolling alone. A saved 600 with a new maximum of
        // 450 gives 450. As a child of the bar it also goes if another rebuild drops the scroll
        // area first.
        auto *once = new QObject(bar);
        connect(bar, &QScrollBar::rangeChanged, once, [bar, scrolled, once](int, int max) {
            if (max > 0) {
                bar->setValue(qMin(scrolled, max));
                once->deleteLater();
            }
        });
    }
}
