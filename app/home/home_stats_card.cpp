/*
 * Builds the signed-in learner's statistics card and, inside it, the offer to spend a streak
 * freeze. HomeStatsCard works out its figures once while it is built and is then a fixed picture
 * of them; fresh figures need a new card. The freeze offer is live instead: the shared FreezeRun
 * holds whether a use is running and which user record a freeze was spent for, and its changed
 * signal makes the listening cards look at that state again. A press goes from the button to
 * useStreakFreeze, which posts the request, notes the record and then asks the app state for a
 * fresh one.
 */
#include "home/home_stats_card.h"

#include "ui/learning/course_home/home_card_kit.h"

#include "api/api_client.h"
#include "api/api_errors.h"
#include "core/clock.h"
#include "state/app_state.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/levels.h"
#include "ui/kit/navigator.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

namespace {

const QColor kStatsLavender(0xB9, 0xB8, 0xCC);

// The one running use of a freeze, shared by every card built meanwhile.
class FreezeRun : public QObject {
    Q_OBJECT
public:
    static FreezeRun &instance()
    {
        // Made on first use and kept until the program ends, so a running use outlives the card
        // that began it.
        static FreezeRun run;
        return run;
    }
    // Change it through set(), or the listening cards will not hear of it.
    bool busy = false;
    // The user record (and the app state's generation it came with) the server already took a
    // freeze for.
    std::optional<QJsonObject> spentFor;
    quint64 spentGeneration = 0;
    // True while the app still holds the very record a freeze was spent for. A newer record,
    // another generation or no user makes it false, so the offer can come back without anything
    // being reset here.
    bool spentOn(const std::optional<UserProfile> &user) const
    {
        return spentFor && user && readAppState().isCurrent(spentGeneration) && user->map() == *spentFor;
    }
    void set(bool on)
    {
        busy = on;
        // Sent after the flag is stored, because refreshButton reads busy during the signal.
        Q_EMIT changed();
    }
Q_SIGNALS:
    // FreezeRun is a Q_OBJECT declared in a .cpp file, which is why the .moc include at the end of
    // the file is needed.
    void changed();
};

// The card is passed as a QPointer because it may be rebuilt or deleted while the request is under
// way; it is checked again after the wait.
QCoro::Task<void> useStreakFreeze(QPointer<QWidget> card)
{
    FreezeRun &run = FreezeRun::instance();
    // No suspension lies between this test and set(true), so two quick presses cannot both reach
    // the server.
    if (run.busy)
        co_return;
    run.set(true);
    // Copied before the request, so that the record remembered below is the one the freeze was
    // asked for.
    const std::optional<UserProfile> before = readAppState().user();
    try {
        const QString action = QStringLiteral("streak_freeze_use");
        co_await ApiClient::instance().post(action, QJsonObject());
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        // Runs whether or not the card still exists, so that the buttons of other cards leave
        // their loading state too.
        run.set(false);
        if (card)
            showApiError(card, error);
        co_return;
    }
    // The freeze is spent: a failed refresh must not offer it again.
    if (before) {
        // Must come before set(false): the signal makes cards call refreshButton, which would
        // offer the freeze again if spentOn were still false.
        run.spentFor = before->map();
        run.spentGeneration = readAppState().generation();
    }
    // A card deleted during the wait cannot carry the toast, so the navigator's widget stands in
    // for it.
    QWidget *context = card ? card.data() : static_cast<QWidget *>(navigatorKey());
    if (context)
        showToast(context, textFor(QStringLiteral("streakfreeze_done")));
    run.set(false);
    try {
        // Comes after the run has ended, so a slow refresh keeps no button loading. If it fails,
        // spentFor still matches the old record and the offer stays hidden.
        co_await AppState::instance().refreshMe();
    } catch (...) {
        // The next sync brings the new record.
    }
}

// One of the three figures: the value large, the icon in a circle, the label below.
QWidget *statTile(qint64 value, const QString &label, const QString &icon, const QColor &colour, QStringList &values)
{
    auto *tile = new QWidget;
    tile->setObjectName(QStringLiteral("homeStatTile"));
    tile->setAttribute(Qt::WA_StyledBackground, true);
    // The #homeStatTile selector keeps the background off the labels inside the tile.
    tile->setStyleSheet(QStringLiteral("#homeStatTile { background: rgba(255,255,255,20); border-radius: 14px; }"));
    auto *col = new QVBoxLayout(tile);
    col->setContentsMargins(10, 10, 10, 10);
    col->setSpacing(4);
    auto *top = new QHBoxLayout;
    top->setSpacing(6);
    const QString text = localizeDigits(value);
    // The value is recorded as displayed, in call order, which gives HomeStatsCard::tileValues()
    // its order.
    values << text;
    auto *number = new ClampedText(text, kit::font(20, 900), Qt::white, 1);
    number->setObjectName(QStringLiteral("homeStatValue"));
    top->addWidget(number, 1);
    auto *badge = new IconBadge(icon, colour, 26);
    top->addWidget(badge, 0, Qt::AlignVCenter);
    col->addLayout(top);
    auto *caption = new ClampedText(label, kit::font(11, 600), kStatsLavender, 1);
    col->addWidget(caption);
    return tile;
}

// A level chip: filled with the colour and indigo text, or outlined in the colour.
class StatsLevelChip : public QWidget {
public:
    StatsLevelChip(QString label, QColor colour, bool filled)
        : m_label(std::move(label))
        , m_colour(std::move(colour))
        , m_filled(filled)
    {
        setObjectName(filled ? QStringLiteral("statsLevelChip") : QStringLiteral("statsNextLevelChip"));
        setAccessibleName(m_label);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override
    {
        // Must be the font paintEvent uses, or the text would not fit. A label 30 wide and 14 high
        // gives a chip of 48 by 22, which the Fixed policy holds in the layout.
        const QFontMetrics fm(kit::font(10.5, 800));
        return QSize(fm.horizontalAdvance(m_label) + 18, fm.height() + 8);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // The half-pixel inset keeps the one-pixel outline inside the widget; a radius of half the
        // height makes the ends round.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        path.addRoundedRect(r, r.height() / 2, r.height() / 2);
        if (m_filled)
            p.fillPath(path, m_colour);
        else
            p.strokePath(path, QPen(kit::alpha(m_colour, 0.5), 1));
        p.setFont(kit::font(10.5, 800));
        p.setPen(m_filled ? QColor(0x3A3189) : m_colour);
        p.drawText(rect(), Qt::AlignCenter, m_label);
    }

private:
    QString m_label;
    QColor m_colour;
    bool m_filled;
};

// The level bar on the card's dark gradient: a faint white track, filled from the reading start.
class StatsLevelBar : public QWidget {
public:
    // The share is clamped, so 1.3 fills the whole track and -0.2 leaves it bare.
    StatsLevelBar(double value, QColor colour)
        : m_value(std::clamp(value, 0.0, 1.0))
        , m_colour(std::move(colour))
    {
        setObjectName(QStringLiteral("homeStatsProgress"));
        setFixedHeight(8);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF track(rect());
        QPainterPath tp;
        tp.addRoundedRect(track, 4, 4);
        p.fillPath(tp, QColor(255, 255, 255, 36));
        if (m_value <= 0)
            return;
        // At 200 wide and a value of 0.25 the fill is 50 wide, starting at 0, or at 150 in
        // right-to-left layouts.
        const qreal w = track.width() * m_value;
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        QPainterPath fp;
        fp.addRoundedRect(QRectF(rtl ? track.right() - w : 0, 0, w, track.height()), 4, 4);
        p.fillPath(fp, m_colour);
    }

private:
    double m_value;
    QColor m_colour;
};

} // namespace

// ---------------------------------------------------------------- StreakFreezeCard

StreakFreezeCard::StreakFreezeCard(qint64 streak, std::optional<QString> lastActive, QWidget *parent)
    : QWidget(parent)
    , m_missed(streakMissedDays(streak, lastActive, Clock::now()))
{
    setObjectName(QStringLiteral("streakFreezeCard"));
    const FreezeRun &run = FreezeRun::instance();
    const std::optional<UserProfile> &user = readAppState().user();
    const bool spent = run.spentOn(user);
    // Exactly one or two missed days count: 0 leaves nothing to repair and 3 or more gets no
    // offer.
    m_offered = (m_missed == 1 || m_missed == 2) && !spent;
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    // Leaves before the button and the connection exist, so useButton() is null here and the
    // hidden card takes no part in later runs.
    if (!m_offered) {
        row->setContentsMargins(0, 0, 0, 0);
        hide();
        return;
    }
    // A QWidget subclass paints its style sheet background only with this attribute or a
    // paintEvent of its own.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#streakFreezeCard { background: rgba(255,255,255,26); border-radius: 14px; }"));
    row->addWidget(new IconView(QStringLiteral("ac_unit"), QColor(0x7D, 0xD3, 0xFC), 24), 0, Qt::AlignVCenter);
    auto *col = new QVBoxLayout;
    col->setSpacing(2);
    col->addWidget(kit::label(textFor(QStringLiteral("streakfreeze_title")), 13, 800, Qt::white));
    auto *body = new ClampedText(
        textFor(m_missed == 1 ? QStringLiteral("streakfreeze_missed_1") : QStringLiteral("streakfreeze_missed_2")),
        kit::font(11.5, 500), kStatsLavender, 3, 1.2);
    body->setObjectName(QStringLiteral("streakFreezeText"));
    col->addWidget(body);
    row->addLayout(col, 1);
    QPointer<QWidget> self(this);
    m_button = new AppButton(textFor(QStringLiteral("streakfreeze_use")), {}, BtnKind::primary);
    m_button->setObjectName(QStringLiteral("streakFreezeUse"));
    m_button->setSmall(true);
    m_button->setMaximumWidth(150);
    row->addWidget(m_button, 0, Qt::AlignVCenter);
    connect(&FreezeRun::instance(), &FreezeRun::changed, this, &StreakFreezeCard::refreshButton);
    // A card built while a use is running has missed the signal, so it takes up the loading state
    // here.
    refreshButton();
}

bool StreakFreezeCard::busy()
{
    return FreezeRun::instance().busy;
}

// Picks one of three states, in this order: spent hides the card, busy shows it loading, otherwise
// the button can be pressed.
void StreakFreezeCard::refreshButton()
{
    if (!m_button)
        return;
    const FreezeRun &run = FreezeRun::instance();
    const std::optional<UserProfile> &user = readAppState().user();
    if (run.spentOn(user)) {
        // Nothing in this class shows the card again; a newer record is met by a newly built card.
        m_offered = false;
        hide();
        return;
    }
    if (run.busy) {
        // The action is taken away as well, so a press during loading starts nothing.
        m_button->setOnPressed({});
        m_button->setLoading(true);
        return;
    }
    m_button->setLoading(false);
    QPointer<QWidget> self(this);
    // The task is not kept: a QCoro task starts at once and runs on without its handle.
    m_button->setOnPressed([self] { useStreakFreeze(self); });
}

// ---------------------------------------------------------------- HomeStatsCard

HomeStatsCard::HomeStatsCard(std::function<void()> action, QString buttonLabel, QString title, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("homeStatsCard"));
    const AppState &st = readAppState();
    const LearnLang lang = st.currentLearnLang();
    // Without a user an empty profile is used, so the card can still be built.
    const UserProfile user = st.user().value_or(UserProfile());
    m_figures = homeStatsFigures(user, lang);

    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(18, 18, 18, 18);
    col->setSpacing(14);
    auto *heading = new ClampedText(title, kit::font(17, 700), Qt::white, 2);
    heading->setObjectName(QStringLiteral("homeStatsTitle"));
    col->addWidget(heading);

