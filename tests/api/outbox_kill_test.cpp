// The Outbox killed at random moments while it adds and sends items. Each lane runs this
// executable again as its child (class OutboxKillChild) on a support folder of its own: the child
// sends what the last run left, adds post and exam items and sends them, and tells on stdout
// where it is. The parent plays the server and kills the child with SIGKILL at a stage chosen
// per cycle (a line of the child, a request before or after its answer, or a seeded delay),
// then restarts it on the same folder. At the end a run without a kill sends the rest.
//
// Asserted: the stored queue parses after every kill; nothing the child was told was queued is
// lost; no exam gets a second attempt; every repeated post or step is the one item that was
// in flight at a kill, at most one per kill; no temporary of an interrupted write is left.
#include "api_test_util.h"
#include "core/app_paths.h"
#include "core/pref_store.h"
#include "state/outbox.h"
#include "support/qv_test.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <memory>

using namespace apitest;

namespace {

const char kKillChildEnv[] = "QV_OUTBOX_KILL_CHILD";
const char kKillLinePrefix[] = "qvkill ";
constexpr int kKillLanes = 4;
constexpr int kKillCycles = 12;
// Post bodies carry some bulk so that a write of the queue takes long enough to be hit.
constexpr int kKillPadding = 30000;

const QStringList &killExamTypes()
{
    static const QStringList types { QStringLiteral("lesen"), QStringLiteral("listening"), QStringLiteral("writing"),
        QStringLiteral("sprechen") };
    return types;
}

int killExamId(int lane, int cycle)
{
    return 1000 * (lane + 1) + cycle;
}
QString killExamType(int examId)
{
    return killExamTypes().at(examId % 1000 % killExamTypes().size());
}
int killExamSteps(int examId)
{
    return killExamType(examId) == QLatin1String("listening") ? 2 : 1;
}

// How a child's requests name it: its lane and cycle.
QString killChildTag(int lane, int cycle)
{
    return QStringLiteral("kill-%1-%2").arg(lane).arg(cycle);
}

void killSay(const QByteArray &line)
{
    std::fputs(kKillLinePrefix, stdout);
    std::fputs(line.constData(), stdout);
    std::fputs("\n", stdout);
    std::fflush(stdout);
}

// The exam item of a cycle, as the exam screens queue it.
QJsonObject killExamItem(int examId)
{
    const QString type = killExamType(examId);
    QJsonArray steps;
    QJsonObject item { { "kind", "exam" }, { "exam_type", type }, { "exam_id", examId } };
    if (type == QLatin1String("lesen")) {
        steps.append(QJsonObject { { "endpoint", "lesen_submit" },
            { "body", QJsonObject { { "payment_id", 0 }, { "tasks", QJsonArray() } } } });
    } else if (type == QLatin1String("listening")) {
        for (int task = 1; task <= 2; ++task)
            steps.append(QJsonObject { { "endpoint", "listening_submit" },
                { "body", QJsonObject { { "listening_id", examId * 10 + task }, { "answers", QJsonArray() } } } });
    } else if (type == QLatin1String("writing")) {
        item.insert("pay_endpoint", "writing_pay");
        item.insert("pay_body", QJsonObject { { "topic_id", examId } });
        steps.append(QJsonObject { { "endpoint", "writing_submit" },
            { "body", QJsonObject { { "submission_id", 0 }, { "text_answer", "x" } } } });
    } else {
        item.insert("pay_endpoint", "sprechen_pay");
        item.insert("pay_body", QJsonObject { { "topic_id", examId } });
        steps.append(QJsonObject { { "upload", true }, { "endpoint", "sprechen_submit_task" },
            { "file", "/outbox_audio/a.m4a" }, { "field", "audio" },
            { "fields", QJsonObject { { "submission_id", "0" }, { "task_id", "1" }, { "transcript", "" } } } });
    }
    item.insert("steps", steps);
    return item;
}

QJsonObject killPostItem(const QString &key)
{
    return QJsonObject { { "kind", "post" }, { "endpoint", "kill_post" },
        { "body", QJsonObject { { "key", key }, { "pad", QString(kKillPadding, QLatin1Char('x')) } } } };
}

// Where a child is killed.
enum class KillStage {
    AddLine, // the child says it is about to add an item
    WriteLine, // the child says the preference file was written
    PostRequest, // a post item reached the server, before the answer
    PostAnswered, // just after its answer
    PayRequest, // an attempt-opening call, before the answer
    DetailRequest, // the open-attempt question of a replay
    PayAnswered,
    DetailAnswered,
    StepRequest, // an exam step (hand-in, task, recording)
    StepAnswered,
    Delay, // a seeded delay after the child started
};
constexpr int kKillStageCount = int(KillStage::Delay) + 1;

const char *killStageName(KillStage s)
{
    static const char *names[] = { "add", "write", "post request", "post answered", "pay request", "detail request",
        "pay answered", "detail answered", "step request", "step answered", "delay" };
    return names[int(s)];
}

// How many times a stage surely comes in a cycle (so a target within it is reached), 1 for the
// stages that come only when a replay needs them.
int killStageOccurrences(KillStage s)
{
    switch (s) {
    case KillStage::AddLine:
        return 3;
    case KillStage::WriteLine:
        return 8;
    case KillStage::PostRequest:
    case KillStage::PostAnswered:
        return 2;
    default:
        return 1;
    }
}

// The stored queue of a lane's folder as the next start reads it, or an error text.
struct KillStoredQueue {
    QString error;
    QList<QJsonObject> items;
};

KillStoredQueue killReadQueue(const QString &dir)
{
    KillStoredQueue out;
    if (QFile::exists(dir + QStringLiteral("/preferences.json.corrupt")))
        out.error = QStringLiteral("the preference file was set aside as unreadable");
    QFile file(dir + QStringLiteral("/preferences.json"));
    if (!file.exists())
        return out;
    if (!file.open(QIODevice::ReadOnly)) {
        out.error = QStringLiteral("the preference file cannot be read");
        return out;
    }
    QJsonParseError err {};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject()) {
        out.error = QStringLiteral("the preference file does not parse: ") + err.errorString();
        return out;
    }
    const QJsonObject entry = doc.object().value("values").toObject().value("qv_outbox_v1").toObject();
    if (entry.isEmpty())
        return out;
    const QJsonDocument queue = QJsonDocument::fromJson(entry.value("v").toString().toUtf8(), &err);
    if (err.error != QJsonParseError::NoError || !queue.isArray()) {
        out.error = QStringLiteral("the stored queue does not parse");
        return out;
    }
    for (const QJsonValue &v : queue.array()) {
        if (!v.isObject()) {
            out.error = QStringLiteral("the stored queue holds an element that is no item");
            return out;
        }
        out.items << v.toObject();
    }
    return out;
}

} // namespace

