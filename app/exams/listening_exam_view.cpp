/*
 * Runs the listening exam: it keeps answers and scores, draws the tasks and hands them in. The
 * state object owns the data and announces changes by signals; the view listens, refreshes its top
 * area and buttons, and passes fresh copies of the data to the task cards. A tapped tile goes from
 * the card through the view's callback into the state and comes back as a signal that redraws that
 * one card. Handing in posts the tasks one after another and stores each score as it arrives.
 * Without a connection, or for an attempt opened offline, the tasks without a score go to the
 * Outbox under the learner who opened the attempt.
 */
#include "exams/listening_exam_view.h"

#include "api/api_client.h"
#include "api/api_error.h"
#include "state/outbox.h"
#include "state/app_state.h"
#include "state/offline_exams.h"
#include "exams/exam_audio.h"
#include "ui/learning/quiz_controls/exam_controls.h"
#include "exams/exam_start_card.h"
#include "ui/values/exam_text.h"
#include "ui/values/localized_field.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/image_disk_cache.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/navigator.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"
#include "ui/learning/word_views/tappable_text.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>
#include <QVBoxLayout>
#include <exception>

namespace {

const QColor kListeningColour(0x88, 0xCA, 0xEC);

// Makes the key under which an item's answer and result are looked up: the question's id, or the
// text's number in a photo task, in decimal. Number 7 becomes "7". The tiles' object names carry
// it too.
QString listeningItemKey(qint64 n)
{
    return QString::number(n);
}

QList<QJsonObject> listeningQuestionsOf(const QJsonObject &task)
{
    return asMapItems(task.value(QStringLiteral("questions")));
}

// A photo task whose photo_matching is no map counts as one with no photos and no texts.
QJsonObject listeningPhotoMatchingOf(const QJsonObject &task)
{
    return asJsonMapOrEmpty(task.value(QStringLiteral("photo_matching")));
}

// Empties a layout but leaves the layout itself in place for new tiles. Just direct widgets are
// handled, which is enough for the mark and tile slots, as they hold no nested layouts.
void clearListeningLayout(QLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            // Out of the tree at once, so nothing finds the old tile before it goes.
            w->hide();
            w->setParent(nullptr);
            // Deletion has to wait: a tap on a tile leads through the answer signals back to here
            // while that tile's own handler is still on the call stack.
            w->deleteLater();
        }
        // takeAt() hands the item over to the caller, so it is freed here apart from its widget.
        delete item;
    }
}

// The tile rule of the exam pages: without a result the stored answer is picked; with one the
// right value is correct and a wrong choice is marked wrong.
AnswerTileState listeningTileState(const QJsonObject *result, const QJsonValue &right, const QJsonValue &chosen,
    const std::optional<QJsonValue> &answer, const QJsonValue &option)
{
    if (!result)
        return answer && *answer == option ? AnswerTileState::picked : AnswerTileState::none;
    // The right value is tested before the chosen one, so a correct choice shows as correct. With
    // right 2 and chosen 0, tile 2 is correct, tile 0 is wrong and the others stay plain; with
    // both 2, just tile 2 is marked.
    if (right == option)
        return AnswerTileState::correct;
    if (chosen == option)
        return AnswerTileState::wrong;
    return AnswerTileState::none;
}

// Makes the tick or cross beside an item. A result without a boolean is_correct counts as wrong.
QWidget *listeningResultMark(const QJsonObject &result)
{
    const Palette &pal = appPalette();
    const bool right = result.value(QStringLiteral("is_correct")).toBool(false);
    auto *icon = new IconView(
        right ? QStringLiteral("check_circle") : QStringLiteral("cancel"), right ? pal.success : pal.wrong, 20);
    icon->setObjectName(right ? QStringLiteral("resultCorrect") : QStringLiteral("resultWrong"));
    return icon;
}

// Closes the page of the page stack that holds the widget.
void closeListeningPage(QWidget *inside)
{
    // Climbs from the widget until the parent is a page stack; the widget reached then is the page
    // to close. Outside a page stack the loop runs out and nothing happens.
    for (QWidget *w = inside; w; w = w->parentWidget()) {
        if (auto *stack = qobject_cast<PageStack *>(w->parentWidget())) {
            stack->closePage(w);
            return;
        }
    }
}

QNetworkAccessManager &listeningPhotoNetwork()
{
    // One manager serves all photo tiles, so they share its connections. It is created on first
    // use and outlives the tiles.
    static QNetworkAccessManager manager;
    return manager;
}

