#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>

class AppState;

// The two update notifiers: whether this build is older than the oldest build the server still
// accepts, and the name of a newer version while one exists (the settings page shows its card
// from it). Listeners hear only real changes.
class UpdateNotifier : public QObject {
    Q_OBJECT
public:
    static UpdateNotifier &instance();

    bool updateRequired() const { return m_required; }
    void setUpdateRequired(bool required);
    std::optional<QString> updateAvailable() const { return m_available; }
    void setUpdateAvailable(const std::optional<QString> &name);
    // Back to the start values without notifying (tests).
    void reset();

Q_SIGNALS:
    void updateRequiredChanged(bool required);
    void updateAvailableChanged();

private:
    UpdateNotifier() = default;
    bool m_required = false;
    std::optional<QString> m_available;
};

// Preference keys of the update check and of the list of what is new.
namespace updatekeys {
inline QString minCode() { return QStringLiteral("qv_upd_min_code"); }
inline QString notifiedCode() { return QStringLiteral("qv_upd_notified_code"); }
inline QString skippedCode() { return QStringLiteral("qv_upd_skipped_code"); }
inline QString whatsNewSeenCode() { return QStringLiteral("qv_whatsnew_seen_code"); }
} // namespace updatekeys

// Asks the server for the newest and the oldest allowed build and tells the user: the blocking
// dialog, the desktop notice and the update sheet. Every failure ends it silently; a stored
// oldest allowed build still blocks an outdated build without a connection.
QCoro::Task<void> checkForUpdate();

// The bottom sheet offering a newer version: true when postponed with "later", false after the
// download button, none when closed otherwise.
QCoro::Task<std::optional<bool>> showUpdateSheet(QWidget *context, QString versionName);

// The dialog that blocks an outdated build; at most one is open. It closes again when the server
// lowers its limit below this build.
QCoro::Task<void> showUpdateRequired();
bool updateRequiredDialogOpen();

// After an update: the lines of what is new since the build last seen, newest first.
QCoro::Task<void> showWhatsNew(AppState &state);
// The lines of every entry whose build code c has seen < c <= build, newest first; each entry in
// the language code, else in English. Keys that are no integers are ignored.
QStringList whatsNewLines(const QJsonObject &entries, int seen, int build, const QString &langCode);
// The file read by showWhatsNew (assets/whats_new.json unless a test points elsewhere).
QString whatsNewFile();
void setWhatsNewFile(const QString &path);

// The product's download page: the site address followed by "/download".
QString downloadPageAddress();
// Opens the download page in the browser; false when the address is not a web address or the
// browser could not be started.
QCoro::Task<bool> openDownloadPage();
QString updateButtonLabel(QWidget *context);

// The download page for the installed version: the site address, "/download?n=", the version
// name in query-component form (a space as "+") and "&v=" with the build number.
QString updatePageAddress(const QString &versionName, int buildCode);
// Opens updatePageAddress of this build in the browser; the outcome is not reported.
QCoro::Task<void> openUpdatePage();

// The settings page's notice of a newer version: nothing while updateAvailable holds none, else
// a card with the version and the download button, followed by a gap. Follows the notifier.
class UpdateNoticeCard : public QWidget {
    Q_OBJECT
public:
    explicit UpdateNoticeCard(QWidget *parent = nullptr);
    // The version shown, or none while the card is empty.
    std::optional<QString> shownVersion() const { return m_shown; }

private:
    void rebuild();
    QWidget *m_card = nullptr;
    std::optional<QString> m_shown;
};
