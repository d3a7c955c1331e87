#pragma once

#include <QString>

// Whether file lies below folder, compared as clean absolute paths (".." segments resolved, no
// links followed). The folder itself is not inside. Files named by stored records are checked
// with this before they are deleted, so a record cannot make the app delete anything elsewhere.
bool isPathInside(const QString &file, const QString &folder);
