#include "social/social_pages.h"

#include <QLocale>

FriendsPage::FriendsPage(QWidget *parent)
    : StandInPage("دوستان", "Friends", "Freunde", parent)
{
    setObjectName(QStringLiteral("friendsPage"));
}

UserProfilePage::UserProfilePage(int userId, QWidget *parent)
    : StandInPage("پروفایل", "Profile", "Profil", parent), m_userId(userId)
{
    setObjectName(QStringLiteral("userProfilePage"));
    QStringList detail;
    if (const QString part = QString::number(m_userId); !part.isEmpty())
        detail << part;
    setDetail(detail.join(QStringLiteral(" · ")));
}

