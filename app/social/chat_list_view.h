#pragma once

#include "core/clock.h"
#include "ui/kit/elements.h"
#include "ui/kit/look_changes.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <exception>
#include <functional>
#include <optional>

class PullToRefresh;
class QLabel;
class QStackedLayout;
class QTimer;
class QVBoxLayout;
class QVariantAnimation;

// The conversations of the signed-in user: reloaded quietly every 10 s for as long as the list
// exists (a tick during a load is skipped), filtered by chip and search, grouped into pinned,
// today, this week and earlier, with a people search (350 ms after the last key, from 2 trimmed
// characters; an answer to an older search is dropped). Row actions call the server and then
// reload; nothing changes beforehand.
class ChatListViewState : public QObject {
    Q_OBJECT
public:
    static constexpr int kRefreshMs = 10000;
    static constexpr int kSearchDelayMs = 350;
    enum class Section { pinned, today, week, earlier };

    explicit ChatListViewState(QWidget *view);
    ~ChatListViewState() override;

    const std::optional<QList<QJsonObject>> &conversations() const { return m_conversations; }
    std::exception_ptr error() const { return m_error; }
    bool loading() const { return m_loading; }
    QString query() const { return m_query; }
    QString filter() const { return m_filter; }
    const std::optional<QList<QJsonObject>> &people() const { return m_people; }
    bool searching() const { return m_searching; }
    int searchNumber() const { return m_searchNumber; }
    QTimer *refreshTimer() const { return m_refresh; }
    QTimer *debounceTimer() const { return m_debounce; }

    void setFilter(const QString &filter);
    // The conversations that pass the filter and the search, in the server's order.
    QList<QJsonObject> filtered() const;
    int unreadTotal() const;
    // The filtered conversations of one section (pinned by pinned_at text, the rest in order).
    QList<QJsonObject> section(Section s) const;
    // All four sections at once, indexed by Section.
    QList<QList<QJsonObject>> sections() const;
    static QList<QList<QJsonObject>> sectionsOf(const QList<QJsonObject> &conversations);
    // Whether a conversation passes the filter and the search.
    bool passes(const QJsonObject &conversation) const;
    static Section sectionOf(const QJsonObject &conversation, const QDateTime &now);
    // The people results without anyone already listed among the filtered conversations.
    QList<QJsonObject> shownPeople() const;
    // The list's own texts, by the UI language.
    static QString localText(const char *fa, const char *en, const char *de);

    QCoro::Task<void> load(bool quiet = false);
    void onSearchChanged(const QString &text);
    QCoro::Task<void> searchPeople(QString query);
    QCoro::Task<void> openConversation(QJsonObject conversation);
    QCoro::Task<void> showRowMenu(QJsonObject conversation);
    QCoro::Task<void> confirmDelete(QJsonObject conversation);
    QCoro::Task<void> setPref(QJsonObject conversation, std::optional<bool> pinned, std::optional<bool> muted);
    QCoro::Task<void> openPerson(int index);
    QCoro::Task<void> openFriendPicker();

    // The sheets and dialogs, replaceable by tests.
    std::function<QCoro::Task<bool>(QString title, QString message)> confirm;
    std::function<QCoro::Task<std::optional<QString>>(bool pinned, bool muted)> pickRowAction;

Q_SIGNALS:
    void changed();

private:
    bool alive(quint64 generation) const;
    QPointer<QWidget> m_view;
    std::optional<QList<QJsonObject>> m_conversations;
    std::exception_ptr m_error;
    bool m_loading = false;
    QString m_query;
    QString m_filter = QStringLiteral("all");
    std::optional<QList<QJsonObject>> m_people;
    bool m_searching = false;
    int m_searchNumber = 0;
    QTimer *m_refresh;
    QTimer *m_debounce;
    bool m_disposed = false;
};

// The list's search field: a fully rounded outline in the strong border colour.
class ChatSearchField : public SearchField {
    Q_OBJECT
public:
    ChatSearchField(std::function<void(const QString &)> onChanged, QString hint, QWidget *parent = nullptr);
    QSize sizeHint() const override { return {SearchField::sizeHint().width(), 48}; }

protected:
    void paintEvent(QPaintEvent *) override;
};

