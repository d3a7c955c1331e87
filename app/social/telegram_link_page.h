#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

class AppButton;
class QLineEdit;
class QVBoxLayout;

// The state of the settings page's Telegram card: the telegram_status record (kept whole and
// replaced by every reload), the topics of the practice schedules, the code being typed, the busy
// flag of the one writer and the schedule being edited. Replies that come after the card is gone,
// after dispose() or after the user changed are dropped.
class TelegramLinkPageState : public QObject {
    Q_OBJECT
public:
    explicit TelegramLinkPageState(QWidget *card);
    ~TelegramLinkPageState() override;

    // Follows the app's return to the foreground, loads the status and the topics.
    void initState();
    // Stops following the app and drops every later reply.
    void dispose();

    const std::optional<QJsonObject> &status() const { return m_status; }
    // The first load failed and nothing was loaded since: the card offers a retry.
    bool loadFailed() const { return m_loadFailed; }
    const QList<QJsonObject> &categories() const { return m_categories; }
    // The topics' loader has answered (or failed).
    bool categoriesAnswered() const { return m_categoriesAnswered; }
    bool busy() const { return m_busy; }
    QString code() const { return m_code; }
    void setCode(const QString &code);
    const std::optional<QJsonObject> &editedSchedule() const { return m_edited; }
    // Starts or leaves editing (none); changes of the editor replace the map.
    void setEditedSchedule(std::optional<QJsonObject> schedule);
    QJsonObject prefs() const;
    QJsonObject chat() const;

    // One reload per return to the foreground while not linked.
    void onResume();
    QCoro::Task<void> loadStatus();
    // The one writer: busy, one telegram_save, the toast after the server confirmed; on failure
    // the error, a reload and none. An empty answer is true.
    QCoro::Task<std::optional<QJsonValue>> save(QJsonObject body, QString toast = {});
    // The local change on a copy of the status first, then the save of the patch.
    QCoro::Task<void> savePrefs(QJsonObject patch);
    QCoro::Task<void> saveBotSettings(QJsonObject patch);
    QCoro::Task<void> verifyCode();
    QCoro::Task<void> connectOneTap();
    QCoro::Task<void> openBot(bool startFlag);
    QCoro::Task<void> pickTime(QString key, QString label);
    QCoro::Task<void> sendTest();
    QCoro::Task<void> disconnect();
    QCoro::Task<void> saveSchedule();
    QCoro::Task<void> toggleSchedule(QJsonObject schedule);
    QCoro::Task<void> deleteSchedule(QJsonObject schedule);
    QCoro::Task<void> pickScheduleTime();

Q_SIGNALS:
    void changed();
    // The code field's text changed (the field itself is kept, so typing keeps its focus).
    void codeChanged();

private:
    bool shown(quint64 generation) const;
    void setBusy(bool busy);
    QPointer<QWidget> m_card;
    bool m_disposed = false;
    quint64 m_generation = 0;
    std::optional<QJsonObject> m_status;
    bool m_loadFailed = false;
    QList<QJsonObject> m_categories;
    bool m_categoriesAnswered = false;
    QString m_code;
    bool m_busy = false;
    std::optional<QJsonObject> m_edited;
};

// The settings page's card for the Telegram bot: linking in one tap or by the bot's six-digit
// code, then what the bot sends (the master switch, its language and level, its menu, the
// notifications, reminders and reports with their times, the morning question and the scheduled
// practice), a test message and unlinking.
class TelegramLinkPage : public QWidget {
    Q_OBJECT
public:
    explicit TelegramLinkPage(QWidget *parent = nullptr);
    ~TelegramLinkPage() override;
    TelegramLinkPageState *state() const { return m_state; }
    // How many times the card was built (tests).
    int buildCount() const { return m_builds; }

private:
    void rebuild();
    void refreshVerify();
    QWidget *buildLinkingSteps();
    QWidget *buildSettings();
    QWidget *buildScheduleSection();
    QWidget *buildScheduleRow(const QJsonObject &schedule);
    QWidget *buildScheduleEditor(const QJsonObject &schedule);
    TelegramLinkPageState *m_state;
    QVBoxLayout *m_col;
    QWidget *m_body = nullptr;
    QPointer<QLineEdit> m_codeField;
    QPointer<AppButton> m_verify;
    int m_builds = 0;
};
