/*
 * Holds the program's feature menu as one fixed list of groups and draws it as bars of buttons and
 * as a sheet of tiles. The list stores text keys and page builders, so it never changes; sign-in
 * and the learned language decide at each rebuild of a bar which items show. A button tap leads to
 * openMenuGroup() when its group has several visible items, and straight to openMenuItem() when it
 * has one; a tile of the sheet ends in openMenuItem() as well. That function either pushes a new
 * page on a stack or closes the page holding the bar and switches the shell's tab. A bar listens
 * to the app state and replaces its buttons when sign-in or a language changes.
 */
#include "shell/feature_menu.h"

#include "account/account_pages.h"
#include "citizenship/citizenship_pages.h"
#include "courses/courses_pages.h"
#include "duels/duels_pages.h"
#include "exams/exams_pages.h"
#include "games/games_pages.h"
#include "home/home_pages.h"
#include "lessons/lessons_pages.h"
#include "quiz/quiz_pages.h"
#include "shell/main_shell.h"
#include "shell/shell_scope.h"
#include "social/social_pages.h"
#include "state/app_state.h"
#include "teacher/teacher_pages.h"
#include "ui/app_state_scope.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/cards.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/navigator.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "videos/videos_pages.h"
#include "vocab/vocab_pages.h"

#include <algorithm>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTextLayout>
#include <QVBoxLayout>

// Wraps a page builder so that the page comes with a title bar of its own. Nothing is built here:
// each call of the returned builder makes a fresh widget tree, so one menu item can be opened
// again and again.
PageBuilder titledPage(const QString &titleKey, PageBuilder inner)
{
    return [titleKey, inner = std::move(inner)]() -> QWidget * {
        // The page below leaves its own bar to this one, as a tab page does under the shell's bar.
        auto *scope = new ShellScope;
        auto *col = new QVBoxLayout(scope);
        col->setContentsMargins(0, 0, 0, 0);
        // An empty builder gives a blank page under the title bar instead of a call into nothing.
        col->addWidget(inner ? inner() : new QWidget);
        return TitledPage::fromKey(titleKey, scope);
    };
}

