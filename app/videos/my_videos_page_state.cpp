/*
 * Loads and holds the data of one library page and signals through changed() when to redraw.
 * Loads, server changes, downloads and subtitle uploads are coroutines that can overlap on one
 * object, so after an await they check that the state still exists and isn't closed before they
 * store anything. Server changes, finished uploads and closed practice pages lead to reload(),
 * which fetches the list, the clip counts and the word figures in that order. A repeating timer
 * calls it too while an upload waits for processing.
 */
#include "videos/my_videos_page_state.h"

#include "videos/offline_copy.h"
#include "videos/subtitle_upload.h"

#include "api/api_client.h"
#include "state/app_state.h"
#include "core/user_profile.h"
#include "ui/values/practice_category_rules.h"
#include "ui/texts/text_lookup.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"

#include <QPointer>

namespace {

// One value for the whole process. The constructor copies it into its timer, so a new interval
// reaches states created afterwards, not those already polling.
std::chrono::milliseconds &pollStore()
{
    static std::chrono::milliseconds interval{20000};
    return interval;
}

const QString kVideo = QStringLiteral("video");

// A translation that is null or missing stays unset, which lets the page fall back to the plain
// name. An item with count 12, correct 5 and incorrect 2 gives n 12, done and ok 5, wrong 2.
QList<SubcategoryStat> readTopics(const QJsonValue &data)
{
    QList<SubcategoryStat> out;
    for (const QJsonObject &item : asMapItemsStrict(data)) {
        SubcategoryStat s;
        s.name = asText(item.value(QStringLiteral("name")));
        const QJsonValue en = item.value(QStringLiteral("name_en"));
        const QJsonValue de = item.value(QStringLiteral("name_de"));
        if (!en.isNull() && !en.isUndefined())
            s.en = asText(en);
        if (!de.isNull() && !de.isUndefined())
            s.de = asText(de);
        s.n = asInt(item.value(QStringLiteral("count")));
        s.done = asInt(item.value(QStringLiteral("correct")));
        s.wrong = asInt(item.value(QStringLiteral("incorrect")));
        s.ok = s.done;
        out << s;
    }
    return out;
}

ApiQuery topicsQuery(const QString &level)
{
    return ApiQuery {{QStringLiteral("category_id"), 18}, {QStringLiteral("level"), level}};
}

} // namespace

MyVideosPageState::MyVideosPageState(QString kind, bool dictation, QObject *parent)
    : QObject(parent), m_kind(std::move(kind)), m_dictation(dictation && m_kind == kVideo)
{
    m_poll.setInterval(pollStore());
    // The timer runs on until close(), and a tick with nothing waiting sends no request. An upload
    // queued later is thus picked up without starting the timer again.
    connect(&m_poll, &QTimer::timeout, this, [this] {
        if (list && anyWaiting())
            reload();
    });
}

MyVideosPageState::~MyVideosPageState()
{
    m_closed = true;
}

void MyVideosPageState::setPollInterval(std::chrono::milliseconds interval)
{
    pollStore() = interval;
}

std::chrono::milliseconds MyVideosPageState::pollInterval()
{
    return pollStore();
}

bool MyVideosPageState::signedIn()
{
    return ApiClient::instance().hasToken();
}

QString MyVideosPageState::learnLang() const
{
    return learnLangCode(AppState::instance().currentLearnLang());
}

// Reads members, so after an await the QPointer has to be tested first: in !self ||
// !current(generation) the short circuit keeps a destroyed state from being touched.
bool MyVideosPageState::current(quint64 generation) const
{
    return !m_closed && AppState::instance().isCurrent(generation);
}

// The level has to be set first, because loadTopics() sends it. The loads are started without
// being awaited, so their replies can arrive in any order.
void MyVideosPageState::open()
{
    AppState &app = AppState::instance();
    const QStringList allowed = app.allowedLevels(app.currentLearnLang());
    level = app.currentLevel();
    // With B2 stored but just A1 and A2 allowed, the page starts at A1.
    if (!allowed.contains(level))
        level = allowed.isEmpty() ? QStringLiteral("A1") : allowed.first();
    if (signedIn()) {
        reload();
        restoreTab();
    }
    loadTopics();
    m_poll.start();
}

void MyVideosPageState::close()
{
    m_closed = true;
    m_poll.stop();
}

QList<UserVideo> MyVideosPageState::pageVideos() const
{
    QList<UserVideo> out;
    if (list)
        for (const UserVideo &v : list->videos)
            if (v.kind == m_kind)
                out << v;
    return out;
}

