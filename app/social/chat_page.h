#pragma once

#include "ui/kit/app_bar.h"

#include <QJsonObject>
#include <QList>
#include <QString>

class ChatMessageBubble;
class ChatPageState;
class IconButton;
class QLabel;
class QPlainTextEdit;
class QScrollArea;
class QVBoxLayout;
class RoundIconButton;

// One conversation with another user: the app bar with the partner's avatar and the options menu,
// the thread newest at the bottom (built lazily, older messages as they scroll into view), and the
// input bar (match lock, blocked, recording or the composer).
class ChatPage : public TitledPage {
    Q_OBJECT
public:
    ChatPage(int otherUserId, QString otherName = QString(), QWidget *parent = nullptr);
    ~ChatPage() override;
    int otherUserId() const { return m_otherUserId; }
    QString otherName() const { return m_otherName; }
    ChatPageState *state() const { return m_state; }

    static constexpr int kMaxBodyWidth = 760;
    static constexpr int kBatch = 40;

    // What tests and the walk read and press.
    QPlainTextEdit *composer() const { return m_edit; }
    RoundIconButton *actionButton() const { return m_action; }
    QList<ChatMessageBubble *> bubbles() const;
    // Entries of the thread built so far (newest first built).
    int builtItems() const { return m_built; }
    QScrollArea *threadScroll() const { return m_scroll; }
    int threadBuilds() const { return m_threadBuilds; }
    void openMenu();

protected:
    void resizeEvent(QResizeEvent *) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void sync();
    void showBody();
    void rebuildThread();
    void buildOlder();
    QWidget *buildItem(int index);
    void rebuildBar();
    void syncComposer();
    QString threadKey() const;
    QString barKey() const;

    int m_otherUserId;
    QString m_otherName;
    ChatPageState *m_state;
    class InitialAvatar *m_avatar = nullptr;
    QWidget *m_bodyHost;
    QVBoxLayout *m_bodyLayout;
    QWidget *m_status = nullptr;
    QWidget *m_thread = nullptr;
    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_items = nullptr;
    QLabel *m_empty = nullptr;
    QWidget *m_bar = nullptr;
    QVBoxLayout *m_barLayout = nullptr;
    QWidget *m_barContent = nullptr;
    QWidget *m_composerBox = nullptr;
    QWidget *m_editBanner = nullptr;
    QPlainTextEdit *m_edit = nullptr;
    RoundIconButton *m_action = nullptr;
    QList<QJsonObject> m_shownItems;
    int m_built = 0;
    int m_threadBuilds = 0;
    bool m_stickBottom = true;
    bool m_replacing = false;
    QString m_shownThread;
    QString m_shownBar;
    QString m_shownStatus;
};
