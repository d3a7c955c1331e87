/*
 * Shows a learner's conversations with filter chips, search and paging, and carries out opening,
 * pinning, muting and deleting. ChatListViewState holds the loaded list, the query, the chip and
 * the people found, and emits changed(); ChatListView answers by rebuilding its content from that
 * state. Gestures on a ConversationRow return to the state through callbacks, which start
 * coroutines that end in a quiet reload when they succeed. A row is a snapshot: a changed
 * conversation gets a new row, an unchanged one is reused from a pool. After a wait, the
 * coroutines check that the object and the session generation still hold.
 */
#include "social/chat_list_view.h"

#include "api/api_client.h"
#include "api/api_errors.h"
#include "api/api_error.h"
#include "state/app_state.h"
#include "core/clock.h"
#include "core/detached_task.h"
#include "duels/duels_pages.h"
#include "social/chat_labels.h"
#include "social/chat_message_bubble.h"
#include "social/chat_sheets.h"
#include "social/friend_picker_page.h"
#include "ui/kit/cards.h"
#include "ui/kit/error_views.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/kit/press_controls.h"
#include "ui/kit/pull_to_refresh.h"
#include "ui/kit/round_icon_button.h"
#include "ui/kit/small_controls.h"
#include "ui/values/digits.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/json_values.h"
#include "ui/values/server_time.h"
#include "ui/values/text_direction_of.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSet>
#include <QStyle>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QtMath>
#include <algorithm>

namespace {

// Only a JSON true counts. A missing key, null, 1 or the text "true" all read as false, so a
// record without the field needs no separate test.
bool flag(const QJsonObject &record, const char *key) { return record.value(QLatin1String(key)) == QJsonValue(true); }

QJsonObject otherOf(const QJsonObject &conversation) { return asJsonMapOrEmpty(conversation.value(QLatin1String("other"))); }

// The clamp to 0..2^30 happens in 64 bits before the cast, so a huge count cannot wrap to a
// negative int: -3 gives 0 and 5000000000 gives 1073741824.
int unreadOf(const QJsonObject &conversation)
{
    return int(qBound<qint64>(0, asInt(conversation.value(QLatin1String("unread_count"))), qint64(1) << 30));
}

// Missing and null times become the text "null", which sorts after any text that begins with a
// digit, so pins with such a time come before pins without one.
QString sortText(const QJsonValue &v) { return v.isNull() || v.isUndefined() ? QStringLiteral("null") : asText(v); }

QLabel *sectionHeaderLabel(const QString &text, QWidget *parent)
{
    auto *l = kit::label(text.toUpper(), 11, 900, appPalette().textMuted, parent);
    l->setFont(kit::spacedFont(l->font(), 0.7, text));
    return l;
}

// A one-line text of a row: its height does not depend on the width, so a layout asks for it without
// laying the text out (a list of hundreds of rows would otherwise lay out every name and last
// message again at each width it tries).
class OneLineText : public ClampedText {
public:
    OneLineText(const QString &text, const QFont &font, const QColor &color, QWidget *parent)
        : ClampedText(text, font, color, 1, 1.0, Qt::AlignLeading, parent), m_height(qCeil(QFontMetricsF(font).height()))
    {
        // Ignored lets the layout shrink or stretch the text freely, so a long name gives way
        // instead of pushing the time or the badge out of the row.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    bool hasHeightForWidth() const override { return false; }
    int heightForWidth(int) const override { return m_height; }
    QSize sizeHint() const override
    {
        // The hint is worked out on the first request and kept, so ClampedText::sizeHint() runs
        // once per label. This relies on the text staying the same after construction.
        if (!m_hint.isValid())
            m_hint = ClampedText::sizeHint();
        return m_hint;
    }
    QSize minimumSizeHint() const override { return {40, m_height}; }

private:
    int m_height;
    mutable QSize m_hint;
};

// Rows in one card with thin dividers indented at the start.
class RowCard : public QWidget {
public:
    RowCard(QList<QWidget *> rows, int indentStart, QWidget *parent) : QWidget(parent), m_indent(indentStart)
    {
        auto *col = new QVBoxLayout(this);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(0);
        for (QWidget *r : rows) {
            // The card takes ownership here. A reused row leaves its earlier parent at this point,
            // which is what saves it when that parent is deleted.
            r->setParent(this);
            col->addWidget(r);
        }
        m_rows = rows;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const Palette &pal = appPalette();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 24, 24);
        p.fillPath(path, pal.surface);
        p.strokePath(path, QPen(pal.border, 1));
        p.setPen(QPen(pal.border, 1));
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        // Between the rows shown: those filtered out are hidden in place.
        bool first = true;
        // A divider is drawn at the top of each shown row except the first. With an indent of 76
        // and a width of 400 it runs from 76 to 384, and in a right-to-left layout from 16 to 324.
        for (QWidget *row : m_rows) {
            if (row->isHidden())
                continue;
            if (!first) {
                const int y = row->y();
                const int a = rtl ? 16 : m_indent, b = rtl ? width() - m_indent : width() - 16;
                p.drawLine(a, y, b, y);
            }
            first = false;
        }
    }

private:
    QList<QWidget *> m_rows;
    int m_indent;
};

// The avatar with the online dot on its bottom-right corner.
class OnlineDot : public QWidget {
public:
    explicit OnlineDot(QWidget *parent) : QWidget(parent)
    {
        setFixedSize(14, 14);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const Palette &pal = appPalette();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Half of the 2.5 px pen lies outside the ellipse's outline; the 1.25 px inset keeps the
        // whole ring inside the 14 px widget.
        p.setPen(QPen(pal.surface, 2.5));
        p.setBrush(pal.success);
        p.drawEllipse(QRectF(rect()).adjusted(1.25, 1.25, -1.25, -1.25));
    }
};

class Badge : public QLabel {
public:
    Badge(const QString &text, QWidget *parent) : QLabel(text, parent)
    {
        setTextFormat(Qt::PlainText);
        setFont(kit::font(11.5, 900));
        setAlignment(Qt::AlignCenter);
        setContentsMargins(7, 3, 7, 3);
        setMinimumWidth(22);
        QPalette pl = palette();
        pl.setColor(QPalette::WindowText, appPalette().onAccent);
        setPalette(pl);
    }

protected:
    void paintEvent(QPaintEvent *e) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(appPalette().accent);
        p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        // The base class opens its own painter on this widget, and Qt allows one active painter
        // per device, so this one must end first. The pill is painted before the text so that the
        // number lands on top.
        p.end();
        QLabel::paintEvent(e);
    }
};

