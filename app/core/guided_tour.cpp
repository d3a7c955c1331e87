/*
 * The tour host starts hidden, and offering the tour completes at once.
 */
#include "core/guided_tour.h"

TourHost::TourHost(QWidget *, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tourHost"));
    hide();
}

QCoro::Task<void> offerTourIfNeeded(AppState &) { co_return; }