class OutboxKillChild : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void addAndFlushUntilKilled()
    {
        const QList<QByteArray> parts = qgetenv(kKillChildEnv).split('\n');
        if (parts.size() != 4)
            QSKIP("runs only as the child of OutboxKillTest");
        const QString dir = QString::fromUtf8(parts[0]);
        const int lane = parts[2].toInt();
        const int cycle = parts[3].toInt();
        AppPaths::setSupportDir(dir);
        PrefStore::resetInstance();
        ApiClient::instance().setBaseUrl(QString::fromUtf8(parts[1]));
        // Every request names the child that sent it (the guest id goes along as a query value).
        ApiClient::instance().setGuestId(killChildTag(lane, cycle));
        Outbox::resetInstance();
        Outbox &outbox = Outbox::instance();
        outbox.setOwnerSource([] { return QStringLiteral("u:1"); });
        // The recording's multipart form is not what this test is about: its fields go as JSON.
        outbox.setUploader([](QString endpoint, QString, QString, ApiFields fields) -> QCoro::Task<QJsonObject> {
            QJsonObject body;
            for (const auto &[key, value] : fields)
                body.insert(key, value.toString());
            co_return (co_await ApiClient::instance().post(endpoint, body)).toObject();
        });
        connect(&PrefStore::instance(), &PrefStore::changed, this, [] { killSay("w"); });
        killSay("start");

        QCoro::waitFor(outbox.flush());
        const QString postKey = QStringLiteral("p-%1-%2-").arg(lane).arg(cycle);
        const QList<std::pair<QString, QJsonObject>> adds {
            { postKey + QLatin1Char('0'), killPostItem(postKey + QLatin1Char('0')) },
            { QStringLiteral("e-%1").arg(killExamId(lane, cycle)), killExamItem(killExamId(lane, cycle)) },
            { postKey + QLatin1Char('1'), killPostItem(postKey + QLatin1Char('1')) },
        };
        for (const auto &[key, item] : adds) {
            killSay("adding " + key.toUtf8());
            QVERIFY(QCoro::waitFor(outbox.add(item)));
            killSay("added " + key.toUtf8());
        }
        QCoro::waitFor(outbox.flush());
        killSay("done");
    }
};

class OutboxKillTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void killedAtRandomMomentsLosesNothing();
};

namespace {

// The parent's side: the server's records and the lanes' children.
struct KillRun {
    struct Lane {
        int index = 0;
        QString dir;
        std::unique_ptr<QProcess> child;
        int cycle = 0;
        bool finalRun = false;
        bool finished = false;
        KillStage target = KillStage::AddLine;
        int occurrence = 1;
        int seen = 0;
        bool killSent = false;
        QByteArray pending;
        QSet<QString> promised;
        // What the stored queue still held unsent when a killed cycle was accounted, per cycle:
        // the keys that come again whose request had not arrived, the reading or writing
        // hand-ins that do not come again, how many items were found in flight, and the stage.
        QHash<int, QSet<QString>> comeAgainAtKill;
        QHash<int, QSet<QString>> handInsAtKill;
        QHash<int, int> inFlightAtKill;
        QHash<int, QString> stageAtKill;
    };

    qvtest::FakeApiServer server;
    QRandomGenerator rng { 20260301 };
    QList<std::shared_ptr<Lane>> lanes;
    QStringList failures;

    // The server's records.
    int nextAttempt = 500;
    QHash<int, int> pays; // exam id -> attempt-opening calls
    QHash<int, int> openAttempt; // exam id -> its open attempt, 0 when none
    QHash<int, int> attemptOf; // exam id -> the attempt it was given
    QHash<int, int> examOfAttempt; // attempt -> exam id
    QHash<QString, int> hits; // "p-..." or "s-<exam>-<step>" -> requests
    QHash<QString, int> seenAtLastKill;
    QHash<QString, int> duplicatesExplained;
    QHash<QString, QString> duplicateStage;
    int wrongAttemptSteps = 0;
    int lateRequests = 0;

    // Figures.
    int cycles = 0;
    int kills = 0;
    int cleanCycles = 0;
    int killsByStage[kKillStageCount] = {};

    std::shared_ptr<Lane> laneOfExam(int examId)
    {
        const int lane = examId / 1000 - 1;
        return lane >= 0 && lane < lanes.size() ? lanes[lane] : nullptr;
    }
    std::shared_ptr<Lane> laneOfPost(const QString &key)
    {
        const int lane = key.section(QLatin1Char('-'), 1, 1).toInt();
        return lane >= 0 && lane < lanes.size() ? lanes[lane] : nullptr;
    }

    // The cycle of the child that sent a request, -1 when it names none of this lane.
    static int cycleOfRequest(const qvtest::FakeApiServer::Request &r, const std::shared_ptr<Lane> &lane)
    {
        const QString tag = r.queryValue(QStringLiteral("_g"));
        if (!lane
            || tag.section(QLatin1Char('-'), 0, 1) != killChildTag(lane->index, 0).section(QLatin1Char('-'), 0, 1))
            return -1;
        bool ok = false;
        const int cycle = tag.section(QLatin1Char('-'), 2, 2).toInt(&ok);
        return ok ? cycle : -1;
    }

    // A request of a child whose kill was already accounted: the kernel held it while the
    // child died, and the server reads it only now. It belongs to that kill: the item it carries
    // was still queued then, and the next run sends it again.
    bool late(const qvtest::FakeApiServer::Request &r, const std::shared_ptr<Lane> &lane)
    {
        const int cycle = cycleOfRequest(r, lane);
        if (cycle < 0) {
            failures << QStringLiteral("a request names no child of its lane: %1").arg(r.path);
            return false;
        }
        if (cycle == lane->cycle)
            return false;
        ++lateRequests;
        return true;
    }