class Dot : public QWidget {
public:
    Dot(QColor c, int side, QWidget *parent) : QWidget(parent), m_c(c) { setFixedSize(side, side); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_c);
        p.drawEllipse(rect());
    }

private:
    QColor m_c;
};

} // namespace

// ---------------------------------------------------------------- state

ChatListViewState::ChatListViewState(QWidget *view)
    : QObject(view), m_view(view), m_refresh(new QTimer(this)), m_debounce(new QTimer(this))
{
    confirm = [this](QString title, QString message) -> QCoro::Task<bool> {
        return confirmDialog(m_view, std::move(title), std::move(message), true);
    };
    // The entry ids "pin", "mute" and "delete" are what showRowMenu() compares against. Icon and
    // label offer the opposite of the current state, such as "keep_off" and "chat_unpin" for a
    // pinned chat.
    pickRowAction = [this](bool pinned, bool muted) -> QCoro::Task<std::optional<QString>> {
        QList<ChatSheetEntry> entries{
            {QStringLiteral("pin"), pinned ? QStringLiteral("keep_off") : QStringLiteral("push_pin"),
             chatText(pinned ? QStringLiteral("chat_unpin") : QStringLiteral("chat_pin"))},
            {QStringLiteral("mute"), muted ? QStringLiteral("notifications_active") : QStringLiteral("notifications_off"),
             chatText(muted ? QStringLiteral("chat_unmute") : QStringLiteral("chat_mute"))},
            {QStringLiteral("delete"), QStringLiteral("delete"), chatText(QStringLiteral("chat_delete")), true}};
        return pickFromChatSheet(m_view, entries);
    };
    m_refresh->setInterval(kRefreshMs);
    // The periodic reload is quiet, so a failed tick leaves a list already loaded on screen.
    connect(m_refresh, &QTimer::timeout, this, [this] { startDetached(load(true)); });
    m_refresh->start();
    m_debounce->setSingleShot(true);
    m_debounce->setInterval(kSearchDelayMs);
    connect(m_debounce, &QTimer::timeout, this, [this] { startDetached(searchPeople(m_query.trimmed())); });
    startDetached(load(false));
}

ChatListViewState::~ChatListViewState()
{
    m_disposed = true;
    m_refresh->stop();
    m_debounce->stop();
}

// True while this object, its view and the session generation noted before a wait still hold.
// After a co_await, callers test their QPointer first, since calling this on a deleted object
// would already be undefined behaviour.
bool ChatListViewState::alive(quint64 generation) const
{
    return !m_disposed && m_view && AppState::instance().isCurrent(generation);
}

QString ChatListViewState::localText(const char *fa, const char *en, const char *de) { return uiText(fa, en, de); }

void ChatListViewState::setFilter(const QString &filter)
{
    if (filter == m_filter)
        return;
    m_filter = filter;
    Q_EMIT changed();
}

// Chip and query must both let the conversation through. The query is matched without regard to
// case against the name and the last message, even for one typed character: " Ali " becomes "ali"
// and finds "Natalie". A chip value other than "unread" or "matches" filters nothing.
bool ChatListViewState::passes(const QJsonObject &c) const
{
    if (m_filter == QLatin1String("unread") && unreadOf(c) < 1)
        return false;
    if (m_filter == QLatin1String("matches") && !flag(c, "last_message_from_match"))
        return false;
    const QString q = m_query.trimmed().toLower();
    if (!q.isEmpty()) {
        const QString name = asText(otherOf(c).value(QLatin1String("name"))).toLower();
        const QString last = asText(c.value(QLatin1String("last_message"))).toLower();
        if (!name.contains(q) && !last.contains(q))
            return false;
    }
    return true;
}

QList<QJsonObject> ChatListViewState::filtered() const
{
    QList<QJsonObject> out;
    if (!m_conversations)
        return out;
    for (const QJsonObject &c : *m_conversations) {
        if (passes(c))
            out << c;
    }
    return out;
}

int ChatListViewState::unreadTotal() const
{
    int total = 0;
    if (m_conversations) {
        for (const QJsonObject &c : *m_conversations)
            total += unreadOf(c);
    }
    return total;
}

// The checks run in order, so a pin outranks any date and an unreadable last_at falls to earlier.
// After the test for the same local day, whole 24-hour periods decide: 6 days 23 hours divides to
// 6 and is week, 7 days gives 7 and is earlier.
ChatListViewState::Section ChatListViewState::sectionOf(const QJsonObject &conversation, const QDateTime &now)
{
    if (flag(conversation, "pinned"))
        return Section::pinned;
    const auto time = parseServerTimeLocal(conversation.value(QLatin1String("last_at")));
    if (!time)
        return Section::earlier;
    if (sameLocalDay(*time, now))
        return Section::today;
    const qint64 days = time->secsTo(now) / 86400;
    return days >= 7 ? Section::earlier : Section::week;
}

QList<QJsonObject> ChatListViewState::section(Section s) const { return sections().at(int(s)); }

QList<QList<QJsonObject>> ChatListViewState::sections() const { return sectionsOf(filtered()); }

QList<QList<QJsonObject>> ChatListViewState::sectionsOf(const QList<QJsonObject> &conversations)
{
    const QDateTime now = Clock::now();
    QList<QList<QJsonObject>> out(4);
    for (const QJsonObject &c : conversations)
        out[int(sectionOf(c, now))] << c;
    QList<QJsonObject> &pinned = out[int(Section::pinned)];
    // Pins are ordered by pinned_at compared as text, ascending; the stable sort leaves equal ones
    // in the order the server sent.
    std::stable_sort(pinned.begin(), pinned.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return sortText(a.value(QLatin1String("pinned_at"))) < sortText(b.value(QLatin1String("pinned_at")));
    });
    return out;
}

// The people found, minus those whose conversation is on the filtered list. A chat hidden by the
// chip does not count, so its person still shows here. A record without a usable id cannot be
// matched and stays. openPerson() takes an index into this list.
QList<QJsonObject> ChatListViewState::shownPeople() const
{
    QList<QJsonObject> out;
    if (!m_people)
        return out;
    QSet<qint64> known;
    for (const QJsonObject &c : filtered()) {
        if (const auto id = userIdOf(otherOf(c)))
            known.insert(*id);
    }
    for (const QJsonObject &p : *m_people) {
        const auto id = userIdOf(p);
        if (id && known.contains(*id))
            continue;
        out << p;
    }
    return out;
}

