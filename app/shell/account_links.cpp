/*
 * Fills the shared link record with functions that create pages or start actions only when called;
 * the two widget factories pass no parent, so ownership is left to the caller.
 */
#include "shell/account_links.h"

#include "account/account_pages.h"
#include "shell/app_update.h"
#include "shell/boot.h"
#include "shell/guided_tour.h"
#include "shell/more_page.h"
#include "state/app_state.h"

void bindAccountShellLinks()
{
    AccountShellLinks &links = accountShellLinks();
    links.morePage = []() -> QWidget * { return new MorePage; };
    links.startTour = [] { startTour(readAppState()); };
    links.updateNoticeCard = []() -> QWidget * { return new UpdateNoticeCard; };
    links.openUpdatePage = [] { auto open = openUpdatePage(); };
    links.appVersionText = [] { return appVersionText; };
}
