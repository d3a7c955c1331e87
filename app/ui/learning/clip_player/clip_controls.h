#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class ProgressBar;
class QLabel;

// The clip accent colour (#C084FC).
QColor clipAccent();

// A rounded pill with an icon and a bold label in one colour; without a tap action it shows
// without reacting.
class ClipActionChip : public QWidget {
    Q_OBJECT
public:
    ClipActionChip(QString icon, QString label, std::optional<QColor> color = std::nullopt,
        std::function<void()> onTap = {}, QWidget *parent = nullptr);
    QString label() const { return m_label; }
    QString iconName() const { return m_icon; }
    bool isTappable() const { return bool(m_onTap); }
    QColor color() const;
    void set(QString icon, QString label, std::optional<QColor> color, std::function<void()> onTap);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;
    void keyPressEvent(QKeyEvent *) override;

private:
    QString m_icon;
    QString m_label;
    std::optional<QColor> m_color;
    std::function<void()> m_onTap;
};

// One playback speed: selected, the pill is tinted, bordered and labelled in the clip accent.
class SpeedChoiceChip : public QWidget {
    Q_OBJECT
public:
    SpeedChoiceChip(QString label, bool selected, std::function<void()> onTap, QWidget *parent = nullptr);
    QString label() const { return m_label; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    QString m_label;
    bool m_selected;
    std::function<void()> m_onTap;
};

// How far a take or a typed answer matches its clip: a bar (success colour once passed) and
// "Match: p% (needed: n%)" under it.
class MatchScoreBar : public QWidget {
    Q_OBJECT
public:
    MatchScoreBar(int percent, double threshold, bool passed, QWidget *parent = nullptr);
    void set(int percent, double threshold, bool passed);
    int percent() const { return m_percent; }
    bool passed() const { return m_passed; }
    QString text() const;

private:
    int m_percent = 0;
    double m_threshold = 0;
    bool m_passed = false;
    ProgressBar *m_bar;
    QLabel *m_label;
};

// The speed written as on its chip: at least one digit after the point, then "×" (0.5×, 1.0×).
QString speedLabel(double speed);
