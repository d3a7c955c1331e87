#pragma once

// The pet's games, lesson and wardrobe as the pet home opens them in its sheets.
#include "pet_screens/pet_catch_game.h"
#include "pet_screens/pet_lesson_page.h"
#include "pet_screens/pet_voice_game.h"
#include "pet_screens/pet_walk.h"
#include "pet_screens/pet_wardrobe_page.h"
