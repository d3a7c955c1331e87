/*
 * Draws a chat with one other user: a title with an avatar, a scrolled thread of messages and an
 * input bar that changes with the situation. ChatPageState holds the data, and its changed signal
 * runs sync, which refreshes the title and lets showBody rebuild the thread or the bar when its
 * key differs from the one last shown. User actions go the other way, into the state's coroutines,
 * and the state reaches the page through hooks set in the constructor. The thread is virtual:
 * placeThread works out positions from measured or estimated heights and builds entries near the
 * view. Widgets, heights and tops sit in parallel vectors indexed like m_shownItems, so the four
 * must change together.
 */
#include "social/chat_page.h"

#include "core/app_lifecycle.h"
#include "core/detached_task.h"
#include "duels/duels_pages.h"
#include "social/chat_message_bubble.h"
#include "social/chat_page_state.h"
#include "social/chat_sheets.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/error_views.h"
#include "ui/kit/feature_views.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/kit/round_icon_button.h"
#include "ui/kit/text_direction.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/json_values.h"
#include "ui/values/server_time.h"
#include "social/chat_labels.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The input bar's backdrop: the page background with a thin top border.
class BarBackdrop : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // The border takes the top pixel row, which stays visible because m_barLayout keeps a top
    // margin of 1 and so no child covers it.
    void paintEvent(QPaintEvent *) override
    {
        const Palette &pal = appPalette();
        QPainter p(this);
        p.fillRect(rect(), pal.background);
        p.setPen(pal.border);
        p.drawLine(0, 0, width(), 0);
    }
};

// A notice row of the input bar: icon, text, optional button.
QWidget *noticeRow(const QString &icon, const QString &text, QWidget *button, QWidget *parent)
{
    const Palette &pal = appPalette();
    auto *row = new QWidget(parent);
    row->setObjectName(QStringLiteral("chatNotice"));
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(14, 10, 14, 10);
    h->setSpacing(10);
    h->addWidget(new IconView(icon, pal.textMuted, 20, false, row));
    auto *label = kit::label(text, 13, 600, pal.textMuted, row);
    label->setObjectName(QStringLiteral("chatNoticeText"));
    label->setWordWrap(true);
    h->addWidget(label, 1);
    // The button may be null for a notice without an action. Otherwise the row becomes its parent,
    // so deleting the row in rebuildBar deletes the button too.
    if (button) {
        button->setParent(row);
        h->addWidget(button);
    }
    return row;
}

// Counts lines as laid out, so a wrapped paragraph counts once per visual line, and a block not
// laid out yet counts as one. A paragraph wrapped to three lines followed by an empty one gives 3
// + 1 = 4; nine lines give 5, the cap at which the input stops growing and scrolls instead.
int lineCount(const QPlainTextEdit *edit)
{
    int lines = 0;
    for (QTextBlock b = edit->document()->begin(); b.isValid(); b = b.next())
        lines += qMax(1, b.layout() ? b.layout()->lineCount() : 1);
    return qBound(1, lines, 5);
}

} // namespace

