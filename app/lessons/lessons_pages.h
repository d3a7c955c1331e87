#pragma once

#include "lessons/path/learning_path_page.h"
#include "lessons/pinyin/pinyin_chart_button.h"
#include "lessons/pinyin/pinyin_chart_page.h"
#include "lessons/placement/placement_page.h"

#include <QString>
#include <functional>
#include <optional>

#include "lessons/grammar/grammar_page.h"

#include "lessons/courses/course_lessons_page.h"
#include "lessons/courses/hsk_course_page.h"
#include "lessons/courses/turkish_guide_page.h"

#include "lessons/stories/stories_page.h"
