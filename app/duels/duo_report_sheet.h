#pragma once

#include <QWidget>

class QCheckBox;
class QPlainTextEdit;

// The content of the report sheet of a Duo game: a reason of up to 500 characters, a tick box
// to block the partner as well, and the send button (which calls onSend).
class DuoReportSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxReason = 500;
    explicit DuoReportSheet(std::function<void()> onSend, QWidget *parent = nullptr);
    QString reason() const;
    bool block() const;
    QPlainTextEdit *reasonField() const { return m_reason; }
    QCheckBox *blockBox() const { return m_block; }

private:
    QPlainTextEdit *m_reason;
    QCheckBox *m_block;
};
