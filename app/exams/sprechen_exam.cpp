/*
 * Runs a speaking exam on one page: a card per task, each with a recorder that captures, replays,
 * sends or queues one audio answer. SprechenExamView holds the attempt and gives its id, owner and
 * offline key to the recorders it puts into the cards' slots. A recorder moves from idle through
 * recording and recorded to uploading, then reports back through a callback, and the view swaps it
 * for a submitted mark. Without a connection the file moves to the Outbox folder and is queued
 * there under the offline key, so a real attempt id can be adopted later. Coroutines and callbacks
 * hold guarded pointers, because the page can close while they wait.
 */
#include "exams/sprechen_exam.h"

#include "core/recording_take.h"

#include "api/api_error.h"
#include "api/api_uploads.h"
#include "state/outbox.h"
#include "core/clock.h"
#include "core/platform/audio_recorder.h"
#include "core/ui_language_state.h"
#include "exams/exam_audio.h"
#include "ui/learning/quiz_controls/exam_controls.h"
#include "exams/exam_page_parts.h"
#include "exams/exam_start_card.h"
#include "exams/exam_submission.h"
#include "ui/values/exam_text.h"
#include "ui/values/localized_field.h"
#include "core/recording_files.h"
#include "exams/submission_histories.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/navigator.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QScrollArea>
#include <QUuid>
#include <QVBoxLayout>

namespace {

const QColor kSpeakingColor(0x8B, 0x5C, 0xF6);


// Swallows every error on purpose: the recorder's destructor calls this, and an exception leaving
// a destructor would end the program. An absent path is a no-op, so callers need not test for one.
void deleteQuietly(const std::optional<QString> &path)
{
    if (!path)
        return;
    try {
        deleteFileSync(*path);
    } catch (...) {
    }
}

// The color argument sets only the text; background and border keep the speaking tint, so partner
// lines and guided points look alike apart from their letters.
QWidget *speechBubble(const QString &text, const QColor &color)
{
    QLabel *label = examPlainLabel(text, 13.5, 700, color);
    auto *card = new AppCard(label, QMargins(12, 8, 12, 8), 12);
    card->setColor(kit::blend(kit::alpha(kSpeakingColor, 0.07), appPalette().surface));
    card->setBorderColor(kit::alpha(kSpeakingColor, 0.20));
    return card;
}

} // namespace

// ---------------------------------------------------------------- SprechenRecorder