namespace {

// Leaves the item's page builder empty. openMenuItem() tests the page first, so an item gets to
// its tab switch only because of that.
FeatureMenuItem tabItem(const char *key, const char *icon, quint32 rgb, int tab, bool signIn = false)
{
    FeatureMenuItem item;
    item.icon = QLatin1String(icon);
    item.color = colorFromRgb(rgb);
    item.titleKey = QLatin1String(key);
    item.tab = tab;
    item.needsSignIn = signIn;
    return item;
}

// The counterpart with a page and no tab. The gate defaults to none, which makes the item visible
// for every learned language; signIn and gate are independent and both have to pass when both are
// set.
FeatureMenuItem pageItem(const char *key, const char *icon, quint32 rgb, PageBuilder page, bool signIn = false,
                         std::optional<LangFeature> gate = std::nullopt)
{
    FeatureMenuItem item;
    item.icon = QLatin1String(icon);
    item.color = colorFromRgb(rgb);
    item.titleKey = QLatin1String(key);
    item.page = std::move(page);
    item.needsSignIn = signIn;
    item.gate = gate;
    return item;
}

FeatureMenuGroup group(const char *key, const char *icon, quint32 rgb, int bar, QList<FeatureMenuItem> items)
{
    // The values are positional and the parameters come in another order than the fields: icon,
    // colour, title key, bar, items. Icon and key are both strings, so a swap would still compile.
    return FeatureMenuGroup{QLatin1String(icon), colorFromRgb(rgb), QLatin1String(key), bar, std::move(items)};
}

// The order here is the order on screen, for the buttons of a bar as for the tiles of a sheet. The
// number after the colour picks the bar: games, speaking and community go to bar 1, the other four
// groups to bar 2.
QList<FeatureMenuGroup> buildMenu()
{
    using LF = LangFeature;
    const QString video = QStringLiteral("video");
    return {
        group("pet_group_games", "sports_esports", 0x4F8CFF, 1,
              {
                  tabItem("wn_nav_play", "sports_kabaddi", 0xFB7185, 1, true),
                  pageItem("duo_title", "people_alt", 0x4F8CFF, pageOf<DuoLobbyPage>()),
                  pageItem("flip_title", "psychology", 0x88CAEC, pageOf<FlipLobbyPage>()),
                  pageItem("search_title", "search", 0x14B8A6, pageOf<WordSearchMenuPage>()),
                  pageItem("rain_title", "water_drop", 0x3B82F6, pageOf<WordRainMenuPage>()),
                  pageItem("conn_title", "category", 0x34D399, pageOf<ConnectionsHubPage>()),
                  pageItem("stories_title", "menu_book", 0xF472B6, pageOf<StoriesPage>()),
                  pageItem("live_title", "cell_tower", 0x34D399, pageOf<LiveClassPage>()),
              }),
        group("pet_group_training", "explore", 0xFBBF24, 2,
              {
                  tabItem("nav_training", "fitness_center", 0xFBBF24, 2),
                  tabItem("wn_home_feature_flashcards", "layers", 0xF472B6, 3),
                  pageItem("nav_review", "replay", 0x2DD4BF, pageOf<ReviewPage>(0)),
                  pageItem("wn_home_feature_grammar", "bookmark", 0x818CF8, pageOf<GrammarPage>(), false, LF::grammarHub),
                  pageItem("wn_home_feature_verbs", "repeat", 0x38BDF8, pageOf<VerbHubPage>(), false, LF::verbs),
                  pageItem("wn_nav_dictionary", "translate", 0x2DD4BF, pageOf<DictionaryPage>(QString())),
                  pageItem("wn_home_feature_path", "map", 0x34D399,
                           titledPage(QStringLiteral("wn_home_feature_path"), pageOf<LearningPathPage>())),
                  pageItem("nav_hsk", "school", 0xF87171, pageOf<HskCoursePage>(), false, LF::hsk),
                  pageItem("nav_pinyin", "grid_view", 0xFB7185, pageOf<PinyinChartPage>(), false, LF::pinyin),
                  pageItem("nav_tr_course", "school", 0xEF4444, pageOf<CourseLessonsPage>(QStringLiteral("tr")), false,
                           LF::turkish),
                  pageItem("nav_tr_guide", "abc", 0xFB7185, pageOf<TurkishGuidePage>(), false, LF::turkish),
                  pageItem("nav_en_course", "school", 0x38BDF8, pageOf<CourseLessonsPage>(QStringLiteral("en")), false,
                           LF::englishCourse),
              }),
        group("pet_group_speak", "mic", 0xC084FC, 1,
              {
                  pageItem("wn_nav_shadowing", "videocam", 0xC084FC, pageOf<MyVideosPage>(video, false), true,
                           LF::shadowing),
                  pageItem("home_spot_listening_title", "headphones", 0x22D3EE, pageOf<ListeningClipsPage>(), false,
                           LF::hoeren),
                  pageItem("home_spot_sprechen_partner_title", "phone_in_talk", 0xFBBF24,
                           pageOf<SpeakingPartnerHubPage>(), false, LF::sprechenPartner),
                  pageItem("nav_music", "music_note", 0x22D3EE, pageOf<MyVideosPage>(QStringLiteral("music"), false),
                           true, LF::shadowing),
                  pageItem("nav_podcasts", "podcasts", 0xF59E0B,
                           pageOf<MyVideosPage>(QStringLiteral("podcast"), false), true, LF::shadowing),
              }),
        group("pet_group_exams", "workspace_premium", 0xF59E0B, 2,
              {
                  pageItem("wn_nav_mock_exams", "military_tech", 0xFBBF24, pageOf<ExamHubPage>(), false, LF::mockExams),
                  pageItem("wn_home_hero_placement_cta", "school", 0xA78BFA, pageOf<PlacementPage>(), false,
                           LF::placement),
              }),
        group("pet_group_community", "people", 0x38BDF8, 1,
              {
                  pageItem("wn_nav_ranking", "emoji_events", 0xFBBF24, pageOf<RankingPage>()),
                  pageItem("wn_nav_friends", "people", 0x38BDF8, pageOf<FriendsPage>(), true),
              }),
        group("pet_group_progress", "trending_up", 0x2DD4BF, 2,
              {
                  pageItem("wn_home_feature_progress", "trending_up", 0x2DD4BF, pageOf<ProgressPage>()),
                  pageItem("wn_home_feature_achievements", "military_tech", 0xF472B6, pageOf<AchievementsPage>()),
              }),
        group("pet_group_more", "settings", 0x94A3B8, 2,
              {
                  pageItem("wn_nav_settings", "settings", 0x94A3B8,
                           titledPage(QStringLiteral("wn_nav_settings"), pageOf<SettingsPage>())),
                  pageItem("wn_nav_support", "support_agent", 0x94A3B8, pageOf<SupportTicketsPage>(false, 0)),
              }),
    };
}

// The page of the navigator that holds the widget (the route showing it), or null.
QWidget *pageHolding(QWidget *widget, PageStack **stackOut)
{
    // Climbs until the parent is a page stack, so the result is the stack's direct child and not
    // the widget asked about, unless that is itself the direct child. With nested stacks the
    // innermost one wins. stackOut is written only on success, so callers have to set it to null
    // beforehand.
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *stack = qobject_cast<PageStack *>(w->parentWidget())) {
            *stackOut = stack;
            return w;
        }
    }
    return nullptr;
}

