#include "duels/duo_partner_card.h"

DuoPartnerCard::DuoPartnerCard(QList<QJsonObject>, QList<QJsonObject>, std::function<void()>, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("duoPartnerCard"));
}
