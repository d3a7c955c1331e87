/*
 * Makes the plain-text label that the upload sheet uses for its headings, hints, file names and
 * errors.
 */
#include "videos/video_labels.h"

#include "ui/kit/cards.h"
#include "ui/theme/palette.h"

#include <QGuiApplication>
#include <QLabel>

QLabel *videoLabel(const QString &text, std::optional<QColor> colour, int boldPx)
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    QString style = QStringLiteral("color:%1;").arg(colour.value_or(appPalette().text).name());
    if (boldPx > 0)
        style += QStringLiteral("font-weight:700;font-size:%1px;").arg(boldPx);
    label->setStyleSheet(style);
    kit::wrapWords(label);
    // AlignAbsolute keeps Qt from mirroring left and right in a right-to-left layout, which would
    // turn the side chosen here around again.
    label->setAlignment((QGuiApplication::layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft)
                        | Qt::AlignAbsolute | Qt::AlignVCenter);
    return label;
}
