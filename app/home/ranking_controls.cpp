/*
 * Draws the pieces of the ranking screens: filter chips, the scope strip, leaderboard rows, the
 * three-place podium and teacher rows. The rows and the podium build their content in their
 * constructors from server entries, where a text field of the wrong type counts as missing. The
 * sort text decides which figure, colours and pills a leaderboard row or podium column gets. Taps
 * leave through callbacks given by the owner, or through the profile route for a leaderboard row.
 * The small text accessors read back what was built.
 */
#include "home/ranking_controls.h"

#include "core/learn_lang_display.h"
#include "home/ranking_rules.h"
#include "ui/kit/app_button.h"
#include "ui/kit/avatars.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/levels.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QTimerEvent>
#include <QVBoxLayout>

namespace {

// A label whose text starts on the page's start side whatever script it is in: a Latin name in a
// right-to-left page still starts on the right. A label given another alignment keeps it.
class SideLabel : public QLabel {
public:
    SideLabel(const QString &text, QWidget *parent)
        : QLabel(text, parent)
    {
        applySide();
    }

protected:
    void changeEvent(QEvent *e) override
    {
        // AlignAbsolute marks an alignment set by applySide. A caller's own setAlignment, such as
        // AlignCenter on the place number, drops that flag, so a direction change leaves it alone.
        if (e->type() == QEvent::LayoutDirectionChange && (alignment() & Qt::AlignAbsolute))
            applySide();
        QLabel::changeEvent(e);
    }

private:
    // QLabel resolves a plain AlignLeft by the direction of its text, which would put a Latin name
    // on the left of a right-to-left page. AlignAbsolute switches that off, so the side is picked
    // here from the layout direction.
    void applySide()
    {
        setAlignment(Qt::AlignAbsolute | Qt::AlignVCenter
            | (layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft));
    }
};

QLabel *label(const QString &text, int px, int weight, const QColor &color, QWidget *parent = nullptr)
{
    auto *l = new SideLabel(text, parent);
    // Without this QLabel guesses the format, and a name containing tags would be drawn as rich
    // text.
    l->setTextFormat(Qt::PlainText);
    QFont f = l->font();
    f.setPixelSize(px);
    f.setWeight(QFont::Weight(weight));
    l->setFont(f);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, color);
    l->setPalette(pal);
    return l;
}

QString text(const char *key) { return textFor(QString::fromLatin1(key)); }

// A number, a null or a missing key reads as an empty text; nothing is converted.
QString str(const QJsonObject &o, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isString() ? v.toString() : QString();
}

// Treats an empty text like a missing one, so the avatar arguments carry either a non-empty text
// or nothing.
std::optional<QString> optStr(const QJsonObject &o, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isString() && !v.toString().isEmpty())
        return v.toString();
    return std::nullopt;
}


// An icon followed by a text, both in one colour.
QWidget *iconText(const QString &icon, const QString &txt, const QColor &color, int px, int weight, QLabel **out)
{
    auto *w = new QWidget;
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // The icon is two pixels larger than the text, so a 15-pixel figure gets a 17-pixel icon.
    row->addWidget(new IconView(icon, color, px + 2));
    QLabel *l = label(txt, px, weight, color);
    row->addWidget(l);
    // The label belongs to the returned widget through its layout, so the pointer handed out is
    // valid only as long as that widget lives.
    if (out)
        *out = l;
    return w;
}

// A given code goes through LearnLang and back, so callers get a code that learnLangCode produces
// and not the server's raw text. The fallback applies when the field is missing, empty or not a
// text.
QString levelLangOf(const QJsonObject &entry, LearnLang fallback)
{
    const QString code = str(entry, "level_lang");
    return code.isEmpty() ? learnLangCode(fallback) : learnLangCode(learnLangFromCode(code));
}

} // namespace

