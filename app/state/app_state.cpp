#include "state/app_state.h"

#include "api/api_client.h"
#include "api/api_error.h"
#include "api/api_errors.h"
#include "api/token_store.h"
#include "core/app_info.h"
#include "core/app_paths.h"
#include "core/app_trace.h"
#include "core/bounded_wait.h"
#include "core/detached_task.h"
#include "core/platform/connectivity.h"
#include "core/platform/time_zone.h"
#include "core/pref_store.h"
#include "core/web_address.h"
#include "db/local_db.h"
#include "state/early_store_open.h"

#include <QCoroSignal>
#include <QDebug>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QThreadPool>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <utility>

bool soundEnabled = true;
bool hapticsEnabled = true;
bool useLatinDigits = false;
QString textOverlayCode;
QString textLearnLang = QStringLiteral("de");

namespace {

using Ms = std::chrono::milliseconds;

Ms g_probeLimit { 6000 };

const QString kLang = QStringLiteral("qv_lang");
const QString kFgLight = QStringLiteral("qv_fg_light_applied");
const QString kTheme = QStringLiteral("qv_theme");
const QString kSound = QStringLiteral("qv_sound");
const QString kHaptics = QStringLiteral("qv_haptics");
const QString kLatin = QStringLiteral("qv_latin_digits");
const QString kLevel = QStringLiteral("qv_current_level");
const QString kLangLevels = QStringLiteral("qv_lang_levels");
const QString kFontStep = QStringLiteral("qv_font_step");
const QString kNarrator = QStringLiteral("qv_narrator");
const QString kNarratorSpeed = QStringLiteral("qv_narrator_speed");
const QString kGuestLearnLang = QStringLiteral("guest_learn_lang");
const QString kUser = QStringLiteral("qv_user");
const QString kGuestId = QStringLiteral("guest_id");
const QString kPending = QStringLiteral("qv_learn_lang_pending");
const QString kSetupDoneDevice = QStringLiteral("setup_done_device");

QString levelKey(LearnLang lang)
{
    return lang == LearnLang::de ? kLevel : kLevel + QLatin1Char('_') + learnLangCode(lang);
}

// A stored value of another type than the setting has (an older build, a hand-edited file)
// reads as absent; it is logged once per key so the log is not flooded on every start path.
bool hasOtherType(const PrefStore &prefs, const QString &key, PrefStore::Type expected)
{
    const auto type = prefs.typeOf(key);
    if (!type || *type == expected)
        return false;
    static QSet<QString> logged;
    if (!logged.contains(key)) {
        logged.insert(key);
        qWarning().noquote() << "preference" << key << "has an unexpected type; using the default";
    }
    return true;
}

std::optional<bool> prefBool(const PrefStore &p, const QString &key)
{
    return hasOtherType(p, key, PrefStore::Type::Bool) ? std::nullopt : p.getBool(key);
}
std::optional<qint64> prefInt(const PrefStore &p, const QString &key)
{
    return hasOtherType(p, key, PrefStore::Type::Int) ? std::nullopt : p.getInt(key);
}
std::optional<double> prefDouble(const PrefStore &p, const QString &key)
{
    return hasOtherType(p, key, PrefStore::Type::Double) ? std::nullopt : p.getDouble(key);
}
std::optional<QString> prefString(const PrefStore &p, const QString &key)
{
    return hasOtherType(p, key, PrefStore::Type::String) ? std::nullopt : p.getString(key);
}

std::optional<QJsonObject> decodeObject(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    QJsonParseError err {};
    const QJsonDocument doc = QJsonDocument::fromJson(text->toUtf8(), &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return doc.object();
}

QString learnLangOfMap(const QJsonObject &map)
{
    const QJsonValue v = map.value(QLatin1String("learn_lang"));
    return learnLangCode(learnLangFromCode(v.isString() ? std::optional<QString>(v.toString()) : std::nullopt));
}

// The code of the database init() opens: the cached user's learned language, else the guest's,
// else German.
QString storeCodeToOpen(const PrefStore &prefs)
{
    const std::optional<LearnLang> guest = learnLangFromCodeStrict(prefString(prefs, kGuestLearnLang).value_or(QString()));
    if (const auto cachedUser = decodeObject(prefString(prefs, kUser)))
        return learnLangOfMap(*cachedUser);
    return learnLangCode(guest.value_or(LearnLang::de));
}

// The open that openStoreEarly() started, until init() takes it.
struct EarlyOpen {
    std::optional<QCoro::Task<void>> task;
    QString code;
};

EarlyOpen &earlyOpen()
{
    static EarlyOpen pending;
    return pending;
}

// One install of a guest's starter content; each waits for the one started before it.
class StarterInstall : public QObject {
    Q_OBJECT
public:
    bool finished = false;
Q_SIGNALS:
    void done();
};

// The last install started, until it ends; the ones before it ended first.
std::shared_ptr<StarterInstall> &lastStarterInstall()
{
    static std::shared_ptr<StarterInstall> last;
    return last;
}

QCoro::Task<void> waitForStarter(std::shared_ptr<StarterInstall> install)
{
    if (install && !install->finished)
        co_await qCoro(install.get(), &StarterInstall::done);
}

QCoro::Task<void> runStarterInstall(std::function<QCoro::Task<void>()> install,
    std::shared_ptr<StarterInstall> before, std::shared_ptr<StarterInstall> mine)
{
    co_await waitForStarter(before);
    try {
        co_await install();
    } catch (...) { }
    mine->finished = true;
    Q_EMIT mine->done();
}

// Starts the starter pack's install into the open language file without waiting for it.
void startStarterInstall()
{
    const auto &install = AppState::instance().hooks().installStarterPack;
    if (!install)
        return;
    auto mine = std::make_shared<StarterInstall>();
    auto before = std::exchange(lastStarterInstall(), mine);
    startDetached(runStarterInstall(install, std::move(before), std::move(mine)));
}

QCoro::Task<void> openAndSeed(QString code, bool guest)
{
    co_await LocalDb::instance().open(code);
    // On its own from here: init waits for it unless a new guest's chooser comes first.
    if (guest)
        startStarterInstall();
}

// Signals the end of a call that may outlive the caller's limit.
class CallDone : public QObject {
    Q_OBJECT
public:
    bool finished = false;
Q_SIGNALS:
    void done();
};

template <class T>
QCoro::Task<void> runInto(QCoro::Task<T> task, std::shared_ptr<std::optional<T>> out, std::shared_ptr<CallDone> sig)
{
    try {
        *out = co_await std::move(task);
    } catch (...) { }
    sig->finished = true;
    Q_EMIT sig->done();
}

// The call's value, or none when it failed or did not answer within the limit (it then
// finishes on its own).
template <class T> QCoro::Task<std::optional<T>> withLimit(QCoro::Task<T> task, Ms limit)
{
    auto out = std::make_shared<std::optional<T>>();
    auto sig = std::make_shared<CallDone>();
    {
        auto detached = runInto<T>(std::move(task), out, sig);
    }
    if (!sig->finished)
        co_await signalWithin(sig.get(), &CallDone::done, limit);
    if (!sig->finished)
        co_return std::nullopt;
    co_return *out;
}

QCoro::Task<bool> headAnswers(QString address)
{
    const QUrl url(address);
    if (!url.isValid() || !hasWebScheme(url))
        co_return false;
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    ApiClient::prepareRequest(request);
    std::unique_ptr<QNetworkReply> reply(manager.head(request));
    if (!co_await finishWithin(reply.get(), g_probeLimit))
        co_return false;
    // Any HTTP answer, whatever its status, means the host is reachable.
    co_return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
}

std::unique_ptr<AppState> &appStateHolder()
{
    static std::unique_ptr<AppState> state;
    return state;
}

} // namespace

QCoro::Task<std::optional<QString>> readPrefString(QString key)
{
    try {
        const PrefStore &p = PrefStore::instance();
        co_return prefString(p, key);
    } catch (...) {
        co_return std::nullopt;
    }
}

QCoro::Task<void> writePrefString(QString key, QString value)
{
    try {
        PrefStore::instance().setString(key, value);
    } catch (...) { }
    co_return;
}

void setProbeConnectivityLimit(Ms limit)
{
    g_probeLimit = limit;
}

QCoro::Task<bool> probeConnectivity()
{
    try {
        const QString api = ApiClient::instance().baseUrl();
        const QString site = ApiClient::instance().siteBaseUrl();
        if (co_await headAnswers(api))
            co_return true;
        if (co_await headAnswers(site))
            co_return true;
    } catch (...) { }
    co_return false;
}

AppState &AppState::instance()
{
    auto &h = appStateHolder();
    if (!h)
        h.reset(new AppState);
    return *h;
}

void AppState::resetInstance()
{
    auto &h = appStateHolder();
    if (h)
        h->dispose();
    h.reset();
    soundEnabled = true;
    hapticsEnabled = true;
    useLatinDigits = false;
    textOverlayCode.clear();
    textLearnLang = QStringLiteral("de");
}

AppState::AppState()
{
    // The language switch of the settings writes the UI language state; the app state follows
    // it so the root rebuilds in the new language.
    connect(&UiLanguageState::instance(), &UiLanguageState::changed, this, &AppState::followUiLanguage);
}

void AppState::followUiLanguage()
{
    const UiLanguageState &ui = UiLanguageState::instance();
    if (!m_prefs || (ui.lang() == m_uiLang && ui.overlayCode() == m_uiOverlay))
        return;
    m_uiLang = ui.lang();
    m_uiOverlay = ui.overlayCode();
    textOverlayCode = m_uiOverlay;
    notify();
}

void AppState::stage(const QString &name)
{
    if (m_hooks.bootStage)
        m_hooks.bootStage(name);
}

QString AppState::uiLangCode() const
{
    return m_uiOverlay.isEmpty() ? langName(m_uiLang) : m_uiOverlay;
}

bool AppState::probeTimerActive() const
{
    return m_probeTimer && m_probeTimer->isActive();
}
bool AppState::syncTimerActive() const
{
    return m_syncTimer && m_syncTimer->isActive();
}

bool AppState::isSignedIn() const
{
    return m_user.has_value() && ApiClient::instance().hasToken();
}

LearnLang AppState::currentLearnLang() const
{
    if (m_user)
        return m_user->learnLang();
    return m_guestLearnLang.value_or(LearnLang::de);
}

QStringList AppState::allowedLevels(LearnLang lang) const
{
    const auto it = m_allowedLevelsByLang.constFind(lang);
    if (it != m_allowedLevelsByLang.cend())
        return *it;
    if (lang == LearnLang::zh || lang == LearnLang::tr)
        return { QStringLiteral("A1") };
    return allLevels();
}

QString AppState::currentLevel() const
{
    const LearnLang lang = currentLearnLang();
    QString level = m_levelByLang.value(lang);
    if (level.isEmpty() && m_user)
        level = m_user->levelFor(lang);
    if (level.isEmpty())
        level = QStringLiteral("A1");
    return snapLevel(allowedLevels(lang), level);
}

double AppState::snapNarratorSpeed(double speed)
{
    if (!std::isfinite(speed))
        return 1.0;
    double s = std::clamp(speed, 0.4, 1.5);
    // Twenty steps to one: multiplying by 20 keeps a value that lies on a half step (0.825) on it,
    // where dividing by the inexact 0.05 would drop it just below.
    s = std::round(s * 20.0) / 20.0;
    s = std::clamp(s, 0.4, 1.5);
    // Keep two decimals exact so stored and compared values are stable.
    return std::round(s * 100.0) / 100.0;
}

void AppState::setLearnLangEverywhere(const QString &code)
{
    ApiClient::instance().setLearnLang(code);
    if (m_hooks.narratorLearnLang)
        m_hooks.narratorLearnLang(code);
    textLearnLang = code;
    // Before the language state notifies: a screen that rebuilds now sees the new generation.
    followGeneration();
    UiLanguageState::instance().setLearnLangCode(code);
}

void AppState::tellNarratorVoice()
{
    if (m_hooks.narratorVoice)
        m_hooks.narratorVoice(m_narrator, m_narratorSpeed);
}

void AppState::refreshCounters()
{
    if (m_hooks.pendingAnswers)
        m_pendingAnswers = m_hooks.pendingAnswers();
    if (m_hooks.outdatedLevels)
        m_outdatedLevels = m_hooks.outdatedLevels();
}

QCoro::Task<void> starterContentSettled()
{
    // Installs started while waiting are waited for too.
    for (;;) {
        const std::shared_ptr<StarterInstall> last = lastStarterInstall();
        if (!last || last->finished)
            co_return;
        co_await waitForStarter(last);
    }
}

void openStoreEarly()
{
    PrefStore &prefs = PrefStore::instance();
    if (!prefs.isLoaded() || earlyOpen().task)
        return;
    const QString code = storeCodeToOpen(prefs);
    earlyOpen().code = code;
    earlyOpen().task.emplace(openAndSeed(code, !prefString(prefs, kUser)));
}

QCoro::Task<void> AppState::init()
{
    // 1. The store.
    PrefStore &prefs = PrefStore::instance();
    if (!prefs.isLoaded())
        throw std::runtime_error("the preference store cannot be opened");
    m_prefs = &prefs;
    // The platform's answers (the local time zone, the secure store's token: round trips through
    // the plugins, the keyring's to another process) are awaited at steps 14 and 16; they come in
    // while the steps before them run instead of after them.
    auto timeZoneRead = withLimit<QString>(TimeZone::localTimeZone(), m_timing.connectivityLimit);
    auto tokenRead = withLimit<std::optional<QString>>(TokenStore::instance().read(), m_timing.tokenLimit);

    // 2. UI language.
    const QString langCode = prefString(prefs, kLang).value_or(QString());
    if (isOverlayCode(langCode)) {
        m_uiOverlay = langCode;
        m_uiLang = Lang::en;
    } else {
        m_uiOverlay.clear();
        m_uiLang = langFromName(langCode).value_or(Lang::en);
    }
    textOverlayCode = m_uiOverlay;
    UiLanguageState::instance().assignLanguage(m_uiLang, m_uiOverlay);
    ApiClient::instance().setUiLanguage(uiLangCode());

    // 3. Theme: one light theme; an old theme choice is dropped.
    // Each write is a durable save of the whole file, so only the end state is written: the
    // light theme applied and no theme choice (writing "light" first, only to remove it in the
    // next line, cost a new user two more saves before the first screen).
    if (prefBool(prefs, kFgLight) != std::optional<bool>(true))
        prefs.setBool(kFgLight, true);
    if (prefs.contains(kTheme))
        prefs.remove(kTheme);

    // 4. Switches.
    soundEnabled = prefBool(prefs, kSound).value_or(true);
    hapticsEnabled = prefBool(prefs, kHaptics).value_or(true);
    useLatinDigits = prefBool(prefs, kLatin).value_or(false);
    UiLanguageState::instance().setLatinDigits(useLatinDigits);

    // 5. Levels.
    for (LearnLang l : allLearnLangs()) {
        const auto v = prefString(prefs, levelKey(l));
        if (v && levelIndex(*v) >= 0)
            m_levelByLang.insert(l, *v);
    }

    // 6. Server level lists.
    if (const auto answer = decodeObject(prefString(prefs, kLangLevels)))
        applyLangLevels(*answer);

    // 7. Font step.
    if (const auto step = prefInt(prefs, kFontStep); step && *step >= 1 && *step <= 5)
        m_fontStep = int(*step);

    // 8. Narrator.
    m_narrator = narratorFromName(prefString(prefs, kNarrator).value_or(QString()));
    if (const auto speed = prefDouble(prefs, kNarratorSpeed); speed && *speed >= 0.399 && *speed <= 1.501)
        m_narratorSpeed = snapNarratorSpeed(*speed);
    tellNarratorVoice();

    // 9. Error texts.
    stage(QStringLiteral("ApiErrors.load"));
    try {
        co_await ApiErrors::load();
    } catch (...) { }

    // 10. Learned language to open.
    m_guestLearnLang = learnLangFromCodeStrict(prefString(prefs, kGuestLearnLang).value_or(QString()));
    const QString openCode = storeCodeToOpen(prefs);
    const auto cachedUserText = prefString(prefs, kUser);
    const auto cachedUser = decodeObject(cachedUserText);

    // 11. Database.
    stage(QStringLiteral("LocalDb.open (sqlite)"));
    EarlyOpen &early = earlyOpen();
    std::optional<QCoro::Task<void>> earlyTask = std::exchange(early.task, std::nullopt);
    // The early open of a guest's file started its starter pack too.
    const bool tookEarlyOpen = earlyTask && early.code == openCode;
    if (tookEarlyOpen)
        co_await std::move(*earlyTask);
    else
        co_await LocalDb::instance().open(openCode);

    // Leftovers of earlier runs (the response cache past its bound, files of interrupted writes,
    // old recordings and exports) go on workers; the start does not wait for them.
    auto tidyingCache = ApiClient::instance().tidyCache();
    QThreadPool::globalInstance()->start([tmp = AppPaths::privateTempDir()] { AppPaths::removeOldTempFiles(tmp); });

    // 12. A guest's first content. A new guest's first screen is the chooser, which reads none of
    // it: the starter pack goes in behind it (a choice waits for it). A guest who chose a language
    // before starts in the shell, which reads it.
    stage(QStringLiteral("after LocalDb.open"));
    if (!cachedUserText) {
        if (!m_guestLearnLang) {
            if (!tookEarlyOpen)
                startStarterInstall();
        } else {
            co_await starterContentSettled();
            if (m_hooks.installStarterPack) {
                try {
                    co_await m_hooks.installStarterPack();
                } catch (...) { }
            }
        }
        auto seeding = ApiClient::instance().seedGuestCache();
    }

    // 13. Version text.
    const QString version = AppInfo::version();
    const int build = AppInfo::buildNumber();
    ApiClient::instance().setAppVersion(
        version.isEmpty() ? QStringLiteral("1.0.0") : version + QLatin1Char('+') + QString::number(build));

    // 14. Time zone (bounded like the other platform queries so a silent plugin cannot hold the boot).
    appStartStep("waiting for the time zone");
    const std::optional<QString> tz = co_await std::move(timeZoneRead);
    appStartStep("time zone answered");
    if (tz && !tz->isEmpty())
        ApiClient::instance().setTimeZone(*tz);

    // 15. Guest id.
    static const QRegularExpression guestIdPattern(QStringLiteral("^[0-9a-f]{32}$"));
    QString guestId = prefString(prefs, kGuestId).value_or(QString());
    if (!guestIdPattern.match(guestId).hasMatch()) {
        guestId.clear();
        auto *rng = QRandomGenerator::system();
        for (int i = 0; i < 32; ++i)
            guestId += QString::number(rng->bounded(16), 16);
        // Written now even while the start holds the store's writes (with whatever else the
        // hold kept): a guest id that cannot be stored fails the start.
        if (!prefs.setString(kGuestId, guestId) || !prefs.writeHeldNow())
            throw std::runtime_error("the guest id cannot be stored");
    }
    ApiClient::instance().setGuestId(guestId);

    // 16. Session token.
    stage(QStringLiteral("TokenStore.read (keychain)"));
    const auto token = co_await std::move(tokenRead);
    const std::optional<QString> tokenValue = token ? *token : std::nullopt;
    ApiClient::instance().setToken(tokenValue);

    // 17. Cached user.
    stage(QStringLiteral("cached user"));
    if (cachedUser && tokenValue && !tokenValue->isEmpty()) {
        m_user = UserProfile(*cachedUser);
        setLearnLangEverywhere(learnLangCode(m_user->learnLang()));
    }
    // 18. A guest's language.
    if (!m_user && m_guestLearnLang)
        setLearnLangEverywhere(learnLangCode(*m_guestLearnLang));
    if (!m_user && !m_guestLearnLang)
        setLearnLangEverywhere(QStringLiteral("de"));

    // 19. A 401 with the token held ends the session.
    ApiClient::instance().setOnSessionExpired([this] { logoutToGuest(); });
    UiLanguageState::instance().setSignedInCheck([this] { return isSignedIn(); });

    // 20. Counters of the other services.
    refreshCounters();

    // 21. Connectivity.
    stage(QStringLiteral("connectivity"));
    const auto kinds = co_await withLimit<QList<ConnectionKind>>(Connectivity::check(), m_timing.connectivityLimit);
    if (!kinds) {
        m_online = true;
    } else {
        m_haveLastConnected = true;
        m_lastConnected = Connectivity::isConnected(*kinds);
        if (m_lastConnected)
            m_online = true;
        else
            m_online = co_await probeConnectivity();
    }

    // 22. Periodic work.
    stage(QStringLiteral("init done"));
    m_connectivitySubscription = Connectivity::onChanged(this, [this](QList<ConnectionKind> k) {
        const bool connected = Connectivity::isConnected(k);
        if (m_haveLastConnected && connected == m_lastConnected)
            return; // the same answer again
        m_haveLastConnected = true;
        m_lastConnected = connected;
        auto run = onConnectivityChanged(connected);
    });
    delete m_probeTimer;
    m_probeTimer = new QTimer(this);
    m_probeTimer->setInterval(m_timing.probeInterval);
    connect(m_probeTimer, &QTimer::timeout, this, [this] { auto run = onProbeTick(); });
    m_probeTimer->start();
    delete m_syncTimer;
    m_syncTimer = new QTimer(this);
    m_syncTimer->setInterval(m_timing.syncInterval);
    connect(m_syncTimer, &QTimer::timeout, this, [this] { onSyncTick(); });
    m_syncTimer->start();
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        m_lifecycleSubscription
            = connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
                  if (s == Qt::ApplicationActive)
                      onResumed();
              });
    }
    notify();

    // 23. A restored session starts.
    if (isSignedIn()) {
        auto session = startSession();
    }
}

