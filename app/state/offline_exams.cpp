/*
 * Takes the mock exams offline by requesting their lists and details through ApiClient and saving
 * the listening audio on disk. download asks for ids, audio entries and families, walks the lists
 * to find the writing and speaking ids, then fetches details and audio one after another. m_audio
 * maps a listening id to its file: download fills it as files arrive, load fills it from the
 * folder, and audioFileFor answers from it without looking at the disk. The time and the exam
 * count live in PrefStore and are written last, so an aborted run leaves the previous record in
 * place.
 */
#include "state/offline_exams.h"

#include "api/api_client.h"
#include "api/api_error.h"
#include "core/app_paths.h"
#include "core/pref_store.h"
#include "core/whole_number.h"
#include "db/sql_values.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>
#include <memory>
#include <stdexcept>

namespace {

const QString kAtKey = QStringLiteral("qv_offline_exams_at");
const QString kCountKey = QStringLiteral("qv_offline_exams_count");

std::unique_ptr<OfflineExams> &offlineExamsHolder()
{
    static std::unique_ptr<OfflineExams> h;
    return h;
}

QString originOf(const QString &address)
{
    // Path and query are dropped: an address with port 8443 and path /api/v1 keeps its scheme, its
    // host and ":8443". QUrl::port() is -1 when the address names no port.
    const QUrl url(address);
    QString origin = url.scheme() + QStringLiteral("://") + url.host();
    if (url.port() != -1)
        origin += QLatin1Char(':') + QString::number(url.port());
    return origin;
}

qint64 idOf(const QJsonValue &v)
{
    // A null, a string or a number that asWhole refuses ends in the exception below, so a
    // malformed answer is not taken for an id.
    const std::optional<qint64> id = v.isDouble() ? asWhole(v, wholeInt64Range) : std::nullopt;
    if (!id)
        throw std::runtime_error("offline_exams: an id is not a number");
    return *id;
}

QList<qint64> idsOf(const QJsonObject &answer, const char *key)
{
    QList<qint64> out;
    // toArray() gives an empty array for a missing key or a value that is not a list, so only a
    // bad element inside the list throws.
    for (const QJsonValue &v : answer.value(QLatin1String(key)).toArray())
        out << idOf(v);
    return out;
}

} // namespace

QString mediaUrl(const QString &urlOrPath)
{
    if (urlOrPath.isEmpty())
        return urlOrPath;
    // Only an address of the web's own schemes is taken as it is ("httpdocs/a.mp3" is a path).
    const QUrl given(urlOrPath);
    if (given.isValid() && (given.scheme() == QLatin1String("http") || given.scheme() == QLatin1String("https"))
        && !given.host().isEmpty())
        return urlOrPath;
    // The slash is added before the prefix test, so "assets/a.png" and "/assets/a.png" both end up
    // on the site's origin.
    const QString path = urlOrPath.startsWith(QLatin1Char('/')) ? urlOrPath : QLatin1Char('/') + urlOrPath;
    const ApiClient &api = ApiClient::instance();
    if (path.startsWith(QLatin1String("/assets/")))
        return originOf(api.siteBaseUrl()) + path;
    return originOf(api.baseUrl()) + path;
}

QString webMediaUrl(const QString &urlOrPath)
{
    const QString given = urlOrPath.trimmed();
    if (given.isEmpty())
        return {};
    const QUrl url(given);
    const QString scheme = url.scheme();
    if (scheme.isEmpty())
        return mediaUrl(given);
    if ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty())
        return given;
    return {};
}

OfflineExams &OfflineExams::instance()
{
    auto &h = offlineExamsHolder();
    if (!h)
        h.reset(new OfflineExams);
    return *h;
}

// Destroys the object, so references taken from instance() earlier dangle. The next instance()
// call starts with an empty audio map.
void OfflineExams::resetInstance() { offlineExamsHolder().reset(); }

