/*
 * Builds the two-button foot of a form dialog; each press ends the overlay with a yes-or-no
 * result.
 */
#include "videos/video_form_parts.h"

#include "ui/kit/app_button.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/theme/palette.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QSignalBlocker>
#include <QTextDocument>

void addCancelSaveRow(QBoxLayout *col, ModalOverlay *overlay, const QString &cancelText, const QString &saveText)
{
    // The button callbacks hold a guarded pointer, so a press that arrives after the overlay was
    // deleted does nothing instead of reaching freed memory.
    QPointer<ModalOverlay> guard(overlay);
    auto *row = new QHBoxLayout;
    auto *cancel = new AppButton(cancelText, [guard] {
        if (guard)
            guard->finish(false);
    }, BtnKind::secondary);
    cancel->setObjectName(QStringLiteral("cancel"));
    auto *save = new AppButton(saveText, [guard] {
        if (guard)
            guard->finish(true);
    });
    save->setObjectName(QStringLiteral("save"));
    row->addWidget(cancel);
    row->addWidget(save);
    col->addLayout(row);
}
