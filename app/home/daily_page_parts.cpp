/*
 * Keeps one view at a time in a page body and turns a load's outcome into that view. showLoadState
 * tries error, then missing data, and passes its choice to show, which swaps out the previous
 * holder.
 */
#include "home/daily_page_parts.h"

#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"

#include <QScrollArea>
#include <QVBoxLayout>

bool dailyIsOffline(const std::exception_ptr &error)
{
    return error && ErrorView::shownFor(error) == ErrorView::Shown::onlineOnly;
}

DailyPageBody::DailyPageBody(QWidget *parent)
    : QWidget(parent)
{
    m_box = new QVBoxLayout(this);
    m_box->setContentsMargins(0, 0, 0, 0);
}

void DailyPageBody::show(QWidget *view, int maxWidth, bool fill)
{
    // A retry button inside the old view can lead here through a reload, so deletion waits for the
    // event loop; hiding keeps the two views from sharing the layout until then.
    if (m_holder) {
        m_holder->hide();
        m_holder->deleteLater();
    }
    m_view = view;
    if (fill) {
        m_holder = view;
    } else {
        // The view keeps its own height at the top; the room below stays empty.
        auto *column = new QWidget;
        auto *col = new QVBoxLayout(column);
        col->setContentsMargins(0, 0, 0, 0);
        col->addWidget(view);
        col->addStretch(1);
        column->setMaximumWidth(maxWidth);
        m_holder = centredScrollColumn(column, 16, 16, 16, 32);
    }
    m_box->addWidget(m_holder);
}

bool DailyPageBody::showLoadState(
    const std::exception_ptr &error, bool hasData, std::function<void()> retry, QString &shown)
{
    // An error wins even when hasData is true. The width 0 passed below goes unused, because fill
    // skips the column branch.
    if (error) {
        shown = dailyIsOffline(error) ? QStringLiteral("offline") : QStringLiteral("error");
        show(new ErrorView(error, std::move(retry)), 0, true);
        return true;
    }
    if (!hasData) {
        shown = QStringLiteral("loading");
        show(new LoadingView, 0, true);
        return true;
    }
    return false;
}
