#pragma once


#include <QString>
#include <functional>
#include <optional>

#include "vocab/word_of_day_page.h"

#include "vocab/personal_words_page.h"

#include "vocab/words_hub_page.h"

#include "vocab/verbs/verb_hub_page.h"

#include "vocab/dictionary_page.h"

#include "vocab/vocab_hub_page.h"
// The word of the day cards of the home tab, which open the word of the day pages.
#include "vocab/word_of_day_home_cards.h"