SprechenRecorder::SprechenRecorder(qint64 attemptId, qint64 taskId, std::optional<int> timeLimit,
    OnSubmitted onSubmitted, qint64 examId, QWidget *parent)
    : QWidget(parent)
    , m_attemptId(attemptId)
    , m_taskId(taskId)
    , m_timeLimit(timeLimit && *timeLimit > 0 ? timeLimit : std::nullopt)
    , m_onSubmitted(std::move(onSubmitted))
    , m_examId(examId)
    , m_take(new RecordingTake(this))
{
    setObjectName(QStringLiteral("sprechenRecorder"));
    // The limit is enforced here, on the tick that reaches it: with a limit of 60 the tick
    // reporting 60 stops the take. The initialiser list has already turned a limit of zero or less
    // into none; otherwise the first tick would end the recording. The result of stop() is not
    // awaited, since stop() handles its own failures and refuses a second call.
    connect(m_take, &RecordingTake::ticked, this, [this](int elapsed) {
        m_elapsed = elapsed;
        if (m_time)
            m_time->setText(timeText());
        Q_EMIT changed();
        if (m_timeLimit && m_elapsed >= *m_timeLimit)
            auto run = stop();
    });
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

// While the state is uploading the file is left alone, because send() still holds its path and
// deletes it once the upload returns.
SprechenRecorder::~SprechenRecorder()
{
    // A running recording is cancelled by the take; a finished one is of no further use unsent.
    if (m_state == RecorderState::recorded)
        deleteQuietly(m_path);
}

const QTimer &SprechenRecorder::ticker() const { return m_take->ticker(); }

// The key is empty for an attempt opened online. The owner is kept in both cases, so a recording
// queued later is filed under the account that opened the attempt and not under whoever is current
// by then.
void SprechenRecorder::setOfflineAttempt(const QString &key, const QString &owner)
{
    m_offlineKey = key;
    m_owner = owner;
}

// Digits are localized last, over the joined text, so the elapsed time and the limit are written
// in the same digits.
QString SprechenRecorder::timeText() const
{
    QString text = formatMinSec(m_elapsed);
    if (m_timeLimit)
        text += QStringLiteral(" / ") + formatMinSec(*m_timeLimit);
    return localizeDigits(text);
}

// The order matters: rebuild() picks the face from m_state, and changed() goes out last so that
// listeners already find the new buttons. Values the new face shows, such as m_path and m_elapsed,
// must be set before this call.
void SprechenRecorder::setState(RecorderState state)
{
    m_state = state;
    rebuild();
    Q_EMIT changed();
}

// The state stays idle until the take has really started, so isBusy() is what turns away a second
// tap during the wait. A denied microphone and any other failed start both leave the recorder
// idle, with different messages.
QCoro::Task<void> SprechenRecorder::start()
{
    if (m_state != RecorderState::idle || m_take->isBusy())
        co_return;
    // The recorder may be destroyed while the coroutine waits. Every member access after a
    // co_await therefore has to come after a check of this pointer.
    QPointer<SprechenRecorder> self(this);
    const RecordingTake::StartResult result = co_await m_take->start(QStringLiteral("sprechen_%1_").arg(m_taskId));
    if (!self)
        co_return;
    if (result.outcome == RecordingTake::Start::denied) {
        showToast(this, examText(QStringLiteral("exam_mic_denied")), true);
        co_return;
    }
    if (result.outcome != RecordingTake::Start::started) {
        showToast(this, examText(QStringLiteral("exam_rec_error")), true);
        co_return;
    }
    // Reset before the state changes, since the recording face reads the elapsed time while it is
    // being built and would otherwise show the previous take's.
    m_elapsed = 0;
    setState(RecorderState::recording);
}

void SprechenRecorder::tick()
{
    if (m_state == RecorderState::recording)
        m_take->tick();
}

QCoro::Task<void> SprechenRecorder::stop()
{
    // One stop at a time: the limit and the button may both ask for it.
    if (m_state != RecorderState::recording || m_take->isBusy())
        co_return;
    QPointer<SprechenRecorder> self(this);
    std::optional<QString> path;
    bool failed = false;
    // The failure is only noted here and dealt with after the self check, because the recorder may
    // no longer exist when the exception arrives.
    try {
        path = co_await m_take->stop();
    } catch (...) {
        failed = true;
    }
    // Closed meanwhile: the take went with the recorder and removed the file.
    if (!self)
        co_return;
    // The finished file is this recorder's from here: it is sent, queued or deleted below.
    path = m_take->release();
    // Without a usable file there is nothing to replay or send, so the recorder returns to idle.
    // The toast appears only after an exception; a missing or empty path ends the recording
    // silently.
    if (failed || !path || path->isEmpty()) {
        m_path.reset();
        setState(RecorderState::idle);
        if (failed)
            showToast(this, examText(QStringLiteral("exam_rec_error")), true);
        co_return;
    }
    // Set before the state, because the recorded face hands this path to its listen button.
    m_path = path;
    setState(RecorderState::recorded);
}

// Discards the finished take for good. Any state but recorded is refused, so a file that is being
// uploaded cannot be deleted from under send().
void SprechenRecorder::again()
{
    if (m_state != RecorderState::recorded)
        return;
    deleteQuietly(m_path);
    m_path.reset();
    m_elapsed = 0;
    setState(RecorderState::idle);
}

// Ends in one of three ways: the server took the file and the owner is told, the file went to the
// offline queue, or the state returns to recorded with the file still in place for another try.
QCoro::Task<void> SprechenRecorder::send()
{
    if (!m_path || m_state != RecorderState::recorded)
        co_return;
    // Leaving the recorded state first is what blocks a second send, as the guard above then fails
    // for a repeated tap.
    setState(RecorderState::uploading);
    // A negative id marks an attempt opened offline, which the server does not know yet, so the
    // upload is not even tried. Once the view has adopted a real id, the same recorder uploads
    // directly.
    if (m_attemptId < 0) {
        co_await queueLater();
        co_return;
    }
    // The path is copied as well as the pointer guarded: if the recorder goes away during the
    // upload, m_path goes with it, but the file still has to be deleted.
    QPointer<SprechenRecorder> self(this);
    const QString path = *m_path;
    const ApiFields fields {
        { QStringLiteral("submission_id"), QString::number(m_attemptId) },
        { QStringLiteral("task_id"), QString::number(m_taskId) },
        { QStringLiteral("transcript"), QString() },
    };
    QJsonObject answer;
    // The exception is stored and not handled in place because C++ does not allow co_await inside
    // a catch block, and the offline case has to await queueLater().
    std::exception_ptr failure;
    bool offline = false;
    try {
        answer = co_await apiUploadMultipart(
            QStringLiteral("sprechen_submit_task"), fields, path, QStringLiteral("audio"), QStringLiteral("sprechen.m4a"));
    } catch (const ApiError &e) {
        offline = e.isOffline();
        failure = std::current_exception();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        // The page was left meanwhile: whatever the answer, the recording is not kept.
        deleteQuietly(path);
        co_return;
    }
    // The path is cleared before the callback, which normally replaces this recorder in its card.
    // The state stays uploading, as no further use of this recorder is expected. Only a literal
    // true in all_done counts as finished; a missing value or a number gives false.
    if (!failure) {
        deleteQuietly(m_path);
        m_path.reset();
        if (m_onSubmitted)
            m_onSubmitted(answer.value(QStringLiteral("all_done")) == QJsonValue(true));
        co_return;
    }
    // Losing the connection is not reported as an error: the recording takes the same path as one
    // made in an offline attempt, still with the known attempt id if there is one.
    if (offline) {
        co_await queueLater();
        co_return;
    }
    // Any other failure keeps the file and brings back the listen, again and send buttons, so the
    // user can retry without speaking again.
    setState(RecorderState::recorded);
    showExamError(this, failure);
}

// Moves the recording into the Outbox folder and queues an upload step for it. Returns true only
// if the item reached the disk; the file then belongs to the queue and the recorder forgets it.
QCoro::Task<bool> SprechenRecorder::queueLater()
{
    if (!m_path) {
        co_return false;
    }
    QPointer<SprechenRecorder> self(this);
    const QString from = *m_path;
    const QString dir = Outbox::audioDir();
    // Task id and current milliseconds make the name distinct: task 12 at 1700000000000 becomes
    // sprechen_12_1700000000000.m4a. This lets several recordings wait in the same folder.
    const QString to = QStringLiteral("%1/sprechen_%2_%3.m4a").arg(dir).arg(m_taskId).arg(Clock::nowMs());
    Outbox &outbox = Outbox::instance();
    // The folder must already exist, since it is not created here. QFile::rename does not
    // overwrite an existing file but returns false, so an already queued recording cannot be
    // replaced by this one.
    bool moved = QFileInfo(dir).isDir() && QFile::rename(from, to);
    bool stored = false;
    if (moved) {
        // The attempt this recording belongs to: the open one, or the one an earlier recording of
        // this offline attempt opened meanwhile.
        std::optional<qint64> attempt;
        if (m_attemptId > 0)
            attempt = m_attemptId;
        else if (const auto known = outbox.attemptForKey(m_owner.isEmpty() ? outbox.currentOwner() : m_owner, m_offlineKey))
            attempt = *known;
        // The step names the file at its new place, so it is built only after the move succeeded.
        // The attempt is not written into these fields; it goes to examOutboxItem as an argument
        // of its own.
        const QJsonArray steps { QJsonObject {
            { QStringLiteral("upload"), true },
            { QStringLiteral("endpoint"), QStringLiteral("sprechen_submit_task") },
            { QStringLiteral("file"), to },
            { QStringLiteral("field"), QStringLiteral("audio") },
            { QStringLiteral("fields"),
                QJsonObject { { QStringLiteral("submission_id"), QStringLiteral("0") },
                    { QStringLiteral("task_id"), QString::number(m_taskId) },
                    { QStringLiteral("transcript"), QString() } } },
        } };
        std::optional<QJsonObject> payBody;
        std::optional<QString> payEndpoint;
        // Only an item without a known attempt carries the request that opens one, with the same
        // endpoint and topic_id the start card uses. With a known attempt both stay empty, so no
        // second one is asked for.
        if (!attempt) {
            payBody = QJsonObject { { QStringLiteral("topic_id"), m_examId } };
            payEndpoint = QStringLiteral("sprechen_pay");
        }
        // Empty owner and key are passed as absent values and not as empty strings, so an attempt
        // opened online is not tied to a blank key.
        const QJsonObject item = examOutboxItem(m_examId, QStringLiteral("sprechen"), steps, payBody, payEndpoint,
            attempt, m_owner.isEmpty() ? std::nullopt : std::optional(m_owner),
            m_offlineKey.isEmpty() ? std::nullopt : std::optional(m_offlineKey));
        const Outbox::Added added = outbox.addWithUid(item);
        stored = added.stored;
        if (!stored) {
            // Not on disk: take it back and keep the recording here, so nothing is said to be saved
            // that a restart would lose.
            outbox.removeOwn(added.uid);
            QFile::rename(to, from);
        }
    }
    if (!self) {
        if (!stored)
            deleteQuietly(moved ? to : from);
        co_return stored;
    }
    // Follows the file to wherever it really is: if moving it back failed and it still lies in the
    // Outbox folder, m_path points there, so listening and sending again keep working.
    if (!stored) {
        if (!QFileInfo::exists(from) && QFileInfo::exists(to))
            m_path = to;
        setState(RecorderState::recorded);
        showToast(this, examText(QStringLiteral("exam_rec_error")), true);
        co_return false;
    }
    // Forgotten before anything else happens, because the queued item now needs the file and
    // again() or the destructor would delete whatever m_path names. The callback gets false, since
    // only a server answer can say that all tasks are done.
    m_path.reset();
    showToast(this, examSavedOfflineToast());
    if (m_onSubmitted)
        m_onSubmitted(false);
    co_return true;
}

// Builds the controls for the current state from scratch; nothing in the old face is reused, so
// all lasting data has to live in the recorder's members.
void SprechenRecorder::rebuild()
{
    // The old face often holds the very button whose click led here, as with send and again.
    // deleteLater() lets that click handler return before the button is destroyed.
    if (m_face) {
        m_layout->removeWidget(m_face);
        m_face->hide();
        m_face->setParent(nullptr);
        m_face->deleteLater();
    }
    // These point into the face just dropped. The tick handler writes to m_time whenever it is
    // set, and only the recording face sets it again.
    m_time = nullptr;
    m_primary = nullptr;
    m_againButton = nullptr;
    const Palette &pal = appPalette();
    m_face = new QWidget;
    auto *col = new QVBoxLayout(m_face);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    QPointer<SprechenRecorder> self(this);
    switch (m_state) {
    case RecorderState::idle: {
        m_primary = new AppButton(examText(QStringLiteral("exam_rec_start")), [self] {
            if (self)
                auto run = self->start();
        });
        m_primary->setObjectName(QStringLiteral("recStart"));
        m_primary->setIconName(QStringLiteral("mic")).setExpand(true);
        col->addWidget(m_primary);
        break;
    }
    case RecorderState::recording: {
        auto *row = new QHBoxLayout;
        row->setSpacing(8);
        auto *dot = new QWidget;
        dot->setFixedSize(12, 12);
        dot->setStyleSheet(QStringLiteral("background:%1;border-radius:6px;").arg(pal.wrong.name()));
        row->addWidget(dot, 0, Qt::AlignVCenter);
        m_time = kit::label(timeText(), 22, 900, pal.wrong);
        m_time->setObjectName(QStringLiteral("recTime"));
        // Keeps elapsed time before limit even when the interface runs right to left.
        m_time->setLayoutDirection(Qt::LeftToRight);
        row->addWidget(m_time);
        row->addStretch(1);
        col->addLayout(row);
        col->addWidget(examPlainLabel(examText(QStringLiteral("exam_rec_running")), 12.5, 500, pal.textMuted));
        m_primary = new AppButton(
            examText(QStringLiteral("exam_rec_stop")),
            [self] {
                if (self)
                    auto run = self->stop();
            },
            BtnKind::danger);
        m_primary->setObjectName(QStringLiteral("recStop"));
        m_primary->setIconName(QStringLiteral("stop")).setExpand(true);
        col->addWidget(m_primary);
        break;
    }
    case RecorderState::recorded:
    // Both states share one face so the layout does not jump when sending starts.
    case RecorderState::uploading: {
        const bool uploading = m_state == RecorderState::uploading;
        col->addWidget(new ExamAudioButton(QString(), m_path, examText(QStringLiteral("exam_rec_listen"))), 0,
            Qt::AlignLeading);
        auto *row = new QHBoxLayout;
        row->setSpacing(8);
        // Stays empty during an upload, which leaves the again button without an action. The send
        // button keeps its handler but shows as loading, and send() itself refuses to run in this
        // state.
        std::function<void()> onAgain;
        if (!uploading)
            onAgain = [self] {
                if (self)
                    self->again();
            };
        m_againButton = new AppButton(examText(QStringLiteral("exam_rec_again")), onAgain, BtnKind::secondary);
        m_againButton->setObjectName(QStringLiteral("recAgain"));
        m_againButton->setIconName(QStringLiteral("restart_alt")).setExpand(true);
        m_primary = new AppButton(examText(QStringLiteral("exam_rec_send")), [self] {
            if (self)
                auto run = self->send();
        });
        m_primary->setObjectName(QStringLiteral("recSend"));
        m_primary->setIconName(QStringLiteral("send")).setExpand(true);
        m_primary->setLoading(uploading);
        row->addWidget(m_againButton, 1);
        row->addWidget(m_primary, 1);
        col->addLayout(row);
        break;
    }
    }
    m_layout->addWidget(m_face);
    m_face->show();
}

// ---------------------------------------------------------------- SprechenTaskCard

QString SprechenTaskCard::instruction(const QString &taskType)
{
    // The texts are German whatever the interface language, as they belong to the exam. An unknown
    // type gives an empty string. The same five type names select the content in rebuildContent(),
    // so a new type has to be added in both places.
    if (taskType == QLatin1String("topics_choice"))
        return QStringLiteral("Wählen Sie Themen und sprechen Sie ein paar Sätze zu jedem.");
    if (taskType == QLatin1String("picture_choice"))
        return QStringLiteral("Wählen Sie ein Bild und beschreiben Sie es.");
    if (taskType == QLatin1String("roleplay"))
        return QStringLiteral("Spielen Sie die Situation mit Ihrer Gesprächspartnerin/Ihrem Gesprächspartner.");
    if (taskType == QLatin1String("guided_points"))
        return QStringLiteral("Sprechen Sie über die Punkte unten.");
    if (taskType == QLatin1String("reading_summary"))
        return QStringLiteral("Lesen Sie den Text und sprechen Sie eine kurze Zusammenfassung.");
    return QString();
}

SprechenTaskCard::SprechenTaskCard(QJsonObject task, bool locked, QWidget *slot, QWidget *parent)
    : QWidget(parent)
    , m_task(std::move(task))
    , m_taskId(asInt(m_task.value(QStringLiteral("id"))))
    , m_locked(locked)
{
    setObjectName(QStringLiteral("sprechenTaskCard"));
    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    const QString type = asText(m_task.value(QStringLiteral("task_type")));
    col->addWidget(new TaskHeading(int(asInt(m_task.value(QStringLiteral("task_number")))),
        asText(m_task.value(QStringLiteral("title_de"))), instruction(type), kSpeakingColor));
    col->addWidget(hint(QStringLiteral("task"), examFlag(m_task.value(QStringLiteral("has_task_hint")))), 0,
        Qt::AlignLeading);
    // Content and slot have separate hosts so that choosing a topic, picture or scenario can
    // rebuild the content while the recorder below, with its unsent recording, stays untouched.
    // Both hosts must exist before rebuildContent() and setSlot() run.
    m_contentHost = new QVBoxLayout;
    m_contentHost->setContentsMargins(0, 0, 0, 0);
    col->addLayout(m_contentHost);
    m_slotHost = new QVBoxLayout;
    m_slotHost->setContentsMargins(0, 4, 0, 0);
    col->addLayout(m_slotHost);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(new AppCard(inner, QMargins(16, 16, 16, 16), 18));
    rebuildContent();
    setSlot(slot);
}

// Takes over the widget and disposes of the old one; null just empties the slot. Deletion is
// deferred because the call can come from inside the old slot: a recorder's send() reports
// success, the view answers with setSlot(), and send() still has to return.
void SprechenTaskCard::setSlot(QWidget *slot)
{
    if (m_slot) {
        m_slotHost->removeWidget(m_slot);
        m_slot->hide();
        m_slot->setParent(nullptr);
        m_slot->deleteLater();
    }
    m_slot = slot;
    if (m_slot) {
        m_slotHost->addWidget(m_slot);
        m_slot->show();
    }
}

// The path addresses one hint inside the task, with list positions counted from zero, as in
// topics[0].hint_fa. The label is created even when no hint is present; that fact is passed along
// in the flag.
QWidget *SprechenTaskCard::hint(const QString &path, bool present) const
{
    return new TaskHintLabel(QStringLiteral("sprechen"), m_taskId, path, present, m_locked);
}

// Clamps the stored choice to the list: with 3 scenarios a stored 5 gives 2. An empty list gives
// -1, which must not be used as an index.
int SprechenTaskCard::shownScenario() const
{
    const int n = int(asMapItems(asJsonMapOrEmpty(m_task.value(QStringLiteral("content"))).value(QStringLiteral("scenarios"))).size());
    if (n == 0)
        return -1;
    return qBound(0, m_scenario, n - 1);
}

// With choose_count 2 and topics 0 and 3 picked, tapping 1 changes nothing, while tapping 0 frees
// a place. A missing or zero count lets nothing be picked. The selection lives only in this card
// and is not part of what the recorder sends.
void SprechenTaskCard::toggleTopic(int index)
{
    if (m_locked)
        return;
    const QJsonObject content = asJsonMapOrEmpty(m_task.value(QStringLiteral("content")));
    if (m_selected.contains(index))
        m_selected.remove(index);
    else if (m_selected.size() < asInt(content.value(QStringLiteral("choose_count"))))
        m_selected.insert(index);
    else
        return;
    rebuildContent();
}

// Replaces the whole selection, so one picture at most is chosen and tapping the chosen one again
// leaves it chosen.
void SprechenTaskCard::selectPicture(int index)
{
    if (m_locked)
        return;
    m_selected = { index };
    rebuildContent();
}

// Unlike topics and pictures this works on a locked card too, because it only switches which
// scenario is shown.
void SprechenTaskCard::selectScenario(int index)
{
    m_scenario = index;
    rebuildContent();
}

void SprechenTaskCard::rebuildContent()
{
    // Reached from the tap handler of a tile inside this content, so the old widget is detached
    // now but deleted later.
    if (m_content) {
        m_contentHost->removeWidget(m_content);
        m_content->hide();
        m_content->setParent(nullptr);
        m_content->deleteLater();
    }
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    const QJsonObject content = asJsonMapOrEmpty(m_task.value(QStringLiteral("content")));
    const QString type = asText(m_task.value(QStringLiteral("task_type")));
    if (type == QLatin1String("topics_choice"))
        addTopics(col, content);
    else if (type == QLatin1String("picture_choice"))
        addPictures(col, content);
    else if (type == QLatin1String("roleplay"))
        addRoleplay(col, content);
    else if (type == QLatin1String("guided_points"))
        addGuidedPoints(col, content);
    else if (type == QLatin1String("reading_summary"))
        addReadingSummary(col, content);
    // The German content is laid out left to right even in a right-to-left interface. A task type
    // not listed above leaves this block empty.
    m_content = new LtrBlock(body);
    m_contentHost->addWidget(m_content);
    m_content->show();
}

void SprechenTaskCard::addTopics(QVBoxLayout *col, const QJsonObject &content)
{
    const Palette &pal = appPalette();
    const QList<QJsonObject> topics = asMapItems(content.value(QStringLiteral("topics")));
    col->addWidget(examPlainLabel(QStringLiteral("Wählen Sie %1 von %2 Themen.")
                                      .arg(asInt(content.value(QStringLiteral("choose_count"))))
                                      .arg(topics.size()),
        13.5, 600, pal.textSecondary));
    for (int i = 0; i < topics.size(); ++i) {
        // A locked card gives its tiles an empty handler, so they show the texts without reacting.
        // toggleTopic() and selectPicture() check the lock again for calls from elsewhere.
        std::function<void()> tap;
        if (!m_locked)
            tap = [this, i] { toggleTopic(i); };
        auto *tile = new AnswerTile(asText(topics[i].value(QStringLiteral("topic_de"))),
            m_selected.contains(i) ? AnswerTileState::picked : AnswerTileState::none, tap, true);
        tile->setObjectName(QStringLiteral("sprechenTopic"));
        col->addWidget(tile);
        col->addWidget(hint(QStringLiteral("topics[%1].hint_fa").arg(i), examFlag(topics[i].value(QStringLiteral("hint_fa")))));
    }
}

void SprechenTaskCard::addPictures(QVBoxLayout *col, const QJsonObject &content)
{
    const Palette &pal = appPalette();
    col->addWidget(examPlainLabel(QStringLiteral("Sprechen Sie über das Bild:"), 13.5, 800, pal.text));
    for (const QString &q : examTextList(content.value(QStringLiteral("guiding_questions"))))
        col->addWidget(examPlainLabel(QStringLiteral("• ") + q, 13.5, 500, pal.textSecondary));
    const QList<QJsonObject> pictures = asMapItems(content.value(QStringLiteral("pictures")));
    for (int i = 0; i < pictures.size(); ++i) {
        std::function<void()> tap;
        if (!m_locked)
            tap = [this, i] { selectPicture(i); };
        auto *tile = new AnswerTile(asText(pictures[i].value(QStringLiteral("key"))) + QStringLiteral("  ")
                + asText(pictures[i].value(QStringLiteral("scene_de"))),
            m_selected.contains(i) ? AnswerTileState::picked : AnswerTileState::none, tap, true);
        tile->setObjectName(QStringLiteral("sprechenPicture"));
        col->addWidget(tile);
        col->addWidget(hint(QStringLiteral("pictures[%1].hint_fa").arg(i), examFlag(pictures[i].value(QStringLiteral("hint_fa")))));
    }
}

void SprechenTaskCard::addRoleplay(QVBoxLayout *col, const QJsonObject &content)
{
    const Palette &pal = appPalette();
    const QList<QJsonObject> scenarios = asMapItems(content.value(QStringLiteral("scenarios")));
    if (scenarios.isEmpty())
        return;
    // The early return above guarantees at least one scenario, so the index is in range here.
    const int s = shownScenario();
    auto *pills = new QWidget;
    auto *flow = new FlowLayout(pills, 8, 8);
    flow->setLeftToRight(true);
    flow->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < scenarios.size(); ++i) {
        auto *tile = new AnswerTile(asText(scenarios[i].value(QStringLiteral("key"))),
            i == s ? AnswerTileState::picked : AnswerTileState::none, [this, i] { selectScenario(i); });
        tile->setObjectName(QStringLiteral("sprechenScenario"));
        flow->addWidget(tile);
    }
    col->addWidget(pills);
    const QJsonObject &scenario = scenarios[s];
    QLabel *situation = examPlainLabel(asText(scenario.value(QStringLiteral("situation_de"))), 14, 800, pal.text);
    situation->setObjectName(QStringLiteral("sprechenSituation"));
    col->addWidget(situation);
    col->addWidget(hint(QStringLiteral("scenarios[%1].hint_fa").arg(s), examFlag(scenario.value(QStringLiteral("hint_fa")))));
    const QStringList lines = examTextList(scenario.value(QStringLiteral("partner_lines_de")));
    if (lines.isEmpty())
        return;
    // Hints are matched to lines by position and the array may be shorter: with 3 lines and 2
    // hints the third line is marked as having none. A value that is not an array gives no hints
    // at all.
    const QJsonArray partnerHints = scenario.value(QStringLiteral("partner_hint_fa")).toArray();
    col->addWidget(examPlainLabel(examText(QStringLiteral("exam_partner_lines")), 12.5, 700, pal.textMuted));
    for (int j = 0; j < lines.size(); ++j) {
        col->addWidget(speechBubble(lines[j], kSpeakingColor));
        col->addWidget(hint(QStringLiteral("scenarios[%1].partner_hint_fa[%2]").arg(s).arg(j),
            j < partnerHints.size() && examFlag(partnerHints.at(j))));
    }
}

