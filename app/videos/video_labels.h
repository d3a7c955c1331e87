#pragma once

#include <QColor>
#include <QString>
#include <optional>

class QLabel;

// A wrapping plain-text label (server titles and reasons are never read as rich text), in the
// theme's text colour unless given one, bold at boldPx when above 0, aligned to the UI's reading
// side even when the text is Latin.
QLabel *videoLabel(const QString &text, std::optional<QColor> colour = std::nullopt, int boldPx = 0);
