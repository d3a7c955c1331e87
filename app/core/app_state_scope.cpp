// The screens' way to the app state; kept apart so the state itself needs no widget headers.
#include "core/app_state.h"

#include <QWidget>

AppState &appStateOf(QWidget *widget, std::function<void()> onChange)
{
    AppState &state = AppState::instance();
    if (widget && onChange)
        QObject::connect(&state, &AppState::changed, widget, std::move(onChange));
    return state;
}
