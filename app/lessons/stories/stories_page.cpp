/*
 * Shows a list of stories by level and plays them one after another. StoriesPageState loads the
 * list, holds the answer or the error along with the picked level, and emits changed();
 * StoriesPage answers each such signal by building its whole content anew from that state. A tap
 * on a card goes through tapCard, which checks the quota, to openFrom, which runs player pages in
 * sequence and then loads again. Loads are coroutines that can outlive the page or the user they
 * were started for, so they check for both before they touch the state.
 */
#include "lessons/stories/stories_page.h"

#include "api/api_client.h"
#include "state/app_state.h"
#include "core/ui_language_state.h"
#include "db/content_repository.h"
#include "ui/learning/quiz_controls/word_game_look.h"
#include "lessons/stories/story_player_page.h"
#include "ui/app_state_scope.h"
#include "ui/kit/cards.h"
#include "ui/kit/error_views.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/level_chip_bar.h"
#include "ui/kit/overlays.h"
#include "ui/kit/sign_in_gates.h"
#include "ui/painters/arcade.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"

#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QColor storiesPink(0xF472B6);

// Exact match against the five listed names; shownLevel uses it to decide whether the current
// level can stand in when there are no stories to choose from.
bool storiesIsCefr(const QString &level)
{
    static const QStringList cefr { QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("B1"),
        QStringLiteral("B2"), QStringLiteral("C1") };
    return cefr.contains(level);
}

// A story card: a diagonal pink gradient on a solid shadow, width to height 1.05.
class StoryListCard : public QWidget {
public:
    // The height follows the width, which a layout honours only when the size policy carries the
    // height-for-width flag as well as the overrides below. For the hinted width of 220, 220 /
    // 1.05 gives a height of 209.
    StoryListCard(bool finished, std::function<void()> onTap)
        : m_finished(finished)
        , m_onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override { return int(w / 1.05); }
    QSize sizeHint() const override { return QSize(220, heightForWidth(220)); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The lowest 4 pixels are left free for the shadow, which is the same rounded shape moved
        // down by 4. At a height of 209 the face is 205 high and the shadow ends exactly at the
        // widget's edge. Anything placed on the card should keep clear of that strip.
        const QRectF face = QRectF(rect()).adjusted(0, 0, 0, -4);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x500724));
        p.drawRoundedRect(face.translated(0, 4), 18, 18);
        QLinearGradient g(face.topLeft(), face.bottomRight());
        g.setColorAt(0, m_finished ? QColor(0xBE185D) : QColor(0xEC4899));
        g.setColorAt(1, m_finished ? QColor(0x831843) : QColor(0xBE185D));
        p.setBrush(g);
        p.drawRoundedRect(face, 18, 18);
    }
    // The tap counts on release and only while the pointer is still over the card, so dragging off
    // it cancels the tap. An empty callback makes the card inert.
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (m_onTap && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
            m_onTap();
    }

private:
    bool m_finished;
    std::function<void()> m_onTap;
};

// A label that lets the mouse through, so that a press on a card's text reaches the card beneath
// instead of stopping at the label.
QLabel *storiesLabel(const QString &text, qreal size, int weight, const QColor &colour)
{
    QLabel *l = kit::label(text, size, weight, colour);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

} // namespace

StoriesPageState::StoriesPageState(QObject *parent)
    : QObject(parent)
{ }

// The pick stays until restart() and survives reloads. Listeners run inside the emit, so the page
// has already replaced the level chips when this returns.
void StoriesPageState::pickLevel(const QString &level)
{
    m_picked = level;
    Q_EMIT changed();
}

// Forgets everything, the picked level included, before loading. The signal goes out while both
// error and response are empty, which puts the loading view on screen in place of the old list
// until the new answer arrives.
void StoriesPageState::restart()
{
    m_response.reset();
    m_error = nullptr;
    m_picked.reset();
    Q_EMIT changed();
    auto run = load();
}

