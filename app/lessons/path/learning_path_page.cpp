/*
 * Shows the learning path in two tabs, topics and exams; the topics tab holds a search box, a
 * level strip and a paged grid of topic tiles. LearningPathPage takes what it shows from
 * LearningPathPageState, and taps go back to that state or to AppState. Their change signals lead
 * to rebuild, which puts the whole page together again. The search box and the exams tab can
 * outlive a rebuild, so they are taken out of the old content before it is deleted. Handlers check
 * a guarded pointer to the state or the page, as either may be gone by the time they run.
 */
#include "lessons/path/learning_path_page.h"

#include "state/app_state.h"
#include "core/ui_language_state.h"
#include "offline/offline_pages.h"
#include "state/pack_manager.h"
#include "lessons/path/learning_path_page_state.h"
#include "lessons/path/path_exams_tab.h"
#include "ui/values/practice_category_rules.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/levels.h"
#include "ui/kit/overlays.h"
#include "ui/kit/topic_art.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Wraps, unlike a bare kit::label, so that a long translation grows downwards and does not widen
// the page.
QLabel *pathText(const QString &text, qreal size, int weight, const QColor &color)
{
    QLabel *l = kit::label(text, size, weight, color);
    l->setWordWrap(true);
    return l;
}

// The empty list of a failed read has a visible effect: offline, the pack card then shows for the
// chosen level. The list is also handed to openTopic.
QStringList pathDownloadedLevels()
{
    try {
        return PackManager::instance().downloadedLevels();
    } catch (const std::exception &) {
        // No readable pack list: nothing counts as downloaded.
        return {};
    }
}

// One chip of the level strip: the level, mastered out of total and a thin bar.
QWidget *pathLevelChip(const QJsonObject &entry, bool selected, std::function<void()> onTap)
{
    const Palette &pal = appPalette();
    const QString level = asText(entry.value(QStringLiteral("level")));
    const qint64 total = asInt(entry.value(QStringLiteral("total")));
    const qint64 mastered = asInt(entry.value(QStringLiteral("mastered")));
    const QColor color = levelColorWarm(level);
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(6);
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(kit::label(level, 15, 800, selected ? color : pal.text));
    QLabel *count = kit::label(countOfTotal(mastered, total), 12, 600,
        selected ? color : pal.textSecondary);
    count->setObjectName(QStringLiteral("pathLevelCount"));
    // Keeps the order of the two numbers on a right-to-left screen.
    count->setLayoutDirection(Qt::LeftToRight);
    row->addWidget(count);
    col->addLayout(row);
    // The cast comes before the division, so 3 of 4 gives 0.75 and not 0. A total of 0 gives an
    // empty bar instead of a division by zero, and the clamp keeps 12 of 10 at a full one.
    auto *bar = new ProgressBar(total > 0 ? std::clamp(qreal(mastered) / qreal(total), 0.0, 1.0) : 0.0, color, 4);
    bar->setFixedSize(64, 4);
    bar->setObjectName(QStringLiteral("pathLevelBar"));
    col->addWidget(bar);
    auto *card = new AppCard(body, QMargins(12, 8, 12, 10), 14);
    if (selected) {
        card->setColor(kit::blend(kit::alpha(color, 0.09), pal.surface));
        card->setBorderColor(color);
    }
    // The name and the selected property go on the widget that tappableCard returns, not on the
    // card inside it; for level A1 the name is pathLevel_A1.
    QWidget *chip = tappableCard(card, std::move(onTap));
    chip->setObjectName(QStringLiteral("pathLevel_") + level);
    chip->setProperty("selected", selected);
    return chip;
}

} // namespace

// ---------------------------------------------------------------- PathTopicTile

