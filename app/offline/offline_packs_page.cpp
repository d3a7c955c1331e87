/*
 * Shows the offline content page in one of two forms: a manager for installed levels, or a
 * first-run picker for language, levels and extras with a fixed bar below. The constructor builds
 * a lasting frame of empty, named holders, and rebuild() fills them with new widgets made from
 * OfflinePacksPageState whenever that state, the app state or the interface language changes.
 * Buttons start coroutines on the state and do not alter the widgets themselves; the result comes
 * back through changed() and another rebuild. What must outlive a rebuild, such as the exams
 * section and the scroll area, therefore sits outside the holders. During a download, busy()
 * disarms the buttons that would start another one.
 */
#include "offline/offline_packs_page.h"

#include "state/app_state.h"
#include "core/learn_lang_display.h"
#include "offline/offline_exams_section.h"
#include "ui/learning/course_home/learn_lang_empty_view.h"
#include "ui/app_state_scope.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/kit_style.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"
#include "ui/values/digits.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Widest the content column and the bottom bar's content may grow, in logical pixels; wider
// windows leave margins on both sides.
constexpr int kMaxWidth = 620;

// Takes the colour by value, so the palette entry passed in stays as it is. The alpha runs from 0
// (clear) to 1 (solid).
QColor withAlpha(QColor c, qreal a)
{
    c.setAlphaF(a);
    return c;
}

// The square level badge of a card.
class LevelSquare : public QWidget {
public:
    // The label is painted by hand and is no child widget, so it is also set as the accessible
    // name for screen readers to find.
    LevelSquare(QString label, QColor fill, QColor ink, QWidget *parent = nullptr)
        : QWidget(parent), m_label(std::move(label)), m_fill(fill), m_ink(ink)
    {
        setFixedSize(48, 48);
        setAccessibleName(m_label);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_fill);
        p.drawRoundedRect(rect(), 14, 14);
        QFont f = font();
        // Labels of more than three characters drop to the small size to fit 48 pixels: "A1" is
        // drawn at 16, a five-character label at 11.
        f.setPixelSize(m_label.size() > 3 ? 11 : 16);
        f.setWeight(QFont::Black);
        p.setFont(f);
        p.setPen(m_ink);
        p.drawText(rect(), Qt::AlignCenter, m_label);
    }

private:
    QString m_label;
    QColor m_fill, m_ink;
};

// A tappable surface with a rounded outline, holding its own layout (first-run level cards and
// language chips).
class SelectSurface : public QAbstractButton {
public:
    explicit SelectSurface(QWidget *parent = nullptr) : QAbstractButton(parent) { setCursor(Qt::PointingHandCursor); }
    // Only repaints and leaves the geometry alone: the border is drawn inside the widget, so a
    // thicker one takes no extra room from the layout.
    void setLook(QColor fill, QColor border, qreal borderWidth, qreal radius)
    {
        m_fill = fill;
        m_border = border;
        m_borderWidth = borderWidth;
        m_radius = radius;
        update();
    }
    // The size follows the layout inside; the fixed sizes serve only while no layout is set.
    QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QSize(80, 40); }
    QSize minimumSizeHint() const override { return layout() ? layout()->minimumSize() : QSize(40, 40); }
    // Passes the layout's height-for-width on, so that a card with wrapped text grows taller in a
    // narrow window. Without it the parent layout would not know that the height depends on the
    // width.
    bool hasHeightForWidth() const override { return layout() && layout()->hasHeightForWidth(); }
    int heightForWidth(int w) const override { return layout() ? layout()->totalHeightForWidth(w) : -1; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // A pen is centred on the path it draws, so half of it would fall outside the widget and
        // be cut off. A border of 2.5 moves the rectangle in by 1.25 on each side.
        const qreal inset = m_borderWidth / 2.0;
        p.setPen(QPen(m_border, m_borderWidth));
        p.setBrush(m_fill);
        p.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), m_radius, m_radius);
    }

private:
    QColor m_fill, m_border;
    qreal m_borderWidth = 1;
    qreal m_radius = 18;
};

// For texts that may run over several lines. Titles that share a row with a pill use kit::label
// directly and are not set to wrap here.
QLabel *textLabel(const QString &text, qreal size, int weight, const QColor &color, QWidget *parent = nullptr)
{
    QLabel *l = kit::label(text, size, weight, color, parent);
    l->setWordWrap(true);
    return l;
}

// Replaces the single child of a holder; the old one goes on the next turn of the event loop, so
// a button inside it may finish handling its own click.
void replaceChild(QWidget *holder, QWidget *child)
{
    // The cast is unchecked, so the holder must carry a QVBoxLayout, as those from makeHolder do.
    auto *box = static_cast<QVBoxLayout *>(holder->layout());
    while (QLayoutItem *item = box->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            // Hidden at once, because the old widget lives on until the event loop deletes it and
            // would otherwise show together with the new one.
            w->hide();
            w->deleteLater();
        }
        // takeAt hands the layout item to the caller. Deleting the item does not delete the widget
        // in it, which is why the two are disposed of separately.
        delete item;
    }
    box->addWidget(child);
}

// Makes an empty box for replaceChild. It has no margins of its own, so the spacing of the
// surrounding column alone decides the gaps.
QWidget *makeHolder(QWidget *parent)
{
    auto *holder = new QWidget(parent);
    auto *box = new QVBoxLayout(holder);
    box->setContentsMargins(0, 0, 0, 0);
    return holder;
}

QVBoxLayout *columnLayout(QWidget *w, int spacing = 12)
{
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(spacing);
    return col;
}

