#pragma once

#include "core/app_enums.h"
#include "core/user_profile.h"
#include "shell/feature_menu.h"
#include "state/tour_seen.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

class AppState;
class QLabel;

// One place the tour shows: a tab of the main shell or a pushed page (exactly one of the two).
// Its title and description are the texts of tour_t_<id> and tour_d_<id>.
struct TourStep {
    QString id;
    QString icon;
    std::optional<LangFeature> gate;
    bool needsSignIn = false;
    std::optional<int> tabIndex;
    PageBuilder page;
};

struct TourState {
    TourPhase phase = TourPhase::offer;
    QList<TourStep> steps;
    // 0-based; equal to the number of steps on the end card.
    int index = 0;

    static TourState offer() { return TourState{}; }
    bool isAtEnd() const { return phase == TourPhase::tour && index >= steps.size(); }
};

// The process-wide tour state: none means no tour layer. Not stored; it starts as none.
class TourStateNotifier : public QObject {
    Q_OBJECT
public:
    static TourStateNotifier &instance();
    const std::optional<TourState> &value() const { return m_value; }
    void set(std::optional<TourState> value);

Q_SIGNALS:
    void changed();

private:
    std::optional<TourState> m_value;
};
TourStateNotifier &tourState();

// The tour's sixteen places, in order.
struct GuidedTour {
    static const QList<TourStep> &steps();
    // The steps a learner of lang sees, signed in or not.
    static QList<TourStep> stepsFor(LearnLang lang, bool signedIn);
};

// Offers the tour when no tour layer is showing and the user has not seen it; never fails.
QCoro::Task<void> offerTourIfNeeded(AppState &state);
// Whether the offer is due: a user is present, the server's record does not say tour_seen and the
// device's preference does not either.
QCoro::Task<bool> tourNeeded(AppState &state);
// Records the seen flag (in the background) and starts the tour on yes, or removes the offer.
void answerTourOffer(AppState &state, bool yes);
// Builds this user's steps and shows the first one (none left: removes the layer).
void startTour(AppState &state);
// Returns to the home route and shows the step's tab or pushes its page.
void goToTourStep(const TourStep &step);
// Moves to a new index; past the last step the end card shows and the app returns home.
void stepTour(int index);
// The home route and the home tab.
void finishTour();
// Removes the tour layer; the page shown stays.
void closeTour();

// The offer: a dimmed backdrop that takes all input and a centred card with yes and no.
class TourOfferCard : public QWidget {
    Q_OBJECT
public:
    explicit TourOfferCard(QWidget *parent = nullptr);
    QWidget *card() const { return m_card; }

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    QWidget *m_card;
};

// The step card of a running tour (or its end card) at the bottom centre of the window. Only the
// card takes input; the host lets taps elsewhere through to the page below.
class TourOverlay : public QWidget {
    Q_OBJECT
public:
    explicit TourOverlay(TourState state, QWidget *parent = nullptr);
    QWidget *card() const { return m_card; }
    // Lays out the card for the overlay's size; answers its rectangle.
    QRect placeCard();
    const TourState &state() const { return m_state; }
    QString counterText() const;

protected:
    void resizeEvent(QResizeEvent *) override;

private:
    TourState m_state;
    QWidget *m_card;
};

// The layer over the navigator on which the offer and step cards float; rebuilt whenever the tour
// state changes.
class TourHost : public QWidget {
    Q_OBJECT
public:
    TourHost(QWidget *navigator, QWidget *parent);
    QWidget *layer() const { return m_layer; }
    // Fits the layer to the window and limits input to the step card.
    void relayout();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuild();
    QPointer<QWidget> m_navigator;
    QWidget *m_layer = nullptr;
};
