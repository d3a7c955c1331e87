/*
 * Starts a practice round on a topic from the local question bank or the server, and deals with a
 * mode that has no questions left. startTopicPractice() settles the sign-in, then either hands
 * over to startOnlineTopicPractice() or works from local counts. When the mode is empty, both
 * paths show the same start sheet and call themselves again, with the chosen mode or with "new"
 * after resetTopicProgress(). The screen can be destroyed during any wait, so these coroutines
 * hold a QPointer to it and test that before they go on.
 */
#include "quiz/practice/topic_practice_start.h"

#include "api/api_client.h"
#include "api/api_error.h"
#include "api/api_errors.h"
#include "state/app_state.h"
#include "db/content_repository.h"
#include "db/local_db.h"
#include "state/offline_sync.h"
#include "state/pack_manager.h"
#include "ui/values/practice_category_rules.h"
#include "quiz/quiz_back_ends.h"
#include "quiz/quiz_pages.h"
#include "quiz/start_practice.h"
#include "ui/kit/app_button.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/kit/sign_in_gates.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// The "sub" key is written even without a subcategory, as an explicit JSON null that stands for
// the whole topic.
QJsonObject topicStartLastTopic(const PracticeCategory &category, const std::optional<QString> &subcategory,
    const QString &title, const QString &level)
{
    return QJsonObject { { QStringLiteral("cat"), category.id },
        { QStringLiteral("sub"), subcategory ? QJsonValue(*subcategory) : QJsonValue(QJsonValue::Null) },
        { QStringLiteral("title"), title }, { QStringLiteral("level"), level } };
}

QString topicStartChoiceKey(const QString &mode)
{
    if (mode == QLatin1String("wrong"))
        return QStringLiteral("practice_show_wrong");
    if (mode == QLatin1String("correct"))
        return QStringLiteral("practice_show_correct");
    return QStringLiteral("practice_show_new");
}

} // namespace

// For "new" at most one choice comes back: with wrong 2 and correct 5 it is just "wrong", and
// "correct" appears only when wrong is 0. If the other counts are all 0 the list is empty.
QStringList practiceStartChoices(const QString &mode, const PracticeModeCounts &c)
{
    QStringList out;
    if (mode == QLatin1String("wrong")) {
        if (c.fresh > 0)
            out << QStringLiteral("new");
        if (c.correct > 0)
            out << QStringLiteral("correct");
    } else if (mode == QLatin1String("correct")) {
        if (c.fresh > 0)
            out << QStringLiteral("new");
        if (c.wrong > 0)
            out << QStringLiteral("wrong");
    } else {
        if (c.wrong >= 1)
            out << QStringLiteral("wrong");
        else if (c.correct > 0)
            out << QStringLiteral("correct");
    }
    return out;
}

qint64 practiceModeCount(const QString &mode, const PracticeModeCounts &c)
{
    if (mode == QLatin1String("wrong"))
        return c.wrong;
    if (mode == QLatin1String("correct"))
        return c.correct;
    return c.fresh;
}

void saveLastTopic(const QJsonObject &topic)
{
    setMeta(QStringLiteral("last_topic"), QString::fromUtf8(QJsonDocument(topic).toJson(QJsonDocument::Compact)));
}

