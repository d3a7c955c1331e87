#include "games/games_pages.h"

#include <QLocale>
