/*
 * Plays exam recordings and fetches transcripts with coroutines whose widget may be deleted while
 * they wait. A coroutine that goes on to use its widget after an await holds a QPointer to it and
 * tests that first. Fields are set before refresh(), which copies them to the child widgets and
 * emits changed(). The listening card asks the server before it starts a recording and turns to a
 * downloaded file only when that request failed with status 0. Starting a recording, unlocking and
 * revealing each set a flag that turns away a second call while the first is waiting.
 */
#include "exams/exam_audio.h"

#include "api/api_client.h"
#include "api/api_error.h"
#include "core/platform/audio_player.h"
#include "state/offline_exams.h"
#include "exams/exam_start_card.h"
#include "ui/values/exam_text.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/json_values.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QSlider>
#include <QVBoxLayout>
#include <exception>

namespace {

QString examAudioText(const char *key)
{
    return examText(QString::fromLatin1(key));
}

// The play, unlock and transcript requests share this body, so all three name the task in the same
// way.
QJsonObject listeningBody(qint64 listeningId)
{
    return QJsonObject { { QStringLiteral("listening_id"), listeningId } };
}

// The round play button of a listening card, drawn at 40% while locked.
class ListeningPlayDisc : public QAbstractButton {
public:
    explicit ListeningPlayDisc(QWidget *parent)
        : QAbstractButton(parent)
    {
        setFixedSize(58, 58);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }
    // The accessible name follows the icon, so the state can also be read without seeing the
    // drawing.
    void setLook(bool pause, bool dim)
    {
        m_pause = pause;
        m_dim = dim;
        setAccessibleName(pause ? QStringLiteral("pause") : QStringLiteral("play"));
        update();
    }
    bool showsPause() const { return m_pause; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const Palette &pal = appPalette();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setOpacity(m_dim ? 0.4 : 1.0);
        p.setPen(Qt::NoPen);
        p.setBrush(pal.accent);
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        // The 28 px icon square starts at 15, which centres it in the 58 px disc: 15 + 28 + 15 =
        // 58.
        const QRectF icon(QPointF(15, 15), QSizeF(28, 28));
        kit::paintIcon(p, icon, m_pause ? QStringLiteral("pause") : QStringLiteral("play_arrow"), pal.onAccent);
    }

private:
    bool m_pause = false;
    bool m_dim = false;
};

} // namespace

// ---------------------------------------------------------------- ExamAudioButton

