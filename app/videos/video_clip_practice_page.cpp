/*
 * Runs a practice round over short video clips, by dictation or shadowing, and lets the learner
 * correct a clip's text on the way. The state object loads the clips and holds the queue, position
 * and score. After a change it emits changed, and the page's rebuild compares a key drawn from
 * that state to decide whether to swap the content or only update the pass threshold. A finished
 * exercise calls back into the state, which reports the result to the server, or leaves it in the
 * outbox if it can wait, and moves on. Loading, reporting and editing are coroutines, so code that
 * touches the page or state after a co_await first checks that the object still exists.
 */
#include "videos/video_clip_practice_page.h"

#include "api/api_client.h"
#include "api/api_error.h"
#include "api/api_errors.h"
#include "state/outbox.h"
#include "ui/learning/clip_player/clip_controls.h"
#include "ui/learning/clip_player/clip_round_end.h"
#include "citizenship/citizenship_pages.h"
#include "ui/learning/clip_player/dictation_exercise.h"
#include "state/app_state.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"
#include "ui/learning/clip_player/shadowing_exercise.h"
#include "videos/video_form_parts.h"
#include "videos/video_watch_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>
#include <algorithm>
#include <random>

namespace {

const QColor kEditDoubt(0xFB, 0x92, 0x3C);
// The order here is the order of the level chips in the edit dialog, and each entry also becomes
// part of its chip's object name.
const QStringList kEditLevels = {QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("B1"), QStringLiteral("B2"),
                                 QStringLiteral("C1")};

// True as soon as one character lies in U+4E00 to U+9FFF. Kana or Hangul alone do not count, so
// such a script without spaces stays one token in doubtBoxTokens.
bool hasCjkIdeograph(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF)
            return true;
    return false;
}

// Tells a missing connection from an answer the server gave: a timeout or an ApiError with status
// 0 counts as offline, any other exception does not. The pointer must not be null, since
// rethrowing a null one is undefined; load() checks that first.
bool offlineLike(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ApiError &e) {
        return e.status == 0;
    } catch (const ApiTimeout &) {
        return true;
    } catch (...) {
    }
    return false;
}

} // namespace