// A photo of a matching task, 120 × 90, cropped to fill, with its key on a dark badge.
class ListeningPhotoTile : public QWidget {
public:
    ListeningPhotoTile(QString address, QString key, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_address(std::move(address))
        , m_key(std::move(key))
    {
        setFixedSize(120, 90);
        setObjectName(QStringLiteral("listeningPhoto_") + m_key);
        // Starts the fetch when the size and name are set. It may finish at once, for a refused
        // address or a picture already on disk, or later through a signal.
        load();
    }
    bool broken() const { return m_broken; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const Palette &pal = appPalette();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), 10, 10);
        // The clip gives the picture its rounded corners, so it has to be set before the
        // background and the image are drawn.
        p.setClipPath(clip);
        p.fillRect(rect(), pal.surfaceAlt);
        if (!m_image.isNull()) {
            // Scales until both sides cover the tile and centres the rest outside it. A 400 × 200
            // picture becomes 180 × 90 and starts at x = -30, so 30 pixels are cut off on the left
            // and on the right.
            const QSize scaled = m_image.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
            const QRect target(
                (width() - scaled.width()) / 2, (height() - scaled.height()) / 2, scaled.width(), scaled.height());
            p.drawImage(target, m_image);
        } else if (m_broken) {
            // Drawn just when loading has failed. While a picture is still on its way the tile
            // shows the plain surface and the badge.
            kit::paintIcon(p, QRectF(width() / 2.0 - 16, height() / 2.0 - 16, 32, 32), QStringLiteral("broken_image"),
                pal.textMuted);
        }
        // The badge comes last and without the clip, so it lies over the picture and is there in
        // the loading and broken states too.
        p.setClipping(false);
        const QRectF badge(6, 6, 26, 22);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 170));
        p.drawRoundedRect(badge, 6, 6);
        p.setPen(Qt::white);
        p.setFont(kit::font(12, 900));
        p.drawText(badge, Qt::AlignCenter, m_key.toUpper());
    }

private:
    // Ends each way of loading. A null image stands for failure, so callers pass an empty one
    // instead of a separate flag.
    void show(const QImage &image)
    {
        m_image = image;
        m_broken = image.isNull();
        // What the tile shows, for tests and the accessibility tree.
        setProperty("photoState", m_broken ? QStringLiteral("broken") : QStringLiteral("shown"));
        update();
    }
    void load()
    {
        // Pictures come only over http(s).
        const QUrl url(m_address);
        const QString scheme = url.scheme().toLower();
        if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
            show(QImage());
            return;
        }
        // A cached file that cannot be decoded does not end the loading; the code goes on to the
        // two ways below.
        const ImageSource source = cachedImageProvider(m_address);
        if (source.kind == ImageSource::Kind::file) {
            const QImage image(source.file);
            if (!image.isNull()) {
                show(image);
                return;
            }
        }
        if (const std::optional<QString> file = ImageDiskCache::fileFor(m_address)) {
            // The provider started the download into the cache; its end shows the picture.
            const QString path = *file;
            const QString address = m_address;
            // The signal reports downloads for other addresses as well, hence the comparison. With
            // the tile as context object the connection goes away when the tile is destroyed, so
            // the lambda cannot run on a deleted tile.
            connect(&ImageDiskCacheEvents::instance(), &ImageDiskCacheEvents::fetched, this,
                [this, address, path](const QString &done, bool ok) {
                    if (done == address)
                        show(ok ? QImage(path) : QImage());
                });
            return;
        }
        // Reached when the disk cache names no file for the address: the picture is then fetched
        // directly and kept in memory by this tile alone.
        QNetworkRequest request { url };
        ApiClient::prepareRequest(request);
        // In milliseconds: the request is aborted when no data moves for 15 seconds, and the tile
        // then shows as broken.
        request.setTransferTimeout(15000);
        QNetworkReply *reply = listeningPhotoNetwork().get(request);
        // Makes the tile the owner, so closing the page during a download also deletes the reply.
        reply->setParent(this);
        connect(reply, &QNetworkReply::finished, this, [this, reply] {
            reply->deleteLater();
            QImage image;
            // On a network error, or with data that is no readable picture, the image stays null
            // and the tile turns to broken.
            if (reply->error() == QNetworkReply::NoError)
                image.loadFromData(reply->readAll());
            show(image);
        });
    }

    QString m_address;
    QString m_key;
    QImage m_image;
    bool m_broken = false;
};

} // namespace

// ---------------------------------------------------------------- ListeningExamViewState

ListeningExamViewState::ListeningExamViewState(QJsonObject detail, bool review, bool fromCache, QObject *parent)
    : QObject(parent)
    , m_detail(std::move(detail))
    , m_review(review)
{
    // In review the scores and item results are read from the tasks and there is no attempt.
    // Otherwise the attempt named by the detail, if it is accepted, is taken up together with its
    // owner.
    m_tasks = asMapItems(m_detail.value(QStringLiteral("tasks")));
    if (m_review) {
        for (const QJsonObject &task : std::as_const(m_tasks)) {
            const QJsonObject result = asJsonMapOrEmpty(task.value(QStringLiteral("result")));
            // A task without a result gets no entry, so scoreOf() returns nothing for it and its
            // card shows no score line.
            if (result.isEmpty())
                continue;
            const qint64 id = listeningIdOf(task);
            m_scores.insert(id,
                ListeningScore {
                    asInt(result.value(QStringLiteral("correct"))), asInt(result.value(QStringLiteral("total"))) });
            m_details.insert(
                id, parseListeningDetails(result.value(QStringLiteral("details")), listeningIsPhotoTask(task)));
        }
        // Leaves before the attempt is read: with m_attemptId empty, submit() cannot run in
        // review.
        return;
    }
    m_attemptId = initialAttemptId(m_detail, m_review, fromCache);
    if (m_attemptId)
        noteAttemptOwner();
}

qint64 ListeningExamViewState::examId() const
{
    return asInt(m_detail.value(QStringLiteral("id")));
}

// Scores, item results, answers and cards are all matched by this id, so it has to be unique
// within an exam.
qint64 ListeningExamViewState::listeningIdOf(const QJsonObject &task)
{
    return asInt(task.value(QStringLiteral("listening_id")));
}