    auto *tiles = new QHBoxLayout;
    tiles->setSpacing(10);
    // The order of these three calls is also the order of tileValues().
    tiles->addWidget(statTile(m_figures.points, textFor(QStringLiteral("home_stat_points")),
                         QStringLiteral("emoji_events"), QColor(0xFFC53D), m_tileValues),
        1);
    tiles->addWidget(statTile(m_figures.streak, textFor(QStringLiteral("ranking_sort_streak")),
                         QStringLiteral("local_fire_department"), QColor(0xFF8A4C), m_tileValues),
        1);
    tiles->addWidget(statTile(m_figures.rating, textFor(QStringLiteral("ranking_sort_rating")), QStringLiteral("star"),
                         QColor(0xB79CFF), m_tileValues),
        1);
    col->addLayout(tiles);

    auto *levelRow = new QHBoxLayout;
    levelRow->setSpacing(10);
    m_levelText = hskLevelName(m_figures.level, lang);
    const QColor levelShade = levelColor(m_figures.level);
    levelRow->addWidget(new StatsLevelChip(m_levelText, levelShade, true), 0, Qt::AlignVCenter);
    // The bar takes the width the fixed-size chips leave over.
    levelRow->addWidget(new StatsLevelBar(m_figures.progress, levelShade), 1, Qt::AlignVCenter);
    // Without a next level the bar runs to the edge and nextChipText() stays empty.
    if (m_figures.nextLevel) {
        m_nextText = hskLevelName(*m_figures.nextLevel, lang);
        levelRow->addWidget(new StatsLevelChip(m_nextText, levelColor(*m_figures.nextLevel), false), 0, Qt::AlignVCenter);
    }
    col->addLayout(levelRow);

    // Added in any case; with nothing to offer it hides itself.
    m_freeze = new StreakFreezeCard(m_figures.streak, user.lastActiveDate());
    col->addWidget(m_freeze);

    auto *button = new HomeMintButton(buttonLabel, QString(), std::move(action));
    button->setObjectName(QStringLiteral("homeStatsButton"));
    col->addWidget(button);
}

void HomeStatsCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(rect().topLeft(), rect().bottomRight());
    g.setColorAt(0, QColor(0x3B, 0x35, 0x60));
    g.setColorAt(1, QColor(0x31, 0x31, 0x4C));
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 24, 24);
    p.fillPath(path, g);
}

#include "home_stats_card.moc"