ChatPage::ChatPage(int otherUserId, QString otherName, QWidget *parent)
    : TitledPage(QString(), new QWidget, parent), m_otherUserId(otherUserId), m_otherName(std::move(otherName))
{
    setObjectName(QStringLiteral("chatPage"));
    m_state = new ChatPageState(this, m_otherUserId, m_otherName);
    // The entries keep the order the state asked for, and an action name other than these two is
    // skipped. The entry's first field is the name handed back when it is picked, so it must stay
    // the name the state passed in.
    m_state->pickMessageAction = [this](QStringList actions) -> QCoro::Task<std::optional<QString>> {
        QList<ChatSheetEntry> entries;
        for (const QString &a : actions) {
            if (a == QLatin1String("copy"))
                entries << ChatSheetEntry{a, QStringLiteral("content_copy"), chatText(QStringLiteral("chat_copy"))};
            else if (a == QLatin1String("edit"))
                entries << ChatSheetEntry{a, QStringLiteral("edit"), chatText(QStringLiteral("chat_edit"))};
        }
        return pickFromChatSheet(this, entries);
    };
    m_state->askReportReason = [this]() { return askChatReportReason(this); };
    // The page and the id go in as parameters, not captures: a coroutine copies its parameters
    // into its own frame, while captures belong to the lambda object, a temporary that is gone
    // once this statement ends.
    m_state->openMatch = [this](int matchId) { startDetached([](QWidget *ctx, int id) -> QCoro::Task<void> {
                                                   co_await pushPage(ctx, new MatchPage(id));
                                               }(this, matchId)); };
    m_state->closePage = [this] {
        if (PageStack *stack = PageStack::of(this))
            stack->closePage(this);
    };

    appBar()->setTitleMaxLines(2);
    auto *menu = new IconButton(QStringLiteral("more_vert"), chatText(QStringLiteral("chat_menu")), [this] { openMenu(); },
                                appBar());
    menu->setObjectName(QStringLiteral("chatMenu"));
    appBar()->addAction(menu);

    m_bodyHost = body();
    auto *outer = new QHBoxLayout(m_bodyHost);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *column = new QWidget(m_bodyHost);
    column->setObjectName(QStringLiteral("chatBody"));
    // On a wide window the column stops at kMaxBodyWidth and the two stretches share the rest,
    // which centres it. On a narrow one its stretch factor of 1 gives it the full width.
    column->setMaximumWidth(kMaxBodyWidth);
    outer->addStretch(0);
    outer->addWidget(column, 1);
    outer->addStretch(0);
    m_bodyLayout = new QVBoxLayout(column);
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_bodyLayout->setSpacing(0);

    connect(m_state, &ChatPageState::changed, this, &ChatPage::sync);
    // The state replaces the text itself here, for example to put other text into the input.
    // setPlainText emits textChanged at once, and m_replacing keeps that handler from writing the
    // same text back into the state. The input may not exist yet; it then takes the state's text
    // when it is built.
    connect(m_state, &ChatPageState::textReplaced, this, [this] {
        if (!m_edit)
            return;
        m_replacing = true;
        m_edit->setPlainText(m_state->text());
        m_edit->moveCursor(QTextCursor::End);
        m_replacing = false;
    });
    connect(m_state, &ChatPageState::focusComposer, this, [this] {
        if (m_edit)
            m_edit->setFocus();
    });
    // Runs after the hooks and connections are in place and builds the first body, without waiting
    // for a changed signal.
    sync();
}

// The state is closed first, while the page and its widgets still exist.
ChatPage::~ChatPage() { m_state->close(); }

// Returns bubbles for built entries only, so the list can be shorter than the thread and its
// indexes don't match m_shownItems.
QList<ChatMessageBubble *> ChatPage::bubbles() const
{
    // Oldest first, as the thread reads.
    QList<ChatMessageBubble *> out;
    for (QWidget *w : m_itemWidgets) {
        if (w) {
            if (auto *b = w->findChild<ChatMessageBubble *>())
                out << b;
        }
    }
    return out;
}

void ChatPage::openMenu()
{
    QList<ChatSheetEntry> entries;
    for (ChatMenuAction a : m_state->menuActions()) {
        switch (a) {
        case ChatMenuAction::deleteChat:
            entries << ChatSheetEntry{QStringLiteral("delete"), QStringLiteral("delete"), chatText(QStringLiteral("chat_delete"))};
            break;
        case ChatMenuAction::block:
            entries << ChatSheetEntry{QStringLiteral("block"), QStringLiteral("block"), chatText(QStringLiteral("chat_block"))};
            break;
        case ChatMenuAction::unblock:
            entries << ChatSheetEntry{QStringLiteral("unblock"), QStringLiteral("lock_open"), chatText(QStringLiteral("chat_unblock"))};
            break;
        case ChatMenuAction::report:
            entries << ChatSheetEntry{QStringLiteral("report"), QStringLiteral("flag"), chatText(QStringLiteral("chat_report")), true};
            break;
        }
    }
    // The page can be closed while the sheet is open, so the coroutine holds a guarded pointer and
    // tests it after the wait, before touching the state. A dismissed sheet gives no value and
    // ends here as well.
    QPointer<ChatPage> self(this);
    startDetached([](QPointer<ChatPage> page, QList<ChatSheetEntry> entries) -> QCoro::Task<void> {
        const std::optional<QString> picked = co_await pickFromChatSheet(page, entries);
        if (!page || !picked)
            co_return;
        // These keys must match the first field of the entries built above; a new menu action
        // needs a case in the switch and a line here.
        static const QHash<QString, ChatMenuAction> byName{{QStringLiteral("delete"), ChatMenuAction::deleteChat},
                                                           {QStringLiteral("block"), ChatMenuAction::block},
                                                           {QStringLiteral("unblock"), ChatMenuAction::unblock},
                                                           {QStringLiteral("report"), ChatMenuAction::report}};
        co_await page->state()->onMenuAction(byName.value(*picked));
    }(self, entries));
}

