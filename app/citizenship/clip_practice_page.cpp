/*
 * Runs one round of video clips, as dictation or shadowing, from loading through playing to a
 * result or an error. The state object holds the round and emits changed as it moves on; the page
 * answers by rebuilding what it shows, and gives the exercise a callback that reports the finished
 * clip to the state. Clips come from the server, or from the local database when the request
 * fails. A finished online round of a signed-in learner is then posted or queued. Fields must be
 * set before setPhase, because the page redraws from them during that call.
 */
#include "citizenship/clip_practice_page.h"

#include "api/api_client.h"
#include "api/api_error.h"
#include "state/outbox.h"
#include "ui/learning/clip_player/clip_controls.h"
#include "ui/learning/clip_player/clip_round_end.h"
#include "ui/learning/clip_player/dictation_exercise.h"
#include "state/app_state.h"
#include "core/ui_language_state.h"
#include "db/content_repository.h"
#include "db/local_db.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/kit/sign_in_gates.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"
#include "ui/learning/clip_player/shadowing_exercise.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QSlider>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>

namespace {

// The levels start() accepts; a level outside this list, such as C2, is replaced by A1.
const QStringList kLevels = {QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("B1"), QStringLiteral("B2"),
    QStringLiteral("C1")};

// Rounds to the nearest whole percent. Plain truncation would show 57 for 0.58, since 0.58 * 100
// comes out just below 58 in floating point.
int percentOf(double threshold) { return int(std::floor(threshold * 100 + 0.5)); }

// One error for both ways a guest runs out: no clips left by the local count, or a refusal by the
// server. buildError picks the sign-up panel by the code guest_limit, so the two must stay the
// same.
ApiError guestLimitError() { return ApiError(textFor(QStringLiteral("guest_clips_limit")), 401, QStringLiteral("guest_limit")); }

// The code of an ApiError, or nothing for no error and for other exception types. The null check
// is needed because rethrowing a null exception_ptr is undefined; an empty result compares unequal
// to every code, so callers can compare directly.
std::optional<QString> errorCode(const std::exception_ptr &error)
{
    if (!error)
        return std::nullopt;
    try {
        std::rethrow_exception(error);
    } catch (const ApiError &e) {
        return e.code;
    } catch (...) {
    }
    return std::nullopt;
}

// Needs a non-null error, unlike errorCode. buildError keeps to that by calling it after the code
// has matched, which a null error cannot do.
QString errorMessage(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ApiError &e) {
        return e.message;
    } catch (...) {
    }
    return QString();
}

// The dots of a set: done ones in the success colour, the current one longer in the accent.
class ClipDots : public QWidget {
public:
    ClipDots(int count, int current) : m_count(count), m_current(current) { setFixedHeight(10); }
    // Each dot takes 8 plus a gap of 6, and the current one is 16 longer. Three dots ask for 58,
    // while paintEvent fills 52 (24 + 16 + 12) and centres them in the rest.
    QSize sizeHint() const override { return QSize(m_count * 14 + 16, 10); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const Palette &pal = appPalette();
        const qreal total = m_count * 8 + 16 + qMax(0, m_count - 1) * 6;
        qreal x = (width() - total) / 2;
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        for (int i = 0; i < m_count; ++i) {
            const qreal w = i == m_current ? 24 : 8;
            const QColor c = i < m_current ? pal.success : (i == m_current ? clipAccent() : pal.border);
            // x runs from the leading edge in both directions and is mirrored here for
            // right-to-left. With a width of 58 and three dots x starts at 3, so a current first
            // dot of 24 lands at 3, or at 31 when mirrored.
            const qreal left = rtl ? width() - x - w : x;
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            p.drawRoundedRect(QRectF(left, 1, w, 8), 4, 4);
            x += w + 6;
        }
    }

private:
    int m_count;
    int m_current;
};

} // namespace

// The share a learner must reach by default, rising with the level from 0.65 to 0.85. B1 has no
// branch of its own and takes the final 0.75, as does any text not listed.
double levelThresholds(const QString &level)
{
    if (level == QLatin1String("A1"))
        return 0.65;
    if (level == QLatin1String("A2"))
        return 0.7;
    if (level == QLatin1String("B2"))
        return 0.8;
    if (level == QLatin1String("C1"))
        return 0.85;
    return 0.75;
}

// Reads a stored threshold, refusing what is not a finite number from 0.5 to 0.95. For "abc" or
// "0.3" the result is empty and loadThreshold keeps the level's default. The tiny slack keeps the
// two end values valid in spite of floating-point rounding.
std::optional<double> parseStoredThreshold(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    bool ok = false;
    const double v = text->trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v) || v < 0.5 - 1e-9 || v > 0.95 + 1e-9)
        return std::nullopt;
    return v;
}