// One load runs at a time, and a call made meanwhile returns at once. A loud load clears the old
// error and announces itself; a quiet one changes the view only when data arrives or when it fails
// with no list to show.
QCoro::Task<void> ChatListViewState::load(bool quiet)
{
    if (m_loading)
        co_return;
    m_loading = true;
    if (!quiet) {
        m_error = nullptr;
        Q_EMIT changed();
    }
    QPointer<ChatListViewState> self(this);
    const quint64 generation = AppState::instance().generation();
    try {
        const QJsonValue data = co_await ApiClient::instance().get(QStringLiteral("chat_conversations"));
        if (!self)
            co_return;
        // Reset before the session test: if the generation changed and this were skipped, the
        // guard at the top would block later loads. The test of self has to come even earlier, as
        // the object may have been deleted during the wait.
        m_loading = false;
        if (!alive(generation))
            co_return;
        m_conversations = asMapList(data);
        m_error = nullptr;
        Q_EMIT changed();
    } catch (...) {
        if (!self)
            co_return;
        m_loading = false;
        if (!alive(generation))
            co_return;
        // A quiet failure with a list on screen is swallowed and the old list stays; the next tick
        // tries again.
        if (!quiet || !m_conversations) {
            m_error = std::current_exception();
            Q_EMIT changed();
        }
    }
}

// The local filter follows at once through changed(), while the server search waits until typing
// pauses, as each keystroke restarts the delay. Under two characters after trimming, as with "a ",
// the people found are dropped and no search is started.
void ChatListViewState::onSearchChanged(const QString &text)
{
    m_query = text;
    m_debounce->stop();
    if (text.trimmed().size() >= 2) {
        m_debounce->start();
    } else {
        m_people.reset();
        m_searching = false;
    }
    Q_EMIT changed();
}

QCoro::Task<void> ChatListViewState::searchPeople(QString query)
{
    // Numbers the searches so that a slow answer cannot replace a newer one: if search 4 returns
    // after search 5 has begun, 4 differs from m_searchNumber and its result is dropped.
    const int number = ++m_searchNumber;
    m_searching = true;
    Q_EMIT changed();
    QPointer<ChatListViewState> self(this);
    const quint64 generation = AppState::instance().generation();
    std::optional<QList<QJsonObject>> found;
    try {
        const QJsonValue data =
            co_await ApiClient::instance().get(QStringLiteral("search_users"), ApiQuery{{QStringLiteral("q"), query}});
        found = asMapList(data);
    } catch (...) {
        // A failed search counts as an empty result, so the view says nobody was found and shows
        // no error.
        found = QList<QJsonObject>();
    }
    if (!self || !alive(generation) || number != m_searchNumber)
        co_return;
    m_people = found;
    m_searching = false;
    Q_EMIT changed();
}

// Takes its own copy of the conversation, since the row that was tapped may be gone before the
// wait ends. The quiet reload afterwards picks up what changed in the meantime.
QCoro::Task<void> ChatListViewState::openConversation(QJsonObject conversation)
{
    const QJsonObject other = otherOf(conversation);
    QPointer<ChatListViewState> self(this);
    const quint64 generation = AppState::instance().generation();
    co_await openChatWith(m_view, int(asInt(other.value(QLatin1String("id")))), asText(other.value(QLatin1String("name"))));
    if (self && alive(generation))
        co_await load(true);
}

QCoro::Task<void> ChatListViewState::openPerson(int index)
{
    const QList<QJsonObject> people = shownPeople();
    if (index < 0 || index >= people.size())
        co_return;
    const QJsonObject person = people.at(index);
    const auto id = userIdOf(person);
    // The upper bound protects the int cast below: 2147483648 would not fit and is refused like 0
    // or a missing id.
    if (!id || *id < 1 || *id > std::numeric_limits<int>::max()) {
        // No one to write to: opening a thread with user 0 would only fail later.
        if (m_view)
            showToast(m_view, chatText(QStringLiteral("chat_start_failed")), true);
        co_return;
    }
    QPointer<ChatListViewState> self(this);
    const quint64 generation = AppState::instance().generation();
    co_await openChatWith(m_view, int(*id), asText(person.value(QLatin1String("name"))));
    if (self && alive(generation))
        co_await load(true);
}

// The flags are read before the menu opens, and the choice sends the opposite: "pin" on a pinned
// chat calls setPref() with pinned false and muted left out. A menu closed without a choice
// changes nothing.
QCoro::Task<void> ChatListViewState::showRowMenu(QJsonObject conversation)
{
    const bool pinned = flag(conversation, "pinned");
    const bool muted = flag(conversation, "muted");
    QPointer<ChatListViewState> self(this);
    const quint64 generation = AppState::instance().generation();
    const std::optional<QString> picked = co_await pickRowAction(pinned, muted);
    if (!self || !alive(generation) || !picked)
        co_return;
    if (*picked == QLatin1String("pin"))
        co_await setPref(conversation, !pinned, std::nullopt);
    else if (*picked == QLatin1String("mute"))
        co_await setPref(conversation, std::nullopt, !muted);
    else if (*picked == QLatin1String("delete"))
        co_await confirmDelete(conversation);
}

// Sends one setting per call: pinned wins if both are given, and the other field is left out of
// the body. The local record is not changed; the quiet reload brings the new state from the
// server.
QCoro::Task<void> ChatListViewState::setPref(QJsonObject conversation, std::optional<bool> pinned,
                                             std::optional<bool> muted)
{
    QJsonObject body{{QStringLiteral("other_id"), asInt(otherOf(conversation).value(QLatin1String("id")))}};
    if (pinned)
        body.insert(QStringLiteral("pinned"), *pinned);
    else if (muted)
        body.insert(QStringLiteral("muted"), *muted);
    QPointer<ChatListViewState> self(this);
    const quint64 generation = AppState::instance().generation();
    try {
        co_await ApiClient::instance().post(QStringLiteral("chat_pref"), body);
    } catch (const ApiError &e) {
        // An ApiError is shown as a toast with its own text; other exceptions go to showApiError()
        // below. Both paths end without a reload.
        if (self && alive(generation))
            showToast(m_view, errorText(e), true);
        co_return;
    } catch (...) {
        if (self && alive(generation))
            showApiError(m_view, std::current_exception());
        co_return;
    }
    if (self && alive(generation))
        co_await load(true);
}

