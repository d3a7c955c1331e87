#pragma once

#include "core/user_profile.h"

#include <QCoroTask>
#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>

class AppButton;
class PageList;
class QVBoxLayout;

// Opens an address in the browser; an address that is not a web link, or a browser that does not
// start, ends it without a word.
void openExternalLink(const QString &address);
// The site's address followed by a path ("/terms").
QString siteAddress(const QString &path);
// The invitation link of a user: the site, "/register?ref=" and the id (0 for a guest).
QString inviteLink(const std::optional<UserProfile> &user);
// The sync row's title for a number of answers waiting and the last good sync, and its subtitle: with
// nothing waiting and no sync yet the title says so alone, as "saved and synced" would not be true.
QString syncRowTitle(int pending, const std::optional<QDateTime> &lastOk);
QString syncRowSubtitle(int pending, const std::optional<QDateTime> &lastOk);
// Hour and minute, each two digits ("09:05").
QString syncTimeText(const QDateTime &time);

// The profile and settings page: who the user is, the personal pages, the sync state, the
// settings cards, the daily goal, the invitation, the account card and rows, privacy and about.
// It is the body of a titled page and follows the app state: the parts that show the user, the
// sync and the goal are rebuilt on every change, the whole page when the language changes.
class SettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit SettingsPage(QWidget *parent = nullptr);

    // Pushes a page on the navigator of this page.
    void openPage(QWidget *page);
    // Signs out; with answers that cannot be sent, asks first. Ends on the first route.
    QCoro::Task<void> signOut();
    // Sends a new daily goal and reloads the user record; the same goal sends nothing.
    QCoro::Task<void> setDailyGoal(int goal);
    // Puts the invitation link on the clipboard.
    void copyInviteLink();

    bool goalBusy() const { return m_goalBusy; }
    // The object names of the page's items, top to bottom (tests and the tour read them).
    QStringList itemNames() const;
    PageList *list() const { return m_list; }

private:
    void build();
    void refresh();
    void followState();
    QWidget *buildHeader();
    QWidget *buildSyncGroup();
    QWidget *buildGoalCard();
    QWidget *buildInviteCard();
    QWidget *buildFooter();

    struct Slot;
    PageList *m_list = nullptr;
    QList<QWidget *> m_items;
    QWidget *m_headerSlot = nullptr;
    QWidget *m_syncSlot = nullptr;
    QWidget *m_goalSlot = nullptr;
    QWidget *m_inviteSlot = nullptr;
    QString m_lang;
    bool m_latinDigits = false;
    bool m_goalBusy = false;
};
