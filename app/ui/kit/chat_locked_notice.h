#pragma once

#include <QCoroTask>
#include <QWidget>

class AppButton;

// What a guest sees instead of a chat: a lock, a line that chatting needs an account and the
// "Log in" button, which closes the sheet (when it is in one) and opens the guests' sign-in
// prompt (showLoginPrompt). Used by every screen that opens a conversation for a guest.
class ChatLockedNotice : public QWidget {
    Q_OBJECT
public:
    explicit ChatLockedNotice(QWidget *parent = nullptr);
    AppButton *loginButton() const { return m_login; }

Q_SIGNALS:
    void loginChosen();

private:
    AppButton *m_login;
};

// Shows ChatLockedNotice as a bottom sheet over the context's window and completes when it
// closes; "Log in" then shows the sign-in prompt for the context.
QCoro::Task<void> showChatLockedSheet(QWidget *context);