// Reached from the row menu and from a swipe. The row is not taken out here: it leaves when a
// reload no longer returns the conversation, so a failed request leaves the list as it was.
QCoro::Task<void> ChatListViewState::confirmDelete(QJsonObject conversation)
{
    QPointer<ChatListViewState> self(this);
    const quint64 generation = AppState::instance().generation();
    const bool yes = co_await confirm(chatText(QStringLiteral("chat_delete")), chatText(QStringLiteral("chat_delete_ask")));
    if (!yes || !self || !alive(generation))
        co_return;
    try {
        co_await ApiClient::instance().post(QStringLiteral("chat_archive"),
                                            QJsonObject{{QStringLiteral("with"), asInt(otherOf(conversation).value(QLatin1String("id")))}});
    } catch (...) {
        if (self && alive(generation))
            showApiError(m_view, std::current_exception());
        co_return;
    }
    if (!self || !alive(generation))
        co_return;
    showToast(m_view, chatText(QStringLiteral("chat_deleted")));
    co_await load(true);
}

QCoro::Task<void> ChatListViewState::openFriendPicker()
{
    QPointer<ChatListViewState> self(this);
    const quint64 generation = AppState::instance().generation();
    // The wait lasts until the picker is done; the reload then lets a chat begun there appear
    // without waiting for the timer.
    co_await pushPage(m_view, new FriendPickerPage);
    if (self && alive(generation))
        co_await load(true);
}

// ---------------------------------------------------------------- search field

ChatSearchField::ChatSearchField(std::function<void(const QString &)> onChanged, QString hint, QWidget *parent)
    : SearchField(std::move(hint), std::move(onChanged), parent)
{
    setObjectName(QStringLiteral("chatSearch"));
    setFixedHeight(48);
}

void ChatSearchField::paintEvent(QPaintEvent *)
{
    const Palette &pal = appPalette();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(pal.borderStrong, 1.2));
    p.setBrush(pal.surface);
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
}

// ---------------------------------------------------------------- ConversationRow

ConversationRow::ConversationRow(QJsonObject conversation, std::function<void()> onTap, std::function<void()> onDelete,
                                 std::function<void()> onLongPress, QWidget *parent)
    : QWidget(parent)
    , m_conversation(std::move(conversation))
    , m_onTap(std::move(onTap))
    , m_onDelete(std::move(onDelete))
    , m_onLongPress(std::move(onLongPress))
{
    // Everything shown is built here from the given conversation and not updated afterwards;
    // ChatListView makes a new row when the record differs.
    setObjectName(QStringLiteral("conversationRow"));
    setCursor(Qt::PointingHandCursor);
    const Palette &pal = appPalette();
    const QJsonObject other = otherOf(m_conversation);
    const QString name = asText(other.value(QLatin1String("name")));
    const int unread = unreadOf(m_conversation);
    const auto time = parseServerTimeLocal(m_conversation.value(QLatin1String("last_at")));
    const QJsonValue typingValue = m_conversation.value(QLatin1String("typing"));
    // A typing value other than null or missing means the other side is busy; only the text
    // "recording" gets the recording line, and the rest show as typing. Typing replaces the
    // microphone mark, the ticks and the last message.
    const bool typing = !typingValue.isNull() && !typingValue.isUndefined();
    const bool audio = flag(m_conversation, "last_message_is_audio");
    const bool fromMatch = flag(m_conversation, "last_message_from_match");

    // The content is a child placed by hand, not by a layout of the row, so a swipe can slide it
    // sideways over the red ground that the row paints.
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("rowContent"));
    m_content->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    auto *row = new QHBoxLayout(m_content);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    auto *avatarBox = new QWidget(m_content);
    avatarBox->setFixedSize(52, 52);
    auto *avatar = InitialAvatar::forUser(other, name, 52, avatarBox);
    avatar->move(0, 0);
    if (flag(m_conversation, "online")) {
        auto *dot = new OnlineDot(avatarBox);
        dot->setObjectName(QStringLiteral("onlineDot"));
        // On the avatar's bottom-right corner whatever the reading direction.
        dot->setGeometry(38, 38, 14, 14);
    }
    row->addWidget(avatarBox, 0, Qt::AlignVCenter);

    auto *col = new QVBoxLayout;
    col->setSpacing(4);
    auto *first = new QHBoxLayout;
    first->setSpacing(0);
    auto *nameText = new OneLineText(name, kit::font(15.5, unread > 0 ? 900 : 800), pal.text, m_content);
    nameText->setObjectName(QStringLiteral("rowName"));
    first->addWidget(nameText, 1);
    if (time || fromMatch) {
        first->addSpacing(8);
        if (fromMatch) {
            first->addWidget(new StatPill(chatText(QStringLiteral("chat_from_match")), pal.accent2, {}, m_content));
            first->addSpacing(6);
        }
        if (flag(m_conversation, "muted")) {
            auto *muted = new IconView(QStringLiteral("notifications_off"), pal.textMuted, 13, false, m_content);
            muted->setObjectName(QStringLiteral("mutedMark"));
            first->addWidget(muted);
            first->addSpacing(4);
        }
        if (flag(m_conversation, "match_locked") && time) {
            auto *lock = new IconView(QStringLiteral("lock"), pal.textMuted, 13, false, m_content);
            lock->setObjectName(QStringLiteral("lockMark"));
            first->addWidget(lock);
            first->addSpacing(4);
        }
        if (time) {
            m_time = kit::label(conversationTimeLabel(*time), 11.5, unread > 0 ? 800 : 600,
                                unread > 0 ? pal.accent : pal.textMuted, m_content);
            m_time->setObjectName(QStringLiteral("rowTime"));
            first->addWidget(m_time);
        }
    }
    col->addLayout(first);

    auto *second = new QHBoxLayout;
    second->setSpacing(0);
    if (audio && !typing) {
        auto *mic = new IconView(QStringLiteral("mic"), pal.textMuted, 15, false, m_content);
        mic->setObjectName(QStringLiteral("micMark"));
        second->addWidget(mic);
        second->addSpacing(4);
    }
    if (flag(m_conversation, "last_message_mine") && !typing) {
        const bool read = flag(m_conversation, "last_message_read");
        auto *tick = new IconView(read ? QStringLiteral("done_all") : QStringLiteral("done"),
                                  read ? pal.accent : pal.textMuted, 16, false, m_content);
        tick->setObjectName(read ? QStringLiteral("readTicks") : QStringLiteral("sentTick"));
        second->addWidget(tick);
        second->addSpacing(4);
    }
    QString line;
    QColor lineColor;
    int lineWeight;
    std::optional<Qt::LayoutDirection> direction;
    if (typing) {
        line = chatText(typingValue.toString() == QLatin1String("recording") ? QStringLiteral("chat_recording_now")
                                                                            : QStringLiteral("chat_typing_now"));
        lineColor = pal.accent;
        lineWeight = 700;
    } else {
        line = audio ? chatText(QStringLiteral("chat_voice")) : asText(m_conversation.value(QLatin1String("last_message")));
        lineColor = unread > 0 ? pal.text : pal.textMuted;
        lineWeight = unread > 0 ? 700 : 500;
        // A written message takes its direction from its own text, so an English line reads
        // correctly in the Persian UI; the fixed phrases keep the layout's direction.
        if (!audio)
            direction = textDirectionOf(line);
    }
    m_line = new OneLineText(line, kit::font(13.5, lineWeight), lineColor, m_content);
    m_line->setObjectName(QStringLiteral("rowLine"));
    if (direction)
        m_line->setLayoutDirection(*direction);
    second->addWidget(m_line, 1);
    if (unread > 0) {
        second->addSpacing(8);
        m_badge = new Badge(localizeDigits(unread), m_content);
        m_badge->setObjectName(QStringLiteral("unreadBadge"));
        second->addWidget(m_badge);
    }
    col->addLayout(second);
    row->addLayout(col, 1);

    // Holding for 500 ms counts as a long press. m_held then tells mouseReleaseEvent() to leave
    // out the tap, so one gesture does not open both the menu and the chat.
    m_hold = new QTimer(this);
    m_hold->setSingleShot(true);
    m_hold->setInterval(500);
    connect(m_hold, &QTimer::timeout, this, [this] {
        m_held = true;
        if (m_onLongPress)
            m_onLongPress();
    });
    for (QWidget *w : m_content->findChildren<QWidget *>())
        if (!qobject_cast<UserAvatar *>(w))
            w->setAttribute(Qt::WA_TransparentForMouseEvents);
    // With the content transparent to the mouse, press, move and release reach the row itself,
    // which tells tap, hold and swipe apart.
    m_content->setAttribute(Qt::WA_TransparentForMouseEvents);
    avatarBox->setAttribute(Qt::WA_TransparentForMouseEvents, false);
}

