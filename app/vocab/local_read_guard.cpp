/*
 * Writes every failed read to the log, while the report and the toast follow only the first, since
 * m_failed stays set.
 */
#include "vocab/local_read_guard.h"

#include "state/client_error.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"

void LocalReadGuard::failed(QWidget *context, const QString &what)
{
    qWarning("%s: %s", qPrintable(m_screen), qPrintable(what));
    if (m_failed)
        return;
    m_failed = true;
    reportClientError(m_screen + QStringLiteral(": ") + what);
    showToast(context, textFor(QStringLiteral("error_generic")), true);
}
