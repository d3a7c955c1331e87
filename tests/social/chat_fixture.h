#pragma once

// Shared by the chat tests: the fake server, a signed-in learner (id 5), a fake clock, the fake
// platform (player and recorder), the fake lifecycle, a page stack in a shown window, and builders
// of messages and conversations.

#include "api/api_test_util.h"
#include "core/app_lifecycle.h"
#include "state/app_state.h"
#include "core/detached_task.h"
#include "ui/kit/error_views.h"
#include "core/ui_language_state.h"
#include "social/chat_list_view.h"
#include "social/chat_page_state.h"
#include "social/social_pages.h"
#include "support/fake_plugins.h"
#include "support/fixtures/chat_routes.h"
#include "support/qv_test.h"
#include "support/test_env.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/ui_language.h"

#include <QJsonArray>
#include <QPointer>
#include <QTest>
#include <QWidget>

namespace chattest {

using apitest::Reply;
using Request = qvtest::FakeApiServer::Request;

// A local time written as the server writes it (Iran time, no zone).
inline QString serverTime(const QDateTime &local) { return qvtest::chatServerTime(local); }

inline QDateTime localAt(int y, int m, int d, int h = 12, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min), Qt::LocalTime);
}

inline QJsonObject message(int id, int from, const QString &body, const QJsonValue &createdAt = QJsonValue::Null,
                           const QJsonValue &editedAt = QJsonValue::Undefined)
{
    return qvtest::chatMessage(id, from, body, createdAt, editedAt);
}

inline QJsonObject threadAnswer(const QJsonArray &messages, const QJsonObject &other = {{"id", 9}, {"name", "Reza"}},
                          const QJsonValue &lock = QJsonValue::Undefined)
{
    QJsonObject t{{"messages", messages}};
    if (!other.isEmpty())
        t.insert("other", other);
    if (!lock.isUndefined())
        t.insert("match_lock", lock);
    return t;
}

inline QString withoutZwnj(QString s) { return s.remove(QChar(0x200C)); }

struct ChatFixture : apitest::Fixture {
    explicit ChatFixture(const QString &ui = QStringLiteral("en"), const QJsonObject &extraUser = {})
    {
        AppState::resetInstance();
        AppLifecycle::instance().setState(AppLifecycle::State::resumed);
        ApiClient::instance().setToken(QStringLiteral("tok"));
        QJsonObject user{{"id", 5}, {"name", "Sara"}, {"level", "A1"}, {"learn_lang", "de"}};
        for (auto it = extraUser.begin(); it != extraUser.end(); ++it)
            user.insert(it.key(), it.value());
        AppState::instance().setUserAndNotify(user);
        setUiLanguageCode(ui);
        installKitToastPresenter();
        server.on("chat_messages", [this](const Request &) { return Reply::ok(current); });
        server.on("chat_typing", Reply::ok());
        stack.resize(800, 900);
        stack.show();
    }
    ~ChatFixture()
    {
        while (stack.canPop())
            stack.pop();
        AppLifecycle::instance().followPlatform();
        AppState::resetInstance();
        setUiLanguageCode(QStringLiteral("en"));
    }
    ChatPage *open(int userId = 9, const QString &name = QStringLiteral("Reza"))
    {
        page = new ChatPage(userId, name);
        stack.push(page);
        return page;
    }
    // Opens the thread on an answer and waits until it is shown.
    ChatPageState *openOn(const QJsonObject &answer, int userId = 9)
    {
        current = answer;
        open(userId);
        if (!QTest::qWaitFor([this] { return st()->loaded() && !st()->loading(); }))
            return nullptr;
        return st();
    }
    void load(bool quiet = true)
    {
        apitest::runVoid(st()->load(quiet));
    }
    ChatPageState *st() const { return page->state(); }
    QString toast() const
    {
        for (Toast *t : stack.window()->findChildren<Toast *>())
            if (!t->isHidden())
                return t->message();
        return QString();
    }
    QList<Request> typing() const { return server.requests("chat_typing"); }

    qvtest::TempSupportDir support;
    qvtest::FakeClock clock{localAt(2026, 3, 10, 12)};
    qvtest::FakePlatform platform;
    PageStack stack{new QWidget};
    QPointer<ChatPage> page;
    QJsonObject current;
};

// The conversation list on a pushed page, its answer from `conversations`.
inline QJsonObject conversation(int id, const QString &name, const QJsonObject &extra = {})
{
    QJsonObject c{{"other", QJsonObject{{"id", id}, {"name", name}}}, {"unread_count", 0}, {"last_message", "Hallo"}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        c.insert(it.key(), it.value());
    return c;
}

struct ListFixture : ChatFixture {
    ListFixture()
    {
        server.on("chat_conversations", [this](const Request &) { return Reply::ok(conversations); });
        server.on("support_tickets", Reply::ok(QJsonArray{}));
        server.on("friends", [this](const Request &) { return Reply::ok(QJsonObject{{"friends", friends}}); });
    }
    ChatListView *openList()
    {
        list = new ChatListView;
        auto *page = new TitledPage(QStringLiteral("list"), list);
        stack.push(page);
        if (!QTest::qWaitFor([this] { return list->state()->conversations().has_value(); }))
            QTest::qFail("the conversations did not load", __FILE__, __LINE__);
        return list;
    }
    ChatListViewState *ls() const { return list->state(); }
    QJsonArray conversations;
    QJsonArray friends;
    QPointer<ChatListView> list;
};

} // namespace chattest
