/*
 * Keeps what the offline page shows in step with the server's version lists, the local database
 * and the operations of PackManager. The operations are coroutines: each sets the busy level or
 * the switching flag, emits changed(), awaits PackManager or the app state, then clears the flag
 * and emits again. Those flags are also what turns away a second download or a change of selection
 * meanwhile. Because the state object can be destroyed during an await, the coroutines hold a
 * QPointer to it and test that before touching members again. The remaining methods derive texts,
 * counts and sizes from the stored maps on demand.
 */
#include "api/api_error.h"
#include "db/local_db.h"
#include "offline/offline_packs_page.h"
#include "state/app_state.h"
#include "state/client_error.h"
#include "ui/kit/levels.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/ui_language.h"
#include "ui/values/cefr_level.h"
#include "ui/values/digits.h"

#include <QPointer>
#include <algorithm>

namespace {

// Runs a query with the level as its single bound value and reads the first row's column c, so the
// SQL passed in needs exactly one placeholder and that alias. With no rows the result is 0.
qint64 countOf(const QString &sql, const QString &level)
{
    return LocalDb::instance().select(sql, {level}).value(0).value(QStringLiteral("c")).toLongLong();
}

// A version as the server or the packs table writes it: a text, or a number written as text.
std::optional<QString> versionText(const QJsonValue &v)
{
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return valueText(v.toVariant());
    // A missing field also ends here, since an absent JSON key yields an undefined value that is
    // neither a string nor a number.
    return std::nullopt;
}

// Reads a server number as a count: strings, missing fields, zero, negatives and NaN all give 0,
// and fractions are cut, so 12.7 becomes 12.
qint64 nonNegative(const QJsonValue &v)
{
    if (!v.isDouble())
        return 0;
    const double d = v.toDouble();
    // The upper bound lies just below 2^53, so a double under it holds whole numbers exactly and
    // the cast to qint64 cannot overflow.
    return d > 0 && d < 9e15 ? qint64(d) : 0;
}


} // namespace

OfflinePacksPageState::OfflinePacksPageState(bool firstRun, QObject *parent) : QObject(parent), m_firstRun(firstRun)
{
    // The first run starts with one level already chosen; when the language has no allowed levels
    // the selection stays empty and no empty string gets into the set.
    if (m_firstRun) {
        const QString level = defaultLevel();
        if (!level.isEmpty())
            m_selectedLevels.insert(level);
    }
}

QStringList OfflinePacksPageState::levels() const
{
    const AppState &app = readAppState();
    return app.allowedLevels(app.currentLearnLang());
}

QMap<QString, PackInfo> OfflinePacksPageState::installedPacks() const
{
    QMap<QString, PackInfo> out;
    // With the database closed the result is an empty map, which callers see as nothing installed.
    if (!LocalDb::instance().isOpen())
        return out;
    for (const PackInfo &p : PackManager::instance().loadPacks())
        out.insert(p.level, p);
    return out;
}

OfflinePacksPageState::LevelMedia OfflinePacksPageState::levelMedia(const QString &level) const
{
    LevelMedia m;
    if (!LocalDb::instance().isOpen())
        return m;
    // Pictures are counted by distinct URL because several questions may show the same one; NULL
    // and empty URLs are left out. Rows whose extra is not 0 don't count.
    m.pictures = countOf(QStringLiteral("SELECT COUNT(DISTINCT image_url) c FROM questions WHERE level = ? AND extra = 0 "
                                        "AND image_url IS NOT NULL AND image_url <> ''"),
                         level);
    // The join keeps just those URLs that have a row in images, again once per URL, so the figure
    // is comparable to the total above.
    m.picturesStored = countOf(QStringLiteral("SELECT COUNT(DISTINCT q.image_url) c FROM questions q JOIN images i ON "
                                              "i.url = q.image_url WHERE q.level = ? AND q.extra = 0"),
                               level);
    m.clipsStored = countOf(QStringLiteral("SELECT COUNT(*) c FROM clips WHERE level = ?"), level);
    // SUM over no rows is NULL in SQL; COALESCE turns that into 0 for a level without clips.
    m.clipBytes = countOf(QStringLiteral("SELECT COALESCE(SUM(bytes),0) c FROM clips WHERE level = ?"), level);
    return m;
}

