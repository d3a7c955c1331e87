#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class AppButton;
class QAbstractButton;
class QLabel;
class QLineEdit;

// What the account card does: the name save, the password change and the photo change, with one
// busy flag for both buttons and the upload flag of the photo.
class AccountPageState : public QObject {
    Q_OBJECT
public:
    using PhotoChanger = std::function<QCoro::Task<void>(QPointer<QWidget> context)>;
    // The photo routine (changeProfilePhoto unless a test replaces it); none restores it.
    static void setPhotoChanger(PhotoChanger changer);

    explicit AccountPageState(QWidget *card);

    bool busy() const { return m_busy; }
    bool uploading() const { return m_uploading; }

    // Checks the trimmed name on the device (two characters, Latin letters), then sends it and
    // takes the answer as the user record.
    QCoro::Task<void> saveName(QString typed);
    // Sends both passwords as typed; true when the server took them.
    QCoro::Task<bool> changePassword(QString current, QString next);
    // Runs the photo routine while the upload flag is set; a tap meanwhile does nothing.
    QCoro::Task<void> changePhoto();

Q_SIGNALS:
    void changed();

private:
    void setBusy(bool busy);
    QPointer<QWidget> m_card;
    bool m_busy = false;
    bool m_uploading = false;
};

// The account card of the settings page: the avatar with the photo change and the public-profile
// link, the display name, and the password change for accounts that have one. Without a user
// record it shows nothing. Given none, it follows the app state's user.
class AccountPage : public QWidget {
    Q_OBJECT
public:
    explicit AccountPage(std::optional<QJsonObject> user = std::nullopt, QWidget *parent = nullptr);

    AccountPageState *state() const { return m_state; }
    QLineEdit *nameField() const { return m_name; }
    QLineEdit *currentPasswordField() const { return m_current; }
    QLineEdit *newPasswordField() const { return m_new; }

private:
    std::optional<QJsonObject> record() const;
    void rebuild();
    void followState();

    std::optional<QJsonObject> m_given;
    AccountPageState *m_state;
    QWidget *m_body = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_current = nullptr;
    QLineEdit *m_new = nullptr;
    bool m_nameFilled = false;
};