std::optional<ListeningScore> ListeningExamViewState::scoreOf(qint64 listeningId) const
{
    const auto it = m_scores.constFind(listeningId);
    if (it == m_scores.constEnd())
        return std::nullopt;
    return *it;
}

// Tells whether a score exists for all tasks. In review that is taken as given, even if some tasks
// came without a result.
bool ListeningExamViewState::isGraded() const
{
    if (m_review)
        return true;
    // Without this test the loop below would find nothing missing and an exam with no tasks would
    // count as graded.
    if (m_tasks.isEmpty())
        return false;
    for (const QJsonObject &task : m_tasks)
        if (!m_scores.contains(listeningIdOf(task)))
            return false;
    return true;
}

// Compares counts and not keys: a task with 5 questions is complete once 5 answers are stored, and
// changing an answer keeps its key. A task with no items is complete from the start.
bool ListeningExamViewState::isFullyAnswered(const QJsonObject &task) const
{
    const qsizetype items = listeningIsPhotoTask(task)
        ? asMapItems(listeningPhotoMatchingOf(task).value(QStringLiteral("texts"))).size()
        : listeningQuestionsOf(task).size();
    return answersOf(listeningIdOf(task)).size() >= items;
}

// An exam without tasks passes as answered, since no task is found incomplete.
bool ListeningExamViewState::allAnswered() const
{
    for (const QJsonObject &task : m_tasks)
        if (!isFullyAnswered(task))
            return false;
    return true;
}

// The queued flag needs its own test because queueOffline() clears the attempt. On the attempt
// alone, the start card would come back after a hand-in that is waiting in the Outbox.
bool ListeningExamViewState::showsStartCard() const
{
    return !m_review && !isGraded() && !m_queued && !m_attemptId;
}

// Stays true after a partly failed hand-in, so the remaining tasks can be sent again. An offline
// attempt with a negative id counts as an attempt here too.
bool ListeningExamViewState::showsSubmit() const
{
    return !m_review && !isGraded() && m_attemptId.has_value();
}

// Adds up the scores received so far: 4 of 5 and 3 of 5 give 7 of 10. Without scores the sum keeps
// the defaults of the struct.
ListeningScore ListeningExamViewState::totals() const
{
    ListeningScore sum;
    for (const ListeningScore &s : m_scores) {
        sum.correct += s.correct;
        sum.total += s.total;
    }
    return sum;
}

// Remembers whose attempt this is at the moment it opens. Asking at hand-in would name whoever is
// signed in by then.
void ListeningExamViewState::noteAttemptOwner()
{
    m_owner = Outbox::instance().currentOwner();
}

// Called when the start card has opened an attempt. A negative id means it was opened offline;
// submit() then goes straight to the Outbox.
void ListeningExamViewState::startAttempt(qint64 attemptId)
{
    if (m_review || m_queued)
        return;
    m_attemptId = attemptId;
    // The owner is noted before the signals go out, so whatever reacts to them already finds
    // attempt and owner together.
    noteAttemptOwner();
    // This signal refreshes the task cards; the one after it refreshes the top area and the
    // buttons. Both are needed for the page to follow the new attempt.
    Q_EMIT lockChanged();
    Q_EMIT changed();
}

// Stores a choice, replacing an earlier one for the same item. It is ignored while the exam is
// locked and for a task that already has a score, which can happen when a hand-in stopped halfway.
void ListeningExamViewState::answer(qint64 listeningId, const QString &itemKey, const QJsonValue &value)
{
    if (lockedAll() || m_scores.contains(listeningId))
        return;
    m_answers[listeningId].set(itemKey, value);
    // Naming the task lets the view redraw a single card; the general signal then updates the
    // submit button.
    Q_EMIT taskChanged(listeningId);
    Q_EMIT changed();
}

// Builds the requests still to be made, in task order. With tasks 11, 12 and 13, a score for 11
// and 12 given as sent, just the step for 13 remains. An empty argument equals no id, so it leaves
// out nothing more. A task without answers still gets its step.
QJsonArray ListeningExamViewState::pendingSteps(std::optional<qint64> sent) const
{
    QJsonArray steps;
    for (const QJsonObject &task : m_tasks) {
        const qint64 id = listeningIdOf(task);
        if (m_scores.contains(id) || id == sent)
            continue;
        steps.append(examPostStep(listeningSubmitAction(task), listeningSubmitBody(task, m_answers.value(id))));
    }
    return steps;
}