bool OfflinePacksPageState::isOutdated(const QString &level, const QMap<QString, PackInfo> &installed) const
{
    const auto pack = installed.constFind(level);
    if (pack == installed.cend() || !m_packVersions || !m_packVersions->contains(level))
        return false;
    // The comparison is for difference, not for newer: an installed "5" against a server "4" is
    // outdated too. A server entry without a readable version gives nullopt, which differs from
    // any installed text.
    const std::optional<QString> server = versionText(m_packVersions->value(level).value(QStringLiteral("version")));
    return server != pack->version;
}

QStringList OfflinePacksPageState::downloadAllLevels(const QMap<QString, PackInfo> &installed) const
{
    const AppState &app = readAppState();
    QString userLevel;
    if (app.user())
        userLevel = app.user()->levelFor(app.currentLearnLang());
    if (userLevel.isEmpty())
        userLevel = QStringLiteral("A1");
    // The higher of the profile's level and the app's current level sets the limit. With indices 2
    // and 1 the limit is 2, and the levels with index 0 to 2 that aren't installed are returned in
    // the order of levels().
    const int limit = qMax(cefrLevelIndex(userLevel), cefrLevelIndex(app.currentLevel()));
    QStringList out;
    for (const QString &level : levels())
        if (!installed.contains(level) && cefrLevelIndex(level) <= limit)
            out << level;
    return out;
}

QString OfflinePacksPageState::stageText() const
{
    // An operation clears the progress before it starts, so this text shows until the first
    // callback arrives.
    if (!m_progress)
        return textFor(QStringLiteral("od_starting"));
    const PackProgress &p = *m_progress;
    // The download stage reports bytes in done, hence the megabytes; the clip and picture stages
    // below show done and total as plain counts. Any stage name not matched here falls through to
    // the picture text.
    if (p.stage == QLatin1String("download"))
        return textFor(QStringLiteral("od_downloading"), {{QStringLiteral("mb"), megabytes(p.done)}});
    if (p.stage == QLatin1String("import"))
        return textFor(QStringLiteral("od_importing"));
    const TextArgs args{{QStringLiteral("done"), p.done}, {QStringLiteral("total"), p.total}};
    if (p.stage == QLatin1String("clips"))
        return textFor(QStringLiteral("od_vid_progress"), args);
    return textFor(QStringLiteral("od_images"), args);
}

qint64 OfflinePacksPageState::serverClipCount(const QString &level) const
{
    return nonNegative(m_clipVersions.value(level).value(QStringLiteral("count")));
}

qint64 OfflinePacksPageState::serverClipBytes(const QString &level) const
{
    return nonNegative(m_clipVersions.value(level).value(QStringLiteral("bytes")));
}

QString OfflinePacksPageState::defaultLevel() const
{
    const QStringList allowed = levels();
    if (allowed.isEmpty())
        return QString();
    const QString current = readAppState().currentLevel();
    return allowed.contains(current) ? current : allowed.first();
}

bool OfflinePacksPageState::loading() const
{
    // Loading ends with either a version map or an error, so a failed fetch doesn't leave the page
    // waiting. A language switch clears both, which keeps this true from the switch until the new
    // fetch is done.
    return m_switchingLanguage || (!m_packVersions && !m_versionsError);
}

qint64 OfflinePacksPageState::selectedQuestionCount() const
{
    qint64 n = 0;
    if (!m_packVersions)
        return 0;
    // A selected level the server doesn't list yields an empty object and adds 0.
    for (const QString &level : m_selectedLevels)
        n += nonNegative(m_packVersions->value(level).value(QStringLiteral("count")));
    return n;
}

