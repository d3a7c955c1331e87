// The app library's entry, called by the engine on the UI thread once the plugins are registered.
#include "core/app_paths.h"
#include "core/platform/platform.h"
#include "ui/app_fonts.h"

#include <QLabel>
#include <QVBoxLayout>
#include <engine/engine.h>
#include <engine/view.h>

namespace {

// The first frame until the boot sequence takes over the view.
QWidget *makeStartupFrame()
{
    auto *frame = new QWidget;
    frame->setObjectName(QStringLiteral("startupFrame"));
    frame->setAutoFillBackground(true);
    QPalette pal = frame->palette();
    pal.setColor(QPalette::Window, QColor(0x0E, 0x74, 0x90));
    frame->setPalette(pal);
    auto *layout = new QVBoxLayout(frame);
    auto *label = new QLabel(QStringLiteral("Quorivelta\nstarting...\n"), frame);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(AppFonts::font(16));
    QPalette lp = label->palette();
    lp.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(lp);
    layout->addWidget(label);
    return frame;
}

} // namespace

extern "C" Q_DECL_EXPORT int quorivelta_app_main(engine::AppContext *context)
{
    if (!context || !context->view)
        return 2;
    if (!context->assetsPath.isEmpty())
        AppPaths::setAssetsDir(context->assetsPath);
    AppFonts::load();
    Platform::setMessenger(context->messenger);
    Platform::setStartArguments(context->arguments);
    context->view->setContent(makeStartupFrame());
    return 0;
}
