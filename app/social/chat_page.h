#pragma once

#include "ui/kit/app_bar.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <vector>

class ChatMessageBubble;
class ChatPageState;
class IconButton;
class QLabel;
class QPlainTextEdit;
class QScrollArea;
class QVBoxLayout;
class RoundIconButton;

// One conversation with another user: the app bar with the partner's avatar and the options menu,
// the thread newest at the bottom (only the entries in view and a screen around them are built; the
// others are built as they scroll near and freed when far away), and the input bar (match lock,
// blocked, recording or the composer).
class ChatPage : public TitledPage {
    Q_OBJECT
public:
    ChatPage(int otherUserId, QString otherName = QString(), QWidget *parent = nullptr);
    ~ChatPage() override;
    int otherUserId() const { return m_otherUserId; }
    QString otherName() const { return m_otherName; }
    ChatPageState *state() const { return m_state; }

    static constexpr int kMaxBodyWidth = 760;

    // What tests and the walk read and press.
    QPlainTextEdit *composer() const { return m_edit; }
    RoundIconButton *actionButton() const { return m_action; }
    QList<ChatMessageBubble *> bubbles() const;
    // Entries of the thread built now (those in view and about a screen around them).
    int builtItems() const;
    // Whether the entry at this index of the thread (0 the oldest) is built.
    bool isBuilt(int index) const;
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
    // Builds what comes near the view, frees what went far, and places the entries.
    void placeThread();
    void placeThreadOnce();
    QWidget *buildItem(int index);
    QWidget *reusedItem(int index);
    bool startsDay(int index) const;
    int estimatedHeight() const;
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
    QWidget *m_content = nullptr;
    QWidget *m_header = nullptr;
    QLabel *m_empty = nullptr;
    QWidget *m_bar = nullptr;
    QVBoxLayout *m_barLayout = nullptr;
    QWidget *m_barContent = nullptr;
    QWidget *m_composerBox = nullptr;
    QWidget *m_editBanner = nullptr;
    QPlainTextEdit *m_edit = nullptr;
    RoundIconButton *m_action = nullptr;
    QList<QJsonObject> m_shownItems;
    // Per entry: its widget when built, its height at the placed width (-1 not measured) and its top.
    std::vector<QWidget *> m_itemWidgets;
    std::vector<int> m_heights;
    std::vector<int> m_tops;
    // The entries of the list before a refresh, by message id: an unchanged one is used again.
    struct Spare {
        QWidget *widget;
        int height;
        int width; // the column's width the height was measured at
        QJsonObject record;
        bool dated;
    };
    QMultiHash<QString, Spare> m_spares;
    int m_placedWidth = -1;
    int m_contentHeight = 0;
    bool m_placing = false;
    bool m_placeAgain = false;
    int m_threadBuilds = 0;
    bool m_stickBottom = true;
    bool m_replacing = false;
    QString m_shownThread;
    QString m_shownBar;
    QString m_shownStatus;
};
