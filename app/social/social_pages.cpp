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

ChatHubPage::ChatHubPage(QWidget *parent)
    : StandInPage("گفتگو", "Chat", "Chat", parent)
{
    setObjectName(QStringLiteral("chatHubPage"));
}

ChatPage::ChatPage(int otherUserId, QString otherName, QWidget *parent)
    : StandInPage("گفتگو", "Chat", "Chat", parent), m_otherUserId(otherUserId), m_otherName(std::move(otherName))
{
    setObjectName(QStringLiteral("chatPage"));
    QStringList detail;
    if (const QString part = QString::number(m_otherUserId); !part.isEmpty())
        detail << part;
    if (const QString part = m_otherName; !part.isEmpty())
        detail << part;
    setDetail(detail.join(QStringLiteral(" · ")));
}

SpeakingPartnerHubPage::SpeakingPartnerHubPage(QWidget *parent)
    : StandInPage("هم‌صحبت", "Speaking partner", "Sprechpartner", parent)
{
    setObjectName(QStringLiteral("speakingPartnerHubPage"));
}

SpeakingPartnerRoomPage::SpeakingPartnerRoomPage(int roomId, QWidget *parent)
    : StandInPage("اتاق هم‌صحبت", "Speaking room", "Sprechraum", parent), m_roomId(roomId)
{
    setObjectName(QStringLiteral("speakingPartnerRoomPage"));
    QStringList detail;
    if (const QString part = QString::number(m_roomId); !part.isEmpty())
        detail << part;
    setDetail(detail.join(QStringLiteral(" · ")));
}

