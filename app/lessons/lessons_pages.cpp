#include "lessons/lessons_pages.h"
