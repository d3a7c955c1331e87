/*
 * Loads one user video with its sentence clips, plays it and shows a subtitle that follows the
 * play head, with sentence jumps, looping and word colouring. Free functions turn clips, position
 * and word statuses into the subtitle and its styles; VideoWatchPageState owns the player and
 * loading; VideoWatchPage draws that state. Control starts at the first showEvent(), which calls
 * open(). Player reports reach onPlayerChanged(), which updates the position and the loop and
 * emits changed(), and rebuild() then either swaps the whole content or refreshes it in place. The
 * clips must stay sorted by start, and close() must come before the page's widgets go.
 */
#include "videos/video_watch_page.h"

#include "api/api_client.h"
#include "api/api_error.h"
#include "ui/learning/clip_player/clip_controls.h"
#include "ui/learning/clip_player/clip_media.h"
#include "ui/learning/clip_player/clip_player_card.h"
#include "state/app_state.h"
#include "core/platform/video_player.h"
#include "core/ui_language_state.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_style.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/json_values.h"
#include "ui/learning/word_views/word_popup.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QSlider>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>

namespace {

// The learner's choices are kept under these names. The three switches are stored as "1" or "0",
// the mode as the text from subtitleModeName(); renaming a key makes readPreferences() fall back
// to the defaults.
const QString kWatchSrcKey = QStringLiteral("qv_myvid_sub_src");
const QString kWatchTrKey = QStringLiteral("qv_myvid_sub_tr");
const QString kWatchHlKey = QStringLiteral("qv_myvid_hl");
const QString kWatchModeKey = QStringLiteral("qv_myvid_sub_mode");

const QColor kWatchDoubt(0xFB, 0x92, 0x3C);
const QColor kWatchNew(0x38, 0xBD, 0xF8);
const QColor kWatchLearning(0xFB, 0xBF, 0x24);

// Thrown by load() when the server sends no clips, or when the first clip carries no address of
// the full video.
ApiError watchNoVideo() { return ApiError(QStringLiteral("no video"), 0, QStringLiteral("user_video_no_clips")); }

// Text of nothing but spaces counts as absent, which lets clipTranslation() fall through to the
// other language.
std::optional<QString> watchTrimmed(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    const QString t = text->trimmed();
    return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

// The video in the player's shape (16:9 until the player knows better), on black.
class WatchVideoFrame : public QWidget {
public:
    explicit WatchVideoFrame(QWidget *parent = nullptr) : QWidget(parent)
    {
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        setMinimumHeight(120);
        m_layout = new QVBoxLayout(this);
        m_layout->setContentsMargins(0, 0, 0, 0);
    }
    void setRatio(double ratio)
    {
        // A ratio of 0.01 or less means the size is not known yet: refreshSlider() passes 0.0
        // then, and the frame takes 16:9.
        const double r = ratio > 0.01 ? ratio : 16.0 / 9.0;
        if (qAbs(r - m_ratio) > 1e-6) {
            m_ratio = r;
            fitHeight();
        }
    }
    double ratio() const { return m_ratio; }
    void place(QWidget *video)
    {
        // May be called again with the same widget: buildWatching() places it if it exists
        // already, and widgetReady may deliver it once more. A null or already placed widget is
        // ignored.
        if (!video || video->parentWidget() == this)
            return;
        m_layout->addWidget(video);
        video->show();
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override { return int(w / m_ratio); }
    QSize sizeHint() const override { return QSize(640, int(640 / m_ratio)); }

protected:
    // The boxes around it do not ask for a height by the width, so it keeps its shape itself.
    void resizeEvent(QResizeEvent *e) override
    {
        QWidget::resizeEvent(e);
        fitHeight();
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawRoundedRect(QRectF(rect()), 14, 14);
    }

private:
    void fitHeight()
    {
        // The height follows the width but never drops below 120: 640 wide at 16:9 gives 360,
        // while 160 wide would give 90 and gets 120.
        const int h = qMax(120, int(width() / m_ratio));
        // setFixedHeight() sets both the minimum and the maximum, so both are compared. Since
        // resizeEvent() calls this method, setting an unchanged height is left out to keep one
        // resize from asking for another.
        if (h != minimumHeight() || h != maximumHeight())
            setFixedHeight(h);
    }
    QVBoxLayout *m_layout;
    double m_ratio = 16.0 / 9.0;
};

} // namespace

// These names are what setSubtitleMode() saves and subtitleModeFromName() reads back, and they
// also form object names and text keys. Changing one makes choices saved under the old name read
// as "always".
QString subtitleModeName(SubtitleMode mode)
{
    switch (mode) {
    case SubtitleMode::always:
        return QStringLiteral("always");
    case SubtitleMode::paused:
        return QStringLiteral("paused");
    case SubtitleMode::after:
        return QStringLiteral("after");
    case SubtitleMode::newOnly:
        return QStringLiteral("newOnly");
    }
    return QStringLiteral("always");
}

SubtitleMode subtitleModeFromName(const std::optional<QString> &name)
{
    // Compares with the names that subtitleModeName() gives, so the two directions cannot drift
    // apart. A missing or unknown name ends as "always".
    for (SubtitleMode m : {SubtitleMode::always, SubtitleMode::paused, SubtitleMode::after, SubtitleMode::newOnly})
        if (name && *name == subtitleModeName(m))
            return m;
    return SubtitleMode::always;
}

// Builds the key for looking up a word in VideoWords: lower case, letters only. "Haus," becomes
// "haus" and "Don't" becomes "dont"; a token without letters, such as "12", becomes empty.
QString statusWordOf(const QString &word)
{
    QString out;
    for (const QChar c : word.toLower())
        if (c.isLetter())
            out += c;
    return out;
}

// Looser than statusWordOf(): digits and both apostrophes stay, so "Don't," becomes "don't" and
// "12" stays "12". Both the tapped word and the clip's doubt entries go through it before they are
// compared.
QString doubtWordOf(const QString &word)
{
    QString out;
    for (const QChar c : word.toLower())
        if (c.isLetterOrNumber() || c == QLatin1Char('\'') || c == QChar(0x2019))
            out += c;
    return out;
}

// Index of the last clip that has begun, where a clip counts as begun 300 ms before its start.
// With starts at 1000 and 4000, position 699 gives none, 700 gives 0 and 3700 gives 1. The scan
// stops at the first later clip, so the list must be sorted by startMs. The end of a clip plays no
// part: in a gap the previous clip stays current.
std::optional<int> currentClipAt(const QList<UserVideoClip> &clips, qint64 p)
{
    int i = 0;
    while (i < clips.size() && clips.at(i).startMs - 300 <= p)
        ++i;
    if (i == 0)
        return std::nullopt;
    return i - 1;
}

bool clipHasNewWord(const UserVideoClip &clip, const VideoWords &words)
{
    const QString &s = clip.scriptDe;
    qsizetype i = 0;
    while (i < s.size()) {
        if (!s.at(i).isLetter()) {
            ++i;
            continue;
        }
        // Takes one unbroken run of letters at a time, so punctuation, digits and spaces separate
        // words. Continuing from j afterwards moves past the whole run.
        qsizetype j = i;
        while (j < s.size() && s.at(j).isLetter())
            ++j;
        if (words.words.value(statusWordOf(s.mid(i, j - i))) == QLatin1String("new"))
            return true;
        i = j;
    }
    return false;
}

// Decides which clip's subtitle is visible, or none. Take a clip from 1000 to 3000 with the next
// starting at 5000. "always" shows it from 700 to 3300, and "paused" within the same span while
// playback stands still. "newOnly" also asks for a word with the status "new". "after" shows it
// from 2850.
std::optional<int> findCue(const QList<UserVideoClip> &clips, SubtitleMode mode, qint64 p, bool playing,
                           const VideoWords &words)
{
    const std::optional<int> current = currentClipAt(clips, p);
    if (!current)
        return std::nullopt;
    const UserVideoClip &c = clips.at(*current);
    const bool inReach = p <= c.endMs + 300;
    switch (mode) {
    case SubtitleMode::always:
        return inReach ? current : std::nullopt;
    case SubtitleMode::paused:
        return !playing && inReach ? current : std::nullopt;
    case SubtitleMode::after:
        // There is no upper bound here: the sentence stays until the next clip becomes current, in
        // the example above at 4700, and after the last clip it stays for good.
        return p >= c.endMs - 150 ? current : std::nullopt;
    case SubtitleMode::newOnly:
        return inReach && clipHasNewWord(c, words) ? current : std::nullopt;
    }
    return std::nullopt;
}

// Prefers the language of the screen and falls back to the other one. On a Persian screen a blank
// scriptFa with a filled scriptEn gives the English text; with both blank the result is none and
// no translation line is built.
std::optional<QString> clipTranslation(const UserVideoClip &clip, bool persianScreen)
{
    const std::optional<QString> fa = watchTrimmed(clip.scriptFa);
    const std::optional<QString> en = watchTrimmed(clip.scriptEn);
    return persianScreen ? (fa ? fa : en) : (en ? en : fa);
}

std::optional<TappableStyle> watchWordStyle(const QString &word, const TappableStyle &base, const UserVideoClip &clip,
                                            const VideoWords &words, bool highlight)
{
    const QString doubt = doubtWordOf(word);
    // Doubt is tested before the status and without regard to highlight, so a doubtful word keeps
    // its colour and wavy line even if it is also "new" or the highlight switch is off. The
    // emptiness test keeps pure punctuation from matching a doubt entry that reduces to nothing.
    if (!doubt.isEmpty()) {
        for (const QString &d : clip.doubt) {
            if (doubtWordOf(d) == doubt) {
                TappableStyle s = base;
                s.color = kWatchDoubt;
                s.wavyUnderline = kit::alpha(kWatchDoubt, 0.6);
                return s;
            }
        }
    }
    if (!highlight)
        return std::nullopt;
    const QString status = words.words.value(statusWordOf(word));
    if (status == QLatin1String("new") || status == QLatin1String("learning")) {
        TappableStyle s = base;
        s.color = status == QLatin1String("new") ? kWatchNew : kWatchLearning;
        return s;
    }
    return std::nullopt;
}

std::optional<QString> watchMediaSource(const QString &address)
{
    const std::optional<QString> source = clipMediaSource(address);
    if (!source)
        return std::nullopt;
    const QString scheme = QUrl(address.trimmed()).scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return source;
    // A local file: only the app's own offline copies.
    const QString root = QFileInfo(myVideosDir()).canonicalFilePath();
    // canonicalFilePath() is empty when the folder does not exist, and then no local file is
    // accepted. The added slash matters: without it a root of "/a/videos" would also match
    // "/a/videos2/x.mp4".
    if (root.isEmpty() || !source->startsWith(root + QLatin1Char('/')))
        return std::nullopt;
    return source;
}

// --- VideoWatchPageState ---

VideoWatchPageState::VideoWatchPageState(qint64 videoId, QObject *parent) : QObject(parent), m_videoId(videoId)
{
    // Two timers drive the loop: this one looks at the play head every 80 ms, while m_endTimer
    // fires once at the moment a sentence is expected to end. The second is precise because a
    // coarse timer may miss its moment by some percent.
    m_loopTimer.setInterval(80);
    connect(&m_loopTimer, &QTimer::timeout, this, &VideoWatchPageState::loopTick);
    m_endTimer.setSingleShot(true);
    m_endTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_endTimer, &QTimer::timeout, this, &VideoWatchPageState::loopEndReached);
}

VideoWatchPageState::~VideoWatchPageState() { close(); }

const QList<UserVideoClip> &VideoWatchPageState::clipList() const
{
    // Gives callers a reference that stays valid while no clips are loaded.
    static const QList<UserVideoClip> none;
    return clips ? *clips : none;
}

std::optional<int> VideoWatchPageState::cueIndex() const
{
    if (!clips)
        return std::nullopt;
    // Works from positionMs, which onPlayerChanged() moves only in steps of at least 150 ms, and
    // not from livePosition(). The subtitle therefore changes together with changed().
    return findCue(*clips, subtitleMode, positionMs, player && player->isPlaying(), words);
}

void VideoWatchPageState::open()
{
    // QCoro tasks start at once and run on after their handle is dropped, so preferences and video
    // load side by side and may finish in either order. Each of them emits changed() for its own
    // part.
    auto prefs = readPreferences();
    auto loading = load();
}

void VideoWatchPageState::close()
{
    // Called from the page's destructor and again from this object's own, so a second call must do
    // nothing. The flag is set before the teardown, so whatever that triggers, and each coroutine
    // that resumes later, finds the state closed.
    if (m_closed)
        return;
    m_closed = true;
    stopLoopTimers();
    closeWordPopupIfOwner(this);
    releasePlayer();
}

void VideoWatchPageState::releasePlayer()
{
    if (player) {
        // Disconnecting first keeps a signal sent during the player's destruction from entering
        // onPlayerChanged() while the player is half gone.
        player->disconnect(this);
        delete player.data();
    }
    player = nullptr;
}

QCoro::Task<void> VideoWatchPageState::readPreferences()
{
    QPointer<VideoWatchPageState> self(this);
    const std::optional<QString> src = co_await readPrefString(kWatchSrcKey);
    const std::optional<QString> tr = co_await readPrefString(kWatchTrKey);
    const std::optional<QString> hl = co_await readPrefString(kWatchHlKey);
    const std::optional<QString> mode = co_await readPrefString(kWatchModeKey);
    // The object may have been deleted during the reads, so self is tested before any member is
    // touched.
    if (!self || self->m_closed)
        co_return;
    // Only a stored "0" switches a row off; a value that was never written reads as on.
    self->showSource = src.value_or(QString()) != QLatin1String("0");
    self->showTranslation = tr.value_or(QString()) != QLatin1String("0");
    self->highlight = hl.value_or(QString()) != QLatin1String("0");
    self->subtitleMode = subtitleModeFromName(mode);
    Q_EMIT self->changed();
}

QCoro::Task<void> VideoWatchPageState::load()
{
    QPointer<VideoWatchPageState> self(this);
    // Each call takes a new number. After every wait a run compares its own number with m_loadSeq
    // and gives up if a later load() has begun, so an old answer can't overwrite a newer one.
    const quint64 seq = ++m_loadSeq;
    error = nullptr;
    clips.reset();
    stopLoopTimers();
    loopClip.reset();
    releasePlayer();
    // Clips, player and error are empty by now, so this signal makes rebuild() show the loading
    // view. It goes out before the first co_await, while the caller of load() is still on the
    // stack.
    if (!m_closed)
        Q_EMIT changed();
    // Declared outside the try block so that the handler can delete a player that never became the
    // state's own. As a QPointer it also turns null if the player goes together with this object,
    // its parent.
    QPointer<VideoPlayer> created;
    try {
        const std::optional<qint64> id = m_videoId;
        const std::optional<QString> none;
        QList<UserVideoClip> set;
        QString address;
        const UserVideoClipSet offline = loadOfflineClips(id, none, none);
        // An offline copy wins and spares the request to the server. In either case the address on
        // the first clip stands for the whole video, so a set whose first clip lacks it cannot be
        // used.
        if (!offline.clips.isEmpty() && offline.clips.first().fullUrl) {
            set = offline.clips;
            address = *offline.clips.first().fullUrl;
        } else {
            const UserVideoClipSet server = co_await fetchUserVideoClips(none, id, none, none);
            if (!self || self->m_closed || seq != self->m_loadSeq)
                co_return;
            if (server.clips.isEmpty() || !server.clips.first().fullUrl)
                throw watchNoVideo();
            set = server.clips;
            address = *server.clips.first().fullUrl;
        }
        const std::optional<QString> source = watchMediaSource(address);
        if (!source)
            throw std::runtime_error("video address not allowed");
        created = new VideoPlayer(this);
        const QString from = *source;
        co_await created->initialize(from);
        if (!self)
            co_return; // the player went with the state
        // The object is alive but no longer wants this player. Without the delete it would linger
        // as a child of the state until the state itself goes.
        if (self->m_closed || seq != self->m_loadSeq) {
            delete created.data();
            co_return;
        }
        if (!created)
            throw std::runtime_error("video player gone");
        connect(created, &MediaPlayerBase::changed, self, &VideoWatchPageState::onPlayerChanged);
        ignoreFailure(created->setPositionInterval(kPositionReportMs));
        // The scan for the current sentence needs the clips in play order.
        std::stable_sort(set.begin(), set.end(), [](const UserVideoClip &a, const UserVideoClip &b) {
            return a.startMs != b.startMs ? a.startMs < b.startMs : a.idx < b.idx;
        });
        // Clips, player and position are all in place before the first signal, because rebuild()
        // chooses the watching view only when both clips and player are set.
        self->clips = set;
        self->player = created;
        self->positionMs = 0;
        Q_EMIT self->playerReady();
        Q_EMIT self->changed();
        // Playback does not wait for the word statuses. They arrive later with a changed() of
        // their own, and until then words are coloured for doubt only.
        auto wordsLoading = self->loadWords();
        ignoreFailure(created->play());
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (created)
            delete created.data();
        // A failure of an outdated or closed run is dropped, so it can't put an error view over a
        // newer load.
        if (!self || self->m_closed || seq != self->m_loadSeq)
            co_return;
        self->error = failure;
        Q_EMIT self->changed();
    }
}

QCoro::Task<void> VideoWatchPageState::loadWords()
{
    QPointer<VideoWatchPageState> self(this);
    // Fetches the statuses that watchWordStyle() and clipHasNewWord() look up, and whether the
    // highlight switch is offered at all.
    ApiQuery query {{QStringLiteral("video_id"), m_videoId}};
    try {
        const QJsonValue data = co_await ApiClient::instance().get(QStringLiteral("user_video_words"), query);
        VideoWords result = VideoWords::fromJson(asJsonMapOrEmpty(data));
        if (!self || self->m_closed)
            co_return;
        self->words = std::move(result);
        Q_EMIT self->changed();
    } catch (...) {
        // Without statuses nothing is coloured by them and the highlight switch stays hidden.
    }
}

void VideoWatchPageState::onPlayerChanged()
{
    if (m_closed || !player)
        return;
    const qint64 p = player->position();
    const bool playing = player->isPlaying();
    bool changedNow = playing != m_lastPlaying;
    m_lastPlaying = playing;
    // Must come before loopTick(), which does nothing at a sentence's end while a seek is pending.
    settleSeek(p);
    // A sentence's end is caught at the report that passes it, or, when it falls before the
    // next report, at its own moment; the timer alone would add up to its interval.
    if (m_loopTimer.isActive()) {
        loopTick();
        armLoopEnd();
    }
    // Limits how often the page refreshes: from 1000, a report of 1149 is passed over and 1150
    // goes through. The difference is absolute, so jumps back count as well.
    if (qAbs(p - positionMs) >= 150) {
        positionMs = p;
        changedNow = true;
    }
    if (changedNow)
        Q_EMIT changed();
}

qint64 VideoWatchPageState::livePosition() const { return player ? player->position() : 0; }

void VideoWatchPageState::seekToClip(const UserVideoClip &clip)
{
    if (!player)
        return;
    // Jumps to the clip and always starts playback, even if the video was paused.
    ignoreFailure(player->seek(clip.startMs));
    ignoreFailure(player->play());
    m_seekPending = true;
    // With the largest value as bound, any position below the loop sentence's end counts as
    // arrival, as settleSeek() shows. The end timer is stopped because it was set for the place
    // just left.
    m_seekBelow = std::numeric_limits<qint64>::max();
    m_endTimer.stop();
    if (m_closed)
        return;
    // Written at once and not left to the next report, so the subtitle follows immediately and a
    // quick second press of next() or previous() counts from the new sentence.
    positionMs = clip.startMs;
    Q_EMIT changed();
}

void VideoWatchPageState::newLoopTarget(const UserVideoClip &clip)
{
    loopClip = clip;
    // In mode "3" the count includes the play now under way; in "inf" it is not used. See
    // loopAtEnd().
    loopCount = loopMode == QLatin1String("3") ? 3 : 0;
}

void VideoWatchPageState::setLoopTarget(const UserVideoClip &clip)
{
    if (loopMode == QLatin1String("off"))
        return;
    // A jump or replay by hand loops the sentence afresh, even if it has just had its three plays.
    loopDoneId.reset();
    newLoopTarget(clip);
}

void VideoWatchPageState::previous()
{
    std::optional<int> i = currentIndex();
    if (!i)
        return;
    // Close to the start the button means the sentence before, later on it restarts the current
    // one. With a start of 10000, position 11500 goes back one sentence and 11501 returns to
    // 10000. The first sentence can only be restarted.
    if (positionMs - clips->at(*i).startMs <= 1500 && *i > 0)
        *i -= 1;
    const UserVideoClip target = clips->at(*i);
    // The loop target moves before the seek because the loop measures the play head against
    // loopClip. Still set to the old sentence, a jump past its end would look as if that sentence
    // had finished.
    setLoopTarget(target);
    seekToClip(target);
}

void VideoWatchPageState::replay()
{
    const std::optional<int> i = currentIndex();
    if (!i)
        return;
    const UserVideoClip target = clips->at(*i);
    setLoopTarget(target);
    seekToClip(target);
}

void VideoWatchPageState::next()
{
    const QList<UserVideoClip> &list = clipList();
    for (const UserVideoClip &c : list) {
        // Uses the same 300 ms lead as currentClipAt(), so a clip that is already current is not
        // chosen again: at 3700 a clip starting at 4000 is skipped. After the last clip nothing
        // happens.
        if (c.startMs - 300 > positionMs) {
            const UserVideoClip target = c;
            setLoopTarget(target);
            seekToClip(target);
            return;
        }
    }
}

void VideoWatchPageState::cycleLoop()
{
    // The modes go round from off to endless to three plays and back to off.
    loopMode = loopMode == QLatin1String("off") ? QStringLiteral("inf")
        : loopMode == QLatin1String("inf")      ? QStringLiteral("3")
                                                : QStringLiteral("off");
    loopClip.reset();
    loopDoneId.reset();
    stopLoopTimers();
    if (!m_closed)
        Q_EMIT changed();
    if (loopMode == QLatin1String("off"))
        return;
    // If no sentence has begun yet, the target stays empty and loopTick() takes the first one the
    // play head reaches.
    if (const std::optional<int> i = currentIndex())
        newLoopTarget(clips->at(*i));
    m_loopTimer.start();
}

void VideoWatchPageState::togglePlay()
{
    if (!player)
        return;
    if (player->isPlaying())
        ignoreFailure(player->pause());
    else
        ignoreFailure(player->play());
    if (!m_closed)
        Q_EMIT changed();
}

// Runs from the 80 ms timer and also directly from player reports. Without a target it adopts the
// sentence under the play head; with one it waits for the end and hands over to loopAtEnd().
void VideoWatchPageState::loopTick()
{
    if (!player || !clips || m_closed || loopMode == QLatin1String("off"))
        return;
    const qint64 p = livePosition();
    if (!loopClip) {
        const std::optional<int> i = currentClipAt(*clips, p);
        if (!i)
            return;
        const UserVideoClip &c = clips->at(*i);
        // A sentence played three times waits until the play head reaches another one.
        if (loopDoneId && *loopDoneId == c.id)
            return;
        loopDoneId.reset();
        newLoopTarget(c);
        return;
    }
    if (p < loopClip->endMs) {
        settleSeek(p);
        return;
    }
    // The platform has not yet reported the position after the last seek back.
    if (m_seekPending)
        return;
    // The reported position itself has passed the end, so any later position below the end can
    // only come from after the seek. No tighter bound is needed.
    loopAtEnd(std::numeric_limits<qint64>::max());
}

// Ends the wait after a seek once a position shows that the play head has really moved. Take a
// loop sentence from 1000 to 3000, cut off by the timer when the last known position was 2900: a
// late report of 2950 is not below 2900 and is ignored, while 1040 settles the seek. Without this
// wait one end could be counted twice.
void VideoWatchPageState::settleSeek(qint64 p)
{
    if (m_seekPending && (!loopClip || p < std::min(loopClip->endMs, m_seekBelow))) {
        m_seekPending = false;
        m_seekBelow = std::numeric_limits<qint64>::max();
    }
}

void VideoWatchPageState::stopLoopTimers()
{
    m_loopTimer.stop();
    m_endTimer.stop();
}

void VideoWatchPageState::armLoopEnd()
{
    // Each report sets the timer anew from the latest position, so an earlier estimate never stays
    // in force. When playback is paused or a seek is pending, it stays stopped.
    m_endTimer.stop();
    if (!player || !player->isPlaying() || !loopClip || m_seekPending)
        return;
    const qint64 left = loopClip->endMs - player->position();
    // Only an end that comes before the next report or two: a later one is met from a later
    // report, so a play head that stalls unreported loses at most that much of its sentence.
    if (left > 0 && left <= kLoopEndLeadMs)
        m_endTimer.start(int(left));
}

void VideoWatchPageState::loopEndReached()
{
    // The same conditions as when the timer was set are tested again, since mode, target or player
    // may have changed in between.
    if (!player || !clips || m_closed || loopMode == QLatin1String("off") || !loopClip || m_seekPending)
        return;
    // A report taken before this seek may still come in, below the end but not below the
    // position the end was foreseen from.
    loopAtEnd(player->position());
}

// Handles one finished play. The callers make sure that player and loopClip are set. In mode "3"
// the count starts at 3: the first end seeks back and leaves 2, the second leaves 1, and the third
// finds 1 and stops, which makes three plays in all.
void VideoWatchPageState::loopAtEnd(qint64 doneBelow)
{
    if (loopMode == QLatin1String("3") && loopCount < 2) {
        // The id is kept so that loopTick() does not adopt the same sentence again while the play
        // head is still in it. Playback simply runs on into the next one.
        loopDoneId = loopClip->id;
        loopClip.reset();
        return;
    }
    if (loopMode == QLatin1String("3"))
        loopCount -= 1;
    ignoreFailure(player->seek(loopClip->startMs));
    m_seekPending = true;
    m_seekBelow = doneBelow;
}

void VideoWatchPageState::setShowSource(bool on)
{
    // As in the other setters below, the screen changes first and the saving runs on by itself, so
    // a slow or failed write does not hold up the switch.
    showSource = on;
    if (!m_closed)
        Q_EMIT changed();
    auto writing = writePrefString(kWatchSrcKey, on ? QStringLiteral("1") : QStringLiteral("0"));
}

void VideoWatchPageState::setShowTranslation(bool on)
{
    showTranslation = on;
    if (!m_closed)
        Q_EMIT changed();
    auto writing = writePrefString(kWatchTrKey, on ? QStringLiteral("1") : QStringLiteral("0"));
}

void VideoWatchPageState::setHighlight(bool on)
{
    highlight = on;
    if (!m_closed)
        Q_EMIT changed();
    auto writing = writePrefString(kWatchHlKey, on ? QStringLiteral("1") : QStringLiteral("0"));
}

void VideoWatchPageState::setSubtitleMode(SubtitleMode mode)
{
    subtitleMode = mode;
    if (!m_closed)
        Q_EMIT changed();
    auto writing = writePrefString(kWatchModeKey, subtitleModeName(mode));
}

// --- VideoWatchPage ---

VideoWatchPage::VideoWatchPage(qint64 videoId, QString title, QWidget *parent)
    : TitledPage(title.trimmed().isEmpty() ? textFor(QStringLiteral("myvid_watch_free_on")) : title, new QWidget, parent),
      m_videoId(videoId), m_title(std::move(title)), m_state(new VideoWatchPageState(videoId, this))
{
    setObjectName(QStringLiteral("videoWatchPage"));
    // The learner's own title, as the server keeps it: never markup.
    if (QLabel *label = appBar()->titleLabel())
        label->setTextFormat(Qt::PlainText);
    m_box = new QVBoxLayout(body());
    m_box->setContentsMargins(0, 0, 0, 0);
    // The state's changes reach the page through this one signal, whether they come from loading,
    // playback or a switch. Nothing is loaded until showEvent() calls open().
    connect(m_state, &VideoWatchPageState::changed, this, &VideoWatchPage::rebuild);
}

// The state is a child object and would go only after this destructor's body. Closing it here
// releases the player while the page's members still exist, and from then on rebuild() returns at
// once.
VideoWatchPage::~VideoWatchPage() { m_state->close(); }

void VideoWatchPage::showEvent(QShowEvent *e)
{
    TitledPage::showEvent(e);
    // A page can be shown many times, for example after being hidden; the video is loaded only the
    // first time.
    if (m_started)
        return;
    m_started = true;
    rebuild();
    m_state->open();
}

void VideoWatchPage::rebuild()
{
    if (m_state->isClosed())
        return;
    const QString key = m_state->error ? QStringLiteral("error")
        : (!m_state->clips || !m_state->player) ? QStringLiteral("loading")
                                                : QStringLiteral("watching");
    // changed() comes several times a second during playback, so the widgets are kept while the
    // kind of content is the same. Building them anew would take the slider away in the middle of
    // a drag.
    if (key == m_contentKey && m_content) {
        if (key == QLatin1String("watching"))
            refreshWatching();
        return;
    }
    if (m_content) {
        m_content->hide();
        // The retry button of ErrorView leads here from its own callback, since load() emits
        // changed() at once. Deleting the view directly would destroy it while its code is still
        // running.
        m_content->deleteLater();
    }
    m_contentKey = key;
    // New content brings an empty subtitle holder. With the old key left in place,
    // refreshSubtitle() would take it for filled and skip it.
    m_subtitleKey.clear();
    if (key == QLatin1String("error")) {
        auto *view = new ErrorView(m_state->error, [this] { auto again = m_state->load(); });
        view->setObjectName(QStringLiteral("watchErrorView"));
        m_content = view;
    } else if (key == QLatin1String("loading")) {
        auto *view = new LoadingView(textFor(QStringLiteral("einb_loading_clips")));
        view->setObjectName(QStringLiteral("watchLoading"));
        m_content = view;
    } else {
        buildWatching();
    }
    m_box->addWidget(m_content);
    m_content->show();
    if (key == QLatin1String("watching"))
        refreshWatching();
}

void VideoWatchPage::buildWatching()
{
    const Palette &pal = appPalette();
    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("watchColumn"));
    auto *col = new QVBoxLayout(column);
    col->setContentsMargins(16, 12, 16, 28);
    col->setSpacing(12);

