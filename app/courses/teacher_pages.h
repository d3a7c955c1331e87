#pragma once

#include <QJsonObject>

class QWidget;

// One teacher of the list: avatar, name and rating, language, bio, course count and the channels
// they name; a tap opens the profile.
QWidget *teacherListCard(const QJsonObject &teacher, QWidget *context);
// The chips of a profile's social channels that give an address, in display order; none when
// no channel does.
QWidget *teacherSocialChips(const QJsonObject &teacher, QWidget *context);