// Runs on every changed signal, so each part compares before it rebuilds. The avatar is replaced
// only if the shown name or the user record differs from what it was made with; the record's text
// is kept in the qv_user property for that comparison.
void ChatPage::sync()
{
    appBar()->setTitle(m_state->shownName());
    const QJsonObject other = m_state->other().value_or(QJsonObject());
    if (!m_avatar || m_avatar->accessibleName() != m_state->shownName().trimmed()
        || m_avatar->property("qv_user").toString() != asText(QJsonValue(other))) {
        delete m_avatar;
        m_avatar = InitialAvatar::forUser(other, m_state->shownName(), 34, appBar());
        m_avatar->setProperty("qv_user", asText(QJsonValue(other)));
        appBar()->addBeforeTitle(m_avatar);
    }
    showBody();
}

void ChatPage::showBody()
{
    // An empty status means the thread can be shown. An error counts only while nothing is loaded,
    // so one that comes after a successful load doesn't replace the thread.
    QString status;
    if (!m_state->loaded())
        status = m_state->error() ? QStringLiteral("error") : QStringLiteral("loading");
    // The view is kept while the status stays the same. The second half covers a status that is
    // already recorded but has no widget to show it.
    if (status != m_shownStatus || (!status.isEmpty() && !m_status)) {
        m_shownStatus = status;
        delete m_status;
        m_status = nullptr;
        if (status == QLatin1String("error")) {
            m_status = new ErrorView(m_state->error(), [this] { startDetached(m_state->load(false)); });
        } else if (status == QLatin1String("loading")) {
            m_status = new LoadingView();
        }
        if (m_status)
            m_bodyLayout->addWidget(m_status, 1);
    }
    // The thread and the bar are hidden, not deleted, so a draft in the input is still there when
    // they return.
    if (!status.isEmpty()) {
        if (m_thread)
            m_thread->hide();
        if (m_bar)
            m_bar->hide();
        return;
    }
    if (!m_thread) {
        m_thread = new QWidget;
        m_thread->setObjectName(QStringLiteral("chatThread"));
        auto *col = new QVBoxLayout(m_thread);
        col->setContentsMargins(0, 0, 0, 0);
        m_scroll = new QScrollArea(m_thread);
        m_scroll->setObjectName(QStringLiteral("chatScroll"));
        // The page sizes and fills the column itself: only the entries near the view exist.
        m_scroll->setWidgetResizable(false);
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->viewport()->setAutoFillBackground(false);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_content = new QWidget;
        m_content->setObjectName(QStringLiteral("chatItems"));
        // The safety card stands above the oldest message.
        const Palette &pal = appPalette();
        m_header = new QWidget(m_content);
        auto *hcol = new QVBoxLayout(m_header);
        hcol->setContentsMargins(0, 0, 0, 6);
        auto *safetyRow = new QWidget;
        auto *srow = new QHBoxLayout(safetyRow);
        srow->setContentsMargins(0, 0, 0, 0);
        srow->setSpacing(10);
        srow->addWidget(new IconView(QStringLiteral("shield"), pal.accent, 22, false, safetyRow), 0, Qt::AlignTop);
        auto *safety = kit::label(chatText(QStringLiteral("chat_safety")), 12.5, 500, pal.textSecondary, safetyRow);
        safety->setObjectName(QStringLiteral("chatSafety"));
        safety->setWordWrap(true);
        srow->addWidget(safety, 1);
        auto *card = new AppCard(safetyRow, QMargins(14, 12, 14, 12), 16, m_header);
        card->setColor(kit::alpha(pal.accent, pal.isDark ? 0.12 : 0.08));
        card->setBorderColor(kit::alpha(pal.accent, 0.25));
        hcol->addWidget(card);
        m_empty = kit::label(chatText(QStringLiteral("chat_thread_empty")), 13, 500, pal.textMuted, m_header);
        m_empty->setObjectName(QStringLiteral("chatThreadEmpty"));
        m_empty->setAlignment(Qt::AlignCenter);
        m_empty->setWordWrap(true);
        m_empty->setContentsMargins(0, 18, 0, 0);
        hcol->addWidget(m_empty);
        m_scroll->setWidget(m_content);
        // The thread lies on the page background, in the dark look too.
        m_content->setAutoFillBackground(false);
        // Sends the viewport's presses and resizes to eventFilter; the page's own resizeEvent
        // doesn't report a change that affects the viewport alone, such as a bar growing with its
        // text.
        m_scroll->viewport()->installEventFilter(this);
        col->addWidget(m_scroll, 1);
        QScrollBar *bar = m_scroll->verticalScrollBar();
        // Keeps the newest message in view when the range changes outside a placement. During one,
        // placeThreadOnce sets the value itself once all positions are known.
        connect(bar, &QScrollBar::rangeChanged, this, [this, bar](int, int max) {
            if (m_stickBottom && !m_placing)
                bar->setValue(max);
        });
        connect(bar, &QScrollBar::valueChanged, this, [this, bar](int value) {
            if (m_placing)
                return;
            // Being within 24 pixels of the end counts as being at the bottom. With a maximum of
            // 1000, a value of 976 still follows new content and 975 doesn't. Values set by a
            // placement return above, so they can't alter this choice.
            m_stickBottom = value >= bar->maximum() - 24;
            placeThread();
        });
        m_bodyLayout->addWidget(m_thread, 1);

        m_bar = new BarBackdrop;
        m_bar->setObjectName(QStringLiteral("chatInputBar"));
        m_barLayout = new QVBoxLayout(m_bar);
        m_barLayout->setContentsMargins(0, 1, 0, 0);
        m_bodyLayout->addWidget(m_bar);
    }
    m_thread->show();
    m_bar->show();
    // The thread and the bar are compared separately, so typing or a change of bar leaves the
    // bubbles alone, and new messages leave the input alone.
    if (threadKey() != m_shownThread)
        rebuildThread();
    if (barKey() != m_shownBar)
        rebuildBar();
    // Runs each time, because the action button depends on things barKey leaves out: the text, the
    // edit in progress and the sending state.
    syncComposer();
}