    auto *frame = new WatchVideoFrame;
    frame->setObjectName(QStringLiteral("watchVideo"));
    if (m_state->player && m_state->player->widget())
        frame->place(m_state->player->widget());
    m_videoBox = frame;
    col->addWidget(frame);

    // Play/pause and the scrubbing bar; the bar runs left to right in every language.
    auto *bar = new QWidget;
    bar->setLayoutDirection(Qt::LeftToRight);
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(0, 0, 0, 0);
    barRow->setSpacing(8);
    m_playButton = new IconButton(QStringLiteral("play_arrow"), QString(), [this] { m_state->togglePlay(); });
    m_playButton->setObjectName(QStringLiteral("watchPlay"));
    barRow->addWidget(m_playButton);
    m_slider = new QSlider(Qt::Horizontal);
    m_slider->setObjectName(QStringLiteral("watchSlider"));
    // The range stays empty until refreshSlider() learns the duration.
    m_slider->setRange(0, 0);
    m_slider->setStyleSheet(QStringLiteral("QSlider::groove:horizontal{height:6px;border-radius:3px;background:%1;}"
                                           "QSlider::sub-page:horizontal{background:%2;border-radius:3px;}"
                                           "QSlider::handle:horizontal{background:%2;width:16px;height:16px;margin:-5px 0;border-radius:8px;}")
                                .arg(pal.border.name(), clipAccent().name()));
    // While the handle is held, refreshSlider() leaves the slider alone; the video is sought once,
    // on release.
    connect(m_slider, &QSlider::sliderPressed, this, [this] { m_dragging = true; });
    connect(m_slider, &QSlider::sliderReleased, this, [this] {
        m_dragging = false;
        if (m_state->player)
            ignoreFailure(m_state->player->seek(m_slider->value()));
    });
    connect(m_slider, &QSlider::actionTriggered, this, [this](int action) {
        // Clicks and keys on the bar (not the drag, which seeks on release).
        if (action != QAbstractSlider::SliderMove && m_state->player)
            QMetaObject::invokeMethod(this, [this] {
                if (m_slider && m_state->player)
                    ignoreFailure(m_state->player->seek(m_slider->value()));
            }, Qt::QueuedConnection);
    });
    barRow->addWidget(m_slider, 1);
    col->addWidget(bar);

