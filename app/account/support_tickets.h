#pragma once

#include "core/support_answer_order.h"

#include <QColor>
#include <QJsonObject>
#include <QString>
#include <exception>
#include <functional>

class QObject;
class QStackedLayout;
class QTimer;
class QVBoxLayout;
class QWidget;

// The records of support, used as the server sends them: a ticket (`id`, `subject`, `status`,
// `last_message`, `last_message_is_image`, optional `user_wrote` and `messages`) and a message
// (`id`, `sender_role`, `body`, `image_url`, `audio_url`, `edited_at`).
using SupportTicket = QJsonObject;
using SupportMessage = QJsonObject;

// "open", "answered" or "closed"; any other value counts as "open".
QString ticketStatusOf(const SupportTicket &ticket);
// Answered, and the user has not written since: `user_wrote` when it is a bool, else no message
// of `messages` is from the user; false without either.
bool isAwaitingUserReply(const SupportTicket &ticket);
// The state's own text (closed, answered, or open for anything else).
QString ticketStatusText(const QString &status);
// The waiting text when the ticket waits for the user, else the state's text.
QString ticketStatusLabel(const SupportTicket &ticket);
// lock (closed), mark_chat_read (answered), schedule (anything else).
QString ticketStatusIcon(const QString &status);
// The icon of a list row: the unread-chat mark while the ticket waits for the user.
QString ticketRowIcon(const SupportTicket &ticket);
// Orange while the ticket waits for the user, else the state's colour.
QColor ticketChipColor(const SupportTicket &ticket);
// The latest message; a picture adds the picture label before it.
QString ticketPreviewText(const SupportTicket &ticket);
// A value of a record as text: null and missing as empty, other values as their text form.
QString supportText(const QJsonObject &record, const char *key);

// Deletes the widgets of a box once the current event is handled (a tap inside one of them).
void supportClearBox(QVBoxLayout *box);
// A text field's height for a number of its lines.
int supportLinesHeight(const QWidget *edit, int lines);
// The interface language, its overlay and the digit setting as one text: pages that show
// only interface texts rebuild when it changes, not at every change of the language state.
QString supportUiKey();
// The look of the support pages' multi-line fields, matching the app's one-line fields.
QString supportFieldStyle();

// A running timer of the owner that calls tick every interval (a state's quiet refresh).
QTimer *startSupportRefresh(QObject *owner, int intervalMs, std::function<void()> tick);
// Runs rebuild whenever supportUiKey() changes, for as long as context lives.
void followSupportUiKey(QObject *context, std::function<void()> rebuild);
// Takes a widget off the stack and deletes it later; the pointer is cleared. Nothing without one.
void supportDropFromStack(QStackedLayout *stack, QWidget *&widget);
// The error view (with retry) after a failure, the loading view while nothing is loaded, shown
// on the stack in place of the status view before; else that view goes. True when one is shown.
bool supportShowStatus(QStackedLayout *stack, QWidget *&status, std::exception_ptr error, bool loaded,
    std::function<void()> retry);