// Text laid out in lines at a width, at most maxLines, the last one cut with an ellipsis.
QStringList clampLines(const QString &text, const QFont &font, qreal width, int maxLines)
{
    QStringList lines;
    QTextLayout layout(text, font);
    QTextOption opt(Qt::AlignHCenter);
    opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(opt);
    layout.beginLayout();
    QList<QPair<int, int>> spans;
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        spans.append({line.textStart(), line.textLength()});
    }
    layout.endLayout();
    const QFontMetricsF fm(font);
    for (int i = 0; i < spans.size() && i < maxLines; ++i) {
        if (i == maxLines - 1 && spans.size() > maxLines) {
            // The ellipsis is added before eliding so that the cut shows even when the rest
            // happens to fit the width once its spaces are collapsed. If the rest is too wide,
            // eliding drops the added one and puts its own.
            lines << fm.elidedText(text.mid(spans[i].first).simplified() + QChar(0x2026), Qt::ElideRight, width);
            break;
        }
        lines << text.mid(spans[i].first, spans[i].second).trimmed();
    }
    return lines;
}

// Takes left, top and width from the area but not its height: lines go down from the top one step
// at a time, and too many of them would run past the bottom. Callers limit the count through
// clampLines().
void drawCentredLines(QPainter &p, const QStringList &lines, const QFont &font, qreal lineHeight, QRectF area,
                      const QColor &color, const QList<LabelShadow> &shadows = {})
{
    p.setFont(font);
    const qreal step = QFontMetricsF(font).height() * lineHeight;
    qreal y = area.top();
    for (const QString &line : lines) {
        const QRectF box(area.left(), y, area.width(), step);
        // Shadows are painted before the text of the same line, otherwise they would cover it.
        for (const LabelShadow &s : shadows) {
            p.setPen(s.color);
            p.drawText(box.translated(s.offset), Qt::AlignCenter, line);
        }
        p.setPen(color);
        p.drawText(box, Qt::AlignCenter, line);
        y += step;
    }
}

QFont buttonFont() { return kit::font(11.5, 900); }
QFont tileFont() { return kit::font(12, 800); }

// An item tile of the group sheet: 96 wide, the icon over a two-line title.
class MenuSheetTile : public QWidget {
public:
    MenuSheetTile(FeatureMenuItem item, std::function<void()> onTap, QWidget *parent)
        : QWidget(parent), m_item(std::move(item)), m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("menuTile_") + m_item.titleKey);
        setCursor(Qt::PointingHandCursor);
        // Makes Qt repaint the tile when the pointer enters or leaves. paintEvent() reads
        // underMouse(), and without a repaint the stronger hover tint would not appear or go away.
        setAttribute(Qt::WA_Hover);
        setFixedSize(96, tileHeight());
        setAccessibleName(textFor(m_item.titleKey));
    }
    // Adds up the layout that paintEvent() draws: 10 above, the 32 icon, a gap of 6, two lines at
    // 1.2 times the font height, 10 below. The text there starts at 48, which is 10 + 32 + 6, so
    // the two places have to change together. Room for two lines is kept even for a short title,
    // which gives the tiles of a sheet the same height.
    static int tileHeight() { return int(10 + 32 + 6 + 2 * QFontMetricsF(tileFont()).height() * 1.2 + 10); }
    const FeatureMenuItem &item() const { return m_item; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const Palette &pal = appPalette();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
        p.fillPath(path, underMouse() ? kit::alpha(m_item.color, 0.16) : kit::alpha(m_item.color, 0.08));
        kit::paintIcon(p, QRectF((width() - 32) / 2.0, 10, 32, 32), m_item.icon, m_item.color);
        const QStringList lines = clampLines(textFor(m_item.titleKey), tileFont(), width() - 8, 2);
        drawCentredLines(p, lines, tileFont(), 1.2, QRectF(4, 48, width() - 8, height() - 52), pal.text);
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // Acts on release and only inside the tile, so a press can be called off by sliding away
        // before letting go.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    FeatureMenuItem m_item;
    std::function<void()> m_onTap;
};

