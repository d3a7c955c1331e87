#pragma once

#include "core/user_profile.h"

#include <QColor>
#include <QString>

// How every screen shows a learned language: its native name and its own colour.
QString learnLangNativeName(LearnLang lang);
QColor learnLangColour(LearnLang lang);