// The thread is rebuilt when the state's revision number moves, which avoids comparing whole
// message lists.
QString ChatPage::threadKey() const
{
    return QString::number(m_state->threadRevision());
}

namespace {
// The column's margins and the gap between entries.
constexpr int kSide = 12, kTop = 10, kBottom = 10, kGap = 2;

// Wrapped text grows taller as the width shrinks, so widgets that support it are asked for the
// height at this exact width; the size hint serves the others.
int heightAt(QWidget *w, int width)
{
    return w->hasHeightForWidth() ? w->heightForWidth(width) : w->sizeHint().height();
}

// Keys need not be unique, as records without an id may share one. That is why reusedItem walks
// all spares under a key and compares the whole record.
QString spareKey(const QJsonObject &record) { return asText(record.value(QLatin1String("id")), QStringLiteral("null")); }
} // namespace

// Swaps in the state's current list. The old widgets must be stored before m_shownItems is
// replaced, because they and their heights are indexed by the old list. Each spare records the
// column width its height was measured at, so the height is taken over only if that width still
// holds.
void ChatPage::rebuildThread()
{
    m_shownThread = threadKey();
    ++m_threadBuilds;
    // The entries built for the last list wait to be used again: an unchanged message keeps its bubble.
    for (size_t i = 0; i < m_itemWidgets.size(); ++i) {
        if (QWidget *w = m_itemWidgets[i])
            m_spares.insert(spareKey(m_shownItems.at(int(i))),
                            Spare{w, m_heights[i], m_placedWidth, m_shownItems.at(int(i)),
                                  w->property("qv_dated").toBool()});
    }
    m_shownItems = m_state->items();
    m_empty->setVisible(m_shownItems.isEmpty());
    const size_t n = size_t(m_shownItems.size());
    // A null widget means not built and a height of -1 means not measured. A rebuild also goes
    // back to the newest message, wherever the view stood before.
    m_itemWidgets.assign(n, nullptr);
    m_heights.assign(n, -1);
    m_tops.assign(n, 0);
    m_stickBottom = true;
    placeThread();
    // What reusedItem didn't claim goes: messages that left or changed, and those out of range of
    // the view. They are hidden at once since they would stay on screen until the event loop
    // deletes them, and deleteLater lets a bubble whose own handler led here finish that handler
    // first.
    for (const Spare &spare : std::as_const(m_spares)) {
        spare.widget->hide();
        spare.widget->deleteLater();
    }
    m_spares.clear();
    // Scrolls to the end once more after pending layout work has run, when the scroll range may
    // have grown. The page is the timer's context, so the call is dropped if the page is gone.
    QTimer::singleShot(0, this, [this] {
        if (m_scroll)
            m_scroll->verticalScrollBar()->setValue(m_scroll->verticalScrollBar()->maximum());
    });
}

int ChatPage::builtItems() const
{
    return int(std::count_if(m_itemWidgets.begin(), m_itemWidgets.end(), [](QWidget *w) { return w != nullptr; }));
}

bool ChatPage::isBuilt(int index) const
{
    return index >= 0 && size_t(index) < m_itemWidgets.size() && m_itemWidgets[size_t(index)];
}