// The script with its doubtful words in orange with a wavy line (left to right, bold).
class DoubtScriptView : public QWidget {
public:
    // The doubtful words go through doubtWordOf before they enter the set, and isMarked does the
    // same to each token, so both sides are compared in the same form.
    DoubtScriptView(const QString &script, const QStringList &doubt) : m_tokens(doubtBoxTokens(script))
    {
        for (const QString &d : doubt)
            m_doubt.insert(doubtWordOf(d));
        // Keeps the script running left to right even when the surrounding interface is laid out
        // right to left.
        setLayoutDirection(Qt::LeftToRight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        m_font = kit::font(15, 700);
    }
    QStringList markedTokens() const
    {
        QStringList out;
        for (const QString &t : m_tokens)
            if (isMarked(t))
                out << t;
        return out;
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override { return int(layoutFor(w, nullptr)); }
    QSize sizeHint() const override { return QSize(320, heightForWidth(320)); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        layoutFor(width(), &p);
    }

private:
    bool isMarked(const QString &token) const
    {
        return !token.trimmed().isEmpty() && m_doubt.contains(doubtWordOf(token));
    }
    // Does both measuring and painting: without a painter it only returns the height for the
    // width, with one it also draws. Sharing the loop keeps the line breaks behind heightForWidth
    // the same as those on screen. An empty script still yields one line of height.
    qreal layoutFor(int width, QPainter *p) const
    {
        const QFontMetricsF fm(m_font);
        // The 4 extra pixels separate the lines and leave room for the wave drawn along the bottom
        // of a word.
        const qreal lineH = fm.height() + 4;
        qreal x = 0, y = 0;
        if (p) {
            p->setFont(m_font);
            p->setLayoutDirection(Qt::LeftToRight);
        }
        for (const QString &t : m_tokens) {
            const qreal w = fm.horizontalAdvance(t);
            const bool blank = t.trimmed().isEmpty();
            // Only a word can start a new line, and not when it is already at the left edge, so a
            // word wider than the view overflows instead of leaving an empty line. Example: at
            // width 100 with x at 80, a word 30 wide gives 110 and moves to the next line.
            if (!blank && x > 0 && x + w > width) {
                x = 0;
                y += lineH;
            }
            if (p && !blank) {
                const bool marked = isMarked(t);
                // Set anew for each word, because drawing a wave leaves the thinner,
                // half-transparent pen on the painter.
                p->setPen(marked ? kEditDoubt : appPalette().text);
                const QRectF r(x, y, w, fm.height());
                QTextOption option(Qt::AlignLeft | Qt::AlignVCenter);
                option.setTextDirection(Qt::LeftToRight);
                option.setWrapMode(QTextOption::NoWrap);
                p->drawText(r, t, option);
                if (marked) {
                    QPainterPath wave;
                    const qreal base = r.bottom();
                    wave.moveTo(r.left(), base);
                    bool up = true;
                    // Zigzags in steps of 2.5 pixels between the base and 2 pixels above it. A
                    // word 10 wide gets points at 2.5 (up), 5 (base), 7.5 (up) and 10 (base); the
                    // 0.01 keeps rounding from dropping the last one.
                    for (qreal wx = r.left() + 2.5; wx <= r.right() + 0.01; wx += 2.5) {
                        wave.lineTo(wx, up ? base - 2 : base);
                        up = !up;
                    }
                    p->setPen(QPen(kit::alpha(kEditDoubt, 0.6), 1.2));
                    p->drawPath(wave);
                }
            }
            // Blanks advance x too, though they are not drawn; this is what makes the gaps between
            // words.
            x += w;
        }
        return y + lineH;
    }

    QStringList m_tokens;
    QSet<QString> m_doubt;
    QFont m_font;
};

double userClipThreshold(const QString &level) { return levelThresholds(level); }

// Cuts the script into pieces that, joined again, give exactly the script. With blanks inside,
// runs of blank and non-blank characters alternate: "Ich gehe" becomes "Ich", " ", "gehe". A
// script with an ideograph and no inner blank is cut into single characters, so that lines can
// break and words be marked there.
QStringList doubtBoxTokens(const QString &script)
{
    QStringList tokens;
    // Blanks at the ends are ignored for this test only, so a stray trailing space does not turn
    // an unspaced ideographic script into one long token.
    const QString trimmed = script.trimmed();
    bool blankInside = false;
    for (const QChar c : trimmed)
        if (c.isSpace())
            blankInside = true;
    if (!blankInside && hasCjkIdeograph(script)) {
        for (const QChar c : script)
            tokens << QString(c);
        return tokens;
    }
    QString run;
    bool runBlank = false;
    for (const QChar c : script) {
        const bool blank = c.isSpace();
        if (!run.isEmpty() && blank != runBlank) {
            tokens << run;
            run.clear();
        }
        runBlank = blank;
        run += c;
    }
    if (!run.isEmpty())
        tokens << run;
    return tokens;
}

// Reports one finished clip. The owner is the learner for whom the round was loaded; the report is
// sent or queued only while that learner is still the current one. The parameters are taken by
// value because they must survive the suspension. Failures end here and do not reach the caller.
QCoro::Task<void> postClipDone(qint64 clipId, bool learned, bool dictation, QString owner)
{
    const QJsonObject body {{QStringLiteral("clip_id"), clipId}, {QStringLiteral("learned"), learned},
                            {QStringLiteral("mode"), dictation ? QStringLiteral("dictation") : QStringLiteral("shadow")}};
    // Never with another learner's session.
    if (Outbox::instance().currentOwner() != owner)
        co_return;
    bool keep = false;
    try {
        const QString action = QStringLiteral("user_video_clip_done");
        co_await ApiClient::instance().post(action, body);
        co_return;
    } catch (const ApiError &e) {
        // The error itself decides whether a retry makes sense; a timeout is kept for retry, and
        // any other exception drops the report.
        keep = e.keepsQueuedItem();
    } catch (const ApiTimeout &) {
        keep = true;
    } catch (...) {
        keep = false;
    }
    // The report waits for the learner who practised; when another one signed in meanwhile it is
    // dropped.
    if (!keep || Outbox::instance().currentOwner() != owner)
        co_return;
    // The owner is stored with the queued item, so the entry itself says whose practice it
    // reports.
    QJsonObject item {{QStringLiteral("kind"), QStringLiteral("post")},
                      {QStringLiteral("endpoint"), QStringLiteral("user_video_clip_done")},
                      {QStringLiteral("body"), body},
                      {QStringLiteral("owner"), owner}};
    co_await Outbox::instance().add(item);
}

// Sends the edited texts and lets errors pass to the caller. An absent scriptFa leaves the key out
// of the request, whereas an empty string is sent as an empty script_fa, so "not touched" and
// "cleared" stay different.
QCoro::Task<void> postClipUpdate(qint64 id, QString level, QString script, QString scriptEn,
                                 std::optional<QString> scriptFa)
{
    QJsonObject body {{QStringLiteral("id"), id}, {QStringLiteral("script"), script},
                      {QStringLiteral("script_en"), scriptEn}, {QStringLiteral("level"), level}};
    if (scriptFa)
        body.insert(QStringLiteral("script_fa"), *scriptFa);
    const QString action = QStringLiteral("user_video_clip_update");
    co_await ApiClient::instance().post(action, body);
}

// --- VideoClipPracticePageState ---

VideoClipPracticePageState::VideoClipPracticePageState(std::optional<QString> lvl, std::optional<qint64> video,
                                                       QString lang, bool whole, QString k, bool dict, QObject *parent)
    : QObject(parent), level(std::move(lvl)), videoId(video), learnLang(std::move(lang)), wholeVideo(whole),
      kind(std::move(k)), dictation(dict)
{ }

// A QPointer to this object turns null only once the QObject base is being destroyed; the flag
// already marks the object as closed before that.
VideoClipPracticePageState::~VideoClipPracticePageState() { m_closed = true; }

// Starts both tasks without waiting for either. QCoro runs a task at once and lets it continue
// after its handle is dropped, so the threshold may arrive before or after the clips.
void VideoClipPracticePageState::open()
{
    auto reading = readThreshold();
    auto loading = load();
}

QCoro::Task<void> VideoClipPracticePageState::readThreshold()
{
    QPointer<VideoClipPracticePageState> self(this);
    const std::optional<QString> stored = co_await readPrefString(thresholdPrefKey(dictation));
    if (!self || self->m_closed)
        co_return;
    if (const std::optional<double> v = parseStoredThreshold(stored)) {
        // The stored value can arrive while an exercise is on screen. The signal leads rebuild to
        // its unchanged-key branch, which hands over the new threshold without restarting the
        // exercise.
        self->threshold = *v;
        Q_EMIT self->changed();
    }
}

// A threshold stored by the learner wins for clips of all levels; without one the current clip's
// level decides. Dictation and shadowing each read their own stored value.
double VideoClipPracticePageState::passThreshold() const
{
    if (threshold)
        return *threshold;
    const std::optional<UserVideoClip> c = currentClip();
    return userClipThreshold(c ? c->level : QString());
}

// Returns a copy, or nothing while the clips are still loading or the queue is empty, so callers
// must test the result before using it.
std::optional<UserVideoClip> VideoClipPracticePageState::currentClip() const
{
    if (!clips || index < 0 || index >= clips->size())
        return std::nullopt;
    return clips->at(index);
}

// Joins the clip's id and a counter, such as "7-1". Saving an edit raises the counter to give
// "7-2", which makes rebuild replace the exercise although the clip is the same.
QString VideoClipPracticePageState::exerciseId() const
{
    const std::optional<UserVideoClip> c = currentClip();
    return QStringLiteral("%1-%2").arg(c ? c->id : 0).arg(exerciseKey);
}

// Starts a fresh round and also serves as retry and "again". A single video is first looked for
// among the offline clips and fetched only if they do not serve; other rounds ask the server
// first. Offline clips are also the fallback when the fetch fails for lack of a connection.
QCoro::Task<void> VideoClipPracticePageState::load()
{
    QPointer<VideoClipPracticePageState> self(this);
    // Numbers the loads so that a slow one cannot overwrite a newer one: if load 2 starts while
    // load 1 is waiting, load 1 finds 1 != 2 on return and leaves without touching the state.
    const quint64 seq = ++m_loadSeq;
    // Remembered at the start of the round, so that results are credited to the learner who began
    // it even if the session changes midway.
    m_owner = Outbox::instance().currentOwner();
    error = nullptr;
    // Unset clips mean "loading", an empty list means "nothing to practise"; rebuild shows a
    // different view for each.
    clips.reset();
    finished = false;
    if (!m_closed)
        Q_EMIT changed();
    const std::optional<QString> noText;
    const std::optional<QString> lang = videoId ? noText : std::optional<QString>(learnLang);
    std::optional<UserVideoClipSet> set;
    std::exception_ptr failure;
    if (videoId) {
        try {
            UserVideoClipSet offline = loadOfflineClips(videoId, noText, noText);
            // Practising the whole video needs fullUrl; when the first offline clip lacks it, the
            // server is asked instead.
            if (!offline.clips.isEmpty() && (!wholeVideo || offline.clips.first().fullUrl))
                set = std::move(offline);
        } catch (...) {
        }
    }
    if (!set) {
        try {
            const std::optional<QString> askedKind = kind;
            set = co_await fetchUserVideoClips(level, videoId, lang, askedKind);
        } catch (...) {
            failure = std::current_exception();
        }
        // This check must come before any member is used again, since the page may have gone
        // during the fetch. No suspension follows it, so the rest of the method can use members
        // directly.
        if (!self || self->m_closed || seq != self->m_loadSeq)
            co_return;
        // Only a missing connection leads to the offline copy; an error the server reported is
        // shown as it is.
        if (failure && offlineLike(failure)) {
            try {
                UserVideoClipSet offline = loadOfflineClips(videoId, level, lang);
                if (!offline.clips.isEmpty()) {
                    set = std::move(offline);
                    failure = nullptr;
                }
            } catch (...) {
            }
        }
    }
    if (failure || !set) {
        error = failure ? failure : std::make_exception_ptr(ApiError::noConnection());
        if (!m_closed)
            Q_EMIT changed();
        co_return;
    }
    QList<UserVideoClip> queue = set->clips;
    // Clips of one video keep their order. A mixed round is shuffled and then cut to 10, so 25
    // clips give a random 10 and 6 clips give all 6. Cutting before the shuffle would bring the
    // same ones each time.
    if (!videoId) {
        std::shuffle(queue.begin(), queue.end(), std::mt19937(QRandomGenerator::global()->generate()));
        if (queue.size() > 10)
            queue = queue.mid(0, 10);
    }
    clips = queue;
    index = 0;
    learned = 0;
    exerciseKey += 1;
    if (!m_closed)
        Q_EMIT changed();
}

// Called by the exercise when it is done. Score and report come before the step forward, because
// currentClip must still mean the clip just practised. In a round of 3, index 2 has no successor
// (3 < 3 fails), so the index stays and the round is marked finished.
void VideoClipPracticePageState::clipFinished(bool wasLearned)
{
    if (m_closed || !clips)
        return;
    if (wasLearned)
        learned += 1;
    if (const std::optional<UserVideoClip> c = currentClip())
        auto reporting = postClipDone(c->id, wasLearned, dictation, m_owner);
    if (index + 1 < clips->size())
        index += 1;
    else
        finished = true;
    Q_EMIT changed();
}

// Saves the dialog's answer on the server first, then in the offline copy and in the running
// queue. Clip and answer are copies, so a reload in the meantime cannot pull them away.
QCoro::Task<void> VideoClipPracticePageState::saveEdit(UserVideoClip clip, ClipEditAnswer answer)
{
    QPointer<VideoClipPracticePageState> self(this);
    const QString script = answer.script.trimmed();
    const QString en = answer.scriptEn.trimmed();
    // Passed on only if the field was touched; otherwise the absent value keeps script_fa out of
    // the request.
    const std::optional<QString> fa = answer.faEdited ? std::optional<QString>(answer.scriptFa.trimmed()) : std::nullopt;
    if (!answer.save || m_closed)
        co_return;
    if (script.isEmpty()) {
        if (toast)
            toast(textFor(QStringLiteral("myvid_clip_text_empty")), true);
        co_return;
    }
    const QString lvl = answer.level;
    try {
        co_await postClipUpdate(clip.id, lvl, script, en, fa);
        // Runs only after the server has accepted the edit, and before the check for a closed
        // page, so the offline copy is updated even if the learner has left.
        updateOfflineClip(clip.id, lvl, script, en, fa);
        if (!self || self->m_closed)
            co_return;
        if (self->clips) {
            // Matched by id and not by index, since the learner may have moved on or the queue
            // been reloaded while the request was under way.
            for (UserVideoClip &c : *self->clips)
                if (c.id == clip.id)
                    c = c.withEdits(lvl, script, en, fa);
        }
        self->exerciseKey += 1;
        Q_EMIT self->changed();
        if (self->toast)
            self->toast(textFor(QStringLiteral("myvid_clip_saved")), false);
    } catch (...) {
        if (self && !self->m_closed && self->apiError)
            self->apiError(std::current_exception());
    }
}

// --- VideoClipPracticePage ---

VideoClipPracticePage::VideoClipPracticePage(std::optional<QString> level, std::optional<qint64> videoId,
                                             QString learnLang, bool wholeVideo, QString kind, bool dictation,
                                             QWidget *parent)
    : TitledPage(textFor(QStringLiteral("myvid_play_title")), new QWidget, parent),
      m_state(new VideoClipPracticePageState(std::move(level), videoId, std::move(learnLang), wholeVideo,
                                             std::move(kind), dictation, this))
{
    setObjectName(QStringLiteral("videoClipPracticePage"));
    m_box = new QVBoxLayout(body());
    m_box->setContentsMargins(0, 0, 0, 0);
    m_state->toast = [this](const QString &text, bool error) { showToast(this, text, error); };
    m_state->apiError = [this](const std::exception_ptr &error) { showApiError(this, error); };
    connect(m_state, &VideoClipPracticePageState::changed, this, &VideoClipPracticePage::rebuild);
}

// The state is a child object and is deleted later by the base destructor; it is closed here,
// while the page's own members still exist.
VideoClipPracticePage::~VideoClipPracticePage() { m_state->close(); }

// A page can be shown repeatedly, but the round is started only the first time, so returning to it
// does not lose the progress. The rebuild before open() puts up the loading view, as no clips are
// set yet.
void VideoClipPracticePage::showEvent(QShowEvent *e)
{
    TitledPage::showEvent(e);
    if (m_started)
        return;
    m_started = true;
    rebuild();
    m_state->open();
}

// Turns the state into a key and replaces the content only when the key differs from the one on
// screen. The order of the tests matters: an error comes before missing clips, because a failed
// load leaves the clips unset too. A retry passes through "loading", so a second failure gets a
// fresh error view.
void VideoClipPracticePage::rebuild()
{
    if (m_state->isClosed())
        return;
    const VideoClipPracticePageState &s = *m_state;
    QString key;
    if (s.error)
        key = QStringLiteral("error");
    else if (!s.clips)
        key = QStringLiteral("loading");
    else if (s.clips->isEmpty())
        key = QStringLiteral("empty");
    else if (s.finished)
        key = QStringLiteral("summary");
    else
        key = QStringLiteral("practising:") + s.exerciseId();
    if (key == m_key && m_content) {
        // The same clip: only the threshold may have changed.
        if (auto *d = qobject_cast<DictationExercise *>(m_exercise.data()))
            d->setThreshold(s.passThreshold());
        else if (auto *sh = qobject_cast<ShadowingExercise *>(m_exercise.data()))
            sh->setThreshold(s.passThreshold());
        return;
    }
    if (m_content) {
        m_content->hide();
        // The call often comes from a button or exercise inside this very content, so it is hidden
        // now and deleted only when control is back in the event loop.
        m_content->deleteLater();
    }
    // Cleared together with the old content, which lives on for a moment; buildPractising sets it
    // again.
    m_exercise = nullptr;
    m_key = key;
    QWidget *content = nullptr;
    if (key == QLatin1String("error")) {
        auto *view = new ErrorView(s.error, [this] { auto again = m_state->load(); });
        view->setObjectName(QStringLiteral("practiceErrorView"));
        content = view;
    } else if (key == QLatin1String("loading")) {
        content = new LoadingView(textFor(QStringLiteral("einb_loading_clips")));
        content->setObjectName(QStringLiteral("practiceLoading"));
    } else {
        QWidget *inner = key == QLatin1String("empty") ? buildEmpty()
            : key == QLatin1String("summary")          ? buildSummary()
                                                       : buildPractising();
        auto *padded = new QWidget;
        auto *pl = new QVBoxLayout(padded);
        pl->setContentsMargins(0, 0, 0, 0);
        pl->addWidget(inner);
        pl->addStretch();
        padded->setMaximumWidth(760);
        content = centredScrollColumn(padded, 16, 12, 16, 28);
    }
    m_content = content;
    m_box->addWidget(content);
    content->show();
}

QWidget *VideoClipPracticePage::buildEmpty()
{
    auto *back = new AppButton(textFor(QStringLiteral("myvid_back")), [this] {
        if (PageStack *stack = PageStack::of(this))
            stack->closePage(this);
    }, BtnKind::secondary);
    back->setObjectName(QStringLiteral("back"));
    auto *panel = new MessagePanel(QStringLiteral("movie"), textFor(QStringLiteral("myvid_no_clips")), QString(), back);
    panel->setObjectName(QStringLiteral("practiceEmpty"));
    return panel;
}

QWidget *VideoClipPracticePage::buildPractising()
{
    const Palette &pal = appPalette();
    const VideoClipPracticePageState &s = *m_state;
    // The optional may be dereferenced here because rebuild comes this way only with a non-empty
    // queue and an unfinished round.
    const UserVideoClip clip = *s.currentClip();
    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("practiceColumn"));
    auto *col = new QVBoxLayout(column);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);

