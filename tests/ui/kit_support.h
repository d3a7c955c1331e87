#pragma once

// Shared by the kit's widget tests: a shown window to host overlays, a way to find what is on
// screen, and waiting for tasks without hanging on a failure.

#include "api/api_client.h"
#include "support/test_env.h"
#include "state/app_state.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"

#include <QCoroTask>
#include <QLabel>
#include <QTest>
#include <QWidget>
#include <exception>
#include <memory>

namespace kittest {

// A started task whose end a test can wait for (a task that throws still ends).
struct Running {
    std::shared_ptr<bool> done = std::make_shared<bool>(false);
    bool wait(int ms = 5000) const { return QTest::qWaitFor([d = done] { return *d; }, ms); }
};

template <typename T, typename Out>
Running start(QCoro::Task<T> task, Out *out)
{
    Running r;
    auto wrap = [](QCoro::Task<T> t, Out *o, std::shared_ptr<bool> done) -> QCoro::Task<void> {
        try {
            *o = co_await t;
        } catch (...) {
        }
        *done = true;
    };
    wrap(std::move(task), out, r.done);
    return r;
}

inline Running startVoid(QCoro::Task<void> task)
{
    Running r;
    auto wrap = [](QCoro::Task<void> t, std::shared_ptr<bool> done) -> QCoro::Task<void> {
        try {
            co_await t;
        } catch (...) {
        }
        *done = true;
    };
    wrap(std::move(task), r.done);
    return r;
}

// A window for dialogs and toasts, with app state, client and language put back afterwards.
class Host {
public:
    explicit Host(QSize size = QSize(900, 700), const QString &lang = QStringLiteral("en"))
    {
        AppState::resetInstance();
        ApiClient::instance().setToken(std::nullopt);
        applyUiLanguageCode(lang);
        UiLanguageState::instance().setLatinDigits(false);
        setThemeBrightness(ThemeBrightness::dark);
        installKitToastPresenter();
        window = std::make_unique<QWidget>();
        window->resize(size);
        window->show();
        exposed = QTest::qWaitForWindowExposed(window.get());
    }
    ~Host()
    {
        window.reset();
        ApiClient::instance().setToken(std::nullopt);
        AppState::resetInstance();
        applyUiLanguageCode(QStringLiteral("fa"));
    }
    QWidget *w() const { return window.get(); }
    ModalOverlay *overlay() const
    {
        const auto open = ModalOverlay::openOn(window.get());
        return open.isEmpty() ? nullptr : open.first();
    }
    QList<Toast *> toasts() const
    {
        QList<Toast *> out;
        for (Toast *t : window->findChildren<Toast *>(QString(), Qt::FindDirectChildrenOnly))
            if (t->isVisible())
                out << t;
        return out;
    }
    qvtest::TempSupportDir support;
    std::unique_ptr<QWidget> window;
    bool exposed = false;
};

template <typename W>
W *child(QWidget *root, const QString &name)
{
    return root ? root->findChild<W *>(name) : nullptr;
}

inline void click(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QRect(QPoint(), w->size()).center());
}

inline QString noZwnj(QString s) { return s.remove(QChar(0x200C)); }

} // namespace kittest
