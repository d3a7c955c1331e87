#pragma once

#include "home/achievements_page.h"
#include "home/activity_history_page.h"
#include "home/daily_practice_page.h"
#include "home/exam_readiness_page.h"
#include "home/focus_page.h"
#include "home/home_tab.h"
#include "home/night_pill_card.h"
#include "home/progress_page.h"
#include "home/protein_question_page.h"
#include "home/ranking_page.h"

#include <QString>
#include <functional>
#include <optional>