    // The sentence buttons.
    auto *buttons = new QWidget;
    buttons->setLayoutDirection(Qt::LeftToRight);
    auto *br = new QHBoxLayout(buttons);
    br->setContentsMargins(0, 0, 0, 0);
    br->setSpacing(6);
    br->addStretch();
    auto *prev = new IconButton(QStringLiteral("skip_previous"), textFor(QStringLiteral("myvid_prev")), [this] { m_state->previous(); });
    prev->setObjectName(QStringLiteral("watchPrev"));
    auto *rep = new IconButton(QStringLiteral("replay"), textFor(QStringLiteral("myvid_replay")), [this] { m_state->replay(); });
    rep->setObjectName(QStringLiteral("watchReplay"));
    m_loopButton = new IconButton(QStringLiteral("repeat"), QString(), [this] { m_state->cycleLoop(); });
    m_loopButton->setObjectName(QStringLiteral("watchLoop"));
    auto *nxt = new IconButton(QStringLiteral("skip_next"), textFor(QStringLiteral("myvid_next")), [this] { m_state->next(); });
    nxt->setObjectName(QStringLiteral("watchNext"));
    for (QWidget *w : {static_cast<QWidget *>(prev), static_cast<QWidget *>(rep), static_cast<QWidget *>(m_loopButton.data()),
                       static_cast<QWidget *>(nxt)})
        br->addWidget(w);
    br->addStretch();
    col->addWidget(buttons);

