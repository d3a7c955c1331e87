#pragma once

// The citizenship screens' fixture: a database and the fake server, a navigator in a shown
// window, a learner signed in at a level (or a guest), a monotonic clock the test moves, and what
// a learner sees of toasts and dialogs.

#include "api/api_client.h"
#include "citizenship/citizenship_rules.h"
#include "core/clock.h"
#include "core/pref_store.h"
#include "db/local_db.h"
#include "db/sync_fixture.h"
#include "exams/exam_fixture.h"
#include "state/app_state.h"
#include "support/widget_steps.h"
#include "ui/kit/app_button.h"
#include "ui/kit/navigator.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/ui_language.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVBoxLayout>

namespace einbtest {

using Reply = qvtest::FakeApiServer::Reply;

// A monotonic clock that stands still until moved; the system clock is left alone.
class FakeMonotonicClock {
public:
    explicit FakeMonotonicClock(qint64 startMs = 5'000'000) : m_ms(startMs)
    {
        Clock::setMonotonicSource([this] { return m_ms; });
    }
    ~FakeMonotonicClock() { Clock::setMonotonicSource({}); }
    void advanceSecs(qint64 s) { m_ms += s * 1000; }
    void advanceMs(qint64 ms) { m_ms += ms; }

private:
    qint64 m_ms;
};

// Persian compared without zero-width non-joiners and bidi isolates.
inline QString bare(QString s)
{
    for (QChar c : { QChar(0x200C), QChar(0x2066), QChar(0x2067), QChar(0x2068), QChar(0x2069), QChar(0x200E),
             QChar(0x200F) })
        s.remove(c);
    return s;
}

// An exam question map: general (no state) or a state question.
inline QJsonObject examQuestion(int id, const QString &state = QString(), int options = 4)
{
    QJsonArray opts;
    for (int i = 0; i < options; ++i)
        opts.append(QStringLiteral("Antwort %1.%2").arg(id).arg(i));
    QJsonObject q { { "id", id }, { "prompt_de", QStringLiteral("Was ist Frage %1 in Deutschland?").arg(id) },
        { "prompt_fa", QStringLiteral("سؤال %1 چیست؟").arg(id) }, { "prompt_en", QStringLiteral("What is question %1?").arg(id) },
        { "options", opts }, { "einb_num", id } };
    if (!state.isEmpty())
        q.insert("einb_state", state);
    return q;
}

// A start map of n questions (the last three of a state when n is 33).
inline QJsonObject startMap(int n = 33, const QJsonValue &timeLimit = 3600)
{
    QJsonArray qs;
    for (int i = 1; i <= n; ++i)
        qs.append(examQuestion(i, n == 33 && i > 30 ? QStringLiteral("Bayern") : QString()));
    QJsonObject m { { "session_id", "sess-42" }, { "questions", qs } };
    if (!timeLimit.isUndefined())
        m.insert("time_limit_sec", timeLimit);
    return m;
}

// The exam screens' fixture (database, fake server, shown window, toasts and dialogs) with a
// navigator filling the window, which the citizenship pages push onto.
struct EinbFixture : examtest::ExamFixture {
    explicit EinbFixture(const QString &lang = QStringLiteral("en"))
        : examtest::ExamFixture(lang)
    {
        server.setDefault(Reply::ok());
        layout->setContentsMargins(0, 0, 0, 0);
        navigator = new Navigator(&window);
        layout->addWidget(navigator);
        navigator->setHome(new QWidget);
        navigator->show();
        setNavigatorKey(navigator);
        window.resize(900, 820);
    }
    ~EinbFixture() { setNavigatorKey(nullptr); }
    void signIn(const QString &level = QStringLiteral("B1"), qint64 id = 7)
    {
        ApiClient::instance().setToken(QStringLiteral("tok%1").arg(id));
        AppState::instance().setUserAndNotify(
            QJsonObject { { "id", id }, { "level", level }, { "learn_lang", "de" } });
    }
    template <typename W> W *push(W *page)
    {
        navigator->push(page);
        page->show();
        return page;
    }
    ModalOverlay *topOverlay()
    {
        const QList<ModalOverlay *> open = ModalOverlay::openOn(&window);
        return open.isEmpty() ? nullptr : open.first();
    }

    Navigator *navigator = nullptr;
};

using examtest::compact;

} // namespace einbtest