qint64 OfflinePacksPageState::selectedVideoBytes() const
{
    qint64 n = 0;
    // Only selected levels are summed, because extras outlive a deselection: a level that is
    // ticked off keeps its "vids" mark but must not count.
    for (const QString &level : m_selectedLevels)
        if (m_levelExtras.value(level).contains(QStringLiteral("vids")))
            n += serverClipBytes(level);
    return n;
}

// Joins up to three parts, leaving out questions and videos when they are 0. Two levels, 120
// questions and 1572864 video bytes give "2 levels · 120 questions · videos 1.5 MB" in English.
QString OfflinePacksPageState::summaryText() const
{
    if (m_selectedLevels.isEmpty())
        return uiText("حداقل یک سطح انتخاب کن", "Select at least one level", "Wähle mindestens ein Niveau");
    const Lang lang = uiLang();
    // Converts the digits for Persian only. The megabytes figure is not passed through here, since
    // megabytes() localizes its own digits.
    const auto number = [lang](qint64 n) {
        const QString t = QString::number(n);
        return lang == Lang::fa ? toPersianDigits(t) : t;
    };
    const qint64 levelCount = m_selectedLevels.size();
    QStringList parts;
    switch (lang) {
    case Lang::fa:
        parts << number(levelCount) + QStringLiteral(" سطح");
        break;
    case Lang::de:
        parts << number(levelCount) + QStringLiteral(" Niveau") + (levelCount >= 2 ? QStringLiteral("s") : QString());
        break;
    case Lang::en:
        parts << number(levelCount) + QStringLiteral(" level") + (levelCount >= 2 ? QStringLiteral("s") : QString());
        break;
    }
    if (const qint64 q = selectedQuestionCount(); q >= 1)
        parts << number(q) + (lang == Lang::fa   ? QStringLiteral(" سؤال")
                              : lang == Lang::de ? QStringLiteral(" Fragen")
                                                 : QStringLiteral(" questions"));
    if (const qint64 bytes = selectedVideoBytes(); bytes >= 1)
        parts << (lang == Lang::fa   ? QStringLiteral("ویدیو ")
                  : lang == Lang::de ? QStringLiteral("Videos ")
                                     : QStringLiteral("videos "))
                     + megabytes(bytes) + (lang == Lang::fa ? QStringLiteral(" مگابایت") : QStringLiteral(" MB"));
    return parts.join(QStringLiteral(" · "));
}

QString OfflinePacksPageState::megabytes(qint64 bytes)
{
    // Negative sizes are shown as zero; a megabyte is 1024 * 1024 bytes here, so 1572864 gives
    // 1.5.
    return localizeNumberText(QString::number(double(std::max<qint64>(bytes, 0)) / 1048576.0, 'f', 1));
}

QString OfflinePacksPageState::levelLabel(const QString &level)
{
    return hskLevelName(level, readAppState().currentLearnLang());
}

QString OfflinePacksPageState::levelTitle(const QString &level)
{
    if (readAppState().currentLearnLang() == LearnLang::zh)
        return hskLevelName(level, LearnLang::zh);
    return textFor(QStringLiteral("level_n"), {{QStringLiteral("level"), level}});
}

PackProgressFn OfflinePacksPageState::progressSink()
{
    // PackManager holds the callback while the download runs, which can outlast this object.
    // Capturing a QPointer instead of this turns late progress reports into no-ops.
    QPointer<OfflinePacksPageState> self(this);
    return [self](const PackProgress &p) {
        if (!self)
            return;
        self->m_progress = p;
        Q_EMIT self->changed();
    };
}

