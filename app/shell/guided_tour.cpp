/*
 * Takes the user through the app's pages with a card laid over the live window, from an offer
 * through the steps to an end card. One shared optional state drives it: the flow functions
 * replace that state, its change signal makes the host throw away the old card and build a new
 * one, and the card's buttons call the flow functions again. The state is set before the navigator
 * or the shell moves, so a card is first built while the former page still shows and is placed
 * again afterwards. An empty state means that no tour runs and the host is hidden.
 */
#include "shell/guided_tour.h"

#include "account/account_pages.h"
#include "core/pref_store.h"
#include "exams/exams_pages.h"
#include "home/home_pages.h"
#include "lessons/lessons_pages.h"
#include "quiz/quiz_pages.h"
#include "shell/main_shell.h"
#include "social/social_pages.h"
#include "state/app_state.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/navigator.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"
#include "ui/values/digits.h"
#include "videos/videos_pages.h"
#include "vocab/vocab_pages.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Limits both the offer card and the step card; narrower windows shrink them below it.
constexpr int kCardMaxWidth = 460;
constexpr int kSideGap = 12;
// The least raise over a tab step; placeCard raises the card further when the drawn bar is taller.
constexpr int kAboveTabBar = 76;
constexpr int kAbovePage = 14;
// Desktop windows have no system insets at the bottom.
constexpr int kBottomInset = 0;

// A page step carries a builder and no tab, a tab step the reverse; goToTourStep picks its route
// by which one is set.
TourStep pageStep(const char *id, const char *icon, PageBuilder page, bool signIn = false,
                  std::optional<LangFeature> gate = std::nullopt)
{
    return TourStep{QLatin1String(id), QLatin1String(icon), gate, signIn, std::nullopt, std::move(page)};
}

TourStep tabStep(const char *id, const char *icon, int tab)
{
    return TourStep{QLatin1String(id), QLatin1String(icon), std::nullopt, false, tab, {}};
}

// The order here is the order of the tour. Each id also forms two text keys, so "path" needs the
// texts tour_t_path and tour_d_path. The entries hold builders, so no page exists until its step
// is reached.
QList<TourStep> buildSteps()
{
    using LF = LangFeature;
    return {
        pageStep("placement", "school", pageOf<PlacementPage>(), false, LF::placement),
        pageStep("path", "map", titledPage(QStringLiteral("wn_home_feature_path"), pageOf<LearningPathPage>())),
        pageStep("daily", "play_circle", pageOf<DailyPracticePage>()),
        tabStep("topics", "explore", 2),
        tabStep("vocab", "layers", 3),
        pageStep("review", "replay", pageOf<ReviewPage>(0), true),
        pageStep("grammar", "menu_book", pageOf<GrammarPage>(), false, LF::grammarHub),
        pageStep("verbs", "repeat", pageOf<VerbHubPage>(), false, LF::verbs),
        pageStep("shadowing", "videocam", pageOf<MyVideosPage>(QStringLiteral("video"), false), true, LF::shadowing),
        pageStep("partner", "groups", pageOf<SpeakingPartnerHubPage>(), true, LF::sprechenPartner),
        pageStep("exams", "workspace_premium", pageOf<ExamFamilyPage>(QStringLiteral("osd")), false, LF::mockExams),
        tabStep("play", "sports_esports", 1),
        pageStep("dictionary", "search", pageOf<DictionaryPage>(QString())),
        pageStep("ranking", "emoji_events", pageOf<RankingPage>()),
        pageStep("progress", "trending_up", pageOf<ProgressPage>()),
        pageStep("settings", "settings", titledPage(QStringLiteral("wn_nav_settings"), pageOf<SettingsPage>()), true),
    };
}

// The buttons turn their arrows round in a right-to-left layout.
QString forwardIcon() { return QStringLiteral("arrow_forward"); }
QString backIcon() { return QStringLiteral("arrow_back"); }

