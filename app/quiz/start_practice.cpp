#include "quiz/start_practice.h"

#include "core/app_state.h"
#include "db/content_repository.h"
#include "db/local_db.h"
#include "quiz/practice_quiz_source.h"
#include "quiz/quiz_pages.h"
#include "ui/kit/app_button.h"
#include "ui/kit/overlays.h"
#include "ui/kit/sign_in_gates.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"

#include <QPointer>
#include <algorithm>
#include <QVBoxLayout>

namespace {

constexpr int kGuestDailyCap = 30;

std::optional<qint64> metaInteger(const QString &key)
{
    LocalDb &db = LocalDb::instance();
    if (!db.isOpen())
        return std::nullopt;
    const std::optional<QString> text = db.getMeta(key);
    if (!text)
        return std::nullopt;
    bool ok = false;
    const qint64 n = text->trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

std::optional<QString> metaText(const QString &key)
{
    LocalDb &db = LocalDb::instance();
    return db.isOpen() ? db.getMeta(key) : std::nullopt;
}

// The limit note for a signed-in learner whose server cap is used up.
QCoro::Task<void> showDailyLimitDialog(QWidget *screen)
{
    auto *content = new QWidget;
    QVBoxLayout *col = dialogColumn(content, QStringLiteral("hourglass_empty"), appPalette().warning,
                                    uiText("سهمیهٔ امروز تمام شد", "Today's practice is used up", "Das heutige Übungskontingent ist aufgebraucht"),
                                    uiText("امروز به سقف تمرین رسیدی. فردا دوباره ادامه بده.",
                                           "You have reached today's practice limit. Carry on tomorrow.",
                                           "Du hast das heutige Übungslimit erreicht. Mach morgen weiter."));
    auto *overlay = new ModalOverlay(screen->window(), content);
    auto *ok = new AppButton(uiText("باشه", "OK", "OK"), [overlay] { overlay->finish(true); });
    ok->setObjectName(QStringLiteral("confirm"));
    ok->setExpand(true);
    col->addSpacing(8);
    col->addWidget(ok);
    co_await runModal(overlay);
}

} // namespace

std::optional<int> practiceDailyCap()
{
    if (!readAppState().isSignedIn())
        return kGuestDailyCap;
    const std::optional<qint64> cap = metaInteger(QStringLiteral("practice_cap"));
    if (!cap)
        return std::nullopt;
    return int(std::clamp<qint64>(*cap, 0, 1000000));
}

int practiceUsedToday()
{
    if (!LocalDb::instance().isOpen())
        return 0;
    const QString day = ContentRepository::instance().practiceDay();
    qint64 used = 0;
    if (readAppState().isSignedIn() && metaText(QStringLiteral("practice_day")) == day)
        used += std::max<qint64>(0, metaInteger(QStringLiteral("practice_used")).value_or(0));
    if (metaText(QStringLiteral("local_used_day")) == day)
        used += std::max<qint64>(0, metaInteger(QStringLiteral("local_used")).value_or(0));
    return int(std::min<qint64>(used, 1000000));
}

std::optional<int> practiceLeftToday()
{
    const std::optional<int> cap = practiceDailyCap();
    if (!cap)
        return std::nullopt;
    return qBound(0, *cap - practiceUsedToday(), *cap);
}

QCoro::Task<void> onPracticeLimitReached(QWidget *screen)
{
    if (!screen)
        co_return;
    if (!readAppState().isSignedIn())
        co_await showLoginPrompt(screen, true);
    else
        co_await showDailyLimitDialog(screen);
}

QCoro::Task<void> startPractice(QWidget *screen, QString kind, QuestionBuilder builder, QString title, int count,
                                std::optional<qint64> categoryId, std::optional<QString> level)
{
    QPointer<QWidget> guard(screen);
    const std::optional<int> left = practiceLeftToday();
    if (left && *left <= 0) {
        co_await onPracticeLimitReached(guard);
        co_return;
    }
    const int n = left ? qMin(*left, count) : count;
    const QList<Question> questions = builder ? builder(n) : QList<Question>();
    if (!guard)
        co_return;
    if (questions.isEmpty()) {
        showToast(guard, textFor(QStringLiteral("quiz_none_left")));
        co_return;
    }
    // The quiz page owns the round's source; the quiz screen reads its questions from there.
    auto *page = new QuizPage(title, int(questions.size()));
    new PracticeQuizSource(std::move(kind), categoryId, std::move(level), questions, std::move(builder), title, page);
    co_await pushPage(guard, page);
}
