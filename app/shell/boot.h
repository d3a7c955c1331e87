#pragma once

#include "core/boot_stage.h"

#include <QCoroTask>
#include <QString>
#include <chrono>
#include <exception>
#include <functional>

class QWidget;
namespace engine {
class View;
}

// The installed package's version text and build number, read once at start-up.
extern QString appVersionName;
extern int appBuildCode;
// Version and build joined by "+" (the version alone without a build), as the about row shows it.
extern QString appVersionText;

namespace Pro {
// Publishes appVersionName and appBuildCode from the package information; a failure keeps both.
QCoro::Task<void> loadInfo();
// The build number's text as a decimal integer, 0 when it is not one.
int parseBuildCode(const QString &text);
} // namespace Pro

// Start-up work of services that are written elsewhere. Each slot has a harmless default and
// is bound in one place (bindBootServices) so the boot itself never changes when they land.
struct BootSeams {
    // Outbox.init: loads the queue; fails when the preference store cannot be opened.
    std::function<QCoro::Task<void>()> outboxInit;
    // OfflineExams.load: the downloaded exam audio; failures are absorbed by the boot.
    std::function<QCoro::Task<void>()> offlineExamsLoad;
    // Gives the Outbox its uploader for items with files.
    std::function<void()> installOutboxUploader;
    // Puts a widget on the window as the whole user interface (the view's content by default).
    std::function<void(QWidget *)> showUi;
};
BootSeams &bootSeams();
// Binds the seams and the app state's hooks to the services that exist in this build.
void bindBootServices();
// Back to the defaults (tests).
void resetBootSeams();

// Runs the start-up stages in order; fails with the first failure a stage does not absorb.
// The preference file's writes are held from the app state's init on (a new user's theme flag and
// guest id are two durable saves); releaseStartWrites() writes them.
QCoro::Task<void> bootSequence();
// Writes what the start held back: called once the first screen has painted, when the start
// fails, at stop, and by a timer that ends the hold of a window that never paints. Safe to call
// again; a write that fails is reported.
void releaseStartWrites();

// How a failed start is told to the user and the server.
QString bootFailureReport(const QString &stage, const QString &errorText);
// A stack trace in text form of the place that caught a failure ("" when unavailable).
QString currentStackText();

// The app's stop, before its widgets go (the engine calls it when the window closes or the
// process is asked to end): the timers and polls stop, running worker jobs (a pack import, a
// database open) finish, and the local database is closed, its write-ahead log checkpointed.
// What the app state and the queues hold is already on disk: they write on every change.
// Safe to call twice; services used afterwards open again on demand.
void stopApp();

// The app's main: the boot screen at once, the stages under the limit, then the app root or the
// start-failure screen. Completes when the boot has ended either way (or the limit passed).
QCoro::Task<void> appMain(engine::View *view, std::chrono::milliseconds limit = std::chrono::seconds(40));