// The thin bar of the step card: accent over the border colour, filled from the reading start.
class TourProgress : public QWidget {
public:
    // The value is held within 0 to 1, so the fill can't run past the track.
    TourProgress(qreal value, QWidget *parent) : QWidget(parent), m_value(qBound(0.0, value, 1.0))
    {
        setObjectName(QStringLiteral("tourProgress"));
        setFixedHeight(4);
    }
    qreal value() const { return m_value; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const Palette &pal = appPalette();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath track;
        track.addRoundedRect(QRectF(rect()), 2, 2);
        p.fillPath(track, pal.border);
        const qreal w = width() * m_value;
        // The painter does not mirror by itself, so the fill's left edge is moved by hand: at
        // width 400 and value 0.25 the fill is 100 wide and starts at x 0, or at x 300 in a
        // right-to-left layout.
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        QPainterPath fill;
        fill.addRoundedRect(QRectF(rtl ? width() - w : 0, 0, w, height()), 2, 2);
        p.fillPath(fill, pal.accent);
    }

private:
    qreal m_value;
};

// A rounded square with an icon in a colour over a faint tint of it.
class IconTile : public QWidget {
public:
    IconTile(QString icon, QColor color, int side, QWidget *parent)
        : QWidget(parent), m_icon(std::move(icon)), m_color(color)
    {
        setFixedSize(side, side);
        // Reads the member, because the parameter has already been moved from.
        setObjectName(QStringLiteral("tourIcon_") + m_icon);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), width() * 0.28, width() * 0.28);
        p.fillPath(path, kit::alpha(m_color, 0.16));
        // Sizes scale with the tile: a side of 88 gives a corner radius of 24.64 and an icon of
        // 49.28, set in by 19.36 on each edge.
        const qreal s = width() * 0.56;
        kit::paintIcon(p, QRectF((width() - s) / 2, (height() - s) / 2, s, s), m_icon, m_color);
    }

private:
    QString m_icon;
    QColor m_color;
};

// A rounded card in the surface colour with a soft tint and a border.
class TourCardFrame : public QWidget {
public:
    TourCardFrame(std::optional<QColor> tint, QWidget *parent) : QWidget(parent), m_tint(tint) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        const Palette &pal = appPalette();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The border pen is centred on the path, so the inset of one pixel keeps its outer half
        // from being cut off at the widget's edge.
        const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
        QPainterPath path;
        path.addRoundedRect(r, 22, 22);
        p.fillPath(path, pal.surface);
        // The tint is translucent and goes over the opaque surface colour, so the page behind does
        // not show through the card.
        if (m_tint) {
            QLinearGradient g(r.topLeft(), r.bottomRight());
            g.setColorAt(0, kit::alpha(*m_tint, 0.14));
            g.setColorAt(1, kit::alpha(*m_tint, 0.03));
            p.fillPath(path, g);
        }
        p.setPen(QPen(pal.border, 1));
        p.drawPath(path);
    }

private:
    std::optional<QColor> m_tint;
};

} // namespace

// ---------------------------------------------------------------- state

TourStateNotifier &TourStateNotifier::instance()
{
    // Created on first use and never deleted, so it stays valid for objects that are still being
    // torn down at exit.
    static TourStateNotifier *notifier = new TourStateNotifier;
    return *notifier;
}

// Emits without comparing old and new, so setting an equal state still rebuilds the card. Slots
// connected directly run before this returns.
void TourStateNotifier::set(std::optional<TourState> value)
{
    m_value = std::move(value);
    Q_EMIT changed();
}

TourStateNotifier &tourState() { return TourStateNotifier::instance(); }

const QList<TourStep> &GuidedTour::steps()
{
    static const QList<TourStep> table = buildSteps();
    return table;
}

// Keeps table order and drops steps that the language lacks or that need a user. With every gate
// open, a signed-out user gets 12 of the 16 steps, without review, shadowing, partner and
// settings.
QList<TourStep> GuidedTour::stepsFor(LearnLang lang, bool signedIn)
{
    QList<TourStep> out;
    for (const TourStep &step : steps()) {
        if (step.gate && !featureAvailable(lang, *step.gate))
            continue;
        if (step.needsSignIn && !signedIn)
            continue;
        out << step;
    }
    return out;
}

