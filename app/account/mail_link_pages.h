#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QWidget>

class AppBar;
class QAction;
class QLineEdit;

// The two pages opened by the links of the account mails. Their tokens are sent to the server and
// nowhere else: never shown, logged, reported or put into a page's name.

// The page behind the confirmation link: confirms the address once when it is created.
class VerifyEmailPageState : public QObject {
    Q_OBJECT
public:
    explicit VerifyEmailPageState(QString token, QObject *parent = nullptr);
    // What the link carried; for the server only.
    QString token() const { return m_token; }

    bool loading = true;
    bool failed = false;
    // Confirmed before this link was opened.
    bool already = false;
    // The server could not be reached: the link may be fine, the page offers to try again.
    bool offline = false;
    // The address for a new link, as typed.
    QString email;
    bool sending = false;
    bool sent = false;

    QCoro::Task<void> verify();
    // Asks for a new link for the typed address (trimmed); an address of another form is ignored.
    QCoro::Task<void> resendEmail();

Q_SIGNALS:
    void changed();
    void toastRequested(const QString &text, bool error);

private:
    QString m_token;
};

class VerifyEmailPage : public QWidget {
    Q_OBJECT
public:
    explicit VerifyEmailPage(QString token, QWidget *parent = nullptr);
    VerifyEmailPageState *state() const { return m_state; }

private:
    void rebuild();

    VerifyEmailPageState *m_state;
    AppBar *m_bar = nullptr;
    QWidget *m_body = nullptr;
    QLineEdit *m_email = nullptr;
    QString m_tracedOutcome;
};

// The page behind the password-reset link: a new password for the account of the token.
class ResetPasswordPageState : public QObject {
    Q_OBJECT
public:
    explicit ResetPasswordPageState(QString token, QObject *parent = nullptr);
    ~ResetPasswordPageState() override;
    // What the link carried; for the server only.
    QString token() const { return m_token; }

    // As typed: blanks count and are sent.
    QString password;
    bool busy = false;
    bool showPassword = false;
    bool done = false;
    // Empty: none.
    QString error;

    QCoro::Task<void> submit();
    void setShowPassword(bool show);

Q_SIGNALS:
    void changed();

private:
    QString m_token;
};

class ResetPasswordPage : public QWidget {
    Q_OBJECT
public:
    explicit ResetPasswordPage(QString token, QWidget *parent = nullptr);
    ~ResetPasswordPage() override;
    ResetPasswordPageState *state() const { return m_state; }

private:
    void rebuild();

    ResetPasswordPageState *m_state;
    AppBar *m_bar = nullptr;
    QWidget *m_body = nullptr;
    QLineEdit *m_password = nullptr;
    QAction *m_eye = nullptr;
};
