#pragma once

#include <QJsonObject>
#include <QList>
#include <QWidget>
#include <functional>

// The play hub's card of the cooperative word-spy game, given its open rooms, the games where it
// is the learner's turn and what to run after the card changed something.
class DuoPartnerCard : public QWidget {
    Q_OBJECT
public:
    DuoPartnerCard(QList<QJsonObject> openRooms, QList<QJsonObject> myTurn, std::function<void()> onChanged,
                   QWidget *parent = nullptr);
};
