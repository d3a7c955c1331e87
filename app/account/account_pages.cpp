/*
 * Builds the settings and profile customisation pages on a shared base, giving each its title in
 * three languages and an object name.
 */
#include "account/account_pages.h"

#include <QLocale>

SettingsPage::SettingsPage(QWidget *parent)
    : StandInPage("تنظیمات", "Settings", "Einstellungen", parent)
{
    setObjectName(QStringLiteral("settingsPage"));
}

CustomizeProfilePage::CustomizeProfilePage(QWidget *parent)
    : StandInPage("سفارشی‌سازی پروفایل", "Customise profile", "Profil anpassen", parent)
{
    setObjectName(QStringLiteral("customizeProfilePage"));
}