void AppState::dispose()
{
    QObject::disconnect(m_connectivitySubscription);
    QObject::disconnect(m_lifecycleSubscription);
    delete m_syncTimer;
    m_syncTimer = nullptr;
    delete m_probeTimer;
    m_probeTimer = nullptr;
    // The hooks init() handed to the shared services point at this object.
    ApiClient::instance().setOnSessionExpired({});
    UiLanguageState::instance().setSignedInCheck({});
}

void AppState::setSound(bool on)
{
    soundEnabled = on;
    PrefStore::instance().setBool(kSound, on);
    notify();
}

void AppState::setHaptics(bool on)
{
    hapticsEnabled = on;
    PrefStore::instance().setBool(kHaptics, on);
    notify();
}

void AppState::setLatinDigits(bool on)
{
    useLatinDigits = on;
    UiLanguageState::instance().setLatinDigits(on);
    PrefStore::instance().setBool(kLatin, on);
    notify();
}

void AppState::setFontStep(int step)
{
    if (step < 1 || step > 5 || step == m_fontStep)
        return;
    m_fontStep = step;
    PrefStore::instance().setInt(kFontStep, step);
    notify();
}

void AppState::setNarrator(Narrator narrator)
{
    m_narrator = narrator;
    PrefStore::instance().setString(kNarrator, narratorName(narrator));
    tellNarratorVoice();
    notify();
}

