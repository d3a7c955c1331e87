#pragma once

#include <QWidget>
#include <exception>
#include <functional>

class LoadingSkeleton;

// What a screen shows while it cannot work without the server.
class OnlineOnlyView : public QWidget {
    Q_OBJECT
public:
    explicit OnlineOnlyView(std::function<void()> onRetry, QWidget *parent = nullptr);
};

// The failed state of a load: offline → OnlineOnlyView, 401 → the sign-in panel, anything
// else → the error panel with a retry button when there is onRetry.
class ErrorView : public QWidget {
    Q_OBJECT
public:
    enum class Shown { onlineOnly, signIn, failure };
    ErrorView(std::exception_ptr error, std::function<void()> onRetry, QWidget *parent = nullptr);
    Shown shown() const { return m_shown; }
    static Shown shownFor(const std::exception_ptr &error);

private:
    Shown m_shown;
};

// The waiting state: a shimmering placeholder; the message is only for assistive technology.
class LoadingView : public QWidget {
    Q_OBJECT
public:
    explicit LoadingView(QString message = {}, QWidget *parent = nullptr);
    LoadingSkeleton *skeleton() const { return m_skeleton; }

private:
    LoadingSkeleton *m_skeleton;
};