// Dictation and shadowing each keep their own difficulty. loadThreshold and setThreshold both take
// the key from here, so what one writes the other finds.
QString thresholdPrefKey(bool dictation)
{
    return dictation ? QStringLiteral("qv_dictation_threshold") : QStringLiteral("qv_shadowing_threshold");
}

// The allowance is 3 clips a day and a count from another day is ignored. With today's count at
// "2" one clip is left; at "5" the difference is -2 and is held at 0. An unreadable count is taken
// as 0, which leaves all 3.
int guestClipsLeftOf(const std::optional<QString> &day, const std::optional<QString> &used, const QString &today)
{
    int count = 0;
    if (day && *day == today) {
        bool ok = false;
        const int n = used.value_or(QStringLiteral("0")).trimmed().toInt(&ok);
        count = ok ? n : 0;
    }
    return qBound(0, 3 - count, 3);
}

// If the local database or the practice day cannot be read, the full allowance of 3 is given, so a
// storage failure does not lock a guest out.
int guestClipsLeft()
{
    try {
        LocalDb &db = LocalDb::instance();
        return guestClipsLeftOf(db.getMeta(QStringLiteral("guest_clips_day")), db.getMeta(QStringLiteral("guest_clips_used")),
            ContentRepository::instance().practiceDay());
    } catch (...) {
        return 3;
    }
}

// Adds n to today's count, or starts again from n when the stored day is not today. Failures are
// swallowed so that a round already loaded still starts.
void recordGuestClips(int n)
{
    try {
        LocalDb &db = LocalDb::instance();
        const QString today = ContentRepository::instance().practiceDay();
        const int used = 3 - guestClipsLeftOf(db.getMeta(QStringLiteral("guest_clips_day")),
                                 db.getMeta(QStringLiteral("guest_clips_used")), today);
        // The stored count may exceed 3 (clips loaded past the limit count too): read it again.
        int stored = used;
        // guestClipsLeftOf holds its result within 0 to 3, so the count derived from it stops at
        // 3. With 5 stored and 3 new clips the raw value gives 8, where the derived one would give
        // 6.
        if (db.getMeta(QStringLiteral("guest_clips_day")) == today) {
            bool ok = false;
            const int v = db.getMeta(QStringLiteral("guest_clips_used")).value_or(QStringLiteral("0")).toInt(&ok);
            stored = ok ? v : 0;
        }
        db.setMeta(QStringLiteral("guest_clips_day"), today);
        db.setMeta(QStringLiteral("guest_clips_used"), QString::number(stored + n));
    } catch (...) {
    }
}

// Picks random clips of the level for use without the server. The limit applies in the query and
// rows without an existing file are dropped afterwards, so the list can be shorter than n or
// empty. A database error is thrown on to the caller.
QList<QJsonObject> loadLocalClips(const QString &level, int n)
{
    QList<QJsonObject> clips;
    const QList<QVariantMap> rows = LocalDb::instance().select(
        QStringLiteral("SELECT * FROM clips WHERE level = ? ORDER BY RANDOM() LIMIT ?"), {level, n});
    for (const QVariantMap &row : rows) {
        const QString file = row.value(QStringLiteral("file")).toString();
        if (file.isEmpty() || !QFileInfo(file).isFile())
            continue;
        QJsonObject clip;
        clip.insert(QStringLiteral("id"), row.value(QStringLiteral("id")).toLongLong());
        clip.insert(QStringLiteral("prompt_de"), row.value(QStringLiteral("prompt_de")).toString());
        clip.insert(QStringLiteral("prompt_fa"), row.value(QStringLiteral("prompt_fa")).toString());
        clip.insert(QStringLiteral("prompt_en"), row.value(QStringLiteral("prompt_en")).toString());
        // A file URL under the same kind of clip object the server path stores, so playing needs
        // no separate offline branch.
        clip.insert(QStringLiteral("video_url"), QUrl::fromLocalFile(file).toString());
        clip.insert(QStringLiteral("contributor_name"), row.value(QStringLiteral("contributor_name")).toString());
        clips.append(clip);
    }
    return clips;
}

// --- ClipPracticePageState ---

ClipPracticePageState::ClipPracticePageState(
    bool dictation, std::optional<QString> level, std::optional<QString> topic, QObject *parent)
    : QObject(parent)
    , m_dictation(dictation)
    , m_inputLevel(std::move(level))
    , m_topic(std::move(topic))
{ }

// Identifies the exercise on show, for example "42-B1-0". The last number grows with again(), so a
// clip that comes back in a new round gets a new key. buildPlaying compares this key to decide
// between updating and building afresh. An index past the end gives id 0.
QString ClipPracticePageState::exerciseKey() const
{
    const qint64 id = m_index < m_clips.size() ? asInt(m_clips.at(m_index).value(QStringLiteral("id"))) : 0;
    return QStringLiteral("%1-%2-%3").arg(id).arg(m_level).arg(m_againCount);
}

