#pragma once

// The live class quiz: the player's page (LiveClassPage) and the host's (LiveHostPage).
#include "teacher/live_class_page.h"
#include "teacher/live_host_page.h"

// The teacher dashboard (TeacherHubPage).
#include "teacher/teacher_hub_page.h"

