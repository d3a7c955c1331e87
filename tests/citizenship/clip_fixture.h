/*
 * Sets up the surroundings a clip widget needs and turns what happens there into values a test can
 * compare. Building a ClipFixture resets the shared app state, sets language, direction and theme,
 * and shows an empty window without a signed-in user. A test then signs in if it needs to, places
 * widgets with put() or putPage(), and reads player calls, toasts and dialogs back as strings or
 * pointers. The destructor takes the widgets down before it resets the shared state, so one test's
 * widgets don't reach into the next.
 */
#pragma once

// The clip screens' fixture: a database and the fake server (a signed-in learner unless told),
// the fake platform (players, recorder, launcher), a shown window, and what a learner sees of
// toasts and dialogs.

#include "state/outbox.h"
#include "ui/learning/clip_player/clip_player_card.h"
#include "state/app_state.h"
#include "db/sync_fixture.h"
#include "support/fake_plugins.h"
#include "support/widget_steps.h"
#include "ui/kit/app_button.h"
#include "ui/kit/overlays.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QVBoxLayout>

namespace cliptest {

using Reply = qvtest::FakeApiServer::Reply;
using Call = qvtest::FakePlatform::PlayerCall;

// The database and server come from the base class, so they exist before the constructor body runs
// and outlive the window and the fake platform.
struct ClipFixture : synctest::ServerDb {
    explicit ClipFixture(const QString &lang = QStringLiteral("en"))
    {
        // These are process-wide objects. Resetting them first keeps what an earlier test left
        // from reaching this one's widgets.
        AppState::resetInstance();
        Outbox::resetInstance();
        setUiLanguageCode(lang);
        // As the app root sets it for the UI language.
        const bool rtl = lang == QLatin1String("fa") || lang == QLatin1String("ar");
        QGuiApplication::setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
        setThemeBrightness(ThemeBrightness::dark);
        installKitToastPresenter();
        ApiClient::instance().setToken(std::nullopt);
        layout = new QVBoxLayout(&window);
        // The page background the app draws under every screen.
        QPalette pal = window.palette();
        pal.setColor(QPalette::Window, appPalette().background);
        window.setPalette(pal);
        window.setAutoFillBackground(true);
        window.resize(820, 900);
        window.show();
    }
    ~ClipFixture()
    {
        // The order matters: open overlays end first, then the widgets go, then the deletions they
        // queued are carried out. The shared state is reset last, while no widget is left to use
        // it.
        for (ModalOverlay *o : ModalOverlay::openOn(&window))
            o->finish();
        // Deleting a layout doesn't delete the widgets in it, so the window's direct children are
        // deleted separately.
        delete layout;
        qDeleteAll(window.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppState::resetInstance();
        Outbox::resetInstance();
        setUiLanguageCode(QStringLiteral("fa"));
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    }
    void setLight()
    {
        // The window's palette holds a fixed colour taken at construction, so it has to be set
        // again after the theme changes.
        setThemeBrightness(ThemeBrightness::light);
        QPalette pal = window.palette();
        pal.setColor(QPalette::Window, appPalette().background);
        window.setPalette(pal);
    }
    void signIn(qint64 id = 7)
    {
        ApiClient::instance().setToken(QStringLiteral("tok%1").arg(id));
        AppState::instance().setUserAndNotify(QJsonObject{{"id", id}, {"level", "A1"}, {"learn_lang", "de"}});
    }
    template <typename W> W *put(W *widget)
    {
        // Widgets stack at the top, as in a scrolling page.
        if (layout->count() > 0 && !layout->itemAt(layout->count() - 1)->widget())
            delete layout->takeAt(layout->count() - 1);
        layout->addWidget(widget);
        layout->addStretch();
        widget->show();
        return widget;
    }
    // A page fills the window.
    template <typename W> W *putPage(W *page)
    {
        if (layout->count() > 0 && !layout->itemAt(layout->count() - 1)->widget())
            delete layout->takeAt(layout->count() - 1);
        layout->addWidget(page, 1);
        page->show();
        return page;
    }
    QStringList toasts() const
    {
        QStringList out;
        for (Toast *t : window.findChildren<Toast *>())
            out << t->message();
        return out;
    }
    ModalOverlay *overlay() const
    {
        const QList<ModalOverlay *> open = ModalOverlay::openOn(const_cast<QWidget *>(&window));
        return open.isEmpty() ? nullptr : open.first();
    }
    // Returns false when no overlay is open or it has no button of that name, so a test can check
    // the answer itself.
    bool answerDialog(const QString &button)
    {
        ModalOverlay *o = overlay();
        if (!o)
            return false;
        auto *b = o->findChild<AppButton *>(button);
        if (!b)
            return false;
        b->click();
        return true;
    }
    // The calls of the video players, as "method" or "method:value".
    QStringList videoCalls() const { return callsOf(platform.videoCalls()); }
    QStringList audioCalls() const { return callsOf(platform.audioCalls()); }
    static QStringList callsOf(const QList<Call> &calls)
    {
        // Seeks and rates carry their value, such as "seek:4000" or "setRate:0.75". A whole rate
        // prints without decimals, as "setRate:1".
        QStringList out;
        for (const Call &c : calls) {
            if (c.method == QLatin1String("seek"))
                out << QStringLiteral("seek:%1").arg(c.args.value(QStringLiteral("position")).toLongLong());
            else if (c.method == QLatin1String("setRate"))
                out << QStringLiteral("setRate:%1").arg(c.args.value(QStringLiteral("rate")).toDouble());
            else
                out << c.method;
        }
        return out;
    }
    int lastVideoId() const
    {
        // The player of the latest call, which need not be the latest one created, or 0 before the
        // first call.
        const auto calls = platform.videoCalls();
        return calls.isEmpty() ? 0 : calls.last().id;
    }

    // Declared before the window, so it is destroyed after it and widgets can still reach their
    // players while they close.
    qvtest::FakePlatform platform;
    QWidget window;
    QVBoxLayout *layout = nullptr;
};

inline QJsonObject clip(qint64 id, const QString &script, const QString &video = QStringLiteral("https://cdn.example.org/c.mp4"))
{
    return QJsonObject{{"id", id}, {"prompt_de", script}, {"prompt_fa", QStringLiteral("ترجمه")},
        {"prompt_en", QStringLiteral("Translation")}, {"video_url", video}, {"contributor_name", QStringLiteral("Mina")}};
}

} // namespace cliptest
