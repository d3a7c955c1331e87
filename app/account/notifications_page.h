#pragma once

#include "ui/kit/app_bar.h"

#include <QCoroTask>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <optional>

class QVBoxLayout;

// A notification template: [title, body] in Persian, English and German, with `{name}`
// placeholders that all three share.
struct NotificationTemplate {
    QPair<QString, QString> fa, en, de;
    const QPair<QString, QString> &forLang(const QString &lang) const;
};
// The built-in templates by `tkey`, in the order the server's keys were introduced.
const QList<QPair<QString, NotificationTemplate>> &notificationTemplateRows();
const QHash<QString, NotificationTemplate> &notificationTemplates();

// A template parameter as text in an interface language (fa, en or de): an object with a "fa"
// entry gives its entry for the language (else "fa"), a number its digits (Persian ones for fa,
// as the digit setting allows), null nothing, anything else its text.
QString formatTemplateParam(const QJsonValue &value, const QString &lang);
// Title and body of a notification in an interface language (an overlay language counts as en):
// filled from its template when `tkey` names one, else the server's own pair.
QPair<QString, QString> notificationTexts(const QJsonObject &notification, const QString &lang);
// The interface language code notificationTexts takes for the current interface.
QString notificationLang();
// "2025-03-07  09:05" (outside Tehran in en and de), "1403/12/17  09:05" in the Persian calendar
// (fa, or anyone in Tehran), in Persian digits for fa; the time as written, not converted. An
// unparseable value comes back as it came.
QString formatNotificationTime(const QJsonValue &createdAt, const QString &lang, const QString &timeZone);
QString formatNotificationTime(const QJsonValue &createdAt);
// The icon of a notification type (the bell for unknown types).
QString notificationIcon(const QString &type);
// `ref_id` as an integer: a number or numeric text, anything else (a number no int holds too) 0.
int notificationRefId(const QJsonObject &notification);

// The page a tapped notification opens (the app's routes install it; without it nothing opens).
using NotificationPageMaker = std::function<QWidget *(QWidget *context, const QString &type, int refId)>;
void setNotificationPageMaker(NotificationPageMaker maker);

class NotificationsPageState : public QObject {
    Q_OBJECT
public:
    static constexpr int kPerPage = 10;
    explicit NotificationsPageState(QWidget *page);
    ~NotificationsPageState() override;

    const std::optional<QList<QJsonObject>> &items() const { return m_items; }
    bool fromCache() const { return m_fromCache; }
    std::exception_ptr error() const { return m_error; }
    int pageIndex() const { return m_pageIndex; }
    int pageCount() const;
    QList<QJsonObject> currentItems() const;
    void setPageIndex(int index);

    QCoro::Task<void> load();
    QCoro::Task<void> markAllRead();
    QCoro::Task<void> openNotification(QJsonObject notification);

Q_SIGNALS:
    void changed();

private:
    QWidget *m_page;
    std::optional<QList<QJsonObject>> m_items;
    bool m_fromCache = false;
    std::exception_ptr m_error;
    int m_pageIndex = 0;
    quint64 m_sent = 0;
    quint64 m_applied = 0;
};

// The signed-in user's notifications, ten to a page; a tap opens what one is about, the bar's
// action marks all read, and leaving marks them read too.
class NotificationsPage : public TitledPage {
    Q_OBJECT
public:
    explicit NotificationsPage(QWidget *parent = nullptr);
    NotificationsPageState *state() const { return m_state; }
    QWidget *buildRow(const QJsonObject &notification);

private:
    void rebuild();
    NotificationsPageState *m_state;
    QVBoxLayout *m_box;
    QWidget *m_content = nullptr;
};