// Rethrows the stored exception to sort it by type. An ApiError brings its own message in the UI
// language and is not reported; anything else is reported with prefix, level and error text, and
// the learner gets the generic message. Being static, it also works after the state object is
// gone.
QString OfflinePacksPageState::failureText(const std::exception_ptr &error, const QString &prefix,
                                           const QString &level)
{
    try {
        std::rethrow_exception(error);
    } catch (const ApiError &e) {
        return e.messageFor(uiLanguageCode());
    } catch (...) {
    }
    reportClientError(prefix + level + QStringLiteral(": ") + errorTextOf(error));
    return textFor(QStringLiteral("error_generic"));
}

// Fetches the pack versions, then the clip versions. The two are independent: a failed pack fetch
// is stored as an error and the clip fetch still follows.
QCoro::Task<void> OfflinePacksPageState::loadVersions()
{
    QPointer<OfflinePacksPageState> self(this);
    const bool firstRun = m_firstRun;
    try {
        QMap<QString, QJsonObject> versions = co_await PackManager::instance().fetchPackVersions();
        if (!self)
            co_return;
        m_packVersions = std::move(versions);
        m_versionsError = nullptr;
        Q_EMIT changed();
        // The first-run mode leaves the outdated list alone.
        if (!firstRun) {
            const QMap<QString, PackInfo> installed = installedPacks();
            QStringList outdated;
            for (const PackInfo &p : PackManager::instance().loadPacks())
                if (isOutdated(p.level, installed))
                    outdated << p.level;
            // Replaces the app's whole outdated list with the result of this comparison, so levels
            // that were updated or removed since drop out.
            readAppState().setOutdatedLevels(outdated);
        }
    } catch (...) {
        if (self) {
            // A version map from an earlier successful load stays in place, so the error and older
            // versions can be present together.
            m_versionsError = std::current_exception();
            Q_EMIT changed();
        }
    }
    if (!self)
        co_return;
    // Clip versions are fetched only for languages that have the shadowing feature; for others the
    // clip counts and sizes stay at 0.
    if (!featureAvailable(readAppState().currentLearnLang(), LangFeature::shadowing))
        co_return;
    try {
        QMap<QString, QJsonObject> clips = co_await PackManager::instance().fetchClipVersions();
        if (!self)
            co_return;
        m_clipVersions = std::move(clips);
        // A failure of this fetch is swallowed: the clip map keeps its former content and no error
        // is shown.
        Q_EMIT changed();
    } catch (...) {
    }
}

// Downloads the levels one after another and stops at the first failure. If A2 fails in A1, A2,
// B1, then A1 leaves the outdated list, A2 keeps its place there and B1 is never tried.
QCoro::Task<void> OfflinePacksPageState::downloadLevels(QStringList levels)
{
    if (m_busyLevel || levels.isEmpty())
        co_return;
    QPointer<OfflinePacksPageState> self(this);
    m_statusText.reset();
    Q_EMIT changed();
    QStringList downloaded;
    for (const QString &level : levels) {
        if (!self)
            break;
        m_busyLevel = level;
        m_progress.reset();
        Q_EMIT changed();
        std::exception_ptr failure;
        const PackProgressFn sink = progressSink();
        try {
            co_await PackManager::instance().downloadLevel(level, sink, false);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            // Built before self is tested, so that an unexpected failure is reported even when the
            // page has been closed meanwhile.
            const QString text = failureText(failure, QStringLiteral("offline download "), level);
            if (self)
                m_statusText = text;
            break;
        }
        downloaded << level;
    }
    if (!self)
        co_return;
    m_busyLevel.reset();
    m_progress.reset();
    Q_EMIT changed();
    // Only the levels that were fetched are up to date now; a level after a failure stays outdated.
    QStringList outdated = readAppState().outdatedLevels();
    for (const QString &level : downloaded)
        outdated.removeAll(level);
    readAppState().setOutdatedLevels(outdated);
    // Runs after a failure as well, since earlier levels may have been installed. No member is
    // used afterwards, so no further test of self is needed.
    co_await readAppState().sync(true);
}

