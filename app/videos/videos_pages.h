#pragma once

#include "videos/my_videos_page.h"
#include "videos/teacher_clips_page.h"

#include <QString>
#include <functional>
#include <optional>

// The pages of the learner's own videos and the teachers' clips, for the screens that open them.