// Hands in the tasks one at a time and in order, so each reply can be stored before the next
// request. It ends in one of four ways: all scored, stopped at an error with the rest open for
// another try, queued for later, or left because the page or the learner changed.
QCoro::Task<void> ListeningExamViewState::submit()
{
    // A second press during a hand-in, a missing attempt, an exam already queued and a review all
    // end here before any state changes.
    if (m_submitting || !m_attemptId || m_queued || m_review)
        co_return;
    // The state can be destroyed during a wait when the page is closed. After a wait its members
    // may be used only if this pointer is still set.
    QPointer<ListeningExamViewState> self(this);
    m_submitting = true;
    Q_EMIT changed();
    // The server does not know an attempt opened offline, so no request is tried and the whole
    // exam is queued.
    if (*m_attemptId < 0) {
        co_await queueOffline();
        co_return;
    }
    // The loop runs over a copy because its current task is still needed after a wait, when the
    // member list may be gone.
    const QList<QJsonObject> tasks = m_tasks;
    // Identifies the sign-in under which the hand-in began; compared after each reply to notice a
    // change of learner.
    const quint64 generation = readAppState().generation();
    for (const QJsonObject &task : tasks) {
        const qint64 id = listeningIdOf(task);
        // On another try after an error, the tasks that already have a score are not sent a second
        // time.
        if (m_scores.contains(id))
            continue;
        // What is queued should this call find no connection, also once the page is closed.
        const QJsonArray pending = pendingSteps();
        // Exam id, attempt and owner are copied before the wait, since the Outbox call may need
        // them when this object no longer exists.
        const qint64 exam = examId();
        const std::optional<qint64> attempt = m_attemptId;
        const std::optional<QString> owner = m_owner;
        QJsonValue answer;
        std::exception_ptr failure;
        bool offline = false;
        try {
            const QString action = listeningSubmitAction(task);
            const QJsonObject body = listeningSubmitBody(task, m_answers.value(id));
            answer = co_await ApiClient::instance().post(action, body);
        } catch (const ApiError &e) {
            // Status 0 is taken as no connection and leads to the queue. Other statuses are
            // answers from the server and are shown as errors.
            offline = e.status == 0;
            // The failure is kept and dealt with below, because C++ does not allow co_await inside
            // a catch block.
            failure = std::current_exception();
        } catch (...) {
            failure = std::current_exception();
        }
        // Steps queued for the learner who answered them, without this page.
        const auto queueFor = [&](QJsonArray steps) -> QCoro::Task<bool> {
            // Just a positive id is passed on; otherwise the exam is queued without a known
            // attempt. The lambda captures by reference, so its task has to be awaited at once,
            // while the locals of this round still exist.
            std::optional<qint64> known;
            if (attempt && *attempt > 0)
                known = attempt;
            co_return co_await submitExamLater(Outbox::instance(), exam, QStringLiteral("listening"), std::move(steps),
                std::nullopt, std::nullopt, known, owner);
        };
        // Tested before the page and the learner are checked, so the answers are queued even if
        // either has changed. An open page goes through queueOffline(), which also updates what it
        // shows; a closed one falls back on the steps collected before the request.
        if (offline) {
            if (self)
                co_await self->queueOffline();
            else
                co_await queueFor(pending);
            co_return;
        }
        if (!self)
            co_return;
        if (!readAppState().isCurrent(generation)) {
            // Another learner signed in meanwhile: no score of this hand-in shows on the page,
            // and the tasks not sent yet wait in the Outbox for the learner who answered them.
            const QJsonArray rest = failure ? QJsonArray() : pendingSteps(id);
            // The task just accepted has no entry in m_scores in this branch. That is why its id
            // is passed to pendingSteps(), which would otherwise queue it again.
            m_submitting = false;
            Q_EMIT changed();
            // The page was already released from the submitting state, and nothing of it is used
            // after this wait, so it may close in the meantime.
            if (!rest.isEmpty())
                co_await queueFor(rest);
            co_return;
        }
        // Stops at the first error instead of trying the next task. Scores received before stay,
        // and the code after the loop makes the button usable again for the rest.
        if (failure) {
            showExamError(m_screen, failure);
            break;
        }
        const QJsonObject reply = asJsonMapOrEmpty(answer);
        // Score and item results are both stored before the signals, so the card draws its marks
        // and its score line in one pass. After the last task the second signal also finds the
        // exam graded and brings up the score card.
        m_scores.insert(id,
            ListeningScore {
                asInt(reply.value(QStringLiteral("correct"))), asInt(reply.value(QStringLiteral("total"))) });
        m_details.insert(id, parseListeningDetails(reply.value(QStringLiteral("details")), listeningIsPhotoTask(task)));
        Q_EMIT taskChanged(id);
        Q_EMIT changed();
    }
    // Reached after the last task and after an error. The other exits either clear the flag
    // themselves, leave that to queueOffline(), or find the page gone.
    m_submitting = false;
    Q_EMIT changed();
}

// Puts the tasks without a score into the Outbox and locks the page. It is entered both for an
// attempt opened offline and when the connection drops halfway, in which case the tasks already
// scored are left out.
QCoro::Task<void> ListeningExamViewState::queueOffline()
{
    QPointer<ListeningExamViewState> self(this);
    std::optional<qint64> attempt;
    // A negative id is no attempt the server could know, so it is dropped and the hand-in is
    // queued without one.
    if (m_attemptId && *m_attemptId > 0)
        attempt = m_attemptId;
    const qint64 exam = examId();
    // Steps and owner are read before the wait; afterwards the object may be gone.
    const QJsonArray steps = pendingSteps();
    const std::optional<QString> owner = m_owner;
    const bool stored = co_await submitExamLater(
        Outbox::instance(), exam, QStringLiteral("listening"), steps, std::nullopt, std::nullopt, attempt, owner);
    if (!self)
        co_return;
    // Not written to disk, the exam waits in memory for this run only: the page must not say it
    // was saved. It stays locked, so it is not handed in twice.
    m_queueStored = stored;
    if (!stored)
        showToast(m_screen, textFor(QStringLiteral("error_generic")), true);
    m_queued = true;
    // Clearing the attempt hides the submit button, and the queued flag set just before keeps the
    // start card away. Both have to change before the signals, or the page would briefly offer a
    // new start.
    m_attemptId.reset();
    m_submitting = false;
    Q_EMIT lockChanged();
    Q_EMIT changed();
}