// ---------------------------------------------------------------- flow

QCoro::Task<bool> tourNeeded(AppState &state)
{
    const std::optional<UserProfile> &user = state.user();
    if (!user)
        co_return false;
    // Only a JSON boolean true counts here. A missing field or another type falls through to the
    // preference stored under this user's id, and a missing preference counts as not seen.
    if (user->map().value(QLatin1String("tour_seen")) == QJsonValue(true))
        co_return false;
    co_return !PrefStore::instance().getBool(tourSeenPrefKey(user->id())).value_or(false);
}

QCoro::Task<void> offerTourIfNeeded(AppState &state)
{
    // Keeps an offer or tour that is already up from being replaced.
    if (tourState().value())
        co_return;
    try {
        // Must be read before the await: it is the mark against which a change during the wait is
        // noticed.
        const quint64 generation = state.generation();
        const bool needed = co_await tourNeeded(state);
        // While the answer came, a tour may have started or the user or learned language changed:
        // no offer over either.
        if (!needed || tourState().value() || !state.isCurrent(generation))
            co_return;
        tourState().set(TourState::offer());
    } catch (...) {
        // The offer is a courtesy; the start checks never fail because of it.
    }
}

void answerTourOffer(AppState &state, bool yes)
{
    // Runs on in the background; the answer does not wait for the server.
    auto mark = state.markTourSeen();
    // Marking comes before this branch, so a refusal counts as seen just as an acceptance does.
    if (yes)
        startTour(state);
    else
        tourState().set(std::nullopt);
}

void startTour(AppState &state)
{
    // The list is fixed for the whole tour. Signing in or changing the language midway does not
    // alter it, so the index and the total on the counter stay valid.
    const QList<TourStep> steps = GuidedTour::stepsFor(state.currentLearnLang(), state.isSignedIn());
    // The call to first() below needs a non-empty list; with nothing to show, the offer is closed
    // instead.
    if (steps.isEmpty()) {
        tourState().set(std::nullopt);
        return;
    }
    tourState().set(TourState{TourPhase::tour, steps, 0});
    goToTourStep(steps.first());
}

// Moves the app only and leaves the tour state alone. Without a navigator nothing moves, though
// the card has already changed.
void goToTourStep(const TourStep &step)
{
    Navigator *nav = navigatorKey();
    if (!nav)
        return;
    // Drops the page of the former step first, so pages don't pile up as the user goes back and
    // forth, and a tab step isn't hidden beneath a pushed page.
    nav->popToFirst();
    if (step.tabIndex) {
        if (MainShellState *shell = MainShellState::current())
            shell->selectTab(*step.tabIndex);
    } else if (step.page) {
        // Builds a new page on each visit, so going back to a step does not restore what the user
        // did there.
        nav->push(step.page());
    }
}

void stepTour(int index)
{
    // A copy, because set() below replaces the stored state.
    const std::optional<TourState> current = tourState().value();
    if (!current)
        return;
    TourState next = *current;
    next.phase = TourPhase::tour;
    // Back from the first step and next past the end card stay inside the tour.
    next.index = qBound(0, index, int(next.steps.size()));
    // The card is rebuilt inside this call, so a button of the old card may still be in its click
    // handler when the call returns.
    tourState().set(next);
    if (next.index < next.steps.size())
        goToTourStep(next.steps.at(next.index));
    else
        finishTour();
}

// Brings the app back to the first tab under the end card. The state stays set, so that card
// remains until closeTour.
void finishTour()
{
    if (Navigator *nav = navigatorKey())
        nav->popToFirst();
    if (MainShellState *shell = MainShellState::current())
        shell->selectTab(0);
}

// Serves both the skip and the done button. It does not navigate, so skipping leaves the user on
// the page of the current step.
void closeTour() { tourState().set(std::nullopt); }

