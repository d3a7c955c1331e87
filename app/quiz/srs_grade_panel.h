#pragma once

#include "quiz/quiz_source.h"

#include <QAbstractButton>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>

class QuizPageState;
class QVBoxLayout;

// The grades in the order every screen shows them.
const QStringList &srsGradeOrder();

// One box of the grading panel or of the session summary's row: a rounded border in a colour
// over an optional tint, a headline in that colour and a muted line under it, both plain text of
// at most two lines. Half transparent while disabled.
class SrsGradeBox : public QAbstractButton {
    Q_OBJECT
public:
    SrsGradeBox(QString grade, QString headline, QString detail, QColor colour, qreal borderAlpha, qreal fillAlpha,
        QFont headlineFont, QFont detailFont, QWidget *parent = nullptr);
    QString grade() const { return m_grade; }
    QString headline() const { return m_headline; }
    QString detail() const { return m_detail; }
    QColor colour() const { return m_colour; }

protected:
    void paintEvent(QPaintEvent *) override;
    void changeEvent(QEvent *) override;

private:
    QString m_grade, m_headline, m_detail;
    QColor m_colour;
    qreal m_borderAlpha, m_fillAlpha;
};

// Four grade buttons in place of the Next button after a verdict; one tap grades and moves on.
// After a wrong answer only Again is offered. Reads the page state and follows its changed().
class SrsGradePanel : public QWidget {
    Q_OBJECT
public:
    explicit SrsGradePanel(QuizPageState *state, QWidget *parent = nullptr);
    // The boxes shown, in grade order (one after a wrong answer, none without a previous state).
    QList<SrsGradeBox *> boxes() const;
    // The interval shown under a grade: the schedule of that grade from the state before this answer.
    static QString intervalText(const SrsState &previous, const QString &grade);

private:
    void rebuild();
    void refreshEnabled();
    void tap(const QString &grade);

    QPointer<QuizPageState> m_state;
    QVBoxLayout *m_column;
    // What the panel was built for, so a plain busy change only enables or disables the boxes.
    QString m_builtFor;
    // The answer count when a box was tapped: one tap per answer even while the grade is sent.
    std::optional<qsizetype> m_tappedAt;
};

// How many questions come back tomorrow and within the week. Not local: the server's
// srs_overview; local: the device's own schedule. Counts stay absent when they cannot be read.
class SessionSummaryState : public QObject {
    Q_OBJECT
public:
    explicit SessionSummaryState(bool isLocal, QObject *parent = nullptr);
    // Runs once; later calls do nothing. Failures are not reported.
    QCoro::Task<void> loadCounts();
    std::optional<int> tomorrow() const { return m_tomorrow; }
    std::optional<int> week() const { return m_week; }
    bool loaded() const { return m_tomorrow.has_value() && m_week.has_value(); }
    // The load has ended, with counts or without.
    bool done() const { return m_done; }

Q_SIGNALS:
    void changed();

private:
    bool m_isLocal;
    bool m_started = false;
    bool m_done = false;
    std::optional<int> m_tomorrow;
    std::optional<int> m_week;
};

// The result page's card of the grades given in a session, with the due counts once loaded.
class SessionSummary : public QWidget {
    Q_OBJECT
public:
    SessionSummary(const QList<QuizAnswer> &answers, bool isLocal, QWidget *parent = nullptr);
    SessionSummaryState *state() const { return m_state; }
    // How many answers carry each grade, in grade order.
    QList<int> gradeCounts() const { return m_counts; }
    static QList<int> countGrades(const QList<QuizAnswer> &answers);

protected:
    void showEvent(QShowEvent *) override;

private:
    void rebuildCounts();

    SessionSummaryState *m_state;
    QList<int> m_counts;
    QWidget *m_countLines = nullptr;
};