int ChatPage::estimatedHeight() const
{
    // Entries not built yet count as tall as the built ones on average; each is measured when built.
    qint64 sum = 0;
    // Heights of 40, 60 and -1 give 50: unmeasured entries are left out of both the sum and the
    // count. With nothing measured yet the guess is 64.
    int count = 0;
    for (int h : m_heights) {
        if (h >= 0) {
            sum += h;
            ++count;
        }
    }
    return count ? int(sum / count) : 64;
}

// Does nothing before the thread exists or inside a running placement. A placement can resize the
// viewport, for instance when the scroll bar appears and narrows it; eventFilter then sets
// m_placeAgain and another round uses the new width. The limit of three ends a scroll bar that
// would keep appearing and vanishing.
void ChatPage::placeThread()
{
    if (!m_scroll || m_placing)
        return;
    for (int round = 0; round < 3; ++round) {
        m_placeAgain = false;
        placeThreadOnce();
        if (!m_placeAgain)
            break;
    }
}

void ChatPage::placeThreadOnce()
{
    m_placing = true;
    QScrollBar *bar = m_scroll->verticalScrollBar();
    QWidget *viewport = m_scroll->viewport();
    const int width = qMax(1, viewport->width());
    const int column = qMax(1, width - 2 * kSide);
    const int screen = qMax(1, viewport->height());
    // Text wraps differently at another width, so no measured height survives this change.
    // m_placedWidth must be set before reusedItem runs, which compares the spares' widths with it.
    if (column != m_placedWidth) {
        m_placedWidth = column;
        std::fill(m_heights.begin(), m_heights.end(), -1);
    }
    const int headerHeight = heightAt(m_header, column);
    const int n = int(m_shownItems.size());
    const auto heightOf = [this](int i, int estimate) { return m_heights[size_t(i)] >= 0 ? m_heights[size_t(i)] : estimate; };
    int value = bar->value();
    // The entry at the top of the view keeps its place while entries above it are measured.
    int anchor = -1, anchorOffset = 0;
    // The anchor is the first entry whose bottom lies below the top of the view. With its top at
    // 480 and a value of 500 the offset is -20; if measuring the entries above moves its top to
    // 530, the value becomes 550 and the same 20 pixels stay cut off. At the bottom no anchor is
    // needed, as the value follows the end.
    if (!m_stickBottom) {
        const int estimate = estimatedHeight();
        for (int i = 0; i < n; ++i) {
            if (m_tops[size_t(i)] + heightOf(i, estimate) > value) {
                anchor = i;
                anchorOffset = m_tops[size_t(i)] - value;
                break;
            }
        }
    }
    // Each pass measures new widgets, recomputes the tops and builds what is now in range. Real
    // heights shift the tops and can bring other entries into range, so it repeats until a pass
    // builds nothing, six times at most.
    for (int pass = 0; pass < 6; ++pass) {
        for (int i = 0; i < n; ++i) {
            if (QWidget *w = m_itemWidgets[size_t(i)]; w && m_heights[size_t(i)] < 0)
                m_heights[size_t(i)] = heightAt(w, column);
        }
        const int estimate = estimatedHeight();
        // With a header of 100 the sum starts at 110 and the first entry's top is 112; if that is
        // 50 tall, the next top is 164. The gap makes the tops strictly rising, which the binary
        // search below relies on.
        int y = kTop + headerHeight;
        for (int i = 0; i < n; ++i) {
            y += kGap;
            m_tops[size_t(i)] = y;
            y += heightOf(i, estimate);
        }
        // The content is at least as tall as the view, so maxValue can't be negative and qBound
        // gets a valid range even for an empty thread.
        m_contentHeight = qMax(screen, y + kBottom);
        const int maxValue = m_contentHeight - screen;
        if (m_stickBottom)
            value = maxValue;
        else if (anchor >= 0)
            value = m_tops[size_t(anchor)] - anchorOffset;
        value = qBound(0, value, maxValue);
        // What is in view and half a screen either side: a step of a scroll finds its entries
        // built, and a longer jump builds them here before the frame is drawn.
        const int from = value - screen / 2, to = value + screen + screen / 2;
        // Finds the first entry that starts below the range's upper edge, then steps back one,
        // since the entry before it may reach into the range.
        auto first = std::upper_bound(m_tops.begin(), m_tops.end(), from);
        int i = int(first - m_tops.begin());
        if (i > 0)
            --i;
        bool built = false;
        for (; i < n && m_tops[size_t(i)] < to; ++i) {
            if (m_tops[size_t(i)] + heightOf(i, estimate) < from || m_itemWidgets[size_t(i)])
                continue;
            // A fitting spare comes first and may bring its height along. A new widget has height
            // -1 and is measured in the next pass.
            QWidget *w = reusedItem(i);
            if (!w)
                w = buildItem(i);
            m_itemWidgets[size_t(i)] = w;
            built = true;
        }
        if (!built)
            break;
    }
    // The content must have its new size before the value is set at the end, because the scroll
    // bar clips a value to its current range.
    m_content->resize(width, m_contentHeight);
    m_header->setGeometry(kSide, kTop, column, headerHeight);
    // Entries far from the view go; those near it take their places.
    const int keepFrom = value - 2 * screen, keepTo = value + 3 * screen;
    for (int i = 0; i < n; ++i) {
        QWidget *w = m_itemWidgets[size_t(i)];
        if (!w)
            continue;
        const int top = m_tops[size_t(i)], h = m_heights[size_t(i)];
        if (top + h < keepFrom || top > keepTo) {
            // Far from the view, so not under the pointer. Its height stays known: the entries
            // around keep their places.
            delete w;
            m_itemWidgets[size_t(i)] = nullptr;
            continue;
        }
        w->setGeometry(kSide, top, column, h);
        // A widget added to a parent that is already visible stays hidden until it is shown.
        if (!w->isVisibleTo(m_content))
            w->show();
    }
    // Set while m_placing is still true, so the valueChanged handler returns at once and starts no
    // second placement.
    bar->setValue(value);
    m_placing = false;
}