PathTopicTile::PathTopicTile(
    const QJsonObject &entry, bool current, const QString &uiLang, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
    , m_current(current)
    , m_stars(int(std::clamp<qint64>(asInt(entry.value(QStringLiteral("crowns"))), 0, 3)))
    , m_label(topicLabel(entry, uiLang))
    , m_onTap(std::move(onTap))
{
    const Palette &pal = appPalette();
    // A topic without a readable colour falls back to the accent. The colour is kept because
    // paintEvent needs it for the glow and the frame.
    m_color = parseHexColor(asText(entry.value(QStringLiteral("color"))), pal.accent);
    setObjectName(QStringLiteral("pathTopicTile"));
    setCursor(Qt::PointingHandCursor);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(12, 12, 12, 12);
    col->setSpacing(8);

    auto *artBox = new QWidget;
    artBox->setObjectName(QStringLiteral("pathTopicArtBox"));
    artBox->setAttribute(Qt::WA_StyledBackground, true);
    artBox->setStyleSheet(QStringLiteral("#pathTopicArtBox { background: %1; border-radius: 14px; }")
                              .arg(kit::alpha(m_color, 0.16).name(QColor::HexArgb)));
    auto *artCol = new QVBoxLayout(artBox);
    artCol->setContentsMargins(6, 6, 6, 6);
    artCol->addWidget(new TopicArt(int(asInt(entry.value(QStringLiteral("category_id")))), topicArtName(entry)));
    col->addWidget(artBox);

    // Only the shown text falls back to the general label; m_label stays empty for a topic without
    // one.
    const QString shown = m_label.isEmpty() ? textFor(QStringLiteral("w_learningpathgrid_general_label")) : m_label;
    auto *name = new ClampedText(shown, kit::font(14, 700), pal.text, 1);
    name->setObjectName(QStringLiteral("pathTopicLabel"));
    col->addWidget(name);

    auto *row = new QHBoxLayout;
    row->setSpacing(2);
    // m_stars was clamped to 0 to 3 in the initialiser, so 2 crowns give two filled stars and an
    // outlined one, and 5 crowns give three filled ones.
    for (int i = 0; i < 3; ++i) {
        auto *star = new IconView(i < m_stars ? QStringLiteral("grade") : QStringLiteral("star_border"),
            i < m_stars ? pal.gold : kit::alpha(pal.textMuted, 0.45), 18);
        star->setObjectName(i < m_stars ? QStringLiteral("pathStarOn") : QStringLiteral("pathStarOff"));
        row->addWidget(star);
    }
    row->addStretch(1);
    if (m_current) {
        QLabel *badge = kit::label(textFor(QStringLiteral("w_learningpathgrid_start_here")), 11, 800, Qt::white);
        badge->setObjectName(QStringLiteral("pathStartHere"));
        badge->setAttribute(Qt::WA_StyledBackground, true);
        badge->setStyleSheet(QStringLiteral("#pathStartHere { background: %1; border-radius: 9px; padding: 2px 8px; }")
                                 .arg(m_color.name()));
        row->addWidget(badge);
    }
    col->addLayout(row);
}

void PathTopicTile::paintEvent(QPaintEvent *)
{
    const Palette &pal = appPalette();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The current tile is drawn smaller to make room for its glow, which reaches up to 3 pixels
    // beyond the box; an inset of 1 would cut it off at the widget's edge.
    const qreal inset = m_current ? 4 : 1;
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    if (m_current) {
        // A soft glow of the topic colour around the frame.
        for (int i = 3; i >= 1; --i) {
            // The largest ring comes first and is the faintest: i = 3, 2, 1 give an alpha of 0.08,
            // 0.16 and 0.24. They add up towards the frame, so the glow fades outwards.
            QPainterPath glow;
            glow.addRoundedRect(box.adjusted(-i, -i, i, i), 18 + i, 18 + i);
            p.fillPath(glow, kit::alpha(m_color, 0.08 * (4 - i)));
        }
    }
    QPainterPath path;
    path.addRoundedRect(box, 18, 18);
    // Painted after the glow, which also filled the inside of the box; the surface covers that
    // part and leaves only the rim.
    p.fillPath(path, pal.surface);
    p.setPen(QPen(m_current ? m_color : pal.border, m_current ? 2.5 : 1));
    p.drawPath(path);
}

// Reacts on release inside the tile, so a press dragged off it opens nothing.
void PathTopicTile::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
        m_onTap();
}

// ---------------------------------------------------------------- LearningPathPage

LearningPathPage::LearningPathPage(QWidget *parent)
    : QWidget(parent)
    , m_state(new LearningPathPageState(this, this))
    , m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("learningPathPage"));
    m_column->setContentsMargins(0, 0, 0, 0);
    // No part of the page is updated on its own: a change of the state, whatever it was, builds
    // the page again.
    connect(m_state, &LearningPathPageState::changed, this, &LearningPathPage::rebuild);
    // The online flag and the chosen level show on the page (pack card, selected chip).
    connect(&AppState::instance(), &AppState::changed, this, &LearningPathPage::rebuild);
    connect(&UiLanguageState::instance(), &UiLanguageState::changed, this, [this] {
        // The hint is set when the box is made: a new one in the new language, same text.
        const QString text = m_search ? m_search->edit()->text() : QString();
        // Deleted at once and not later, so that m_search is null when rebuild runs and
        // buildTopics makes a new box. The text has to be read before this.
        delete m_search;
        rebuild();
        // The exams tab and the loading and error views make no search box, so m_search can still
        // be null here. The next one made takes its text from the state.
        if (m_search && !text.isEmpty())
            m_search->edit()->setText(text);
    });
    rebuild();
}