void SprechenTaskCard::addGuidedPoints(QVBoxLayout *col, const QJsonObject &content)
{
    const Palette &pal = appPalette();
    col->addWidget(examPlainLabel(asText(content.value(QStringLiteral("scenario_de"))), 13.5, 500, pal.textSecondary));
    col->addWidget(hint(QStringLiteral("scenario_hint_fa"), examFlag(content.value(QStringLiteral("scenario_hint_fa")))));
    const QList<QJsonObject> points = asMapItems(content.value(QStringLiteral("points")));
    for (int j = 0; j < points.size(); ++j) {
        col->addWidget(speechBubble(QStringLiteral("• ") + asText(points[j].value(QStringLiteral("label_de"))), pal.text));
        col->addWidget(hint(QStringLiteral("points[%1].hint_fa").arg(j), examFlag(points[j].value(QStringLiteral("hint_fa")))));
    }
}

// Shows only title and text. The time limit of this task type is read in slotFor(), which passes
// it to the recorder.
void SprechenTaskCard::addReadingSummary(QVBoxLayout *col, const QJsonObject &content)
{
    const Palette &pal = appPalette();
    auto *box = new QWidget;
    auto *boxCol = new QVBoxLayout(box);
    boxCol->setContentsMargins(0, 0, 0, 0);
    boxCol->setSpacing(6);
    boxCol->addWidget(examPlainLabel(asText(content.value(QStringLiteral("reading_title_de"))), 14, 800, kSpeakingColor));
    boxCol->addWidget(examPlainLabel(asText(content.value(QStringLiteral("reading_text_de"))), 13.5, 400, pal.text));
    auto *card = new AppCard(box, QMargins(12, 10, 12, 10), 12);
    card->setColor(pal.surfaceAlt);
    card->setBorderColor(pal.border);
    col->addWidget(card);
}