    // Accounts a late post or step (its hit already counted) to the kill of its cycle.
    void lateHit(const qvtest::FakeApiServer::Request &r, const std::shared_ptr<Lane> &lane, const QString &key)
    {
        const int cycle = cycleOfRequest(r, lane);
        if (lane->handInsAtKill.value(cycle).contains(key)) {
            seenAtLastKill[key] = hits.value(key);
            return;
        }
        if (!lane->comeAgainAtKill.value(cycle).contains(key)) {
            failures << QStringLiteral("lane %1 cycle %2: %3 arrived after the kill though the queue no longer held it")
                            .arg(lane->index)
                            .arg(cycle)
                            .arg(key);
            return;
        }
        lane->comeAgainAtKill[cycle].remove(key);
        duplicatesExplained[key] += 1;
        duplicateStage[key] = lane->stageAtKill.value(cycle) + QStringLiteral(" (read after the kill)");
        seenAtLastKill[key] = hits.value(key);
        if (++lane->inFlightAtKill[cycle] > 1)
            failures << QStringLiteral(
                "lane %1 cycle %2: more than one item in flight, the last %3 read after the kill")
                            .arg(lane->index)
                            .arg(cycle)
                            .arg(key);
    }

    void kill(const std::shared_ptr<Lane> &lane)
    {
        if (lane->killSent || !lane->child || lane->child->state() == QProcess::NotRunning)
            return;
        lane->killSent = true;
        lane->child->kill();
    }

    // A stage came in a lane: the child is killed when it is the cycle's target. A stage after an
    // answer kills a little after the answer went out.
    void stage(const std::shared_ptr<Lane> &lane, KillStage s, int answerDelayMs = -1)
    {
        if (!lane || lane->finalRun || lane->target != s || ++lane->seen != lane->occurrence)
            return;
        if (answerDelayMs < 0) {
            kill(lane);
            return;
        }
        killLater(lane, answerDelayMs + 2 + int(rng.bounded(4)));
    }

    // A kill after a delay reaches only the cycle it was meant for.
    void killLater(const std::shared_ptr<Lane> &lane, int ms)
    {
        const int cycle = lane->cycle;
        QTimer::singleShot(ms, Qt::PreciseTimer, &server, [this, lane, cycle] {
            if (lane->cycle == cycle && !lane->finalRun)
                kill(lane);
        });
    }

    Reply answer(const QJsonObject &data, int delayMs) { return Reply::ok(data).delayed(delayMs); }

    void installServer()
    {
        using Request = qvtest::FakeApiServer::Request;
        server.on(QStringLiteral("kill_post"), [this](const Request &r) {
            const QString key = r.json().value("key").toString();
            ++hits[key];
            const int delay = int(rng.bounded(31));
            const auto lane = laneOfPost(key);
            if (late(r, lane)) {
                lateHit(r, lane, key);
                return answer({}, delay);
            }
            stage(lane, KillStage::PostRequest);
            stage(lane, KillStage::PostAnswered, delay);
            return answer({}, delay);
        });
        auto pay = [this](const QString &idKey) {
            return [this, idKey](const Request &r) {
                const QJsonObject body = r.json();
                const int examId
                    = body.contains("topic_id") ? body.value("topic_id").toInt() : body.value("exam_id").toInt();
                ++pays[examId];
                const int attempt = nextAttempt++;
                openAttempt[examId] = attempt;
                attemptOf[examId] = attempt;
                examOfAttempt[attempt] = examId;
                const int delay = int(rng.bounded(31));
                if (late(r, laneOfExam(examId)))
                    return answer({ { idKey, attempt } }, delay);
                stage(laneOfExam(examId), KillStage::PayRequest);
                stage(laneOfExam(examId), KillStage::PayAnswered, delay);
                return answer({ { idKey, attempt } }, delay);
            };
        };
        server.on(QStringLiteral("exam_pay"), pay(QStringLiteral("payment_id")));
        server.on(QStringLiteral("writing_pay"), pay(QStringLiteral("submission_id")));
        server.on(QStringLiteral("sprechen_pay"), pay(QStringLiteral("submission_id")));
        const QList<std::pair<QString, QString>> details { { "lesen_quiz_detail", "active_payment_id" },
            { "listening_exam_detail", "active_payment_id" }, { "writing_exam_detail", "active_submission_id" },
            { "sprechen_exam_detail", "active_submission_id" } };
        for (const auto &[action, field] : details) {
            server.on(action, [this, field](const Request &r) {
                const int examId = r.queryValue(QStringLiteral("id")).toInt();
                QJsonObject detail { { "id", examId } };
                if (openAttempt.value(examId) > 0)
                    detail.insert(field, openAttempt.value(examId));
                const int delay = int(rng.bounded(31));
                if (late(r, laneOfExam(examId)))
                    return answer(detail, delay);
                stage(laneOfExam(examId), KillStage::DetailRequest);
                stage(laneOfExam(examId), KillStage::DetailAnswered, delay);
                return answer(detail, delay);
            });
        }
        // Steps: a hand-in closes the attempt; listening tasks and recordings leave it open.
        auto step = [this](const QString &idKey, bool closes) {
            return [this, idKey, closes](const Request &r) {
                const QJsonObject body = r.json();
                int examId = 0;
                int index = 0;
                if (idKey.isEmpty()) {
                    examId = body.value("listening_id").toInt() / 10;
                    index = body.value("listening_id").toInt() % 10 - 1;
                } else {
                    const int attempt = body.value(idKey).toVariant().toInt();
                    examId = examOfAttempt.value(attempt);
                    if (examId == 0 || attemptOf.value(examId) != attempt)
                        ++wrongAttemptSteps;
                    if (closes && openAttempt.value(examId) == attempt)
                        openAttempt[examId] = 0;
                }
                const QString key = QStringLiteral("s-%1-%2").arg(examId).arg(index);
                ++hits[key];
                const int delay = int(rng.bounded(31));
                if (late(r, laneOfExam(examId))) {
                    lateHit(r, laneOfExam(examId), key);
                    return answer({ { "all_done", true } }, delay);
                }
                stage(laneOfExam(examId), KillStage::StepRequest);
                stage(laneOfExam(examId), KillStage::StepAnswered, delay);
                return answer({ { "all_done", true } }, delay);
            };
        };
        server.on(QStringLiteral("lesen_submit"), step(QStringLiteral("payment_id"), true));
        server.on(QStringLiteral("writing_submit"), step(QStringLiteral("submission_id"), true));
        server.on(QStringLiteral("listening_submit"), step(QString(), false));
        server.on(QStringLiteral("sprechen_submit_task"), step(QStringLiteral("submission_id"), false));
    }

