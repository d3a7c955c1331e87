#pragma once

#include "ui/kit/app_bar.h"
#include "core/detached_task.h"

#include <QCoroTask>
#include <QPointer>
#include <exception>
#include <functional>
#include <optional>

// The parts of LoaderPage that do not depend on the loaded type: the app bar, the body slot and
// which view is shown.
class LoaderPageBase : public TitledPage {
    Q_OBJECT
public:
    enum class Showing { loading, value, empty, error };
    Showing showing() const { return m_showing; }
    // True while a load runs.
    bool isLoading() const { return m_running > 0; }
    std::exception_ptr error() const { return m_error; }
    // The widget below the app bar (LoadingView, ErrorView, the empty view or the builder's body).
    QWidget *current() const { return m_current; }

Q_SIGNALS:
    // After every change of what is shown.
    void changed();

protected:
    explicit LoaderPageBase(QString title, QWidget *parent = nullptr);
    virtual bool hasValue() const = 0;
    virtual QWidget *buildValueBody() = 0;
    virtual void retry() = 0;
    void beginLoad();
    void endLoad();
    void setError(std::exception_ptr error);
    void setFinishedEmpty();
    void clearError() { m_error = nullptr; }
    void rebuild();

private:
    Showing m_showing = Showing::loading;
    std::exception_ptr m_error;
    bool m_emptyResult = false;
    int m_running = 0;
    QWidget *m_current = nullptr;
};

// A full page that loads one value through the caller's loader and shows it with the caller's
// builder: LoadingView while the first load runs, ErrorView (with load as retry) when the last
// load failed, else the builder's body. A reload keeps the value on screen until the new one
// replaces it. A loader that yields nothing leaves the value shown, or shows an empty view with a
// retry when there is none yet, so the page never waits forever. A load that ends after the
// page closed changes nothing.
template <typename T>
class LoaderPage : public LoaderPageBase {
public:
    using Loader = std::function<QCoro::Task<std::optional<T>>()>;
    using Reload = std::function<QCoro::Task<void>()>;
    using Builder = std::function<QWidget *(QWidget *context, const T &value, Reload reload)>;

    LoaderPage(QString title, Loader loader, Builder builder, QWidget *parent = nullptr)
        : LoaderPageBase(std::move(title), parent), m_loader(std::move(loader)), m_builder(std::move(builder))
    {
        rebuild();
        retry();
    }

    const std::optional<T> &value() const { return m_value; }

    // Runs the loader; the retry of the error view and the reload handed to the builder.
    QCoro::Task<void> load() { return run(QPointer<LoaderPage>(this), m_loader, ++m_generation); }

protected:
    bool hasValue() const override { return m_value.has_value(); }
    QWidget *buildValueBody() override
    {
        QPointer<LoaderPage> self(this);
        Reload reload = [self]() -> QCoro::Task<void> { return reloadVia(self); };
        return m_builder ? m_builder(this, *m_value, std::move(reload)) : new QWidget;
    }
    void retry() override { fireAndForget(load()); }

private:
    static QCoro::Task<void> reloadVia(QPointer<LoaderPage> self)
    {
        if (self)
            co_await self->load();
    }
    // The task keeps running on its own; the page learns its end through run().
    static void fireAndForget(QCoro::Task<void> task) { startDetached(std::move(task)); }
    static QCoro::Task<void> run(QPointer<LoaderPage> self, Loader loader, int generation)
    {
        if (!self)
            co_return;
        self->clearError();
        self->beginLoad();
        std::optional<T> result;
        std::exception_ptr failure;
        try {
            if (loader)
                result = co_await loader();
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self)
            co_return;
        // A newer load owns the page now; this one only ends its count.
        if (generation != self->m_generation) {
            self->endLoad();
            co_return;
        }
        if (failure)
            self->setError(failure);
        else if (result)
            self->m_value = std::move(result);
        else
            self->setFinishedEmpty();
        self->endLoad();
    }

    Loader m_loader;
    Builder m_builder;
    std::optional<T> m_value;
    int m_generation = 0;
};
