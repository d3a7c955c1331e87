#include "lessons/courses/hsk_lesson_page_state.h"

#include "api/api_client.h"
#include "core/app_state.h"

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
    const quint64 load = ++m_load;
    const quint64 generation = AppState::instance().generation();
    m_error = nullptr;
    Q_EMIT changed();

    std::optional<QJsonObject> lesson;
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
    if (!self || load != m_load || !AppState::instance().isCurrent(generation))
        co_return;
    if (failure)
        m_error = failure;
    else
        m_lesson = std::move(lesson);
    Q_EMIT changed();
}