QCoro::Task<void> OfflinePacksPageState::downloadPictures(QString level)
{
    return downloadMedia(std::move(level), MediaKind::pictures);
}

QCoro::Task<void> OfflinePacksPageState::downloadVideos(QString level)
{
    return downloadMedia(std::move(level), MediaKind::clips);
}

// Shared by pictures and clips, which differ in the PackManager call and the report prefix. Unlike
// a level download it neither changes the outdated list nor syncs.
QCoro::Task<void> OfflinePacksPageState::downloadMedia(QString level, MediaKind kind)
{
    if (m_busyLevel)
        co_return;
    QPointer<OfflinePacksPageState> self(this);
    m_busyLevel = level;
    m_progress.reset();
    m_statusText.reset();
    Q_EMIT changed();
    std::exception_ptr failure;
    const PackProgressFn sink = progressSink();
    try {
        if (kind == MediaKind::pictures)
            co_await PackManager::instance().downloadImages(level, sink);
        else
            co_await PackManager::instance().downloadClips(level, sink);
    } catch (...) {
        failure = std::current_exception();
    }
    QString text;
    if (failure)
        text = failureText(failure,
                           kind == MediaKind::pictures ? QStringLiteral("offline pictures ")
                                                       : QStringLiteral("offline clips "),
                           level);
    if (!self)
        co_return;
    if (failure)
        m_statusText = text;
    m_busyLevel.reset();
    m_progress.reset();
    Q_EMIT changed();
}

// Texts and the removal are taken by value because they have to live on while the dialog is open.
QCoro::Task<void> OfflinePacksPageState::confirmThenRemove(QWidget *context, QString title, QString body,
                                                           std::function<void()> removal)
{
    QPointer<OfflinePacksPageState> self(this);
    const QString confirmLabel = textFor(QStringLiteral("remove"));
    const bool confirmed = co_await confirmDialog(context, std::move(title), std::move(body), true, confirmLabel);
    if (!confirmed)
        co_return;
    // Runs even if this object vanished during the dialog; only the signal depends on self. The
    // removal must therefore capture no pointer to the state, and the callers' lambdas hold at
    // most a copy of the level.
    removal();
    if (self)
        Q_EMIT changed();
}

QCoro::Task<void> OfflinePacksPageState::confirmRemoveLevel(QWidget *context, QString level)
{
    return confirmThenRemove(context, textFor(QStringLiteral("od_remove_title"), {{QStringLiteral("level"), levelLabel(level)}}),
                             textFor(QStringLiteral("od_remove_body")),
                             [level] { PackManager::instance().removeLevel(level); });
}

QCoro::Task<void> OfflinePacksPageState::confirmRemovePictures(QWidget *context, QString level)
{
    return confirmThenRemove(context,
                             textFor(QStringLiteral("od_pics_remove_title"), {{QStringLiteral("level"), levelLabel(level)}}),
                             textFor(QStringLiteral("od_pics_remove_body")),
                             [level] { PackManager::instance().removeImages(level); });
}

QCoro::Task<void> OfflinePacksPageState::confirmRemoveVideos(QWidget *context, QString level)
{
    return confirmThenRemove(context,
                             textFor(QStringLiteral("od_vid_remove_title"), {{QStringLiteral("level"), levelLabel(level)}}),
                             textFor(QStringLiteral("od_vid_remove_body")),
                             [level] { PackManager::instance().removeClips(level); });
}

QCoro::Task<void> OfflinePacksPageState::confirmRemoveAll(QWidget *context)
{
    return confirmThenRemove(context, textFor(QStringLiteral("od_remove_all_title")), textFor(QStringLiteral("od_remove_body")),
                             [] { PackManager::instance().removeAll(); });
}

