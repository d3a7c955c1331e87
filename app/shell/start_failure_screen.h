#pragma once

#include <QWidget>

class QTextBrowser;

// Shown in place of the app when the start failed: which step, the error and the first lines of
// the stack, as selectable black text on white, left to right. It has no buttons.
class StartFailureScreen : public QWidget {
    Q_OBJECT
public:
    StartFailureScreen(QString stage, QString error, QString stack, QWidget *parent = nullptr);

    QString stage() const { return m_stage; }
    QString error() const { return m_error; }
    QString shownText() const;

    static QString textFor(const QString &stage, const QString &error, const QString &stack);
    // The stack split at line breaks, at most 12 parts, joined again.
    static QString firstStackLines(const QString &stack);
    static constexpr int kStackLines = 12;

private:
    QString m_stage;
    QString m_error;
    QTextBrowser *m_text = nullptr;
};