ExamAudioButton::ExamAudioButton(
    QString url, std::optional<QString> filePath, std::optional<QString> label, QWidget *parent)
    : QWidget(parent)
    , m_url(std::move(url))
    , m_filePath(std::move(filePath))
    , m_label(label.value_or(examAudioText("exam_play_audio")))
{
    setObjectName(QStringLiteral("examAudioButton"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_button = new AppButton(m_label, nullptr, BtnKind::secondary);
    m_button->setSmall(true);
    row->addWidget(m_button);
    row->addStretch(1);
    // The press handler starts the coroutine and drops the task. toggle() then runs on by itself,
    // so it has to deal with its own exceptions.
    if (hasSource())
        m_button->setOnPressed([this] { auto run = toggle(); });
    refresh();
}

// A file path that is given counts as a source even if it is an empty string; the url only matters
// when no path was given.
bool ExamAudioButton::hasSource() const
{
    return !m_url.isEmpty() || m_filePath.has_value();
}

void ExamAudioButton::refresh()
{
    m_button->setIconName(m_playing ? QStringLiteral("pause") : QStringLiteral("play_arrow"));
    m_button->setLoading(m_loading);
    Q_EMIT changed();
}

// Takes one of three paths: pause while playing, load the source when nothing is loaded or the
// last play reached its end, else resume. m_playing is changed only after the player call
// returned, and an exception from any path ends in the shared failure code at the bottom.
QCoro::Task<void> ExamAudioButton::toggle()
{
    // A press during loading is dropped, so two starts cannot overlap.
    if (m_loading || !hasSource())
        co_return;
    QPointer<ExamAudioButton> self(this);
    bool failed = false;
    try {
        if (m_playing) {
            co_await m_player->pause();
            if (!self)
                co_return;
            m_playing = false;
            refresh();
            co_return;
        }
        m_loading = true;
        refresh();
        if (!m_player) {
            m_player = new AudioPlayer(this);
            // Reaching the end changes the button from outside toggle(). m_completed sends the
            // next press through playSource() instead of play().
            connect(m_player, &AudioPlayer::completed, this, [this] {
                m_completed = true;
                m_playing = false;
                refresh();
            });
        }
        QPointer<AudioPlayer> player(m_player);
        if (!m_loaded || m_completed) {
            const QString source = m_filePath ? *m_filePath : mediaUrl(m_url);
            co_await player->playSource(source);
            if (!self)
                co_return;
            // Set only once the source has started, so after a failed first load the next press
            // calls playSource() again.
            m_loaded = true;
            m_completed = false;
        } else {
            co_await player->play();
            if (!self)
                co_return;
        }
        m_playing = true;
        m_loading = false;
        refresh();
    } catch (...) {
        failed = true;
    }
    // Success ends here, and so does a failure whose button is already gone; the code below may
    // use the widget.
    if (!failed || !self)
        co_return;
    // m_loaded keeps its value: after a failed resume the next press tries play() again, without
    // loading the source anew.
    m_playing = false;
    m_loading = false;
    refresh();
    showToast(this, examAudioText("exam_audio_error"), true);
}

// ---------------------------------------------------------------- ListeningAudioCard

ListeningAudioCard::ListeningAudioCard(qint64 listeningId, bool locked, bool navigateUnlocked, QWidget *parent)
    : QWidget(parent)
    , m_listeningId(listeningId)
    , m_locked(locked)
    , m_seekingAllowed(navigateUnlocked)
{
    setObjectName(QStringLiteral("listeningAudioCard"));
    const Palette &pal = appPalette();
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 4, 0, 4);
    col->setSpacing(8);

    auto *disc = new ListeningPlayDisc(this);
    disc->setObjectName(QStringLiteral("listeningPlayButton"));
    connect(disc, &QAbstractButton::clicked, this, [this] { tap(); });
    m_playButton = disc;
    col->addWidget(disc, 0, Qt::AlignHCenter);

    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setObjectName(QStringLiteral("listeningSeekSlider"));
    // A time line runs left to right in every UI language.
    m_slider->setLayoutDirection(Qt::LeftToRight);
    // valueChanged also fires when refresh() sets the slider. The flag lets only the user's moves
    // through; otherwise each position update would seek the player to where it already is.
    connect(m_slider, &QSlider::valueChanged, this, [this](int value) {
        if (!m_settingSlider)
            auto run = seek(value);
    });
    col->addWidget(m_slider);

    m_lockedNote = kit::label(examAudioText("exam_audio_locked"), 12, 500, pal.textMuted, this);
    m_lockedNote->setObjectName(QStringLiteral("listeningLockedNote"));
    m_lockedNote->setAlignment(Qt::AlignHCenter);
    m_lockedNote->setWordWrap(true);
    col->addWidget(m_lockedNote);

    m_unlock = new AppButton(trWeb(QStringLiteral("listening_unlock_navigate_btn")), nullptr, BtnKind::ghost);
    m_unlock->setObjectName(QStringLiteral("listeningUnlockButton"));
    m_unlock->setIconName(QStringLiteral("lock"));
    m_unlock->setSmall(true);
    col->addWidget(m_unlock, 0, Qt::AlignHCenter);

    m_navActive = new QWidget(this);
    m_navActive->setObjectName(QStringLiteral("listeningNavActive"));
    auto *nav = new QHBoxLayout(m_navActive);
    nav->setContentsMargins(0, 0, 0, 0);
    nav->setSpacing(6);
    nav->addStretch(1);
    nav->addWidget(new IconView(QStringLiteral("lock_open"), pal.success, 18));
    nav->addWidget(kit::label(trWeb(QStringLiteral("listening_navigate_active_label")), 13, 700, pal.success));
    nav->addStretch(1);
    col->addWidget(m_navActive);
    // These two come last because they write to the child widgets created above.
    refreshUnlockAction();
    refresh();
}

void ListeningAudioCard::setLocked(bool locked)
{
    if (m_locked == locked)
        return;
    // The field has to change before the two refreshes, since both read it.
    m_locked = locked;
    refreshUnlockAction();
    refresh();
    // A locked card cannot be tapped, so a recording still playing would run on out of reach.
    if (m_locked && m_state == AudioCardState::playing)
        auto run = togglePause();
}

// The handler is taken away while the card is locked. unlockSeeking() tests the lock again for
// callers that do not go through the button.
void ListeningAudioCard::refreshUnlockAction()
{
    if (m_locked)
        m_unlock->setOnPressed(nullptr);
    else
        m_unlock->setOnPressed([this] { auto run = unlockSeeking(); });
}

void ListeningAudioCard::setState(AudioCardState state)
{
    m_state = state;
    refresh();
}

// Runs on each position and duration update as well as on state changes, so changed() fires at
// that rate too while a recording plays.
void ListeningAudioCard::refresh()
{
    // The constructor stores a ListeningPlayDisc here. The field is a plain QWidget because that
    // class is local to this file, so the cast holds only while nothing else is assigned to it.
    auto *disc = static_cast<ListeningPlayDisc *>(m_playButton);
    disc->setLook(m_state == AudioCardState::playing, m_locked);
    // Without a known length the slider would have an empty range, so it stays hidden until the
    // player reports a duration above 0.
    const bool slider = m_seekingAllowed && m_duration > 0;
    m_slider->setVisible(slider);
    if (slider) {
        // setRange() can move the value as well as setValue(), so the flag has to cover both
        // calls.
        m_settingSlider = true;
        // QSlider counts in int while the player reports qint64 milliseconds, so the range is
        // capped at INT_MAX, about 24.8 days.
        m_slider->setRange(0, int(std::min<qint64>(m_duration, INT_MAX)));
        // A position past the end is pulled back: 61200 with a duration of 60000 is shown as
        // 60000.
        m_slider->setValue(int(std::clamp<qint64>(m_position, 0, m_duration)));
        m_settingSlider = false;
    }
    m_lockedNote->setVisible(m_locked);
    m_unlock->setVisible(!m_seekingAllowed);
    m_unlock->setLoading(m_busy);
    m_navActive->setVisible(m_seekingAllowed);
    Q_EMIT changed();
}

// From idle a tap makes a fresh start, which includes the server request. While playing or paused
// it only steers the recording already loaded, so resuming sends no request.
void ListeningAudioCard::tap()
{
    if (m_locked || m_state == AudioCardState::loading)
        return;
    if (m_state == AudioCardState::playing || m_state == AudioCardState::paused)
        auto run = togglePause();
    else
        auto run = play();
}

// The player is made on the first start and kept for later ones, so its signals are connected
// once. The card is its parent and deletes it.
void ListeningAudioCard::ensurePlayer()
{
    if (m_player)
        return;
    m_player = new AudioPlayer(this);
    // The end leads to idle and not to paused, so the next tap goes through play() and asks the
    // server again.
    connect(m_player, &AudioPlayer::completed, this, [this] { setState(AudioCardState::idle); });
    connect(m_player, &AudioPlayer::positionChanged, this, [this](qint64 ms) {
        m_position = ms;
        refresh();
    });
    connect(m_player, &AudioPlayer::durationChanged, this, [this](qint64 ms) {
        m_duration = ms;
        refresh();
    });
}

// Asks the server for the address, plays it, and on status 0 tries the downloaded file. The
// handlers only record what went wrong, because co_await is not allowed inside a catch block and
// the offline attempt has to await.
QCoro::Task<void> ListeningAudioCard::play()
{
    if (m_locked || m_state == AudioCardState::loading)
        co_return;
    QPointer<ListeningAudioCard> self(this);
    // Set before the first await, so a second tap during the request is turned away by the check
    // above.
    setState(AudioCardState::loading);
    std::exception_ptr serverFailure;
    bool offline = false;
    bool playerFailed = false;
    try {
        const QJsonValue answer = co_await ApiClient::instance().post(
            QStringLiteral("listening_request_play"), listeningBody(m_listeningId));
        if (!self)
            co_return;
        const QJsonObject reply = asJsonMapOrEmpty(answer);
        // The reply replaces the value given to the constructor; a missing or non-boolean entry
        // counts as false.
        m_seekingAllowed = reply.value(QStringLiteral("navigate_unlocked")).toBool(false);
        ensurePlayer();
        QPointer<AudioPlayer> player(m_player);
        const QString address = mediaUrl(asText(reply.value(QStringLiteral("audio_url"))));
        co_await player->playSource(address);
        if (!self)
            co_return;
        setState(AudioCardState::playing);
        co_return;
    } catch (const ApiError &e) {
        // An ApiError is kept for showExamError(). Anything else that is thrown counts as a player
        // failure and gets the general playback message.
        serverFailure = std::current_exception();
        offline = e.status == 0;
    } catch (...) {
        playerFailed = true;
    }
    if (!self)
        co_return;
    if (playerFailed) {
        setState(AudioCardState::idle);
        showToast(this, trWeb(QStringLiteral("listening_audio_play_error")), true);
        co_return;
    }
    if (offline) {
        // The server cannot be reached: a downloaded exam brings its recording along.
        if (const auto file = OfflineExams::instance().audioFileFor(m_listeningId)) {
            // An exception from the local file is swallowed, so the user sees the original
            // connection error and not a second one about the file.
            bool played = false;
            try {
                m_seekingAllowed = true;
                ensurePlayer();
                QPointer<AudioPlayer> player(m_player);
                const QString path = *file;
                co_await player->playSource(path);
                played = true;
            } catch (...) { }
            if (!self)
                co_return;
            if (played) {
                setState(AudioCardState::playing);
                co_return;
            }
        }
    }
    // Reached after a server error, when no download exists, or when the download did not play;
    // serverFailure is set in each of these cases.
    setState(AudioCardState::idle);
    showExamError(this, serverFailure);
}

// Does not test the lock, which lets setLocked() stop a recording on a card it has just locked.
QCoro::Task<void> ListeningAudioCard::togglePause()
{
    if (!m_player)
        co_return;
    QPointer<ListeningAudioCard> self(this);
    QPointer<AudioPlayer> player(m_player);
    bool failed = false;
    try {
        // Idle and loading match neither branch and change nothing. The state moves only after the
        // player call returned, so a failure leaves it as it was and adds just the message.
        if (m_state == AudioCardState::playing) {
            co_await player->pause();
            if (self)
                setState(AudioCardState::paused);
        } else if (m_state == AudioCardState::paused) {
            co_await player->play();
            if (self)
                setState(AudioCardState::playing);
        }
    } catch (...) {
        failed = true;
    }
    if (failed && self)
        showToast(this, trWeb(QStringLiteral("listening_audio_play_error")), true);
}

QCoro::Task<void> ListeningAudioCard::unlockSeeking()
{
    if (m_locked || m_busy)
        co_return;
    QPointer<ListeningAudioCard> self(this);
    // m_busy blocks a second request and, through refresh(), shows the button as loading.
    m_busy = true;
    refresh();
    std::exception_ptr failure;
    try {
        co_await ApiClient::instance().post(QStringLiteral("listening_unlock_navigate"), listeningBody(m_listeningId));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // Cleared before the outcome is examined, so the button stops loading after a failure as well
    // as after a success.
    m_busy = false;
    if (failure) {
        refresh();
        showExamError(this, failure);
        co_return;
    }
    // Seeking is allowed only after the request went through. refresh() then replaces the unlock
    // button with the active label and shows the slider if a duration is known.
    m_seekingAllowed = true;
    refresh();
    showToast(this, trWeb(QStringLiteral("listening_navigate_unlocked_toast")));
}

// Before the first start there is no player to move. No member is used after the await, so the
// card itself needs no guard here.
QCoro::Task<void> ListeningAudioCard::seek(qint64 positionMs)
{
    if (!m_player)
        co_return;
    QPointer<AudioPlayer> player(m_player);
    try {
        co_await player->seek(positionMs);
    } catch (...) { }
}

// ---------------------------------------------------------------- ListeningTranscript

ListeningTranscript::ListeningTranscript(qint64 listeningId, bool locked, QWidget *parent)
    : QWidget(parent)
    , m_listeningId(listeningId)
    , m_locked(locked)
{
    setObjectName(QStringLiteral("listeningTranscript"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_button = new AppButton(
        trWeb(QStringLiteral("listening_show_transcript_btn")), [this] { auto run = reveal(); }, BtnKind::ghost);
    m_button->setObjectName(QStringLiteral("listeningTranscriptButton"));
    m_button->setIconName(QStringLiteral("lightbulb"));
    m_button->setSmall(true);
    m_layout->addWidget(m_button, 0, Qt::AlignLeading);
    refresh();
}

// Only stores the flag: the button stays as it is, and reveal() answers a press on a locked
// transcript with a message.
void ListeningTranscript::setLocked(bool locked)
{
    m_locked = locked;
}

// Reads back every label inside the box, so a further label added to that card would appear in
// this list too.
QStringList ListeningTranscript::shownTexts() const
{
    QStringList out;
    if (!m_box)
        return out;
    for (QLabel *l : m_box->findChildren<QLabel *>())
        out << l->text();
    return out;
}

void ListeningTranscript::refresh()
{
    m_button->setLoading(m_busy);
    m_button->setVisible(!m_transcript);
    // The box is built on the first refresh that finds a transcript; testing m_box keeps later
    // refreshes from adding a second card.
    if (m_transcript && !m_box) {
        const Palette &pal = appPalette();
        auto *content = new QWidget;
        auto *col = new QVBoxLayout(content);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(0);
        QLabel *german = kit::label(asText(m_transcript->value(QStringLiteral("transcript_de"))), 14, 400, pal.text);
        german->setObjectName(QStringLiteral("transcriptDe"));
        german->setWordWrap(true);
        // Keeps the German text left to right when the interface runs right to left.
        german->setLayoutDirection(Qt::LeftToRight);
        german->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignTop);
        german->setTextInteractionFlags(Qt::TextSelectableByMouse);
        col->addWidget(german);
        const QString persian = asText(m_transcript->value(QStringLiteral("transcript_fa")));
        // A translation made up only of spaces counts as missing, so neither the gap nor an empty
        // label is added.
        if (!persian.trimmed().isEmpty()) {
            col->addSpacing(10);
            QLabel *fa = kit::label(persian, 14, 500, examHintColor());
            fa->setObjectName(QStringLiteral("transcriptFa"));
            fa->setWordWrap(true);
            fa->setLayoutDirection(Qt::RightToLeft);
            // Qt mirrors AlignRight to the left edge in a right-to-left widget; AlignAbsolute
            // keeps the text on the right.
            fa->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignTop);
            col->addWidget(fa);
        }
        auto *box = new AppCard(content, QMargins(14, 12, 14, 12), 12);
        box->setObjectName(QStringLiteral("listeningTranscriptBox"));
        box->setColor(pal.surfaceAlt);
        box->setBorderColor(pal.border);
        m_box = box;
        m_layout->addWidget(box);
    }
    Q_EMIT changed();
}

QCoro::Task<void> ListeningTranscript::reveal()
{
    // One request at a time, and none once a transcript is there. A failed request leaves
    // m_transcript empty, so the button can be pressed again.
    if (m_busy || m_transcript)
        co_return;
    if (m_locked) {
        showToast(this, trWeb(QStringLiteral("listening_transcript_locked_toast")), true);
        co_return;
    }
    QPointer<ListeningTranscript> self(this);
    m_busy = true;
    refresh();
    std::exception_ptr failure;
    QJsonValue answer;
    try {
        answer = co_await ApiClient::instance().post(
            QStringLiteral("listening_reveal_transcript"), listeningBody(m_listeningId));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    m_busy = false;
    if (failure) {
        refresh();
        showExamError(this, failure);
        co_return;
    }
    // The assignment fills the optional whatever the reply held, and that is what makes refresh()
    // hide the button and build the box.
    m_transcript = asJsonMapOrEmpty(answer);
    refresh();
}