// The parameters are taken by value because the coroutine outlives the caller's statement: a
// reference could dangle after the first wait.
QCoro::Task<void> startTopicPractice(QWidget *screen, PracticeCategory category, QString level, QString title,
    QString mode, std::optional<QString> subcategory)
{
    QPointer<QWidget> self(screen);
    if (!kit::isSignedIn()) {
        // Topics that pass this test can be played as a guest if the user agrees; for the others
        // the user is told why and must sign in before the start goes on.
        if (isNotEinbTopic(category)) {
            const bool go = co_await askGuestOrLogin(screen);
            if (!self || !go)
                co_return;
        } else {
            showToast(screen,
                uiText("برای باز کردن این موضوع وارد شو یا ثبت\u200cنام کن.", "Log in or sign up to open this topic.",
                    "Melde dich an oder registriere dich, um dieses Thema zu öffnen."));
            const bool signedIn = co_await ensureSignedIn(screen);
            if (!self || !signedIn)
                co_return;
        }
    }
    if (category.onlineOnly || !PackManager::instance().downloadedLevels().contains(level)) {
        co_await startOnlineTopicPractice(screen, category, level, subcategory, title, mode);
        co_return;
    }
    auto &repo = ContentRepository::instance();
    const QString ui = uiLanguageCode();
    const ProgressCounts progress = repo.progressCounts(level, category.id, ui, subcategory);
    // Filled by position as correct, fresh, wrong. The fields share one type, so reordering the
    // struct would still compile and silently swap the counts.
    const PracticeModeCounts counts { progress.ok, progress.notAnswered, progress.wrong };
    if (practiceModeCount(mode, counts) != 0) {
        // Saved only when the mode has questions. An empty mode leaves the earlier resume topic in
        // place until a mode that can be played is started.
        saveLastTopic(topicStartLastTopic(category, subcategory, title, level));
        const qint64 id = category.id;
        // Captures copies, not references, so the builder does not depend on this coroutine's
        // locals. Each call picks questions anew for the count it is given.
        QuestionBuilder builder = [ui, level, id, subcategory, mode](int count) {
            return ContentRepository::instance().pickQuestions(count, ui, level, id, subcategory, mode);
        };
        co_await startPractice(screen, QStringLiteral("quiz"), builder, title, 10, id, level);
        co_return;
    }
    // For example, mode "wrong" with correct 4, fresh 0 and wrong 0 has a count of 0, so the sheet
    // offers the reset and "correct". Picking "correct" runs this function again, which now finds
    // 4 and starts the round.
    const std::optional<QString> choice = co_await showPracticeStartSheet(screen, mode, counts);
    if (!self || !choice)
        co_return;
    if (*choice == QLatin1String("reset")) {
        const bool reset = co_await resetTopicProgress(screen, level, category, subcategory);
        if (!self || !reset)
            co_return;
        showToast(screen, textFor(QStringLiteral("practice_reset_done")));
        // Starts over in "new", since the reset is meant to empty the other two modes. The second
        // call reads the counts again instead of reusing the ones from before the reset.
        co_await startTopicPractice(screen, category, level, title, QStringLiteral("new"), subcategory);
        co_return;
    }
    co_await startTopicPractice(screen, category, level, title, *choice, subcategory);
}

