/*
 * Builds the widgets from which the practice category screens are put together. The cards and
 * tiles lay out their children once, in the constructor, from the data, language and palette of
 * that moment; new figures need a new widget. Members are filled before the children, since
 * helpers such as fraction() and nameText() are already called from inside the constructors. A tap
 * on a card, chip or tile arrives at its tap() method, which calls the given callback if there is
 * one. Locked widgets forward taps too, so the callback has to deal with the lock.
 */
#include "quiz/practice/practice_category_views.h"

#include "state/app_state.h"
#include "offline/offline_pages.h"
#include "ui/values/practice_category_rules.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/level_chip_bar.h"
#include "ui/kit/overlays.h"
#include "ui/kit/press_controls.h"
#include "ui/kit/small_controls.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"

#include <algorithm>
#include <QFontMetricsF>
#include <QCoroTask>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>
#include <cmath>

namespace {

Lang categoryViewsLang()
{
    return UiLanguageState::instance().lang();
}

QString categoryViewsPercent(double fraction)
{
    // Rounds to the nearest whole: 1 of 3 gives 33 and 2 of 3 gives 67. The clamp holds a share
    // above 1 at 100.
    return percentText(qint64(std::lround(std::clamp(fraction, 0.0, 1.0) * 100)));
}

// Both parameters are taken by value, because the coroutine lives on after its caller has returned
// and a reference would dangle after the first wait.
QCoro::Task<void> categoryViewsOpenPacks(QPointer<QWidget> context, std::function<void()> onRefresh)
{
    co_await pushPage(context, new OfflinePacksPage());
    // The widget that asked may have been deleted while the packs page was open, and then nothing
    // is left to refresh. Otherwise onRefresh runs even if nothing was downloaded there.
    if (context && onRefresh)
        onRefresh();
}

// An icon drawn in a filled circle of its colour's tint, with an optional lock at the top corner.
class LinkTileBadge : public QWidget {
public:
    LinkTileBadge(QString icon, QColor color, bool locked)
        : m_icon(std::move(icon))
        , m_color(color)
        , m_locked(locked)
    {
        setFixedSize(52, 48);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const Palette &pal = appPalette();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The circle is centred in the 52 wide widget, from x 4 to 48; the inset of 11 on each
        // side leaves 22 for the icon.
        const QRectF circle((width() - 44) / 2.0, 2, 44, 44);
        p.setPen(Qt::NoPen);
        p.setBrush(kit::alpha(m_color, pal.isDark ? 0.22 : 0.14));
        p.drawEllipse(circle);
        kit::paintMaterialIcon(p, circle.adjusted(11, 11, -11, -11), m_icon, m_color);
        if (m_locked) {
            // The lock sits in the trailing top corner: x 32 to 52 from left to right, x 0 to 20
            // in a right-to-left layout. It is painted last because it overlaps the circle, and
            // its own fill covers the rim beneath.
            const bool rtl = layoutDirection() == Qt::RightToLeft;
            const QRectF lock(rtl ? 0 : width() - 20, 0, 20, 20);
            p.setBrush(pal.surface);
            p.setPen(QPen(pal.border, 1));
            p.drawEllipse(lock);
            kit::paintMaterialIcon(p, lock.adjusted(4, 4, -4, -4), QStringLiteral("lock"), pal.textMuted);
        }
    }

private:
    QString m_icon;
    QColor m_color;
    bool m_locked;
};

} // namespace

// ---------------------------------------------------------------- level bars

LearnLevelChipBar::LearnLevelChipBar(
    QStringList levels, QString current, std::function<void(const QString &)> onChosen, QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_bar = new LevelChipBar(std::move(levels), std::move(current), learnLangCode(readAppState().currentLearnLang()),
        std::move(onChosen), false);
    row->addWidget(m_bar);
}

