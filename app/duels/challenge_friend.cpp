/*
 * Leads from a friend to an open match: a language is picked, then a level, the challenge is
 * posted and the match page pushed. Both choices are limited to the levels the app state allows.
 * The sheets and the request can outlast the screen they began on, so challengeFriend checks after
 * each of them that screen and app generation still hold.
 */
#include "duels/challenge_friend.h"

#include "api/api_client.h"
#include "api/api_errors.h"
#include "duels/challenge_sheets.h"
#include "duels/duels_pages.h"
#include "state/app_state.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/values/json_values.h"

#include <QJsonObject>
#include <QPointer>

QList<LearnLang> offeredChallengeLanguages()
{
    QList<LearnLang> out;
    // The order in the braces is the order of the offer; a language without allowed levels is left
    // out.
    for (LearnLang lang : {LearnLang::de, LearnLang::zh, LearnLang::en, LearnLang::tr})
        if (!AppState::instance().allowedLevels(lang).isEmpty())
            out << lang;
    return out;
}

QString initialChallengeLevel(LearnLang lang)
{
    const QStringList levels = AppState::instance().allowedLevels(lang);
    // The current level belongs to the current language, so another language starts at its first
    // allowed level. A current A1 with only A2 and B1 allowed becomes A2.
    QString initial = lang == AppState::instance().currentLearnLang() ? AppState::instance().currentLevel()
                                                                      : levels.value(0, QStringLiteral("A1"));
    if (!levels.isEmpty() && !levels.contains(initial))
        initial = levels.first();
    return initial;
}

QCoro::Task<std::optional<LearnLang>> pickChallengeLanguage(QWidget *context, std::optional<LearnLang> friendLanguage)
{
    const QList<LearnLang> offered = offeredChallengeLanguages();
    if (offered.isEmpty()) {
        showToast(context, textFor(QStringLiteral("match_lang_none")), true);
        co_return std::nullopt;
    }
    co_return co_await showChallengeLanguageSheet(context, offered, friendLanguage);
}

QCoro::Task<std::optional<QString>> chooseChallengeLevel(QWidget *context, LearnLang lang)
{
    // Read anew after the language was picked, so a language left without levels by then ends with
    // the toast.
    const QStringList levels = AppState::instance().allowedLevels(lang);
    if (levels.isEmpty()) {
        showToast(context, textFor(QStringLiteral("match_lang_none")), true);
        co_return std::nullopt;
    }
    co_return co_await pickChallengeLevel(context, initialChallengeLevel(lang), lang, levels,
        textFor(QStringLiteral("match_challenge_start")), textFor(QStringLiteral("match_challenge_level_title")));
}

QCoro::Task<void> challengeFriend(QWidget *context, int friendId, std::optional<LearnLang> friendLanguage)
{
    // Turns null when the screen is destroyed, so context itself is not used after the first wait.
    // The generation covers a screen that still exists after the app state has moved on.
    QPointer<QWidget> screen(context);
    const quint64 generation = AppState::instance().generation();
    auto shown = [&] { return screen && AppState::instance().isCurrent(generation); };
    const std::optional<LearnLang> lang = co_await pickChallengeLanguage(context, friendLanguage);
    if (!lang || !shown())
        co_return;
    const std::optional<QString> level = co_await chooseChallengeLevel(screen, *lang);
    if (!level || !shown())
        co_return;
    try {
        const QJsonValue answer = co_await ApiClient::instance().post(QStringLiteral("challenge"),
            QJsonObject {{QStringLiteral("friend_id"), friendId}, {QStringLiteral("level"), *level},
                         {QStringLiteral("lang"), learnLangCode(*lang)}});
        if (!shown())
            co_return;
        const qint64 matchId = asInt(asJsonMapOrEmpty(answer).value(QStringLiteral("match_id")));
        // No match was made: nothing to open, and no success to report.
        if (matchId <= 0) {
            showToast(screen, textFor(QStringLiteral("error_generic")), true);
            co_return;
        }
        showToast(screen, textFor(QStringLiteral("match_challenge_created")));
        co_await pushPage(screen, new MatchPage(int(matchId)));
    } catch (...) {
        // An error that arrives after the screen has gone is dropped, as there is nowhere left to
        // show it.
        if (shown())
            showApiError(screen, std::current_exception());
    }
}
