// The app library's entry, called by the engine on the UI thread once the plugins are registered.
#include "core/app_paths.h"
#include "core/app_trace.h"
#include "core/start_memory.h"
#include "state/early_store_open.h"
#include "shell/boot.h"
#include "core/platform/platform.h"
#include "ui/app_fonts.h"
#include "ui/kit/kit_style.h"
#include "ui/texts/text_tables.h"

#include <QThreadPool>
#include <QTimeZone>

#include <engine/engine.h>
#include <engine/view.h>

extern "C" Q_DECL_EXPORT int quorivelta_app_main(engine::AppContext *context)
{
    if (!context || !context->view)
        return 2;
    appStartStep("app entry");
    // The library is bound: its relocation tables are not read again.
    releaseRelocationTables();
    // The user-interface binding: assets, fonts and the platform channels. The command-line
    // arguments stay with the deep-link plugin; the app's main takes none.
    if (!context->assetsPath.isEmpty())
        AppPaths::setAssetsDir(context->assetsPath);
    // On workers while the fonts load and the first frame is drawn: the database, and the text
    // tables, which the first screen after the boot screen reads (a reader meanwhile waits for
    // this parse rather than starting its own).
    openStoreEarly();
    QThreadPool::globalInstance()->start([] {
        findTextEntry(QStringLiteral("loading"));
        appStartStep("text tables parsed (worker)");
        // The icon font's table of names, which the first screen's icons read.
        kit::hasMaterialIcon(QStringLiteral("menu"));
        appStartStep("icon names read (worker)");
    });
    // The time-zone database, which the start asks for the local zone before the first screen.
    QThreadPool::globalInstance()->start([] {
        QTimeZone::isTimeZoneIdAvailable(QTimeZone::systemTimeZoneId());
        appStartStep("time zones read (worker)");
    });
    AppFonts::load();
    appStartStep("fonts loaded");
    Platform::setMessenger(context->messenger);
    Platform::setStartArguments(context->arguments);
    bindBootServices();
    appStartStep("services bound");
    {
        // Runs on the event loop; the boot screen is on the view before this returns.
        auto boot = appMain(context->view);
    }
    appStartStep("app entry done");
    return 0;
}

extern "C" Q_DECL_EXPORT void quorivelta_app_stop(engine::AppContext *)
{
    stopApp();
}
