#pragma once

#include <QString>
#include <QWidget>

class IconView;
class QLabel;

// What the strip under the top bar shows, from the online flag, the number of queued answers and
// whether a visible synchronisation runs.
enum class SyncStripKind { hidden, offline, offlinePending, pendingOne, pending, syncing };
SyncStripKind syncStripKind(bool online, int queued, bool syncing);

// The strip under the shell's top bar. It reads the app state itself; online, a tap anywhere on
// it starts a visible synchronisation; offline it does nothing.
class SyncStrip : public QWidget {
    Q_OBJECT
public:
    explicit SyncStrip(QWidget *parent = nullptr);
    SyncStripKind kind() const { return m_kind; }
    QString text() const;
    QString actionText() const;
    QString iconName() const { return m_icon; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    void refresh();
    SyncStripKind m_kind = SyncStripKind::hidden;
    QString m_icon;
    IconView *m_iconView = nullptr;
    QLabel *m_text = nullptr;
    QLabel *m_action = nullptr;
};
