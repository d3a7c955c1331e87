#pragma once

#include <QString>
#include <QWidget>

class AppButton;

// Shares a session's result through the system share sheet: the title, the percentage (a dash
// for an empty session) and "c of t correct".
class ShareResultCard : public QWidget {
    Q_OBJECT
public:
    ShareResultCard(const QString &title, int correct, int total, QWidget *parent = nullptr);
    // What the share sheet gets, in the current UI language.
    QString shareText() const;
    AppButton *button() const { return m_button; }

private:
    QString m_title;
    int m_correct;
    int m_total;
    AppButton *m_button;
    bool m_sharing = false;
};