// ---------------------------------------------------------------- offer card

TourOfferCard::TourOfferCard(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tourOfferCard"));
    setFocusPolicy(Qt::StrongFocus);
    const Palette &pal = appPalette();
    AppState &state = readAppState();

    auto *pageCol = new QVBoxLayout(this);
    pageCol->setContentsMargins(20, 20, 20, 20);
    pageCol->addStretch();

    auto *card = new TourCardFrame(pal.accent, this);
    card->setObjectName(QStringLiteral("tourOfferPanel"));
    card->setMaximumWidth(kCardMaxWidth);
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    auto *col = new QVBoxLayout(card);
    col->setContentsMargins(24, 26, 24, 22);
    col->setSpacing(12);
    col->addWidget(new IconTile(QStringLiteral("explore"), pal.accent, 88, card), 0, Qt::AlignHCenter);
    auto *title = new ClampedText(textFor(QStringLiteral("tour_offer_title")), kit::font(22, 900), pal.text, 0, 1.2,
                                  Qt::AlignHCenter, card);
    title->setObjectName(QStringLiteral("tourOfferTitle"));
    col->addWidget(title);
    auto *body = new ClampedText(textFor(QStringLiteral("tour_offer_body")), kit::font(14.5), pal.textSecondary, 0,
                                 1.8, Qt::AlignHCenter, card);
    body->setObjectName(QStringLiteral("tourOfferBody"));
    col->addWidget(body);
    col->addSpacing(6);
    // The buttons hold a reference to the app state, which must outlive the card.
    auto *yes = new AppButton(textFor(QStringLiteral("tour_offer_yes")), [&state] { answerTourOffer(state, true); },
                              BtnKind::primary, card);
    yes->setIconName(forwardIcon()).setIconAfter(true).setExpand(true);
    yes->setObjectName(QStringLiteral("tourOfferYes"));
    col->addWidget(yes);
    auto *no = new AppButton(textFor(QStringLiteral("tour_offer_no")), [&state] { answerTourOffer(state, false); },
                             BtnKind::ghost, card);
    no->setExpand(true);
    no->setObjectName(QStringLiteral("tourOfferNo"));
    col->addWidget(no);
    m_card = card;

    // Centred by a row, not by an alignment flag: an aligned item gets the height for the page's whole
    // width, and the card's wrapped texts would be cut to fewer lines than its real width needs.
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(card);
    row->addStretch();
    pageCol->addLayout(row);
    pageCol->addStretch();
}

void TourOfferCard::resizeEvent(QResizeEvent *e)
{
    // A fixed width lets the wrapped texts give the card its real height.
    m_card->setFixedWidth(qMax(0, qMin(kCardMaxWidth, width() - 40)));
    QWidget::resizeEvent(e);
}

void TourOfferCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Black at 138 of 255, about 54 percent, dims the page but leaves it visible.
    p.fillRect(rect(), QColor(0, 0, 0, 138));
}

// The backdrop keeps every tap from the page behind it until the user answers.
void TourOfferCard::mousePressEvent(QMouseEvent *e) { e->accept(); }
void TourOfferCard::mouseReleaseEvent(QMouseEvent *e) { e->accept(); }

// ---------------------------------------------------------------- step card

