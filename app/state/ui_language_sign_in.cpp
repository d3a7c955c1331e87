// The language state's default sign-in check: it asks the server client, which the ground below
// it does not know.
#include "core/ui_language_state.h"

#include "api/api_client.h"

bool UiLanguageState::isSignedIn() const
{
    return m_signedIn ? m_signedIn() : ApiClient::instance().hasToken();
}