// Fixed-size children in centred rows.
class CentredWrap : public QWidget {
public:
    // Takes over the children as their parent, whatever parent they had before. Their own fixed
    // sizes are used as they are, and a column limit below 1 counts as 1, so a row can hold at
    // least one child.
    CentredWrap(QList<QWidget *> children, int hGap, int vGap, int maxColumns, QWidget *parent = nullptr)
        : QWidget(parent), m_children(std::move(children)), m_h(hGap), m_v(vGap), m_columns(qMax(1, maxColumns))
    {
        for (QWidget *c : m_children)
            c->setParent(this);
        QSizePolicy sp(QSizePolicy::Preferred, QSizePolicy::Preferred);
        sp.setHeightForWidth(true);
        setSizePolicy(sp);
    }
    bool hasHeightForWidth() const override { return true; }
    // Runs the same row breaking as the real layout but moves nothing, so the height reported for
    // a width is the height the rows then take.
    int heightForWidth(int w) const override { return place(w, false); }
    // As many tiles side by side as the window allows (at most six); the rest wrap below.
    QSize sizeHint() const override
    {
        // The 96 is the tile width of MenuSheetTile. Three tiles with a gap of 8 give 3 * 104 - 8
        // = 304, since the last tile has no gap after it.
        const int w = qMax(1, qMin(int(m_children.size()), m_columns)) * (96 + m_h) - m_h;
        return QSize(w, heightForWidth(w));
    }
    // One tile is the narrowest useful width; the height is then that of all tiles in a single
    // column.
    QSize minimumSizeHint() const override { return QSize(96, heightForWidth(96)); }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        // The enclosing card sizes itself from the hint; the rows this width needs win over it.
        const int need = place(width(), true);
        // Setting the minimum height can cause another resize, so it is set only when the value
        // changes. At an unchanged width the next pass finds the same need and the cycle ends.
        if (minimumHeight() != need)
            setMinimumHeight(need);
    }

private:
    // Breaks the children into rows, centres each row and returns the total height; children move
    // only when apply is set. With width 400, tiles of 96 and a gap of 8, the used width goes 96,
    // 200, 304, and a fourth tile would need 408, so it starts a new row. The full row begins at
    // (400 - 304) / 2 = 48.
    int place(int width, bool apply) const
    {
        QList<QList<QWidget *>> rows(1);
        int used = 0;
        for (QWidget *c : m_children) {
            const int need = (rows.last().isEmpty() ? 0 : m_h) + c->width();
            // A break is made only in a row that already has a child. A child wider than the space
            // therefore gets a row of its own, and no empty row is left before it.
            if (!rows.last().isEmpty() && (used + need > width || rows.last().size() >= m_columns)) {
                rows.append(QList<QWidget *>());
                used = 0;
            }
            used += rows.last().isEmpty() ? c->width() : need;
            rows.last().append(c);
        }
        int y = 0;
        // Qt does not mirror children placed by hand, so right-to-left is worked out here. In the
        // row of 304 in a width of 400, the first tile then goes to 400 - 48 - 96 = 256, the right
        // end of the row.
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        for (const auto &row : rows) {
            int rowWidth = 0, rowHeight = 0;
            for (QWidget *c : row) {
                rowWidth += c->width() + (rowWidth ? m_h : 0);
                rowHeight = qMax(rowHeight, c->height());
            }
            int x = (width - rowWidth) / 2;
            for (QWidget *c : row) {
                if (apply)
                    c->move(rtl ? width - x - c->width() : x, y);
                x += c->width() + m_h;
            }
            y += rowHeight + m_v;
        }
        // Each row added a gap below itself, and the last one is taken off again. Without children
        // there is still one empty row of height 0, so the result is 0.
        return qMax(0, y - m_v);
    }
    QList<QWidget *> m_children;
    int m_h, m_v, m_columns;
};

} // namespace