// ---------------------------------------------------------------- SprechenExamView

SprechenExamView::SprechenExamView(QJsonObject detail, bool fromCache, QWidget *parent)
    : QWidget(parent)
    , m_detail(std::move(detail))
{
    setObjectName(QStringLiteral("sprechenExamView"));
    m_tasks = asMapItems(m_detail.value(QStringLiteral("tasks")));
    // The owner is recorded together with the attempt, so recordings queued later stay with the
    // account that was current when it was taken up.
    m_attemptId = initialAttemptId(m_detail, false, fromCache, QStringLiteral("active_submission_id"));
    if (m_attemptId)
        m_owner = Outbox::instance().currentOwner();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = examScrollColumn(&m_column, QStringLiteral("sprechenScroll"));
    outer->addWidget(m_scroll);
    connect(&Outbox::instance(), &Outbox::attemptKeyResolved, this, &SprechenExamView::adoptAttempt);
    rebuild();
}

qint64 SprechenExamView::examId() const
{
    return asInt(m_detail.value(QStringLiteral("id")));
}

// Gives null for an unknown task, and also for a card whose slot is empty or already holds the
// submitted mark, since the cast only accepts a recorder.
SprechenRecorder *SprechenExamView::recorderFor(qint64 taskId) const
{
    for (SprechenTaskCard *card : m_cards) {
        if (card->taskId() == taskId)
            return qobject_cast<SprechenRecorder *>(card->slot());
    }
    return nullptr;
}