// Makes a button without a parent; it gets one when it is added to a layout that belongs to a
// widget. The name is for finding the button and is not shown.
AppButton *smallButton(const QString &key, std::function<void()> onPressed, BtnKind kind, bool enabled,
                       const QString &name)
{
    // An empty callback stands for the disabled state, so the caller can pass its action and the
    // condition side by side.
    auto *b = new AppButton(textFor(key), enabled ? std::move(onPressed) : std::function<void()>(), kind);
    b->setSmall(true);
    b->setObjectName(name);
    // Compact buttons keep their label on one line (with room for shaped Persian text, which lays
    // out a little wider than its measured advance); the texts beside them wrap instead.
    b->setMinimumWidth(b->sizeHint().width() + 12);
    return b;
}

// One media line of an installed level card: icon, title, state line and its buttons.
QWidget *mediaRow(const QString &icon, const QColor &iconColor, const QString &title, const QString &line,
                  QList<AppButton *> buttons)
{
    // Takes over the buttons: adding them to the layout makes them children of the row, and they
    // go when the row is deleted. The list may be empty, which leaves only the icon and the texts.
    const Palette &pal = appPalette();
    auto *row = new QWidget;
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(10);
    h->addWidget(new IconView(icon, iconColor, 22), 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(textLabel(title, 13.5, 700, pal.text));
    texts->addWidget(textLabel(line, 12.5, 500, pal.textSecondary));
    h->addLayout(texts, 1);
    for (AppButton *b : buttons)
        h->addWidget(b, 0, Qt::AlignVCenter);
    return row;
}

} // namespace