QCoro::Task<void> startOnlineTopicPractice(QWidget *screen, PracticeCategory category, QString level,
    std::optional<QString> subcategory, QString title, QString mode)
{
    QPointer<QWidget> self(screen);
    if (!readAppState().online()) {
        showToast(screen, textFor(QStringLiteral("nopack_body")), true);
        co_return;
    }
    // The subcategory is added only when there is one; for the whole topic the parameter is
    // absent, not sent empty.
    ApiQuery query { { QStringLiteral("level"), level }, { QStringLiteral("category"), category.id },
        { QStringLiteral("count"), 10 } };
    if (subcategory)
        query.append({ QStringLiteral("subcategory"), *subcategory });
    query.append({ QStringLiteral("lang"), uiLanguageCode() });
    query.append({ QStringLiteral("mode"), mode });
    query.append({ QStringLiteral("v"), 2 });
    // Declared outside the try block because the code after it needs the answer, the questions and
    // the stored error.
    QJsonValue answer;
    QList<Question> questions;
    std::optional<ApiError> refused;
    try {
        answer = co_await ApiClient::instance().get(QStringLiteral("questions"), query);
        // A question the app cannot read fails the start like a failed request, not silently.
        const QJsonValue list = answer.isObject() ? answer.toObject().value(QLatin1String("questions")) : answer;
        // toArray() gives an empty array if the value is missing or has another type, and the
        // start then takes the branch for no questions below.
        for (const QJsonValue &item : list.toArray()) {
            if (item.isObject())
                questions << Question::fromJson(item.toObject());
        }
    } catch (const ApiError &error) {
        // C++ does not allow co_await inside a catch handler, and the limit case below has to
        // wait, so the error is only stored here.
        refused = error;
    } catch (...) {
        if (self)
            showApiError(screen, std::current_exception());
        co_return;
    }
    if (!self)
        co_return;
    if (refused) {
        // A reached limit has its own flow that is waited for; any other refusal is simply shown
        // as an error.
        if (refused->code == QLatin1String("limit_reached"))
            co_await onPracticeLimitReached(screen, refused->message);
        else
            showApiError(screen, *refused);
        co_return;
    }
    if (!self)
        co_return;
    // The answer's "scope" object supplies the counts that the local path takes from the
    // repository. A bare array has no scope, so its counts are all 0 and the toast below ends the
    // start.
    if (questions.isEmpty()) {
        const QJsonObject scope
            = answer.isObject() ? asJsonMapOrEmpty(answer.toObject().value(QLatin1String("scope"))) : QJsonObject();
        const PracticeModeCounts counts { asInt(scope.value(QLatin1String("correct"))),
            asInt(scope.value(QLatin1String("new"))), asInt(scope.value(QLatin1String("wrong"))) };
        // With three zeros the sheet would have neither another mode nor a reset to offer, only
        // cancel.
        if (counts.correct == 0 && counts.fresh == 0 && counts.wrong == 0) {
            showToast(screen, textFor(QStringLiteral("quiz_none_left")));
            co_return;
        }
        const std::optional<QString> choice = co_await showPracticeStartSheet(screen, mode, counts);
        if (!self || !choice)
            co_return;
        if (*choice == QLatin1String("reset")) {
            const bool reset = co_await resetTopicProgress(screen, level, category, subcategory);
            if (!self || !reset)
                co_return;
            showToast(screen, textFor(QStringLiteral("practice_reset_done")));
            co_await startOnlineTopicPractice(screen, category, level, subcategory, title, QStringLiteral("new"));
            co_return;
        }
        // The chosen mode goes through the whole request again, so if it has run out in the
        // meantime the sheet is shown once more with new counts.
        co_await startOnlineTopicPractice(screen, category, level, subcategory, title, *choice);
        co_return;
    }
    saveLastTopic(topicStartLastTopic(category, subcategory, title, level));
    // Stays unset when the answer is a bare array or its id is missing or null, so the quiz source
    // can tell that there is no session id.
    std::optional<QString> sessionId;
    if (answer.isObject()) {
        const QJsonValue id = answer.toObject().value(QLatin1String("session_id"));
        if (!id.isNull() && !id.isUndefined())
            sessionId = asText(id);
    }
    auto *source = new SessionQuizSource(title, questions, sessionId, category.id, level);
    co_await pushPage(screen, new QuizPage(source));
}

