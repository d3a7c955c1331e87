#pragma once

#include <QString>

// The device's record that a user went through the welcome flow.
inline QString onboardedPrefKey(qint64 userId) { return QStringLiteral("qv_onboarded_") + QString::number(userId); }
