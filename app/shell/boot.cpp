#include "shell/boot.h"

#include "account/account_pages.h"
#include "core/bounded_wait.h"
#include "shell/deep_links.h"
#include "shell/feature_menu.h"
#include "api/api_error.h"
#include "state/outbox.h"
#include "state/analytics_tracker.h"
#include "core/app_info.h"
#include "state/app_state.h"
#include "core/app_trace.h"
#include "state/client_error.h"
#include "core/legacy_avatars.h"
#include "core/photo_cache.h"
#include "core/pref_store.h"
#include "db/local_db.h"
#include "state/offline_exams.h"
#include "state/pack_manager.h"
#include "pet/pet_pages.h"
#include "ui/learning/pet_drawing/pet_avatar_state.h"
#include "pet_screens/pet_screens_pages.h"
#include "shell/app_root.h"
#include "shell/main_shell.h"
#include "social/social_pages.h"
#include "ui/kit/avatars.h"
#include "ui/kit/navigator.h"
#include "shell/notification_poller.h"
#include "shell/start_failure_screen.h"
#include "ui/kit/boot_screen.h"
#include "ui/kit/framed_avatar.h"
#include "ui/kit/overlays.h"
#include "ui/kit/sign_in_gates.h"
#include "ui/painters/arcade.h"
#include "ui/speech/example_sentence_view.h"
#include "ui/speech/tts_service.h"
#include "ui/theme/palette.h"
#include "ui/learning/word_views/tappable_text.h"

#include <QCoreApplication>
#include <QCoroSignal>
#include <QDebug>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>
#include <engine/view.h>
#include <memory>
#include <stdexcept>

#if __has_include(<execinfo.h>)
#include <execinfo.h>
#define QV_HAVE_BACKTRACE 1
#endif

QString appVersionName;
int appBuildCode = 0;
QString appVersionText;

namespace Pro {

int parseBuildCode(const QString &text)
{
    bool ok = false;
    const int code = text.trimmed().toInt(&ok, 10);
    return ok ? code : 0;
}

QCoro::Task<void> loadInfo()
{
    try {
        appVersionName = AppInfo::version();
        const QString build = QString::number(AppInfo::buildNumber());
        appBuildCode = parseBuildCode(build);
        appVersionText = build.isEmpty() ? appVersionName : appVersionName + QLatin1Char('+') + build;
    } catch (...) {
    }
    co_return;
}

} // namespace Pro

namespace {

BootSeams defaultSeams()
{
    BootSeams s;
    s.outboxInit = []() -> QCoro::Task<void> { co_return; };
    s.offlineExamsLoad = []() -> QCoro::Task<void> { co_return; };
    s.installOutboxUploader = [] {};
    return s;
}

BootSeams &seamsSlot()
{
    static BootSeams seams = defaultSeams();
    return seams;
}

void show(QWidget *widget)
{
    if (seamsSlot().showUi)
        seamsSlot().showUi(widget);
    else
        delete widget;
}

// Tells the waiting main that the stages have ended.
class BootDone : public QObject {
    Q_OBJECT
public:
    bool finished = false;
    std::exception_ptr error;
    QString stage;
    QString stack;
Q_SIGNALS:
    void done();
};

QCoro::Task<void> runStages(std::shared_ptr<BootDone> done)
{
    try {
        co_await bootSequence();
    } catch (...) {
        done->error = std::current_exception();
        done->stage = bootStage;
        done->stack = currentStackText();
    }
    done->finished = true;
    Q_EMIT done->done();
}

// The longest the start holds the preference file's writes when its first screen never paints
// (a window that stays hidden).
constexpr int kHeldWritesLimitMs = 3000;

void failStart(const QString &stage, const QString &errorText, const QString &stack)
{
    releaseStartWrites();
    try {
        reportClientError(bootFailureReport(stage, errorText), stack);
    } catch (...) {
    }
    show(new StartFailureScreen(stage, errorText, stack));
}

} // namespace

