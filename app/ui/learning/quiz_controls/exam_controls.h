#pragma once

#include "ui/kit/app_bar.h"

#include <QAbstractButton>
#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>

class QLabel;

// Wrapped plain text, as the exam pages' plain labels, for a line of the page's own reading order
// (titles of cards, not German task content): a Latin title in a Persian screen still starts at
// the right.
QLabel *examStartLabel(const QString &text, qreal size, int weight, const QColor &color);

// The page every mock-exam screen is shown in: the app bar with the title over the body.
class ExamPageFrame : public TitledPage {
    Q_OBJECT
public:
    ExamPageFrame(QString title, QWidget *body, QWidget *parent = nullptr);
};

// The head of a page's content: the title large and bold, the muted subtitle under it when not
// empty, and an optional control at the end of the title row.
class PageHeader : public QWidget {
    Q_OBJECT
public:
    PageHeader(QString title, QString subtitle = {}, QWidget *trailing = nullptr, QWidget *parent = nullptr);
    QString title() const { return m_title; }
    QString subtitle() const { return m_subtitle; }

private:
    QString m_title, m_subtitle;
};

// Lays its child out left to right whatever the UI language: German exam content reads
// correctly inside the Persian screens.
class LtrBlock : public QWidget {
    Q_OBJECT
public:
    explicit LtrBlock(QWidget *child, QWidget *parent = nullptr);
    QWidget *child() const { return m_child; }

private:
    QWidget *m_child;
};

// The numbered head of a task: the number (Latin digits) in a tinted circle, the title in the
// accent colour and an optional muted subtitle, left to right.
class TaskHeading : public LtrBlock {
    Q_OBJECT
public:
    TaskHeading(int number, QString title, QString subtitle, QColor color, QWidget *parent = nullptr);
    int number() const { return m_number; }
    QString title() const { return m_title; }
    QString subtitle() const { return m_subtitle; }

private:
    int m_number;
    QString m_title, m_subtitle;
};

enum class AnswerTileState { none, picked, correct, wrong };

// One answer to tap: coloured by its state (muted, accent, success, wrong). Full width: spans the
// row with the label at its start; compact: the label centred, at least 38 × 38. Without a tap
// action it does not react.
class AnswerTile : public QAbstractButton {
    Q_OBJECT
public:
    AnswerTile(QString label, AnswerTileState state, std::function<void()> onTap, bool fullWidth = false,
        QWidget *parent = nullptr);
    QString label() const { return m_label; }
    AnswerTileState state() const { return m_state; }
    bool isTappable() const { return bool(m_onTap); }
    bool isFullWidth() const { return m_fullWidth; }
    // The colour of the state (the label's colour; also the fill and border tint).
    QColor stateColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return m_fullWidth; }
    int heightForWidth(int w) const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QRect textRect(const QRect &box) const;
    QString m_label;
    AnswerTileState m_state;
    std::function<void()> m_onTap;
    bool m_fullWidth;
};

// The score of a graded exam: a check, "correct / total" and a muted line, on a success-tinted card.
class ScoreCard : public QWidget {
    Q_OBJECT
public:
    ScoreCard(int correct, int total, QString subtitle, QWidget *parent = nullptr);
    // "correct / total" as shown (Persian digits in the Persian UI).
    QString scoreText() const { return m_score; }
    QString subtitle() const { return m_subtitle; }

private:
    QString m_score, m_subtitle;
};

// A note with an information icon on a faint accent card.
class InfoNote : public QWidget {
    Q_OBJECT
public:
    explicit InfoNote(QString text, QWidget *parent = nullptr);
    QString text() const { return m_text; }

private:
    QString m_text;
};

// Takes the place of the recorder of a speaking task once its recording has arrived.
class TaskSubmittedMark : public QWidget {
    Q_OBJECT
public:
    explicit TaskSubmittedMark(QWidget *parent = nullptr);
};

// The level pills A1 … C1 of the exam readiness page.
class ReadinessLevelTabs : public QWidget {
    Q_OBJECT
public:
    ReadinessLevelTabs(QString selected, std::function<void(const QString &)> onChanged, QWidget *parent = nullptr);
    static QStringList levels();
};
