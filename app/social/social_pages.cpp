#include "social/social_pages.h"

#include <QLocale>

