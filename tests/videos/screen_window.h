// The window the videos screenshots are taken in: the page stack filling a window of the theme's
// background in the given language and brightness, with the library's poll slowed so it never
// fires during a shot; and the undoing of all that afterwards.
#pragma once

#include "state/app_state.h"
#include "ui/kit/overlays.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"
#include "videos/my_videos_page_state.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QVBoxLayout>
#include <QWidget>
#include <chrono>

namespace videoscreens {

inline void openScreenWindow(QWidget &window, PageStack &stack, const QString &lang, bool light, QSize size)
{
    AppState::resetInstance();
    setUiLanguageCode(lang);
    QGuiApplication::setLayoutDirection(lang == QLatin1String("fa") ? Qt::RightToLeft : Qt::LeftToRight);
    setThemeBrightness(light ? ThemeBrightness::light : ThemeBrightness::dark);
    MyVideosPageState::setPollInterval(std::chrono::milliseconds(600000));
    QPalette pal = window.palette();
    pal.setColor(QPalette::Window, appPalette().background);
    window.setPalette(pal);
    window.setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(&stack);
    window.resize(size);
    window.show();
}

// Closes what is still open on the window, deletes the pages left on emptyStack when given, and
// puts the language, theme, poll and app state back as the other tests expect them.
inline void closeScreenWindow(QWidget &window, PageStack *emptyStack = nullptr)
{
    for (ModalOverlay *o : ModalOverlay::openOn(&window))
        o->finish();
    while (emptyStack && emptyStack->count() > 0) {
        QWidget *w = emptyStack->widget(0);
        emptyStack->removeWidget(w);
        delete w;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    MyVideosPageState::setPollInterval(std::chrono::milliseconds(20000));
    setThemeBrightness(ThemeBrightness::dark);
    setUiLanguageCode(QStringLiteral("fa"));
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    AppState::resetInstance();
}

} // namespace videoscreens