const QList<FeatureMenuGroup> &FeatureMenu::groups()
{
    // Built on the first call and shared from then on. It holds title keys rather than texts, so a
    // change of the UI language does not make it stale.
    static const QList<FeatureMenuGroup> menu = buildMenu();
    return menu;
}

QList<FeatureMenuGroup> FeatureMenu::groupsOfBar(int bar)
{
    QList<FeatureMenuGroup> out;
    for (const FeatureMenuGroup &g : groups())
        if (g.bar == bar)
            out << g;
    return out;
}

// Can return an empty list, and rebuild() then leaves the whole group out. The items keep their
// menu order.
QList<FeatureMenuItem> FeatureMenu::visibleItems(const AppState &state, const FeatureMenuGroup &group)
{
    QList<FeatureMenuItem> out;
    for (const FeatureMenuItem &item : group.items)
        if (isMenuItemVisible(state, item))
            out << item;
    return out;
}

// Both conditions have to hold. Shadowing, for example, needs a signed-in user and a learned
// language that has the feature, while ranking has neither condition and always shows.
bool isMenuItemVisible(const AppState &state, const FeatureMenuItem &item)
{
    if (item.needsSignIn && !state.isSignedIn())
        return false;
    if (item.gate)
        return featureAvailable(state.currentLearnLang(), *item.gate);
    return true;
}

// ---------------------------------------------------------------- FeatureMenuButton

FeatureMenuButton::FeatureMenuButton(QString icon, QColor color, QString titleKey, QColor labelColor,
                                     QList<LabelShadow> shadows, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), m_icon(std::move(icon)), m_color(color), m_titleKey(std::move(titleKey)),
      m_labelColor(labelColor), m_shadows(std::move(shadows)), m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("menuButton_") + m_titleKey);
    setCursor(Qt::PointingHandCursor);
    // The spoken name is fixed here, whereas the painted title is looked up at each paint. A
    // change of UI language reaches the name because the bar then makes new buttons.
    setAccessibleName(titleText());
    // Growing in height lets the buttons of a bar share its whole height; paintEvent() uses the
    // extra room for more title lines.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
}

QString FeatureMenuButton::titleText() const { return textFor(m_titleKey); }

void FeatureMenuButton::click()
{
    if (m_onTap)
        m_onTap();
}

QSize FeatureMenuButton::sizeHint() const
{
    // Icon, gap, two title lines and padding. The width of 78 is the one FeatureMenuBar fixes for
    // itself.
    return QSize(78, int(30 + 8 + 2 * QFontMetricsF(buttonFont()).height() * 1.15 + 12));
}

// Leaves room for the icon and little more. In so low a button the line count is still held at
// one, so part of the title may fall outside.
QSize FeatureMenuButton::minimumSizeHint() const { return QSize(78, 30 + 8); }

void FeatureMenuButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(1, 1, -1, -1);
    if (m_pressed || m_hover) {
        QPainterPath ink;
        ink.addRoundedRect(area, 16, 16);
        p.fillPath(ink, kit::alpha(m_labelColor, m_pressed ? 0.18 : 0.10));
    }
    QFont f = buttonFont();
    // A word wider than the column would break in the middle: such a title steps its size down.
    const qreal room = area.width() - 4;
    const QStringList words = titleText().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Measures single words, not the whole title, because the title may wrap at spaces. In a
    // column of 78 the room is 78 - 2 - 4 = 72. Starting from a point size of 11.5, the last size
    // tried is 9; if a word is still too wide there, that size stays and clampLines() breaks the
    // word.
    for (qreal size = f.pointSizeF(); size > 8.5; size -= 0.5) {
        f.setPointSizeF(size);
        const QFontMetricsF fm(f);
        if (std::all_of(words.cbegin(), words.cend(), [&](const QString &w) { return fm.horizontalAdvance(w) <= room; }))
            break;
    }
    const qreal lineStep = QFontMetricsF(f).height() * 1.15;
    // Lines that fit below the icon, at most four.
    const int maxLines = qBound(1, int((height() - 30 - 12) / lineStep), 4);
    const QStringList lines = clampLines(titleText(), f, room, maxLines);
    // Centres icon and text as one block, using the lines really drawn. In a height of 100 with a
    // line step of 18, up to (100 - 42) / 18 = 3 lines fit; three lines make a block of 88 that
    // starts at 6, a single line a block of 52 that starts at 24.
    const qreal block = 30 + 4 + lines.size() * lineStep;
    const qreal top = qMax<qreal>(2, (height() - block) / 2);
    kit::paintIcon(p, QRectF((width() - 30) / 2.0, top, 30, 30), m_icon, m_color);
    drawCentredLines(p, lines, f, 1.15, QRectF(area.left() + 2, top + 34, area.width() - 4, lines.size() * lineStep),
                     m_labelColor, m_shadows);
}

