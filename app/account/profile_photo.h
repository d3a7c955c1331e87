#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

// Picks a photo, uploads it as the user's profile photo and reloads the user record. Reports its
// own outcome in exactly one toast (none when the picker is cancelled) while the context is
// still shown; never throws.
QCoro::Task<void> changeProfilePhoto(QPointer<QWidget> context);
