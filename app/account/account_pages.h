#pragma once

// The pages of the account part of the app, for the menus, links and tour that open them, with
// the sign-in page and the account links the shell installs.
#include "account/account_shell_links.h"
#include "account/auth_page.h"
#include "account/customize_profile_page.h"
#include "account/mail_link_pages.h"
#include "account/notifications_page.h"
#include "account/settings_page.h"
#include "account/support_ticket_page.h"
#include "account/support_tickets_page.h"
