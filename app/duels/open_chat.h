#pragma once

#include <QCoroTask>
#include <QString>

class QWidget;

// The one way the duels, the friends list and the profile open a conversation: a signed-in
// learner gets ChatPage for the user pushed over the context's screen (completes when it closes);
// a guest gets the chat-locked sheet instead.
QCoro::Task<void> openChatWith(QWidget *context, int userId, QString name);
