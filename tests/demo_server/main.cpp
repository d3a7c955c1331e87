// The demo server: the fake API server on 127.0.0.1 with one seeded account, and a private
// support folder prepared so that the real program starts signed in as that account.
//
//   quorivelta-demo-server --account learner|teacher --support-folder DIR [--lang fa|en|de]
//                          [--ready FILE] [--log-requests]
//
// An action it does not know is refused (404 "unknown action") and written to stderr as
// "demo server: unknown action NAME"; with --log-requests every answered one is written too, as
// "demo server: answered NAME STATUS" (the action's name only: never a query, body or header).
//
// The session token is made here, written only into DIR's preferences (which the program moves
// out at its first read) and never printed. Once listening, the server writes its base address
// as one line to FILE (or stdout). SIGINT and SIGTERM stop it with exit code 0.
#include "support/fixtures/demo_world.h"
#include "support/preferences_file.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QSocketNotifier>
#include <csignal>
#include <memory>
#include <cstdio>
#include <unistd.h>

namespace {

int g_stopPipe[2] = { -1, -1 };

void onStopSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(g_stopPipe[1], &byte, 1);
}

QString newToken()
{
    QByteArray bytes(32, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
    return QString::fromLatin1(bytes.toHex());
}

using qvtest::prefEntry;

// A device whose first-run setup is behind it, signed in as the account: the session token in
// the place older versions kept it, which the program moves out at its first read.
bool writeSignedInDevice(const QString &folder, const qvtest::DemoWorld &world, const QString &token,
    const QString &lang)
{
    if (!QDir().mkpath(folder))
        return false;
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QJsonObject user = world.user();
    QJsonObject values {
        { QStringLiteral("qv_lang"), prefEntry("string", lang) },
        { QStringLiteral("guest_learn_lang"), prefEntry("string", QStringLiteral("de")) },
        { QStringLiteral("setup_done_device"), prefEntry("bool", true) },
        { QStringLiteral("qv_user"), prefEntry("string", QString::fromUtf8(QJsonDocument(user).toJson(QJsonDocument::Compact))) },
        { QStringLiteral("qv_last_user_id"), prefEntry("int", user.value(QLatin1String("id"))) },
        { QStringLiteral("qv_token"), prefEntry("string", token) },
    };
    if (const QJsonObject city = world.weatherCity(); !city.isEmpty())
        values.insert(QStringLiteral("qv_weather_city"),
            prefEntry("string", QString::fromUtf8(QJsonDocument(city).toJson(QJsonDocument::Compact))));
    return qvtest::writePreferencesFile(folder, values);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption account(QStringLiteral("account"), QStringLiteral("learner or teacher"),
        QStringLiteral("account"), QStringLiteral("learner"));
    const QCommandLineOption support(QStringLiteral("support-folder"),
        QStringLiteral("the program's support folder to prepare"), QStringLiteral("dir"));
    const QCommandLineOption lang(QStringLiteral("lang"), QStringLiteral("fa, en or de"), QStringLiteral("lang"),
        QStringLiteral("fa"));
    const QCommandLineOption ready(QStringLiteral("ready"), QStringLiteral("where the base address goes"),
        QStringLiteral("file"));
    const QCommandLineOption logRequests(QStringLiteral("log-requests"), QStringLiteral("write each answered action to stderr"));
    parser.addOptions({ account, support, lang, ready, logRequests });
    parser.process(app);

    const QString accountName = parser.value(account);
    if (accountName != QLatin1String("learner") && accountName != QLatin1String("teacher")) {
        std::fprintf(stderr, "demo server: --account is learner or teacher\n");
        return 2;
    }
    static const QStringList langs { QStringLiteral("fa"), QStringLiteral("en"), QStringLiteral("de") };
    if (!langs.contains(parser.value(lang)) || !parser.isSet(support)) {
        std::fprintf(stderr, "demo server: needs --support-folder, and --lang fa, en or de\n");
        return 2;
    }

    const QString token = newToken();
    qvtest::DemoWorld world(accountName == QLatin1String("teacher") ? qvtest::DemoWorld::Account::Teacher
                                                                    : qvtest::DemoWorld::Account::Learner,
        token, QStringLiteral("demo-password"));
    if (!world.start()) {
        std::fprintf(stderr, "demo server: cannot listen on 127.0.0.1\n");
        return 1;
    }
    if (!writeSignedInDevice(parser.value(support), world, token, parser.value(lang))) {
        std::fprintf(stderr, "demo server: cannot prepare %s\n", qPrintable(parser.value(support)));
        return 1;
    }

    const bool logAnswered = parser.isSet(logRequests);
    world.server().setObserver([logAnswered](const qvtest::FakeApiServer::Request &r, bool answered, int status) {
        // A path outside the API (media) is named by its path, which the demo itself chose.
        const QString name = r.action.isEmpty() ? r.path : r.action;
        if (!answered)
            std::fprintf(stderr, "demo server: unknown action %s\n", qPrintable(name));
        else if (logAnswered)
            std::fprintf(stderr, "demo server: answered %s %d\n", qPrintable(name), status);
    });

    // Said once, when the program's own session first reads its user: the demo check waits for
    // it (a request with another token never gets this far).
    const QJsonObject user = world.user();
    auto announced = std::make_shared<bool>(false);
    world.server().on(QStringLiteral("me"), [user, announced](const qvtest::FakeApiServer::Request &r) {
        if (!*announced && !r.header("authorization").isEmpty()) {
            *announced = true;
            std::fprintf(stderr, "demo server: the session's user was read\n");
        }
        return qvtest::FakeApiServer::Reply::ok(user);
    });

    if (::pipe(g_stopPipe) != 0)
        return 1;
    QSocketNotifier stop(g_stopPipe[0], QSocketNotifier::Read);
    QObject::connect(&stop, &QSocketNotifier::activated, &app, [] { QCoreApplication::quit(); });
    std::signal(SIGINT, onStopSignal);
    std::signal(SIGTERM, onStopSignal);

    const QByteArray line = world.server().baseUrl().toUtf8() + '\n';
    if (parser.isSet(ready)) {
        QFile out(parser.value(ready));
        if (!out.open(QIODevice::WriteOnly | QIODevice::Append) || out.write(line) != line.size())
            return 1;
    } else {
        std::fputs(line.constData(), stdout);
        std::fflush(stdout);
    }
    std::fprintf(stderr, "demo server: %s signed in as %s (password demo-password)\n", qPrintable(accountName),
        qPrintable(world.email()));
    return app.exec();
}
