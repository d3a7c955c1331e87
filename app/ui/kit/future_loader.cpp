/*
 * Takes a view from loading to content or failure and back again on reload. reload() hands out a
 * run id and starts loaderRun(), which awaits the load and passes the outcome to applySuccess() or
 * applyFailure(); both go through rebuild() and then emit settled(). rebuild() alone swaps the
 * child widgets, choosing by m_error, m_hasData and m_showing. The view may be deleted during a
 * load, so the coroutine and the retry callbacks reach it through a QPointer.
 */
#include "ui/kit/future_loader.h"

#include "api/api_client.h"
#include "api/api_error.h"
#include "state/app_state.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/error_views.h"
#include "ui/kit/kit_style.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {
// A thin strip over content that is still shown after a failed reload.
class StaleErrorLine : public QWidget {
public:
    StaleErrorLine(const QString &text, std::function<void()> retry, QWidget *parent) : QWidget(parent)
    {
        const Palette &pal = appPalette();
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(12, 4, 6, 4);
        auto *label = kit::label(text, 12.5, 700, pal.wrong, this);
        label->setWordWrap(true);
        row->addWidget(label, 1);
        auto *button = new AppButton(textFor(QStringLiteral("retry")), std::move(retry), BtnKind::ghost, this);
        button->setSmall(true).setIconName(QStringLiteral("refresh"));
        button->setObjectName(QStringLiteral("retry"));
        row->addWidget(button);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const Palette &pal = appPalette();
        p.setPen(QPen(kit::alpha(pal.wrong, 0.35), 1));
        p.setBrush(pal.wrongTint);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    }
};
} // namespace

QCoro::Task<> loaderRun(QPointer<LoaderView> self, int id, LoaderView::Run run)
{
    // A load asked for one user or learned language never shows under another: when the
    // generation moved on while it ran, its result is dropped and the load runs again.
    const quint64 generation = AppState::instance().generation();
    // The outcome is only held here until the checks below have passed, so a dropped run neither
    // stores its data nor shows its error.
    std::function<void()> commit;
    std::exception_ptr error;
    if (self)
        ++self->m_running;
    try {
        commit = co_await run();
    } catch (...) {
        error = std::current_exception();
    }
    if (self)
        --self->m_running;
    // This comes before the generation check: an outdated run that called reload() would take a
    // new id and push aside the run that replaced it.
    if (!self || self->m_runId != id)
        co_return;
    if (!AppState::instance().isCurrent(generation)) {
        self->reload();
        co_return;
    }
    if (error)
        self->applyFailure(error);
    else
        self->applySuccess(commit);
}

LoaderView::LoaderView(bool offlineAware, Run run, Build build, QWidget *parent)
    : QWidget(parent), m_offlineAware(offlineAware), m_run(std::move(run)), m_build(std::move(build))
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(8);
    // Puts the LoadingView up before the first run. While offline, reload() can fail at once and
    // emit settled() inside this constructor, before anyone can connect to it; showing() tells the
    // state then.
    rebuild();
    reload();
}

void LoaderView::reload()
{
    // Raised first, so a run still under way is outdated even when the offline check below returns
    // without starting a new one.
    const int id = ++m_runId;
    // Clearing the error first makes rebuild() remove the error line over kept content or, with no
    // data yet, turn the failed view back into LoadingView.
    if (m_error) {
        m_error = nullptr;
        rebuild();
    }
    if (m_offlineAware && !kit::isOnline() && ApiClient::instance().hasToken()) {
        applyFailure(std::make_exception_ptr(ApiError(QStringLiteral("offline"), 0)));
        return;
    }
    loaderRun(QPointer<LoaderView>(this), id, m_run);
}

void LoaderView::applySuccess(const std::function<void()> &commit)
{
    // Has to run before rebuild(): for loaders from makeLoader() the builder dereferences the slot
    // that this step fills.
    if (commit)
        commit();
    const bool keep = m_keepContent && m_hasData && m_current && m_showing == Showing::content;
    m_hasData = true;
    m_error = nullptr;
    rebuild(!keep);
    Q_EMIT settled();
}

void LoaderView::applyFailure(std::exception_ptr error)
{
    // m_hasData is left alone, which is how rebuild() knows that earlier content can stay.
    m_error = error;
    rebuild();
    Q_EMIT settled();
}

void LoaderView::rebuild(bool contentChanged)
{
    if (m_staleLine) {
        m_layout->removeWidget(m_staleLine);
        m_staleLine->hide();
        // Deleted later, not here: a click on the line's own retry button leads through reload()
        // to this point, with the button still handling the click.
        m_staleLine->deleteLater();
        m_staleLine = nullptr;
    }
    if (m_hasData && m_current && m_showing == Showing::content && !contentChanged) {
        if (!m_error || m_quietReloads)
            return;
        // The old content stays; only a line over it tells that the refresh failed.
        auto retry = [self = QPointer<LoaderView>(this)] {
            if (self)
                self->reload();
        };
        m_staleLine = new StaleErrorLine(ErrorView::shownFor(m_error) == ErrorView::Shown::onlineOnly
                                             ? textFor(QStringLiteral("online_only_title"))
                                             : textFor(QStringLiteral("error_title")),
                                         retry, this);
        m_layout->insertWidget(0, m_staleLine);
        m_staleLine->show();
        return;
    }
    QWidget *next = nullptr;
    auto reloadFn = [self = QPointer<LoaderView>(this)] {
        if (self)
            self->reload();
    };
    if (m_error && !m_hasData) {
        const bool offline = ErrorView::shownFor(m_error) == ErrorView::Shown::onlineOnly;
        m_showing = offline ? Showing::onlineOnly : Showing::error;
        next = offline ? static_cast<QWidget *>(new OnlineOnlyView(reloadFn)) : new ErrorView(m_error, reloadFn);
    } else if (!m_hasData) {
        // A LoadingView already up is kept. The test of m_current lets the constructor's call
        // through, when m_showing is loading but no widget exists yet.
        if (m_showing == Showing::loading && m_current)
            return;
        m_showing = Showing::loading;
        next = new LoadingView;
    } else {
        m_showing = Showing::content;
        next = m_build(reloadFn);
    }
    if (m_current) {
        m_layout->removeWidget(m_current);
        m_current->hide();
        m_current->deleteLater();
    }
    m_current = next;
    m_layout->addWidget(m_current, 1);
    m_current->show();
}