// The signal reaches the page's rebuild before this returns, so whatever the new phase displays
// has to be in place before the call.
void ClipPracticePageState::setPhase(ClipSessionPhase phase)
{
    m_phase = phase;
    if (!m_closed)
        Q_EMIT changed();
}

void ClipPracticePageState::start()
{
    // The level given to the page wins over the app's current one. " b2 " becomes "B2" before the
    // check.
    QString level = m_inputLevel.value_or(AppState::instance().currentLevel()).trimmed().toUpper();
    if (!kLevels.contains(level))
        level = QStringLiteral("A1");
    m_level = level;
    // The level's default must be set before loadThreshold starts, which replaces it if a usable
    // stored value turns up.
    m_threshold = levelThresholds(level);
    // QCoro coroutines start at the call and run on after their Task is destroyed, so neither load
    // is waited for and the two can finish in either order.
    auto threshold = loadThreshold();
    auto clips = loadClips();
}

QCoro::Task<void> ClipPracticePageState::loadThreshold()
{
    QPointer<ClipPracticePageState> self(this);
    // The state can be deleted or closed while the preference is read, so after this await the
    // code goes through self.
    const std::optional<QString> stored = co_await readPrefString(thresholdPrefKey(m_dictation));
    if (!self || self->m_closed)
        co_return;
    if (const auto v = parseStoredThreshold(stored)) {
        self->m_threshold = *v;
        Q_EMIT self->changed();
    }
}

// Starts or restarts a round: asks the server first, falls back to local clips if that fails, and
// ends in the playing or the error phase. A guest's remaining allowance is settled before any
// request goes out.
QCoro::Task<void> ClipPracticePageState::loadClips()
{
    QPointer<ClipPracticePageState> self(this);
    // Counted up before the guest check, so even a load that ends there makes the answer of an
    // older one stale.
    const quint64 seq = ++m_loadSeq;
    const bool guest = !ApiClient::instance().hasToken();
    int count = 3;
    if (guest) {
        // A guest asks for just what is left today: with 2 clips used the request is for 1. With
        // none left the round ends here and no request is made.
        count = guestClipsLeft();
        if (count < 1) {
            m_error = std::make_exception_ptr(guestLimitError());
            setPhase(ClipSessionPhase::error);
            co_return;
        }
    }
    // Remembers whose round this is. submit() compares it with the owner at the end, since the
    // sign-in can change while the clips play.
    m_owner = Outbox::instance().currentOwner();
    m_error = nullptr;
    m_queued = false;
    setPhase(ClipSessionPhase::loading);

    ApiQuery query{{QStringLiteral("level"), m_level}, {QStringLiteral("category"), 18}, {QStringLiteral("count"), count},
        {QStringLiteral("lang"), langName(UiLanguageState::instance().lang())}, {QStringLiteral("v"), 2}};
    // A blank topic is left out of the query, so the request is then made by level alone.
    if (m_topic && !m_topic->trimmed().isEmpty())
        query.append({QStringLiteral("subcategory"), *m_topic});
    // Collects a failed request as well as an exception while the answer is taken over; both then
    // go on to the same fallback below.
    std::exception_ptr failure;
    QJsonValue answer;
    try {
        answer = co_await ApiClient::instance().get(QStringLiteral("questions"), query);
    } catch (...) {
        failure = std::current_exception();
    }
    // Only the newest load's answer counts (a retry while one runs).
    if (!self || self->m_closed || seq != self->m_loadSeq)
        co_return;
    if (!failure) {
        try {
            const QJsonObject obj = answer.toObject();
            // The answer may be an object holding the questions and a session id, or a bare list.
            // A bare list leaves the session id unset, and submit() then omits it.
            const QList<QJsonObject> clips
                = answer.isObject() ? asMapList(obj.value(QStringLiteral("questions"))) : asMapList(answer);
            self->m_sessionId.reset();
            if (answer.isObject()) {
                const QString sid = asText(obj.value(QStringLiteral("session_id")));
                if (!sid.isEmpty())
                    self->m_sessionId = sid;
            }
            self->m_clips = clips;
            self->m_index = 0;
            self->m_results.clear();
            self->m_offline = false;
            self->m_points = 0;
            self->m_streak = 0;
            // An empty list is an answer, not a failure: it ends in the error phase with code none
            // and does not turn to the local clips.
            if (clips.isEmpty()) {
                self->m_error = std::make_exception_ptr(
                    ApiError(textFor(QStringLiteral("einb_no_clips")), 0, QStringLiteral("none")));
                self->setPhase(ClipSessionPhase::error);
            } else {
                // Charges the guest for the clips received, which can differ from the number asked
                // for.
                if (guest)
                    recordGuestClips(int(clips.size()));
                self->setPhase(ClipSessionPhase::playing);
            }
            co_return;
        } catch (...) {
            failure = std::current_exception();
        }
    }
    // Checked before the local fallback, so a guest refused by the server is not given local clips
    // instead. The server's code is turned into the guest_limit error that the page knows.
    if (guest && errorCode(failure) == QStringLiteral("guest_limit_reached")) {
        self->m_error = std::make_exception_ptr(guestLimitError());
        self->setPhase(ClipSessionPhase::error);
        co_return;
    }
    QList<QJsonObject> local;
    // A database error here is dropped, so that the error shown in the end is the one from the
    // server request.
    try {
        local = loadLocalClips(self->m_level, count);
    } catch (...) {
    }
    if (!local.isEmpty()) {
        // Marks the round as local, which keeps onClipDone from submitting it even if the learner
        // is signed in. The other fields are reset just as on the online path, and guests are
        // charged here too.
        self->m_offline = true;
        self->m_sessionId.reset();
        self->m_clips = local;
        self->m_index = 0;
        self->m_results.clear();
        self->m_points = 0;
        self->m_streak = 0;
        if (guest)
            recordGuestClips(int(local.size()));
        self->setPhase(ClipSessionPhase::playing);
        co_return;
    }
    self->m_error = failure;
    self->setPhase(ClipSessionPhase::error);
}

