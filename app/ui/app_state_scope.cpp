// The screens' way to the app state; kept apart so the state itself needs no widget headers.
#include "ui/app_state_scope.h"

#include "state/app_state.h"

AppStateScope::AppStateScope(AppState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(&state)
{ }

AppState *AppStateScope::find(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *scope = qobject_cast<const AppStateScope *>(w))
            return &scope->state();
    }
    return nullptr;
}

AppState &appStateOf(QWidget *widget, std::function<void()> onChange)
{
    AppState *found = AppStateScope::find(widget);
    AppState &state = found ? *found : AppState::instance();
    if (widget && onChange)
        QObject::connect(&state, &AppState::changed, widget, std::move(onChange));
    return state;
}