void FeatureMenuButton::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton) {
        m_pressed = true;
        update();
    }
}

void FeatureMenuButton::mouseReleaseEvent(QMouseEvent *e)
{
    // The pressed state is cleared for any button released, so letting go of the right button
    // during a left press cancels the tap. It is cleared before click() because the tap can open
    // pages or make the bar replace this button.
    const bool was = m_pressed;
    m_pressed = false;
    update();
    if (was && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        click();
}

void FeatureMenuButton::enterEvent(QEnterEvent *)
{
    m_hover = true;
    update();
}

void FeatureMenuButton::leaveEvent(QEvent *)
{
    m_hover = false;
    m_pressed = false;
    update();
}

// ---------------------------------------------------------------- FeatureMenuBar

FeatureMenuBar::FeatureMenuBar(int bar, QColor labelColor, QList<LabelShadow> shadows, MenuOpenCallback onOpen,
                               QWidget *parent)
    : QWidget(parent), m_bar(bar), m_labelColor(labelColor), m_shadows(std::move(shadows)), m_onOpen(std::move(onOpen))
{
    setObjectName(QStringLiteral("featureMenuBar%1").arg(bar));
    setFixedWidth(78);
    // The layout has to exist before the first rebuild(), which fetches it through layout() and
    // casts it without a check.
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    appStateOf(this, [this] {
        // Counters and sync status change often; only sign-in, learned and UI language matter here.
        const AppState &st = appStateOf(this, {});
        // Has to be put together exactly as in rebuild(), which stores the key it built for. If
        // the two differed, every notification would replace all buttons.
        const QString key = QStringLiteral("%1|%2|%3").arg(st.isSignedIn()).arg(learnLangCode(st.currentLearnLang()),
                                                               st.uiLangCode());
        if (key != m_stateKey)
            rebuild();
    });
    // Fills the bar for the first time without waiting for a state change.
    rebuild();
}

// Throws away all buttons and makes new ones from the current state. Running it again with an
// unchanged state gives the same buttons, so an extra call costs only time.
void FeatureMenuBar::rebuild()
{
    auto *col = static_cast<QVBoxLayout *>(layout());
    // A notification can arrive while a button handles its own tap: the old buttons go later.
    for (FeatureMenuButton *old : std::as_const(m_buttons)) {
        col->removeWidget(old);
        // Deletion waits for the event loop, so the old button is hidden at once; otherwise it
        // would stay visible over the new ones until then.
        old->hide();
        old->deleteLater();
    }
    m_buttons.clear();
    const AppState &state = appStateOf(this, {});
    m_stateKey = QStringLiteral("%1|%2|%3").arg(state.isSignedIn()).arg(learnLangCode(state.currentLearnLang()),
                                                           state.uiLangCode());
    for (const FeatureMenuGroup &g : FeatureMenu::groupsOfBar(m_bar)) {
        const QList<FeatureMenuItem> items = FeatureMenu::visibleItems(state, g);
        if (items.isEmpty())
            continue;
        FeatureMenuButton *button;
        // A sheet with one tile would be a needless step, so the button takes the look and action
        // of that one item. Signed out, the community group has only ranking left, because friends
        // needs a sign-in, and its button opens ranking directly.
        if (items.size() == 1) {
            const FeatureMenuItem item = items.first();
            button = new FeatureMenuButton(item.icon, item.color, item.titleKey, m_labelColor, m_shadows,
                                           [this, item] { openMenuItem(this, this, item); }, this);
        } else {
            // The visible items are copied into the handler, so the sheet shows what was visible
            // when the bar was built. A change of sign-in or learned language rebuilds the bar and
            // with it the copy.
            button = new FeatureMenuButton(g.icon, g.color, g.titleKey, m_labelColor, m_shadows,
                                           [this, g, items] { openMenuGroup(this, this, g, items); }, this);
        }
        // Equal stretch gives the buttons equal shares of the height, however many groups are
        // visible.
        col->addWidget(button, 1);
        m_buttons << button;
    }
}

// ---------------------------------------------------------------- sheet and opening

void openMenuGroup(FeatureMenuBar *bar, QWidget *context, const FeatureMenuGroup &group,
                   const QList<FeatureMenuItem> &visibleItems)
{
    // The sheet covers the whole window of the context, not just the bar's page. Without a context
    // there is nowhere to show it and the tap does nothing.
    QWidget *host = context ? context->window() : nullptr;
    if (!host)
        return;
    const Palette &pal = appPalette();
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("menuGroupSheet"));
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(14);
    QLabel *title = kit::label(textFor(group.titleKey), 17, 900, pal.text, content);
    title->setObjectName(QStringLiteral("menuGroupTitle"));
    title->setAlignment(Qt::AlignCenter);
    col->addWidget(title);

    auto *overlay = new ModalOverlay(host, content, ModalOverlay::Placement::bottom, 720, QMargins(16, 18, 16, 18));
    overlay->setObjectName(QStringLiteral("menuGroupOverlay"));
    if (auto *outer = overlay->layout())
        outer->setContentsMargins(16, 24, 16, 16);
    // The sheet stays open while the page below can change or go, so the tile handlers hold
    // guarded pointers that turn null when their object is deleted. A lost context drops the tap;
    // a lost bar still lets page items open, but not tab items.
    QPointer<FeatureMenuBar> barGuard(bar);
    QPointer<QWidget> contextGuard(context);
    QPointer<ModalOverlay> overlayGuard(overlay);
    QList<QWidget *> tiles;
    for (const FeatureMenuItem &item : visibleItems) {
        tiles << new MenuSheetTile(
            item,
            [barGuard, contextGuard, overlayGuard, item] {
                // The sheet goes first, so the item opens over the page rather than under the sheet.
                if (overlayGuard)
                    overlayGuard->finish();
                if (contextGuard)
                    openMenuItem(barGuard, contextGuard, item);
            },
            nullptr);
    }
    // The sheet's card is 720 at most, with 16 outside and 16 inside on each side.
    const int room = qMin(720, host->width() - 32) - 32;
    // Adding one gap to the room counts each column as 96 + 8. A window 400 wide leaves min(720,
    // 368) - 32 = 336, and 344 / 104 gives 3 columns; a window 1000 wide leaves 688, and 696 / 104
    // gives 6. The lower bound of 1 covers windows too narrow for one tile.
    const int columns = qBound(1, (room + 8) / (96 + 8), 6);
    col->addWidget(new CentredWrap(tiles, 8, 10, columns, content));
    overlay->show();
    overlay->raise();
    overlay->setFocus();
}

