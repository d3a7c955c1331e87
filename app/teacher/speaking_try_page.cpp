/*
 * Shows a speaking exam's tasks the way a learner meets them, each with a recorder to practise on.
 * One load fetches the tasks and makes one recorder state per task in the same order; the page
 * then pairs the two lists by index to build its cards. The recorder states belong to the page
 * state and not to the cards, so a rebuild of the widgets leaves them in place. Closing the page
 * state disposes of them.
 */
#include "teacher/speaking_try_page.h"

#include "api/api_client.h"
#include "teacher/mock_exam_parts.h"
#include "teacher/speaking_tasks_page.h"
#include "teacher/try_recorder.h"
#include "ui/kit/cards.h"
#include "ui/kit/content_mark.h"
#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"
#include "ui/kit/kit_style.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/json_values.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

SpeakingTryPageState::SpeakingTryPageState(qint64 examId, QObject *parent) : DashState(parent), m_examId(examId) {}

QList<QJsonObject> SpeakingTryPageState::tasks() const
{
    return data ? asMapItems(data->value(QStringLiteral("tasks"))) : QList<QJsonObject>();
}

QCoro::Task<void> SpeakingTryPageState::load()
{
    if (!isTeacher() || isClosed())
        co_return;
    QPointer<SpeakingTryPageState> self(this);
    const quint64 generation = generationNow();
    const ExamFetch got
        = co_await fetchExamData(QStringLiteral("sprechen_admin_tasks"), QStringLiteral("exam_id"), m_examId, false);
    // The page may have been closed or destroyed during the wait. Returning here also means that
    // no recorder is made that close would no longer reach.
    if (!self || !self->isLive(generation))
        co_return;
    // Both fields are taken over as they come, unlike in the editor, where a failure leaves the
    // earlier data standing. After a failure tasks() is empty, so the loop below makes no
    // recorders.
    self->data = got.data;
    self->loadError = got.failure;
    // The recorders must exist before changed is emitted, because the rebuild it sets off reads
    // them. The loop appends to the list, so it relies on load running once per page; a second run
    // would add another set and break the pairing by index.
    for (const QJsonObject &task : self->tasks())
        self->m_recorders << new TryRecorderState(speakingtask::timeLimit(task), self);
    Q_EMIT self->changed();
}

void SpeakingTryPageState::close()
{
    // Recorders are disposed of before the base class closes the state. The list is read as const
    // so that the loop doesn't make a copy of it.
    for (TryRecorderState *recorder : std::as_const(m_recorders))
        recorder->dispose();
    DashState::close();
}

SpeakingTryPage::SpeakingTryPage(qint64 examId, QWidget *parent)
    : DashPage(parent), m_state(new SpeakingTryPageState(examId, this))
{
    setObjectName(QStringLiteral("speakingTryPage"));
    m_state->setContext(this);
    connect(m_state, &DashState::changed, this, &DashPage::rebuild);
}

// Closing here releases the recorders while the page still exists; the state itself is deleted
// afterwards, as a child of the page.
SpeakingTryPage::~SpeakingTryPage() { m_state->close(); }

QString SpeakingTryPage::pageTitle() const { return trWeb(QStringLiteral("teacher_mock_exams_try_as_student")); }

void SpeakingTryPage::startLoads() { auto loading = m_state->load(); }

QWidget *SpeakingTryPage::buildContent()
{
    const SpeakingTryPageState &s = *m_state;
    // No retry action is passed, so the only load is the one from startLoads.
    if (QWidget *pending = pendingView(s.data.has_value(), s.loadError, nullptr, QStringLiteral("speakingTry")))
        return pending;
    QList<QWidget *> items;
    items << tintedBanner(speakingViolet(), trWeb(QStringLiteral("teacher_mock_exams_try_banner_sprechen")));
    const QList<QJsonObject> tasks = s.tasks();
    if (tasks.isEmpty()) {
        auto *empty = new MessagePanel(QStringLiteral("mic_off"), trWeb(QStringLiteral("admin_listening_empty_questions_title")));
        empty->setObjectName(QStringLiteral("speakingTryEmpty"));
        items << empty;
    }
    const QList<TryRecorderState *> recorders = s.recorders();
    // Bounded by both lists, so neither index can run past its end. Task 0 gets recorder 0, and so
    // on.
    for (int i = 0; i < int(tasks.size()) && i < int(recorders.size()); ++i)
        items << taskCard(tasks.at(i), recorders.at(i));
    auto *column = dashColumn(items);
    column->setObjectName(QStringLiteral("speakingTryList"));
    return column;
}

QWidget *SpeakingTryPage::taskCard(const QJsonObject &task, TryRecorderState *state)
{
    const Palette &pal = appPalette();
    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    auto *head = new QWidget;
    // Fixed to left-to-right so that the number stays to the left of the German title when the
    // interface runs right to left.
    head->setLayoutDirection(Qt::LeftToRight);
    auto *headRow = new QHBoxLayout(head);
    headRow->setContentsMargins(0, 0, 0, 0);
    headRow->setSpacing(10);
    auto *number = new QLabel(QString::number(asInt(task.value(QStringLiteral("task_number")))));
    number->setObjectName(QStringLiteral("taskNumber"));
    // The exam's own numbering, written as the German exam writes it.
    kit::markContent(number);
    number->setTextFormat(Qt::PlainText);
    number->setAlignment(Qt::AlignCenter);
    number->setFixedSize(26, 26);
    number->setFont(kit::font(11, 900));
    // The radius of 13 is half the fixed size of 26, which makes the badge a circle. The
    // background needs the HexArgb form, because the plain colour name drops the alpha and would
    // paint it solid.
    number->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 13px; }")
                              .arg(speakingViolet().name(), kit::alpha(speakingViolet(), 0.12).name(QColor::HexArgb)));
    headRow->addWidget(number, 0, Qt::AlignTop);
    auto *title = germanLabel(speakingtask::shownTitle(task), 14, 900, speakingViolet());
    title->setObjectName(QStringLiteral("taskTitle"));
    headRow->addWidget(title, 1);
    col->addWidget(head);

    const QString reading = asText(task.value(QStringLiteral("reading_text_de")));
    if (!reading.isEmpty()) {
        col->addSpacing(10);
        auto *text = new ClampedText(reading, kit::font(13), pal.text, 0, 1.6, Qt::AlignLeft);
        text->setLayoutDirection(Qt::LeftToRight);
        auto *box = new AppCard(text, QMargins(12, 10, 12, 10), 12);
        box->setColor(pal.surfaceAlt);
        box->setObjectName(QStringLiteral("taskTextBox"));
        col->addWidget(box);
    }
    // The widget is new on each rebuild, but the state passed in is the long-lived one for this
    // task.
    auto *recorder = new TryRecorder(state);
    col->addWidget(recorder);
    auto *card = new AppCard(inner, QMargins(14, 14, 14, 14), 18);
    card->setObjectName(QStringLiteral("tryTaskCard"));
    return card;
}
