#pragma once

#include <QPlainTextEdit>
#include <QString>

// A plain-text field between minLines and maxLines high as the text grows, cut at maxChars,
// written and aligned in dir whatever the UI's direction.
class ClipTextField : public QPlainTextEdit {
public:
    ClipTextField(const QString &text, int minLines, int maxLines, int maxChars, Qt::LayoutDirection dir);
    int minLines() const { return m_minLines; }
    int maxLines() const { return m_maxLines; }
    // The number of lines the field is high for its text now.
    int shownLines() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    int m_minLines, m_maxLines, m_maxChars;
};
