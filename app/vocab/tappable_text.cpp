#include "vocab/tappable_text.h"

#include "ui/theme/palette.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <algorithm>

QList<std::pair<qsizetype, qsizetype>> highlightRanges(const QString &text, const QString &word)
{
    const QString w = word.trimmed();
    QList<std::pair<qsizetype, qsizetype>> out;
    if (w.isEmpty() || text.isEmpty())
        return out;
    // Chinese has no spaces between words: a word of Han characters is found wherever it stands.
    static const QRegularExpression han(QStringLiteral("\\p{Han}"));
    const bool chinese = han.match(w).hasMatch();
    // Other words by their edges, so "an" is not found inside "Anna".
    const QString tail = !chinese && w.size() >= 3 ? QStringLiteral("[\\p{L}\\p{M}]*") : QString();
    const QString edgeBefore = chinese ? QString() : QStringLiteral("(?<![\\p{L}\\p{M}\\p{N}])");
    const QString edgeAfter = chinese ? QString() : QStringLiteral("(?![\\p{L}\\p{M}\\p{N}])");
    const QRegularExpression re(edgeBefore + QRegularExpression::escape(w) + tail + edgeAfter,
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    for (auto it = re.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out.append({ m.capturedStart(), m.capturedLength() });
    }
    return out;
}

TappableText::TappableText(QString text, QFont font, QColor color, Qt::Alignment alignment, bool tappable,
    Qt::LayoutDirection direction, std::optional<QString> highlightWord, qreal lineHeight, QWidget *parent)
    : QLabel(parent)
    , m_text(std::move(text))
    , m_tappable(tappable)
    , m_highlight(std::move(highlightWord))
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
    // The theme's accent is its text colour; the second accent stands out from it.
    const QString accent = appPalette().accent2.name();
    QString html;
    qsizetype at = 0;
    for (const auto &[start, length] : ranges) {
        html += m_text.mid(at, start - at).toHtmlEscaped();
        html += QStringLiteral("<span style=\"font-weight:700; color:%1;\">%2</span>")
                    .arg(accent, m_text.mid(start, length).toHtmlEscaped());
        at = start + length;
    }
    html += m_text.mid(at).toHtmlEscaped();
    // The line height is a multiple of the font size; rich text takes it as a share of the
    // font's own line spacing.
    const QFontMetricsF fm(font);
    const qreal fontPx = QFontInfo(font).pixelSize();
    const int percent
        = fm.lineSpacing() > 0 ? qRound(100 * std::max<qreal>(1.0, lineHeight * fontPx / fm.lineSpacing())) : 100;
    setTextFormat(Qt::RichText);
    setText(QStringLiteral("<p style=\"line-height:%1%; margin:0;\">%2</p>").arg(QString::number(percent), html));
}

QStringList TappableText::highlightedForms() const
{
    QStringList out;
    for (const auto &[start, length] : highlightRanges(m_text, m_highlight.value_or(QString())))
        out << m_text.mid(start, length);
    return out;
}