// One conversation: the avatar with the online dot, the name with the match, mute and lock marks
// and the time, then the last message (or "typing…"/"recording…") with the read ticks and the
// unread badge. A swipe either way asks to delete and always springs back.
class ConversationRow : public QWidget {
    Q_OBJECT
public:
    ConversationRow(QJsonObject conversation, std::function<void()> onTap, std::function<void()> onDelete,
                    std::function<void()> onLongPress, QWidget *parent = nullptr);
    QJsonObject conversation() const { return m_conversation; }
    QString swipeKey() const;
    static QString swipeKeyOf(const QJsonObject &conversation);
    // What the second line says (tests).
    QString lineText() const;
    QString timeText() const;
    QString badgeText() const;
    qreal swipeOffset() const { return m_offset; }
    // A horizontal drag ended at this distance: far enough asks to delete; the row slides back.
    void endSwipe(qreal dx);
    static constexpr qreal kSwipeThreshold = 80;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void mousePressEvent(QMouseEvent *) override;
    void mouseMoveEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;

private:
    void place();
    QJsonObject m_conversation;
    std::function<void()> m_onTap, m_onDelete, m_onLongPress;
    QWidget *m_content;
    class ClampedText *m_line = nullptr;
    QLabel *m_time = nullptr;
    QLabel *m_badge = nullptr;
    QTimer *m_hold;
    QVariantAnimation *m_back = nullptr;
    std::optional<QPointF> m_pressAt;
    bool m_dragging = false;
    bool m_held = false;
    qreal m_offset = 0;
};

// The fill and text colour of a filter chip.
struct ChatChipLook {
    QColor fill;
    QColor ink;
    bool operator==(const ChatChipLook &o) const { return fill == o.fill && ink == o.ink; }
};

// A filter chip: the current filter's is filled with the accent, the others light grey (dark
// grey in the dark theme) with muted text. The list builds its chips afresh on every change; the
// fill goes on changing over 160 ms from the look the chip had before (at once with reduced motion).
class ChatFilterChip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kChangeMs = 160;
    static ChatChipLook lookFor(bool selected);
    ChatFilterChip(QString label, bool selected, const LookChanges<ChatChipLook>::Change &change,
                   const LookChanges<ChatChipLook> &changes, std::function<void()> onTap, QWidget *parent = nullptr);
    QString label() const { return m_label; }
    bool isSelected() const { return m_selected; }
    // The colours drawn now, part of the way through a running change.
    ChatChipLook shownLook() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    QString m_label;
    bool m_selected;
    LookChanges<ChatChipLook>::Change m_change;
    const LookChanges<ChatChipLook> *m_changes;
    std::function<void()> m_onTap;
};

// The chats tab: the search, the filter chips, the sections and the people search in a centred
// list (with the offline banner first).
class ChatListView : public QWidget {
    Q_OBJECT
public:
    // Conversations built at a time; "Show more" adds as many again.
    static constexpr int kPageRows = 50;
    explicit ChatListView(QWidget *parent = nullptr);
    ChatListViewState *state() const { return m_state; }
    ChatSearchField *searchField() const { return m_search; }
    PullToRefresh *pullToRefresh() const { return m_pull; }
    QList<ConversationRow *> rows() const;
    int builds() const { return m_builds; }

private:
    void sync();
    void rebuildContent();
    QWidget *sectionBlock(ChatListViewState::Section s, const QList<ConversationRow *> &rows);
    ConversationRow *rowFor(const QJsonObject &conversation);
    QWidget *peopleSection();

    ChatListViewState *m_state;
    QStackedLayout *m_stack;
    QWidget *m_status = nullptr;
    PageList *m_list = nullptr;
    PullToRefresh *m_pull = nullptr;
    ChatSearchField *m_search = nullptr;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_contentLayout = nullptr;
    LookChanges<ChatChipLook> m_chipLooks{ChatFilterChip::kChangeMs, &Clock::monotonicMs};
    // Rows of the last blocks and of conversations not shown now, by conversation: an unchanged
    // conversation's row is shown again instead of built anew.
    QWidget *m_rowPool = nullptr;
    QMultiHash<QString, ConversationRow *> m_pooledRows;
    // The section blocks shown and the conversations they hold.
    QList<QWidget *> m_sectionBlocks;
    QList<QList<ConversationRow *>> m_blockRows;
    QList<QList<QJsonObject>> m_shownSections;
    // How many passing conversations are built, for the filter and search they were paged under.
    int m_rowsShown = kPageRows;
    QString m_pageKey;
    int m_builds = 0;
};