    m_loopText = kit::label(QString(), 12, 500, pal.textMuted);
    m_loopText->setObjectName(QStringLiteral("watchLoopText"));
    m_loopText->setAlignment(Qt::AlignCenter);
    col->addWidget(m_loopText);

    // This row and the next stay empty here and are filled by refreshWatching(), which casts their
    // layouts back to FlowLayout. A different layout type here must be changed there too.
    m_switchRow = new QWidget;
    m_switchRow->setObjectName(QStringLiteral("watchSwitches"));
    auto *sf = new FlowLayout(m_switchRow, 8, 8);
    sf->setCentered(true);
    col->addWidget(m_switchRow);

    m_modeRow = new QWidget;
    m_modeRow->setObjectName(QStringLiteral("watchModes"));
    auto *mf = new FlowLayout(m_modeRow, 8, 8);
    mf->setCentered(true);
    col->addWidget(m_modeRow);

    m_subtitleHolder = new QWidget;
    m_subtitleHolder->setObjectName(QStringLiteral("watchSubtitleHolder"));
    auto *sh = new QVBoxLayout(m_subtitleHolder);
    sh->setContentsMargins(0, 0, 0, 0);
    col->addWidget(m_subtitleHolder);

    m_tapHint = kit::label(textFor(QStringLiteral("myvid_free_tap_hint")), 12, 500, pal.textMuted);
    m_tapHint->setObjectName(QStringLiteral("watchTapHint"));
    m_tapHint->setAlignment(Qt::AlignCenter);
    m_tapHint->setWordWrap(true);
    col->addWidget(m_tapHint);
    m_legend = kit::label(textFor(QStringLiteral("myvid_hl_legend")), 12, 500, pal.textMuted);
    m_legend->setObjectName(QStringLiteral("watchLegend"));
    m_legend->setAlignment(Qt::AlignCenter);
    m_legend->setWordWrap(true);
    col->addWidget(m_legend);
    col->addStretch();

