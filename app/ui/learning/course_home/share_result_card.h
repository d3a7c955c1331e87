#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class AppButton;

// The headline of a result picture: correct × 100 / total rounded half away from zero, in Latin
// digits with "%"; "—" for a session without questions.
QString shareResultHeadline(int correct, int total);

// Records the finished practice once the result's share button has been shown.
class ShareResultCardState : public QObject {
    Q_OBJECT
public:
    explicit ShareResultCardState(QWidget *button);
    // Stores the day of the practice and runs the streak hook; never reports anything.
    QCoro::Task<void> recordPractice();
    bool recorded() const { return m_recorded; }

private:
    QPointer<QWidget> m_button;
    bool m_recorded = false;
};

// The result screen's button that shares the result as a picture (the quiz title, the percentage
// and "c of t correct").
class ShareResultCard : public QWidget {
    Q_OBJECT
public:
    ShareResultCard(const QString &title, int correct, int total, QWidget *parent = nullptr);
    AppButton *button() const { return m_button; }
    ShareResultCardState *state() const { return m_state; }
    // Builds the result card and opens the share dialog.
    static QCoro::Task<void> shareResult(QPointer<QWidget> context, QString title, int correct, int total);

protected:
    void showEvent(QShowEvent *) override;

private:
    QString m_title;
    int m_correct;
    int m_total;
    AppButton *m_button;
    ShareResultCardState *m_state;
    bool m_firstShown = false;
};
