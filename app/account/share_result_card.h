#pragma once

#include <QString>
#include <QWidget>

// Shares a card with a session's percentage through the system share sheet.
class ShareResultCard : public QWidget {
    Q_OBJECT
public:
    ShareResultCard(const QString &title, int correct, int total, QWidget *parent = nullptr);
};