QCoro::Task<std::optional<QString>> showPracticeStartSheet(QWidget *screen, QString mode, PracticeModeCounts counts)
{
    // Without a window there is nothing to put the overlay on; callers see the same result as for
    // a dismissed sheet.
    if (!screen || !screen->window())
        co_return std::nullopt;
    const Palette &pal = appPalette();
    QString title, body;
    if (mode == QLatin1String("wrong")) {
        title = textFor(QStringLiteral("practice_nowrong_title"));
        body = textFor(QStringLiteral("practice_nowrong_body"));
    } else if (mode == QLatin1String("correct")) {
        title = textFor(QStringLiteral("practice_nocorrect_title"));
        body = textFor(QStringLiteral("practice_nocorrect_body"));
    } else {
        title = textFor(QStringLiteral("practice_nonew_title"));
        // The text for an empty "new" mode depends on whether there are wrong answers, the same
        // condition by which practiceStartChoices() offers "wrong" first.
        body = textFor(
            counts.wrong != 0 ? QStringLiteral("practice_nonew_body") : QStringLiteral("practice_nonew_body_nowrong"));
    }
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("practiceStartSheet"));
    QVBoxLayout *col = dialogColumn(content, QStringLiteral("emoji_events"), pal.gold, title, body);
    col->addSpacing(16);
    // The buttons are made before the overlay they close, so they share a pointer that is filled
    // after the overlay is created.
    auto guard = std::make_shared<QPointer<ModalOverlay>>();
    // Takes a result value and returns a click handler with its own copy of it. The click finishes
    // the overlay with that value, which runModal() below hands back.
    const auto choose = [guard](const QString &value) {
        return [guard, value] {
            if (*guard)
                (*guard)->finish(value);
        };
    };
    if (practiceStartOffersReset(counts)) {
        auto *reset = new AppButton(textFor(QStringLiteral("practice_reset_btn")), choose(QStringLiteral("reset")));
        reset->setIconName(QStringLiteral("restart_alt"));
        reset->setExpand(true);
        reset->setObjectName(QStringLiteral("practiceStart_reset"));
        col->addWidget(reset);
        col->addSpacing(8);
    }
    const bool persian = UiLanguageState::instance().lang() == Lang::fa;
    for (const QString &choice : practiceStartChoices(mode, counts)) {
        const QString number = QString::number(practiceModeCount(choice, counts));
        // The count follows the mode's text: 12 correct answers end the label in " (12)", with
        // Persian digits when the interface is in Persian.
        const QString label = textFor(topicStartChoiceKey(choice)) + QStringLiteral(" (")
            + (persian ? toPersianDigits(number) : number) + QLatin1Char(')');
        auto *button = new AppButton(label, choose(choice), BtnKind::secondary);
        button->setExpand(true);
        button->setObjectName(QStringLiteral("practiceStart_") + choice);
        col->addWidget(button);
        col->addSpacing(8);
    }
    // Cancel finishes with an empty string, which is turned into "no choice" below.
    auto *cancel = new AppButton(textFor(QStringLiteral("cancel")), choose(QString()), BtnKind::secondary);
    cancel->setExpand(true);
    cancel->setObjectName(QStringLiteral("practiceStart_cancel"));
    col->addWidget(cancel);
    auto *overlay = new ModalOverlay(screen->window(), content);
    overlay->setObjectName(QStringLiteral("practiceStartOverlay"));
    *guard = overlay;
    const QVariant result = co_await runModal(overlay);
    // An overlay closed without a value and the empty string from cancel both count as no choice,
    // so callers have only one case to test.
    if (!result.isValid() || result.toString().isEmpty())
        co_return std::nullopt;
    co_return result.toString();
}

// The order matters: send waiting answers, check that none are left, reset on the server, and only
// then reset on the device. A failure at any step before the last leaves the device's progress as
// it was.
QCoro::Task<bool> resetTopicProgress(
    QWidget *screen, QString level, PracticeCategory category, std::optional<QString> subcategory)
{
    QPointer<QWidget> self(screen);
    if (!readAppState().online()) {
        showToast(screen, textFor(QStringLiteral("practice_reset_needs_net")), true);
        co_return false;
    }
    OfflineSync &sync = OfflineSync::instance();
    try {
        if (sync.hasPendingAnswers())
            co_await sync.flushQueue();
        if (!self)
            co_return false;
        // A flush that was already running returns at once, and a round still open keeps its
        // row: answers made before the reset must not be counted after it.
        if (sync.hasPendingAnswers()) {
            showToast(screen,
                textFor(QStringLiteral("sync_pending"), { { QStringLiteral("n"), sync.pendingAnswerCount() } }), true);
            co_return false;
        }
        QJsonObject body { { QStringLiteral("category_id"), category.id }, { QStringLiteral("level"), level } };
        // Without a subcategory the key is left out, so the request names only the topic and
        // level.
        if (subcategory)
            body.insert(QStringLiteral("subcategory"), *subcategory);
        // A failed request throws into the handler below, so the local reset is not reached unless
        // the server call succeeded.
        co_await ApiClient::instance().post(QStringLiteral("practice_reset"), body);
    } catch (...) {
        if (self)
            showApiError(screen, std::current_exception());
        co_return false;
    }
    if (!self)
        co_return false;
    ContentRepository::instance().resetPractice(level, category.id, subcategory);
    co_return true;
}