// ---------------------------------------------------------------- ListeningTaskCard

ListeningTaskCard::ListeningTaskCard(QJsonObject task, bool lockedAll, bool review, ExamAnswers answers,
    ExamTaskResults details, std::optional<ListeningScore> score, AnswerCallback onAnswer, QWidget *parent)
    : QWidget(parent)
    , m_task(std::move(task))
    , m_lockedAll(lockedAll)
    , m_review(review)
    , m_answers(std::move(answers))
    , m_details(std::move(details))
    , m_score(score)
    , m_onAnswer(std::move(onAnswer))
{
    setObjectName(QStringLiteral("listeningTask_%1").arg(listeningId()));
    const Palette &pal = appPalette();
    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    col->addWidget(new TaskHeading(int(asInt(m_task.value(QStringLiteral("task_number")))), QStringLiteral("Aufgabe"),
        QString(), kListeningColour));
    const QString title = asText(m_task.value(QStringLiteral("title")));
    // A title of nothing but spaces is treated as missing, so no empty line appears under the
    // heading.
    if (!title.trimmed().isEmpty()) {
        QLabel *line = kit::label(title, 13, 500, pal.textMuted);
        line->setWordWrap(true);
        line->setAlignment(Qt::AlignLeft);
        col->addWidget(new LtrBlock(line));
    }
    // In review there is no player, and m_audio stays null; update() tests for that.
    if (!m_review) {
        m_audio = new ListeningAudioCard(
            listeningId(), m_lockedAll, m_task.value(QStringLiteral("navigate_unlocked")).toBool(false));
        col->addWidget(m_audio);
    }
    if (m_task.value(QStringLiteral("has_transcript")).toBool(false)) {
        // The transcript is locked together with the answers during an exam, but in review it is
        // open whatever the lock says.
        m_transcript = new ListeningTranscript(listeningId(), !m_review && m_lockedAll);
        col->addWidget(m_transcript);
    }
    // A fixed place for the questions. The body can be thrown away and rebuilt here while the
    // audio card above it stays and keeps its state.
    m_bodySlot = new QVBoxLayout;
    m_bodySlot->setContentsMargins(0, 0, 0, 0);
    col->addLayout(m_bodySlot);
    m_scoreLabel = kit::label(QString(), 15, 800, pal.text);
    m_scoreLabel->setObjectName(QStringLiteral("listeningTaskScore"));
    col->addWidget(m_scoreLabel);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new AppCard(content, QMargins(16, 16, 16, 16), 18));
    // Has to come after the slot and the score label exist, because building the body ends in
    // refreshItems(), which writes to both the tiles and that label.
    buildBody();
}

qint64 ListeningTaskCard::listeningId() const
{
    return ListeningExamViewState::listeningIdOf(m_task);
}

bool ListeningTaskCard::isPhotoTask() const
{
    return listeningIsPhotoTask(m_task);
}

// Asks isHidden() and not isVisible(): the latter is also false while the window is not yet shown,
// and would then lose a score that is set.
QString ListeningTaskCard::scoreText() const
{
    return m_scoreLabel->isHidden() ? QString() : m_scoreLabel->text();
}

// Takes over new data from the state. A change of the lock rebuilds the whole body, because the
// hint labels receive the lock when they are created; otherwise just the tiles and marks are
// renewed and the prompts stay as they are.
void ListeningTaskCard::update(
    bool lockedAll, const ExamAnswers &answers, const ExamTaskResults &details, std::optional<ListeningScore> score)
{
    // Has to be worked out before the next line overwrites the old value.
    const bool relayout = lockedAll != m_lockedAll;
    m_lockedAll = lockedAll;
    m_answers = answers;
    m_details = details;
    m_score = score;
    if (m_audio)
        m_audio->setLocked(m_lockedAll);
    if (m_transcript)
        m_transcript->setLocked(!m_review && m_lockedAll);
    if (relayout)
        buildBody();
    else
        refreshItems();
}

// Replaces the body with a newly built one and fills it. The builders create the fixed parts and
// record an empty slot pair per item; refreshItems() then puts tiles and marks into those slots.
void ListeningTaskCard::buildBody()
{
    if (m_body) {
        m_bodySlot->removeWidget(m_body);
        m_body->hide();
        m_body->setParent(nullptr);
        m_body->deleteLater();
    }
    // The entries point to layouts that belong to the old body, so they must be gone before the
    // builder adds new ones.
    m_items.clear();
    QWidget *body = isPhotoTask() ? buildPhotoMatching() : buildQuestions();
    // The exam text is German, so the body is wrapped to run left to right even when the interface
    // does not.
    m_body = new LtrBlock(body);
    m_bodySlot->addWidget(m_body);
    refreshItems();
}