    auto *header = new QWidget;
    auto *hl = new QHBoxLayout(header);
    hl->setContentsMargins(0, 0, 0, 0);
    hl->setSpacing(10);
    hl->addWidget(kit::label(textFor(QStringLiteral("myvid_play_title")), 18, 900, pal.text));
    QString progress = clip.title.isEmpty() ? QString() : clip.title + QStringLiteral(" · ");
    // The index counts from 0, so the first of 10 clips is shown as 1 of 10.
    progress += countOfTotal(s.index + 1, s.clips->size());
    auto *count = new ClampedText(progress, kit::font(13, 600), pal.textMuted, 1);
    count->setObjectName(QStringLiteral("practiceProgress"));
    hl->addWidget(count, 1);
    col->addWidget(header);

    QPointer<VideoClipPracticePageState> state(m_state);
    // The callback holds a guarded pointer, so an exercise that reports after the state is gone
    // does nothing.
    auto done = [state](bool learned) {
        if (state)
            state->clipFinished(learned);
    };
    QWidget *exercise = nullptr;
    if (s.dictation)
        exercise = new DictationExercise(clip.toExerciseMap(false), s.passThreshold(), done, nullptr, true);
    else
        exercise = new ShadowingExercise(clip.toExerciseMap(s.wholeVideo && s.videoId), s.passThreshold(), done, true,
                                         nullptr);
    exercise->setObjectName(QStringLiteral("practiceExercise"));
    exercise->setProperty("qvKey", s.exerciseId());
    m_exercise = exercise;
    col->addWidget(exercise);