// The leaderboard row, the podium and the teacher row all take their avatar from here, so the
// entry's avatar, frame and photo keys are named in one place.
QWidget *entryAvatar(const QJsonObject &entry, int size, std::optional<qint64> userId)
{
    FramedAvatarArgs args;
    args.avatarKey = optStr(entry, "avatar");
    args.frameCode = optStr(entry, "frame");
    args.photoUrl = optStr(entry, "photo_thumb_url");
    args.size = size;
    args.userId = userId;
    return makeFramedAvatar(args);
}

// ---- RankChip ----

RankChip::RankChip(QString lbl, QColor color, bool selected, std::function<void()> onTap, QString icon, QWidget *parent)
    : QAbstractButton(parent)
    , m_color(color)
    , m_selected(selected)
    , m_icon(std::move(icon))
{
    // Text and font are set before the minimum width is taken below, because sizeHint measures
    // both; setting either later would leave the old width in force.
    setText(lbl);
    setCursor(Qt::PointingHandCursor);
    QFont f = font();
    f.setPixelSize(13);
    f.setWeight(QFont::Bold);
    setFont(f);
    // In a scrolling strip a chip keeps its whole label; the strip scrolls instead.
    setMinimumWidth(sizeHint().width());
    // A selected chip ignores taps, so the callback reports changes only. The tap does not switch
    // m_selected; the owner decides what happens next.
    connect(this, &QAbstractButton::clicked, this, [this, onTap = std::move(onTap)] {
        if (!m_selected && onTap)
            onTap();
    });
}

// Adds 20 for an icon (16 wide plus a gap of 4) and 28 for the sides: a 60-pixel label with an
// icon asks for 108. paintEvent uses the same 20, so the two must change together.
QSize RankChip::sizeHint() const
{
    const QFontMetrics fm(font());
    const int iconW = m_icon.isEmpty() ? 0 : 20;
    return { fm.horizontalAdvance(text()) + iconW + 28, 34 };
}

void RankChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Palette &pal = appPalette();
    // Half a pixel inwards puts the one-pixel outline on whole pixels and keeps it inside the
    // widget.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = r.height() / 2;
    if (m_selected) {
        p.setBrush(kit::alpha(m_color, 0.10));
        p.setPen(QPen(kit::alpha(m_color, 0.5), 1));
    } else {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(pal.border, 1));
    }
    p.drawRoundedRect(r, radius, radius);
    const QColor ink = m_selected ? m_color : pal.textMuted;
    const QFontMetrics fm(font());
    const int iconW = m_icon.isEmpty() ? 0 : 20;
    // Icon and label are centred as one block, with 16 pixels held back for the sides. At the
    // hinted width of 108 the limit is 107 - 16 = 91, so a block of 80 fits and starts at x = 14.
    const int contentW = std::min(int(r.width()) - 16, fm.horizontalAdvance(text()) + iconW);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    qreal x = r.center().x() - contentW / 2.0;
    QRectF iconBox, textBox;
    // QPainter does not mirror for right-to-left, so the boxes are swapped by hand. For the block
    // of 80 starting at 14, the icon then covers 78 to 94 and the text 14 to 74; otherwise the
    // icon covers 14 to 30 and the text 34 to 94.
    if (rtl) {
        iconBox = QRectF(x + contentW - 16, r.center().y() - 8, 16, 16);
        textBox = QRectF(x, r.top(), contentW - iconW, r.height());
    } else {
        iconBox = QRectF(x, r.center().y() - 8, 16, 16);
        textBox = QRectF(x + iconW, r.top(), contentW - iconW, r.height());
    }
    if (!m_icon.isEmpty())
        kit::paintIcon(p, iconBox, m_icon, ink);
    p.setPen(ink);
    p.setFont(font());
    // One pixel of tolerance keeps rounding from shortening a label that fits; beyond it the end
    // is replaced by an ellipsis.
    const QString shown = fm.horizontalAdvance(text()) <= textBox.width() + 1
        ? text()
        : fm.elidedText(text(), Qt::ElideRight, int(textBox.width()));
    p.drawText(textBox.adjusted(-2, 0, 2, 0), Qt::AlignCenter, shown);
}