// Lays out one prompt, mark slot, tile slot and hint per question. With no questions a dash is
// shown and m_items stays empty, so refreshItems() has nothing to fill.
QWidget *ListeningTaskCard::buildQuestions()
{
    const Palette &pal = appPalette();
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    const QList<QJsonObject> questions = listeningQuestionsOf(m_task);
    if (questions.isEmpty()) {
        col->addWidget(kit::label(QStringLiteral("—"), 14, 500, pal.textMuted));
        return body;
    }
    for (const QJsonObject &q : questions) {
        const qint64 id = asInt(q.value(QStringLiteral("id")));
        ItemSlots item;
        item.key = listeningItemKey(id);
        auto *prompt = new QHBoxLayout;
        prompt->setSpacing(6);
        prompt->addWidget(
            new TappableText(asText(q.value(QStringLiteral("prompt_de"))), kit::font(15, 700), pal.text), 1);
        item.mark = new QVBoxLayout;
        prompt->addLayout(item.mark);
        col->addLayout(prompt);
        item.tiles = new QVBoxLayout;
        item.tiles->setSpacing(6);
        col->addLayout(item.tiles);
        // The hint is passed as locked just for an item that is locked and has no result, so a
        // graded item does not count as locked.
        const bool hasResult = m_details.contains(item.key);
        col->addWidget(new TaskHintLabel(QStringLiteral("listening"), id, QStringLiteral("hint_fa"),
            q.value(QStringLiteral("has_hint")).toBool(false), m_lockedAll && !hasResult));
        col->addSpacing(6);
        // Items are appended in the order of the questions, without skipping any. refreshItems()
        // finds the options of an item by this position, so leaving one out would shift the
        // options of those that follow.
        m_items << item;
    }
    return body;
}

// Shows the photos first and then one row per text, whose tiles are the photo keys. The photos are
// for looking at; the choice is made on the tiles.
QWidget *ListeningTaskCard::buildPhotoMatching()
{
    const Palette &pal = appPalette();
    const QJsonObject matching = listeningPhotoMatchingOf(m_task);
    const QList<QJsonObject> photos = asMapItems(matching.value(QStringLiteral("photos")));
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    // The first photo decides for all of them: if it has an address they become picture tiles, if
    // not, lines with key and text. A list that mixes both kinds is not told apart here.
    if (!photos.isEmpty() && !asText(photos.first().value(QStringLiteral("url"))).isEmpty()) {
        auto *wrap = new QWidget;
        wrap->setObjectName(QStringLiteral("listeningPhotos"));
        auto *flow = new FlowLayout(wrap, 10, 10);
        flow->setLeftToRight(true);
        for (const QJsonObject &photo : photos)
            flow->addWidget(new ListeningPhotoTile(
                mediaUrl(asText(photo.value(QStringLiteral("url")))), asText(photo.value(QStringLiteral("key")))));
        col->addWidget(wrap);
    } else {
        for (const QJsonObject &photo : photos) {
            QLabel *line = kit::label(asText(photo.value(QStringLiteral("key"))).toUpper() + QStringLiteral("  ")
                    + asText(photo.value(QStringLiteral("text"))),
                14, 500, pal.text);
            line->setObjectName(QStringLiteral("listeningPhotoLine"));
            line->setWordWrap(true);
            col->addWidget(line);
        }
    }
    col->addSpacing(4);
    for (const QJsonObject &text : asMapItems(matching.value(QStringLiteral("texts")))) {
        const qint64 number = asInt(text.value(QStringLiteral("number")));
        ItemSlots item;
        item.key = listeningItemKey(number);
        const QString said = asText(text.value(QStringLiteral("text")));
        auto *line = new QHBoxLayout;
        line->setSpacing(6);
        QLabel *label = kit::label(QString::number(number) + QStringLiteral("  ")
                + (said.isEmpty() ? QStringLiteral("Text ") + QString::number(number) : said),
            14, 700, pal.accent);
        label->setWordWrap(true);
        line->addWidget(label, 1);
        item.mark = new QVBoxLayout;
        line->addLayout(item.mark);
        col->addLayout(line);
        item.tiles = new QVBoxLayout;
        col->addLayout(item.tiles);
        col->addSpacing(6);
        // As with questions, the position in m_items has to match the position in the list of
        // texts.
        m_items << item;
    }
    return body;
}

