#pragma once

#include "ui/kit/clip_text_field.h"

#include <QPlainTextEdit>
#include <QString>

class ModalOverlay;
class QBoxLayout;

// The cancel and save buttons at the foot of a form dialog: cancel finishes the overlay with
// false, save with true (named "cancel" and "save").
void addCancelSaveRow(QBoxLayout *col, ModalOverlay *overlay, const QString &cancelText, const QString &saveText);
