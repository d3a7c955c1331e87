#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

// Runs a load once when created and again on reload; shows LoadingView, then the built content,
// or the failed state (OnlineOnlyView for status 0, ErrorView otherwise) with reload as retry.
// A reload that fails after a success keeps the content and shows a thin error line with retry.
// Only the latest run applies its result; a result after the view is gone is dropped.
class LoaderView : public QWidget {
    Q_OBJECT
public:
    enum class Showing { loading, content, onlineOnly, error };
    // A run loads and hands back the step that stores its result.
    using Run = std::function<QCoro::Task<std::function<void()>>()>;
    using Build = std::function<QWidget *(std::function<void()> reload)>;

    // offlineAware: fail at once (status 0) without running while offline with a session token.
    LoaderView(bool offlineAware, Run run, Build build, QWidget *parent = nullptr);

    void reload();
    Showing showing() const { return m_showing; }
    bool hasData() const { return m_hasData; }
    std::exception_ptr error() const { return m_error; }
    QWidget *current() const { return m_current; }
    // The error line over kept content, or null.
    QWidget *staleErrorLine() const { return m_staleLine; }

Q_SIGNALS:
    // A run applied its result: new content, or a failure (kept content with the error line).
    void settled();

private:
    friend QCoro::Task<> loaderRun(QPointer<LoaderView>, int, Run);
    void applySuccess(const std::function<void()> &commit);
    void applyFailure(std::exception_ptr error);
    void rebuild(bool contentChanged = false);

    bool m_offlineAware;
    Run m_run;
    Build m_build;
    int m_runId = 0;
    bool m_hasData = false;
    std::exception_ptr m_error;
    Showing m_showing = Showing::loading;
    QVBoxLayout *m_layout;
    QWidget *m_current = nullptr;
    QWidget *m_staleLine = nullptr;
};

namespace loader_detail {
template <typename T>
QCoro::Task<std::function<void()>> loadInto(std::function<QCoro::Task<T>()> loader, std::shared_ptr<std::optional<T>> slot)
{
    auto value = std::make_shared<T>(co_await loader());
    co_return [slot, value] { *slot = *value; };
}

template <typename T>
LoaderView *makeLoader(bool offlineAware, std::function<QCoro::Task<T>()> loader,
                       std::function<QWidget *(const T &, std::function<void()> reload)> builder, QWidget *parent)
{
    auto slot = std::make_shared<std::optional<T>>();
    LoaderView::Run run = [loader, slot] { return loadInto<T>(loader, slot); };
    LoaderView::Build build = [builder, slot](std::function<void()> reload) { return builder(**slot, reload); };
    return new LoaderView(offlineAware, std::move(run), std::move(build), parent);
}
} // namespace loader_detail

// Runs the loader whatever the connection.
template <typename T>
LoaderView *makeAsyncLoader(std::function<QCoro::Task<T>()> loader,
                            std::function<QWidget *(const T &, std::function<void()> reload)> builder,
                            QWidget *parent = nullptr)
{
    return loader_detail::makeLoader<T>(false, std::move(loader), std::move(builder), parent);
}

// Like makeAsyncLoader, but a signed-in user who is offline gets the online-only view at once.
template <typename T>
LoaderView *makeFutureLoader(std::function<QCoro::Task<T>()> loader,
                             std::function<QWidget *(const T &, std::function<void()> reload)> builder,
                             QWidget *parent = nullptr)
{
    return loader_detail::makeLoader<T>(true, std::move(loader), std::move(builder), parent);
}