    auto *edit = new AppButton(textFor(QStringLiteral("myvid_clip_edit")), [this] { auto editing = editClip(); },
                               BtnKind::ghost);
    edit->setObjectName(QStringLiteral("practiceEdit"));
    edit->setIconName(QStringLiteral("spellcheck"));
    col->addWidget(edit, 0, Qt::AlignHCenter);
    return column;
}

QWidget *VideoClipPracticePage::buildSummary()
{
    const Palette &pal = appPalette();
    const VideoClipPracticePageState &s = *m_state;
    const int total = int(s.clips->size());
    // The share of learned clips picks one colour for badge, figures and card: 7 of 10 passes 0.7.
    // The test for zero avoids a division by zero.
    const QColor colour = clipRoundColour(total > 0 ? double(s.learned) / total : 0.0);
    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    col->addWidget(new IconBadge(s.dictation ? QStringLiteral("hearing") : QStringLiteral("record_voice_over"), colour, 62),
                   0, Qt::AlignHCenter);
    auto *title = kit::label(textFor(s.dictation ? QStringLiteral("einb_dict_done") : QStringLiteral("einb_shadow_done")),
                             20, 900, pal.text);
    title->setAlignment(Qt::AlignCenter);
    col->addWidget(title);
    auto *figures = kit::label(countOfTotal(s.learned, total), 40, 900, colour);
    figures->setObjectName(QStringLiteral("summaryFigures"));
    figures->setAlignment(Qt::AlignCenter);
    col->addWidget(figures);
    auto *learnedText = kit::label(textFor(QStringLiteral("myvid_done_learned")), 13, 500, pal.textMuted);
    learnedText->setAlignment(Qt::AlignCenter);
    col->addWidget(learnedText);
    auto *points = kit::label(textFor(QStringLiteral("myvid_no_points")), 13, 500, pal.textMuted);
    points->setAlignment(Qt::AlignCenter);
    points->setWordWrap(true);
    col->addWidget(points);
    // "Again" runs a full load, so a mixed round is drawn and shuffled anew instead of repeating
    // the same queue.
    addClipRoundButtons(col, this, textFor(QStringLiteral("myvid_again")), [this] { auto loading = m_state->load(); },
                        textFor(QStringLiteral("myvid_back")));
    auto *card = makeTintCard(inner, QMargins(20, 22, 20, 20), colour);
    card->setObjectName(QStringLiteral("summaryCard"));
    card->setProperty("qvColour", colour);
    return card;
}