// ---- LeaderboardRow ----

LeaderboardRow::LeaderboardRow(QJsonObject entry, QString sort, bool isMe, bool adding, std::function<void()> onAdd,
    LearnLang learnLang, QWidget *parent)
    : QWidget(parent)
    , m_isMe(isMe)
{
    setObjectName(QStringLiteral("leaderboardRow"));
    setAttribute(Qt::WA_StyledBackground, false);
    const Palette &pal = appPalette();
    const qint64 place = asInt(entry.value(QStringLiteral("rank")));
    m_top = place <= 10;
    // 0 stands for an entry without a user id. The tap handler passes this value to the profile
    // route.
    m_userId = userIdOf(entry).value_or(0);
    const QString relation = str(entry, "relation");
    // The reader's own row shows no relation, and neither does an entry marked self or one without
    // the field.
    const bool showRelation = !isMe && !relation.isEmpty() && relation != QLatin1String("self");
    if (isTappable())
        setCursor(Qt::PointingHandCursor);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);

    m_place = label(localizeDigits(place), 13, QFont::Black, m_top ? pal.accent : pal.textMuted);
    m_place->setObjectName(QStringLiteral("rankPlace"));
    // Replaces the side alignment that label() gives, so the number stays centred in its 32-pixel
    // square in either direction.
    m_place->setAlignment(Qt::AlignCenter);
    m_place->setFixedSize(32, 32);
    // The tint set below is the palette's Window colour, which this label paints only with
    // autofill on.
    m_place->setAutoFillBackground(true);
    {
        QPalette pp = m_place->palette();
        pp.setColor(QPalette::Window, m_top ? kit::alpha(pal.accent, 0.07) : kit::alpha(pal.surface, 0.6));
        m_place->setPalette(pp);
    }
    row->addWidget(m_place, 0, Qt::AlignVCenter);

    QWidget *avatar = entryAvatar(entry, 36, userIdOf(entry));
    row->addWidget(avatar, 0, Qt::AlignVCenter);

    auto *nameCol = new QVBoxLayout;
    nameCol->setSpacing(4);
    auto *nameLine = new QHBoxLayout;
    nameLine->setSpacing(6);
    QLabel *name = label(str(entry, "name").trimmed(), 14, QFont::Bold, pal.text);
    name->setObjectName(QStringLiteral("rankName"));
    name->setWordWrap(true);
    // Leaves room for two wrapped lines and cuts off a third; a line spacing of 17 gives 36
    // pixels.
    name->setMaximumHeight(QFontMetrics(name->font()).lineSpacing() * 2 + 2);
    nameLine->addWidget(name);
    if (isMe) {
        m_you = label(text("w_ranking_you_tag"), 12, QFont::Bold, pal.accent);
        m_you->setObjectName(QStringLiteral("rankYouTag"));
        nameLine->addWidget(m_you);
    }
    nameLine->addStretch(1);
    nameCol->addLayout(nameLine);

    auto *chips = new QWidget;
    auto *flow = new FlowLayout(chips, 6, 4);
    flow->setContentsMargins(0, 0, 0, 0);
    const QString level = str(entry, "level");
    if (!level.isEmpty())
        flow->addWidget(new LevelBadge(level, levelLangOf(entry, learnLang)));
    // The same condition as ratingChips in the podium: the rating and league sorts go without this
    // pill.
    if (sort != QLatin1String("rating") && sort != QLatin1String("league")) {
        m_ratingPill = new StatPill(QStringLiteral("★ ") + localizeDigits(asInt(entry.value(QStringLiteral("overall_rating")))),
            pal.gold);
        m_ratingPill->setObjectName(QStringLiteral("rankRatingPill"));
        flow->addWidget(m_ratingPill);
    }
    if (showRelation) {
        if (relation == QLatin1String("friend")) {
            flow->addWidget(iconText(QStringLiteral("check_circle"), text("w_friends_relation_friend"), pal.success, 12,
                QFont::Bold, &m_relation));
        } else if (relation == QLatin1String("pending")) {
            flow->addWidget(iconText(QStringLiteral("schedule"), text("w_friends_relation_pending"), pal.textMuted, 12,
                QFont::Bold, &m_relation));
        } else {
            // Any relation text other than friend, pending and self ends here and offers the add
            // button. While a request is under way the button gets an empty callback and a loading
            // mark, so another tap does not call onAdd again.
            m_addBusy = adding;
            m_add = new AppButton(text("w_friends_add_button"), adding ? std::function<void()>() : std::move(onAdd),
                BtnKind::secondary);
            m_add->setObjectName(QStringLiteral("rankAddButton"));
            m_add->setSmall(true);
            if (adding)
                m_add->setLoading(true);
            else
                m_add->setIconName(QStringLiteral("person_add"));
            flow->addWidget(m_add);
        }
    }
    nameCol->addWidget(chips);
    row->addLayout(nameCol, 1);

    auto *figCol = new QVBoxLayout;
    figCol->setSpacing(2);
    const RankMetric metric = rankMetricFor(sort);
    // iconText also fills m_figure, which figureText later reads without a null check.
    auto *fig = iconText(metric.icon, localizeDigits(rankValueOf(entry, sort)), metric.color, 15, QFont::Black, &m_figure);
    m_figure->setObjectName(QStringLiteral("rankFigure"));
    figCol->addWidget(fig, 0, Qt::AlignTrailing);
    // Captures the entry by reference, so it must not outlive this constructor.
    auto num = [&](const char *key) { return localizeDigits(asInt(entry.value(QLatin1String(key)))); };
    // A league row spells out played, wins, draws and losses, and adds the ongoing line when that
    // count is above 0. The other sorts show the wins alone.
    if (sort == QLatin1String("league")) {
        const QString line = QStringList { num("played") + u' ' + text("w_ranking_league_played_label"),
            num("wins") + u' ' + text("w_ranking_league_wins_label"),
            num("draws") + u' ' + text("w_ranking_league_draws_label"),
            num("losses") + u' ' + text("w_ranking_league_losses_label") }
                                 .join(QStringLiteral(" · "));
        m_record = label(line, 11, QFont::Medium, pal.textMuted);
        figCol->addWidget(m_record, 0, Qt::AlignTrailing);
        if (asInt(entry.value(QStringLiteral("ongoing"))) > 0) {
            m_ongoing = label(num("ongoing") + u' ' + text("w_ranking_league_ongoing_label"), 10, QFont::Bold, pal.accent);
            figCol->addWidget(m_ongoing, 0, Qt::AlignTrailing);
        }
    } else {
        figCol->addWidget(iconText(QStringLiteral("sports_kabaddi"), num("wins") + u' ' + text("w_home_stat_wins"),
                              pal.textMuted, 11, QFont::Medium, &m_record),
            0, Qt::AlignTrailing);
    }
    row->addLayout(figCol);
}