QCoro::Task<void> OfflinePacksPageState::chooseLanguage(LearnLang lang)
{
    if (m_switchingLanguage || m_busyLevel || lang == readAppState().currentLearnLang())
        co_return;
    QPointer<OfflinePacksPageState> self(this);
    m_switchingLanguage = true;
    // Versions, selection and extras all belong to the old language, whose levels may not exist in
    // the new one, so they are dropped before the page redraws.
    m_packVersions.reset();
    m_versionsError = nullptr;
    m_clipVersions.clear();
    m_selectedLevels.clear();
    m_levelExtras.clear();
    Q_EMIT changed();
    try {
        co_await readAppState().setLearnLang(lang);
    } catch (...) {
    }
    if (!self)
        co_return;
    // Reached after a failed switch too, as the exception is swallowed. The default then follows
    // whichever language the app state reports, and the page is unlocked either way.
    if (const QString level = defaultLevel(); !level.isEmpty())
        m_selectedLevels.insert(level);
    m_switchingLanguage = false;
    Q_EMIT changed();
    co_await loadVersions();
}

// Installs the chosen levels with their extras, stopping at the first failure. Besides a failure,
// false also means that nothing was started (busy or no valid selection) or that the state was
// destroyed on the way.
QCoro::Task<bool> OfflinePacksPageState::runFirstRunDownload()
{
    if (m_busyLevel)
        co_return false;
    QStringList chosen;
    // Walking levels() instead of the set gives a fixed order, as QSet has none, and skips
    // selected levels that are not allowed.
    for (const QString &level : levels())
        if (m_selectedLevels.contains(level))
            chosen << level;
    if (chosen.isEmpty())
        co_return false;
    QPointer<OfflinePacksPageState> self(this);
    m_statusText.reset();
    Q_EMIT changed();
    bool failed = false;
    for (const QString &level : chosen) {
        if (!self)
            break;
        const QSet<QString> extras = m_levelExtras.value(level);
        m_busyLevel = level;
        m_progress.reset();
        Q_EMIT changed();
        std::exception_ptr failure;
        // The callbacks are built outside the co_await expressions (GCC 12 mishandles temporaries there).
        const PackProgressFn sink = progressSink();
        const bool withImages = extras.contains(QStringLiteral("pics"));
        try {
            co_await PackManager::instance().downloadLevel(level, sink, withImages);
            // Clips come after the pack within the same try, so a clip failure fails the run
            // although the level itself is already downloaded.
            if (extras.contains(QStringLiteral("vids")))
                co_await PackManager::instance().downloadClips(level, sink);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            const QString text = failureText(failure, QStringLiteral("offline first-run "), level);
            if (self)
                m_statusText = text;
            failed = true;
            break;
        }
    }
    if (!self)
        co_return false;
    m_busyLevel.reset();
    m_progress.reset();
    Q_EMIT changed();
    co_await readAppState().sync(true);
    co_return !failed;
}

void OfflinePacksPageState::toggleLevel(const QString &level)
{
    if (m_busyLevel || m_switchingLanguage)
        return;
    // QSet::remove returns false when the level wasn't selected, which is the case for adding it.
    // The level's extras are untouched, so selecting it again brings them back.
    if (!m_selectedLevels.remove(level))
        m_selectedLevels.insert(level);
    Q_EMIT changed();
}

void OfflinePacksPageState::setExtra(const QString &level, const QString &extra, bool on)
{
    if (m_busyLevel || m_switchingLanguage)
        return;
    // operator[] creates the entry if needed, so extras can be set for a level without one. The
    // download and the summary look for "pics" and "vids".
    QSet<QString> &extras = m_levelExtras[level];
    if (on)
        extras.insert(extra);
    else
        extras.remove(extra);
    Q_EMIT changed();
}

// Leaves an existing entry and its choices alone. It emits no changed(), so building a card
// doesn't itself announce a change.
void OfflinePacksPageState::touchExtras(const QString &level)
{
    if (!m_levelExtras.contains(level))
        m_levelExtras.insert(level, {});
}
