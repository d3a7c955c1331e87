#pragma once

#include <QCoroTask>
#include <QWidget>

class AppState;

// The layer above the navigator on which the tour's offer and step cards float.
class TourHost : public QWidget {
    Q_OBJECT
public:
    TourHost(QWidget *navigator, QWidget *parent);
};

// Offers the tour when no tour is showing and the user has not seen it; never fails.
QCoro::Task<void> offerTourIfNeeded(AppState &state);