QCoro::Task<void> VideoClipPracticePage::editClip()
{
    QPointer<VideoClipPracticePage> self(this);
    const std::optional<UserVideoClip> clip = m_state->currentClip();
    if (!clip)
        co_return;
    // Copied before the dialog opens, so that the answer is saved for the clip that was being
    // edited, whatever the queue holds by then.
    const UserVideoClip edited = *clip;
    const ClipEditAnswer answer = co_await showClipEditDialog(this, edited);
    if (!self)
        co_return;
    co_await m_state->saveEdit(edited, answer);
}

// Shows the edit dialog and returns what was entered; it saves nothing itself. Without a window to
// lay the overlay on, the answer comes back with only the level filled in.
QCoro::Task<ClipEditAnswer> VideoClipPracticePage::showClipEditDialog(QWidget *context, UserVideoClip clip)
{
    ClipEditAnswer answer;
    answer.level = clip.level;
    if (!context || !context->window())
        co_return answer;
    const Palette &pal = appPalette();
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("clipEditDialog"));
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    auto *title = kit::label(textFor(QStringLiteral("myvid_clip_edit_title")), 17, 800, pal.text);
    col->addWidget(title);
    auto *hint = kit::label(textFor(QStringLiteral("myvid_clip_edit_hint")), 12, 500, pal.textMuted);
    hint->setWordWrap(true);
    col->addWidget(hint);

    // The doubt box, shown while the script is the clip's own.
    QWidget *doubtBox = nullptr;
    if (!clip.doubt.isEmpty()) {
        auto *inner = new QWidget;
        auto *dl = new QVBoxLayout(inner);
        dl->setContentsMargins(0, 0, 0, 0);
        dl->setSpacing(6);
        dl->addWidget(kit::label(textFor(QStringLiteral("myvid_doubt_title")), 12, 800, kEditDoubt));
        auto *script = new DoubtScriptView(clip.scriptDe, clip.doubt);
        script->setObjectName(QStringLiteral("doubtScript"));
        dl->addWidget(script);
        auto *dh = kit::label(textFor(QStringLiteral("myvid_doubt_hint")), 12, 500, pal.textMuted);
        kit::wrapWords(dh);
        dl->addWidget(dh);
        AppCard *card = makeTintCard(inner, QMargins(12, 10, 12, 10), kEditDoubt);
        card->setObjectName(QStringLiteral("doubtBox"));
        doubtBox = card;
        col->addWidget(doubtBox);
    }

    auto addField = [&](const QString &labelKey, const QString &text, int minLines, int maxLines, Qt::LayoutDirection dir,
                        const QString &name) {
        col->addWidget(kit::label(textFor(labelKey), 12, 700, pal.textSecondary));
        auto *field = new ClipTextField(text, minLines, maxLines, 1000, dir);
        field->setObjectName(name);
        col->addWidget(field);
        return field;
    };
    auto *scriptField = addField(QStringLiteral("myvid_clip_text_label"), clip.scriptDe, 2, 5, Qt::LeftToRight,
                                 QStringLiteral("clipScriptField"));
    auto *enField = addField(QStringLiteral("myvid_clip_en_label"), clip.scriptEn.value_or(QString()), 1, 3,
                             Qt::LeftToRight, QStringLiteral("clipEnField"));
    auto *faField = addField(QStringLiteral("myvid_clip_fa_label"), clip.scriptFa.value_or(QString()), 1, 3,
                             Qt::RightToLeft, QStringLiteral("clipFaField"));
    auto faEdited = std::make_shared<bool>(false);
    // Connected after the field has received its initial text, so only later changes count. The
    // flag is not taken back: typing a letter and deleting it still counts as edited.
    QObject::connect(faField, &QPlainTextEdit::textChanged, content, [faEdited] { *faEdited = true; });
    if (doubtBox) {
        const QString original = clip.scriptDe;
        // The marks belong to the original wording, so the box hides at the first change and
        // returns if the text is typed back exactly.
        QObject::connect(scriptField, &QPlainTextEdit::textChanged, content, [doubtBox, scriptField, original] {
            doubtBox->setVisible(scriptField->toPlainText() == original);
        });
    }

    // Starts with the clip's own level. If that is not among the chips, none is selected and the
    // level is returned unchanged unless the learner picks one.
    auto chosen = std::make_shared<QString>(clip.level);
    auto *levels = new QWidget;
    levels->setObjectName(QStringLiteral("clipLevels"));
    // The levels run in the reading direction, A1 first, as in the catalogue.
    auto *lf = new FlowLayout(levels, 6, 6);
    // Shared by the chips' callbacks, which are created while the list is still filling; by the
    // time of a click it holds the whole row, so the others can be deselected.
    auto chips = std::make_shared<QList<QPointer<SpeedChoiceChip>>>();
    for (const QString &l : kEditLevels) {
        auto *chip = new SpeedChoiceChip(l, l == clip.level, [chosen, chips, l] {
            *chosen = l;
            for (const QPointer<SpeedChoiceChip> &c : *chips)
                if (c)
                    c->setSelected(c->label() == l);
        });
        chip->setObjectName(QStringLiteral("clipLevel_") + l);
        chips->append(chip);
        lf->addWidget(chip);
    }
    col->addWidget(levels);

    auto *overlay = new ModalOverlay(context->window(), content, ModalOverlay::Placement::centre, 520);
    overlay->setObjectName(QStringLiteral("qvClipEdit"));
    addCancelSaveRow(col, overlay, textFor(QStringLiteral("myvid_cancel")), textFor(QStringLiteral("myvid_clip_save")));

    QPointer<ClipTextField> sp(scriptField), ep(enField), fp(faField);
    // The texts are read before the dialog goes.
    QObject::connect(overlay, &ModalOverlay::finished, content, [sp, ep, fp, &answer](const QVariant &) {
        // Writes into the answer in this coroutine's frame, which stays suspended in runModal
        // below. The handler must therefore be connected before that call.
        if (sp)
            answer.script = sp->toPlainText();
        if (ep)
            answer.scriptEn = ep->toPlainText();
        if (fp)
            answer.scriptFa = fp->toPlainText();
    });
    const QVariant result = co_await runModal(overlay);
    // Closing without a result gives an invalid variant, which counts as cancelled just like
    // false.
    answer.save = result.isValid() && result.toBool();
    // This flag and the level sit in shared pointers rather than in widgets, so they can still be
    // read after the dialog has closed.
    answer.faEdited = *faEdited;
    answer.level = *chosen;
    co_return answer;
}
