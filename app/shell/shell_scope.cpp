#include "shell/shell_scope.h"

#include "ui/kit/app_bar.h"

ShellScope::ShellScope(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("shellScope"));
    // The kit's pages look for the mark, not for this class, so they need nothing of the shell.
    kit::markBarScope(this);
}

bool ShellScope::contains(const QWidget *widget)
{
    return kit::insideBarScope(widget);
}

QWidget *appBarOutsideShell(const QWidget *context, QWidget *bar)
{
    return ShellScope::contains(context) ? nullptr : bar;
}