// Fetches the list and stores either the answer or the failure. Nothing is cleared at the start,
// so during a reload the old list, or the error being retried, stays visible until the result is
// in.
QCoro::Task<void> StoriesPageState::load()
{
    QPointer<StoriesPageState> self(this);
    // Numbers this load so that the newest wins. If load 1 is still waiting when restart() starts
    // load 2, m_load is 2 by the time 1 answers, and 1 is dropped whichever of them finishes
    // first.
    const quint64 load = ++m_load;
    const quint64 generation = AppState::instance().generation();
    std::optional<QJsonObject> data;
    std::exception_ptr failure;
    try {
        const QString action = QStringLiteral("stories");
        const ApiQuery query { { QStringLiteral("action"), QStringLiteral("list") } };
        const QJsonValue answer = co_await ApiClient::instance().get(action, query);
        data = asJsonMapOrEmpty(answer);
    } catch (...) {
        // The failure is kept rather than handled here, so that it passes the same staleness check
        // as an answer; an outdated error must not replace a newer list.
        failure = std::current_exception();
    }
    // The order matters: self has to be tested first, because m_load is a member and must not be
    // read once the object is gone.
    if (!self || load != m_load || !AppState::instance().isCurrent(generation))
        co_return;
    if (failure) {
        m_error = failure;
    } else {
        // Without a token the quota comes from the local count and overwrites any quota in the
        // answer. With 1 story left the object becomes cap 3, left 1, used 2. If the count cannot
        // be read, the guest is given the full 3 and the list still shows.
        if (!ApiClient::instance().hasToken()) {
            int left = 3;
            try {
                left = ContentRepository::instance().guestStoriesLeft();
            } catch (const std::exception &e) {
                qWarning("stories: guest allowance unreadable: %s", e.what());
            }
            data->insert(QStringLiteral("quota"),
                QJsonObject { { QStringLiteral("cap"), 3 }, { QStringLiteral("left"), left },
                    { QStringLiteral("used"), 3 - left } });
        }
        // The error is cleared only on success. A failed reload keeps the earlier response, but
        // rebuild() looks at the error first and shows that.
        m_error = nullptr;
        m_response = std::move(data);
    }
    Q_EMIT changed();
}

QList<QJsonObject> StoriesPageState::stories() const
{
    return m_response ? asMapItems(m_response->value(QStringLiteral("stories"))) : QList<QJsonObject>();
}

// Picks the level in order of preference: the learner's pick, even if it has no stories; the
// current level if some story has it; the level of the first story; and with no stories at all,
// the current level if it is one of the five, otherwise A1. With stories only at B1 and B2, listed
// in that order, a learner at A2 sees B1.
QString StoriesPageState::shownLevel() const
{
    if (m_picked)
        return *m_picked;
    const QString current = AppState::instance().currentLevel();
    const QList<QJsonObject> all = stories();
    for (const QJsonObject &s : all)
        if (asText(s.value(QStringLiteral("level"))) == current)
            return current;
    if (!all.isEmpty())
        return asText(all.first().value(QStringLiteral("level")));
    return storiesIsCefr(current) ? current : QStringLiteral("A1");
}

QList<QJsonObject> StoriesPageState::shownStories() const
{
    const QString level = shownLevel();
    QList<QJsonObject> out;
    for (const QJsonObject &s : stories())
        if (asText(s.value(QStringLiteral("level"))) == level)
            out.append(s);
    return out;
}

QJsonObject StoriesPageState::quota() const
{
    return m_response ? asJsonMapOrEmpty(m_response->value(QStringLiteral("quota"))) : QJsonObject();
}

// A missing or null cap means there is no limit, so the count left is looked at only when a cap is
// present.
bool StoriesPageState::outOfQuota() const
{
    const QJsonObject q = quota();
    const QJsonValue cap = q.value(QStringLiteral("cap"));
    return !cap.isUndefined() && !cap.isNull() && asInt(q.value(QStringLiteral("left"))) == 0;
}

StoriesPage::StoriesPage(QWidget *parent)
    : TitledPage(QString(), new QWidget, parent)
    , m_state(new StoriesPageState(this))
{
    setObjectName(QStringLiteral("storiesPage"));
    // The backdrop runs up behind the bar, which keeps only its back button.
    auto *backdrop = new ArcadeBackground(storiesPink, this);
    // Puts the backdrop at the bottom of the sibling stack; as a later child it would otherwise
    // cover the bar and the body.
    backdrop->lower();
    appBar()->setTransparent(true);
    m_box = new QVBoxLayout(body());
    m_box->setContentsMargins(0, 0, 0, 0);
    connect(m_state, &StoriesPageState::changed, this, &StoriesPage::rebuild);
    appStateOf(this, [this] { rebuild(); });
    connect(&UiLanguageState::instance(), &UiLanguageState::changed, this, &StoriesPage::rebuild);
    // Another user or learned language: the list and quota on screen are not theirs.
    connect(&AppState::instance(), &AppState::generationChanged, this, [this] { m_state->restart(); });
    // Nothing is loaded yet, so this first build shows the loading view; the request itself waits
    // for the first showEvent.
    rebuild();
}

