#pragma once

#include <QString>
#include <QWidget>
#include <functional>

// What the account screens reach of the app shell, which sits on the floor above them: the shell
// binds these at start-up. Unbound, a page builder gives none and an action does nothing.
struct AccountShellLinks {
    // The "more" page.
    std::function<QWidget *()> morePage;
    // Replays the guided tour from its first step.
    std::function<void()> startTour;
    // The notice of a newer version that heads the settings page (it follows the update notifier).
    std::function<QWidget *()> updateNoticeCard;
    // Opens the download page for the installed version in the browser.
    std::function<void()> openUpdatePage;
    // The installed version and build ("1.4.0+57").
    std::function<QString()> appVersionText;
};
AccountShellLinks &accountShellLinks();
