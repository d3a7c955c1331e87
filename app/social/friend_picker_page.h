#pragma once

#include "ui/kit/app_bar.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <exception>
#include <optional>

class QVBoxLayout;

// The friends to start a chat with, in the server's order; loads once when it opens.
class FriendPickerPageState : public QObject {
    Q_OBJECT
public:
    explicit FriendPickerPageState(QWidget *page);
    const std::optional<QList<QJsonObject>> &friends() const { return m_friends; }
    std::exception_ptr error() const { return m_error; }
    QCoro::Task<void> load();
    // Puts the thread with the friend in the picker's place on the same stack, so back from the
    // thread leads to the page under the picker.
    void openChat(const QJsonObject &friendMap);

Q_SIGNALS:
    void changed();

private:
    QPointer<QWidget> m_page;
    std::optional<QList<QJsonObject>> m_friends;
    std::exception_ptr m_error;
};

// "Pick a friend": one card per friend; a tap opens the chat with them.
class FriendPickerPage : public TitledPage {
    Q_OBJECT
public:
    explicit FriendPickerPage(QWidget *parent = nullptr);
    FriendPickerPageState *state() const { return m_state; }
    QList<QWidget *> friendCards() const;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void sync();
    FriendPickerPageState *m_state;
    QVBoxLayout *m_layout;
    QWidget *m_shown = nullptr;
};
