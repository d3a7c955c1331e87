#pragma once

#include "ui/kit/app_bar.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>

class AppButton;
class QLineEdit;

// The body account_delete is sent with: the confirmation word trimmed, and the password as typed
// (an account with a password) or the e-mail address trimmed (one without).
QJsonObject accountDeleteBody(const QString &identity, const QString &confirm, bool withPassword);

// What stays on the device of an account that was deleted: the local answers and progress, and
// its Outbox items and pending grades by their owner tag. Other owners' items stay.
void wipeDeletedAccount(qint64 userId);

class DeleteAccountPageState : public QObject {
    Q_OBJECT
public:
    explicit DeleteAccountPageState(QWidget *page);
    bool busy() const { return m_busy; }
    // Sends the deletion; on success wipes the account's data on the device, signs out without
    // sending the queue and returns to the first route.
    QCoro::Task<void> submit(QString identity, QString confirm);

Q_SIGNALS:
    void changed();

private:
    QPointer<QWidget> m_page;
    bool m_busy = false;
};

// Deletes the signed-in account after the password (or, without one, the e-mail address) and
// the word "DELETE"; the button works only online.
class DeleteAccountPage : public TitledPage {
    Q_OBJECT
public:
    explicit DeleteAccountPage(QWidget *parent = nullptr);
    DeleteAccountPageState *state() const { return m_state; }
    QLineEdit *identityField() const { return m_identity; }
    QLineEdit *confirmField() const { return m_confirm; }
    AppButton *submitButton() const { return m_submit; }

private:
    void followState();
    DeleteAccountPageState *m_state;
    QLineEdit *m_identity = nullptr;
    QLineEdit *m_confirm = nullptr;
    AppButton *m_submit = nullptr;
};