bool MyVideosPageState::anyWaiting() const
{
    if (!list)
        return false;
    for (const UserVideo &v : list->videos)
        if (v.status == QLatin1String("queued") || v.status == QLatin1String("processing"))
            return true;
    return false;
}

bool MyVideosPageState::mineShown() const
{
    return signedIn() && (m_kind != kVideo || tab == QLatin1String("mine"));
}

// Runs can overlap, through the poll, a tap or a finished change, so each takes a serial. If run 2
// has stored its list, run 1 finds 1 < 2 and drops out; if run 1 comes in first, it is shown until
// run 2 replaces it.
QCoro::Task<void> MyVideosPageState::reload()
{
    QPointer<MyVideosPageState> self(this);
    const quint64 generation = AppState::instance().generation();
    const quint64 serial = ++m_reloadsStarted;
    offlineInfos = readOfflineCopyInfos();
    offlineVideos = readOfflineVideos();
    Q_EMIT changed();

    std::optional<UserVideoList> fetched;
    std::exception_ptr failure;
    try {
        fetched = co_await fetchVideoList(m_dictation);
    } catch (...) {
        // Kept instead of handled here, so the check below drops the failure of an outdated run
        // just as it drops its success.
        failure = std::current_exception();
    }
    if (!self || !current(generation) || serial < m_listApplied)
        co_return;
    if (fetched) {
        // Fetched before the list is stored, so list and level counts change in one redraw.
        // Another run may finish during this wait, hence the second check.
        std::optional<UserVideoClipSet> clips;
        try {
            clips = co_await fetchUserVideoClips(std::nullopt, std::nullopt, learnLang(), m_kind);
        } catch (...) {
            // The level counts keep their older value.
        }
        if (!self || !current(generation) || serial < m_listApplied)
            co_return;
        m_listApplied = serial;
        list = std::move(fetched);
        if (clips)
            clipSet = std::move(clips);
        error = nullptr;
        Q_EMIT changed();
        try {
            QMap<qint64, VideoWords> words = co_await fetchAllVideoWords();
            // Word figures have their own mark. If run 2 has stored its list but not yet its
            // words, m_listApplied is 2 and m_wordsApplied still 0, so the words of run 1 are
            // accepted until those of run 2 arrive.
            if (!self || !current(generation) || serial < m_wordsApplied)
                co_return;
            m_wordsApplied = serial;
            wordStats = std::move(words);
            Q_EMIT changed();
        } catch (...) {
            // The figures keep their older value.
        }
        co_return;
    }
    // A failed run claims its serial too, so an older run can't store its list over the newer
    // error. The list itself is left alone, and the page goes on showing the last good one.
    m_listApplied = serial;
    std::optional<UserVideoClipSet> offline;
    try {
        offline = loadOfflineClips(std::nullopt, std::nullopt, learnLang());
    } catch (...) {
    }
    error = failure;
    if (offline)
        clipSet = std::move(offline);
    Q_EMIT changed();
}

QCoro::Task<void> MyVideosPageState::loadTopics()
{
    QPointer<MyVideosPageState> self(this);
    const quint64 generation = AppState::instance().generation();
    const QString asked = level;
    QList<SubcategoryStat> result;
    try {
        const QJsonValue data = co_await ApiClient::instance().get(QStringLiteral("subcategories"), topicsQuery(asked));
        result = readTopics(data);
    } catch (...) {
        // A failure ends as an empty list without a message, which is enough for the page to leave
        // its loading view.
        result.clear();
    }
    // The level takes the place of a serial here: after a switch from A1 to A2 the reply for A1 no
    // longer matches and is dropped.
    if (!self || !current(generation) || level != asked)
        co_return;
    topics = result;
    topicsLevel = asked;
    Q_EMIT changed();
}

QString MyVideosPageState::tabKey() const
{
    return m_dictation ? QStringLiteral("qv_hoeren_tab") : QStringLiteral("qv_myvid_tab");
}

QCoro::Task<void> MyVideosPageState::restoreTab()
{
    if (m_kind != kVideo)
        co_return;
    QPointer<MyVideosPageState> self(this);
    const std::optional<QString> stored = co_await readPrefString(tabKey());
    if (!self || m_closed)
        co_return;
    if (stored.value_or(QString()) == QLatin1String("mine")) {
        tab = QStringLiteral("mine");
        Q_EMIT changed();
    }
}