TourOverlay::TourOverlay(TourState state, QWidget *parent) : QWidget(parent), m_state(std::move(state))
{
    setObjectName(QStringLiteral("tourOverlay"));
    const Palette &pal = appPalette();
    auto *card = new TourCardFrame(std::nullopt, this);
    card->setObjectName(QStringLiteral("tourStepCard"));
    m_card = card;
    auto *col = new QVBoxLayout(card);
    col->setContentsMargins(16, 14, 16, 14);
    col->setSpacing(10);

    const bool atEnd = m_state.isAtEnd();
    const int n = int(m_state.steps.size());
    if (!atEnd)
        col->addWidget(new TourProgress(n > 0 ? qreal(m_state.index + 1) / n : 0, card));

    auto *head = new QHBoxLayout;
    head->setSpacing(12);
    // Null on the end card, where the index is past the list, so each use below must first test
    // atEnd. The pointer refers into m_state, which must not be changed while it is in use.
    const TourStep *step = atEnd ? nullptr : &m_state.steps.at(m_state.index);
    head->addWidget(atEnd ? new IconTile(QStringLiteral("check_circle"), pal.success, 46, card)
                          : new IconTile(step->icon, pal.accent, 46, card),
                    0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    if (!atEnd) {
        auto *counter = new ClampedText(counterText(), kit::font(11.5, 700), pal.textMuted, 1, 1.0, Qt::AlignLeading, card);
        counter->setObjectName(QStringLiteral("tourCounter"));
        texts->addWidget(counter);
    }
    // Drawn text follows the card's reading direction even when it holds only digits or ends in "!".
    auto *title = new ClampedText(textFor(atEnd ? QStringLiteral("tour_end_title") : QStringLiteral("tour_t_") + step->id),
                                  kit::font(16, 900), pal.text, 3, 1.2, Qt::AlignLeading, card);
    title->setObjectName(QStringLiteral("tourTitle"));
    texts->addWidget(title);
    texts->addStretch();
    head->addLayout(texts, 1);
    auto *skip = new IconButton(QStringLiteral("close"), textFor(QStringLiteral("tour_skip")), [] { closeTour(); },
                                card, 34);
    skip->setObjectName(QStringLiteral("tourSkip"));
    skip->setIconColor(pal.textMuted);
    head->addWidget(skip, 0, Qt::AlignTop);
    col->addLayout(head);

    auto *desc = new ClampedText(textFor(atEnd ? QStringLiteral("tour_end_body") : QStringLiteral("tour_d_") + step->id),
                                 kit::font(13), pal.textSecondary, 0, 1.7, Qt::AlignLeading, card);
    desc->setObjectName(QStringLiteral("tourDescription"));
    col->addWidget(desc);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    if (atEnd) {
        auto *done = new AppButton(textFor(QStringLiteral("tour_done")), [] { closeTour(); }, BtnKind::primary, card);
        done->setExpand(true);
        done->setObjectName(QStringLiteral("tourDone"));
        buttons->addWidget(done, 1);
    } else {
        // The handlers capture the number, not the overlay, because stepTour replaces this overlay
        // while the click is still being handled.
        const int index = m_state.index;
        if (index > 0) {
            auto *back = new AppButton(textFor(QStringLiteral("tour_back")), [index] { stepTour(index - 1); },
                                       BtnKind::secondary, card);
            back->setIconName(backIcon());
            back->setObjectName(QStringLiteral("tourBack"));
            buttons->addWidget(back);
        }
        auto *next = new AppButton(textFor(QStringLiteral("tour_next")), [index] { stepTour(index + 1); },
                                   BtnKind::primary, card);
        next->setIconName(forwardIcon()).setIconAfter(true).setExpand(true);
        next->setObjectName(QStringLiteral("tourNext"));
        buttons->addWidget(next, 1);
    }
    col->addLayout(buttons);
}

QString TourOverlay::counterText() const
{
    // The index counts from 0 and the display from 1.
    return countOfTotal(m_state.index + 1, m_state.steps.size());
}

// Sets the card's geometry at the bottom centre and returns it in the overlay's coordinates, which
// the host uses as its input mask. In an overlay of 800 by 600, a page step with a card 180 high
// gets width 460, x 170 and y 406, which is 600 - 14 - 180.
QRect TourOverlay::placeCard()
{
    const int w = qMax(0, qMin(kCardMaxWidth, width() - 2 * kSideGap));
    const bool tabStepShown =
        !m_state.isAtEnd() && m_state.index < m_state.steps.size() && m_state.steps.at(m_state.index).tabIndex;
    int raise = kBottomInset + (tabStepShown ? kAboveTabBar : kAbovePage);
    if (tabStepShown) {
        // Clear the shell's bottom bar as it is drawn (its labels may take two lines).
        for (QWidget *bar : window()->findChildren<QWidget *>(QStringLiteral("mainNav")))
            if (bar->isVisible()) {
                // Goes through the window because the bar and the overlay lie in different
                // branches of the widget tree.
                const int top = mapFrom(window(), bar->mapTo(window(), QPoint(0, 0))).y();
                // With a height of 600 and a bar top at 510 the raise is 98, which beats the fixed
                // 76 and leaves 8 pixels between card and bar.
                raise = qMax(raise, height() - top + 8);
            }
    }
    // The wrapped texts make the height depend on the width, so the width is settled first; the
    // size hint serves when the layout gives no such height. The cap keeps a gap at the top, so in
    // a low window the card gets less height than its texts ask for.
    const int h = qMin(m_card->heightForWidth(w) > 0 ? m_card->heightForWidth(w) : m_card->sizeHint().height(),
                       qMax(0, height() - raise - kSideGap));
    const QRect r((width() - w) / 2, height() - raise - h, w, h);
    m_card->setGeometry(r);
    return r;
}

void TourOverlay::resizeEvent(QResizeEvent *)
{
    placeCard();
    // A tab step switches the shell after the card is built: place it again once the bar shows.
    QTimer::singleShot(0, this, [this] {
        // Does not loop: relayout sets the same geometry again, and an unchanged size sends no new
        // resize event.
        if (auto *host = qobject_cast<TourHost *>(parentWidget()))
            host->relayout(); // the host's input mask follows the card
        else
            placeCard();
    });
}

// ---------------------------------------------------------------- host

TourHost::TourHost(QWidget *navigator, QWidget *parent) : QWidget(parent), m_navigator(navigator)
{
    setObjectName(QStringLiteral("tourHost"));
    if (parent)
        parent->installEventFilter(this);
    connect(&tourState(), &TourStateNotifier::changed, this, &TourHost::rebuild);
    // A new UI language or theme shows on the card at once.
    connect(&readAppState(), &AppState::changed, this, [this] {
        if (tourState().value())
            rebuild();
    });
    rebuild();
}

bool TourHost::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        relayout();
    // Only observes; the parent still gets its event.
    return QWidget::eventFilter(watched, event);
}

