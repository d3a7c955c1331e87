#pragma once

#include <QWidget>

// The home's invitation to link the Telegram bot. Until the Telegram link lands it is an empty
// card of its final name.
class TelegramBanner : public QWidget {
    Q_OBJECT
public:
    explicit TelegramBanner(QWidget *parent = nullptr);
};
