#pragma once

// The offline content page (packs, clips and exams kept on the device), for the start gate, the
// settings, the home tab and the prompts that send a learner without a pack there.
#include "offline/offline_packs_page.h"
