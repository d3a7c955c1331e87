#pragma once

#include <QRectF>
#include <QString>
#include <QWidget>

class QPainter;

// The flag of a learned language: German, Chinese and Turkish flags, the British flag for
// English and for any other code.
class LearnLangFlagPainter {
public:
    explicit LearnLangFlagPainter(QString code) : m_code(std::move(code)) {}
    void paint(QPainter &p, const QRectF &rect) const;
    // Repaint only when the code changed.
    bool shouldRepaint(const LearnLangFlagPainter &previous) const { return previous.m_code != m_code; }
    QString code() const { return m_code; }

private:
    QString m_code;
};

// The flag in a 40 by 28 box with a thin dark border and rounded corners.
class LearnLangFlag : public QWidget {
    Q_OBJECT
public:
    explicit LearnLangFlag(QString code, QWidget *parent = nullptr);
    QString code() const { return m_painter.code(); }
    void setCode(const QString &code);
    QSize sizeHint() const override { return {40, 28}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    LearnLangFlagPainter m_painter;
};
