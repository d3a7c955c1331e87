#pragma once

#include <QString>

namespace qvtest {

// Files of this checkout (test data, assets) and of this build folder (screenshots, the built
// program and libraries); `relative` has no leading slash.
QString sourcePath(const char *relative);
QString buildPath(const char *relative);

} // namespace qvtest