// The rebuild unlocks the cards and creates their recorders, which is why id, owner and key all
// have to be set before it.
void SprechenExamView::setAttemptId(qint64 attemptId)
{
    m_attemptId = attemptId;
    m_owner = Outbox::instance().currentOwner();
    // Each attempt opened offline gets its own key: the Outbox opens it once for all its recordings.
    m_offlineKey = attemptId < 0 ? QUuid::createUuid().toString(QUuid::WithoutBraces) : QString();
    rebuild();
}

// Owner and key must both match, so an attempt opened for another account or another exam page is
// ignored. The recorders are updated in place; a rebuild here would destroy them along with any
// recording not yet sent.
void SprechenExamView::adoptAttempt(const QString &owner, const QString &key, qint64 attemptId)
{
    if (m_offlineKey.isEmpty() || key != m_offlineKey || owner != m_owner || attemptId <= 0)
        return;
    m_attemptId = attemptId;
    for (SprechenTaskCard *card : m_cards) {
        if (auto *rec = qobject_cast<SprechenRecorder *>(card->slot()))
            rec->setAttemptId(attemptId);
    }
}

void SprechenExamView::onTaskSubmitted(qint64 taskId, bool allDone)
{
    // Remembered as well as shown, so that a later rebuild gives this task its mark and not a
    // fresh recorder. A queued recording counts as submitted too, but with allDone false.
    m_submitted.insert(taskId);
    if (allDone) {
        m_done = true;
        rebuild();
        return;
    }
    // Only this task's slot changes: the other recorders keep what they hold.
    for (SprechenTaskCard *card : m_cards) {
        if (card->taskId() == taskId) {
            auto *mark = new TaskSubmittedMark;
            mark->setObjectName(QStringLiteral("taskSubmittedMark"));
            card->setSlot(mark);
        }
    }
}

