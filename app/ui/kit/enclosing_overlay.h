#pragma once

#include "ui/kit/overlays.h"

#include <QWidget>

namespace kit {

// The overlay a widget is shown in (itself or its nearest ancestor that is one), if any.
inline ModalOverlay *enclosingOverlay(QWidget *inside)
{
    for (QWidget *w = inside; w; w = w->parentWidget())
        if (auto *overlay = qobject_cast<ModalOverlay *>(w))
            return overlay;
    return nullptr;
}

} // namespace kit
