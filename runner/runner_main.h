#pragma once

#include <QString>
#include <engine/engine_project.h>
#include <string>
#include <vector>

// The program: one instance per user, the main window hosting the engine, the event loop.
// Returns the exit code: 0 after a normal close or when another instance runs, 1 when the
// window or the engine cannot be created.
int runnerMain(int argc, char **argv);

// The project for the app in folder: "<folder>/assets", "<folder>/icudtl.dat" and
// "<folder>/app.so", the default entry and no arguments. Relative paths are resolved against
// the program's own folder.
engine::EngineProject makeEngineProject(const QString &folder);

// The program's arguments after its name as UTF-8; an argument that does not convert is an
// empty text at its place. (Windows reads them again from the process's command line.)
std::vector<std::string> commandLineArguments(int argc, char **argv);

inline constexpr const char *kMainWindowTitle = "Quorivelta";