void MyVideosPageState::setTab(const QString &value)
{
    if (value == tab)
        return;
    tab = value;
    Q_EMIT changed();
    writePrefString(tabKey(), value);
}

void MyVideosPageState::selectLevel(const QString &value)
{
    // Has to precede the comparison. If open() fell back to A1 while the app still held B2,
    // tapping A1 leaves level as it is but must still update the app.
    AppState::instance().setCurrentLevel(value);
    if (value == level)
        return;
    level = value;
    topics.reset();
    Q_EMIT changed();
    loadTopics();
}

// Until the learner toggles a card, it is open while the video isn't ready and closes by itself
// once it is. A stored choice wins over the status from then on.
bool MyVideosPageState::isExpanded(const UserVideo &video) const
{
    const auto it = expanded.constFind(video.id);
    if (it != expanded.constEnd())
        return it.value();
    return video.status != QLatin1String("ready");
}

void MyVideosPageState::toggleExpanded(const UserVideo &video)
{
    expanded.insert(video.id, !isExpanded(video));
    Q_EMIT changed();
}

QCoro::Task<void> MyVideosPageState::changeLevel(UserVideo video, QString value)
{
    const quint64 generation = AppState::instance().generation();
    const std::optional<QString> chosen =
        value == QLatin1String("auto") ? std::nullopt : std::optional<QString>(value);
    co_await serverChange(setUserVideoLevel(video.id, chosen), QStringLiteral("myvid_level_changed"), std::nullopt,
                          generation);
}

QCoro::Task<void> MyVideosPageState::serverChange(QCoro::Task<void> call, QString toastKey, std::optional<qint64> removeCopy,
                                                  quint64 generation)
{
    QPointer<MyVideosPageState> self(this);
    try {
        co_await std::move(call);
        // Stands inside the try and ahead of the check on self: once the server has deleted the
        // video its copy goes too, even if the page has closed meanwhile, and a failing removal is
        // reported instead of the success toast.
        if (removeCopy)
            removeOfflineCopy(*removeCopy);
    } catch (...) {
        if (self && current(generation) && apiError)
            apiError(std::current_exception());
        co_return;
    }
    // The toast only once the server confirmed the change.
    if (!self || !current(generation))
        co_return;
    if (toast)
        toast(textFor(toastKey));
    co_await reload();
}

QCoro::Task<void> MyVideosPageState::renameVideo(UserVideo video)
{
    if (!askTitle)
        co_return;
    QPointer<MyVideosPageState> self(this);
    // Taken before the dialog opens, so a change of user or learned language while it is open
    // cancels the rename.
    const quint64 generation = AppState::instance().generation();
    const std::optional<QString> answer = co_await askTitle(video);
    if (!self || !current(generation) || !answer)
        co_return;
    const QString title = answer->trimmed();
    if (title == video.title)
        co_return;
    co_await serverChange(renameUserVideo(video.id, title), QStringLiteral("myvid_renamed"), std::nullopt, generation);
}

QCoro::Task<void> MyVideosPageState::confirmDelete(UserVideo video)
{
    if (!askDelete)
        co_return;
    QPointer<MyVideosPageState> self(this);
    const quint64 generation = AppState::instance().generation();
    const bool confirmed = co_await askDelete(video);
    if (!self || !current(generation) || !confirmed)
        co_return;
    // The id goes along as removeCopy, so the copy on the device stays if the server call fails.
    co_await serverChange(deleteUserVideo(video.id), QStringLiteral("myvid_deleted"), video.id, generation);
}

void MyVideosPageState::removeDownload(const UserVideo &video)
{
    try {
        removeOfflineCopy(video.id);
    } catch (...) {
        if (apiError)
            apiError(std::current_exception());
        return;
    }
    offlineInfos = readOfflineCopyInfos();
    offlineVideos = readOfflineVideos();
    Q_EMIT changed();
    if (toast)
        toast(textFor(QStringLiteral("myvid_dl_removed")));
}

