#pragma once

// A database and a fake server (as the sync tests have them), an app state that starts as a
// guest, and a page stack in a shown window, for the result page, the grading panel and their
// neighbours.

#include "db/sync_fixture.h"
#include "quiz/quiz_result_page.h"
#include "state/app_state.h"
#include "state/offline_sync.h"
#include "ui/kit/cards.h"
#include "ui/kit/overlays.h"
#include "ui/ui_language.h"

#include <QJsonObject>

namespace resulttest {

// Without the isolates that keep a number run left to right.
inline QString plain(QString text)
{
    text.remove(QChar(0x2066));
    text.remove(QChar(0x2069));
    text.remove(QChar(0x200C));
    return text;
}

struct ResultFixture : synctest::ServerDb {
    ResultFixture()
        : stack(new QWidget)
    {
        AppState::resetInstance();
        OfflineSync::resetInstance();
        setUiLanguageCode(QStringLiteral("en"));
        installKitToastPresenter();
        // A guest until signIn(): the app state holds no user.
        ApiClient::instance().setToken(std::nullopt);
        stack.resize(520, 900);
        stack.show();
    }
    ~ResultFixture()
    {
        AppState::resetInstance();
        OfflineSync::resetInstance();
        setUiLanguageCode(QStringLiteral("en"));
    }
    void signIn()
    {
        ApiClient::instance().setToken(QStringLiteral("tok"));
        AppState::instance().setUserAndNotify(QJsonObject { { "id", 7 }, { "level", "A1" }, { "learn_lang", "de" } });
    }
    void storeQuestion(qint64 id)
    {
        LocalDb::instance().execute(
            QStringLiteral("INSERT INTO questions (id, level, category_id, q_type, prompt_de, options, correct_index) "
                           "VALUES (?, 'A1', 3, 'choice', ?, '[\"a\",\"b\",\"c\"]', 1)"),
            { id, QStringLiteral("Frage %1").arg(id) });
    }
    void setLocalUsed(int used)
    {
        LocalDb &db = LocalDb::instance();
        db.setMeta(QStringLiteral("local_used_day"), ContentRepository::instance().practiceDay());
        db.setMeta(QStringLiteral("local_used"), QString::number(used));
    }
    // Pushes a result page over the bottom page and gives it.
    QuizResultPage *open(QuizSource *source, QList<QuizAnswer> answers, QuizOutcome outcome)
    {
        auto *page = new QuizResultPage(source, std::move(answers), std::move(outcome));
        stack.push(page);
        return page;
    }
    QStringList toasts() const
    {
        QStringList out;
        for (Toast *t : stack.window()->findChildren<Toast *>())
            out << t->message();
        return out;
    }
    PageStack stack;
};

inline QString textOf(const QWidget *root, const QString &name)
{
    if (auto *t = root->findChild<ClampedText *>(name))
        return plain(t->text());
    return QStringLiteral("<none>");
}

inline Question bankQuestion(qint64 id, const QString &type = QStringLiteral("choice"))
{
    Question q;
    q.id = id;
    q.qType = type;
    q.promptDe = QStringLiteral("Frage %1").arg(id);
    q.options = QStringList { "a", "b", "c" };
    q.correctIndex = 1;
    return q;
}

inline QuizAnswer answerTo(const Question &q, int chosen, std::optional<QString> grade = std::nullopt)
{
    QuizAnswer a;
    a.question = q;
    a.chosen = chosen;
    a.check.correct = chosen == q.correctIndex;
    a.check.correctIndex = q.correctIndex;
    a.grade = std::move(grade);
    return a;
}

} // namespace resulttest