// Rebuilds the marks and answer tiles of all items from the current answers, results and lock. It
// runs after each answer, so tiles hold no state of their own: what is picked follows from
// m_answers alone.
void ListeningTaskCard::refreshItems()
{
    const bool locked = bodyLocked();
    const bool photo = isPhotoTask();
    const QList<QJsonObject> questions = listeningQuestionsOf(m_task);
    const QJsonObject matching = listeningPhotoMatchingOf(m_task);
    const QList<QJsonObject> photos = asMapItems(matching.value(QStringLiteral("photos")));
    const QList<QJsonObject> texts = asMapItems(matching.value(QStringLiteral("texts")));
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        const ItemSlots &item = m_items.at(i);
        // Both slots are emptied first; otherwise each refresh would add another set of tiles and
        // marks.
        clearListeningLayout(item.tiles);
        clearListeningLayout(item.mark);
        const auto found = m_details.constFind(item.key);
        // Points into m_details, which is not changed during the loop. Null means the item has no
        // result yet, and the tiles then show the learner's pick.
        const QJsonObject *result = found != m_details.constEnd() ? &*found : nullptr;
        if (result)
            item.mark->addWidget(listeningResultMark(*result));
        const std::optional<QJsonValue> answer = m_answers.value(item.key);
        const QString key = item.key;
        if (!photo) {
            // An index beyond the list gives an empty object and so no options, not a crash.
            const QJsonArray options = questions.value(i).value(QStringLiteral("options")).toArray();
            const QJsonValue right
                = result ? QJsonValue(asInt(result->value(QStringLiteral("correct_index")), -1)) : QJsonValue();
            const QJsonValue chosen
                = result ? QJsonValue(asInt(result->value(QStringLiteral("chosen")), -1)) : QJsonValue();
            // An option is identified by its index. A result that lacks correct_index or chosen
            // falls back to -1, which equals no index, so no tile is marked for it.
            for (int o = 0; o < options.size(); ++o) {
                const QJsonValue option { qint64(o) };
                // Left empty while locked, so the tile has nothing to call.
                std::function<void()> tap;
                if (!locked)
                    tap = [this, key, o] { m_onAnswer(key, QJsonValue(qint64(o))); };
                const QJsonValue text = options.at(o);
                auto *tile = new AnswerTile(text.isNull() ? QString() : asText(text),
                    listeningTileState(result, right, chosen, answer, option), tap, true);
                tile->setObjectName(QStringLiteral("option_%1_%2").arg(key).arg(o));
                item.tiles->addWidget(tile);
            }
            continue;
        }
        const QJsonObject textItem = texts.value(i);
        QJsonValue right, chosen;
        if (result) {
            // The key in the result has priority. If it is null or absent the text's own
            // correct_key is used, so the right tile can still be marked.
            const QJsonValue own = result->value(QStringLiteral("correct_key"));
            right = QJsonValue(
                asText(own.isNull() || own.isUndefined() ? textItem.value(QStringLiteral("correct_key")) : own));
            chosen = QJsonValue(asText(result->value(QStringLiteral("chosen_key"))));
        }
        auto *wrap = new QWidget;
        auto *flow = new FlowLayout(wrap, 8, 8);
        flow->setLeftToRight(true);
        for (const QJsonObject &p : photos) {
            // Upper case is used for the label alone. The stored answer and the comparison keep
            // the key as delivered: "b" is shown as "B" but handed in as "b".
            const QString photoKey = asText(p.value(QStringLiteral("key")));
            const QJsonValue option(photoKey);
            std::function<void()> tap;
            // Captures copies of the two keys, not the item, because a rebuild clears m_items
            // while an old tile may still be waiting for deletion.
            if (!locked)
                tap = [this, key, photoKey] { m_onAnswer(key, QJsonValue(photoKey)); };
            auto *tile = new AnswerTile(
                photoKey.toUpper(), listeningTileState(result, right, chosen, answer, option), tap, false);
            tile->setObjectName(QStringLiteral("photoKey_%1_%2").arg(key, photoKey));
            flow->addWidget(tile);
        }
        item.tiles->addWidget(wrap);
    }
    // A task without a score hides the line, which also makes scoreText() return an empty string.
    m_scoreLabel->setVisible(m_score.has_value());
    if (m_score)
        m_scoreLabel->setText(
            countOfTotal(m_score->correct, m_score->total));
}

// ---------------------------------------------------------------- ListeningExamView

ListeningExamView::ListeningExamView(QJsonObject detail, bool review, bool fromCache, QWidget *parent)
    : QWidget(parent)
    , m_state(new ListeningExamViewState(std::move(detail), review, fromCache, this))
{
    setObjectName(QStringLiteral("listeningExamView"));
    // Gives the state a widget on which to show errors and the toast of a failed save.
    m_state->setScreen(this);
    const Palette &pal = appPalette();
    const QJsonObject &d = m_state->detail();

    auto *column = new QWidget;
    auto *col = new QVBoxLayout(column);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(14);
    QString subtitle;
    if (review)
        subtitle = trWeb(QStringLiteral("listening_review_level_prefix")) + QLatin1Char(' ')
            + asText(d.value(QStringLiteral("level"))) + QLatin1Char(' ')
            + trWeb(QStringLiteral("listening_review_level_suffix"));
    col->addWidget(new PageHeader(localizedField(d, langName(uiLang())), subtitle));
    // Score card, offline notice and start card come and go here, between the header and the
    // tasks. The layout is made once, so refresh() can add to it without moving the cards.
    m_top = new QVBoxLayout;
    m_top->setContentsMargins(0, 0, 0, 0);
    m_top->setSpacing(14);
    col->addLayout(m_top);

    for (const QJsonObject &task : m_state->tasks()) {
        const qint64 id = ListeningExamViewState::listeningIdOf(task);
        // The card receives copies and a callback that fixes its task id, so it can report an item
        // and a value without knowing the state object.
        auto *card = new ListeningTaskCard(task, m_state->lockedAll(), review, m_state->answersOf(id),
            m_state->detailsOf(id), m_state->scoreOf(id),
            [this, id](const QString &key, const QJsonValue &value) { m_state->answer(id, key, value); });
        m_cards << card;
        col->addWidget(card);
    }

    // Created without an action; refresh() sets one as soon as the exam may be handed in.
    m_submit = new AppButton(trWeb(QStringLiteral("listening_submit_finish_btn")), nullptr, BtnKind::primary);
    m_submit->setObjectName(QStringLiteral("listeningSubmit"));
    m_submit->setIconName(QStringLiteral("send"));
    m_submit->setExpand(true);
    col->addWidget(m_submit);
    // While the tasks go out the button reads so, disabled.
    m_submitting = new AppButton(trWeb(QStringLiteral("listening_submitting")), nullptr, BtnKind::primary);
    m_submitting->setObjectName(QStringLiteral("listeningSubmitting"));
    m_submitting->setIconName(QStringLiteral("send"));
    m_submitting->setExpand(true);
    col->addWidget(m_submitting);
    m_answerAll = kit::label(examText(QStringLiteral("exam_answer_all")), 13, 500, pal.textMuted);
    m_answerAll->setObjectName(QStringLiteral("listeningAnswerAll"));
    m_answerAll->setAlignment(Qt::AlignHCenter);
    m_answerAll->setWordWrap(true);
    col->addWidget(m_answerAll);
    auto *back = new AppButton(
        trWeb(QStringLiteral("listening_back_to_list")), [this] { closeListeningPage(this); }, BtnKind::ghost);
    back->setObjectName(QStringLiteral("listeningBack"));
    back->setIconName(QStringLiteral("home"));
    col->addWidget(back, 0, Qt::AlignHCenter);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new PageList({ column }, 760, QMargins(16, 12, 16, 32)));

    // Three signals keep redrawing small: one for the top and the buttons, one for a single card,
    // and one for a lock change, which goes to all cards.
    connect(m_state, &ListeningExamViewState::changed, this, &ListeningExamView::refresh);
    connect(m_state, &ListeningExamViewState::taskChanged, this, &ListeningExamView::refreshTask);
    connect(m_state, &ListeningExamViewState::lockChanged, this, [this] {
        for (ListeningTaskCard *card : std::as_const(m_cards))
            refreshTask(card->listeningId());
    });
    // The state took up its attempt before these connections existed, so the first display has to
    // be triggered by hand.
    refresh();
}

