#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

// The page behind the verification link of the sign-up mail.
class VerifyEmailPageState : public QObject {
    Q_OBJECT
public:
    explicit VerifyEmailPageState(QString token, QObject *parent = nullptr);

    QString token;
    bool loading = true;
    bool failed = false;
    bool alreadyVerified = false;
    QString email;
    bool resendBusy = false;
    bool resent = false;
    // The last toast text (the page shows it; tests read it).
    QString toast;
    bool toastIsError = false;

    QCoro::Task<void> verify();
    QCoro::Task<void> resendEmail();

Q_SIGNALS:
    void changed();
    void toastRequested(const QString &text, bool error);
};

class VerifyEmailPage : public QWidget {
    Q_OBJECT
public:
    explicit VerifyEmailPage(QString token, QWidget *parent = nullptr);
    VerifyEmailPageState *state() const { return m_state; }

private:
    void rebuild();
    VerifyEmailPageState *m_state;
    QLabel *m_title = nullptr;
    QLabel *m_body = nullptr;
    QLineEdit *m_email = nullptr;
    QPushButton *m_resend = nullptr;
    QPushButton *m_toLogin = nullptr;
};

// The page behind the password-reset link.
class ResetPasswordPageState : public QObject {
    Q_OBJECT
public:
    explicit ResetPasswordPageState(QString token, QObject *parent = nullptr);

    QString token;
    QString password;
    bool busy = false;
    bool done = false;
    QString error;

    QCoro::Task<void> submit();

Q_SIGNALS:
    void changed();
};

class ResetPasswordPage : public QWidget {
    Q_OBJECT
public:
    explicit ResetPasswordPage(QString token, QWidget *parent = nullptr);
    ResetPasswordPageState *state() const { return m_state; }

private:
    void rebuild();
    ResetPasswordPageState *m_state;
    QLineEdit *m_password = nullptr;
    QPushButton *m_show = nullptr;
    QPushButton *m_submit = nullptr;
    QLabel *m_error = nullptr;
    QLabel *m_done = nullptr;
    QPushButton *m_toLogin = nullptr;
};