    column->setMaximumWidth(760);
    m_content = centredScrollColumn(column, 0, 0, 0, 0);

    if (m_state->player) {
        // Connected straight to the player, so the slider moves with each report and not just with
        // the 150 ms steps of changed(). A new player always passes through the loading view, so
        // this method runs again and connects it.
        connect(m_state->player, &MediaPlayerBase::changed, this, &VideoWatchPage::refreshSlider);
        connect(m_state->player, &VideoPlayer::widgetReady, this, [this](QWidget *w) {
            if (auto *f = static_cast<WatchVideoFrame *>(m_videoBox.data()))
                f->place(w);
        });
    }
}

void VideoWatchPage::refreshSlider()
{
    VideoPlayer *p = m_state->player;
    if (!p || !m_slider)
        return;
    if (auto *f = static_cast<WatchVideoFrame *>(m_videoBox.data())) {
        const QSize size = p->videoSize();
        // 1920 by 1080 gives about 1.78. An unknown size gives 0.0, which setRatio() turns into
        // 16:9.
        f->setRatio(size.width() > 0 && size.height() > 0 ? double(size.width()) / size.height() : 0.0);
    }
    const int duration = int(qMax<qint64>(0, p->duration()));
    if (m_slider->maximum() != duration)
        m_slider->setMaximum(duration);
    if (!m_dragging && !m_slider->isSliderDown()) {
        const QSignalBlocker block(m_slider);
        // Keeps the handle within the range even if the reported position runs past the duration
        // or the duration is still 0.
        m_slider->setValue(int(qBound(qint64(0), p->position(), qint64(duration))));
    }
}