// Hands the matching card the current lock, answers, results and score. An id without a card has
// no effect.
void ListeningExamView::refreshTask(qint64 listeningId)
{
    for (ListeningTaskCard *card : std::as_const(m_cards))
        if (card->listeningId() == listeningId)
            card->update(m_state->lockedAll(), m_state->answersOf(listeningId), m_state->detailsOf(listeningId),
                m_state->scoreOf(listeningId));
}

// Brings the top area and the buttons in line with the state. It runs at each change, so it checks
// what is already there before adding: score card and notice are made once, while the start card
// is added and removed as needed.
void ListeningExamView::refresh()
{
    const QJsonObject &d = m_state->detail();
    const bool graded = m_state->isGraded();
    if (graded && !m_scoreSlot) {
        ScoreCard *score = nullptr;
        // In review the totals and the date are those of the detail. After a fresh hand-in they
        // are summed from the task scores, as the detail was loaded before there were any.
        if (m_state->review()) {
            score = new ScoreCard(int(asInt(d.value(QStringLiteral("correct")))),
                int(asInt(d.value(QStringLiteral("total")))),
                trWeb(QStringLiteral("listening_review_submitted_prefix")) + QLatin1Char(' ')
                    + shownDate(d.value(QStringLiteral("submitted_at"))));
        } else {
            const ListeningScore sum = m_state->totals();
            score
                = new ScoreCard(int(sum.correct), int(sum.total), trWeb(QStringLiteral("listening_submitted_success")));
        }
        score->setObjectName(QStringLiteral("listeningScoreCard"));
        m_scoreSlot = score;
        // Position 0 keeps the score above whatever else is in the top area.
        m_top->insertWidget(0, score);
    }
    // The notice appears only when the hand-in was written to disk. If it waits just in memory,
    // the learner has seen the error toast instead.
    if (m_state->queued() && m_state->queueStored() && !m_notice) {
        m_notice = new InfoNote(examOfflineNotice());
        m_notice->setObjectName(QStringLiteral("listeningOfflineNotice"));
        m_top->addWidget(m_notice);
    }
    if (m_state->showsStartCard() && !m_start) {
        // The card may call back after a wait of its own, by which time the state could be gone;
        // the guarded pointer turns that call into nothing.
        QPointer<ListeningExamViewState> state(m_state);
        m_start = new ExamStartCard(
            QStringLiteral("exam_pay"),
            QJsonObject { { QStringLiteral("exam_type"), QStringLiteral("listening") },
                { QStringLiteral("exam_id"), m_state->examId() } },
            [state](qint64 id) {
                if (state)
                    state->startAttempt(id);
            },
            d.value(QStringLiteral("has_completed_before")).toBool(false));
        m_top->addWidget(m_start);
    } else if (!m_state->showsStartCard() && m_start) {
        m_start->hide();
        // The card's callback starts the attempt, and that signal leads here while the callback is
        // still running, so the card must not be deleted on the spot.
        m_start->deleteLater();
        m_start = nullptr;
    }
    const bool submit = m_state->showsSubmit();
    // The two buttons share one place and at most one is visible: the first before and after a
    // hand-in, the second during it.
    m_submit->setVisible(submit && !m_state->submitting());
    m_submitting->setVisible(submit && m_state->submitting());
    // An empty function leaves the button without an action until all tasks are complete. With 9
    // of 10 items answered it is shown but cannot hand in, and the note below it says why. The
    // coroutine runs on after its returned task is dropped.
    m_submit->setOnPressed(submit && m_state->allAnswered() && !m_state->submitting()
            ? std::function<void()>([this] { auto run = m_state->submit(); })
            : std::function<void()>());
    m_answerAll->setVisible(submit && !m_state->allAnswered());
}