// The form is fixed for the life of the page. Widgets whose content changes are left empty or
// without text here and are filled by the rebuild() call at the end, so the texts have one place
// where they are set.
OfflinePacksPage::OfflinePacksPage(bool firstRun, std::function<void()> onDone, QWidget *parent)
    : QWidget(parent), m_firstRun(firstRun), m_onDone(std::move(onDone)), m_state(new OfflinePacksPageState(firstRun, this))
{
    setObjectName(QStringLiteral("offlinePacksPage"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // The bar, its menu and the more button exist only in the manager form. Code that uses them
    // must first have ruled out first run, as rebuild() does by returning early.
    if (!m_firstRun) {
        m_bar = new AppBar(textFor(QStringLiteral("od_title")), this);
        m_menu = new QMenu(this);
        // Created without a text; rebuild() finds the action by its object name and sets text and
        // icon, so both follow a change of language or palette.
        QAction *removeAll = m_menu->addAction(QString());
        removeAll->setObjectName(QStringLiteral("remove_all"));
        removeAll->setData(QStringLiteral("remove_all"));
        connect(removeAll, &QAction::triggered, this, [this] { auto run = m_state->confirmRemoveAll(this); });
        // The lambda reads m_more through this when it is clicked, by which time the assignment is
        // done. The menu opens at the button's lower left corner.
        m_more = new IconButton(QStringLiteral("more_vert"), textFor(QStringLiteral("od_more")), [this] {
            m_menu->popup(m_more->mapToGlobal(QPoint(0, m_more->height())));
        });
        m_more->setObjectName(QStringLiteral("odMore"));
        m_bar->addAction(m_more);
        outer->addWidget(m_bar);
    }

    m_scroll = new QScrollArea(this);
    // Lets the content follow the width of the viewport. With the horizontal scroll bar off, text
    // has to wrap to that width to stay readable.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("odContent"));
    auto *centre = new QHBoxLayout(content);
    centre->setContentsMargins(16, 12, 16, 32);
    auto *columnBox = new QWidget(content);
    columnBox->setMaximumWidth(kMaxWidth);
    auto *col = columnLayout(columnBox, 14);
    centre->addStretch(1);
    // The large stretch gives the column nearly all the width until it reaches its maximum; the
    // rest is then shared by the sides. With 1000 pixels of content width, 968 remain inside the
    // margins, the column takes 620 and each side 174.
    centre->addWidget(columnBox, 100);
    centre->addStretch(1);

    // The exams section keeps its own state (and a running download) across rebuilds.
    auto *top = makeHolder(columnBox);
    top->setObjectName(QStringLiteral("odTop"));
    col->addWidget(top);
    // A plain widget without a layout, unlike the holders around it; rebuild() gives it a new one
    // each time.
    if (m_firstRun) {
        auto *examsHead = new QWidget(columnBox);
        examsHead->setObjectName(QStringLiteral("odExamsHead"));
        col->addWidget(examsHead);
    }
    col->addWidget(new OfflineExamsSection(columnBox));
    auto *tail = makeHolder(columnBox);
    tail->setObjectName(QStringLiteral("odTail"));
    col->addWidget(tail);
    col->addStretch(1);
    m_scroll->setWidget(content);
    outer->addWidget(m_scroll, 1);

    // The bar is added to the outer layout and not to the scrolled content, so the download and
    // skip buttons stay in view however long the list of levels is.
    if (m_firstRun) {
        m_bottom = new QWidget(this);
        m_bottom->setObjectName(QStringLiteral("odBottomBar"));
        m_bottom->setAutoFillBackground(true);
        auto *h = new QHBoxLayout(m_bottom);
        h->setContentsMargins(16, 10, 16, 14);
        auto *holder = makeHolder(m_bottom);
        holder->setMaximumWidth(kMaxWidth);
        h->addStretch(1);
        h->addWidget(holder, 100);
        h->addStretch(1);
        m_bottomContent = holder;
        outer->addWidget(m_bottom);
    }

    // Connected before loadVersions() starts at the end, so that no change it signals is missed.
    // The state is a child of the page and goes with it.
    connect(m_state, &OfflinePacksPageState::changed, this, &OfflinePacksPage::rebuild);
    appStateOf(this, [this] { rebuild(); });
    connect(&UiLanguageState::instance(), &UiLanguageState::changed, this, &OfflinePacksPage::rebuild);
    // The first drawing needs all holders in place, so it comes after them. It also gives the page
    // content before the version list has been asked for.
    rebuild();
    auto load = m_state->loadVersions();
}

// Recreates everything inside the holders and keeps no pointer to it, so a widget made by a build
// method must not be stored beyond this call. Anything a user has set has to live in the state, or
// the next change loses it.
void OfflinePacksPage::rebuild()
{
    // The holders are looked up by the names given in the constructor; the two places must be
    // changed together.
    QWidget *top = m_scroll->widget()->findChild<QWidget *>(QStringLiteral("odTop"));
    QWidget *tail = m_scroll->widget()->findChild<QWidget *>(QStringLiteral("odTail"));
    const Palette &pal = appPalette();
    // Built once here and placed further down: alone in the tail on first run, above the update
    // button otherwise. It has no parent until then, so each path has to put it into a layout.
    QWidget *status = nullptr;
    if (const auto &text = m_state->statusText()) {
        QLabel *l = textLabel(*text, 13.5, 600, pal.wrong);
        l->setObjectName(QStringLiteral("odStatus"));
        l->setAlignment(Qt::AlignCenter);
        status = l;
    }
    if (m_firstRun) {
        replaceChild(top, buildFirstRun());
        if (auto *head = m_scroll->widget()->findChild<QWidget *>(QStringLiteral("odExamsHead"))) {
            // A widget accepts a new layout only once the old one is gone, and deleting a layout
            // leaves its widgets alive, hence the two steps. Deleting at once works here because
            // the head holds just an icon and a label, with no button whose click could still be
            // running.
            delete head->layout();
            qDeleteAll(head->findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
            auto *h = new QHBoxLayout(head);
            h->setContentsMargins(0, 8, 0, 0);
            h->setSpacing(8);
            h->addWidget(new IconView(QStringLiteral("assignment"), pal.accent, 20, false, head));
            h->addWidget(textLabel(uiText("۳. آزمون‌های آزمایشی", "3. Mock exams", "3. Modellprüfungen"), 15, 800, pal.text, head), 1);
        }
        // With no status an empty widget takes its place, so that a message from an earlier
        // rebuild is removed.
        replaceChild(tail, status ? status : new QWidget);
        replaceChild(m_bottomContent, buildFirstRunBar());
        return;
    }

    m_bar->setTitle(textFor(QStringLiteral("od_title")));
    const QMap<QString, PackInfo> installed = m_state->installedPacks();
    // The menu offers only the removal of everything, so its button disappears when no pack is
    // installed and is disabled during a download.
    m_more->setVisible(!installed.isEmpty());
    m_more->setEnabled(!m_state->busy());
    m_more->setToolTip(textFor(QStringLiteral("od_more")));
    m_menu->setStyleSheet(QStringLiteral("QMenu::item { color: %1; }").arg(pal.wrong.name()));
    if (QAction *a = m_menu->findChild<QAction *>(QStringLiteral("remove_all"))) {
        a->setText(textFor(QStringLiteral("od_remove_all")));
        // Painted at twice the size for sharp edges on dense screens: 36 pixels at a ratio of 2
        // give the 18 by 18 area used below. The ratio has to be set before the painter is opened,
        // or the icon would fill only a quarter of the pixmap.
        QPixmap icon(36, 36);
        icon.setDevicePixelRatio(2);
        icon.fill(Qt::transparent);
        QPainter painter(&icon);
        kit::paintIcon(painter, QRectF(0, 0, 18, 18), QStringLiteral("delete"), pal.wrong);
        // Finishes the drawing before the pixmap is copied into the icon.
        painter.end();
        a->setIcon(QIcon(icon));
    }
    replaceChild(top, buildNormal());

    auto *tailBox = new QWidget;
    auto *col = columnLayout(tailBox);
    if (status)
        col->addWidget(status);
    const bool busy = m_state->busy();
    const QStringList outdated = readAppState().outdatedLevels();
    // At most one of the two buttons appears, and updating comes first. With A1 and A2 installed
    // and only A2 outdated, the button fetches A2 alone; once nothing is outdated, refreshing
    // fetches both again.
    if (!outdated.isEmpty()) {
        // The list is captured by value, so a click fetches the levels that were outdated when the
        // button was drawn.
        auto *b = new AppButton(textFor(QStringLiteral("od_update_all")),
                                busy ? std::function<void()>() : [this, outdated] { auto run = m_state->downloadLevels(outdated); });
        b->setObjectName(QStringLiteral("odUpdateAll"));
        b->setLoading(busy);
        b->setExpand(true);
        col->addWidget(b);
    } else if (!installed.isEmpty()) {
        const QStringList all = installed.keys();
        // Refreshing is also disarmed after a failed version check, unlike the update button
        // above, which depends on busy alone.
        auto *b = new AppButton(textFor(QStringLiteral("od_refresh_all")),
                                busy || m_state->hasVersionsError() ? std::function<void()>()
                                                                     : [this, all] { auto run = m_state->downloadLevels(all); },
                                BtnKind::secondary);
        b->setObjectName(QStringLiteral("odRefreshAll"));
        b->setLoading(busy);
        b->setExpand(true);
        col->addWidget(b);
    }
    replaceChild(tail, tailBox);
}

// Shared by both forms of the page and shown while hasVersionsError() is true. Retrying calls
// loadVersions() again, and the notice goes with the rebuild that follows once the error is
// cleared.
QWidget *OfflinePacksPage::buildVersionsNotice()
{
    const Palette &pal = appPalette();
    auto *inner = new QWidget;
    auto *h = new QHBoxLayout(inner);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(12);
    h->addWidget(new IconView(QStringLiteral("wifi_off"), pal.warning, 24), 0, Qt::AlignVCenter);
    h->addWidget(textLabel(textFor(QStringLiteral("od_offline_note")), 13, 600, pal.text), 1);
    auto *retry = new AppButton(textFor(QStringLiteral("retry")), [this] { auto run = m_state->loadVersions(); },
                                BtnKind::secondary);
    retry->setSmall(true);
    retry->setObjectName(QStringLiteral("odRetry"));
    h->addWidget(retry, 0, Qt::AlignVCenter);
    auto *card = new AppCard(inner, QMargins(14, 12, 14, 12));
    card->setBorderColor(withAlpha(pal.warning, 0.5));
    card->setObjectName(QStringLiteral("odOfflineNotice"));
    return card;
}

// Builds the part above the exams section, from top to bottom: totals, notice, download-all button
// and one card per level. The installed map is read once and handed on, so the totals and the
// cards describe the same moment.
QWidget *OfflinePacksPage::buildNormal()
{
    const Palette &pal = appPalette();
    const QMap<QString, PackInfo> installed = m_state->installedPacks();
    auto *box = new QWidget;
    auto *col = columnLayout(box);

    // Summed in 64 bits, as the bytes of several packs can pass the 32-bit limit: three packs of
    // 900 million bytes make 2.7 billion, above 2,147,483,647.
    qint64 questions = 0, bytes = 0;
    for (const PackInfo &p : installed) {
        questions += p.count;
        bytes += p.bytes;
    }
    auto *stats = new HeaderCard(std::nullopt, nullptr,
                                 {new StatTile(QStringLiteral("layers"), localizeDigits(installed.size()),
                                               textFor(QStringLiteral("od_stat_levels")), pal.accent),
                                  new StatTile(QStringLiteral("quiz"), localizeDigits(questions),
                                               textFor(QStringLiteral("practice_stat_questions")), pal.accent2),
                                  new StatTile(QStringLiteral("sd_storage"), OfflinePacksPageState::megabytes(bytes),
                                               textFor(QStringLiteral("od_stat_mb")), pal.success)});
    stats->setObjectName(QStringLiteral("odStats"));
    col->addWidget(stats);

    if (m_state->hasVersionsError())
        col->addWidget(buildVersionsNotice());

    const QStringList levels = m_state->levels();
    // Without levels the page ends here, after the totals and a possible notice, since neither the
    // button nor the cards would have anything to show.
    if (levels.isEmpty()) {
        col->addWidget(new LearnLangEmptyView);
        return box;
    }
    const QStringList toFetch = m_state->downloadAllLevels(installed);
    // Left out altogether when nothing remains to fetch or the version list could not be loaded.
    // During a download it stays, with a loading look and no action.
    if (!toFetch.isEmpty() && !m_state->hasVersionsError()) {
        const bool busy = m_state->busy();
        auto *b = new AppButton(textFor(QStringLiteral("od_download_all")),
                                busy ? std::function<void()>() : [this, toFetch] { auto run = m_state->downloadLevels(toFetch); });
        b->setObjectName(QStringLiteral("odDownloadAll"));
        b->setIconName(QStringLiteral("download"));
        b->setLoading(busy);
        b->setExpand(true);
        col->addWidget(b);
    }
    for (const QString &level : levels)
        col->addWidget(buildLevelCard(level, installed));
    return box;
}

// One card covers each situation of a level: not installed, installed, outdated or being
// downloaded. The flags below are taken once and decide the texts and buttons, so a new situation
// should be added there and not deeper in the layout code.
QWidget *OfflinePacksPage::buildLevelCard(const QString &level, const QMap<QString, PackInfo> &installed)
{
    const Palette &pal = appPalette();
    OfflinePacksPageState *s = m_state;
    const bool busy = s->busy();
    const bool isInstalled = installed.contains(level);
    const bool outdated = s->isOutdated(level, installed);
    const bool versionsFailed = s->hasVersionsError();
    // True only for the level being downloaded. When no level is busy the optional is empty and
    // equals no level, so no card is marked.
    const bool mine = s->busyLevel() == level;
    // Empty when there is no progress, so the comparisons with a stage name further down fail and
    // the stored counts are shown instead.
    const QString stage = s->progress() ? s->progress()->stage : QString();

    auto *inner = new QWidget;
    auto *col = columnLayout(inner, 12);
    auto *head = new QHBoxLayout;
    head->setSpacing(12);
    head->addWidget(new LevelSquare(OfflinePacksPageState::levelLabel(level),
                                    isInstalled ? withAlpha(pal.accent, 0.18) : withAlpha(pal.textMuted, 0.14),
                                    isInstalled ? pal.accent : pal.textMuted),
                    0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    titleRow->addWidget(kit::label(OfflinePacksPageState::levelTitle(level), 15.5, 800, pal.text));
    // The outdated case is asked first, so an installed level with a newer version gets the
    // warning pill in place of the ready one.
    if (outdated)
        titleRow->addWidget(new StatPill(textFor(QStringLiteral("od_new_version")), pal.warning));
    else if (isInstalled)
        titleRow->addWidget(new StatPill(textFor(QStringLiteral("od_ready")), pal.success));
    titleRow->addStretch(1);
    texts->addLayout(titleRow);

    QString line;
    // The order matters: a running download hides the installed figures, and these in turn hide
    // what the server offers. For a level that is not installed, the server's counts appear only
    // if the version list is there and names it.
    if (mine)
        line = s->stageText();
    else if (isInstalled) {
        const PackInfo &p = installed[level];
        line = textFor(QStringLiteral("od_installed_info"), {{QStringLiteral("n"), p.count},
                                                             {QStringLiteral("v"), p.vocabCount},
                                                             {QStringLiteral("mb"), OfflinePacksPageState::megabytes(p.bytes)}});
    } else if (!s->packVersions() || !s->packVersions()->contains(level))
        line = textFor(QStringLiteral("od_not_installed"));
    else {
        const QJsonObject v = s->packVersions()->value(level);
        line = textFor(QStringLiteral("od_available_info"), {{QStringLiteral("n"), v.value(QStringLiteral("count")).toVariant()},
                                                             {QStringLiteral("v"), v.value(QStringLiteral("vocab_count")).toVariant()}});
    }
    QLabel *lineLabel = textLabel(line, 12.5, 500, mine ? pal.accent : pal.textSecondary);
    lineLabel->setObjectName(QStringLiteral("odLevelLine"));
    texts->addWidget(lineLabel);
    head->addLayout(texts, 1);

    // An outdated installed level gets update and remove, an up-to-date one only remove.
    // Downloading a new level also needs a working version list, while removing is possible
    // offline.
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    if (!isInstalled)
        buttons->addWidget(smallButton(QStringLiteral("download"), [s, level] { auto run = s->downloadLevels({level}); },
                                       BtnKind::primary, !busy && !versionsFailed, QStringLiteral("odLevelDownload")));
    if (outdated)
        buttons->addWidget(smallButton(QStringLiteral("update"), [s, level] { auto run = s->downloadLevels({level}); },
                                       BtnKind::primary, !busy, QStringLiteral("odLevelUpdate")));
    // The removal callbacks capture the page, because the confirm methods take it as their first
    // argument; the download ones need only the state.
    if (isInstalled)
        buttons->addWidget(smallButton(QStringLiteral("remove"), [this, level] { auto run = m_state->confirmRemoveLevel(this, level); },
                                       BtnKind::danger, !busy, QStringLiteral("odLevelRemove")));
    head->addLayout(buttons);
    col->addLayout(head);

    // Media rows belong to installed levels, so pictures and clips cannot be fetched from this
    // form before the level itself.
    if (isInstalled) {
        const OfflinePacksPageState::LevelMedia media = s->levelMedia(level);
        if (media.pictures > 0) {
            // While the pictures of this level are being fetched, the running counts replace the
            // stored ones.
            const QString picsLine =
                mine && stage == QLatin1String("images")
                    ? textFor(QStringLiteral("od_images"), {{QStringLiteral("done"), s->progress()->done},
                                                            {QStringLiteral("total"), s->progress()->total}})
                    : textFor(QStringLiteral("od_pics_info"),
                              {{QStringLiteral("done"), media.picturesStored}, {QStringLiteral("total"), media.pictures}});
            // Both buttons can appear together. With 30 of 120 pictures stored the row offers
            // finish and remove; with none stored only download, with all 120 only remove.
            QList<AppButton *> row;
            if (media.picturesStored < media.pictures)
                row << smallButton(media.picturesStored > 0 ? QStringLiteral("od_pics_finish") : QStringLiteral("od_pics_download"),
                                   [s, level] { auto run = s->downloadPictures(level); }, BtnKind::secondary,
                                   !busy && !versionsFailed, QStringLiteral("odPicsDownload"));
            if (media.picturesStored > 0)
                row << smallButton(QStringLiteral("remove"), [this, level] { auto run = m_state->confirmRemovePictures(this, level); },
                                   BtnKind::danger, !busy, QStringLiteral("odPicsRemove"));
            QWidget *r = mediaRow(QStringLiteral("image"), media.picturesStored > 0 ? pal.accent2 : pal.textMuted,
                                  textFor(QStringLiteral("od_pictures")), picsLine, row);
            r->setObjectName(QStringLiteral("odPicturesRow"));
            col->addWidget(r);
        }
        // Clips on the server or on the device are enough for the row, so stored clips can still
        // be removed when the server count is 0. The language must also support shadowing.
        const qint64 serverClips = s->serverClipCount(level);
        if (featureAvailable(readAppState().currentLearnLang(), LangFeature::shadowing)
            && (serverClips > 0 || media.clipsStored > 0)) {
            // Running counts come first, then the size on offer, then what is stored. The total is
            // the larger of the two counts: 12 stored clips with a server count of 0 read as 12 of
            // 12, not 12 of 0.
            QString vidLine;
            if (mine && stage == QLatin1String("clips"))
                vidLine = textFor(QStringLiteral("od_vid_progress"),
                                  {{QStringLiteral("done"), s->progress()->done}, {QStringLiteral("total"), s->progress()->total}});
            else if (media.clipsStored == 0)
                vidLine = textFor(QStringLiteral("od_vid_size"),
                                  {{QStringLiteral("total"), serverClips},
                                   {QStringLiteral("mb"), OfflinePacksPageState::megabytes(s->serverClipBytes(level))}});
            else
                vidLine = textFor(QStringLiteral("od_vid_info"),
                                  {{QStringLiteral("done"), media.clipsStored},
                                   {QStringLiteral("total"), qMax(serverClips, media.clipsStored)},
                                   {QStringLiteral("mb"), OfflinePacksPageState::megabytes(media.clipBytes)}});
            QList<AppButton *> row;
            // Offered while the device has fewer clips than the server lists. A failed version
            // check does not disarm it as long as the state still holds clip versions.
            if (media.clipsStored < serverClips)
                row << smallButton(media.clipsStored > 0 ? QStringLiteral("od_vid_finish") : QStringLiteral("od_vid_download"),
                                   [s, level] { auto run = s->downloadVideos(level); }, BtnKind::secondary,
                                   !busy && (!versionsFailed || !s->clipVersions().isEmpty()), QStringLiteral("odVidDownload"));
            if (media.clipsStored > 0)
                row << smallButton(QStringLiteral("remove"), [this, level] { auto run = m_state->confirmRemoveVideos(this, level); },
                                   BtnKind::danger, !busy, QStringLiteral("odVidRemove"));
            QWidget *r = mediaRow(QStringLiteral("movie"), pal.accent, textFor(QStringLiteral("od_videos")), vidLine, row);
            r->setObjectName(QStringLiteral("odVideosRow"));
            col->addWidget(r);
        }
    }
    auto *card = new AppCard(inner, QMargins(16, 14, 16, 14));
    // The level is part of the name, which gives "odCardA1" for A1 and tells the cards apart in a
    // lookup.
    card->setObjectName(QStringLiteral("odCard") + level);
    if (mine)
        card->setBorderColor(pal.accent);
    return card;
}

// Builds the header and the first two numbered steps, language and levels. The third step, the
// exams, is part of the lasting frame, and its heading is filled by rebuild().
QWidget *OfflinePacksPage::buildFirstRun()
{
    const Palette &pal = appPalette();
    OfflinePacksPageState *s = m_state;
    auto *box = new QWidget;
    auto *col = columnLayout(box, 14);

    // Header.
    auto *headInner = new QWidget;
    auto *headRow = new QHBoxLayout(headInner);
    headRow->setContentsMargins(0, 0, 0, 0);
    headRow->setSpacing(14);
    headRow->addWidget(new IconBadge(QStringLiteral("download"), pal.accent, 48), 0, Qt::AlignTop);
    auto *headTexts = new QVBoxLayout;
    headTexts->setSpacing(4);
    headTexts->addWidget(textLabel(textFor(QStringLiteral("od_first_head")), 19, 900, pal.text));
    headTexts->addWidget(textLabel(uiText("زبان و سطح را انتخاب کن تا بدون اینترنت هم تمرین کنی. بعداً هم از پروفایل قابل تغییر است.",
                                          "Pick a language and levels to practise without internet. You can change this later in your profile.",
                                          "Wähle Sprache und Niveaus, um auch ohne Internet zu üben. Später im Profil änderbar."),
                                   13.5, 500, pal.textSecondary));
    headRow->addLayout(headTexts, 1);
    AppCard *head = makeTintCard(headInner, QMargins(18, 18, 18, 18), pal.accent);
    head->setObjectName(QStringLiteral("odFirstHeader"));
    col->addWidget(head);

    // Adds a heading to the column at the point of the call, so the calls must stay in reading
    // order. It captures by reference and is used only inside this method.
    const auto section = [&](const QString &icon, const QString &title) {
        auto *row = new QWidget;
        auto *h = new QHBoxLayout(row);
        h->setContentsMargins(0, 8, 0, 0);
        h->setSpacing(8);
        h->addWidget(new IconView(icon, pal.accent, 20));
        h->addWidget(textLabel(title, 15, 800, pal.text), 1);
        col->addWidget(row);
    };

    // 1. Language chips.
    section(QStringLiteral("translate"), uiText("۱. زبانی که یاد می‌گیری", "1. Language you learn", "1. Deine Lernsprache"));
    auto *chipRow = new QHBoxLayout;
    chipRow->setSpacing(8);
    const LearnLang current = readAppState().currentLearnLang();
    const bool busy = s->busy();
    for (const LearnLang chipLang : allLearnLangs()) {
        const QString code = learnLangCode(chipLang);
        const bool isCurrent = chipLang == current;
        const QColor colour = learnLangColour(chipLang);
        auto *chip = new SelectSurface;
        chip->setObjectName(QStringLiteral("odLang") + code);
        // The current language stands out by a tint and a border of 2.5 in its own colour; the
        // others have a border of 1 in the neutral colour.
        chip->setLook(isCurrent ? withAlpha(colour, 0.14) : pal.surface, isCurrent ? colour : pal.border,
                      isCurrent ? 2.5 : 1, 16);
        auto *v = new QVBoxLayout(chip);
        v->setContentsMargins(10, 10, 10, 10);
        v->setSpacing(2);
        QLabel *name = kit::label(learnLangNativeName(chipLang), 14, 800, isCurrent ? colour : pal.text, chip);
        name->setAlignment(Qt::AlignCenter);
        // Mouse events pass through the label to the chip below, so a press on the text counts as
        // a press on the chip.
        name->setAttribute(Qt::WA_TransparentForMouseEvents);
        v->addWidget(name);
        QLabel *sub = textLabel(textFor(QStringLiteral("learnlang_") + code), 11.5, 500, pal.textSecondary, chip);
        sub->setAlignment(Qt::AlignCenter);
        // Room for two lines at most, so that a long translation does not stretch the whole row.
        // With a line spacing of 16 pixels the limit is 34.
        sub->setMaximumHeight(sub->fontMetrics().lineSpacing() * 2 + 2);
        sub->setAttribute(Qt::WA_TransparentForMouseEvents);
        v->addWidget(sub);
        // The endless bar appears only in the current chip and only while the switch is running.
        if (isCurrent && s->switchingLanguage()) {
            auto *spin = new QProgressBar(chip);
            spin->setRange(0, 0);
            spin->setTextVisible(false);
            spin->setFixedHeight(4);
            spin->setObjectName(QStringLiteral("odLangSwitching"));
            v->addWidget(spin);
        }
        const LearnLang lang = chipLang;
        // While busy the chip is left unconnected and is disabled below. The state is the context
        // of the connection, and the chip that was clicked is kept by replaceChild until its click
        // has been handled.
        if (!busy)
            connect(chip, &QAbstractButton::clicked, s, [s, lang] { auto run = s->chooseLanguage(lang); });
        chip->setEnabled(!busy);
        chipRow->addWidget(chip, 1);
    }
    col->addLayout(chipRow);

    // 2. Levels.
    section(QStringLiteral("layers"), uiText("۲. سطح‌ها و محتوا", "2. Levels and content", "2. Niveaus und Inhalte"));
    if (s->hasVersionsError())
        col->addWidget(buildVersionsNotice());
    // Loading is asked before emptiness, so that a list which has not arrived yet shows a moving
    // bar and not the view for a language without levels.
    if (s->loading()) {
        auto *spin = new QProgressBar;
        spin->setRange(0, 0);
        spin->setTextVisible(false);
        spin->setFixedSize(160, 6);
        spin->setObjectName(QStringLiteral("odLoading"));
        col->addWidget(spin, 0, Qt::AlignHCenter);
    } else if (s->levels().isEmpty()) {
        col->addWidget(new LearnLangEmptyView);
    } else {
        for (const QString &level : s->levels())
            col->addWidget(buildFirstRunLevelCard(level));
    }
    return box;
}

// A tap on the card selects or deselects the level, and a selected card opens to show its options.
// The choice is kept in the state alone, so the card is drawn from it again after each toggle.
QWidget *OfflinePacksPage::buildFirstRunLevelCard(const QString &level)
{
    const Palette &pal = appPalette();
    OfflinePacksPageState *s = m_state;
    s->touchExtras(level);
    const bool selected = s->selectedLevels().contains(level);
    const bool locked = s->busy();
    const QSet<QString> extras = s->extrasOf(level);

    auto *card = new SelectSurface;
    card->setObjectName(QStringLiteral("odLevel") + level);
    card->setLook(pal.surface, selected ? pal.accent : pal.border, selected ? 2 : 1, 18);
    card->setEnabled(!locked);
    // Not connected while busy, so the selection cannot change under a running download.
    if (!locked)
        connect(card, &QAbstractButton::clicked, s, [s, level] { s->toggleLevel(level); });
    auto *col = new QVBoxLayout(card);
    col->setContentsMargins(16, 14, 16, 14);
    col->setSpacing(10);

    auto *head = new QHBoxLayout;
    head->setSpacing(12);
    auto *badge = new LevelSquare(OfflinePacksPageState::levelLabel(level), selected ? pal.accent : withAlpha(pal.accent, 0.14),
                                  selected ? pal.onAccent : pal.accent);
    // Like the title and the line below, the badge lets the press through, so that nearly the
    // whole card works as one button.
    badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    head->addWidget(badge, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    QLabel *title = kit::label(OfflinePacksPageState::levelTitle(level), 15.5, 800, pal.text);
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    titleRow->addWidget(title);
    if (level == s->defaultLevel()) {
        auto *pill = new StatPill(uiText("سطح تو", "Your level", "Dein Niveau"), pal.success);
        pill->setObjectName(QStringLiteral("odYourLevel"));
        pill->setAttribute(Qt::WA_TransparentForMouseEvents);
        titleRow->addWidget(pill);
    }
    titleRow->addStretch(1);
    texts->addLayout(titleRow);
    QString line;
    // Words the offer as buildLevelCard does for a level that is not installed; this form does not
    // show what is already on the device.
    if (!s->packVersions() || !s->packVersions()->contains(level))
        line = textFor(QStringLiteral("od_not_installed"));
    else {
        const QJsonObject v = s->packVersions()->value(level);
        line = textFor(QStringLiteral("od_available_info"), {{QStringLiteral("n"), v.value(QStringLiteral("count")).toVariant()},
                                                             {QStringLiteral("v"), v.value(QStringLiteral("vocab_count")).toVariant()}});
    }
    QLabel *lineLabel = textLabel(line, 12.5, 500, pal.textSecondary);
    lineLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(lineLabel);
    head->addLayout(texts, 1);
    auto *check = new QCheckBox(card);
    check->setObjectName(QStringLiteral("odCheck") + level);
    // Setting the box from code does not emit clicked(), only a user's action does. Drawing the
    // selection therefore does not toggle it back.
    check->setChecked(selected);
    check->setEnabled(!locked);
    // The box only mirrors the selection; a tap on it toggles like a tap on the card.
    connect(check, &QCheckBox::clicked, s, [s, level] { s->toggleLevel(level); });
    head->addWidget(check, 0, Qt::AlignVCenter);
    col->addLayout(head);

    // The options exist only for a selected level; deselecting removes their rows, while the
    // extras are read from the state again next time.
    if (selected) {
        // Adds one row with a switch. An empty extra means that there is nothing to store: the
        // switch gets no name and no connection and just shows its value.
        const auto option = [&](const QString &icon, const QString &name, const QString &sub, bool on, bool fixed,
                                const QString &extra) {
            auto *row = new QWidget(card);
            auto *h = new QHBoxLayout(row);
            h->setContentsMargins(0, 0, 0, 0);
            h->setSpacing(10);
            auto *iv = new IconView(icon, pal.accent2, 20);
            iv->setAttribute(Qt::WA_TransparentForMouseEvents);
            h->addWidget(iv);
            auto *t = new QVBoxLayout;
            t->setSpacing(1);
            QLabel *n = kit::label(name, 13.5, 700, pal.text);
            QLabel *d = kit::label(sub, 12, 500, pal.textSecondary);
            n->setAttribute(Qt::WA_TransparentForMouseEvents);
            d->setAttribute(Qt::WA_TransparentForMouseEvents);
            t->addWidget(n);
            t->addWidget(d);
            h->addLayout(t, 1);
            auto *sw = new QCheckBox(row);
            // Has to come before the connection below. Unlike clicked(), toggled() also fires when
            // the value is set from code, so in the other order each drawing would write to the
            // state.
            sw->setChecked(on);
            sw->setEnabled(!fixed && !locked);
            if (!extra.isEmpty()) {
                // Level and extra together make the name unique, for example "odExtraA1_pics".
                sw->setObjectName(QStringLiteral("odExtra") + level + QLatin1Char('_') + extra);
                connect(sw, &QCheckBox::toggled, s, [s, level, extra](bool value) { s->setExtra(level, extra, value); });
            }
            h->addWidget(sw);
            col->addWidget(row);
        };
        // Questions and words come with every selected level, so this switch is on and cannot be
        // moved.
        option(QStringLiteral("quiz"), uiText("سؤال‌ها و واژه‌ها", "Questions & words", "Fragen & Wörter"),
               uiText("همیشه دانلود می‌شود", "Always included", "Immer dabei"), true, true, QString());
        option(QStringLiteral("image"), textFor(QStringLiteral("od_pictures")),
               uiText("برای سؤال‌های تصویری", "For picture questions", "Für Bildfragen"),
               extras.contains(QStringLiteral("pics")), false, QStringLiteral("pics"));
        // Offered only if the server lists clips for the level; the count is kept for the size
        // text.
        if (const qint64 clips = s->serverClipCount(level); clips > 0)
            option(QStringLiteral("movie"), textFor(QStringLiteral("od_videos")),
                   textFor(QStringLiteral("od_vid_size"),
                           {{QStringLiteral("total"), clips},
                            {QStringLiteral("mb"), OfflinePacksPageState::megabytes(s->serverClipBytes(level))}}),
                   extras.contains(QStringLiteral("vids")), false, QStringLiteral("vids"));
    }
    return card;
}

// Builds the bottom bar: while idle a summary of the selection, during a download the level, its
// stage and the progress, and below either the two buttons.
QWidget *OfflinePacksPage::buildFirstRunBar()
{
    const Palette &pal = appPalette();
    OfflinePacksPageState *s = m_state;
    auto *box = new QWidget;
    auto *col = columnLayout(box, 8);
    const bool busy = s->busy();
    if (!busy) {
        QLabel *summary = textLabel(s->summaryText(), 13, 600, pal.textSecondary);
        summary->setAlignment(Qt::AlignCenter);
        summary->setObjectName(QStringLiteral("odSummary"));
        col->addWidget(summary);
    } else {
        auto *row = new QHBoxLayout;
        // The optional is read without a check here, so the state must name a busy level whenever
        // busy() is true.
        QLabel *level = kit::label(OfflinePacksPageState::levelTitle(*s->busyLevel()), 13.5, 800, pal.text);
        level->setObjectName(QStringLiteral("odBusyLevel"));
        row->addWidget(level);
        row->addStretch(1);
        QLabel *stage = kit::label(s->stageText(), 13, 600, pal.accent);
        stage->setObjectName(QStringLiteral("odStage"));
        row->addWidget(stage);
        col->addLayout(row);
        auto *bar = new QProgressBar;
        bar->setObjectName(QStringLiteral("odProgress"));
        bar->setTextVisible(false);
        bar->setFixedHeight(6);
        const auto &p = s->progress();
        // The share is shown in thousandths, which keeps large totals within the int range of the
        // bar: 37 of 120 gives 37000 / 120, so 308. The bound holds the value at 1000 should done
        // pass the total. A missing progress or a total below 1 leads to the endless animation.
        if (p && p->total >= 1) {
            bar->setRange(0, 1000);
            bar->setValue(int(qBound<qint64>(qint64(0), p->done * 1000 / p->total, qint64(1000))));
        } else {
            bar->setRange(0, 0);
        }
        col->addWidget(bar);
    }
    // Needs a loaded version list without an error and at least one selected level. With an empty
    // selection the button stays visible but has no action.
    const bool canDownload = !busy && !s->loading() && !s->selectedLevels().isEmpty() && !s->hasVersionsError();
    auto *download = new AppButton(textFor(QStringLiteral("download")),
                                   canDownload ? [this] { finishFirstRun(); } : std::function<void()>());
    download->setObjectName(QStringLiteral("odFirstDownload"));
    download->setIconName(QStringLiteral("download"));
    download->setLoading(busy);
    download->setExpand(true);
    col->addWidget(download);
    // Leaves the page without downloading and stays usable after a failed version check, so a
    // learner without a connection is not held here. The callback is optional, hence the test
    // before the call.
    auto *skip = new AppButton(textFor(QStringLiteral("od_skip")),
                               busy ? std::function<void()>() : [this] { if (m_onDone) m_onDone(); }, BtnKind::ghost);
    skip->setObjectName(QStringLiteral("odSkip"));
    skip->setExpand(true);
    col->addWidget(skip);
    return box;
}

// Runs the download and leaves the page only if it succeeded; after a failure the page stays,
// ready for another try.
void OfflinePacksPage::finishFirstRun()
{
    // The pointer is passed as a parameter and not captured. Parameters are copied into the
    // coroutine and live as long as it does, while captures belong to the lambda object, which is
    // gone after this statement although the coroutine may still be waiting.
    [](QPointer<OfflinePacksPage> self) -> QCoro::Task<void> {
        const bool ok = co_await self->m_state->runFirstRunDownload();
        // The page may have been closed during the wait, so the pointer is tested before m_onDone
        // is read from it.
        if (ok && self && self->m_onDone)
            self->m_onDone();
    }(QPointer<OfflinePacksPage>(this));
}
