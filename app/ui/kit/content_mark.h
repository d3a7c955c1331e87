#pragma once

#include <QWidget>

namespace kit {

// Marks a widget that shows content as written (a lesson's or a server record's text): the app's
// own rules for its texts (Persian digits) do not apply to it, and the screen checks leave it alone.
inline void markContent(QWidget *widget) { widget->setProperty("qvContent", true); }

} // namespace kit