QString ConversationRow::swipeKey() const { return swipeKeyOf(m_conversation); }

// Builds the pool key: "chat42" for id 42, else "chat" and the name. Keys need not be unique, as
// two records without an id may share a name, so users of the key also compare the whole
// conversation.
QString ConversationRow::swipeKeyOf(const QJsonObject &conversation)
{
    const QJsonObject other = otherOf(conversation);
    const QJsonValue id = other.value(QLatin1String("id"));
    if (!id.isNull() && !id.isUndefined())
        return QStringLiteral("chat") + QString::number(asInt(id));
    return QStringLiteral("chat") + asText(other.value(QLatin1String("name")));
}

QString ConversationRow::lineText() const { return m_line ? m_line->text() : QString(); }
QString ConversationRow::timeText() const { return m_time ? m_time->text() : QString(); }
QString ConversationRow::badgeText() const { return m_badge ? m_badge->text() : QString(); }

QSize ConversationRow::sizeHint() const { return m_content->sizeHint(); }
QSize ConversationRow::minimumSizeHint() const { return QSize(120, m_content->sizeHint().height()); }

void ConversationRow::place() { m_content->setGeometry(int(m_offset), 0, width(), height()); }

void ConversationRow::resizeEvent(QResizeEvent *)
{
    place();
}

// dx is the full pointer travel, not the clamped m_offset, and either direction counts. In this
// view the callback runs confirmDelete(), which asks first, so the swipe alone deletes nothing.
void ConversationRow::endSwipe(qreal dx)
{
    if (qAbs(dx) >= kSwipeThreshold && m_onDelete)
        m_onDelete();
    // Always refused: the row slides back and goes only when a reload no longer lists it.
    delete m_back;
    m_back = new QVariantAnimation(this);
    m_back->setDuration(kit::animationsOff() ? 0 : 200);
    m_back->setStartValue(m_offset);
    m_back->setEndValue(0.0);
    connect(m_back, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_offset = v.toReal();
        place();
        update();
    });
    connect(m_back, &QVariantAnimation::finished, this, [this] {
        // Lands on exactly 0, the value at which paintEvent() stops drawing the red ground.
        m_offset = 0;
        place();
        update();
    });
    m_back->start();
}

void ConversationRow::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    // A set m_pressAt marks a gesture in progress; moves and releases without one are ignored,
    // such as those that began with another button.
    m_pressAt = e->position();
    m_dragging = false;
    m_held = false;
    m_hold->start();
}

void ConversationRow::mouseMoveEvent(QMouseEvent *e)
{
    if (!m_pressAt)
        return;
    const qreal dx = e->position().x() - m_pressAt->x();
    // Up to 10 px is treated as jitter and still allows a tap or a hold. Beyond it the gesture
    // stays a swipe, even if the pointer comes back, and the hold timer is stopped.
    if (!m_dragging && qAbs(dx) > 10) {
        m_dragging = true;
        m_hold->stop();
    }
    if (m_dragging) {
        // The content follows the pointer up to 60% of the width: a 400 px row slides at most 240
        // px either way.
        m_offset = qBound<qreal>(-width() * 0.6, dx, width() * 0.6);
        place();
        update();
    }
}

void ConversationRow::mouseReleaseEvent(QMouseEvent *e)
{
    m_hold->stop();
    if (!m_pressAt)
        return;
    const qreal dx = e->position().x() - m_pressAt->x();
    m_pressAt.reset();
    // A swipe ends here and skips the tap. Otherwise a release within the row taps unless the hold
    // has already fired: 6 px of travel and 200 ms is a tap, 600 ms is not.
    if (m_dragging) {
        m_dragging = false;
        endSwipe(dx);
        return;
    }
    if (!m_held && rect().contains(e->position().toPoint()) && m_onTap)
        m_onTap();
}

void ConversationRow::paintEvent(QPaintEvent *)
{
    if (qFuzzyIsNull(m_offset))
        return;
    const Palette &pal = appPalette();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor red = pal.wrong;
    red.setAlphaF(0.9);
    p.fillRect(rect(), red);
    const qreal side = 22;
    // The icon sits on the side the content has left: 22 px from the left edge after a move to the
    // right, else 22 px from the right edge, which is x = 356 in a 400 px row.
    const qreal x = m_offset > 0 ? 22 : width() - 22 - side;
    kit::paintIcon(p, QRectF(x, (height() - side) / 2, side, side), QStringLiteral("delete"), Qt::white);
}

