#pragma once

#include <QWidget>

class QTextBrowser;
class AppButton;

// Shown in place of the app when the start failed: in the UI language, that the app could not start
// and what the learner can do; the technical report (the step, the error and the first lines of the
// stack, selectable, left to right) stays behind a "Details" button.
class StartFailureScreen : public QWidget {
    Q_OBJECT
public:
    StartFailureScreen(QString stage, QString error, QString stack, QWidget *parent = nullptr);

    QString stage() const { return m_stage; }
    QString error() const { return m_error; }
    // The technical report behind the details button.
    QString shownText() const;
    bool detailsOpen() const;
    void setDetailsOpen(bool open);
    Qt::LayoutDirection detailsDirection() const;

    // The report sent to support, in English whatever the UI language.
    static QString textFor(const QString &stage, const QString &error, const QString &stack);
    // The stack split at line breaks, at most 12 parts, joined again.
    static QString firstStackLines(const QString &stack);
    static constexpr int kStackLines = 12;

private:
    QString m_stage;
    QString m_error;
    QTextBrowser *m_text = nullptr;
    AppButton *m_details = nullptr;
};
