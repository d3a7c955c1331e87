#pragma once

#include <QWidget>

namespace kit {

// Takes a widget off the screen and out of its parent's tree at once (a lookup by name no longer
// finds it, a layout no longer holds it) and frees it later: it may hold the control whose click
// is being handled.
inline void dropWidget(QWidget *w)
{
    if (!w)
        return;
    w->hide();
    w->setParent(nullptr);
    w->deleteLater();
}

} // namespace kit