void openMenuItem(FeatureMenuBar *bar, QWidget *context, const FeatureMenuItem &item)
{
    if (item.page) {
        // The stack around the context comes first, so the page opens where the tap was made; the
        // app-wide navigator is the fallback. The page is built only once a stack is found, so no
        // widget is left without a place.
        PageStack *stack = PageStack::of(context);
        if (!stack)
            stack = navigatorKey();
        if (!stack)
            return;
        if (auto *nav = qobject_cast<Navigator *>(stack))
            nav->push(item.page());
        else
            stack->push(item.page());
        return;
    }
    // The tab is optional, so tab 0 would count as set; the test is for a missing tab, not for
    // zero. The bar's open callback is not called here, its presence alone lets the switch go
    // ahead.
    if (!item.tab || !bar || !bar->hasOpenCallback())
        return;
    PageStack *stack = nullptr;
    // The page holding the bar would otherwise stay on top and hide the tab chosen below. A bar
    // outside any page stack has nothing to close, and the tab is switched all the same.
    if (QWidget *page = pageHolding(bar, &stack); page && stack)
        stack->closePage(page);
    if (MainShellState *shell = MainShellState::current())
        shell->selectTab(*item.tab);
}

void installFeatureMenuBarBuilder()
{
    // The bars are made without a parent, so whoever calls the builder has to place them in a
    // layout or own them.
    setFeatureMenuBarBuilder([](int bar, QColor labelColor, QList<LabelShadow> shadows, MenuOpenCallback onOpen) {
        return new FeatureMenuBar(bar, labelColor, std::move(shadows), std::move(onOpen));
    });
}
