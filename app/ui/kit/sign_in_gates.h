#pragma once

#include <QCoroTask>
#include <functional>

class QWidget;

// The sign-in gates that features call before something that needs an account. A learner counts
// as signed in when the app state holds a user and the API client a session token.

// Shows the sign-in page for a screen and completes, once that page has closed, with whether the
// learner is signed in now. Installed by the app shell; until then nobody can sign in (false).
using LoginPagePresenter = std::function<QCoro::Task<bool>(QWidget *context)>;
void setLoginPagePresenter(LoginPagePresenter presenter);

// True at once when signed in; otherwise shows the sign-in page and tells whether it worked.
QCoro::Task<bool> ensureSignedIn(QWidget *context);

// Asks the guest to log in ("Not now", "Log in", "Sign up"); either sign-in choice opens the
// sign-in page. With limitReached the prompt says today's free questions are used up. A second
// call while one prompt is showing completes at once.
QCoro::Task<void> showLoginPrompt(QWidget *context, bool limitReached = false);

// True when the learner may go on: signed in, or chose to continue as a guest; false when the
// dialog was dismissed or the sign-in did not happen.
QCoro::Task<bool> askGuestOrLogin(QWidget *context);

// Whether a login prompt is open (tests).
bool loginPromptShowing();
