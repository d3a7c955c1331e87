/*
 * Sets up a plain-text field with a fixed writing direction, cuts its text at a length and works
 * out its height in lines. The text change handler does the cutting, and shownLines feeds
 * sizeHint, which resizeEvent turns into the field's fixed height.
 */
#include "ui/kit/clip_text_field.h"

#include "ui/kit/kit_style.h"
#include "ui/theme/palette.h"

#include <QSignalBlocker>
#include <QTextDocument>

ClipTextField::ClipTextField(const QString &text, int minLines, int maxLines, int maxChars, Qt::LayoutDirection dir)
    : m_minLines(minLines), m_maxLines(maxLines), m_maxChars(maxChars)
{
    const Palette &pal = appPalette();
    setFont(kit::font(14, 500));
    setStyleSheet(QStringLiteral("QPlainTextEdit { background: %1; color: %2; border: 1px solid %3; "
                                 "border-radius: 12px; padding: 4px; }")
                      .arg(pal.surfaceAlt.name(), pal.text.name(), pal.border.name()));
    setPlainText(text.left(maxChars));
    setTabChangesFocus(true);
    setLayoutDirection(dir);
    QTextOption option = document()->defaultTextOption();
    option.setTextDirection(dir);
    option.setAlignment(dir == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
    document()->setDefaultTextOption(option);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = toPlainText();
        if (t.size() > m_maxChars) {
            // With signals on, setPlainText would emit textChanged and run this handler inside
            // itself. The length counts UTF-16 units, so most emoji take two. Replacing the text
            // sends the cursor to the start, hence the move to the end.
            const QSignalBlocker block(this);
            setPlainText(t.left(m_maxChars));
            moveCursor(QTextCursor::End);
        }
        updateGeometry();
    });
}

QSize ClipTextField::sizeHint() const
{
    const int lines = shownLines();
    return QSize(300, lines * fontMetrics().lineSpacing() + 24);
}

QSize ClipTextField::minimumSizeHint() const { return QSize(120, m_minLines * fontMetrics().lineSpacing() + 24); }

void ClipTextField::resizeEvent(QResizeEvent *e)
{
    QPlainTextEdit::resizeEvent(e);
    setFixedHeight(sizeHint().height());
}

// A QPlainTextEdit's document gives its height in lines, not pixels: with bounds 2 and 5, one line
// shows as 2 and nine as 5.
int ClipTextField::shownLines() const { return qBound(m_minLines, int(document()->size().height()), m_maxLines); }