// Records the result of the current clip and moves on. With 3 clips the first two reports raise
// the index to 1 and 2, and the third ends the round. A report that arrives outside the playing
// phase is ignored, so a late one cannot add a result to a finished round.
void ClipPracticePageState::onClipDone(bool learned)
{
    if (m_closed || m_phase != ClipSessionPhase::playing || m_index >= m_clips.size())
        return;
    m_results.append({asInt(m_clips.at(m_index).value(QStringLiteral("id"))), learned});
    if (m_index + 1 < m_clips.size()) {
        ++m_index;
        Q_EMIT changed();
        return;
    }
    m_learnedCount = 0;
    for (const auto &r : m_results)
        m_learnedCount += r.second ? 1 : 0;
    // The result page appears before the server has answered, so it starts from zero; submit()
    // fills in the real figures and emits changed again.
    m_points = 0;
    m_streak = 0;
    setPhase(ClipSessionPhase::done);
    if (!m_offline && ApiClient::instance().hasToken())
        auto sending = submit();
}

// Sends the finished round and puts the points and streak from the reply on the result page. The
// body and the owner are copied into locals before the first await, because a new round started
// meanwhile clears the results and replaces the owner.
QCoro::Task<void> ClipPracticePageState::submit()
{
    QPointer<ClipPracticePageState> self(this);
    QJsonArray answers;
    // A learned clip is sent as choice 0 and one not learned as 1, so results of yes, no, yes go
    // out as 0, 1, 0.
    for (const auto &r : m_results)
        answers.append(QJsonObject{{QStringLiteral("question_id"), r.first}, {QStringLiteral("chosen"), r.second ? 0 : 1}});
    // The category sent is 10 for dictation and 18 for shadowing, while loadClips asks with 18 in
    // both modes.
    QJsonObject body{{QStringLiteral("level"), m_level}, {QStringLiteral("category_id"), m_dictation ? 10 : 18},
        {QStringLiteral("answers"), answers}};
    if (m_sessionId)
        body.insert(QStringLiteral("session_id"), *m_sessionId);
    const QString owner = m_owner;
    PostOrQueueResult sent;
    try {
        if (Outbox::instance().currentOwner() != owner) {
            // Another learner signed in meanwhile: the set waits for its own learner.
            QJsonObject item{{QStringLiteral("kind"), QStringLiteral("post")},
                {QStringLiteral("endpoint"), QStringLiteral("solo_submit")}, {QStringLiteral("body"), body},
                {QStringLiteral("owner"), owner}};
            sent.queued = co_await Outbox::instance().add(item);
        } else {
            sent = co_await postOrQueue(QStringLiteral("solo_submit"), body, owner);
        }
    } catch (...) {
        // The server refused the set: nothing to show, nothing to keep.
        co_return;
    }
    if (!self || self->m_closed)
        co_return;
    // Without a reply the points and the streak stay as they are. When the round was queued,
    // buildResult shows a note in place of the points.
    if (sent.reply) {
        self->m_points = int(asInt(sent.reply->value(QStringLiteral("points")), 0));
        self->m_streak = int(asInt(sent.reply->value(QStringLiteral("streak")), 0));
    }
    self->m_queued = sent.queued;
    Q_EMIT self->changed();
}