// Decides whether an entry carries a day label. A message without a readable time gets none; the
// first message, or one whose predecessor has no readable time, does. Messages at 23:59 and 00:01
// local time fall on different days, so the second is labelled.
bool ChatPage::startsDay(int index) const
{
    const auto time = parseServerTimeLocal(m_shownItems.at(index).value(QLatin1String("created_at")));
    if (!time)
        return false;
    const auto before = index > 0 ? parseServerTimeLocal(m_shownItems.at(index - 1).value(QLatin1String("created_at")))
                                  : std::nullopt;
    return !before || !sameLocalDay(*before, *time);
}

QWidget *ChatPage::reusedItem(int index)
{
    const QJsonObject &record = m_shownItems.at(index);
    const QString key = spareKey(record);
    for (auto it = m_spares.find(key); it != m_spares.end() && it.key() == key; ++it) {
        // The record must be equal in full, so an edited message gets a new bubble. The day label
        // is part of the widget, so it must match too: older messages loaded above can take the
        // label away from an unchanged message.
        if (it->record == record && it->dated == startsDay(index)) {
            QWidget *w = it->widget;
            if (it->height >= 0 && it->width == m_placedWidth)
                m_heights[size_t(index)] = it->height;
            // Taken out of the spares, or rebuildThread would delete the widget now in use.
            m_spares.erase(it);
            return w;
        }
    }
    return nullptr;
}

QWidget *ChatPage::buildItem(int index)
{
    const QJsonObject record = m_shownItems.at(index);
    auto *item = new QWidget(m_content);
    item->setObjectName(QStringLiteral("chatItem"));
    auto *col = new QVBoxLayout(item);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    const bool dated = startsDay(index);
    item->setProperty("qv_dated", dated);
    // startsDay is true only if this time could be parsed, so the optional holds a value here. The
    // qv_dated property tells rebuildThread later whether the entry has a label.
    if (dated)
        col->addWidget(makeChatDateLabel(*parseServerTimeLocal(record.value(QLatin1String("created_at"))), item));
    // The long press callback keeps its own copy of the record and a guarded pointer to the state,
    // so it depends neither on the index, which changes with the list, nor on the state still
    // being alive.
    QPointer<ChatPageState> state(m_state);
    auto *bubble = new ChatMessageBubble(record, m_state->isMine(record), [state, record] {
        if (state)
            startDetached(state->showMessageActions(record));
    }, width(), item);
    col->addWidget(bubble);
    // Applies the style before placeThreadOnce measures the entry, since fonts and margins from a
    // style change its height.
    item->ensurePolished();
    return item;
}