QString OfflineExams::audioDir()
{
    if (m_audioDir.isEmpty())
        m_audioDir = AppPaths::supportDir() + QStringLiteral("/exam_audio");
    // Runs on every call, so the folder is created again after clear() has deleted it. The owner's
    // execute permission set below is what lets a directory be entered.
    QDir().mkpath(m_audioDir);
    // Downloaded exam media are the user's own.
    QFile::setPermissions(m_audioDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return m_audioDir;
}

std::optional<QString> OfflineExams::audioFileFor(qint64 listeningId) const
{
    const auto it = m_audio.constFind(listeningId);
    if (it == m_audio.constEnd())
        return std::nullopt;
    return *it;
}

int OfflineExams::examCount() const { return int(PrefStore::instance().getInt(kCountKey).value_or(0)); }

std::optional<QDateTime> OfflineExams::lastDownloadAt() const
{
    const auto text = PrefStore::instance().getString(kAtKey);
    if (!text)
        return std::nullopt;
    const QDateTime t = QDateTime::fromString(*text, Qt::ISODateWithMs);
    if (!t.isValid())
        return std::nullopt;
    return t;
}

// The parameters are values because a reference could dangle while the coroutine waits for the
// server.
QCoro::Task<bool> OfflineExams::touch(QString action, qint64 id)
{
    ApiQuery query;
    query.append({QStringLiteral("id"), id});
    try {
        co_await ApiClient::instance().get(action, query);
    } catch (const ApiError &e) {
        if (e.status == 0)
            throw;
        co_return false;
    }
    co_return true;
}

void OfflineExams::clear()
{
    // A failure here is swallowed so that the map and both preference keys are still cleared.
    try {
        const QString dir = audioDir();
        QDir(dir).removeRecursively();
    } catch (...) {
    }
    m_audioDir.clear();
    m_audio.clear();
    PrefStore::instance().remove(kAtKey);
    PrefStore::instance().remove(kCountKey);
}

void OfflineExams::loadFolder()
{
    const QDir dir(audioDir());
    for (const QFileInfo &info : dir.entryInfoList(QDir::Files)) {
        const QString name = info.fileName();
        // Without this skip "17.part" would parse as id 17 and be offered as audio.
        if (name.endsWith(QLatin1String(".part")))
            continue;
        bool ok = false;
        // The text before the first dot is the id: "17.mp3" gives 17, while "notes.txt" fails the
        // conversion and is passed over.
        const qint64 id = name.section(QLatin1Char('.'), 0, 0).toLongLong(&ok);
        if (ok)
            m_audio.insert(id, info.absoluteFilePath());
    }
}

QCoro::Task<void> OfflineExams::load()
{
    try {
        instance().loadFolder();
    } catch (...) {
    }
    co_return;
}

QCoro::Task<void> OfflineExams::download(std::function<void(int, int)> progress)
{
    ApiClient &api = ApiClient::instance();
    const QJsonObject answer = (co_await api.get(QStringLiteral("offline_exams"))).toObject();
    const QList<qint64> lesenIds = idsOf(answer, "lesen_ids");
    const QList<qint64> listeningIds = idsOf(answer, "listening_ids");
    QList<QJsonObject> audio;
    for (const QJsonValue &v : answer.value(QStringLiteral("audio")).toArray()) {
        if (!v.isObject())
            throw std::runtime_error("offline_exams: an audio entry is not an object");
        audio << v.toObject();
    }
    QStringList families;
    for (const QJsonValue &v : answer.value(QStringLiteral("families")).toArray())
        families << (v.isString() ? v.toString() : v.toVariant().toString());

    struct ListRequest {
        QString action;
        ApiQuery query;
    };
    QList<ListRequest> lists;
    for (const char *action : {"lesen_quizzes", "listening_exams", "writing_exams", "sprechen_exams", "placement"})
        lists.append({QString::fromLatin1(action), {}});
    const QString lesen = QStringLiteral("lesen_quizzes");
    // Each family adds five requests, since a list filtered by family or section is a different
    // request from the unfiltered one above.
    for (const QString &family : families) {
        const std::pair<QString, QVariant> f{QStringLiteral("family"), family};
        lists.append({lesen, {f}});
        lists.append({lesen, {f, {QStringLiteral("section"), QStringLiteral("lesen")}}});
        lists.append({lesen, {f, {QStringLiteral("section"), QStringLiteral("grammar")}}});
        lists.append({QStringLiteral("writing_exams"), {f}});
        lists.append({QStringLiteral("sprechen_exams"), {f}});
    }

    // Fixed before any list is fetched. Two families, 3 lesen ids, 4 listening ids and 6 audio
    // entries give 5 + 10 + 3 + 4 + 6 = 28 steps.
    const int total = int(lists.size() + lesenIds.size() + listeningIds.size() + audio.size());
    int done = 0;
    auto step = [&] {
        ++done;
        if (progress)
            progress(done, total);
    };

    QList<qint64> writingIds, speakingIds;
    // The same exam can come back in the unfiltered list and again in a family's list. The sets
    // let each id through once, and the lists keep the order of first sight.
    QSet<qint64> seenWriting, seenSpeaking;
    for (const ListRequest &request : lists) {
        try {
            const QJsonValue list = co_await api.get(request.action, request.query);
            const bool writing = request.action == QLatin1String("writing_exams");
            const bool speaking = request.action == QLatin1String("sprechen_exams");
            if ((writing || speaking) && list.isArray()) {
                for (const QJsonValue &e : list.toArray()) {
                    const QJsonValue id = e.toObject().value(QStringLiteral("id"));
                    if (!e.isObject() || id.isNull() || id.isUndefined())
                        continue;
                    const qint64 n = idOf(id);
                    QSet<qint64> &seen = writing ? seenWriting : seenSpeaking;
                    if (!seen.contains(n)) {
                        seen.insert(n);
                        (writing ? writingIds : speakingIds) << n;
                    }
                }
            }
        } catch (const ApiError &e) {
            // Status 0 ends the whole download; any other refusal costs just this list, which
            // still counts as a step.
            if (e.status == 0)
                throw;
        }
        step();
    }

    // Only exams whose details are now stored count as taken offline.
    int stored = 0;
    for (const qint64 id : lesenIds) {
        stored += (co_await touch(QStringLiteral("lesen_quiz_detail"), id)) ? 1 : 0;
        step();
    }
    for (const qint64 id : listeningIds) {
        stored += (co_await touch(QStringLiteral("listening_exam_detail"), id)) ? 1 : 0;
        step();
    }
    // Writing and speaking ids were unknown when total was fixed, so these two loops add to stored
    // but do not call step(), and done cannot pass total.
    for (const qint64 id : writingIds)
        stored += (co_await touch(QStringLiteral("writing_exam_detail"), id)) ? 1 : 0;
    for (const qint64 id : speakingIds)
        stored += (co_await touch(QStringLiteral("sprechen_exam_detail"), id)) ? 1 : 0;

    const QString dir = audioDir();
    static const QRegularExpression extPattern(QStringLiteral("\\.(mp3|m4a|aac|wav|ogg)$"));
    for (const QJsonObject &entry : audio) {
        const qint64 id = idOf(entry.value(QStringLiteral("listening_id")));
        const QString url = mediaUrl(entry.value(QStringLiteral("url")).toString());
        if (!url.isEmpty()) {
            // Matching on the path alone ignores a query, so "a.ogg?v=2" gives "ogg". A path
            // without one of the listed endings is saved as mp3.
            const QRegularExpressionMatch m = extPattern.match(QUrl(url).path());
            const QString ext = m.hasMatch() ? m.captured(1) : QStringLiteral("mp3");
            const QString file = dir + QLatin1Char('/') + QString::number(id) + QLatin1Char('.') + ext;
            // A file already in the folder is not fetched again, so a repeated download only fills
            // the gaps.
            if (!QFileInfo::exists(file)) {
                try {
                    co_await api.download(url, file);
                } catch (const ApiError &e) {
                    if (e.status == 0)
                        throw;
                } catch (...) {
                    // Removes whatever a failed transfer left, or the existence test below would
                    // record it as complete audio.
                    QFile::remove(file);
                }
            }
            if (QFileInfo::exists(file))
                m_audio.insert(id, file);
        }
        step();
    }

    PrefStore::instance().setString(kAtKey, nowIsoText());
    PrefStore::instance().setInt(kCountKey, stored);
}
