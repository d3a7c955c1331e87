#pragma once

// Small pieces the word-game panels share.

#include "core/detached_task.h"
#include "ui/kit/kit_style.h"
#include "ui/learning/quiz_controls/word_game_look.h"
#include "ui/painters/arcade.h"

#include <QCoroTask>
#include <QLabel>
#include <QLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QPointer>
#include <QTimer>
#include <QMouseEvent>
#include <QScrollArea>
#include <QStyle>
#include <QWidget>
#include <algorithm>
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

// A card with a diagonal gradient, a shadow below and a glossy top edge.
class GradientCard : public QWidget {
public:
    GradientCard(QList<QColor> colours, QColor shadow, qreal radius = 22, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_colours(std::move(colours))
        , m_shadow(std::move(shadow))
        , m_radius(radius)
    {
        if (m_colours.size() < 2)
            m_colours = { QColor(0x3B82F6), QColor(0x1E3A8A) };
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0, 0, 0, -4);
        p.setPen(Qt::NoPen);
        p.setBrush(kit::alpha(m_shadow, 0.9));
        p.drawRoundedRect(box.translated(0, 4), m_radius, m_radius);
        QLinearGradient g(box.topLeft(), box.bottomRight());
        for (int i = 0; i < m_colours.size(); ++i)
            g.setColorAt(qreal(i) / (m_colours.size() - 1), m_colours[i]);
        p.setBrush(g);
        p.drawRoundedRect(box, m_radius, m_radius);
        QLinearGradient gloss(box.topLeft(), QPointF(box.left(), box.top() + box.height() * 0.45));
        gloss.setColorAt(0, QColor(255, 255, 255, 60));
        gloss.setColorAt(1, QColor(255, 255, 255, 0));
        p.setBrush(gloss);
        p.drawRoundedRect(box, m_radius, m_radius);
        if (!m_watermark.isEmpty()) {
            // The mode's icon, large and faint, partly cut off by the card's corner.
            const int side = int(std::min(box.height(), box.width()) * 0.62);
            QPainterPath clip;
            clip.addRoundedRect(box, m_radius, m_radius);
            p.setClipPath(clip);
            p.setOpacity(0.16);
            // At the trailing side, away from the card's icon badge.
            const qreal x = layoutDirection() == Qt::RightToLeft ? box.left() - side * 0.2 : box.right() - side * 0.8;
            const qreal y = m_watermarkTop ? box.top() - side * 0.2 : box.bottom() - side * 0.8;
            p.drawPixmap(QPointF(x, y), gameIconPixmap(m_watermark, Qt::white, side, devicePixelRatioF()));
        }
    }

public:
    // A large faint copy of an icon in the card's trailing corner, at its top or bottom.
    void setWatermark(const QString &icon, bool top)
    {
        m_watermark = icon;
        m_watermarkTop = top;
        setProperty("watermark", icon);
        update();
    }
    QString watermark() const { return m_watermark; }

private:
    QList<QColor> m_colours;
    QColor m_shadow;
    qreal m_radius;
    QString m_watermark;
    bool m_watermarkTop = false;
};


// A one-line label that cuts its text with an ellipsis to the width it gets; text() stays whole.
class ElidedLabel : public QLabel {
public:
    ElidedLabel(const QString &text, qreal size, int weight, const QColor &colour, QWidget *parent = nullptr)
        : QLabel(text, parent)
    {
        setTextFormat(Qt::PlainText);
        setFont(kit::font(size, weight));
        QPalette pal = palette();
        pal.setColor(QPalette::WindowText, colour);
        setPalette(pal);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    // The text as painted at the current width.
    QString shownText() const
    {
        return fontMetrics().elidedText(text(), Qt::ElideRight, std::max(0, contentsRect().width()));
    }
    QSize minimumSizeHint() const override { return QSize(0, QLabel::minimumSizeHint().height()); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setPen(palette().color(foregroundRole()));
        p.setFont(font());
        const Qt::Alignment side = alignment() & Qt::AlignHorizontal_Mask ? alignment() : (Qt::AlignLeading | Qt::AlignVCenter);
        p.drawText(contentsRect(), int(QStyle::visualAlignment(layoutDirection(), side)) | Qt::TextSingleLine, shownText());
    }
};

// A card back as drawn by MascotTile at a size, kept in the pixmap cache: boards draw many.
inline QPixmap mascotTilePixmap(int variant, const QString &language, QSize size, bool dimmed, qreal dpr)
{
    const QString key = QStringLiteral("qvMascotTile:%1:%2:%3x%4:%5:%6")
                            .arg(variant)
                            .arg(language)
                            .arg(size.width())
                            .arg(size.height())
                            .arg(dimmed)
                            .arg(dpr);
    QPixmap pm;
    if (QPixmapCache::find(key, &pm))
        return pm;
    MascotTile tile(variant, language, dimmed);
    tile.resize(size);
    pm = QPixmap(size * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    tile.render(&pm, QPoint(), QRegion(), QWidget::DrawChildren);
    QPixmapCache::insert(key, pm);
    return pm;
}

// A game screen's first step (a deal, a load) once its first frame is drawn, and only once:
// started tells whether it already ran.
inline void startAfterFirstFrame(QWidget *page, std::function<bool()> started, std::function<QCoro::Task<void>()> start)
{
    if (started())
        return;
    QPointer<QWidget> guard(page);
    QTimer::singleShot(0, page, [guard, started = std::move(started), start = std::move(start)] {
        if (guard && !started())
            startDetached(start());
    });
}

} // namespace games