// Combines the bar's case with whatever that case displays, so a second recording or a changed
// match lock rebuilds the bar though the case number is the same. The composer adds nothing,
// because syncComposer updates it in place.
QString ChatPage::barKey() const
{
    const auto lock = m_state->matchLock();
    QString key = QString::number(int(m_state->barCase()));
    switch (m_state->barCase()) {
    case ChatPageState::BarCase::matchLock:
        key += asText(QJsonValue(lock.value_or(QJsonObject())));
        break;
    case ChatPageState::BarCase::blocked:
        key += QString::number(m_state->isBlockedByMe());
        break;
    case ChatPageState::BarCase::recording:
        key += m_state->recordingStartedAt()->toString(Qt::ISODateWithMs);
        break;
    case ChatPageState::BarCase::composer: break;
    }
    return key;
}

void ChatPage::rebuildBar()
{
    m_shownBar = barKey();
    // Notices and the recording bar are made anew each time. The composer is only hidden, which
    // keeps its text, cursor and undo history while another bar is shown.
    if (m_barContent && m_barContent != m_composerBox)
        delete m_barContent;
    m_barContent = nullptr;
    if (m_composerBox)
        m_composerBox->hide();
    switch (m_state->barCase()) {
    case ChatPageState::BarCase::matchLock: {
        const QJsonObject lock = *m_state->matchLock();
        const bool active = lock.value(QLatin1String("active")) == QJsonValue(true);
        AppButton *open = nullptr;
        if (active) {
            // Copied by value, so the button opens the match it was made for. Only a JSON true
            // counts as active; with any other value the row has no button.
            const int matchId = int(asInt(lock.value(QLatin1String("match_id"))));
            open = new AppButton(chatText(QStringLiteral("chat_match_open")), [this, matchId] {
                if (m_state->openMatch)
                    m_state->openMatch(matchId);
            });
            open->setObjectName(QStringLiteral("chatOpenMatch"));
            open->setSmall(true);
        }
        m_barContent = noticeRow(QStringLiteral("lock"),
                                 chatText(active ? QStringLiteral("chat_match_lock_active") : QStringLiteral("chat_match_lock_ended")),
                                 open, m_bar);
        break;
    }
    case ChatPageState::BarCase::blocked: {
        AppButton *unblock = nullptr;
        // Only the user who did the blocking gets the button; the blocked one just sees the
        // notice.
        if (m_state->isBlockedByMe()) {
            unblock = new AppButton(chatText(QStringLiteral("chat_unblock")), [this] {
                startDetached(m_state->onMenuAction(ChatMenuAction::unblock));
            });
            unblock->setObjectName(QStringLiteral("chatUnblock"));
            unblock->setSmall(true);
        }
        m_barContent = noticeRow(QStringLiteral("block"),
                                 chatText(m_state->isBlockedByMe() ? QStringLiteral("chat_blocked_by_me")
                                                                   : QStringLiteral("chat_blocked_me")),
                                 unblock, m_bar);
        break;
    }
    case ChatPageState::BarCase::recording: {
        QPointer<ChatPageState> state(m_state);
        auto *rec = new VoiceRecordingBar(*m_state->recordingStartedAt(), [state] {
            if (state)
                startDetached(state->cancelRecording());
        }, [state] {
            if (state)
                startDetached(state->sendVoiceNote());
        }, m_bar);
        rec->setObjectName(QStringLiteral("chatRecordingBar"));
        m_barContent = rec;
        break;
    }
    case ChatPageState::BarCase::composer: {
        // Built once, the first time it is needed, and reused from then on. It joins the layout
        // here, which is why the end of this method adds other contents but not the composer.
        if (!m_composerBox) {
            const Palette &pal = appPalette();
            m_composerBox = new QWidget(m_bar);
            m_composerBox->setObjectName(QStringLiteral("chatComposer"));
            auto *col = new QVBoxLayout(m_composerBox);
            col->setContentsMargins(12, 8, 12, 10);
            col->setSpacing(6);
            m_editBanner = new QWidget(m_composerBox);
            m_editBanner->setObjectName(QStringLiteral("chatEditBanner"));
            auto *brow = new QHBoxLayout(m_editBanner);
            brow->setContentsMargins(4, 0, 0, 0);
            brow->setSpacing(8);
            brow->addWidget(new IconView(QStringLiteral("edit"), pal.accent, 18, false, m_editBanner));
            brow->addWidget(kit::label(chatText(QStringLiteral("chat_editing")), 13, 800, pal.accent, m_editBanner), 1);
            auto *close = new IconButton(QStringLiteral("close"), textFor(QStringLiteral("cancel")),
                                         [this] { m_state->cancelEdit(); }, m_editBanner, 30);
            close->setObjectName(QStringLiteral("chatEditCancel"));
            close->setIconColor(pal.textMuted);
            brow->addWidget(close);
            col->addWidget(m_editBanner);
            auto *row = new QHBoxLayout;
            row->setSpacing(8);
            m_edit = new QPlainTextEdit(m_composerBox);
            m_edit->setObjectName(QStringLiteral("chatInput"));
            m_edit->setPlaceholderText(chatText(QStringLiteral("chat_input")));
            m_edit->setTabChangesFocus(true);
            m_edit->setFrameShape(QFrame::NoFrame);
            m_edit->setStyleSheet(QStringLiteral("QPlainTextEdit { background: %1; color: %2; border: 1px solid %3; "
                                                 "border-radius: 18px; padding: 4px 10px; }")
                                      .arg(pal.surface.name(), pal.text.name(), pal.borderStrong.name()));
            m_edit->setPlainText(m_state->text());
            m_edit->setFixedHeight(QFontMetrics(m_edit->font()).lineSpacing() + 18);
            connect(m_edit, &QPlainTextEdit::textChanged, this, [this] {
                QString text = m_edit->toPlainText();
                // Setting the shortened text emits textChanged again, so a nested call with 2000
                // characters updates the height and the state. The outer call must then return, or
                // it would store its longer copy over that.
                if (text.size() > 2000) {
                    m_edit->setPlainText(text.left(2000));
                    m_edit->moveCursor(QTextCursor::End);
                    return;
                }
                // With a line spacing of 20, three lines give 78 pixels and five or more give 118.
                m_edit->setFixedHeight(QFontMetrics(m_edit->font()).lineSpacing() * lineCount(m_edit) + 18);
                if (!m_replacing)
                    m_state->setText(text);
            });
            row->addWidget(m_edit, 1, Qt::AlignBottom);
            m_action = new RoundIconButton(QStringLiteral("send"), pal.onAccent, true, chatText(QStringLiteral("chat_send")),
                                           [this] {
                                               // The icon decides what a tap does, so syncComposer
                                               // must keep it right: mic records, while send and
                                               // check both call send.
                                               if (m_action->iconName() == QLatin1String("mic"))
                                                   startDetached(m_state->startRecording());
                                               else
                                                   startDetached(m_state->send());
                                           }, m_composerBox, 44);
            m_action->setObjectName(QStringLiteral("chatAction"));
            row->addWidget(m_action, 0, Qt::AlignBottom);
            col->addLayout(row);
            m_barLayout->addWidget(m_composerBox);
        }
        m_composerBox->show();
        m_barContent = m_composerBox;
        break;
    }
    }
    if (m_barContent != m_composerBox)
        m_barLayout->addWidget(m_barContent);
}

