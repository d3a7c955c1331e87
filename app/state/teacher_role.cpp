/*
 * Reads role and id from AppState on each call, testing isSignedIn() before user() is
 * dereferenced.
 */
#include "state/teacher_role.h"

#include "state/app_state.h"

bool isTeacher()
{
    const AppState &app = AppState::instance();
    return app.isSignedIn() && app.user()->role() == QLatin1String("teacher");
}

qint64 currentUserId()
{
    const AppState &app = AppState::instance();
    return app.isSignedIn() ? app.user()->id() : 0;
}
