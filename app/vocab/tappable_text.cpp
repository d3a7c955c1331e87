#include "vocab/tappable_text.h"

#include "ui/theme/palette.h"

#include <QRegularExpression>

QList<std::pair<qsizetype, qsizetype>> highlightRanges(const QString &text, const QString &word)
{
    const QString w = word.trimmed();
    QList<std::pair<qsizetype, qsizetype>> out;
    if (w.isEmpty() || text.isEmpty())
        return out;
    // Word edges by letters and digits, so "an" is not found inside "Anna".
    const QString tail = w.size() >= 3 ? QStringLiteral("[\\p{L}\\p{M}]*") : QString();
    const QRegularExpression re(QStringLiteral("(?<![\\p{L}\\p{M}\\p{N}])") + QRegularExpression::escape(w) + tail
                                    + QStringLiteral("(?![\\p{L}\\p{M}\\p{N}])"),
                                QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    for (auto it = re.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out.append({m.capturedStart(), m.capturedLength()});
    }
    return out;
}

TappableText::TappableText(QString text, QFont font, QColor color, Qt::Alignment alignment, bool tappable,
                           Qt::LayoutDirection direction, std::optional<QString> highlightWord, qreal lineHeight,
                           QWidget *parent)
    : QLabel(parent), m_text(std::move(text)), m_tappable(tappable), m_highlight(std::move(highlightWord))
{
    setObjectName(QStringLiteral("tappableText"));
    setFont(font);
    setWordWrap(true);
    setAlignment(alignment);
    setLayoutDirection(direction);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, color);
    setPalette(pal);
    if (m_text.isEmpty()) {
        setFixedSize(0, 0);
        return;
    }
    // Rich text only to mark the highlight and the line height; every piece of the text is
    // escaped, so the text itself can never turn into markup.
    const auto ranges = highlightRanges(m_text, m_highlight.value_or(QString()));
    const QString accent = appPalette().accent.name();
    QString html;
    qsizetype at = 0;
    for (const auto &[start, length] : ranges) {
        html += m_text.mid(at, start - at).toHtmlEscaped();
        html += QStringLiteral("<span style=\"font-weight:700; color:%1;\">%2</span>")
                    .arg(accent, m_text.mid(start, length).toHtmlEscaped());
        at = start + length;
    }
    html += m_text.mid(at).toHtmlEscaped();
    setTextFormat(Qt::RichText);
    setText(QStringLiteral("<p style=\"line-height:%1%; margin:0;\">%2</p>")
                .arg(QString::number(qRound(lineHeight * 100)), html));
}

QStringList TappableText::highlightedForms() const
{
    QStringList out;
    for (const auto &[start, length] : highlightRanges(m_text, m_highlight.value_or(QString())))
        out << m_text.mid(start, length);
    return out;
}
