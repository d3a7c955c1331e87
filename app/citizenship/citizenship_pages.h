#pragma once

// The pages of the citizenship test and the level clips, for the menus, hubs and links that open
// them; the clip practice page is also the base of the own videos' practice.
#include "citizenship/citizenship_home_page.h"
#include "citizenship/clip_practice_page.h"
#include "citizenship/level_clips_page.h"