BootSeams &bootSeams() { return seamsSlot(); }

void releaseStartWrites()
{
    if (PrefStore::releaseInstanceWrites())
        return;
    try {
        reportClientError(QStringLiteral("start: the preferences set at start could not be written"));
    } catch (...) {
    }
}

void stopApp()
{
    releaseStartWrites();
    NotificationPoller::instance().stop();
    PresencePinger::instance().reset();
    AnalyticsTracker::instance().stop();
    AppState::instance().dispose();
    // A worker may be inside an import's transaction; it commits or rolls back on its own
    // connection before the main one closes. A job that never ends must not hold the stop.
    if (!QThreadPool::globalInstance()->waitForDone(30000))
        reportClientError(QStringLiteral("stop: a worker job was still running after 30 s"));
    LocalDb::instance().close();
    appTrace(QStringLiteral("stopped"));
}

void resetBootSeams() { seamsSlot() = defaultSeams(); }

void bindBootServices()
{
    AppState &state = AppState::instance();
    state.hooks().bootStage = [](const QString &name) { setBootStage(name); };

    // The offline queues, the packs and the synchronisation.
    state.bindOfflineHooks();
    AppState::Hooks &hooks = state.hooks();
    hooks.syncAwait = []() -> QCoro::Task<void> { co_await AppState::instance().sync(true); };
    hooks.dropStarterPacks = []() -> QCoro::Task<void> { co_await PackManager::instance().dropStarterPacks(); };
    hooks.hasAnyPack = [] {
        try {
            return LocalDb::instance().isOpen() && PackManager::instance().hasAnyPack();
        } catch (...) {
            return false;
        }
    };
    hooks.checkVersions = []() -> QCoro::Task<QStringList> { co_return co_await PackManager::instance().checkVersions(); };
    // Signing out drops the stored pet (the pet's action queues stay with their users).
    hooks.clearPetCache = [] { clearPetCache(); };

    // The narrator follows the settings and the learned language; listen buttons speak through it.
    hooks.narratorVoice = [](Narrator voice, double speed) {
        TtsService &tts = TtsService::instance();
        tts.setVoice(voice);
        tts.setSpeed(speed);
    };
    hooks.narratorLearnLang = [](const QString &code) { TtsService::instance().setLearnLang(code); };
    installNarratorSpeaker();
    // Example sentences show the dictionary's tappable text.
    setSentenceTextFactory([](const SentenceTextSpec &spec) -> QWidget * {
        return new TappableText(spec.text, spec.font, appPalette().text, Qt::AlignLeading, true, Qt::LeftToRight,
            spec.highlightWord, spec.lineHeight);
    });

    BootSeams &seams = bootSeams();
    seams.outboxInit = []() -> QCoro::Task<void> {
        Outbox::instance().load(); // sets the count notifier; a store that cannot open throws
        co_return;
    };
    seams.offlineExamsLoad = []() -> QCoro::Task<void> { co_await OfflineExams::load(); };

    // The shared controls: server errors as toasts, sign-in prompts through the login page.
    installKitToastPresenter();
    setLoginPagePresenter([](QWidget *context) { return showSignInPage(context); });
    // The arcade screens' reacting mascot is the learner's pet.
    setReactionMascotFactory([](QuoriReaction reaction, int size) { return new PetMascot(reaction, size); });
    // The animated pet's clip, expression and step sounds go through the pet's sound hook.
    setPetSoundRequester([](const QString &key) { playPetSound(key); });
    // Feature pages (the pet's home) show the menu's columns through the kit's builder hook.
    installFeatureMenuBarBuilder();
    // A tap on another person's avatar or name opens their public profile.
    // A tapped notification opens the page its type and reference lead to.
    setNotificationPageMaker(pageForNotification);
    setProfileOpener([](QWidget *context, qint64 userId) { auto pushing = pushPage(context, new UserProfilePage(int(userId))); });
    // Every avatar with a chosen emoji, frame or kept picture is drawn in its frame.
    installFramedAvatar();
    setShellTabSelector([](int tab) {
        if (MainShellState *shell = MainShellState::current())
            shell->selectTab(tab);
    });

    // New server notifications as desktop notifications while the app runs.
    NotificationPoller::instance().start();
}

