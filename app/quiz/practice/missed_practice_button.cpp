/*
 * Turns the ids of missed questions into a practice round. The button keeps the distinct ids, and
 * a tap hands a copy of them to the coroutine, which looks them up in the local bank, asks the
 * server for the rest when online, and starts practice. Both sources meet in one map keyed by id,
 * and the list is rebuilt from the ids at the end.
 */
#include "quiz/practice/missed_practice_button.h"

#include "api/api_client.h"
#include "api/api_errors.h"
#include "db/content_repository.h"
#include "state/app_state.h"
#include "ui/kit/app_button.h"
#include "ui/texts/text_lookup.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QSet>
#include <QVBoxLayout>

QuestionBuilder takeFirst(QList<Question> questions)
{
    return [questions = std::move(questions)](int count) {
        // The clamp matters because mid() with a negative length would return the whole list.
        return questions.mid(0, qMax(0, count));
    };
}

QCoro::Task<void> practiseMissedQuestions(QWidget *screen, QList<qint64> ids)
{
    QPointer<QWidget> guard(screen);
    const QList<Question> local = ContentRepository::instance().questionsByIds(ids);
    QHash<qint64, Question> byId;
    for (const Question &q : local)
        byId.insert(q.id, q);
    QStringList missing;
    for (qint64 id : ids)
        if (!byId.contains(id))
            missing << QString::number(id);

    // With every id found locally, or when offline, no request is sent.
    if (!missing.isEmpty() && readAppState().online()) {
        const ApiQuery query{{QStringLiteral("intent"), QStringLiteral("practice")},
                             {QStringLiteral("ids"), missing.join(QLatin1Char(','))}};
        try {
            const QJsonValue answer = co_await ApiClient::instance().get(QStringLiteral("srs"), query);
            for (const QJsonValue &e : answer.toObject().value(QStringLiteral("questions")).toArray()) {
                if (!e.isObject())
                    continue;
                Question q;
                try {
                    q = Question::fromJson(e.toObject());
                } catch (...) {
                    // A broken record (no id) is left out like a question the server did not send.
                    continue;
                }
                // Only what was asked for: a server answer cannot add questions of its own.
                if (missing.contains(QString::number(q.id)) && !byId.contains(q.id))
                    byId.insert(q.id, q);
            }
        } catch (...) {
            // The screen may have gone during the request. After the error, practice still goes on
            // with the local questions if there are any.
            if (guard)
                showApiError(guard, std::current_exception());
            if (local.isEmpty())
                co_return;
        }
    }
    if (!guard)
        co_return;
    QList<Question> questions;
    // Walking the ids restores their order: for 7, 3, 9 with only 7 from the server, the result is
    // still 7, 3, 9.
    for (qint64 id : ids)
        if (const auto it = byId.constFind(id); it != byId.cend())
            questions << *it;
    const int n = int(questions.size());
    const TextArgs args{{QStringLiteral("n"), n}};
    const QString title = textFor(QStringLiteral("srs_practice_missed"), args);
    co_await startPractice(guard, QStringLiteral("srs"), takeFirst(questions), title, n);
}

MissedPracticeButton::MissedPracticeButton(QList<qint64> missedIds, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("missedPracticeButton"));
    QSet<qint64> seen;
    // Ids 5, 2, 5, 9 become 5, 2, 9.
    for (qint64 id : missedIds)
        if (!seen.contains(id)) {
            seen.insert(id);
            m_ids << id;
        }
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    if (m_ids.isEmpty()) {
        // m_button stays null here, and the explicit hide() holds when the parent is shown later.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        hide();
        return;
    }
    col->addSpacing(10);
    const QList<qint64> ids = m_ids;
    m_button = new AppButton(textFor(QStringLiteral("srs_practice_missed"), {{QStringLiteral("n"), int(m_ids.size())}}),
                             [this, ids] { auto run = practiseMissedQuestions(this, ids); }, BtnKind::secondary, this);
    m_button->setIconName(QStringLiteral("event_repeat"));
    m_button->setExpand(true);
    col->addWidget(m_button);
}
