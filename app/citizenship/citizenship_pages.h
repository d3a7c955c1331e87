#pragma once

// The pages of the citizenship test and the level clips, for the menus, hubs and links that open
// them.
#include "citizenship/citizenship_home_page.h"
#include "citizenship/level_clips_page.h"