QString bootFailureReport(const QString &stage, const QString &errorText)
{
    return QStringLiteral("boot failed at \"") + stage + QStringLiteral("\": ") + errorText;
}

QString currentStackText()
{
#ifdef QV_HAVE_BACKTRACE
    void *frames[48];
    const int n = backtrace(frames, 48);
    char **symbols = backtrace_symbols(frames, n);
    if (!symbols)
        return {};
    QStringList lines;
    for (int i = 0; i < n; ++i)
        lines << QStringLiteral("#%1 %2").arg(i).arg(QString::fromLocal8Bit(symbols[i]));
    free(symbols);
    return lines.join(QLatin1Char('\n'));
#else
    return {};
#endif
}

QCoro::Task<void> bootSequence()
{
    // 2-3: kept avatars and the photo folder; both absorb their own failures.
    setBootStage(QStringLiteral("LegacyAvatars.load"));
    co_await LegacyAvatars::load();
    setBootStage(QStringLiteral("PhotoCache.init"));
    co_await PhotoCache::init();

    // 4: error hooks (the framework's first, keeping the one before it).
    installErrorHooks();

    // 5: package information and the usage tracker's switch.
    setBootStage(QStringLiteral("Pro.loadInfo"));
    co_await Pro::loadInfo();
    try {
        AnalyticsTracker::instance().loadEnabled();
    } catch (...) {
    }

    // 6-7: queued requests and downloaded exams.
    setBootStage(QStringLiteral("Outbox/OfflineExams load"));
    BootSeams &seams = bootSeams();
    if (seams.outboxInit)
        co_await seams.outboxInit();
    if (seams.offlineExamsLoad) {
        try {
            co_await seams.offlineExamsLoad();
        } catch (...) {
        }
    }
    if (seams.installOutboxUploader)
        seams.installOutboxUploader();

    // 8-9: the app state.
    AppState &state = AppState::instance();
    if (!state.hooks().bootStage)
        state.hooks().bootStage = [](const QString &name) { setBootStage(name); };
    setBootStage(QStringLiteral("AppState.init"));
    if (PrefStore &prefs = PrefStore::instance(); prefs.isLoaded()) {
        prefs.holdWrites();
        QTimer::singleShot(kHeldWritesLimitMs, QCoreApplication::instance(), [] { releaseStartWrites(); });
    }
    co_await state.init();

    // 10: the app.
    setBootStage(QStringLiteral("runApp"));
    PresencePinger::instance().start();
    auto *root = new AppRoot(state);
    appStartStep("app root built");
    show(root);
}

QCoro::Task<void> appMain(engine::View *view, std::chrono::milliseconds limit)
{
    QPointer<engine::View> target(view);
    if (!bootSeams().showUi) {
        bootSeams().showUi = [target](QWidget *w) {
            if (target)
                target->setContent(w);
            else
                delete w;
        };
    }
    show(new BootScreen);

    auto done = std::make_shared<BootDone>();
    {
        // The stages go on after the limit; a late completion still shows the app root.
        auto stages = runStages(done);
    }
    if (!done->finished)
        co_await signalWithin(done.get(), &BootDone::done, limit);

    if (!done->finished) {
        const QString stage = bootStage;
        failStart(stage, QStringLiteral("the start took longer than %1 s").arg(double(limit.count()) / 1000.0),
                  currentStackText());
        co_return;
    }
    if (done->error)
        failStart(done->stage, errorTextOf(done->error), done->stack);
}

#include "boot.moc"
