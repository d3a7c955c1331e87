#include "engine.h"

#include "view.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <iostream>

namespace engine {

Messenger *PluginRegistrar::messenger() const { return m_engine->messenger(); }
View *PluginRegistrar::view() const { return m_engine->view(); }

namespace {

QString resolvePath(const QString &baseDir, const QString &path)
{
    if (path.isEmpty())
        return {};
    QString p = QDir::fromNativeSeparators(path);
    if (QFileInfo(p).isAbsolute())
        return QDir::cleanPath(p);
    return QDir::cleanPath(baseDir + QLatin1Char('/') + p);
}

} // namespace

Engine::Engine(const EngineProject &project, const QString &baseDir, QObject *parent) : QObject(parent)
{
    m_assetsPath = resolvePath(baseDir, project.assetsPath);
    m_icuDataPath = resolvePath(baseDir, project.icuDataPath);
    m_appLibraryPath = resolvePath(baseDir, project.appLibraryPath);
    for (const auto &arg : project.entryArguments)
        m_arguments << QString::fromUtf8(arg.data(), qsizetype(arg.size()));

    if (m_appLibraryPath.isEmpty() || !QFileInfo::exists(m_appLibraryPath)) {
        m_error = QStringLiteral("app library not found: %1").arg(m_appLibraryPath);
        return;
    }
    // The system's font list (fontconfig's entry for every installed font, some 25 ms on the UI
    // thread) is read on a worker while the app library loads and the app starts; the app's first
    // font registration or text waits for it there (the font database is thread-safe) instead of
    // reading it itself. Only with an application object: the list is the platform's.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        m_systemFontList = std::async(std::launch::async, [] { QFontDatabase::families(); });
    m_library.setFileName(m_appLibraryPath);
    m_library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!m_library.load()) {
        m_error = m_library.errorString();
        return;
    }
    const QByteArray entryName = project.entryPointName.empty()
        ? QByteArray(kDefaultEntryPoint)
        : QByteArray::fromStdString(project.entryPointName);
    m_entry = reinterpret_cast<AppEntryFunction>(m_library.resolve(entryName.constData()));
    if (!m_entry)
        m_error = QStringLiteral("entry point %1 not found in %2")
                      .arg(QString::fromLatin1(entryName), m_appLibraryPath);
}

Engine::~Engine()
{
    if (m_systemFontList.valid())
        m_systemFontList.wait();
    // Leave the library mapped: widgets and static objects of the app may still reference its code
    // while the process exits.
}

void Engine::setView(View *view) { m_view = view; }

PluginRegistrar *Engine::registrarForPlugin(const QString &pluginName)
{
    auto &slot = m_registrars[pluginName];
    if (!slot) {
        slot = std::make_unique<PluginRegistrar>(this, pluginName);
        m_pluginOrder << pluginName;
    }
    return slot.get();
}

void Engine::scheduleRun()
{
    if (m_runScheduled || !m_entry)
        return;
    m_runScheduled = true;
    QTimer::singleShot(0, this, [this] { runEntry(); });
}

void Engine::runEntry()
{
    if (m_ran || !m_entry)
        return;
    m_ran = true;
    m_context.view = m_view;
    m_context.messenger = &m_messenger;
    m_context.engine = this;
    m_context.arguments = m_arguments;
    m_context.assetsPath = m_assetsPath;
    m_context.icuDataPath = m_icuDataPath;
    m_entryResult = m_entry(&m_context);
    if (m_entryResult != 0)
        std::fprintf(stderr, "The app's entry failed with %d.\n", m_entryResult);
}

void Engine::shutdown()
{
    if (m_shutDown)
        return;
    m_shutDown = true;
    if (!m_ran || !m_library.isLoaded())
        return;
    if (auto stop = reinterpret_cast<AppStopFunction>(m_library.resolve(kDefaultStopPoint)))
        stop(&m_context);
}

void Engine::reloadSystemFonts()
{
    ++m_fontReloads;
    Q_EMIT systemFontsReloaded();
    if (m_view)
        m_view->forceRedraw();
}

void Engine::resyncOutputStreams()
{
    std::ios::sync_with_stdio(true);
    std::fflush(stdout);
    std::fflush(stderr);
}

double Engine::dpiForScreen(const QScreen *screen)
{
    // Qt lays out in device-independent pixels; the DPI that matches that model is 96 times the
    // screen's device pixel ratio.
    if (!screen)
        return 96.0;
    return 96.0 * screen->devicePixelRatio();
}

double Engine::dpiForWidget(const QWidget *widget)
{
    if (!widget)
        return 96.0;
    return 96.0 * widget->devicePixelRatioF();
}

} // namespace engine