// Null until an attempt is open, so a card then shows its task without any way to record.
QWidget *SprechenExamView::slotFor(const QJsonObject &task)
{
    if (!m_attemptId)
        return nullptr;
    const qint64 taskId = asInt(task.value(QStringLiteral("id")));
    if (m_submitted.contains(taskId)) {
        auto *mark = new TaskSubmittedMark;
        mark->setObjectName(QStringLiteral("taskSubmittedMark"));
        return mark;
    }
    // Only a reading summary takes a limit from its content; for other task types the field is
    // ignored and the recorder runs until it is stopped by hand.
    std::optional<int> limit;
    const QJsonObject content = asJsonMapOrEmpty(task.value(QStringLiteral("content")));
    if (asText(task.value(QStringLiteral("task_type"))) == QLatin1String("reading_summary")
        && content.contains(QStringLiteral("time_limit_seconds")))
        limit = int(asInt(content.value(QStringLiteral("time_limit_seconds"))));
    QPointer<SprechenExamView> self(this);
    auto *rec = new SprechenRecorder(
        *m_attemptId, taskId, limit,
        [self, taskId](bool allDone) {
            if (self)
                self->onTaskSubmitted(taskId, allDone);
        },
        examId());
    if (!m_offlineKey.isEmpty())
        rec->setOfflineAttempt(m_offlineKey, m_owner);
    else
        rec->setOfflineAttempt(QString(), m_owner);
    return rec;
}

