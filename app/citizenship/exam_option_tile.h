#pragma once

#include "citizenship/citizenship_rules.h"

#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;

// One answer option of the citizenship mock exam and of its review: the letter (A from position
// 0), the option text and an optional note in brackets, always laid out left to right. A coloured
// state fills the tile with its colour at 12 % and borders it at 70 %. With a tap action the whole
// tile takes taps and the text is plain; without one the tile is inert and its words open the
// word popup.
class ExamOptionTile : public QWidget {
    Q_OBJECT
public:
    ExamOptionTile(int position, QString text, ExamOptionState state, std::function<void()> onTap = {},
        bool compact = false, std::optional<QString> note = std::nullopt, QWidget *parent = nullptr);

    int position() const { return m_position; }
    QString letter() const;
    QString text() const { return m_text; }
    ExamOptionState state() const { return m_state; }
    std::optional<QString> note() const { return m_note; }
    bool isTappable() const { return bool(m_onTap); }
    // The state's colour; none for idle.
    static std::optional<QColor> stateColor(ExamOptionState state);
    QColor fillColor() const;
    QColor borderColor() const;

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    int m_position;
    QString m_text;
    ExamOptionState m_state;
    std::function<void()> m_onTap;
    bool m_compact;
    std::optional<QString> m_note;
    bool m_pressed = false;
};
