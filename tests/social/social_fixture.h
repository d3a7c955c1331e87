#pragma once

// The speaking-partner screens' fixture: the API client on a fake server, a shown window with a
// page stack whose toasts and dialogs can be read, and a signed-in learner on request.

#include "state/outbox.h"
#include "core/detached_task.h"
#include "core/app_lifecycle.h"
#include "state/app_state.h"
#include "db/sync_fixture.h"
#include "shell/app_theme.h"
#include "support/fake_plugins.h"
#include "ui/kit/future_loader.h"
#include "ui/kit/overlays.h"
#include "ui/ui_language.h"

#include <QJsonArray>
#include <QTest>
#include <QJsonObject>
#include <QVBoxLayout>
#include <QWidget>

namespace socialtest {

using Reply = qvtest::FakeApiServer::Reply;

struct SocialFixture : synctest::ServerDb {
    explicit SocialFixture(const QString &lang = QStringLiteral("en"))
    {
        AppState::resetInstance();
        Outbox::resetInstance();
        AppLifecycle::instance().setState(AppLifecycle::State::resumed);
        setUiLanguageCode(lang);
        installKitToastPresenter();
        // The app's theme as the app root sets it, so screenshots show the real colours.
        const AppTheme theme = buildAppTheme();
        window.setPalette(theme.palette);
        window.setAutoFillBackground(true);
        window.setStyleSheet(theme.styleSheet);
        window.resize(760, 820);
        window.setLayoutDirection(lang == QLatin1String("fa") ? Qt::RightToLeft : Qt::LeftToRight);
        layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        stack = new PageStack(new QWidget, &window);
        layout->addWidget(stack);
        window.show();
    }
    ~SocialFixture()
    {
        for (ModalOverlay *o : ModalOverlay::openOn(&window))
            o->finish();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Outbox::resetInstance();
        AppState::resetInstance();
        setUiLanguageCode(QStringLiteral("en"));
    }
    void signIn(qint64 id = 7, const QString &level = QStringLiteral("A1"))
    {
        ApiClient::instance().setToken(QStringLiteral("tok"));
        AppState::instance().setUserAndNotify(
            QJsonObject { { "id", id }, { "level", level }, { "learn_lang", "de" }, { "role", "student" } });
    }
    // Pushes a page on the stack and waits until its first load has applied.
    template <typename P> P *open(P *page)
    {
        stack->push(page);
        if (!QTest::qWaitFor([page] { return page->loader()->showing() != LoaderView::Showing::loading; }, 5000))
            QTest::qFail("the page's first load did not apply", __FILE__, __LINE__);
        return page;
    }
    ModalOverlay *overlay() const
    {
        QList<ModalOverlay *> open;
        // Not found in time: the caller sees no overlay.
        (void)QTest::qWaitFor([&] { return !(open = ModalOverlay::openOn(const_cast<QWidget *>(&window))).isEmpty(); }, 5000);
        return open.isEmpty() ? nullptr : open.first();
    }
    // Presses the named button of the topmost dialog.
    bool press(const QString &name)
    {
        ModalOverlay *top = overlay();
        QWidget *button = top ? top->findChild<QWidget *>(name) : nullptr;
        if (!button)
            return false;
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        return true;
    }
    // The widgets of that name that a user sees in the window.
    template <typename W = QWidget> QList<W *> all(const QString &name) const
    {
        QList<W *> out;
        for (W *w : window.findChildren<W *>(name))
            if (w->isVisibleTo(&window))
                out << w;
        return out;
    }
    QStringList toasts(bool errorsOnly = false) const
    {
        QStringList out;
        for (Toast *t : window.findChildren<Toast *>())
            if (!errorsOnly || t->isError())
                out << t->message();
        return out;
    }
    qvtest::FakePlatform platform;
    QWidget window;
    QVBoxLayout *layout = nullptr;
    PageStack *stack = nullptr;
};

} // namespace socialtest
