#pragma once

class QString;
class QWidget;

// A plain floating error message for showApiError while no shared toast is installed: shown
// over the context's window for 3 s. Without a context the text only goes to the log.
void showFallbackErrorToast(QWidget *context, const QString &text);
