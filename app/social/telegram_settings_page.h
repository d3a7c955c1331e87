#pragma once

#include "ui/kit/app_bar.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <exception>
#include <optional>

class AppButton;
class QLineEdit;
class QVBoxLayout;

// The state of the Telegram page: the telegram_status record, the last load failure while none
// was loaded, the busy flag and the code being typed. Changes are written into the shown record
// at once and then sent; replies after the page closed or the user changed are dropped.
class TelegramSettingsPageState : public QObject {
    Q_OBJECT
public:
    explicit TelegramSettingsPageState(QWidget *page);

    void initState();
    void dispose();

    const std::optional<QJsonObject> &status() const { return m_status; }
    std::exception_ptr error() const { return m_error; }
    bool busy() const { return m_busy; }
    QString code() const { return m_code; }
    void setCode(const QString &code);
    QJsonObject prefs() const;
    QJsonObject chat() const;

    QCoro::Task<void> load();
    // busy, one telegram_save; on failure the error and a reload. Answers the answer's data, none
    // on failure or when the answer carries none.
    QCoro::Task<std::optional<QJsonValue>> save(QJsonObject body);
    QCoro::Task<void> setPref(QString key, QJsonValue value);
    QCoro::Task<void> setBotSetting(QString key, QJsonValue value);
    QCoro::Task<void> verifyCode();
    QCoro::Task<void> openBot();
    QCoro::Task<void> sendTest();
    QCoro::Task<void> disconnect();
    QCoro::Task<void> pickTime(QString key);

Q_SIGNALS:
    void changed();
    void codeChanged();

private:
    bool shown(quint64 generation) const;
    void setBusy(bool busy);
    QPointer<QWidget> m_page;
    bool m_disposed = false;
    quint64 m_generation = 0;
    std::optional<QJsonObject> m_status;
    std::exception_ptr m_error;
    bool m_busy = false;
    QString m_code;
};

// The Telegram page of the More page: linking by the bot's code, then what the bot sends.
class TelegramSettingsPage : public TitledPage {
    Q_OBJECT
public:
    explicit TelegramSettingsPage(QWidget *parent = nullptr);
    ~TelegramSettingsPage() override;
    TelegramSettingsPageState *state() const { return m_state; }

private:
    void rebuild();
    void refreshVerify();
    QWidget *buildLinkingSteps();
    QList<QWidget *> buildLinked();
    TelegramSettingsPageState *m_state;
    QVBoxLayout *m_col;
    QWidget *m_content = nullptr;
    QPointer<QLineEdit> m_codeField;
    QPointer<AppButton> m_verify;
};
