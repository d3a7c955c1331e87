/*
 * Stores the running start-up stage, then traces it when tracing is on.
 */
#include "core/boot_stage.h"

#include "core/app_trace.h"

QString bootStage;

void setBootStage(const QString &name)
{
    bootStage = name;
    if (appTraceEnabled())
        appStartStep(name.toUtf8().constData());
}
