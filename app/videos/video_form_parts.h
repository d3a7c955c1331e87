#pragma once

#include <QPlainTextEdit>
#include <QString>

class ModalOverlay;
class QBoxLayout;

// A text field of the clip forms: between minLines and maxLines high as the text grows, cut at
// maxChars, written and aligned in dir whatever the UI's direction.
class ClipTextField : public QPlainTextEdit {
public:
    ClipTextField(const QString &text, int minLines, int maxLines, int maxChars, Qt::LayoutDirection dir);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    int m_minLines, m_maxLines, m_maxChars;
};

// The cancel and save buttons at the foot of a form dialog: cancel finishes the overlay with
// false, save with true (named "cancel" and "save").
void addCancelSaveRow(QBoxLayout *col, ModalOverlay *overlay, const QString &cancelText, const QString &saveText);
