/*
 * Fetches one lesson, holds it with the last failure and the display switches, and runs the
 * practice that belongs to it. Each change is announced by changed(), which the page answers with
 * a full redraw. The coroutines may resume after the page is gone, so they check a QPointer before
 * they touch members again. A practice that ran ends in another load().
 */
#include "lessons/courses/hsk_lesson_page_state.h"

#include "api/api_client.h"
#include "state/app_state.h"
#include "db/content_repository.h"
#include "ui/learning/course_home/course_texts.h"
#include "ui/learning/course_home/course_widgets.h"
#include "quiz/quiz_pages.h"
#include "ui/kit/overlays.h"
#include "ui/values/json_values.h"

#include <QJsonValue>
#include <QPointer>
#include <stdexcept>

HskLessonPageState::HskLessonPageState(int lessonNumber, int courseId, QObject *parent)
    : QObject(parent)
    , m_lessonNumber(lessonNumber)
    , m_courseId(courseId)
{ }

void HskLessonPageState::setShowPinyin(bool on)
{
    // The signal redraws the whole page, so setting the same value again must not send it.
    if (on == m_showPinyin)
        return;
    m_showPinyin = on;
    Q_EMIT changed();
}

void HskLessonPageState::setShowTranslation(bool on)
{
    if (on == m_showTranslation)
        return;
    m_showTranslation = on;
    Q_EMIT changed();
}

QCoro::Task<void> HskLessonPageState::load()
{
    QPointer<HskLessonPageState> self(this);
    // Each call takes a number. If a second load starts while the first waits, m_load is 2, and
    // the first, holding 1, drops its outcome.
    const quint64 load = ++m_load;
    const quint64 generation = AppState::instance().generation();
    m_error = nullptr;
    Q_EMIT changed();

    std::optional<QJsonObject> lesson;
    // Outcomes stay in locals until the check below, so an outdated failure cannot replace a newer
    // lesson.
    std::exception_ptr failure;
    try {
        const ApiQuery query { { QStringLiteral("lesson"), QString::number(m_lessonNumber) },
            { QStringLiteral("course"), QString::number(m_courseId) } };
        const QJsonValue data = co_await ApiClient::instance().get(QStringLiteral("hsk_lesson"), query);
        if (!data.isObject())
            throw std::runtime_error("hsk_lesson: the answer is not a lesson");
        lesson = data.toObject();
    } catch (...) {
        failure = std::current_exception();
    }
    // The pointer is tested first, because m_load may only be read while the object lives.
    if (!self || load != m_load || !AppState::instance().isCurrent(generation))
        co_return;
    if (failure)
        m_error = failure;
    else
        m_lesson = std::move(lesson);
    Q_EMIT changed();
}

QCoro::Task<bool> runLessonPractice(QWidget *screen, QJsonObject record, QString level, QString title,
    QString needPackText, HskLessonPageState::PracticeStarter starter)
{
    const QJsonValue categoryValue = record.value(QStringLiteral("category_id"));
    const QJsonValue subcategoryValue = record.value(QStringLiteral("subcategory"));
    if (categoryValue.isUndefined() || categoryValue.isNull() || subcategoryValue.isUndefined()
        || subcategoryValue.isNull())
        co_return false;
    std::optional<PracticeCategory> category;
    try {
        category = ContentRepository::instance().categoryById(asInt(categoryValue));
    } catch (...) {
        // No database of the learned language open: the same as a missing category.
    }
    if (!category) {
        showToast(screen, needPackText, true);
        co_return false;
    }
    // The screen may be closed during the practice; the result is then false and the caller does
    // not load again.
    QPointer<QWidget> shown(screen);
    const QString subcategory = asText(subcategoryValue);
    if (starter)
        co_await starter(screen, *category, level, title, subcategory);
    else
        co_await startTopicPractice(screen, *category, level, title, QStringLiteral("new"), subcategory);
    co_return bool(shown);
}

QCoro::Task<void> HskLessonPageState::startLessonPractice()
{
    if (!m_lesson)
        co_return;
    QPointer<HskLessonPageState> self(this);
    auto *screen = qobject_cast<QWidget *>(parent());
    // The record is passed by value, so a load that replaces m_lesson meanwhile does not affect
    // the running practice.
    const bool ran = co_await runLessonPractice(screen, *m_lesson, m_level,
        lessonTitle(hskCourseLook(), m_lessonNumber), hskText(QStringLiteral("needPack")), m_starter);
    if (ran && self)
        co_await load();
}
