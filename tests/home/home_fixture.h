#pragma once

// The home's fixture: a German database and a fake server (as the sync tests have them), an app
// state that starts as an online guest, and a shown window in English with the app's navigator.

#include "db/content_repository.h"
#include "db/local_db.h"
#include "db/sync_fixture.h"
#include "state/app_state.h"
#include "state/offline_sync.h"
#include "support/quiet_sync_wait.h"
#include "support/task_wait.h"
#include "ui/app_state_scope.h"
#include "ui/kit/navigator.h"
#include "ui/kit/overlays.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"

#include "support/test_env.h"

#include <QCoreApplication>
#include <QFile>
#include <QTest>
#include <functional>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace hometest {

using Reply = qvtest::FakeApiServer::Reply;

inline QString plain(QString text)
{
    text.remove(QChar(0x2066));
    text.remove(QChar(0x2069));
    text.remove(QChar(0x200C));
    return text;
}

struct HomeFixture : synctest::ServerDb {
    HomeFixture()
    {
        AppState::resetInstance();
        OfflineSync::resetInstance();
        setUiLanguageCode(QStringLiteral("en"));
        setThemeBrightness(ThemeBrightness::light);
        installKitToastPresenter();
        ApiClient::instance().setToken(std::nullopt);
        AppState::instance().setOnline(true);
        server.setDefault(Reply::ok(QJsonObject()));
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        navigator = new Navigator(&window);
        setNavigatorKey(navigator);
        layout->addWidget(navigator);
        navigator->setHome(new QWidget);
        window.resize(900, 1000);
        window.show();
    }
    ~HomeFixture()
    {
        qvtest::waitForQuietSync();
        setNavigatorKey(nullptr);
        navigator->popToFirst();
        navigator->setHome(new QWidget);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppState::resetInstance();
        OfflineSync::resetInstance();
        setUiLanguageCode(QStringLiteral("en"));
        setThemeBrightness(ThemeBrightness::light);
    }
    void signIn(QJsonObject extra = {})
    {
        QJsonObject user { { "id", 7 }, { "level", "A1" }, { "learn_lang", "de" }, { "role", "student" },
            { "placement_taken", true }, { "last_active_date", "2026-02-28" }, { "streak_count", 3 } };
        for (auto it = extra.begin(); it != extra.end(); ++it)
            user.insert(it.key(), it.value());
        ApiClient::instance().setToken(QStringLiteral("tok"));
        AppState::instance().setUserAndNotify(user);
    }
    void setLocalUsed(int used)
    {
        LocalDb &db = LocalDb::instance();
        db.setMeta(QStringLiteral("local_used_day"), ContentRepository::instance().practiceDay());
        db.setMeta(QStringLiteral("local_used"), QString::number(used));
    }
    void addPack(const QString &level)
    {
        LocalDb::instance().execute(
            QStringLiteral("INSERT OR REPLACE INTO packs (level, version, count, vocab_count, bytes, downloaded_at) "
                           "VALUES (?, '1', 10, 0, 100, '2026-03-01')"),
            { level });
    }
    template <typename T>
    T *open(T *page)
    {
        navigator->push(page);
        return page;
    }
    QStringList toasts() const
    {
        QStringList out;
        for (Toast *t : window.findChildren<Toast *>())
            out << t->message();
        return out;
    }
    QWidget window;
    Navigator *navigator = nullptr;
};

// Switches the learned language and waits until its database is open.
inline void learnLanguage(LearnLang lang)
{
    qvtest::awaitTask(AppState::instance().setLearnLang(lang, true));
}

// A click where a user would click: on the control's centre, once the layouts have settled, as
// they have by the time a user can reach it.
inline void tapSettled(QWidget *w)
{
    QVERIFY(w);
    QPointer<QWidget> target(w);
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
    QVERIFY(target);
    QTest::mouseClick(w, Qt::LeftButton, {}, QRect(QPoint(), w->size()).center());
}

inline QString labelText(const QWidget *root, const char *name)
{
    if (auto *l = root->findChild<QLabel *>(QLatin1String(name)))
        return plain(l->text());
    return QStringLiteral("<none>");
}

// Builds the page under the UI language and the theme and saves the window.
template <typename Make>
void shoot(HomeFixture &f, const QString &name, const QString &lang, bool dark, Make make, QSize size = QSize(1000, 1500),
    std::function<bool(QWidget *)> ready = {})
{
    setUiLanguageCode(lang);
    setThemeBrightness(dark ? ThemeBrightness::dark : ThemeBrightness::light);
    const bool rtl = lang == QLatin1String("fa");
    f.window.setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    f.window.setAutoFillBackground(true);
    QPalette pal = f.window.palette();
    pal.setColor(QPalette::Window, appPalette().background);
    f.window.setPalette(pal);
    f.window.resize(size);
    f.navigator->popToFirst();
    QWidget *page = make();
    f.navigator->setHome(page);
    // Let the pages' own loads land.
    if (ready)
        QVERIFY(QTest::qWaitFor([&] { return ready(page); }, 5000));
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    const QString path = qvtest::saveScreenshot(&f.window, name + (dark ? "_dark" : "_light"), lang, size);
    QVERIFY(QFile::exists(path));
}

} // namespace hometest