PracticeLevelBar::PracticeLevelBar(QStringList allowedLevels, QString current,
    std::function<void(const QString &)> onChosen, std::function<void()> onRefresh, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("practiceLevelBar"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    // With one level or none there is nothing to choose: m_chips stays null, and callers of
    // chips() have to expect that.
    if (allowedLevels.size() > 1) {
        m_chips = new LearnLevelChipBar(allowedLevels, current, std::move(onChosen));
        row->addWidget(m_chips, 1);
    }
    // The button's coroutine waits for a pushed page, and this bar may be deleted meanwhile; the
    // guarded pointer lets categoryViewsOpenPacks notice.
    QPointer<QWidget> self(this);
    m_download = new AppButton(
        textFor(QStringLiteral("wn_download_more_levels")),
        [self, onRefresh] { auto run = categoryViewsOpenPacks(self, onRefresh); }, BtnKind::secondary);
    m_download->setIconName(QStringLiteral("download_for_offline"));
    m_download->setObjectName(QStringLiteral("practiceDownloadLevels"));
    // The chips take the free width of the row. Without them the stretch does, which keeps the
    // button at the end.
    if (!m_chips)
        row->addStretch(1);
    row->addWidget(m_download, 0, Qt::AlignTop);
}

// ---------------------------------------------------------------- CompletionRing

CompletionRing::CompletionRing(double fraction, QColor color, bool complete, QWidget *parent)
    : QWidget(parent)
    , m_fraction(std::clamp(std::isfinite(fraction) ? fraction : 0.0, 0.0, 1.0))
    , m_color(color)
    , m_complete(complete)
{
    // A fraction that is not finite has become 0 above: std::clamp alone would let NaN through,
    // since comparisons with NaN are false. complete is the caller's decision and is not derived
    // from the fraction, so a fraction of 1 without it still shows a percentage.
    setFixedSize(48, 48);
}

QString CompletionRing::centreText() const
{
    if (m_complete)
        return {};
    return categoryViewsPercent(m_fraction);
}

void CompletionRing::paintEvent(QPaintEvent *)
{
    const Palette &pal = appPalette();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The first byte is the alpha: 0x1A is 26 of 255, about a tenth, so the track stays faint on
    // either theme.
    const QColor track = pal.isDark ? QColor::fromRgba(0x1AFFFFFF) : QColor::fromRgba(0x1A0F172A);
    ProgressRingPainter(m_fraction, m_color, track, 4).paint(p, rect());
    if (m_complete) {
        kit::paintMaterialIcon(p, QRectF(rect()).adjusted(12, 12, -12, -12), QStringLiteral("star"), m_color);
        return;
    }
    p.setPen(pal.text);
    p.setFont(kit::font(9.5, 800));
    p.drawText(rect(), Qt::AlignCenter, centreText());
}

// ---------------------------------------------------------------- TopicCard

TopicCard::TopicCard(PracticeCategory topic, qint64 done, std::function<void()> onTap, bool locked, QWidget *parent)
    : QWidget(parent)
    , m_topic(std::move(topic))
    , m_done(done)
    , m_locked(locked)
    , m_onTap(std::move(onTap))
{
    // The parameter has been moved from, so from here on only m_topic holds the data.
    setObjectName(QStringLiteral("topicCard%1").arg(m_topic.id));
    const Palette &pal = appPalette();
    const QColor color = parseHexColor(m_topic.color, pal.accent);

    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    auto *icon = new IconView(categoryIcon(m_topic.slug), color, 34);
    row->addWidget(new ProgressRing(fraction(), color, 54, 4.5, icon), 0, Qt::AlignVCenter);

    auto *middle = new QVBoxLayout;
    middle->setSpacing(4);
    middle->addWidget(new ClampedText(nameText(), kit::font(14.5, 800), pal.text, 2));
    middle->addWidget(kit::label(textFor(QStringLiteral("practice_cat_progress"),
                                     { { QStringLiteral("done"), m_done }, { QStringLiteral("n"), m_topic.n } }),
        11.5, 500, pal.textMuted));
    // The bar is drawn from the topic's own ok and wrong counts, while ring and percentage come
    // from m_done; the two are separate figures and need not add up to each other.
    middle->addWidget(new AnswerSplitBar(
        int(m_topic.ok), int(m_topic.wrong), int(openCount(m_topic.n, m_topic.ok, m_topic.wrong)), {}, 7, 10.5));
    row->addLayout(middle, 1);

    if (m_locked) {
        row->addWidget(new IconView(QStringLiteral("lock"), pal.textMuted, 22), 0, Qt::AlignVCenter);
    } else {
        auto *percent = kit::label(percentText(), 15, 900, color);
        percent->setObjectName(QStringLiteral("topicCardPercent"));
        row->addWidget(percent, 0, Qt::AlignVCenter);
        row->addWidget(new IconView(QStringLiteral("chevron_right"), pal.textMuted, 20, true), 0, Qt::AlignVCenter);
    }

    auto *card = new AppCard(content, QMargins(14, 14, 14, 14));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(tappableCard(card, [this] { tap(); }));
    // The effect fades the card with all its children, and the widget takes ownership of it. It
    // changes the drawing only: the faded card still takes taps.
    if (m_locked) {
        auto *fade = new QGraphicsOpacityEffect(this);
        fade->setOpacity(0.62);
        setGraphicsEffect(fade);
    }
}

double TopicCard::fraction() const
{
    // A topic with n of 0 gives 0 instead of dividing by zero. A done count above n is held at 1,
    // so 12 of 10 fills the ring and no more.
    return m_topic.n > 0 ? std::clamp(double(m_done) / double(m_topic.n), 0.0, 1.0) : 0.0;
}

QString TopicCard::percentText() const
{
    return m_locked ? QString() : categoryViewsPercent(fraction());
}

QString TopicCard::nameText() const
{
    return topicName(m_topic, categoryViewsLang());
}

void TopicCard::tap()
{
    if (m_onTap)
        m_onTap();
}

// ---------------------------------------------------------------- TopicChip

TopicChip::TopicChip(QString icon, QColor color, QString label, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
    , m_color(color)
    , m_label(std::move(label))
    , m_onTap(std::move(onTap))
{
    const Palette &pal = appPalette();
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(12, 8, 14, 8);
    row->setSpacing(8);
    row->addWidget(new IconView(std::move(icon), m_color, 17), 0, Qt::AlignVCenter);
    row->addWidget(
        new ClampedText(m_label, kit::font(12.5, 700), pal.isDark ? pal.text : m_color, 2), 1, Qt::AlignVCenter);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new PressScale(content, [this] { tap(); }));
}

void TopicChip::tap()
{
    if (m_onTap)
        m_onTap();
}

// The chip paints only its tinted background and outline here; icon and label are child widgets,
// which Qt draws on top afterwards.
void TopicChip::paintEvent(QPaintEvent *)
{
    const Palette &pal = appPalette();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The inset of half a pixel puts the 1 wide outline on pixel centres, so it covers whole
    // pixels and is not cut off at the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    path.addRoundedRect(box, 14, 14);
    p.fillPath(path, kit::alpha(m_color, pal.isDark ? 0.16 : 0.10));
    p.setPen(QPen(kit::alpha(m_color, 0.35), 1));
    p.drawPath(path);
}

// ---------------------------------------------------------------- LinkTile

LinkTile::LinkTile(QString icon, QColor color, QString label, std::function<void()> onTap, bool locked,
    std::optional<QString> badge, QWidget *parent)
    : QWidget(parent)
    , m_label(std::move(label))
    , m_locked(locked)
    , m_badge(std::move(badge))
    , m_onTap(std::move(onTap))
{
    const Palette &pal = appPalette();
    setFixedWidth(104);
    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    // The label gets the tile's full width: a word in brackets ("(Shadowing)") must not break.
    col->setContentsMargins(2, 8, 2, 8);
    col->setSpacing(6);
    auto *top = new QHBoxLayout;
    top->setSpacing(0);
    top->addStretch(1);
    top->addWidget(new LinkTileBadge(std::move(icon), color, m_locked));
    top->addStretch(1);
    col->addLayout(top);
    // The test is for presence, not for text: an empty string still makes a pill, only nullopt
    // leaves it out.
    if (m_badge) {
        auto *pill = new StatPill(*m_badge, color);
        pill->setObjectName(QStringLiteral("linkTileBadge"));
        col->addWidget(pill, 0, Qt::AlignHCenter);
    }
    // A long compound ("Einbürgerungstest") gets a smaller size rather than a break inside it.
    QFont labelFont = kit::font(11.5, 700);
    // The widest single word decides, since a line can wrap at the spaces between words. An empty
    // label leaves longest at 0 and the font as it is.
    qreal longest = 0;
    for (const QString &word : m_label.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        longest = std::max(longest, QFontMetricsF(labelFont).horizontalAdvance(word));
    // From the fixed width of 104 the card's margins take 4 on each side and the column's margins
    // 2 on each side, and 2 more are held back, which leaves 90. A change to the tile's width or
    // to either margin has to be repeated here.
    const qreal room = 104 - 2 * 4 - 2 * 2 - 2;
    // Text width grows roughly in step with the point size, so a word 100 wide scales the font by
    // 90 / 100. The size stops at 8.5, and a very long word can then still be wider than the room.
    if (longest > room)
        labelFont.setPointSizeF(std::max(8.5, labelFont.pointSizeF() * room / longest));
    col->addWidget(new ClampedText(m_label, labelFont, pal.text, 4, 1.0, Qt::AlignHCenter));
    // The stretch takes up spare height, so icon and label stay at the top when the tile is made
    // taller than its content.
    col->addStretch(1);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(tappableCard(new AppCard(content, QMargins(4, 4, 4, 4), 16), [this] { tap(); }));
}

void LinkTile::tap()
{
    if (m_onTap)
        m_onTap();
}

// ---------------------------------------------------------------- SubtopicCard

SubtopicCard::SubtopicCard(SubcategoryStat row, QColor color, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
    , m_row(std::move(row))
    , m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("subtopicCard"));
    const Palette &pal = appPalette();
    // Not clamped here, unlike TopicCard::fraction: CompletionRing limits the value itself.
    const double fraction = m_row.n > 0 ? double(m_row.done) / double(m_row.n) : 0.0;
    // n has to be at least 1, otherwise 0 of 0 would count as complete and show the gold star.
    const bool complete = m_row.n >= 1 && m_row.done >= m_row.n;

    auto *content = new QWidget;
    auto *line = new QHBoxLayout(content);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    m_ring = new CompletionRing(fraction, complete ? pal.gold : color, complete);
    line->addWidget(m_ring, 0, Qt::AlignVCenter);

    auto *middle = new QVBoxLayout;
    middle->setSpacing(3);
    auto *name = new ClampedText(nameText(), kit::font(14, 800), pal.text, 2);
    name->setObjectName(QStringLiteral("subtopicName"));
    middle->addWidget(name);
    // An empty second line adds no widget at all, so the column keeps no extra spacing for it.
    if (const QString second = secondLine(); !second.isEmpty())
        middle->addWidget(new ClampedText(second, kit::font(11, 500), pal.textMuted, 2));
    middle->addWidget(
        kit::label(countOfTotal(m_row.done, m_row.n), 11.5, 600, pal.textMuted));
    middle->addWidget(new AnswerSplitBar(
        int(m_row.ok), int(m_row.wrong), int(openCount(m_row.n, m_row.ok, m_row.wrong)), {}, 7, 10.5));
    line->addLayout(middle, 1);
    line->addWidget(new IconView(QStringLiteral("chevron_right"), pal.textMuted, 20, true), 0, Qt::AlignVCenter);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(tappableCard(new AppCard(content, QMargins(14, 12, 14, 12)), [this] { tap(); }));
}

QString SubtopicCard::nameText() const
{
    return subtopicName(m_row, categoryViewsLang());
}

QString SubtopicCard::secondLine() const
{
    const bool german = readAppState().currentLearnLang() == LearnLang::de;
    // The stored name is shown only while German is learned, the interface is not Persian and the
    // name differs from the one above it; otherwise the card would repeat the same line.
    if (categoryViewsLang() == Lang::fa || !german || nameText() == m_row.name)
        return {};
    return m_row.name;
}

void SubtopicCard::tap()
{
    if (m_onTap)
        m_onTap();
}