// The constructor builds the place and figure labels for each row, so these are read directly. The
// optional pieces are null when not built, and their accessors then answer false or an empty text.
QString LeaderboardRow::placeText() const { return m_place->text(); }
bool LeaderboardRow::hasYouTag() const { return m_you != nullptr; }
bool LeaderboardRow::hasRatingPill() const { return m_ratingPill != nullptr; }
QString LeaderboardRow::relationText() const { return m_relation ? m_relation->text() : QString(); }
QString LeaderboardRow::figureText() const { return m_figure->text(); }
QString LeaderboardRow::recordLine() const { return m_record ? m_record->text() : QString(); }
QString LeaderboardRow::ongoingLine() const { return m_ongoing ? m_ongoing->text() : QString(); }

void LeaderboardRow::paintEvent(QPaintEvent *)
{
    // Only the reader's own row gets a tint and outline; the others paint nothing here, so the
    // page shows through.
    if (!m_isMe)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor accent = appPalette().accent;
    p.setBrush(kit::alpha(accent, 0.04));
    p.setPen(QPen(kit::alpha(accent, 0.19), 1));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
}

void LeaderboardRow::mouseReleaseEvent(QMouseEvent *e)
{
    // The tap counts on release, so sliding off the row before letting go cancels it.
    if (isTappable() && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        UserLink::profileRoute(this, m_userId);
}

// ---- RankScopeSelector ----

QStringList RankScopeSelector::scopes()
{
    // Each code also forms its chip's object name and, except for "all", the key of its learnlang_
    // text and the input of learnLangFromCode. A new code needs all of these in place. The order
    // here is the order on the strip.
    return { QStringLiteral("all"), QStringLiteral("de"), QStringLiteral("zh"), QStringLiteral("en"), QStringLiteral("tr") };
}

// The highlight and the hint follow the selected value given here; a tap only reports its scope
// through onChange. A value outside scopes() highlights no chip and shows the hint for a single
// language.
RankScopeSelector::RankScopeSelector(QString selected, std::function<void(const QString &)> onChange, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("rankScopeSelector"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(6);
    auto *strip = new QWidget;
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    for (const QString &scope : scopes()) {
        QString lbl;
        QColor color;
        if (scope == QLatin1String("all")) {
            lbl = text("rank_scope_all");
            color = appPalette().accent;
        } else {
            const LearnLang lang = learnLangFromCode(scope);
            lbl = learnLangNativeName(lang) + QStringLiteral(" · ") + textFor(QStringLiteral("learnlang_") + scope);
            color = learnLangColour(lang);
        }
        // The callback and the scope are copied into each chip, as the parameter and loop variable
        // are gone when a tap comes.
        auto *chip = new RankChip(lbl, color, scope == selected, [onChange, scope] {
            if (onChange)
                onChange(scope);
        });
        chip->setObjectName(QStringLiteral("scope_") + scope);
        row->addWidget(chip);
    }
    row->addStretch(1);
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("rankScopeScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(strip);
    // Measured after the chips are in: their 34 pixels plus 12 make 46, which leaves room for a
    // horizontal scroll bar under them.
    scroll->setFixedHeight(strip->sizeHint().height() + 12);
    scroll->viewport()->setAutoFillBackground(false);
    // setWidget turns autofill on for the widget it takes, so this has to come after it; otherwise
    // the strip would paint its own background over the page.
    strip->setAutoFillBackground(false);
    col->addWidget(scroll);
    m_hint = label(text(selected == QLatin1String("all") ? "rank_scope_all_hint" : "rank_scope_one_hint"), 12,
        QFont::Normal, appPalette().textMuted);
    m_hint->setObjectName(QStringLiteral("rankScopeHint"));
    col->addWidget(m_hint);
}

RankChip *RankScopeSelector::chip(const QString &scope) const
{
    // Relies on the object names given in the constructor; a code that is not in scopes() gives
    // null.
    return findChild<RankChip *>(QStringLiteral("scope_") + scope);
}

QString RankScopeSelector::hintText() const { return m_hint->text(); }

// ---- LeaderboardPodium ----

QColor LeaderboardPodium::medalColor(int place)
{
    if (place == 1)
        return appPalette().gold;
    if (place == 2)
        return QColor(0xC0, 0xC0, 0xCC);
    // Every place other than 1 and 2 ends here, so callers keep to places 1 to 3.
    return QColor(0xCD, 0x7F, 0x32);
}

// These heights make the steps of the podium. Each column pushes its content down with a stretch,
// so the blocks share a base line and first place stands 24 pixels above second and 40 above
// third.
int LeaderboardPodium::blockHeight(int place) { return place == 1 ? 96 : place == 2 ? 72 : 56; }
int LeaderboardPodium::avatarSize(int place) { return place == 1 ? 58 : 48; }

namespace {
// The block a place stands on: rounded at the top, tinted with the medal, its number at the top.
class PodiumBlock : public QWidget {
public:
    PodiumBlock(int place, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_place(place)
    {
        setFixedHeight(LeaderboardPodium::blockHeight(place));
        setMinimumWidth(60);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor medal = LeaderboardPodium::medalColor(m_place);
        // The sides and top are inset for a crisp outline, but the bottom is not, so the block
        // stands flush on the lower edge of its column.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, 0);
        QPainterPath path;
        const qreal rad = 14;
        // Built as a path because drawRoundedRect would round the lower corners too; the two
        // quadTo curves round just the upper ones.
        path.moveTo(r.left(), r.bottom());
        path.lineTo(r.left(), r.top() + rad);
        path.quadTo(r.topLeft(), QPointF(r.left() + rad, r.top()));
        path.lineTo(r.right() - rad, r.top());
        path.quadTo(r.topRight(), QPointF(r.right(), r.top() + rad));
        path.lineTo(r.right(), r.bottom());
        path.closeSubpath();
        p.fillPath(path, kit::alpha(medal, 0.18));
        p.strokePath(path, QPen(kit::alpha(medal, 0.6), 1));
        QFont f = font();
        f.setPixelSize(m_place == 1 ? 26 : 22);
        f.setWeight(QFont::Black);
        p.setFont(f);
        p.setPen(medal);
        p.drawText(QRectF(r.left(), r.top() + 6, r.width(), 34), Qt::AlignHCenter | Qt::AlignTop,
            localizeDigits(m_place));
    }

private:
    int m_place;
};
} // namespace

LeaderboardPodium::LeaderboardPodium(QList<QJsonObject> entries, QString sort, LearnLang defaultLang, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("leaderboardPodium"));
    // The podium reads as a picture: second, first, third from the left in every language.
    setLayoutDirection(Qt::LeftToRight);
    const Palette &pal = appPalette();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 8, 0, 0);
    row->setSpacing(8);
    // Maps a slot, counted from the left, to its place. Entries and m_columns are indexed by place
    // - 1, so the left slot reads entries.at(1).
    const int order[3] = { 2, 1, 3 };
    const bool ratingChips = sort != QLatin1String("rating") && sort != QLatin1String("league");
    for (int slot = 0; slot < 3; ++slot) {
        const int place = order[slot];
        auto *cell = new QWidget;
        cell->setObjectName(QStringLiteral("podiumSlot%1").arg(place));
        auto *col = new QVBoxLayout(cell);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(4);
        col->addStretch(1);
        // The cell joins the row even when no entry fills it, so the other columns keep their
        // share of the width and their position.
        row->addWidget(cell, 1);
        // With a single entry, places 2 and 3 stay blank and place 1 still stands in the middle.
        // Entries after the third are not read.
        if (place > entries.size())
            continue;
        const QJsonObject &entry = entries.at(place - 1);
        Column &c = m_columns[place - 1];
        c.widget = cell;
        // The texts inside follow the UI language.
        cell->setLayoutDirection(QGuiApplication::layoutDirection());
        col->addWidget(entryAvatar(entry, avatarSize(place), userIdOf(entry)), 0, Qt::AlignHCenter);
        QLabel *name = label(str(entry, "name").trimmed(), 12, QFont::ExtraBold, pal.text);
        name->setAlignment(Qt::AlignHCenter);
        name->setMinimumWidth(10);
        // Ignoring the width hint keeps a long name from widening its column. The text itself is
        // shortened at a fixed 110 pixels, whatever the column's width.
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        name->setText(QFontMetrics(name->font()).elidedText(name->text(), Qt::ElideRight, 110));
        col->addWidget(name);
        RankMetric metric = rankMetricFor(sort);
        // Streak, rating and league keep the metric's own colour; the other sorts take the
        // medal's.
        if (sort != QLatin1String("streak") && sort != QLatin1String("rating") && sort != QLatin1String("league"))
            metric.color = medalColor(place);
        c.value = localizeDigits(rankValueOf(entry, sort));
        col->addWidget(iconText(metric.icon, c.value, metric.color, place == 1 ? 18 : 15, QFont::Black, nullptr), 0,
            Qt::AlignHCenter);
        const QString level = str(entry, "level");
        // A rating of 0 still gets a pill, a missing or null one does not. With neither a level
        // nor a rating pill the chip box is left out altogether.
        const bool hasRating = entry.contains(QStringLiteral("overall_rating"))
            && !entry.value(QStringLiteral("overall_rating")).isNull();
        if (!level.isEmpty() || (ratingChips && hasRating)) {
            auto *chips = new QWidget;
            auto *flow = new FlowLayout(chips, 4, 4);
            flow->setContentsMargins(0, 0, 0, 0);
            if (!level.isEmpty()) {
                auto *pill = new StatPill(hskLevelName(level, levelLangOf(entry, defaultLang)));
                flow->addWidget(pill);
                // chipTexts and chipColors cast the widgets in this list back to StatPill, so
                // nothing of another type may be appended.
                c.chips.append(pill);
            }
            if (ratingChips && hasRating) {
                const qint64 rating = asInt(entry.value(QStringLiteral("overall_rating")));
                auto *pill = new StatPill(QStringLiteral("★ ") + localizeDigits(rating), ratingBandColor(rating));
                flow->addWidget(pill);
                c.chips.append(pill);
            }
            col->addWidget(chips, 0, Qt::AlignHCenter);
        }
        col->addWidget(new PodiumBlock(place));
    }
    for (int slot = 0; slot < 3; ++slot) {
        const int place = order[slot];
        // A column still without a widget was skipped above. Its cell is already a child of the
        // podium through the row layout, so findChild can reach it by name.
        if (!m_columns[place - 1].widget) {
            auto *cell = findChild<QWidget *>(QStringLiteral("podiumSlot%1").arg(place));
            cell->setMinimumHeight(1);
        }
    }
}

QWidget *LeaderboardPodium::column(int place) const
{
    // Places count from 1 and the array from 0, so the range is checked before indexing. A place
    // left blank gives null as well.
    return place >= 1 && place <= 3 ? m_columns[place - 1].widget : nullptr;
}

QStringList LeaderboardPodium::chipTexts(int place) const
{
    QStringList out;
    if (place < 1 || place > 3)
        return out;
    for (QWidget *w : m_columns[place - 1].chips)
        out << static_cast<StatPill *>(w)->text();
    return out;
}

QList<QColor> LeaderboardPodium::chipColors(int place) const
{
    QList<QColor> out;
    if (place < 1 || place > 3)
        return out;
    for (QWidget *w : m_columns[place - 1].chips)
        out << static_cast<StatPill *>(w)->color();
    return out;
}

QString LeaderboardPodium::valueText(int place) const
{
    return place >= 1 && place <= 3 ? m_columns[place - 1].value : QString();
}

// ---- LeaderboardRankRow ----

QColor LeaderboardRankRow::placeColor(int place)
{
    // These shades are separate from LeaderboardPodium::medalColor, so a change to one set does
    // not carry over to the other.
    if (place == 1)
        return QColor(0xFB, 0xBF, 0x24);
    if (place == 2)
        return QColor(0xCB, 0xD5, 0xE1);
    return QColor(0xD0, 0x8A, 0x4E);
}

PlaceDot::PlaceDot(int place, QColor fill, QColor ring, QColor ink, QWidget *parent)
    : QWidget(parent)
    , m_place(place)
    , m_fill(fill)
    , m_ring(ring)
    , m_ink(ink)
{
    setFixedSize(20, 20);
    // Mouse events pass through the dot to the widget beneath, so the badge does not take a tap
    // meant for the row.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PlaceDot::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(m_fill);
    p.setPen(QPen(m_ring, 2));
    // The two-pixel ring is centred on its path, so one pixel of inset keeps it whole within the
    // 20-pixel square.
    p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    QFont f = font();
    f.setPixelSize(10);
    f.setWeight(QFont::Black);
    p.setFont(f);
    p.setPen(m_ink);
    p.drawText(rect(), Qt::AlignCenter, localizeDigits(m_place));
}

LeaderboardRankRow::LeaderboardRankRow(int place, QJsonObject teacher, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
    , m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("leaderboardRankRow"));
    const Palette &pal = appPalette();
    // Tests the member because the parameter was moved from in the initialiser list. Without a
    // callback the row keeps the normal cursor and ignores taps.
    if (m_onTap)
        setCursor(Qt::PointingHandCursor);
    auto *inner = new QWidget;
    auto *row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto *avatarBox = new QWidget;
    avatarBox->setFixedSize(52, 52);
    QWidget *avatar = entryAvatar(teacher, 46, userIdOf(teacher));
    avatar->setParent(avatarBox);
    // At size 46 the avatar covers 6 to 52 of the box, which leaves the badge room to overhang its
    // upper corner.
    avatar->move(6, 6);
    // Created after the avatar is placed in the box, so it is stacked above it.
    auto *badge = new PlaceDot(place, placeColor(place), pal.surface, QColor(0x1A, 0x10, 0x30), avatarBox);
    // move() takes coordinates that Qt does not mirror: the badge spans 0 to 20, or 32 to 52 in a
    // right-to-left layout.
    badge->move(layoutDirection() == Qt::RightToLeft ? 32 : 0, 0);
    row->addWidget(avatarBox, 0, Qt::AlignVCenter);

    auto *mid = new QVBoxLayout;
    mid->setSpacing(4);
    QLabel *name = label(str(teacher, "name"), 14, QFont::Black, pal.text);
    name->setWordWrap(true);
    mid->addWidget(name);
    auto *chips = new QWidget;
    auto *flow = new FlowLayout(chips, 6, 4);
    flow->setContentsMargins(0, 0, 0, 0);
    const QString lang = str(teacher, "lang");
    if (!lang.isEmpty())
        flow->addWidget(new LearnLangChip(lang));
    const QString level = str(teacher, "level");
    // A teacher entry without level_lang has its level named as a German one.
    if (!level.isEmpty())
        flow->addWidget(new StatPill(hskLevelName(level, levelLangOf(teacher, LearnLang::de))));
    mid->addWidget(chips);
    row->addLayout(mid, 1);

    auto *end = new QVBoxLayout;
    end->setSpacing(2);
    const QJsonValue ratingValue = teacher.value(QStringLiteral("overall_rating"));
    // A missing or null rating is shown as 50, while a stated 0 stays 0.
    const qint64 rating = ratingValue.isUndefined() || ratingValue.isNull() ? 50 : asInt(ratingValue);
    end->addWidget(iconText(QStringLiteral("star"), localizeDigits(rating), pal.gold, 14, QFont::Black, &m_rating), 0,
        Qt::AlignTrailing);
    m_students = label(localizeDigits(asInt(teacher.value(QStringLiteral("student_count")))) + u' '
            + text("home_top_teachers_student_suffix"),
        11, QFont::Medium, pal.textMuted);
    end->addWidget(m_students, 0, Qt::AlignTrailing);
    row->addLayout(end);

    auto *card = new AppCard(inner, QMargins(12, 10, 12, 10), 16);
    card->setBorderColor(placeColor(place));
    card->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(card);
}

QString LeaderboardRankRow::ratingText() const { return m_rating->text(); }
QString LeaderboardRankRow::studentText() const { return m_students->text(); }

void LeaderboardRankRow::mouseReleaseEvent(QMouseEvent *e)
{
    // Follows the leaderboard row's rule: a left-button release inside the bounds counts as the
    // tap.
    if (m_onTap && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        m_onTap();
}
