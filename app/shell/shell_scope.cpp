#include "shell/shell_scope.h"

ShellScope::ShellScope(QWidget *parent) : QWidget(parent) { setObjectName(QStringLiteral("shellScope")); }

bool ShellScope::contains(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget())
        if (qobject_cast<const ShellScope *>(w))
            return true;
    return false;
}

QWidget *appBarOutsideShell(const QWidget *context, QWidget *bar) { return ShellScope::contains(context) ? nullptr : bar; }
