#include "core/boot_stage.h"

QString bootStage;

void setBootStage(const QString &name)
{
    bootStage = name;
}
