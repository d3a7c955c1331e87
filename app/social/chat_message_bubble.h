#pragma once

#include "ui/kit/avatars.h"

#include <QJsonObject>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class ParagraphText;
class QLabel;
class QTimer;

// A chat user's round avatar: the kit's UserAvatar (initial, photo, chosen avatar in its frame or
// the kept legacy picture) that opens the user's profile on a tap.
class InitialAvatar : public UserAvatar {
    Q_OBJECT
public:
    InitialAvatar(QString name, std::optional<QString> photoUrl, int size, std::optional<QString> avatar = std::nullopt,
                  std::optional<QString> frame = std::nullopt, std::optional<qint64> userId = std::nullopt,
                  QWidget *parent = nullptr);
    // From a user record (photo_thumb_url, avatar, frame, user_id or id) with the shown name.
    static InitialAvatar *forUser(const QJsonObject &user, const QString &name, int size, QWidget *parent = nullptr);
};

// One message of a thread: the text laid out in its own script's direction, or the voice note
// player for an audio_url; the time, "edited" or "Sending…" below. Own messages stand at the
// physical right in every UI direction, the other user's at the left. A pending placeholder is
// drawn faint and has no long press.
class ChatMessageBubble : public QWidget {
    Q_OBJECT
public:
    ChatMessageBubble(QJsonObject message, bool mine, std::function<void()> onLongPress, int screenWidth,
                      QWidget *parent = nullptr);
    // The text's line height, a multiple of its size, for Persian and Latin lines alike.
    static constexpr qreal kBodyLineHeight = 1.5;
    // 78 % of the screen width, at least 180 and at most 480.
    static int maxBubbleWidth(int screenWidth);
    // The meta line for a message: "Sending…" or hh:mm, then "edited", joined by " · ".
    static QString metaText(const QJsonObject &message);
    void setScreenWidth(int screenWidth);

    bool isMine() const { return m_mine; }
    bool isPending() const { return m_pending; }
    QJsonObject message() const { return m_message; }
    QWidget *card() const { return m_card; }
    ParagraphText *bodyLabel() const { return m_body; }
    QString meta() const;
    // What a long press (or the context menu key / a right click) does.
    void longPress();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QJsonObject m_message;
    bool m_mine;
    bool m_pending;
    std::function<void()> m_onLongPress;
    QWidget *m_card;
    ParagraphText *m_body = nullptr;
    QLabel *m_meta;
    QTimer *m_hold;
};

// The day label above the first message of a day: a centred pill in the muted colour.
QWidget *makeChatDateLabel(const QDateTime &time, QWidget *parent = nullptr);