SearchField *LearningPathPage::searchField() const
{
    return m_search.data();
}

// Collects the parts of the topics tab from top to bottom, then puts them in one column. The parts
// have no parent until the column at the end takes them over, so a return in between would leave
// them without an owner.
QWidget *LearningPathPage::buildTopics()
{
    const Palette &pal = appPalette();
    LearningPathPageState &s = *m_state;
    QPointer<LearningPathPageState> state(m_state);
    const QString ui = uiLanguageCode();
    const QString learnLang = learnLangCode(AppState::instance().currentLearnLang());
    QList<QWidget *> parts;

    // a. The search box, the same one through every rebuild.
    if (!m_search) {
        m_search
            = new SearchField(textFor(QStringLiteral("w_path_page_search_placeholder")), [state](const QString &t) {
                  if (state)
                      state->onSearchChanged(t);
              });
        m_search->setObjectName(QStringLiteral("pathSearch"));
        // Only a new box takes its text from the state; on later rebuilds the box keeps its own.
        m_search->edit()->setText(s.searchText());
        // The handler may hold a plain pointer to the box: the button is added to the box's own
        // layout below and is deleted together with it.
        auto *clear = new IconButton(
            QStringLiteral("close"), textFor(QStringLiteral("w_path_page_search_clear")),
            [search = m_search.data()] { search->edit()->clear(); }, nullptr, 32);
        clear->setObjectName(QStringLiteral("pathSearchClear"));
        m_search->layout()->addWidget(clear);
    }
    // The box stays while the page around it changes, so its clear button is looked up by name at
    // each rebuild and shown only when there is text to clear.
    if (auto *clear = m_search->findChild<QWidget *>(QStringLiteral("pathSearchClear")))
        clear->setVisible(!m_search->edit()->text().isEmpty());
    parts << m_search;

    // A search leaves out the level strip, the level's description and the pack card, and shows
    // the number of results instead.
    const bool searching = s.searching();
    const QList<QJsonObject> levels = s.levelEntries();
    // b. The level strip.
    if (!searching && !levels.isEmpty()) {
        auto *strip = new QWidget;
        auto *row = new QHBoxLayout(strip);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        for (const QJsonObject &entry : levels) {
            const QString level = asText(entry.value(QStringLiteral("level")));
            // shownLevel is optional, and an empty optional equals no level, so without a shown
            // level no chip is selected. The tap writes the level to AppState only; the page
            // learns of it through the signals connected in the constructor.
            row->addWidget(pathLevelChip(
                entry, s.shownLevel() == level, [level] { AppState::instance().setCurrentLevel(level); }));
        }
        // Takes up the spare width, so that a few chips stay together at the start of the strip.
        row->addStretch(1);
        auto *scroll = new QScrollArea;
        scroll->setObjectName(QStringLiteral("pathLevelStrip"));
        scroll->setWidget(strip);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Measured after the chips were added, as the size hint of an empty strip would be too
        // low. There is no vertical bar to reach chips that are cut off.
        scroll->setFixedHeight(strip->sizeHint().height() + 6);
        scroll->viewport()->setAutoFillBackground(false);
        // Must follow setWidget, which turns this property on for the widget it is given.
        strip->setAutoFillBackground(false);
        parts << scroll;
    }
    // c. The level's description.
    if (!searching && s.shownLevel()) {
        QLabel *desc = pathText(textFor(QStringLiteral("w_level_desc_") + *s.shownLevel()), 12, 400, pal.textSecondary);
        desc->setAlignment(Qt::AlignHCenter);
        desc->setObjectName(QStringLiteral("pathLevelDesc"));
        parts << desc;
    }
    // Read once and used for the count, the empty panel and the pages, so that these agree. The
    // count covers all results, not just the page shown.
    const QList<QJsonObject> entries = s.tileEntries();
    // d. The number of results.
    if (searching) {
        QLabel *count = pathText(textFor(QStringLiteral("w_path_page_search_results_label")) + QStringLiteral(" · ")
                + localizeDigits(entries.size()),
            13, 600, pal.textSecondary);
        count->setObjectName(QStringLiteral("pathResultCount"));
        parts << count;
    }
    // e. The cached note.
    if (s.fromCache()) {
        auto *note = new QWidget;
        note->setObjectName(QStringLiteral("pathCached"));
        auto *row = new QHBoxLayout(note);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        row->addWidget(new IconView(QStringLiteral("cloud_off"), pal.textMuted, 16));
        row->addWidget(pathText(textFor(QStringLiteral("path_cached")), 12, 500, pal.textMuted), 1);
        parts << note;
    }
    // f. The pack card, offline without the level's pack.
    const QStringList downloaded = pathDownloadedLevels();
    // The check for a shown level stands before the one that dereferences it, and that order has
    // to stay.
    if (!searching && s.shownLevel() && !downloaded.contains(*s.shownLevel()) && !AppState::instance().online()) {
        auto *body = new QWidget;
        auto *row = new QHBoxLayout(body);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        row->addWidget(new IconView(QStringLiteral("download_for_offline"), pal.accent, 28));
        row->addWidget(pathText(textFor(QStringLiteral("path_need_pack"),
                                    { { QStringLiteral("level"), hskLevelName(*s.shownLevel(), learnLang) } }),
                           14, 600, pal.text),
            1);
        QPointer<LearningPathPage> self(this);
        auto *download = new AppButton(textFor(QStringLiteral("download")), [self]() {
            if (!self)
                return;
            // The coroutine captures nothing and takes the page as a parameter. Parameters are
            // copied into the coroutine's frame, while captures belong to the lambda object, which
            // is gone at the first suspension.
            auto run = [](QPointer<LearningPathPage> page) -> QCoro::Task<void> {
                // Packs may have been downloaded by the time this page returns, so the rebuild
                // asks for the downloaded levels again. The learning path itself may have been
                // closed meanwhile, hence the second check.
                co_await pushPage(page, new OfflinePacksPage(false));
                if (page)
                    page->rebuild();
            }(self);
        });
        download->setObjectName(QStringLiteral("pathDownload"));
        row->addWidget(download);
        auto *card = new AppCard(body, QMargins(14, 12, 14, 12));
        card->setObjectName(QStringLiteral("pathPackCard"));
        parts << card;
    }
    // g. The tiles.
    if (entries.isEmpty()) {
        auto *panel = searching
            ? new MessagePanel(QStringLiteral("search"), textFor(QStringLiteral("w_path_page_search_no_results")),
                textFor(QStringLiteral("w_path_page_search_no_results_subtitle")))
            : new MessagePanel(QStringLiteral("search"), textFor(QStringLiteral("w_path_page_empty_title")));
        panel->setObjectName(QStringLiteral("pathEmpty"));
        parts << panel;
    } else {
        const int pages = pathPageCount(entries.size());
        const int page = s.shownPage(entries);
        // Undefined when there is no data or the data has no such key.
        const QJsonValue currentIndex = s.data() ? s.data()->value(QStringLiteral("current_index")) : QJsonValue();
        auto *grid = new QWidget;
        grid->setObjectName(QStringLiteral("pathGrid"));
        auto *g = new QGridLayout(grid);
        g->setContentsMargins(0, 0, 0, 0);
        g->setHorizontalSpacing(12);
        g->setVerticalSpacing(12);
        // Equal stretch gives both columns the same width, so a single tile fills half of the grid
        // and not all of it.
        g->setColumnStretch(0, 1);
        g->setColumnStretch(1, 1);
        // Pages count from 0. With a page size of 8, page 1 of 13 entries would run from 8 up to,
        // but not including, 13; the minimum keeps the last page within the list.
        const qsizetype from = qsizetype(page) * kPathPageSize;
        const qsizetype to = std::min<qsizetype>(entries.size(), from + kPathPageSize);
        for (qsizetype i = from; i < to; ++i) {
            const QJsonObject entry = entries.at(i);
            // Undefined and null are ruled out first: two undefined values compare equal, so
            // without an index in the data each entry lacking one would be marked as current.
            const bool current = !currentIndex.isUndefined() && !currentIndex.isNull()
                && entry.value(QStringLiteral("index")) == currentIndex;
            // The entry and the downloaded levels are captured as copies, so the tap works with
            // what was known when the tile was made, even if the state has loaded other entries
            // since.
            auto *tile = new PathTopicTile(entry, current, ui, [state, entry, downloaded, ui] {
                if (state)
                    auto run = state->openTopic(entry, downloaded, ui);
            });
            // Fills row by row, counted from the page's first entry: offsets 0, 1, 2 go to row 0
            // column 0, row 0 column 1 and row 1 column 0.
            g->addWidget(tile, int((i - from) / 2), int((i - from) % 2));
        }
        parts << grid;
        if (pages > 1) {
            auto *pager = new QWidget;
            pager->setObjectName(QStringLiteral("pathPager"));
            auto *row = new QHBoxLayout(pager);
            row->setContentsMargins(0, 4, 0, 0);
            row->setSpacing(12);
            // An empty function stands for no action, on the first page here and on the last one
            // for the next button. The handlers capture the page number drawn, so a tap moves on
            // from the page the user saw.
            auto *prev = new AppButton(textFor(QStringLiteral("path_page_prev")),
                page > 0 ? std::function<void()>([state, page] {
                    if (state)
                        state->setPage(page - 1);
                })
                         : std::function<void()>());
            prev->setObjectName(QStringLiteral("pathPrev"));
            auto *next = new AppButton(textFor(QStringLiteral("path_page_next")),
                page < pages - 1 ? std::function<void()>([state, page] {
                    if (state)
                        state->setPage(page + 1);
                })
                                 : std::function<void()>());
            next->setObjectName(QStringLiteral("pathNext"));
            // The label counts from 1: page 0 of 3 is shown with n = 1 and m = 3.
            QLabel *of = kit::label(textFor(QStringLiteral("path_page_of"),
                                        { { QStringLiteral("n"), page + 1 }, { QStringLiteral("m"), pages } }),
                13, 600, pal.textSecondary);
            of->setObjectName(QStringLiteral("pathPageOf"));
            row->addWidget(prev);
            row->addStretch(1);
            row->addWidget(of);
            row->addStretch(1);
            row->addWidget(next);
            parts << pager;
        }
    }
    auto *box = new QWidget;
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    for (QWidget *w : parts)
        col->addWidget(w);
    return box;
}