void ChatPage::syncComposer()
{
    if (!m_composerBox)
        return;
    const bool editing = m_state->editingId().has_value();
    m_editBanner->setVisible(editing);
    // The microphone is offered only with no text, no edit in progress and recording possible.
    // Otherwise the button needs text to be enabled, so clearing the text during an edit leaves a
    // disabled check mark, not a microphone. Sending disables it either way.
    const bool mic = !m_state->hasText() && !editing && m_state->canRecordVoice();
    if (mic) {
        m_action->setIconName(QStringLiteral("mic"));
        m_action->setTip(chatText(QStringLiteral("chat_rec_start")));
        m_action->setEnabled(!m_state->sending());
    } else {
        m_action->setIconName(editing ? QStringLiteral("check") : QStringLiteral("send"));
        m_action->setTip(chatText(QStringLiteral("chat_send")));
        m_action->setEnabled(!m_state->sending() && m_state->hasText());
    }
}

// Only built bubbles need the new width, as buildItem reads the page's current width for later
// ones.
void ChatPage::resizeEvent(QResizeEvent *e)
{
    TitledPage::resizeEvent(e);
    for (ChatMessageBubble *b : bubbles())
        b->setScreenWidth(width());
    // The bubbles' widths follow the page's: every built entry is measured again.
    std::fill(m_heights.begin(), m_heights.end(), -1);
    placeThread();
}

bool ChatPage::eventFilter(QObject *watched, QEvent *event)
{
    if (m_scroll && watched == m_scroll->viewport()) {
        if (event->type() == QEvent::MouseButtonPress)
            dismissKeyboard(this);
        else if (event->type() == QEvent::Resize) {
            // A resize in the middle of a placement is only noted, and placeThread runs another
            // round afterwards; positions are never recomputed while they are being worked out.
            if (m_placing)
                m_placeAgain = true;
            else
                placeThread();
        }
    }
    return TitledPage::eventFilter(watched, event);
}

// Fills the page behind the thread, whose viewport and content don't paint a background of their
// own.
void ChatPage::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), appPalette().background);
}
