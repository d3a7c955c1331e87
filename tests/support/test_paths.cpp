#include "support/test_paths.h"

// Written by CMake into the build folder: the only place the tests learn where they are.
#include "qv_test_build_paths.h"

namespace qvtest {

QString sourcePath(const char *relative)
{
    return QStringLiteral(QV_SOURCE_DIR "/") + QLatin1String(relative);
}

QString buildPath(const char *relative)
{
    return QStringLiteral(QV_BUILD_DIR "/") + QLatin1String(relative);
}

} // namespace qvtest
