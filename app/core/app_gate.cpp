/*
 * Fills itself edge to edge with a single RootHomePage, which does the actual work.
 */
#include "core/app_gate.h"

#include "core/app_root.h"

#include <QVBoxLayout>

AppGate::AppGate(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("appGate"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(new RootHomePage(this));
}