void AppState::setNarratorSpeed(double speed)
{
    const double snapped = snapNarratorSpeed(speed);
    if (snapped == m_narratorSpeed)
        return;
    m_narratorSpeed = snapped;
    PrefStore::instance().setDouble(kNarratorSpeed, snapped);
    tellNarratorVoice();
    notify();
}

void AppState::applyLangLevels(const QJsonObject &answer)
{
    for (LearnLang l : allLearnLangs()) {
        const QJsonValue v = answer.value(learnLangCode(l));
        if (!v.isArray())
            continue;
        QStringList levels;
        for (const QJsonValue &e : v.toArray()) {
            if (e.isString())
                levels << e.toString();
            else if (e.isDouble())
                levels << QString::number(e.toDouble());
            else if (e.isBool())
                levels << (e.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
            else if (e.isArray())
                levels << QString::fromUtf8(QJsonDocument(e.toArray()).toJson(QJsonDocument::Compact));
            else if (e.isObject())
                levels << QString::fromUtf8(QJsonDocument(e.toObject()).toJson(QJsonDocument::Compact));
            else
                levels << QStringLiteral("null");
        }
        m_allowedLevelsByLang.insert(l, levels);
    }
}

QCoro::Task<void> AppState::loadLangLevels()
{
    // Often left to run on its own: the state may be gone when the answer comes.
    QPointer<AppState> self(this);
    try {
        const QJsonValue answer = co_await ApiClient::instance().get(QStringLiteral("lang_levels"));
        if (!self || !answer.isObject())
            co_return;
        applyLangLevels(answer.toObject());
        PrefStore::instance().setString(
            kLangLevels, QString::fromUtf8(QJsonDocument(answer.toObject()).toJson(QJsonDocument::Compact)));
        notify();
    } catch (...) { }
}

QCoro::Task<void> AppState::setLearnLang(LearnLang lang, bool force)
{
    const QString code = learnLangCode(lang);
    // Each wait below may outlast this state (a stop, a test's reset): nothing is touched after.
    QPointer<AppState> self(this);
    if (m_user) {
        if (lang == currentLearnLang() && !force && m_user->learnLangChosen())
            co_return;
        const quint64 generation = m_generation;
        if (m_online && m_hooks.pendingAnswers && m_hooks.pendingAnswers() > 0 && m_hooks.flushQueue) {
            try {
                co_await m_hooks.flushQueue();
            } catch (...) { }
            if (!self || !isCurrent(generation) || !m_user)
                co_return;
        }
        if (LocalDb::instance().isOpen()
            && LocalDb::instance().getMeta(QStringLiteral("setup_done")) == QStringLiteral("1"))
            markSetupDoneDevice();
        co_await LocalDb::instance().switchLanguage(code);
        if (!self || !isCurrent(generation) || !m_user)
            co_return;
        // Marked only now that the new file is open: a screen that follows the switch reads
        // the new language's rows, never the old file under the new name.
        QJsonObject copy = m_user->map();
        copy.insert(QStringLiteral("learn_lang"), code);
        copy.insert(QStringLiteral("learn_lang_chosen"), true);
        setSignedInUser(copy);
        refreshCounters();
        notify();
        co_await pushLearnLang(lang);
        if (!self)
            co_return;
        auto levels = loadLangLevels();
        if (m_hooks.syncQuietly)
            m_hooks.syncQuietly();
        co_return;
    }
    if (lang == currentLearnLang() && !force && m_guestLearnLang)
        co_return;
    const quint64 generation = m_generation;
    // The start's starter pack, if still going in, first: its file stays the open one meanwhile.
    co_await starterContentSettled();
    if (!self || !isCurrent(generation))
        co_return;
    co_await LocalDb::instance().switchLanguage(code);
    if (!self || !isCurrent(generation) || m_user)
        co_return;
    m_guestLearnLang = lang;
    PrefStore::instance().setString(kGuestLearnLang, code);
    setLearnLangEverywhere(code);
    if (m_hooks.installStarterPack) {
        co_await m_hooks.installStarterPack();
        if (!self)
            co_return;
    }
    refreshCounters();
    notify();
    auto levels = loadLangLevels();
}

QCoro::Task<void> AppState::pushLearnLang(LearnLang lang)
{
    PrefStore::instance().setString(kPending, learnLangCode(lang));
    if (!m_user || !ApiClient::instance().hasToken())
        co_return;
    QJsonObject body;
    body.insert(QStringLiteral("lang"), learnLangCode(lang));
    QPointer<AppState> self(this);
    try {
        co_await ApiClient::instance().post(QStringLiteral("set_learn_lang"), body);
        PrefStore::instance().remove(kPending);
    } catch (const ApiError &) {
        if (self)
            self->onApiError(std::current_exception());
    }
}

void AppState::setSignedInUser(const QJsonObject &map)
{
    QJsonObject record = map;
    const auto pending = prefString(PrefStore::instance(), kPending);
    if (pending && !pending->isEmpty() && record.value(QLatin1String("learn_lang")).toString() != *pending) {
        record.insert(QStringLiteral("learn_lang"), *pending);
        record.insert(QStringLiteral("learn_lang_chosen"), true);
    }
    m_user = UserProfile(record);
    setLearnLangEverywhere(learnLangCode(m_user->learnLang()));
    PrefStore::instance().setString(kUser, QString::fromUtf8(QJsonDocument(record).toJson(QJsonDocument::Compact)));
}

void AppState::setUserAndNotify(const QJsonObject &map)
{
    setSignedInUser(map);
    notify();
}

void AppState::logoutToGuest()
{
    PrefStore &prefs = PrefStore::instance();
    std::optional<QString> code;
    if (m_user) {
        const LearnLang lang = m_user->learnLang();
        m_guestLearnLang = lang;
        code = learnLangCode(lang);
        prefs.setString(kGuestLearnLang, *code);
    }
    ApiClient &api = ApiClient::instance();
    api.setToken(std::nullopt);
    api.setLearnLang(code.value_or(QString()));
    api.clearCache();
    {
        auto seeding = api.seedGuestCache();
    }
    textLearnLang = code.value_or(QStringLiteral("de"));
    if (m_hooks.narratorLearnLang)
        m_hooks.narratorLearnLang(textLearnLang);
    UiLanguageState::instance().setLearnLangCode(textLearnLang);
    prefs.remove(kPending);
    // The stored progress report was the user's own; a guest never sees it.
    if (m_user)
        LocalDb::instance().removeCacheKeysEverywhere({ QStringLiteral("progress"), QStringLiteral("history") });
    m_user.reset();
    m_unreadCount = 0;
    if (m_hooks.clearPetCache)
        m_hooks.clearPetCache();
    {
        auto clearing = TokenStore::instance().clear();
    }
    prefs.remove(kUser);
    notify();
}

void AppState::onApiError(const std::exception_ptr &error)
{
    if (!error)
        return;
    try {
        std::rethrow_exception(error);
    } catch (const ApiError &e) {
        if (e.status != 0 || !m_online)
            return;
    } catch (...) {
        return;
    }
    auto run = onApiErrorImpl();
}

QCoro::Task<void> AppState::onApiErrorImpl()
{
    m_online = false;
    notify();
    QPointer<AppState> self(this);
    const bool reachable = co_await probeConnectivity();
    if (!self)
        co_return;
    if (reachable && !m_online) {
        m_online = true;
        notify();
    }
}

void AppState::markSetupDoneDevice()
{
    PrefStore::instance().setBool(kSetupDoneDevice, true);
}

bool AppState::setupDoneDevice() const
{
    return PrefStore::instance().getBool(kSetupDoneDevice).value_or(false);
}

void AppState::setOutdatedLevels(const QStringList &levels)
{
    m_outdatedLevels = levels;
    notify();
}

void AppState::refreshPendingCount()
{
    if (m_hooks.pendingAnswers)
        m_pendingAnswers = m_hooks.pendingAnswers();
    // Deferred to the event loop so a notification never lands inside a rebuild.
    QTimer::singleShot(0, this, [this] { notify(); });
}

void AppState::setUnreadCount(int count)
{
    if (count == m_unreadCount)
        return;
    m_unreadCount = count;
    notify();
}

void AppState::setOnline(bool online)
{
    if (online == m_online)
        return;
    m_online = online;
    notify();
}

void AppState::setSyncStatus(
    bool syncing, bool failed, std::optional<QDateTime> lastStart, std::optional<QDateTime> lastOk)
{
    m_syncing = syncing;
    m_syncFailed = failed;
    m_lastSyncStart = lastStart;
    m_lastSyncOk = lastOk;
    notify();
}

QCoro::Task<void> AppState::onConnectivityChanged(bool connected)
{
    QPointer<AppState> self(this);
    bool online = true;
    if (!connected)
        online = co_await probeConnectivity();
    if (!self || online == m_online)
        co_return;
    m_online = online;
    notify();
    if (online && m_hooks.syncQuietly)
        m_hooks.syncQuietly();
}

QCoro::Task<void> AppState::onProbeTick()
{
    if (m_online)
        co_return;
    QPointer<AppState> self(this);
    if (!co_await probeConnectivity() || !self)
        co_return;
    if (m_online)
        co_return; // someone else brought it back meanwhile
    m_online = true;
    notify();
    if (m_hooks.syncQuietly)
        m_hooks.syncQuietly();
}

void AppState::onSyncTick()
{
    if (m_hooks.syncQuietly)
        m_hooks.syncQuietly();
}

void AppState::onResumed()
{
    if (m_online && m_user && ApiClient::instance().hasToken() && m_hooks.syncQuietly)
        m_hooks.syncQuietly();
}

AppState &readAppState()
{
    return AppState::instance();
}

#include "app_state.moc"
