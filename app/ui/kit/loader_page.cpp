#include "ui/kit/loader_page.h"

#include "ui/kit/app_button.h"
#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"
#include "ui/texts/text_lookup.h"

#include <QVBoxLayout>

LoaderPageBase::LoaderPageBase(QString title, QWidget *parent) : TitledPage(std::move(title), new QWidget, parent)
{
    auto *col = new QVBoxLayout(body());
    col->setContentsMargins(0, 0, 0, 0);
}

void LoaderPageBase::beginLoad()
{
    ++m_running;
    m_emptyResult = false;
    // The first load (and a retry without a value) shows the loading view; a value stays on screen.
    rebuild();
}

void LoaderPageBase::endLoad()
{
    m_running = qMax(0, m_running - 1);
    rebuild();
}

void LoaderPageBase::setError(std::exception_ptr error) { m_error = std::move(error); }

void LoaderPageBase::setFinishedEmpty() { m_emptyResult = true; }

void LoaderPageBase::rebuild()
{
    Showing next;
    if (m_error)
        next = Showing::error;
    else if (hasValue())
        next = Showing::value;
    else if (m_emptyResult && m_running == 0)
        next = Showing::empty;
    else
        next = Showing::loading;
    // A reload that ends with the same value view still rebuilds it, so the new value shows.
    const bool same = next == m_showing && m_current && next == Showing::loading;
    if (same)
        return;
    if (next == Showing::value && m_showing == Showing::value && m_current && m_running > 0)
        return; // the reload started: the value stays as it is until the new one arrives
    m_showing = next;
    QWidget *view = nullptr;
    switch (next) {
    case Showing::error:
        view = new ErrorView(m_error, [this] { retry(); });
        break;
    case Showing::value:
        view = buildValueBody();
        break;
    case Showing::empty:
        view = makeEmptyStateCard(QStringLiteral("inbox"), std::nullopt,
                                  uiText("چیزی برای نمایش نیست", "Nothing to show", "Nichts anzuzeigen"),
                                  uiText("هنوز چیزی اینجا نیست.", "There is nothing here yet.",
                                         "Hier ist noch nichts."),
                                  new AppButton(textFor(QStringLiteral("retry")), [this] { retry(); },
                                                BtnKind::secondary));
        break;
    case Showing::loading:
        view = new LoadingView;
        break;
    }
    view->setObjectName(QStringLiteral("loaderPageBody"));
    if (m_current) {
        body()->layout()->removeWidget(m_current);
        m_current->hide();
        m_current->deleteLater();
    }
    m_current = view;
    body()->layout()->addWidget(view);
    Q_EMIT changed();
}