// ---------------------------------------------------------------- ChatFilterChip

ChatChipLook ChatFilterChip::lookFor(bool selected)
{
    const Palette &pal = appPalette();
    if (selected)
        return {pal.accent, pal.onAccent};
    return {pal.isDark ? QColor(0x2E, 0x33, 0x3D) : QColor(0xEC, 0xEE, 0xF2), pal.textMuted};
}

// Chips are made anew at each rebuild, so the colour change is kept outside them, in the
// LookChanges passed in. It is held by address, not copied, and must stay alive as long as the
// chip paints.
ChatFilterChip::ChatFilterChip(QString label, bool selected, const LookChanges<ChatChipLook>::Change &change,
                               const LookChanges<ChatChipLook> &changes, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), m_label(std::move(label)), m_selected(selected), m_change(change), m_changes(&changes),
      m_onTap(std::move(onTap))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(m_label);
    repaintUntilSettled(this, [this] { return m_changes->progress(m_change) >= 1.0; });
}

ChatChipLook ChatFilterChip::shownLook() const
{
    const qreal t = m_changes->progress(m_change);
    return {mixColours(m_change.from.fill, m_change.to.fill, t), mixColours(m_change.from.ink, m_change.to.ink, t)};
}

QSize ChatFilterChip::sizeHint() const
{
    const QFontMetrics fm(kit::font(12.5, 900));
    // The padding is 14 px at each side and 7 px above and below: a label 40 px wide gives a chip
    // of 68 px.
    return {fm.horizontalAdvance(m_label) + 28, fm.height() + 14};
}

void ChatFilterChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ChatChipLook look = shownLook();
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    p.fillPath(path, look.fill);
    p.setFont(kit::font(12.5, 900));
    p.setPen(look.ink);
    p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, m_label);
}

void ChatFilterChip::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onTap)
        m_onTap();
}

// ---------------------------------------------------------------- ChatListView

ChatListView::ChatListView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("chatListView"));
    m_state = new ChatListViewState(this);
    m_stack = new QStackedLayout(this);
    m_search = new ChatSearchField([this](const QString &t) { m_state->onSearchChanged(t); },
                                   ChatListViewState::localText("جست‌وجوی چت‌ها یا نام کاربر…",
                                                                "Search chats or a user’s name…",
                                                                "Chats oder Nutzernamen suchen…"));
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("chatListContent"));
    m_contentLayout = new QVBoxLayout(m_content);
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    m_contentLayout->setSpacing(0);
    // The search field stands beside m_content in the page, not inside it, so rebuilding the
    // content leaves the typed text, focus and cursor alone.
    m_list = new PageList({m_search, m_content}, 760, QMargins(16, 6, 16, 120), 0, true, this);
    m_list->setObjectName(QStringLiteral("chatList"));
    // A pull at the top loads the list afresh, not quietly: a failure then shows as such.
    m_pull = new PullToRefresh(m_list->scrollArea(), [this] { return m_state->load(false); });
    m_stack->addWidget(m_list);
    connect(m_state, &ChatListViewState::changed, this, &ChatListView::sync);
    // The state starts loading in its constructor, before this view is connected to changed(), so
    // the first look has to be taken here.
    sync();
}

QList<ConversationRow *> ChatListView::rows() const
{
    QList<ConversationRow *> out;
    for (ConversationRow *row : m_content->findChildren<ConversationRow *>()) {
        if (!row->isHidden())
            out << row;
    }
    return out;
}

// Until a first list has arrived the stack shows the error or a loading view, made anew at each
// call; after that the list is shown and its content rebuilt.
void ChatListView::sync()
{
    const auto &conversations = m_state->conversations();
    if (!conversations) {
        delete m_status;
        if (m_state->error())
            m_status = new ErrorView(m_state->error(), [this] { startDetached(m_state->load(false)); });
        else
            m_status = new LoadingView();
        m_stack->addWidget(m_status);
        m_stack->setCurrentWidget(m_status);
        return;
    }
    if (m_status) {
        delete m_status;
        m_status = nullptr;
    }
    m_stack->setCurrentWidget(m_list);
    rebuildContent();
}

