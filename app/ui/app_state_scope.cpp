// The screens' way to the app state; kept apart so the state itself needs no widget headers.
#include "shell/app_root.h"
#include "core/app_state.h"

#include <QWidget>

AppState &appStateOf(QWidget *widget, std::function<void()> onChange)
{
    AppState *found = AppStateScope::find(widget);
    AppState &state = found ? *found : AppState::instance();
    if (widget && onChange)
        QObject::connect(&state, &AppState::changed, widget, std::move(onChange));
    return state;
}