void VideoWatchPage::refreshWatching()
{
    const Palette &pal = appPalette();
    const VideoWatchPageState &s = *m_state;
    const bool playing = s.player && s.player->isPlaying();
    if (m_playButton)
        m_playButton->setIconName(playing ? QStringLiteral("pause") : QStringLiteral("play_arrow"));
    refreshSlider();
    const QString loopKey = s.loopMode == QLatin1String("inf") ? QStringLiteral("myvid_loop_inf")
        : s.loopMode == QLatin1String("3")                     ? QStringLiteral("myvid_loop_3")
                                                               : QStringLiteral("myvid_loop_off");
    if (m_loopButton) {
        m_loopButton->setIconName(s.loopMode == QLatin1String("inf") ? QStringLiteral("repeat_on")
                                  : s.loopMode == QLatin1String("3") ? QStringLiteral("repeat_one")
                                                                     : QStringLiteral("repeat"));
        // The clip accent of the user-video screens (the palette's accent is near white on dark).
        m_loopButton->setIconColor(s.loopMode == QLatin1String("off") ? pal.text : clipAccent());
        m_loopButton->setToolTip(textFor(loopKey));
        m_loopButton->setAccessibleName(textFor(loopKey));
    }
    if (m_loopText)
        m_loopText->setText(textFor(loopKey));

    // The switches and the modes: rebuilt only when one of them changed.
    const QString switchesKey = QStringLiteral("%1%2%3%4%5")
                                    .arg(s.showSource).arg(s.showTranslation).arg(s.highlight)
                                    .arg(s.words.supported).arg(int(s.subtitleMode));
    // The key is stored on the row itself, so a row newly made by buildWatching() has none and
    // gets filled. Anything else a chip should depend on has to go into the key, or the chip keeps
    // its old look.
    if (m_switchRow && m_switchRow->property("qvKey").toString() != switchesKey) {
        m_switchRow->setProperty("qvKey", switchesKey);
        auto *sf = static_cast<FlowLayout *>(m_switchRow->layout());
        // takeAt() hands the item to the caller, who must delete it. The widgets are hidden at
        // once but deleted later, because a tap on a chip leads here through changed() while that
        // chip's callback is still running.
        while (QLayoutItem *item = sf->takeAt(0)) {
            if (item->widget()) {
                item->widget()->hide();
                item->widget()->deleteLater();
            }
            delete item;
        }
        auto addSwitch = [&](const QString &name, const QString &key, bool on, std::function<void()> tap) {
            auto *chip = new SpeedChoiceChip(textFor(key), on, std::move(tap));
            chip->setObjectName(name);
            sf->addWidget(chip);
            chip->show();
        };
        addSwitch(QStringLiteral("watchSwitchSource"), QStringLiteral("myvid_free_sub_text"), s.showSource,
                  [this] { m_state->setShowSource(!m_state->showSource); });
        addSwitch(QStringLiteral("watchSwitchTranslation"), QStringLiteral("myvid_free_sub_tr"), s.showTranslation,
                  [this] { m_state->setShowTranslation(!m_state->showTranslation); });
        if (s.words.supported)
            addSwitch(QStringLiteral("watchSwitchHighlight"), QStringLiteral("myvid_hl_on"), s.highlight,
                      [this] { m_state->setHighlight(!m_state->highlight); });

        auto *mf = static_cast<FlowLayout *>(m_modeRow->layout());
        while (QLayoutItem *item = mf->takeAt(0)) {
            if (item->widget()) {
                item->widget()->hide();
                item->widget()->deleteLater();
            }
            delete item;
        }
        auto *label = kit::label(textFor(QStringLiteral("myvid_sub_mode_label")), 13, 600, pal.textMuted);
        mf->addWidget(label);
        label->show();
        for (SubtitleMode m : {SubtitleMode::always, SubtitleMode::paused, SubtitleMode::after, SubtitleMode::newOnly}) {
            // The text key for this mode ends in "new", while its saved name and object name use
            // "newOnly".
            const QString name = m == SubtitleMode::newOnly ? QStringLiteral("new") : subtitleModeName(m);
            auto *chip = new SpeedChoiceChip(textFor(QStringLiteral("myvid_sub_mode_") + name), s.subtitleMode == m,
                                             [this, m] { m_state->setSubtitleMode(m); });
            chip->setObjectName(QStringLiteral("watchMode_") + subtitleModeName(m));
            mf->addWidget(chip);
            chip->show();
        }
    }
    if (m_tapHint)
        m_tapHint->setVisible(s.showSource);
    if (m_legend)
        m_legend->setVisible(s.highlight && s.words.supported);
    refreshSubtitle();
}

