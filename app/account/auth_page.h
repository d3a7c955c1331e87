#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

enum class AuthMode { email, login, registerMode, forgot, checkEmail };

// The sign-in form's state and actions: e-mail check, sign-in, registration, reset mail,
// verification resend and the browser sign-in.
class AuthPageState : public QObject {
    Q_OBJECT
public:
    explicit AuthPageState(QObject *parent = nullptr);

    AuthMode mode = AuthMode::email;
    QString email;
    QString password;
    QString name;
    bool busy = false;
    QString errorText;
    QString errorCode;
    QJsonObject errorDetails;
    QString notice;
    bool typoSuggestion = false;
    QString keptAddress;
    bool browserWaiting = false;

    void setMode(AuthMode m);
    // The address emailTypoFix proposes for the typed e-mail, or "".
    QString suggestedAddress() const;
    // The user keeps the address as typed (no more suggestion for it).
    void keepAddress();
    // The user takes the suggested address.
    void acceptSuggestion();

    QCoro::Task<void> submit();
    QCoro::Task<void> checkEmail();
    QCoro::Task<void> resendVerification();
    QCoro::Task<void> signInViaBrowser();
    void cancelBrowser();

    static QString browserNotice();
    static QString browserFailedText();
    static QString cancelText();

Q_SIGNALS:
    void changed();
    // A sign-in went through (the app state holds the user).
    void signedIn();

private:
    void clearMessages();
    void showApiError(const std::exception_ptr &error, bool withDetails);
    void emitChanged() { Q_EMIT changed(); }
};

// The sign-in and registration form.
class AuthPage : public QWidget {
    Q_OBJECT
public:
    explicit AuthPage(QWidget *parent = nullptr);
    AuthPageState *state() const { return m_state; }

Q_SIGNALS:
    void signedIn();

private:
    void rebuild();
    void readFields();

    AuthPageState *m_state = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_subtitle = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_email = nullptr;
    QLineEdit *m_password = nullptr;
    QLabel *m_error = nullptr;
    QLabel *m_notice = nullptr;
    QPushButton *m_submit = nullptr;
    QPushButton *m_suggest = nullptr;
    QPushButton *m_keep = nullptr;
    QPushButton *m_switchMode = nullptr;
    QPushButton *m_forgot = nullptr;
    QPushButton *m_resend = nullptr;
    QPushButton *m_browser = nullptr;
    QPushButton *m_cancel = nullptr;
};

// The sign-in screen: language chooser, header and the form. The "/login" route opens it; it
// closes itself (when it was pushed) once the user is signed in.
class SignInScreen : public QWidget {
    Q_OBJECT
public:
    explicit SignInScreen(QWidget *parent = nullptr);
    AuthPage *form() const { return m_form; }

Q_SIGNALS:
    void signedIn();

protected:
    void changeEvent(QEvent *event) override;

private:
    AuthPage *m_form = nullptr;
    QPushButton *m_back = nullptr;
};

// Pushes the sign-in screen on the app's navigator and completes when it closes: true when a
// user is signed in by then. This is what the sign-in gate of the shared controls presents.
QCoro::Task<bool> showSignInPage(QWidget *context);
