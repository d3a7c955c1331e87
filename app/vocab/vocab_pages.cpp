#include "vocab/vocab_pages.h"