void VideoWatchPage::refreshSubtitle()
{
    if (!m_subtitleHolder)
        return;
    const VideoWatchPageState &s = *m_state;
    const std::optional<int> cue = s.cueIndex();
    const bool persian = uiLang() == Lang::fa;
    // Rebuilt only when what it shows changes: the cue, a switch, the words or the language.
    const QString key = QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
                            .arg(cue ? QString::number(s.clipList().at(*cue).id) : QStringLiteral("-"))
                            .arg(s.showSource).arg(s.showTranslation).arg(s.highlight)
                            .arg(s.words.words.size()).arg(persian)
                            .arg(cue ? 0 : (s.clipList().isEmpty() || !s.currentIndex() || s.subtitleMode == SubtitleMode::always))
                            .arg(int(s.subtitleMode));
    // For clip 42 with both rows on, highlight off, 120 words and a non-Persian screen the key
    // starts "42|1|1|0|120|0|0". The seventh part tells the two notices without a cue apart and
    // must stay the same test as "none" in buildSubtitle(), otherwise the wrong notice would
    // remain.
    if (key == m_subtitleKey)
        return;
    m_subtitleKey = key;
    auto *layout = static_cast<QVBoxLayout *>(m_subtitleHolder->layout());
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (item->widget()) {
            item->widget()->hide();
            item->widget()->deleteLater();
        }
        delete item;
    }
    // With both rows off the holder is left empty. The key is already stored, so the next calls
    // end early.
    if (!s.showSource && !s.showTranslation)
        return;
    QWidget *card = buildSubtitle();
    layout->addWidget(card);
    card->show();
}

