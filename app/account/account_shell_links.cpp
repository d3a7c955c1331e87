/*
 * Keeps one set of shell callbacks, empty until bound and shared by all callers.
 */
#include "account/account_shell_links.h"

AccountShellLinks &accountShellLinks()
{
    static AccountShellLinks links;
    return links;
}
