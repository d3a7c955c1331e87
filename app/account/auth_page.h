#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QWidget>
#include <optional>

class ApiError;
class AuthLinkButton;
class IconButton;
class QAction;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class UiLanguagePicker;

// The steps of the sign-in screen, in order. (register is a keyword.)
enum class AuthMode { email, login, registerMode, forgot, checkEmail };

// The sign-in form's state and its requests: the e-mail check, sign-in, registration, the reset
// mail, the verification resend and the browser sign-in. Results of a request apply only while the
// form still exists. The password lives here only while the form does and is never logged or
// reported.
class AuthPageState : public QObject {
    Q_OBJECT
public:
    explicit AuthPageState(QObject *parent = nullptr);
    ~AuthPageState() override;

    AuthMode mode = AuthMode::email;
    // The three inputs as typed; the page keeps them in step with its fields both ways.
    QString name;
    QString email;
    QString password;
    bool busy = false;
    bool passwordHidden = true;
    bool waitingForBrowser = false;
    // Empty: none.
    QString errorText;
    QString errorCode;
    // The data of the last server error; after a resend only the two send counters.
    std::optional<QJsonObject> errorDetails;
    QString notice;
    // The typo suggestion may be shown (set on the first focus loss of the e-mail field or a
    // check; never reset).
    bool typoCheckArmed = false;
    // The trimmed address the user chose to keep despite a suggestion.
    std::optional<QString> keptEmail;

    // The address as sent: trimmed and lower-cased. The trimmed address as typed is what the form
    // shows and compares with keptEmail.
    QString normalizedEmail() const { return email.trimmed().toLower(); }
    QString trimmedEmail() const { return email.trimmed(); }
    // The suggestion to show for the typed address, once the check is armed and unless kept.
    std::optional<QString> visibleTypoSuggestion() const;

    // Moves to a step and clears errorText, errorCode, errorDetails and notice.
    void setMode(AuthMode m);
    // Back to the e-mail step with the password cleared.
    void changeEmail();
    void armTypoCheck();
    // The typo card: take the suggestion into the address, or keep the address as typed.
    void useSuggestion();
    void keepEmail();
    void setPasswordHidden(bool hidden);

    QCoro::Task<void> submit();
    QCoro::Task<void> checkEmail(QString normalizedEmail);
    QCoro::Task<void> resendVerification();
    QCoro::Task<void> signInViaBrowser();

    // The header of a step: logo, title and subtitle.
    QWidget *buildHeader(AuthMode m) const;
    static QString headerTitle(AuthMode m);
    static QString headerSubtitle(AuthMode m);

    // The screen's own texts in the UI language (an overlay language reads the English one).
    static QString continueText();
    static QString changeText();
    static QString cancelText();
    static QString browserButtonText();
    static QString browserNotice();
    static QString browserFailedText();

Q_SIGNALS:
    void changed();

private:
    void clearMessages();
    void takeApiError(const ApiError &error, bool withDetails);
    void takeOtherFailure(const std::exception_ptr &error);
    void emitChanged() { Q_EMIT changed(); }
};

// The sign-in screen's content: the header, the language picker and one step of the form, in one
// scrolling column at most 440 wide. Always starts empty in the e-mail step.
class AuthPage : public QWidget {
    Q_OBJECT
public:
    explicit AuthPage(QWidget *parent = nullptr);
    ~AuthPage() override;
    AuthPageState *state() const { return m_state; }
    UiLanguagePicker *picker() const { return m_picker; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuild();
    void rebuildForm();
    void rebuildCheckEmail();
    void rebuildUnderCard();
    QWidget *errorPanel();
    void syncField(QLineEdit *field, const QString &text);

    AuthPageState *m_state;
    UiLanguagePicker *m_picker = nullptr;
    QLabel *m_languageLabel = nullptr;
    QWidget *m_headerSlot = nullptr;
    QWidget *m_formCard = nullptr;
    QWidget *m_chipSlot = nullptr;
    QWidget *m_chipTypoSlot = nullptr;
    QWidget *m_emailTypoSlot = nullptr;
    QWidget *m_restSlot = nullptr;
    QWidget *m_checkSlot = nullptr;
    QWidget *m_underSlot = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_email = nullptr;
    QLineEdit *m_password = nullptr;
    QAction *m_eye = nullptr;
    QString m_headerKey;
    std::optional<AuthMode> m_tracedMode;
};

// The sign-in page of the "/login" route and of ensureSignedIn: the form with a close button over
// its top corner. Whenever the app state changes while a user is signed in, the page closes itself
// once the current frame is done.
class LoginPage : public QWidget {
    Q_OBJECT
public:
    explicit LoginPage(QWidget *parent = nullptr);
    ~LoginPage() override;
    AuthPage *form() const { return m_form; }
    IconButton *closeButton() const { return m_close; }

protected:
    void resizeEvent(QResizeEvent *) override;
    void showEvent(QShowEvent *) override;
    void changeEvent(QEvent *) override;

private:
    void closeWhenSignedIn();
    void placeCloseButton();
    void closePage();

    AuthPage *m_form = nullptr;
    IconButton *m_close = nullptr;
    bool m_closing = false;
};

// Pushes LoginPage on the app's navigator and completes when it closes: true when a user is signed
// in by then. This is the presenter behind ensureSignedIn.
QCoro::Task<bool> showSignInPage(QWidget *context);
