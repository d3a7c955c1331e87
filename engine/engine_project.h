#pragma once

#include <QString>
#include <string>
#include <vector>

namespace engine {

// What the program tells the engine about the app it hosts. Paths may be relative; the
// engine resolves them against the program's own folder, never the working directory.
struct EngineProject {
    QString assetsPath;
    QString icuDataPath;
    QString appLibraryPath;
    std::string entryPointName; // empty: the app's default entry
    std::vector<std::string> entryArguments;
};

// The exported symbol of the app's default entry.
inline constexpr const char *kDefaultEntryPoint = "quorivelta_app_main";
// The app's stop, optional: called once before the view goes, while Qt and the event loop are
// still there, so the app can write and close what it holds.
inline constexpr const char *kDefaultStopPoint = "quorivelta_app_stop";

} // namespace engine