// Takes the kept widgets out, discards the old content, then picks one of three views: loading,
// error or the tabs.
void LearningPathPage::rebuild()
{
    // The box is a descendant of the old content and would be deleted with it. Without a parent it
    // waits for buildTopics, also while the exams tab is open.
    if (m_search)
        m_search->setParent(nullptr);
    if (m_examsTab)
        m_examsTab->setParent(nullptr);
    // rebuild often runs inside a handler of the content, such as a tab, a pager button or the
    // search box. Deleting later lets that handler finish; hiding keeps the old content out of the
    // layout meanwhile.
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
    }
    const LearningPathPageState &s = *m_state;
    QPointer<LearningPathPageState> state(m_state);
    QWidget *content = nullptr;
    // Without data the exams tab is not kept either, so it starts afresh once data has arrived.
    if (!s.data())
        delete m_examsTab;
    // Loading and error show only while there is no data: once there is some, the tabs stay up
    // during a reload or after a failed one. With no data, no loading and no error the tabs show
    // too, and the topics tab copes with missing data.
    if (!s.data() && s.loading()) {
        content = new LoadingView();
    } else if (!s.data() && s.error()) {
        // The level is read when retry is tapped, so it is the one shown then and not the one that
        // failed.
        content = new ErrorView(s.error(), [state] {
            if (state)
                auto run = state->load(state->shownLevel());
        });
    } else {
        QList<QWidget *> parts;
        parts << new SectionHeader(
            textFor(QStringLiteral("w_home_feature_path")), textFor(QStringLiteral("w_path_page_subtitle")));
        const bool exams = s.tab() == LearningPathPageState::Tab::exams;
        auto *tabs = new PillTabBar({ { QStringLiteral("topics"), textFor(QStringLiteral("path_tab_topics")) },
                                        { QStringLiteral("exams"), textFor(QStringLiteral("path_tab_exams")) } },
            exams ? QStringLiteral("exams") : QStringLiteral("topics"), [state](const QString &value) {
                if (state)
                    state->selectTab(value == QLatin1String("exams") ? LearningPathPageState::Tab::exams
                                                                     : LearningPathPageState::Tab::topics);
            });
        tabs->setObjectName(QStringLiteral("pathTabs"));
        parts << tabs;
        // The exams tab starts afresh each time it is selected.
        if (exams) {
            // While the exams tab stays selected, later rebuilds put the same widget back, so it
            // does not lose its state when something else on the page changes.
            if (!m_examsTab)
                m_examsTab = new PathExamsTab;
            parts << m_examsTab;
        } else {
            // Dropped on leaving the tab, so that the next selection finds none and makes a new
            // one.
            delete m_examsTab;
            parts << buildTopics();
        }
        // One column: PageList renames the items it is given.
        auto *box = new QWidget;
        auto *col = new QVBoxLayout(box);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(12);
        for (QWidget *w : parts)
            col->addWidget(w);
        auto *list = new PageList({ box }, 760, QMargins(16, 8, 16, 32));
        list->scrollArea()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        content = list;
    }
    m_content = content;
    m_column->addWidget(content, 1);
}
