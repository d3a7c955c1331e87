#pragma once

// Small pieces the word-game panels share.

#include <QLayout>
#include <QMouseEvent>
#include <QScrollArea>
#include <QWidget>
#include <functional>

namespace games {

// A row that runs its action when tapped anywhere on it.
class TapRow : public QWidget {
public:
    explicit TapRow(std::function<void()> onTap, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

// Puts next in the place of the body a screen part shows: the old body leaves the layout and the
// screen at once and is deleted later (a tap on it may be what asked for the change).
inline void replaceBody(QLayout *layout, QWidget *&body, QWidget *next)
{
    if (body) {
        layout->removeWidget(body);
        body->hide();
        body->deleteLater();
    }
    body = next;
    if (next)
        layout->addWidget(next);
}

// A scrolling body that lets the game backdrop behind it show through.
inline QScrollArea *seeThrough(QScrollArea *scroll)
{
    scroll->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    if (QWidget *content = scroll->widget())
        content->setAutoFillBackground(false);
    scroll->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;}"));
    return scroll;
}

} // namespace games
