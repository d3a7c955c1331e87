#pragma once

// The pet's front door for the other folders: its state record, the store every pet
// view listens to, the pet service with its offline queue and questions, and the pet's lines,
// tips and sound hook. The pet's screens live in app/pet_screens; this folder has no pages.

#include "pet/pet_lines.h"
#include "pet/pet_question.h"
#include "pet/pet_service.h"
#include "pet/pet_state.h"
#include "pet/pet_store.h"
#include "pet/pet_title.h"
