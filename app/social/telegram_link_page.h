#pragma once

#include <QWidget>

// The settings page's card for the Telegram bot link: what the link gives, and a tap that opens
// the Telegram settings.
class TelegramLinkPage : public QWidget {
    Q_OBJECT
public:
    explicit TelegramLinkPage(QWidget *parent = nullptr);
};