// Runs on each state change and replaces the card whole, so nothing has to be updated in place. A
// card's own button may have started it.
void TourHost::rebuild()
{
    if (m_layer) {
        // Deletion waits for the event loop, since the button being clicked may belong to this
        // layer. Hiding it now keeps the old and new cards from showing together.
        m_layer->hide();
        m_layer->deleteLater();
        m_layer = nullptr;
    }
    const std::optional<TourState> &state = tourState().value();
    if (!state) {
        // Hiding the host gives all input back to the page, and the mask of the last step card
        // must not linger for the next offer.
        clearMask();
        hide();
        return;
    }
    if (parentWidget())
        setLayoutDirection(parentWidget()->layoutDirection());
    if (state->phase == TourPhase::offer)
        m_layer = new TourOfferCard(this);
    else
        m_layer = new TourOverlay(*state, this);
    m_layer->show();
    show();
    // Puts the host over its sibling widgets again on every rebuild.
    raise();
    relayout();
    if (state->phase == TourPhase::offer)
        m_layer->setFocus();
}

// Refits host, card and mask together. It can be called at any time: without a card only the
// host's size is set.
void TourHost::relayout()
{
    if (parentWidget())
        setGeometry(parentWidget()->rect());
    if (!m_layer)
        return;
    // The layer fills the host from its origin, so the card's rectangle in the overlay is also
    // right as a mask in the host's coordinates.
    m_layer->setGeometry(rect());
    if (auto *overlay = qobject_cast<TourOverlay *>(m_layer)) {
        // Only the card takes input; everywhere else the page below gets the taps.
        setMask(QRegion(overlay->placeCard()));
    } else {
        // The offer needs the whole area, so that its backdrop is drawn in full and catches taps
        // beside the card.
        clearMask();
    }
}
