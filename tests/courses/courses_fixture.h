/*
 * Gives each test a fresh application around the fakes: the constructor resets the shared
 * singletons and builds a window with a page stack, and the destructor resets them again. A page
 * test registers its replies, signs in if it needs to, opens a page and then reads back toasts or
 * audio calls. Waiting is built into open and answerDialog, so tests can act on the result
 * straight away.
 */
#pragma once

// The course screens' fixture: a database on a temporary support folder, the API client on a
// fake server, the fake platform (players, recorder, file opener), a shown window whose toasts
// can be read, and a signed-in learner on request.

#include "db/sync_fixture.h"
#include "state/app_state.h"
#include "state/outbox.h"
#include "support/fake_plugins.h"
#include "ui/kit/future_loader.h"
#include "ui/kit/overlays.h"
#include "ui/ui_language.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVBoxLayout>
#include <QWidget>

namespace coursetest {

using Reply = qvtest::FakeApiServer::Reply;

struct CoursesFixture : synctest::ServerDb {
    explicit CoursesFixture(const QString &lang = QStringLiteral("en"))
    {
        AppState::resetInstance();
        Outbox::resetInstance();
        ApiClient::instance().setToken(std::nullopt);
        setUiLanguageCode(lang);
        installKitToastPresenter();
        window.resize(760, 820);
        layout = new QVBoxLayout(&window);
        stack = new PageStack(new QWidget, &window);
        layout->addWidget(stack);
        window.show();
    }
    ~CoursesFixture()
    {
        // Widgets waiting for deletion go while the singletons still exist, since they may still
        // use them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Outbox::resetInstance();
        AppState::resetInstance();
        setUiLanguageCode(QStringLiteral("en"));
    }
    void signIn(qint64 id = 7, const QString &role = QStringLiteral("student"))
    {
        // The token comes first, so whoever reacts to the new user can already make signed-in
        // requests.
        ApiClient::instance().setToken(QStringLiteral("tok"));
        AppState::instance().setUserAndNotify(
            QJsonObject { { "id", id }, { "level", "A1" }, { "learn_lang", "de" }, { "role", role } });
    }
    template <typename W> W *place(W *w)
    {
        layout->addWidget(w);
        return w;
    }
    // Pushes a page on the stack and waits until its first load has applied.
    template <typename P> P *open(P *page)
    {
        stack->push(page);
        // A page without a loader counts as ready. After 5 seconds the test is marked as failed,
        // but the page is still returned and the caller goes on.
        if (page->loader() && !QTest::qWaitFor([page] { return page->loader()->showing() != LoaderView::Showing::loading; }, 5000))
            QTest::qFail("the page's first load did not apply", __FILE__, __LINE__);
        return page;
    }
    QWidget *top() const { return stack->currentWidget(); }
    // Answers the open confirmation dialog.
    bool answerDialog(bool confirm)
    {
        QList<ModalOverlay *> open;
        // The dialog may open some time after the tap. The result is false when none appears or it
        // has no such button.
        if (!QTest::qWaitFor([&] { return !(open = ModalOverlay::openOn(&window)).isEmpty(); }, 5000))
            return false;
        QWidget *button
            = open.first()->findChild<QWidget *>(confirm ? QStringLiteral("confirm") : QStringLiteral("cancel"));
        if (!button)
            return false;
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        return true;
    }
    QStringList toasts(bool errorsOnly = false) const
    {
        QStringList out;
        for (Toast *t : window.findChildren<Toast *>())
            if (!errorsOnly || t->isError())
                out << t->message();
        return out;
    }
    QStringList errorToasts() const { return toasts(true); }
    QList<qvtest::FakePlatform::PlayerCall> audioCalls(const QString &method) const
    {
        QList<qvtest::FakePlatform::PlayerCall> out;
        for (const auto &c : platform.audioCalls())
            if (c.method == method)
                out << c;
        return out;
    }
    // Declared before the window and so destroyed after it: widgets can still release their
    // players through the platform.
    qvtest::FakePlatform platform;
    QWidget window;
    QVBoxLayout *layout = nullptr;
    PageStack *stack = nullptr;
};

} // namespace coursetest
