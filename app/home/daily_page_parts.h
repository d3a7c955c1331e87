#pragma once

#include <QWidget>
#include <exception>
#include <functional>

class QVBoxLayout;

// What the daily pages share: a body slot below the app bar whose view is swapped as the state
// changes, and the reading of a failed load.

// True for an ApiError with status 0 (the server out of reach).
bool dailyIsOffline(const std::exception_ptr &error);

// The body of a daily page: one view at a time, centred, scrolling, at most maxWidth wide.
class DailyPageBody : public QWidget {
    Q_OBJECT
public:
    explicit DailyPageBody(QWidget *parent = nullptr);
    // Shows the view (the previous one goes); a full-size view (loading, error) fills the body.
    void show(QWidget *view, int maxWidth, bool fill = false);
    QWidget *view() const { return m_view; }
    // The error view (OnlineOnlyView for status 0) or, without data, the loading view; false when
    // the page has data to show itself. shown is set to "offline", "error" or "loading".
    bool showLoadState(const std::exception_ptr &error, bool hasData, std::function<void()> retry, QString &shown);

private:
    QVBoxLayout *m_box;
    QWidget *m_view = nullptr;
    QWidget *m_holder = nullptr;
};