// Creates every card and recorder anew, so a recording that was not sent is lost. It therefore
// runs only at construction, when an attempt opens and when all tasks are done; a single submitted
// task changes just its slot.
void SprechenExamView::rebuild()
{
    examClearLayout(m_column);
    // The list holds plain pointers to cards that the cleared layout no longer shows. It stays
    // empty on the done page, where recorderFor() then finds nothing.
    m_cards.clear();
    const Palette &pal = appPalette();
    if (m_done) {
        auto *inner = new QWidget;
        auto *col = new QVBoxLayout(inner);
        col->setSpacing(10);
        col->addWidget(new IconView(QStringLiteral("celebration"), pal.success, 48), 0, Qt::AlignHCenter);
        QLabel *title = examPlainLabel(textFor(QStringLiteral("w_sprechen_done_title")), 18, 900, pal.text);
        title->setAlignment(Qt::AlignCenter);
        col->addWidget(title);
        QLabel *sub = examPlainLabel(textFor(QStringLiteral("w_sprechen_done_subtitle")), 13.5, 500, pal.textMuted);
        sub->setAlignment(Qt::AlignCenter);
        col->addWidget(sub);
        auto *history = examReplacingButton(
            this, textFor(QStringLiteral("w_sprechen_view_history")), [] { return new SprechenHistoryPage; });
        history->setObjectName(QStringLiteral("sprechenViewHistory"));
        col->addWidget(history, 0, Qt::AlignHCenter);
        AppCard *card = examSuccessCard(inner, QMargins(20, 24, 20, 24));
        card->setObjectName(QStringLiteral("sprechenDoneCard"));
        m_column->addWidget(card);
        m_column->addStretch(1);
        return;
    }
    m_column->addWidget(new PageHeader(localizedField(m_detail, uiLanguageCode()),
        textFor(QStringLiteral("w_sprechen_level_prefix")) + QLatin1Char(' ')
            + asText(m_detail.value(QStringLiteral("level")))));
    // The start card is shown only while no attempt is known. An offline start also ends here,
    // because the negative id it reports counts as an attempt and unlocks the tasks.
    if (!m_attemptId) {
        QPointer<SprechenExamView> self(this);
        m_column->addWidget(new ExamStartCard(
            QStringLiteral("sprechen_pay"), QJsonObject { { QStringLiteral("topic_id"), examId() } },
            [self](qint64 id) {
                if (self)
                    self->setAttemptId(id);
            },
            m_detail.value(QStringLiteral("has_completed_before")) == QJsonValue(true)));
    }
    for (const QJsonObject &task : m_tasks) {
        // Lock and slot depend on the same condition: without an attempt the card is locked and
        // its slot is empty.
        auto *card = new SprechenTaskCard(task, !m_attemptId, slotFor(task));
        m_cards << card;
        m_column->addWidget(card);
    }
    m_column->addStretch(1);
}