// Starts the first load once, however often the page is shown again. The zero timer moves it to
// the event loop, after the show event has been handled.
void StoriesPage::showEvent(QShowEvent *e)
{
    TitledPage::showEvent(e);
    if (m_started)
        return;
    m_started = true;
    QPointer<StoriesPage> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            auto run = self->m_state->load();
    });
}

// With quota left the story opens. When it is used up, a guest is asked to sign in, while a
// signed-in learner's tap does nothing.
void StoriesPage::tapCard(int position)
{
    if (!m_state->outOfQuota()) {
        openFrom(position);
        return;
    }
    if (!ApiClient::instance().hasToken())
        auto run = ensureSignedIn(this);
}

// Plays the shown stories from the tapped one onwards. m_opening blocks a second tap from starting
// another chain while this one is running.
void StoriesPage::openFrom(int position)
{
    if (m_opening)
        return;
    m_opening = true;
    // The lambda captures nothing on purpose: it is destroyed at the end of this statement while
    // the coroutine lives on, so captures would dangle, whereas parameters are kept in the
    // coroutine's frame. The list is a copy, so a rebuild in the meantime cannot shift the
    // positions.
    auto run = [](QPointer<StoriesPage> self, QList<QJsonObject> shown, int i) -> QCoro::Task<void> {
        while (i < shown.size()) {
            // The second argument tells the player whether another story follows. With 5 stories
            // and a tap on position 3 it is true for 3 and false for 4.
            auto *player = new StoryPlayerPage(asInt(shown.at(i).value(QStringLiteral("id"))), i + 1 < shown.size());
            const std::optional<QVariant> result = co_await pushPage(self, player);
            if (!self)
                co_return;
            // Only a result of true moves on to the next story; closing the page without a result
            // ends the chain.
            if (!result || !result->toBool())
                break;
            ++i;
        }
        // Released before the reload, so cards can be tapped again while it runs. The reload
        // brings the stars, the done count and the quota up to date.
        self->m_opening = false;
        co_await self->m_state->load();
    }(QPointer<StoriesPage>(this), m_state->shownStories(), position);
}

// Replaces the whole content on every change. The new widget is built before the old one is
// removed, and the error takes precedence over a response.
void StoriesPage::rebuild()
{
    QWidget *next;
    if (m_state->error()) {
        next = new ErrorView(m_state->error(), [this] { auto retry = m_state->load(); });
    } else if (!m_state->response()) {
        next = new LoadingView;
    } else {
        next = buildList();
    }
    if (m_content) {
        // Out of the tree now (a tap on it may still be running), deleted later.
        m_box->removeWidget(m_content);
        m_content->hide();
        m_content->setParent(nullptr);
        m_content->deleteLater();
    }
    m_content = next;
    m_box->addWidget(next);
}

