#include "duels/duels_pages.h"
