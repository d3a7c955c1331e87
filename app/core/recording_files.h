#pragma once

#include <QString>

// Seconds as "m:ss": whole minutes without leading zeros (not limited to two digits), then the
// seconds 0-59 with two digits. 75 gives "1:15", 9 gives "0:09", 3725 gives "62:05". Negative
// input is shown as 0:00.
QString formatMinSec(int seconds);

// Deletes the file at `path` now (never a folder, never recursively). Throws std::runtime_error
// when the file exists and cannot be removed; a missing file or an empty path is not an error.
void deleteFileSync(const QString &path);
