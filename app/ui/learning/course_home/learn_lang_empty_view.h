#pragma once

#include <QWidget>

class MessagePanel;

// Shown where the learned language has no levels yet: an hourglass, a title and a line.
class LearnLangEmptyView : public QWidget {
    Q_OBJECT
public:
    explicit LearnLangEmptyView(QWidget *parent = nullptr);
    QString titleText() const;
    QString bodyText() const;

private:
    MessagePanel *m_panel;
};