    void startCycle(const std::shared_ptr<Lane> &lane)
    {
        lane->pending.clear();
        lane->killSent = false;
        lane->seen = 0;
        lane->finalRun = lane->cycle >= kKillCycles;
        // Every lane walks through all stages, each lane from another start.
        lane->target = KillStage((lane->cycle + 3 * lane->index) % kKillStageCount);
        lane->occurrence = 1 + int(rng.bounded(killStageOccurrences(lane->target)));
        lane->child = std::make_unique<QProcess>();
        QProcess *child = lane->child.get();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kKillChildEnv),
            QStringList { lane->dir, server.baseUrl(), QString::number(lane->index), QString::number(lane->cycle) }
                .join(QLatin1Char('\n')));
        child->setProcessEnvironment(env);
        child->setProcessChannelMode(QProcess::SeparateChannels);
        child->setStandardErrorFile(QProcess::nullDevice());
        QObject::connect(child, &QProcess::readyReadStandardOutput, &server, [this, lane] { readLines(lane); });
        QObject::connect(child, &QProcess::finished, &server, [this, lane] { endCycle(lane); });
        child->start(
            QCoreApplication::applicationFilePath(), { QStringLiteral("-class"), QStringLiteral("OutboxKillChild") });
    }

    void readLines(const std::shared_ptr<Lane> &lane)
    {
        lane->pending += lane->child->readAllStandardOutput();
        for (qsizetype end; (end = lane->pending.indexOf('\n')) >= 0;) {
            const QByteArray line = lane->pending.left(end).trimmed();
            lane->pending.remove(0, end + 1);
            if (!line.startsWith(kKillLinePrefix))
                continue;
            const QByteArray what = line.mid(qstrlen(kKillLinePrefix));
            if (what == "start" && lane->target == KillStage::Delay && !lane->finalRun) {
                killLater(lane, int(rng.bounded(250)));
            } else if (what == "w") {
                stage(lane, KillStage::WriteLine);
            } else if (what.startsWith("adding ")) {
                stage(lane, KillStage::AddLine);
            } else if (what.startsWith("added ")) {
                lane->promised.insert(QString::fromUtf8(what.mid(6)));
            }
        }
    }

    void endCycle(const std::shared_ptr<Lane> &lane)
    {
        readLines(lane);
        QProcess *child = lane->child.get();
        const bool killed = child->exitStatus() == QProcess::CrashExit;
        if (!killed && child->exitCode() != 0)
            failures << QStringLiteral("lane %1 cycle %2: the child failed").arg(lane->index).arg(lane->cycle);
        if (lane->finalRun && killed)
            failures << QStringLiteral("lane %1: the last run did not finish").arg(lane->index);
        ++cycles;
        if (killed) {
            ++kills;
            ++killsByStage[int(lane->target)];
            afterKill(lane);
        } else {
            ++cleanCycles;
        }
        child->disconnect(&server);
        lane->child.release()->deleteLater();
        if (lane->finalRun) {
            lane->finished = true;
            return;
        }
        ++lane->cycle;
        startCycle(lane);
    }

    // The stored queue must parse; what the server already took of an item still stored will
    // come again, and that may be one item only.
    void afterKill(const std::shared_ptr<Lane> &lane)
    {
        const KillStoredQueue stored = killReadQueue(lane->dir);
        if (!stored.error.isEmpty()) {
            failures << QStringLiteral("lane %1 cycle %2 (%3): %4")
                            .arg(lane->index)
                            .arg(lane->cycle)
                            .arg(QLatin1String(killStageName(lane->target)), stored.error);
            return;
        }
        QStringList inFlight;
        auto expectAgain = [&](const QString &key) {
            const int taken = hits.value(key) - seenAtLastKill.value(key);
            if (taken <= 0) {
                // Its request may still lie unread (see lateHit).
                lane->comeAgainAtKill[lane->cycle].insert(key);
                return;
            }
            duplicatesExplained[key] += taken;
            duplicateStage[key] = QLatin1String(killStageName(lane->target));
            seenAtLastKill[key] = hits.value(key);
            inFlight << key;
        };
        lane->stageAtKill[lane->cycle] = QLatin1String(killStageName(lane->target));
        for (const QJsonObject &item : stored.items) {
            if (item.value("kind").toString() == QLatin1String("post")) {
                expectAgain(item.value("body").toObject().value("key").toString());
            } else if (item.value("kind").toString() == QLatin1String("exam")) {
                const int examId = item.value("exam_id").toInt();
                const int done = item.contains("attempt_id") ? item.value("steps_done").toInt() : 0;
                const QString type = killExamType(examId);
                for (int s = done; s < killExamSteps(examId); ++s) {
                    const QString key = QStringLiteral("s-%1-%2").arg(examId).arg(s);
                    // A reading or writing hand-in that arrived is seen through the detail, not sent again.
                    if (type == QLatin1String("lesen") || type == QLatin1String("writing")) {
                        lane->handInsAtKill[lane->cycle].insert(key);
                        seenAtLastKill[key] = hits.value(key);
                    } else {
                        expectAgain(key);
                    }
                }
            }
        }
        lane->inFlightAtKill[lane->cycle] = int(inFlight.size());
        if (inFlight.size() > 1)
            failures << QStringLiteral("lane %1 cycle %2: more than one item in flight: %3")
                            .arg(lane->index)
                            .arg(lane->cycle)
                            .arg(inFlight.join(QStringLiteral(", ")));
    }
};

} // namespace

