/*
 * Signs the user in through the web browser by tying both sides to one random state. The state
 * goes out in the opened address and again in each poll, so the server can match the two. The stop
 * flag and the state are shared by the whole process, so a second attempt started meanwhile
 * replaces both.
 */
#include "account/browser_sign_in.h"

#include "api/api_client.h"
#include "api/api_error.h"
#include "core/platform/url_launcher.h"

#include <QCoroTimer>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QUrl>
#include <QUrlQuery>
#include <stdexcept>

namespace {
bool g_stop = false;
QString g_state;
} // namespace

void cancelBrowserSignIn()
{
    g_stop = true;
}
QString browserSignInState()
{
    return g_state;
}

BrowserSignInTiming &browserSignInTiming()
{
    static BrowserSignInTiming timing;
    return timing;
}

QCoro::Task<std::optional<QJsonObject>> browserSignIn()
{
    g_stop = false;
    QString state;
    auto *rng = QRandomGenerator::system();
    // 32 draws of 0 to 15, each written as one hex digit, give 128 random bits.
    for (int i = 0; i < 32; ++i)
        state += QString::number(rng->bounded(16), 16);
    g_state = state;

    QUrl url(ApiClient::instance().siteBaseUrl() + QStringLiteral("/app-signin"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("state"), state);
    url.setQuery(query);
    bool opened = false;
    try {
        opened = co_await UrlLauncher::launch(url);
    } catch (...) {
        opened = false;
    }
    if (!opened)
        throw std::runtime_error("could not open the browser");

    const BrowserSignInTiming timing = browserSignInTiming();
    QElapsedTimer clock;
    clock.start();
    while (!g_stop) {
        // Checked before the wait, so a round begun at 299 s still runs to its end.
        if (clock.elapsed() >= timing.total.count())
            break;
        co_await QCoro::sleepFor(timing.pollEvery);
        if (g_stop)
            break;
        QJsonObject body;
        body.insert(QStringLiteral("action"), QStringLiteral("poll"));
        body.insert(QStringLiteral("state"), state);
        QJsonValue answer;
        try {
            answer = co_await ApiClient::instance().post(
                QStringLiteral("app_login_handoff"), body, ApiQuery(), timing.pollLimit);
        } catch (const ApiError &e) {
            // Status 0 costs one round; another status ends the attempt with the exception.
            if (e.status == 0)
                continue;
            throw;
        }
        const QJsonObject map = answer.toObject();
        if (map.value(QLatin1String("pending")).toBool())
            continue;
        // An answer with neither "pending" nor a usable token leads to another poll.
        const QJsonValue token = map.value(QLatin1String("token"));
        if (token.isString() && !token.toString().isEmpty())
            co_return map;
    }
    co_return std::nullopt;
}
