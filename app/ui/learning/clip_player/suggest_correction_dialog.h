#pragma once

#include <QCoroTask>
#include <QString>

class QWidget;

// The longest proposal the field takes.
inline constexpr int kSuggestionMaxChars = 2000;

// Asks for a corrected text of a clip and sends it (clip_text_suggest {question_id, text}). True
// once the server took it (then the einb_suggest_done toast, while context is shown); false when
// the learner cancelled or closed the dialog. While a send runs the dialog cannot be dismissed and
// cancel is disabled, so a sent proposal is never reported as unsent.
QCoro::Task<bool> showSuggestCorrectionDialog(QWidget *context, QString currentText, qint64 clipId);