// Needs a loaded response, since the done count is read from it unchecked; rebuild() calls it only
// in that case.
QWidget *StoriesPage::buildList()
{
    const bool light = isLightTheme();
    const Palette &pal = appPalette();
    auto *column = new QWidget;
    column->setMaximumWidth(520);
    auto *col = new QVBoxLayout(column);
    col->setContentsMargins(16, 4, 16, 24);
    col->setSpacing(12);

    auto *header = new QHBoxLayout;
    header->setSpacing(12);
    auto *mascot = new ReactionMascot(QuoriReaction::calm);
    mascot->setFixedSize(100, 100);
    header->addWidget(mascot);
    auto *titles = new QVBoxLayout;
    titles->addStretch(1);
    auto *title = new ArcadeTitle(textFor(QStringLiteral("stories_title")), 30);
    title->setObjectName(QStringLiteral("storiesTitle"));
    titles->addWidget(title);
    QColor subColour = kit::alpha(Qt::white, 0.7);
    if (light)
        subColour = lightThemeTone(subColour);
    QLabel *subtitle = storiesLabel(textFor(QStringLiteral("stories_subtitle")), 13, 600, subColour);
    subtitle->setWordWrap(true);
    titles->addWidget(subtitle);
    titles->addStretch(1);
    header->addLayout(titles, 1);
    col->addLayout(header);

    AppState &app = AppState::instance();
    const QString shownLevel = m_state->shownLevel();
    auto *chips = new LevelChipBar(
        app.allowedLevels(app.currentLearnLang()), shownLevel, learnLangCode(app.currentLearnLang()),
        [this](const QString &level) { m_state->pickLevel(level); }, true);
    chips->setObjectName(QStringLiteral("storiesLevels"));
    col->addWidget(chips);

    auto *badge = wordGameQuotaBadge(m_state->quota());
    col->addWidget(badge, 0, Qt::AlignHCenter);

    const qint64 done = asInt(m_state->response()->value(QStringLiteral("done")));
    QLabel *doneLine
        = storiesLabel(localizeDigits(done) + QLatin1Char(' ') + textFor(QStringLiteral("stories_done_count")), 13, 700,
            light ? QColor(0x3A3189) : QColor(Qt::white));
    doneLine->setObjectName(QStringLiteral("storiesDone"));
    doneLine->setAlignment(Qt::AlignCenter);
    col->addWidget(doneLine);

    const QList<QJsonObject> shown = m_state->shownStories();
    if (shown.isEmpty()) {
        // Tells an empty list apart from a level that has no stories while others do.
        QLabel *note = storiesLabel(
            textFor(m_state->stories().isEmpty() ? QStringLiteral("stories_none") : QStringLiteral("stories_soon")),
            13.5, 600, pal.textMuted);
        note->setObjectName(QStringLiteral("storiesNote"));
        note->setAlignment(Qt::AlignCenter);
        note->setWordWrap(true);
        col->addWidget(note);
    }
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(10);
    const bool out = m_state->outOfQuota();
    const Lang ui = uiLang();
    for (int i = 0; i < shown.size(); ++i) {
        const QJsonObject &story = shown.at(i);
        const QJsonValue stars = story.value(QStringLiteral("stars"));
        // Having a stars value at all marks the story as finished, so 0 stars still counts as
        // finished and gets the star row instead of the badge.
        const bool finished = !stars.isUndefined() && !stars.isNull();
        // i is the position in shownStories(), which openFrom reads again on the tap, so the cards
        // must be made in that same order.
        auto *card = new StoryListCard(finished, [this, i] { tapCard(i); });
        card->setObjectName(QStringLiteral("storyCard"));
        card->setProperty("storyId", asInt(story.value(QStringLiteral("id"))));
        auto *c = new QVBoxLayout(card);
        c->setContentsMargins(14, 12, 14, 16);
        c->setSpacing(4);
        c->addWidget(storiesLabel(asText(story.value(QStringLiteral("emoji"))), 34, 400, Qt::white));
        auto *t = new ClampedText(asText(story.value(QStringLiteral("title"))), kit::font(14.5, 900), Qt::white, 2);
        // Keeps the title left to right when the UI itself runs right to left.
        t->setLayoutDirection(Qt::LeftToRight);
        t->setAttribute(Qt::WA_TransparentForMouseEvents);
        c->addWidget(t);
        const QString localKey = ui == Lang::fa ? QStringLiteral("title_fa") : QStringLiteral("title_en");
        if (story.contains(localKey) && !story.value(localKey).isNull()) {
            auto *local
                = new ClampedText(asText(story.value(localKey)), kit::font(12, 600), kit::alpha(Qt::white, 0.7), 1);
            local->setObjectName(QStringLiteral("storyCardLocalTitle"));
            local->setAttribute(Qt::WA_TransparentForMouseEvents);
            c->addWidget(local);
        }
        c->addStretch(1);
        if (finished) {
            c->addWidget(starRow(int(asInt(stars)), 20), 0, Qt::AlignLeading);
        } else {
            QLabel *fresh
                = storiesLabel(textFor(QStringLiteral("stories_new_badge")).toUpper(), 10.5, 900, QColor(0x831843));
            fresh->setObjectName(QStringLiteral("storyNewBadge"));
            fresh->setStyleSheet(QStringLiteral("background: #FDF2F8; border-radius: 8px; padding: 2px 8px;"));
            c->addWidget(fresh, 0, Qt::AlignLeading);
        }
        // The effect only dims the card. It still takes taps, which a guest needs to reach the
        // sign-in from tapCard.
        if (out) {
            auto *fade = new QGraphicsOpacityEffect(card);
            fade->setOpacity(0.5);
            card->setGraphicsEffect(fade);
        }
        // Two cards to a row, filled in order: card 3 lands in row 1, column 1.
        grid->addWidget(card, i / 2, i % 2);
    }
    if (shown.size() == 1)
        grid->setColumnStretch(1, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    col->addLayout(grid);
    col->addStretch(1);

    auto *outer = new QWidget;
    auto *h = new QHBoxLayout(outer);
    h->setContentsMargins(0, 0, 0, 0);
    // Centres the column. With stretches of 1, 100 and 1 it takes nearly all of a narrow window;
    // once it reaches its maximum of 520 the sides share the rest, 240 each at a width of 1000.
    h->addStretch(1);
    h->addWidget(column, 100);
    h->addStretch(1);
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("storiesScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    scroll->setWidget(outer);
    return scroll;
}