QCoro::Task<void> MyVideosPageState::downloadVideo(UserVideo video)
{
    if (downloadingId || m_closed)
        co_return;
    QPointer<MyVideosPageState> self(this);
    downloadingId = video.id;
    downloadProgress = 0;
    Q_EMIT changed();
    bool ok = true;
    try {
        // Captures the QPointer and not this, since a progress call may come after the state is
        // gone.
        std::function<void(double)> onProgress = [self](double progress) {
            if (!self || self->m_closed)
                return;
            self->downloadProgress = qBound(0.0, progress, 1.0);
            Q_EMIT self->changed();
        };
        co_await downloadOfflineCopy(video, onProgress);
    } catch (...) {
        ok = false;
    }
    if (!self || self->m_closed)
        co_return;
    if (ok && self->toast)
        self->toast(textFor(QStringLiteral("myvid_dl_done")));
    else if (!ok && self->errorToast)
        self->errorToast(textFor(QStringLiteral("myvid_dl_failed")));
    self->offlineInfos = readOfflineCopyInfos();
    self->offlineVideos = readOfflineVideos();
    self->downloadingId.reset();
    Q_EMIT self->changed();
}

QCoro::Task<void> MyVideosPageState::uploadSubtitle(UserVideo video)
{
    if (subtitleUploadId || m_closed)
        co_return;
    QPointer<MyVideosPageState> self(this);
    // Taken at once, so a second tap while the picker is open starts nothing.
    subtitleUploadId = video.id;
    Q_EMIT changed();
    // Each await in here is followed by a new check, as the page can close during the picker, the
    // read or the sending. A cancelled picker, a rejected file and an exception all run on to the
    // reset at the end; without it uploadSubtitle() would refuse further files.
    try {
        const std::optional<PickedSubtitleFile> picked = co_await pickSubtitleFile();
        if (picked && self && !self->m_closed) {
            // The name first, and nothing large is read: a video picked by mistake stays on disk.
            if (!isSubtitleFileName(picked->name) || picked->size > kSubtitleFileMaxBytes) {
                if (self->errorToast)
                    self->errorToast(textFor(QStringLiteral("myvid_sub_bad_type")));
            } else {
                const QByteArray bytes = co_await readSubtitleFile(picked->path);
                if (self && !self->m_closed) {
                    const QString name = picked->name;
                    const QJsonObject answer = co_await sendSubtitleFile(video.id, name, bytes);
                    if (self && !self->m_closed) {
                        if (self->toast) {
                            if (asText(answer.value(QStringLiteral("status"))) == QLatin1String("applied"))
                                self->toast(textFor(QStringLiteral("myvid_sub_done_applied"),
                                                    {{QStringLiteral("n"), localizeDigits(asInt(answer.value(QStringLiteral("clips_changed"))))},
                                                     {QStringLiteral("m"), localizeDigits(asInt(answer.value(QStringLiteral("clips_total"))))}}));
                            else
                                self->toast(textFor(QStringLiteral("myvid_sub_done_waiting")));
                        }
                        // Started without awaiting, so the mark below is cleared without waiting
                        // for the server's new list.
                        self->reload();
                    }
                }
            }
        }
    } catch (...) {
        if (self && !self->m_closed && self->apiError)
            self->apiError(std::current_exception());
    }
    if (!self || self->m_closed)
        co_return;
    self->subtitleUploadId.reset();
    Q_EMIT self->changed();
}

void MyVideosPageState::openUpload(std::optional<UserVideo> resume)
{
    // The list test guards runUpload(), which dereferences list for the limits.
    if (!list || !showUploadSheet)
        return;
    runUpload(std::move(resume));
}

QCoro::Task<void> MyVideosPageState::runUpload(std::optional<UserVideo> resume)
{
    QPointer<MyVideosPageState> self(this);
    // A resumed upload keeps its own kind; a new one takes the page's.
    const QString kind = resume ? resume->kind : m_kind;
    const bool uploaded = co_await showUploadSheet(list->limits, resume, kind);
    if (self && !m_closed && uploaded)
        co_await reload();
}

void MyVideosPageState::openClipPractice(std::optional<QString> lvl, std::optional<qint64> videoId, bool wholeVideo)
{
    if (pushClipPractice)
        runClipPractice(std::move(lvl), videoId, wholeVideo);
}

QCoro::Task<void> MyVideosPageState::runClipPractice(std::optional<QString> lvl, std::optional<qint64> videoId,
                                                     bool wholeVideo)
{
    QPointer<MyVideosPageState> self(this);
    co_await pushClipPractice(std::move(lvl), videoId, wholeVideo);
    // self is tested before m_closed, which is a member and can't be read once the state is gone.
    if (self && !m_closed)
        co_await reload();
}

void MyVideosPageState::openLevelClips(std::optional<QString> topic)
{
    if (pushLevelClips)
        pushLevelClips(level, std::move(topic));
}
