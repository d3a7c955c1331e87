#pragma once

#include <QString>

// The name of the start-up stage that runs now. Written by the boot and by AppState::init;
// the boot screen shows it and a failed start names it.
extern QString bootStage;
void setBootStage(const QString &name);