// Loads a new round with the same level, topic and threshold. The counter has to change before the
// load so that the new exercises get new keys.
void ClipPracticePageState::again()
{
    ++m_againCount;
    auto loading = loadClips();
}

// Holds the value within the range parseStoredThreshold accepts, so a stored value can be read
// back. With store false the value applies for now but is not written, which the slider uses
// during a drag.
void ClipPracticePageState::setThreshold(double threshold, bool store)
{
    m_threshold = qBound(0.5, threshold, 0.95);
    // Four significant digits cut off floating-point noise, so 0.5 + 0.05 * 3 is written as
    // "0.65".
    if (store)
        auto writing = writePrefString(thresholdPrefKey(m_dictation), QString::number(m_threshold, 'g', 4));
    if (!m_closed)
        Q_EMIT changed();
}

// --- ClipPracticePage ---

ClipPracticePage::ClipPracticePage(bool dictation, std::optional<QString> level, std::optional<QString> topic, QWidget *parent)
    : TitledPage(textFor(dictation ? QStringLiteral("einb_dict_title") : QStringLiteral("einb_shadow_title")), new QWidget, parent)
    , m_state(new ClipPracticePageState(dictation, std::move(level), std::move(topic), this))
{
    setObjectName(QStringLiteral("clipPracticePage"));
    m_box = new QVBoxLayout(body());
    m_box->setContentsMargins(0, 0, 0, 0);
    // Connected before start() runs, since loading already emits changed on its way to the first
    // request.
    connect(m_state, &ClipPracticePageState::changed, this, &ClipPracticePage::rebuild);
}

// The state is a child of the page and is deleted later, in the QObject base destructor, so it
// still exists here.
ClipPracticePage::~ClipPracticePage() { m_state->close(); }

ClipActionChip *ClipPracticePage::difficultyChip() const { return m_difficulty.data(); }

// Loading waits for the first show, so a page that is built but not shown makes no request. Later
// shows keep the running round.
void ClipPracticePage::showEvent(QShowEvent *e)
{
    TitledPage::showEvent(e);
    if (m_started)
        return;
    m_started = true;
    m_state->start();
    rebuild();
}

QString ClipPracticePage::percentText() const
{
    // The leading colons are needed: inside the class the plain name finds this method, which
    // takes no argument.
    return ::percentText(percentOf(m_state->threshold()));
}

// Swaps the whole content for the current phase, except when playing goes on: then the exercise is
// kept and updated, so moving the threshold does not restart the clip. The done page is built anew
// when submit() brings its figures.
void ClipPracticePage::rebuild()
{
    const ClipSessionPhase phase = m_state->phase();
    QString key;
    switch (phase) {
    case ClipSessionPhase::loading:
        key = QStringLiteral("loading");
        break;
    case ClipSessionPhase::playing:
        key = QStringLiteral("playing");
        break;
    case ClipSessionPhase::done:
        key = QStringLiteral("done");
        break;
    case ClipSessionPhase::error:
        key = QStringLiteral("error");
        break;
    }
    if (phase == ClipSessionPhase::playing && m_content && m_contentKey == key) {
        buildPlaying(); // updates in place; a new clip gets a new exercise
        return;
    }
    if (m_content) {
        // The change may come from a button inside this content, such as retry, so it is hidden
        // now and deleted once control is back in the event loop.
        m_content->hide();
        m_content->deleteLater();
        m_content = nullptr;
    }
    // Cleared so that buildPlaying makes a new exercise instead of updating one that is about to
    // be deleted.
    m_exercise = nullptr;
    m_contentKey = key;
    QWidget *content = nullptr;
    switch (phase) {
    case ClipSessionPhase::loading:
        content = new LoadingView(textFor(QStringLiteral("einb_loading_clips")));
        break;
    case ClipSessionPhase::playing: {
        auto *column = new QWidget;
        column->setObjectName(QStringLiteral("playingColumn"));
        auto *col = new QVBoxLayout(column);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(12);
        // m_content must be set before buildPlaying is called, which looks up the column inside it
        // by object name.
        m_content = centredScrollColumn(column, 16, 12, 16, 28);
        m_box->addWidget(m_content);
        m_content->show();
        m_progress = nullptr;
        buildPlaying();
        return;
    }
    case ClipSessionPhase::done:
        content = centredScrollColumn(buildResult(), 16, 12, 16, 28);
        break;
    case ClipSessionPhase::error:
        content = buildError();
        break;
    }
    m_content = content;
    m_box->addWidget(m_content);
    m_content->show();
}

