#pragma once

// The teacher screens' test set-up: the fake server with the client pointed at it, a signed-in
// user of a role, a fake clock and a shown page stack that the screens are pushed on.

#include "api/api_client.h"
#include "api/api_test_util.h"
#include "state/app_state.h"
#include "support/fake_api_server.h"
#include "support/fixtures/teacher_routes.h"
#include "support/test_env.h"
#include "ui/kit/overlays.h"
#include "ui/ui_language.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

namespace teachertest {

using Reply = qvtest::FakeApiServer::Reply;

inline QJsonObject courseMap(int id, const QString &status = QStringLiteral("active"), QJsonObject extra = {})
{
    return qvtest::teacherCourse(id, status, extra);
}

inline Reply myCourses(const QJsonArray &courses) { return Reply::ok(qvtest::teacherCoursesAnswer(courses)); }

struct TeacherEnv {
    explicit TeacherEnv(const QString &role = QStringLiteral("teacher"), const QString &lang = QStringLiteral("en"))
    {
        AppState::resetInstance();
        setUiLanguageCode(lang);
        QGuiApplication::setLayoutDirection(lang == QLatin1String("fa") ? Qt::RightToLeft : Qt::LeftToRight);
        api.server.setDefault(Reply::ok());
        installKitToastPresenter();
        signIn(role);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        stack = new PageStack;
        layout->addWidget(stack);
        window.resize(900, 1000);
        window.show();
    }
    ~TeacherEnv()
    {
        for (ModalOverlay *o : ModalOverlay::openOn(&window))
            o->finish();
        while (stack->count() > 0) {
            QWidget *w = stack->widget(0);
            stack->removeWidget(w);
            delete w;
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        setUiLanguageCode(QStringLiteral("fa"));
        AppState::resetInstance();
    }
    void signIn(const QString &role)
    {
        ApiClient::instance().setToken(QStringLiteral("tok"));
        AppState::instance().setUserAndNotify(QJsonObject {{QStringLiteral("id"), 7}, {QStringLiteral("role"), role},
            {QStringLiteral("name"), QStringLiteral("Frau Weber")}});
    }
    template <typename Page>
    Page *push(Page *page)
    {
        stack->push(page);
        return page;
    }
    // Every request of the teacher screens the server saw: my_courses, a course_ action, or any
    // carrying teacher_id.
    int teacherRequests() const
    {
        int n = 0;
        for (const auto &r : api.server.requests())
            if (r.query.hasQueryItem(QStringLiteral("teacher_id")) || r.action.startsWith(QLatin1String("course"))
                || r.action == QLatin1String("my_courses"))
                ++n;
        return n;
    }

    apitest::Fixture api;
    qvtest::FakeClock clock {QDateTime(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC)};
    QWidget window;
    PageStack *stack = nullptr;
};

// Clicks the centre of a widget.
inline void click(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// The text of the toast shown on the window, or empty.
QString toastText(QWidget *window);

} // namespace teachertest
