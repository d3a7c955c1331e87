#pragma once

// The pages of the account part of the app, for the menus, links and tour that open them.
#include "account/customize_profile_page.h"
#include "account/notifications_page.h"
#include "account/settings_page.h"
#include "account/support_ticket_page.h"
#include "account/support_tickets_page.h"