QWidget *VideoWatchPage::buildSubtitle()
{
    const Palette &pal = appPalette();
    const VideoWatchPageState &s = *m_state;
    const std::optional<int> cue = s.cueIndex();
    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    if (cue) {
        const UserVideoClip clip = s.clipList().at(*cue);
        if (s.showSource) {
            TappableTextOptions options;
            options.alignment = Qt::AlignHCenter;
            options.contextSentence = clip.scriptDe;
            options.clipId = int(clip.id);
            options.lookupLanguage = clip.lang;
            // The style function gets its own copies of clip, words and switch, so it does not
            // depend on the state, whose clips load() can clear while this card still exists.
            const VideoWords words = s.words;
            const bool highlight = s.highlight;
            options.styleFor = [clip, words, highlight](const QString &word, const TappableStyle &base) {
                return watchWordStyle(word, base, clip, words, highlight);
            };
            auto *text = new TappableText(clip.scriptDe, kit::font(20, 800), pal.text, options);
            text->setObjectName(QStringLiteral("watchSubtitleText"));
            // The sentence runs left to right even when the interface is laid out from right to
            // left.
            text->setLayoutDirection(Qt::LeftToRight);
            col->addWidget(text);
        }
        const std::optional<QString> translation = clipTranslation(clip, uiLang() == Lang::fa);
        if (s.showTranslation && translation) {
            auto *tr = kit::label(*translation, 15, 500, pal.textMuted);
            tr->setObjectName(QStringLiteral("watchSubtitleTranslation"));
            tr->setTextFormat(Qt::PlainText);
            tr->setWordWrap(true);
            tr->setAlignment(Qt::AlignCenter);
            col->addWidget(tr);
        }
    } else {
        // Without a cue there are two cases: no sentence is due here, or one is current but the
        // mode holds it back, as "paused" does during playback. In "always" mode nothing is held
        // back, so a missing cue there means a gap between sentences.
        const bool none = s.clipList().isEmpty() || !s.currentIndex() || s.subtitleMode == SubtitleMode::always;
        auto *label = kit::label(textFor(none ? QStringLiteral("myvid_free_none") : QStringLiteral("myvid_sub_hidden")), 13,
                                 500, pal.textMuted);
        label->setObjectName(none ? QStringLiteral("watchSubtitleNone") : QStringLiteral("watchSubtitleHidden"));
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        col->addWidget(label);
    }
    auto *card = new AppCard(inner, QMargins(18, 16, 18, 16), 16);
    card->setObjectName(QStringLiteral("watchSubtitle"));
    return card;
}
