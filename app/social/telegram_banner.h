#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <optional>

// The banner's state: the telegram_status record (none until it arrives) and whether the
// learner closed the banner. Every failure is silent: the banner then invites to the channel.
class TelegramBannerState : public QObject {
    Q_OBJECT
public:
    // The preference holding the time of the last close, in milliseconds since the epoch.
    static QString dismissedKey() { return QStringLiteral("tg_banner_dismissed"); }
    static constexpr qint64 kDismissWindowMs = 1'209'600'000; // 14 days

    explicit TelegramBannerState(QWidget *banner);

    // Reads the preference and the status, neither waiting for the other.
    void initState();
    void checkDismissed();
    QCoro::Task<void> loadStatus();
    void dismiss();
    QCoro::Task<void> openLink(QUrl link);

    const std::optional<QJsonObject> &status() const { return m_status; }
    bool hidden() const { return m_hidden; }
    // Configured, not linked, with a usable bot user name.
    bool botOffered() const;
    qint64 count() const;
    // The bot's link with "?start=web" while offered, else the channel; none when the setting is unusable.
    std::optional<QUrl> link() const;

Q_SIGNALS:
    void changed();

private:
    bool shown(quint64 generation) const;
    QPointer<QWidget> m_banner;
    quint64 m_generation = 0;
    std::optional<QJsonObject> m_status;
    bool m_hidden = false;
};

// The home's invitation to the Telegram bot, or to the product's channel when no bot can be
// offered; closed, it stays away for 14 days.
class TelegramBanner : public QWidget {
    Q_OBJECT
public:
    explicit TelegramBanner(QWidget *parent = nullptr);
    TelegramBannerState *state() const { return m_state; }

private:
    void rebuild();
    TelegramBannerState *m_state;
    QWidget *m_body = nullptr;
};
