#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

// Shares the invitation text (share_invite_text with the site's address) through the share
// sheet, with the product name as subject. On this platform the text lands on the clipboard and
// a toast says so while the context is shown; failures are ignored.
QCoro::Task<void> shareInviteLink(QPointer<QWidget> context);

// The same for any text of the duels (a match result), with the product name as subject.
QCoro::Task<void> shareProductText(QPointer<QWidget> context, QString text);
