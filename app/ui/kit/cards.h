#pragma once

#include <QColor>
#include <QLabel>
#include <QMargins>
#include <QWidget>
#include <functional>
#include <optional>

class QLinearGradient;

namespace kit {
// A plain-text label in the theme font; outside text never turns into rich text here.
QLabel *label(const QString &text, qreal size, int weight, const QColor &color, QWidget *parent = nullptr);
}

// A rounded tile holding an icon, tinted by a colour (accent on dark, accent2 on light by default).
class IconBadge : public QWidget {
    Q_OBJECT
public:
    IconBadge(QString icon, std::optional<QColor> color, int side, QWidget *parent = nullptr);
    QColor color() const;
    QString iconName() const { return m_icon; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_icon;
    std::optional<QColor> m_color;
    int m_side;
};

// The app's card: a rounded surface (radius 22 at least on light), bordered on dark, optionally
// tappable through PressScale (see wrapTappable).
class AppCard : public QWidget {
    Q_OBJECT
public:
    explicit AppCard(QWidget *child, QMargins padding = QMargins(16, 16, 16, 16), qreal radius = 18,
                     QWidget *parent = nullptr);
    AppCard &setColor(QColor c) { m_color = c; update(); return *this; }
    AppCard &setBorderColor(QColor c) { m_border = c; update(); return *this; }
    // Used on dark only.
    AppCard &setGradient(QColor from, QColor to);
    qreal effectiveRadius() const;
    QWidget *child() const { return m_child; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QWidget *m_child;
    qreal m_radius;
    std::optional<QColor> m_color, m_border, m_gradFrom, m_gradTo;
};

// A card wrapped in PressScale when there is a tap action.
QWidget *tappableCard(AppCard *card, std::function<void()> onTap);

// The centred icon, title, body and action of empty and failed states.
class MessagePanel : public QWidget {
    Q_OBJECT
public:
    MessagePanel(QString icon, QString title, QString body = {}, QWidget *action = nullptr,
                 std::optional<QColor> color = std::nullopt, QWidget *parent = nullptr);
    QString title() const { return m_title; }
    QString body() const { return m_body; }
    QWidget *action() const { return m_action; }
    IconBadge *badge() const { return m_badge; }

private:
    QString m_title, m_body;
    QWidget *m_action;
    IconBadge *m_badge;
};