void OutboxKillTest::killedAtRandomMomentsLosesNothing()
{
    KillRun run;
    QVERIFY(run.server.start());
    run.installServer();
    QTemporaryDir root;
    QVERIFY(root.isValid());
    for (int i = 0; i < kKillLanes; ++i) {
        auto lane = std::make_shared<KillRun::Lane>();
        lane->index = i;
        lane->dir = root.filePath(QStringLiteral("lane%1").arg(i));
        QVERIFY(QDir().mkpath(lane->dir));
        run.lanes << lane;
    }
    for (const auto &lane : run.lanes)
        run.startCycle(lane);
    auto allFinished = [&run] {
        for (const auto &lane : run.lanes) {
            if (!lane->finished)
                return false;
        }
        return true;
    };
    QTRY_VERIFY_WITH_TIMEOUT(allFinished(), 120000);
    QVERIFY2(run.failures.isEmpty(), qPrintable(run.failures.join(QLatin1Char('\n'))));

    // Nothing lost: every promised item reached the server, and the queues are empty.
    int promisedPosts = 0;
    int promisedExams = 0;
    QStringList lost;
    int secondAttempts = 0;
    for (const auto &lane : run.lanes) {
        const KillStoredQueue left = killReadQueue(lane->dir);
        QVERIFY2(left.error.isEmpty(), qPrintable(left.error));
        QCOMPARE(left.items.size(), 0);
        for (const QString &key : std::as_const(lane->promised)) {
            if (key.startsWith(QLatin1String("p-"))) {
                ++promisedPosts;
                if (run.hits.value(key) < 1)
                    lost << key;
                continue;
            }
            ++promisedExams;
            const int examId = key.mid(2).toInt();
            if (run.pays.value(examId) < 1)
                lost << key;
            for (int s = 0; s < killExamSteps(examId); ++s) {
                if (run.hits.value(QStringLiteral("s-%1-%2").arg(examId).arg(s)) < 1)
                    lost << key + QStringLiteral(" step %1").arg(s);
            }
        }
        // No leftover of an interrupted write survives a start.
        const QStringList temporaries
            = QDir(lane->dir).entryList({ QStringLiteral("preferences.json.*") }, QDir::Files | QDir::Hidden);
        QVERIFY2(temporaries.isEmpty(), qPrintable(temporaries.join(QLatin1Char(' '))));
    }
    QStringList paidTwice;
    for (auto it = run.pays.cbegin(); it != run.pays.cend(); ++it) {
        secondAttempts += qMax(0, it.value() - 1);
        if (it.value() > 1)
            paidTwice << QStringLiteral("e-%1: %2 attempt-opening calls").arg(it.key()).arg(it.value());
    }
    QVERIFY2(lost.isEmpty(), qPrintable(lost.join(QLatin1Char('\n'))));
    QVERIFY2(paidTwice.isEmpty(), qPrintable(paidTwice.join(QLatin1Char('\n'))));
    QCOMPARE(run.wrongAttemptSteps, 0);

    // Every repeat is explained by a kill that found that item in flight; reading and writing
    // hand-ins are never repeated.
    int postDuplicates = 0;
    int stepDuplicates = 0;
    QStringList where;
    for (auto it = run.hits.cbegin(); it != run.hits.cend(); ++it) {
        const int repeats = it.value() - 1;
        QVERIFY2(repeats == run.duplicatesExplained.value(it.key()),
            qPrintable(QStringLiteral("%1 sent %2 times").arg(it.key()).arg(it.value())));
        if (repeats <= 0)
            continue;
        if (it.key().startsWith(QLatin1String("s-"))) {
            const QString type = killExamType(it.key().section(QLatin1Char('-'), 1, 1).toInt());
            QVERIFY2(type == QLatin1String("listening") || type == QLatin1String("sprechen"), qPrintable(it.key()));
            stepDuplicates += repeats;
        } else {
            postDuplicates += repeats;
        }
        where << it.key() + QStringLiteral(" after a kill at ") + run.duplicateStage.value(it.key());
    }
    QVERIFY(postDuplicates + stepDuplicates <= run.kills);

    QStringList stages;
    for (int s = 0; s < kKillStageCount; ++s)
        stages << QStringLiteral("%1: %2").arg(QLatin1String(killStageName(KillStage(s)))).arg(run.killsByStage[s]);
    qInfo("cycles %d, kills %d, clean cycles %d; items %d posts and %d exams; lost %d, second attempts %d; "
          "post duplicates %d, step duplicates %d",
        run.cycles, run.kills, run.cleanCycles, promisedPosts, promisedExams, int(lost.size()), secondAttempts,
        postDuplicates, stepDuplicates);
    qInfo("requests read after their child's kill was accounted: %d", run.lateRequests);
    qInfo("kills by stage: %s", qPrintable(stages.join(QStringLiteral(", "))));
    if (!where.isEmpty())
        qInfo("repeated: %s", qPrintable(where.join(QStringLiteral("; "))));
    // The stages that come in every cycle were all hit.
    for (KillStage s : { KillStage::AddLine, KillStage::WriteLine, KillStage::PostRequest, KillStage::PostAnswered,
             KillStage::PayRequest, KillStage::PayAnswered, KillStage::StepRequest, KillStage::StepAnswered }) {
        QVERIFY2(run.killsByStage[int(s)] > 0, killStageName(s));
    }
}

QV_TEST(OutboxKillChild)
QV_TEST(OutboxKillTest)
#include "outbox_kill_test.moc"