// Brings the content in line with the state, from sync() and from the show-more button. Chips,
// summary and people are made anew each time; section blocks stay when their page is the same, and
// otherwise are rebuilt around reused rows.
void ChatListView::rebuildContent()
{
    ++m_builds;
    if (!m_rowPool) {
        // A hidden parent for rows that are not on the page. They stay owned by the view but lie
        // outside m_content, where rows() and the child search below look.
        m_rowPool = new QWidget(this);
        m_rowPool->setObjectName(QStringLiteral("chatRowPool"));
        m_rowPool->hide();
    }
    const Palette &pal = appPalette();
    const QList<QJsonObject> all = m_state->conversations().value_or(QList<QJsonObject>());
    const bool longQuery = m_state->query().trimmed().size() >= 2;
    // Another chip or search starts again at the first page; a quiet reload keeps the page.
    const QString pageKey = m_state->filter() + QChar(0) + m_state->query().trimmed();
    if (pageKey != m_pageKey) {
        m_pageKey = pageKey;
        m_rowsShown = kPageRows;
    }
    // The blocks hold a page of the conversations that pass the chip and the search, section by
    // section: a long history of chats would otherwise build and lay out a row for every one. The
    // same page in the same sections: the blocks stay as they are.
    QList<QList<QJsonObject>> sections(4);
    qsizetype passing = 0;
    {
        // The page fills in display order, pins first, while passing counts all matches: with
        // m_rowsShown at 30 and 45 matches, 30 are taken and passing ends at 45, which leaves 15
        // for the button.
        const QList<QList<QJsonObject>> bySection = ChatListViewState::sectionsOf(all);
        for (int s = 0; s < bySection.size(); ++s) {
            for (const QJsonObject &c : bySection.at(s)) {
                if (!m_state->passes(c))
                    continue;
                if (passing < m_rowsShown)
                    sections[s] << c;
                ++passing;
            }
        }
    }
    // From two characters on, the people section gives the answer to an empty search, so the
    // "chatSearchNone" panel is held back; with a shorter query it appears when nothing passes.
    const bool showSections = longQuery || passing > 0;
    const bool keepBlocks = !m_sectionBlocks.isEmpty() && sections == m_shownSections;
    if (!keepBlocks) {
        // The rows shown wait to be shown again in the new blocks.
        for (ConversationRow *row : m_content->findChildren<ConversationRow *>())
            m_pooledRows.insert(row->swipeKey(), row);
    }
    // Taking an item from the layout does not touch its widget: kept blocks stay children of
    // m_content and are added again below, in order. The others are hidden at once because their
    // deletion waits for the event loop.
    while (QLayoutItem *item = m_contentLayout->takeAt(0)) {
        // Later: a chip may be the control whose tap is being handled. Its rows move out first.
        if (QWidget *w = item->widget(); w && !(keepBlocks && m_sectionBlocks.contains(w))) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    if (!keepBlocks) {
        m_sectionBlocks.clear();
        m_blockRows.clear();
        m_shownSections.clear();
    }
    // Tests the full list, not the filtered one, so the chips stay available when the chosen chip
    // lets nothing through.
    if (!all.isEmpty()) {
        m_contentLayout->addSpacing(10);
        auto *chips = new QWidget;
        chips->setObjectName(QStringLiteral("chatFilters"));
        auto *crow = new QHBoxLayout(chips);
        crow->setContentsMargins(0, 0, 0, 0);
        crow->setSpacing(8);
        for (const char *f : {"all", "unread", "matches"}) {
            const QString value = QString::fromLatin1(f);
            const bool on = m_state->filter() == value;
            auto *chip = new ChatFilterChip(chatText(QStringLiteral("chat_filter_") + value), on,
                                            m_chipLooks.note(value, ChatFilterChip::lookFor(on)), m_chipLooks,
                                            [this, value] { m_state->setFilter(value); }, chips);
            chip->setObjectName(QStringLiteral("chatFilter_") + value);
            crow->addWidget(chip);
        }
        crow->addStretch(1);
        m_contentLayout->addWidget(chips);
        if (const int total = m_state->unreadTotal(); total > 0) {
            auto *line = new QWidget;
            auto *lrow = new QHBoxLayout(line);
            lrow->setContentsMargins(2, 8, 2, 0);
            lrow->setSpacing(6);
            lrow->addWidget(new Dot(pal.danger2, 8, line));
            auto *text = kit::label(chatText(QStringLiteral("chat_unread_summary"), {{QStringLiteral("n"), total}}), 12.5,
                                    700, pal.textMuted, line);
            text->setObjectName(QStringLiteral("chatUnreadSummary"));
            lrow->addWidget(text, 1);
            m_contentLayout->addWidget(line);
        }
        m_contentLayout->addSpacing(6);
    }
    if (!keepBlocks) {
        for (auto s : {ChatListViewState::Section::pinned, ChatListViewState::Section::today,
                       ChatListViewState::Section::week, ChatListViewState::Section::earlier}) {
            const QList<QJsonObject> &items = sections.at(int(s));
            if (items.isEmpty())
                continue;
            QList<ConversationRow *> rows;
            for (const QJsonObject &c : items)
                rows << rowFor(c);
            // m_sectionBlocks and m_blockRows grow together: the loop below reads the rows of
            // block b at index b. Empty sections get an entry in neither.
            m_sectionBlocks << sectionBlock(s, rows);
            m_blockRows << rows;
        }
        m_shownSections = sections;
    }
    for (int b = 0; b < m_sectionBlocks.size(); ++b) {
        bool any = false;
        // Qt hides a widget that is given a new parent, and new ones begin hidden, so the rows
        // that pass have to be shown explicitly.
        for (ConversationRow *row : std::as_const(m_blockRows[b])) {
            const bool pass = m_state->passes(row->conversation());
            if (row->isHidden() == pass)
                row->setVisible(pass);
            any = any || pass;
        }
        QWidget *block = m_sectionBlocks[b];
        if (block->isHidden() == (showSections && any))
            block->setVisible(showSections && any);
        m_contentLayout->addWidget(block);
    }
    if (passing > m_rowsShown) {
        // The page size belongs to this view, not to the state, so the button rebuilds directly.
        // The page key stays the same, and the larger page lasts through quiet reloads.
        auto *more = showMoreButton(passing - m_rowsShown, [this] {
            m_rowsShown += kPageRows;
            rebuildContent();
        });
        more->setObjectName(QStringLiteral("chatShowMore"));
        m_contentLayout->addSpacing(10);
        m_contentLayout->addWidget(more, 0, Qt::AlignHCenter);
    }
    if (!showSections && !all.isEmpty()) {
        auto *none = new MessagePanel(QStringLiteral("search_off"), chatText(QStringLiteral("chat_search_none")));
        none->setObjectName(QStringLiteral("chatSearchNone"));
        m_contentLayout->addWidget(none);
    } else if (all.isEmpty()) {
        auto *start = new AppButton(chatText(QStringLiteral("chat_new")),
                                    [this] { startDetached(m_state->openFriendPicker()); });
        start->setIconName(QStringLiteral("edit"));
        start->setObjectName(QStringLiteral("chatNew"));
        auto *empty = new MessagePanel(QStringLiteral("forum"), chatText(QStringLiteral("chat_empty")),
                                       chatText(QStringLiteral("chat_empty_sub")), start);
        empty->setObjectName(QStringLiteral("chatEmpty"));
        m_contentLayout->addWidget(empty);
    }
    if (QWidget *people = peopleSection())
        m_contentLayout->addWidget(people);
    // Rows of conversations still listed as they are, but filtered out or past the page, wait in
    // the pool for the chip or the page that shows them again. Those of conversations that changed
    // or left the list go (out of the list's tree at once).
    if (!m_pooledRows.isEmpty()) {
        // Old blocks still wait for deletion and would take their rows with them, so each row left
        // over must move to the pool before control returns to the event loop. Indexing the list
        // by key spares a comparison of every row with every conversation.
        QMultiHash<QString, qsizetype> listed;
        listed.reserve(all.size());
        for (qsizetype i = 0; i < all.size(); ++i)
            listed.insert(ConversationRow::swipeKeyOf(all.at(i)), i);
        for (auto it = m_pooledRows.begin(); it != m_pooledRows.end();) {
            ConversationRow *row = *it;
            bool kept = false;
            // Several conversations can share a key, so a row is kept only for an equal record
            // among them, not just for a known key.
            for (auto at = listed.constFind(it.key()); !kept && at != listed.cend() && at.key() == it.key(); ++at)
                kept = all.at(*at) == row->conversation();
            if (row->parentWidget() != m_rowPool)
                row->setParent(m_rowPool);
            if (kept) {
                ++it;
            } else {
                row->deleteLater();
                it = m_pooledRows.erase(it);
            }
        }
    }
}

// Takes a waiting row for an identical conversation or makes a new one. A reused row is erased
// from the pool, or the clean-up at the end of rebuildContent() would pull it out of its new
// block.
ConversationRow *ChatListView::rowFor(const QJsonObject &conversation)
{
    const QString key = ConversationRow::swipeKeyOf(conversation);
    for (auto it = m_pooledRows.find(key); it != m_pooledRows.end() && it.key() == key; ++it) {
        if ((*it)->conversation() == conversation) {
            ConversationRow *row = *it;
            m_pooledRows.erase(it);
            return row;
        }
    }
    // The callbacks hold the state weakly and do nothing once it is gone. Their copy of the
    // conversation stays right for a reused row, because reuse demands an equal record.
    QPointer<ChatListViewState> state(m_state);
    const QJsonObject c = conversation;
    return new ConversationRow(
        c, [state, c] { if (state) startDetached(state->openConversation(c)); },
        [state, c] { if (state) startDetached(state->confirmDelete(c)); },
        [state, c] { if (state) startDetached(state->showRowMenu(c)); });
}

QWidget *ChatListView::sectionBlock(ChatListViewState::Section s, const QList<ConversationRow *> &rows)
{
    // The names follow the order of Section, which indexes them, and also complete the text key:
    // week gives "chat_group_week" and the object name "chatSection_week".
    static const char *names[] = {"pinned", "today", "week", "earlier"};
    const QString name = QString::fromLatin1(names[int(s)]);
    auto *block = new QWidget;
    block->setObjectName(QStringLiteral("chatSection_") + name);
    auto *col = new QVBoxLayout(block);
    col->setContentsMargins(0, 10, 0, 4);
    col->setSpacing(8);
    auto *header = new QHBoxLayout;
    header->setContentsMargins(6, 0, 6, 0);
    header->setSpacing(6);
    if (s == ChatListViewState::Section::pinned)
        header->addWidget(new IconView(QStringLiteral("push_pin"), appPalette().textMuted, 14, false, block));
    header->addWidget(sectionHeaderLabel(chatText(QStringLiteral("chat_group_") + name), block), 1);
    col->addLayout(header);
    col->addWidget(new RowCard(QList<QWidget *>(rows.begin(), rows.end()), 76, block));
    return block;
}

// Returns null below two characters, where no search is started. Otherwise the heading is there at
// once, followed by the people or, after a finished search, the "chatNobody" line. People of the
// previous search stay while the next one runs.
QWidget *ChatListView::peopleSection()
{
    if (m_state->query().trimmed().size() < 2)
        return nullptr;
    const Palette &pal = appPalette();
    auto *block = new QWidget;
    block->setObjectName(QStringLiteral("chatPeople"));
    auto *col = new QVBoxLayout(block);
    col->setContentsMargins(0, 16, 0, 0);
    col->setSpacing(8);
    auto *header = new QHBoxLayout;
    header->setContentsMargins(6, 0, 6, 0);
    header->setSpacing(6);
    header->addWidget(new IconView(QStringLiteral("person_search"), pal.textMuted, 15, false, block));
    header->addWidget(sectionHeaderLabel(ChatListViewState::localText("افراد", "People", "Personen"), block));
    if (m_state->searching()) {
        header->addSpacing(8);
        auto *busy = new ProgressRing(0.7, appPalette().accent, 12, 2, nullptr, block);
        busy->setObjectName(QStringLiteral("peopleSearching"));
        header->addWidget(busy);
    }
    header->addStretch(1);
    col->addLayout(header);
    const QList<QJsonObject> people = m_state->shownPeople();
    // people() is unset until a search has finished, so the line does not flash up during the
    // typing delay of the first search.
    if (!m_state->searching() && m_state->people() && people.isEmpty()) {
        auto *none = kit::label(ChatListViewState::localText("کسی با این نام پیدا نشد", "Nobody found with this name",
                                                             "Niemand mit diesem Namen gefunden"),
                                13, 500, pal.textMuted, block);
        none->setObjectName(QStringLiteral("chatNobody"));
        none->setAlignment(Qt::AlignCenter);
        none->setContentsMargins(0, 10, 0, 10);
        col->addWidget(none);
    } else if (!people.isEmpty()) {
        QList<QWidget *> rows;
        QPointer<ChatListViewState> state(m_state);
        for (int i = 0; i < people.size(); ++i) {
            const QJsonObject p = people.at(i);
            auto *row = new QWidget;
            auto *h = new QHBoxLayout(row);
            h->setContentsMargins(14, 10, 14, 10);
            h->setSpacing(12);
            const QString name = asText(p.value(QLatin1String("name")));
            h->addWidget(InitialAvatar::forUser(p, name, 44, row));
            auto *texts = new QVBoxLayout;
            texts->setSpacing(3);
            auto *n = new OneLineText(name, kit::font(15, 800), pal.text, row);
            n->setAttribute(Qt::WA_TransparentForMouseEvents);
            texts->addWidget(n);
            const QString level = asText(p.value(QLatin1String("level")));
            if (!level.isEmpty()) {
                auto *pill = new StatPill(level, std::nullopt, {}, row);
                pill->setAttribute(Qt::WA_TransparentForMouseEvents);
                texts->addWidget(pill, 0, Qt::AlignLeading);
            }
            h->addLayout(texts, 1);
            auto *send = new RoundIconButton(QStringLiteral("send"), pal.onAccent, true, chatText(QStringLiteral("chat_send")),
                                             {}, row, 38);
            // The send button is only a picture here: presses pass through it so that the whole
            // row reacts through PressScale.
            send->setAttribute(Qt::WA_TransparentForMouseEvents);
            h->addWidget(send);
            // openPerson() looks the index up in shownPeople() again. It fits because sync() leads
            // to new rows here when the state reports a change.
            auto *tap = new PressScale(row, [state, i] {
                if (state)
                    startDetached(state->openPerson(i));
            });
            tap->setObjectName(QStringLiteral("personRow"));
            rows << tap;
        }
        // The divider starts where the texts do: a margin of 14, an avatar of 44 and a gap of 12
        // make 70.
        col->addWidget(new RowCard(rows, 70, block));
    }
    return block;
}
