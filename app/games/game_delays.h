#pragma once

// The delayed steps moved down to the shared learning views, where the race rounds use them too.
#include "ui/learning/quiz_controls/game_delays.h"
