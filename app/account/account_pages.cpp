#include "account/account_pages.h"

#include <QLocale>

SettingsPage::SettingsPage(QWidget *parent)
    : StandInPage("تنظیمات", "Settings", "Einstellungen", parent)
{
    setObjectName(QStringLiteral("settingsPage"));
}

NotificationsPage::NotificationsPage(QWidget *parent)
    : StandInPage("اعلان‌ها", "Notifications", "Benachrichtigungen", parent)
{
    setObjectName(QStringLiteral("notificationsPage"));
}

CustomizeProfilePage::CustomizeProfilePage(QWidget *parent)
    : StandInPage("سفارشی‌سازی پروفایل", "Customise profile", "Profil anpassen", parent)
{
    setObjectName(QStringLiteral("customizeProfilePage"));
}