// Fills the playing column for a new clip, or passes on a changed threshold for the same one. The
// key stored on the exercise tells the two cases apart.
QWidget *ClipPracticePage::buildPlaying()
{
    auto *column = m_content->findChild<QWidget *>(QStringLiteral("playingColumn"));
    // The cast holds because rebuild gives this column a QVBoxLayout.
    auto *col = static_cast<QVBoxLayout *>(column->layout());
    const Palette &pal = appPalette();
    const bool dictation = m_state->dictation();
    const int n = int(m_state->clips().size());
    const QString progress = textFor(QStringLiteral("w_shadowing_clip_progress_prefix")) + QLatin1Char(' ')
        + countOfTotal(m_state->index() + 1, n);
    const QString key = m_state->exerciseKey();
    if (!m_exercise || m_exercise->property("qvKey").toString() != key) {
        // A new clip (or a new set): the header, the dots and a fresh exercise.
        while (QLayoutItem *item = col->takeAt(0)) {
            // The old exercise may still be on the call stack, since its done callback leads here,
            // so widgets are deleted later. The layout item belongs to the caller after takeAt and
            // does not own its widget, so it is deleted separately.
            if (item->widget()) {
                item->widget()->hide();
                item->widget()->deleteLater();
            }
            delete item;
        }
        auto *header = new QWidget;
        // The cast gives both branches a common type, which the conditional expression needs.
        // Dictation stacks the title over the progress; shadowing puts them side by side.
        auto *hl = dictation ? static_cast<QBoxLayout *>(new QVBoxLayout(header)) : new QHBoxLayout(header);
        hl->setContentsMargins(0, 0, 0, 0);
        hl->setSpacing(dictation ? 2 : 10);
        auto *title = kit::label(textFor(dictation ? QStringLiteral("w_dictation_title") : QStringLiteral("w_shadowing_title")), 18, 800, pal.text);
        m_progress = kit::label(progress, 13, 600, pal.textMuted);
        m_progress->setObjectName(QStringLiteral("clipProgress"));
        if (dictation) {
            title->setAlignment(Qt::AlignCenter);
            m_progress->setAlignment(Qt::AlignCenter);
            hl->addWidget(title);
            hl->addWidget(m_progress);
        } else {
            hl->addStretch();
            hl->addWidget(title);
            hl->addWidget(m_progress);
            hl->addStretch();
        }
        col->addWidget(header);
        col->addWidget(new ClipDots(n, m_state->index()));

        auto *chip = new ClipActionChip(QStringLiteral("tune"),
            textFor(QStringLiteral("einb_difficulty")) + QLatin1Char(' ') + percentText(), clipAccent(),
            [this] { auto sheet = showThresholdSheet(); });
        chip->setObjectName(QStringLiteral("difficultyChip"));
        m_difficulty = chip;
        const QJsonObject clip = m_state->clips().value(m_state->index());
        // The callback holds a guarded pointer, so a call after the state has been deleted does
        // nothing.
        QPointer<ClipPracticePageState> state(m_state);
        auto done = [state](bool learned) {
            if (state)
                state->onClipDone(learned);
        };
        // The two constructors take their last two arguments in opposite order: chip then flag for
        // dictation, flag then chip for shadowing.
        QWidget *exercise = dictation
            ? static_cast<QWidget *>(new DictationExercise(clip, m_state->threshold(), done, chip, false))
            : static_cast<QWidget *>(new ShadowingExercise(clip, m_state->threshold(), done, false, chip));
        // The next call compares this property with exerciseKey() to see whether the same clip is
        // still on.
        exercise->setProperty("qvKey", key);
        m_exercise = exercise;
        col->addWidget(exercise);
        col->addStretch();
        for (QWidget *w : column->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            w->show();
        return column;
    }
    // Same clip: hand on the threshold, keep everything else as it is.
    if (m_progress)
        m_progress->setText(progress);
    // One of the two casts matches, according to the mode the exercise was built for; both take
    // the threshold without being rebuilt.
    if (auto *d = qobject_cast<DictationExercise *>(m_exercise.data()))
        d->setThreshold(m_state->threshold());
    else if (auto *s = qobject_cast<ShadowingExercise *>(m_exercise.data()))
        s->setThreshold(m_state->threshold());
    if (m_difficulty)
        m_difficulty->set(QStringLiteral("tune"), textFor(QStringLiteral("einb_difficulty")) + QLatin1Char(' ') + percentText(),
            clipAccent(), [this] { auto sheet = showThresholdSheet(); });
    // Keeps the open sheet's figure in step with its slider: the slider sets the threshold, the
    // state emits changed, and rebuild leads here.
    if (m_sheetPercent)
        m_sheetPercent->setText(percentText());
    return column;
}

// Builds the result card from the state alone, so it can be called again whenever the figures
// change.
QWidget *ClipPracticePage::buildResult()
{
    const Palette &pal = appPalette();
    const ClipPracticePageState &s = *m_state;
    const int total = int(s.results().size());
    // The check avoids a division by zero and makes an empty round count as 0.
    const double ratio = total > 0 ? double(s.learnedCount()) / total : 0.0;
    const QColor colour = clipRoundColour(ratio);
    auto *inner = new QWidget;
    inner->setObjectName(QStringLiteral("resultCard"));
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    auto *badge = new IconBadge(s.dictation() ? QStringLiteral("hearing") : QStringLiteral("record_voice_over"), colour, 62);
    col->addWidget(badge, 0, Qt::AlignHCenter);
    // 2 of 3 learned gives about 0.67 and the great text, 1 of 2 gives 0.5 and the good text, 1 of
    // 3 gives about 0.33 and the retry text.
    const QString feedback = ratio >= 0.6 ? QStringLiteral("einb_feedback_great")
                                          : (ratio >= 0.4 ? QStringLiteral("einb_feedback_good") : QStringLiteral("einb_feedback_retry"));
    auto *fb = kit::label(textFor(feedback), 14, 600, pal.textMuted);
    fb->setObjectName(QStringLiteral("feedback"));
    fb->setAlignment(Qt::AlignCenter);
    col->addWidget(fb);
    auto *title = kit::label(textFor(s.dictation() ? QStringLiteral("einb_dict_done") : QStringLiteral("einb_shadow_done")), 20, 900, pal.text);
    title->setAlignment(Qt::AlignCenter);
    col->addWidget(title);
    auto *figures = kit::label(countOfTotal(s.learnedCount(), total), 40, 900, colour);
    figures->setObjectName(QStringLiteral("figures"));
    figures->setAlignment(Qt::AlignCenter);
    col->addWidget(figures);
    auto *learned = kit::label(textFor(QStringLiteral("einb_learned_count")), 13, 500, pal.textMuted);
    learned->setAlignment(Qt::AlignCenter);
    col->addWidget(learned);
    auto *pills = new QWidget;
    auto *flow = new FlowLayout(pills, 8, 8);
    flow->setCentered(true);
    // A queued round has no points to show yet, so the note takes the place of the pill. Otherwise
    // the pill reads +0 until the reply arrives.
    if (s.queued()) {
        auto *q = kit::label(textFor(QStringLiteral("result_queued")), 13, 600, pal.warning);
        q->setObjectName(QStringLiteral("queuedNote"));
        q->setWordWrap(true);
        q->setAlignment(Qt::AlignCenter);
        col->addWidget(q);
    } else {
        auto *points = new StatPill(QStringLiteral("+") + localizeDigits(s.points()) + QLatin1Char(' ') + textFor(QStringLiteral("einb_points")),
            pal.gold, QStringLiteral("emoji_events"));
        points->setObjectName(QStringLiteral("pointsPill"));
        flow->addWidget(points);
    }
    // A streak of one day is not shown; the pill appears from two days on.
    if (s.streak() > 1) {
        auto *streak = new StatPill(localizeDigits(s.streak()) + QLatin1Char(' ') + textFor(QStringLiteral("einb_days")),
            pal.streak, QStringLiteral("local_fire_department"));
        streak->setObjectName(QStringLiteral("streakPill"));
        flow->addWidget(streak);
    }
    col->addWidget(pills);
    addClipRoundButtons(col, this, textFor(QStringLiteral("einb_again")), [this] { m_state->again(); },
                        textFor(QStringLiteral("einb_back")));
    auto *card = makeTintCard(inner, QMargins(20, 22, 20, 20), colour);
    card->setObjectName(QStringLiteral("doneCard"));
    // Maximum makes the preferred height the upper limit, so the card does not stretch down a tall
    // window.
    card->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    card->setProperty("qvColour", colour);
    return card;
}

// Chooses the view by error code: sign-up for a used-up guest allowance, a plain retry for an
// empty answer, and the general error view for the rest, including errors without a code.
QWidget *ClipPracticePage::buildError()
{
    const std::exception_ptr error = m_state->error();
    const std::optional<QString> code = errorCode(error);
    if (code == QStringLiteral("guest_limit")) {
        // Offers sign-in and no retry, because another load as a guest would meet the same limit.
        auto *signup = new AppButton(textFor(QStringLiteral("guest_quota_signup")), [this] {
            auto signing = ensureSignedIn(this);
        }, BtnKind::primary);
        signup->setObjectName(QStringLiteral("signup"));
        auto *panel = new MessagePanel(QStringLiteral("lock"), textFor(QStringLiteral("limit_title")), errorMessage(error),
            signup, QColor(0xEA, 0xB3, 0x08));
        panel->setObjectName(QStringLiteral("guestLimitPanel"));
        return panel;
    }
    if (code == QStringLiteral("none")) {
        // Calls loadClips directly rather than again(), so the round counter stays as it is.
        auto *retry = new AppButton(textFor(QStringLiteral("retry")), [this] { auto l = m_state->loadClips(); }, BtnKind::secondary);
        retry->setIconName(QStringLiteral("refresh"));
        retry->setObjectName(QStringLiteral("retry"));
        auto *panel = new MessagePanel(QStringLiteral("movie"), textFor(QStringLiteral("einb_no_clips")), QString(), retry);
        panel->setObjectName(QStringLiteral("noClipsPanel"));
        return panel;
    }
    // A stand-by exception is used if the state holds none, so the view is given a real error
    // either way.
    auto *view = new ErrorView(error ? error : std::make_exception_ptr(std::runtime_error("error")),
        [this] { auto l = m_state->loadClips(); });
    view->setObjectName(QStringLiteral("clipsErrorView"));
    return view;
}

// Lets the learner change the threshold while the round goes on. The slider writes to the state,
// which passes the value to the running exercise, the chip and the figure in this sheet.
QCoro::Task<void> ClipPracticePage::showThresholdSheet()
{
    QPointer<ClipPracticePage> self(this);
    if (!window())
        co_return;
    const Palette &pal = appPalette();
    auto *sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("thresholdSheet"));
    // The window's width less 48, held between 240 and 516: a window of 400 gives 352, one of 600
    // gives 516 and one of 250 gives 240.
    sheet->setMinimumWidth(qMax(240, qMin(516, window()->width() - 48)));
    auto *col = new QVBoxLayout(sheet);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    auto *head = new QHBoxLayout;
    head->addWidget(kit::label(textFor(QStringLiteral("einb_difficulty")), 17, 800, pal.text));
    head->addStretch();
    auto *percent = kit::label(percentText(), 17, 800, clipAccent());
    percent->setObjectName(QStringLiteral("thresholdPercent"));
    m_sheetPercent = percent;
    head->addWidget(percent);
    col->addLayout(head);
    auto *slider = new QSlider(Qt::Horizontal);
    slider->setObjectName(QStringLiteral("thresholdSlider"));
    // Fixed to left-to-right in every language, as is the row of labels below, so that easy stays
    // under the low end.
    slider->setLayoutDirection(Qt::LeftToRight);
    slider->setRange(0, 9);
    slider->setPageStep(1);
    // Ten steps of 0.05 cover 0.5 to 0.95, so 0.75 is step 5. Rounding absorbs floating-point
    // error and puts a value between steps on the nearest one: 0.72 gives 4.4 and so step 4. This
    // comes before the signals are connected, so opening the sheet does not change 0.72 to 0.7.
    slider->setValue(int(std::lround((m_state->threshold() - 0.5) / 0.05)));
    const QString accent = clipAccent().name();
    slider->setStyleSheet(QStringLiteral("QSlider::groove:horizontal{height:6px;border-radius:3px;background:%1;}"
                                         "QSlider::sub-page:horizontal{background:%2;border-radius:3px;}"
                                         "QSlider::handle:horizontal{background:%2;width:20px;height:20px;margin:-7px 0;border-radius:10px;}")
            .arg(pal.border.name(), accent));
    col->addWidget(slider);
    auto *ends = new QWidget;
    ends->setLayoutDirection(Qt::LeftToRight);
    auto *er = new QHBoxLayout(ends);
    er->setContentsMargins(0, 0, 0, 0);
    er->addWidget(kit::label(textFor(QStringLiteral("einb_diff_easy")), 12, 500, pal.textMuted));
    er->addStretch();
    er->addWidget(kit::label(textFor(QStringLiteral("einb_diff_hard")), 12, 500, pal.textMuted));
    col->addWidget(ends);
    // The inverse of the step calculation above: step 0 is 0.5 and step 9 is 0.95.
    auto valueOf = [](int step) { return 0.5 + 0.05 * step; };
    connect(slider, &QSlider::valueChanged, this, [this, valueOf, slider](int step) {
        // Follows at once; stored when the drag ends (a key or click stores at once).
        m_state->setThreshold(valueOf(step), !slider->isSliderDown());
    });
    // Values passed during the drag were not stored, so the final one is written here, once for
    // the whole drag.
    connect(slider, &QSlider::sliderReleased, this, [this, valueOf, slider] {
        m_state->setThreshold(valueOf(slider->value()), true);
    });
    auto *overlay = new ModalOverlay(window(), sheet, ModalOverlay::Placement::bottom, 560);
    overlay->setObjectName(QStringLiteral("qvThresholdSheet"));
    // Nothing after this await touches the page, so it may be gone by the time the sheet closes.
    co_await runModal(overlay);
}
