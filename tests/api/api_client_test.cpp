/*
 * Checks how the API client builds requests, turns replies into values or errors, repeats broken
 * requests and reacts to a refused session. A test that sends something creates a Fixture, tells
 * f.server how to answer an action, starts the call on ApiClient::instance() and passes the
 * resulting task to run, which gives back out.value or out.error. What the server counted is then
 * compared as well, since a wrongly repeated request can still end in the right value. The client
 * is one shared instance, so tokens, languages, limits, callbacks and the base address have to be
 * set before the call that should use them.
 */
#include "api/api_client.h"
#include "api/api_error.h"
#include "api_test_util.h"
#include "core/app_info.h"
#include "support/qv_test.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrlQuery>

using namespace apitest;

// Qt Test runs the private slots in the order of their declaration. A slot whose name ends in
// _data fills a table first, and the slot of the same name without that ending then runs once for
// each row, reading its columns with QFETCH. The column names and types in such a pair therefore
// have to match exactly.
class ApiClientTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void addressesComeFromBuildOrEnvironment();
    void requestCarriesStandardQueryAndHeaders_data();
    void requestCarriesStandardQueryAndHeaders();
    void queryPairsAreFormEncoded();
    void uiLanguageIsTheOneSet_data();
    void uiLanguageIsTheOneSet();
    void actionNameCannotLeaveItsScript_data();
    void actionNameCannotLeaveItsScript();
    void envelope_data();
    void envelope();
    void brokenConnectionIsSentOnceMore_data();
    void brokenConnectionIsSentOnceMore();
    void postGoesOutOncePerAttempt_data();
    void postGoesOutOncePerAttempt();
    void firstAttemptTimeoutIsNotRepeated();
    void otherRequestsSurviveARetry();
    void repeatGoesToTheSameServer();
    void unauthorized_data();
    void unauthorized();
    void lateUnauthorizedDoesNotEndANewSession();
};

// The variable is tested set and then unset, so both sources of the address are seen in one run.
// Only the text is compared; nothing is sent to the address.
void ApiClientTest::addressesComeFromBuildOrEnvironment()
{
    // qgetenv returns a null array for an unset variable and an empty, non-null one for a variable
    // set to nothing. The isNull check below keeps these apart, so a variable that was unset at
    // the start stays unset.
    const QByteArray saved = qgetenv("QV_API_BASE");
    qputenv("QV_API_BASE", "http://127.0.0.1:9/api");
    QCOMPARE(ApiClient::defaultBaseUrl(), QStringLiteral("http://127.0.0.1:9/api"));
    qunsetenv("QV_API_BASE");
    QCOMPARE(ApiClient::defaultBaseUrl(), QStringLiteral(QV_DEFAULT_API_BASE));
    if (!saved.isNull())
        qputenv("QV_API_BASE", saved);
}

void ApiClientTest::requestCarriesStandardQueryAndHeaders_data()
{
    QTest::addColumn<QString>("token");
    QTest::addColumn<QByteArray>("method");
    QTest::newRow("guest POST") << QString() << QByteArray("POST");
    QTest::newRow("guest GET") << QString() << QByteArray("GET");
    QTest::newRow("signed-in POST") << QStringLiteral("tok-123") << QByteArray("POST");
    QTest::newRow("signed-in GET") << QStringLiteral("tok-123") << QByteArray("GET");
}

// The same call is made as guest and signed in, by GET and by POST. The standard pairs must be
// present in all four cases; the token decides between the guest id and the bearer header, and the
// method decides whether a body goes out.
void ApiClientTest::requestCarriesStandardQueryAndHeaders()
{
    QFETCH(QString, token);
    QFETCH(QByteArray, method);
    Fixture f;
    QVERIFY(f.started);
    ApiClient &api = ApiClient::instance();
    // An absent token, not an empty one, is what makes the client a guest, so the empty table
    // value is turned into std::nullopt.
    api.setToken(token.isEmpty() ? std::nullopt : std::optional<QString>(token));
    api.setGuestId(QStringLiteral("0123456789abcdef0123456789abcdef"));
    api.setLearnLang(QStringLiteral("zh"));
    api.setTimeZone(QStringLiteral("Europe/Berlin"));
    setUiLanguageCode(QStringLiteral("de"));
    f.server.on(QStringLiteral("quiz_answer"), Reply::ok(QJsonObject{{QStringLiteral("correct"), true}}));

    ApiQuery query{{QStringLiteral("id"), 7}};
    QJsonObject body{{QStringLiteral("choice"), 2}};
    // Both branches have to yield the same result type. The body is given to the POST only, while
    // the query goes with either method, so id=7 is expected in the address in both cases.
    const auto out = method == "POST" ? run(api.post(QStringLiteral("quiz_answer"), body, query))
                                      : run(api.get(QStringLiteral("quiz_answer"), query));
    QVERIFY(!out.error);
    QCOMPARE(out.value->toObject().value(QStringLiteral("correct")), QJsonValue(true));

    const auto req = f.server.last(QStringLiteral("quiz_answer"));
    QCOMPARE(req.method, method);
    QCOMPARE(req.path, QStringLiteral("/api/quiz_answer.php"));
    QCOMPARE(req.queryValue(QStringLiteral("id")), QStringLiteral("7"));
    QCOMPARE(req.queryValue(QStringLiteral("_p")), QStringLiteral("windows"));
    // A version of 1.2.0 with build number 34, for example, must arrive as 1.2.0+34. A bare plus
    // sign means a space in form encoding, so this also shows that it was escaped on the way out.
    QCOMPARE(req.queryValue(QStringLiteral("_v")),
             AppInfo::version() + QLatin1Char('+') + QString::number(AppInfo::buildNumber()));
    QCOMPARE(req.queryValue(QStringLiteral("_l")), QStringLiteral("zh"));
    QCOMPARE(req.queryValue(QStringLiteral("_tz")), QStringLiteral("Europe/Berlin"));
    QCOMPARE(req.queryValue(QStringLiteral("_ui")), QStringLiteral("de"));
    QCOMPARE(req.header("accept"), QByteArray("application/json"));
    // The guest id and the token exclude each other: a guest sends _g and no authorization header,
    // a signed-in user the header and no _g.
    if (token.isEmpty()) {
        QCOMPARE(req.queryValue(QStringLiteral("_g")), QStringLiteral("0123456789abcdef0123456789abcdef"));
        QVERIFY(!req.headers.contains("authorization"));
    } else {
        QVERIFY(!req.query.hasQueryItem(QStringLiteral("_g")));
        QCOMPARE(req.header("authorization"), QByteArray("Bearer tok-123"));
    }
    if (method == "POST") {
        QVERIFY(req.header("content-type").startsWith("application/json"));
        QVERIFY(req.header("content-type").contains("charset=utf-8"));
        QCOMPARE(req.json(), body);
    } else {
        QVERIFY(req.body.isEmpty());
    }
}

// Looks only at the address that buildApiUri returns, without sending it. The base address ends in
// a slash here, and the result must still have exactly one slash before search.php.
void ApiClientTest::queryPairsAreFormEncoded()
{
    Fixture f;
    ApiClient &api = ApiClient::instance();
    api.setBaseUrl(QStringLiteral("https://api.example/api/quorivelta/user/"));
    api.setLearnLang(QStringLiteral("de"));
    const ApiQuery query{
        {QStringLiteral("q"), QStringLiteral("a b+c&d")},
        {QStringLiteral("empty"), QString()},
        {QStringLiteral("none"), QVariant()},
        {QStringLiteral("zero"), 0},
        {QStringLiteral("off"), false},
        {QStringLiteral("_p"), QStringLiteral("linux")},
        {QStringLiteral("_l"), QStringLiteral("tr")},
        {QStringLiteral("w"), QStringLiteral("سلام")},
    };
    const QUrl url = api.buildApiUri(QStringLiteral("search"), query);
    QCOMPARE(url.toString(QUrl::RemoveQuery), QStringLiteral("https://api.example/api/quorivelta/user/search.php"));
    // Empty and null values are left out; 0 and false are sent; a caller's _p is replaced in
    // its place and a caller's _l wins over the learned language.
    const QString v = QString::fromLatin1(QUrl::toPercentEncoding(api.appVersion()));
    // In the value of q the space becomes +, the plus sign %2B and the ampersand %26, so "a b+c&d"
    // turns into a+b%2Bc%26d and stays one pair. The caller's pairs keep their order, and those
    // the client adds, _v and _ui, follow at the end. The language fa is not set in this test; it
    // is the one in force after Fixture is built. FullyEncoded matters, because the default form
    // of the query may show some escapes decoded.
    QCOMPARE(url.query(QUrl::FullyEncoded),
             QStringLiteral("q=a+b%2Bc%26d&zero=0&off=false&_p=windows&_l=tr&w=%D8%B3%D9%84%D8%A7%D9%85&_v=")
                 + v + QStringLiteral("&_ui=fa"));
}

void ApiClientTest::uiLanguageIsTheOneSet_data()
{
    QTest::addColumn<QString>("switchedTo"); // through the UI language switch; "-" for none
    QTest::addColumn<QString>("setOnClient"); // "-" for none
    QTest::addColumn<QString>("sent"); // "-" for no _ui pair
    const auto row = [](const char *name, const char *switchedTo, const char *setOnClient, const char *sent) {
        QTest::newRow(name) << QString::fromLatin1(switchedTo) << QString::fromLatin1(setOnClient)
                            << QString::fromLatin1(sent);
    };
    row("switch to German", "de", "-", "de");
    row("switch to an overlay", "hi", "-", "hi");
    row("client told directly", "-", "en", "en");
    row("the later word wins", "de", "zh", "zh");
    row("empty: left out", "-", "", "-");
}

// The two ways of setting the language are applied in a fixed order, the UI switch first and the
// client's own setter second. In the row with "de" and "zh" the second call therefore replaces the
// first, and zh is sent.
void ApiClientTest::uiLanguageIsTheOneSet()
{
    QFETCH(QString, switchedTo);
    QFETCH(QString, setOnClient);
    QFETCH(QString, sent);
    Fixture f;
    ApiClient &api = ApiClient::instance();
    if (switchedTo != QLatin1String("-"))
        setUiLanguageCode(switchedTo);
    if (setOnClient != QLatin1String("-"))
        api.setUiLanguage(setOnClient);
    const QUrlQuery query(api.buildApiUri(QStringLiteral("ping")));
    // Presence is checked on its own because queryItemValue returns an empty string both for a
    // missing pair and for a pair with no value.
    QCOMPARE(query.hasQueryItem(QStringLiteral("_ui")), sent != QLatin1String("-"));
    if (sent != QLatin1String("-"))
        QCOMPARE(query.queryItemValue(QStringLiteral("_ui")), sent);
    // The getter has to agree with the address: where no pair is sent, the stored language is
    // empty.
    QCOMPARE(api.uiLanguage(), sent == QLatin1String("-") ? QString() : sent);
}

void ApiClientTest::actionNameCannotLeaveItsScript_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("parent folder") << QStringLiteral("../admin/drop");
    QTest::newRow("query") << QStringLiteral("me?x=1");
    QTest::newRow("empty") << QString();
}

// A name that could change the folder or add a query, or that is empty, is refused with
// ApiRequestFailure before anything is sent. The failure arrives through the task like other
// errors, so run can collect it.
void ApiClientTest::actionNameCannotLeaveItsScript()
{
    QFETCH(QString, action);
    Fixture f;
    // Without this check the last line would prove nothing, because a server that never started
    // has an empty request list too.
    QVERIFY(f.started);
    QVERIFY(failedWith<ApiRequestFailure>(run(ApiClient::instance().post(action)).error));
    QVERIFY(failedWith<ApiRequestFailure>(run(ApiClient::instance().get(action)).error));
    QVERIFY(f.server.requests().isEmpty());
}

// Each row pairs one server reply with the outcome expected from it. For a success, data is the
// value returned; for a failure, it is the data attached to the error. A default QJsonValue is
// null, so it stands for no data.
void ApiClientTest::envelope_data()
{
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QJsonValue>("data");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("code");

    const QJsonObject d{{QStringLiteral("n"), 1}};
    QTest::newRow("data") << Reply::ok(d) << true << QJsonValue(d) << 200 << QString() << QString();
    QTest::newRow("empty 200") << Reply::emptyBody(200) << true << QJsonValue(QJsonValue::Null) << 200 << QString()
                               << QString();
    // A reply that is JSON but no envelope is as unreadable as one that is no JSON at all.
    QTest::newRow("list instead of envelope") << Reply::raw("[1,2]") << false << QJsonValue() << 200
                                              << apitext::invalidAnswer() << QString();
    QTest::newRow("text instead of envelope") << Reply::raw("\"text\"") << false << QJsonValue() << 200
                                              << apitext::invalidAnswer() << QString();
    QTest::newRow("null instead of envelope") << Reply::raw("null") << false << QJsonValue() << 200
                                              << apitext::invalidAnswer() << QString();
    // The HTTP status is kept even when the body cannot be read, so the error says 500 while its
    // message is the one for an invalid answer.
    QTest::newRow("list on 500") << Reply::raw("[1]", 500) << false << QJsonValue() << 500 << apitext::invalidAnswer()
                                 << QString();
    // The server sends success as a boolean; any other value is no success.
    QTest::newRow("success \"false\"") << Reply::json(QJsonObject{{QStringLiteral("success"), QStringLiteral("false")},
                                                                 {QStringLiteral("data"), d}})
                                       << false << QJsonValue(d) << 200 << apitext::generic() << QString();
    // A message in the envelope is used even when success has the wrong type; the generic text is
    // only for envelopes without one.
    QTest::newRow("success 0") << Reply::json(QJsonObject{{QStringLiteral("success"), 0},
                                                         {QStringLiteral("message"), QStringLiteral("m")}})
                               << false << QJsonValue() << 200 << QStringLiteral("m") << QString();
    // The data sent is 5, yet none is expected on the error, whereas the rows that send the object
    // d expect it back. Error data is thus kept when it is an object and dropped when it is a
    // plain number.
    QTest::newRow("success 1") << Reply::json(QJsonObject{{QStringLiteral("success"), 1}, {QStringLiteral("data"), 5}})
                               << false << QJsonValue() << 200 << apitext::generic() << QString();
    QTest::newRow("success null") << Reply::json(QJsonObject{{QStringLiteral("success"), QJsonValue::Null}})
                                  << false << QJsonValue() << 200 << apitext::generic() << QString();
    QTest::newRow("success true") << Reply::json(QJsonObject{{QStringLiteral("success"), true}, {QStringLiteral("data"), 5}})
                                  << true << QJsonValue(5) << 200 << QString() << QString();
    // Only a success field that is present and not true makes this a failure. With the field
    // missing, a 200 reply counts as a success and its data is returned.
    QTest::newRow("success missing") << Reply::json(QJsonObject{{QStringLiteral("data"), 5}}) << true << QJsonValue(5)
                                     << 200 << QString() << QString();
    QTest::newRow("success false on 200") << Reply::fail(QStringLiteral("نه"), 200, QStringLiteral("nope")) << false
                                          << QJsonValue() << 200 << QStringLiteral("نه") << QStringLiteral("nope");
    QTest::newRow("success false, no message")
        << Reply::json(QJsonObject{{QStringLiteral("success"), false}}) << false << QJsonValue() << 200
        << apitext::generic() << QString();
    QTest::newRow("html 500") << Reply::html(500) << false << QJsonValue() << 500 << apitext::invalidAnswer()
                              << QString();
    QTest::newRow("html 200") << Reply::html(200) << false << QJsonValue() << 200 << apitext::invalidAnswer()
                              << QString();
    // An empty body is not treated as an unreadable one. The status alone decides: with 200 it is
    // a success with a null value, as in the row "empty 200", and with 404 an error with the
    // generic message.
    QTest::newRow("404 without body") << Reply::emptyBody(404) << false << QJsonValue() << 404 << apitext::generic()
                                      << QString();
    QTest::newRow("422 with data") << Reply::json(QJsonObject{{QStringLiteral("success"), false},
                                                             {QStringLiteral("message"), QStringLiteral("bad")},
                                                             {QStringLiteral("code"), QStringLiteral("x")},
                                                             {QStringLiteral("data"), d}},
                                                 422)
                                   << false << QJsonValue(d) << 422 << QStringLiteral("bad") << QStringLiteral("x");
}

// A success is done after its value is compared; a failure must be an ApiError whose fields all
// match the row.
void ApiClientTest::envelope()
{
    QFETCH(Reply, reply);
    QFETCH(bool, ok);
    QFETCH(QJsonValue, data);
    QFETCH(int, status);
    QFETCH(QString, message);
    QFETCH(QString, code);
    Fixture f;
    QVERIFY(f.started);
    f.server.on(QStringLiteral("act"), reply);
    const auto out = run(ApiClient::instance().post(QStringLiteral("act")));
    if (ok) {
        QVERIFY(!out.error);
        QCOMPARE(*out.value, data);
        return;
    }
    const auto err = apiErrorOf(out.error);
    QVERIFY(err);
    QCOMPARE(err->status, status);
    QCOMPARE(err->message, message);
    // A missing code and an empty one compare equal here, so the table can use an empty string for
    // no code.
    QCOMPARE(err->code.value_or(QString()), code);
    QCOMPARE(err->data ? QJsonValue(*err->data) : QJsonValue(), data);
    // No row here calls for a sign-in prompt, so the error must be left for the caller to show.
    QVERIFY(!err->handled);
}

// The expected counts depend on how often the network library itself sends a GET that gets
// dropped, so that number is taken from serverHitsPerDroppedRequest instead of being written down.
// If it is 2, the first row queues two drops and then an answer: the library's own sends use up
// the drops, the client's repeat is the third request, and 3 is expected.
void ApiClientTest::brokenConnectionIsSentOnceMore_data()
{
    const int perRequest = serverHitsPerDroppedRequest();
    QTest::addColumn<QList<Reply>>("replies"); // then every further request: dropped
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("requests"); // the fewest the server sees; -1: see below
    // Qt itself repeats a GET whose connection dies before the answer; the client's own repeat
    // comes on top of that.
    QList<Reply> drops;
    for (int i = 0; i < perRequest; ++i)
        drops << Reply::drop();
    QTest::newRow("dropped, then answered") << (drops + QList<Reply>{Reply::ok(QJsonValue(1))}) << true
                                            << perRequest + 1;
    QTest::newRow("always dropped") << QList<Reply>{} << false << -1;
    // Here the answer has begun before the connection breaks, and the expected total is 2: the
    // first request and the client's one repeat, with none from the library.
    QTest::newRow("short body, then answered") << QList<Reply>{Reply::shortBody(), Reply::ok(QJsonValue(1))}
                                               << true << 2;
    QTest::newRow("short body twice") << QList<Reply>{Reply::shortBody(), Reply::shortBody()} << false << 2;
    // The repeat is answered after 3000 ms, far beyond the 400 ms limit the test sets. The result
    // must still be a connection error with status 0, not a timeout, because the first attempt was
    // broken rather than slow.
    QTest::newRow("short body, then silent")
        << QList<Reply>{Reply::shortBody(), Reply::ok(QJsonValue(1)).delayed(3000)} << false << 2;
}

// Sends one GET and checks both its outcome and the number of requests that reached the server. A
// failure after the repeat has to be reported as status 0, meaning that no usable HTTP answer
// came, and without a code.
void ApiClientTest::brokenConnectionIsSentOnceMore()
{
    QFETCH(QList<Reply>, replies);
    QFETCH(bool, ok);
    QFETCH(int, requests);
    Fixture f;
    QVERIFY(f.started);
    for (const Reply &r : replies)
        f.server.enqueue(QStringLiteral("flaky"), r);
    // The queued replies are used up first; this one serves whatever comes after them, so an
    // unexpected extra request would be dropped and still be counted.
    f.server.on(QStringLiteral("flaky"), Reply::drop());
    const ApiClient::Ms limit(400);
    const auto out = run(ApiClient::instance().get(QStringLiteral("flaky"), {}, limit));
    // A count of zero or more must match exactly. The -1 row allows a range instead: with 2
    // library sends per request, 3 or 4 hits pass, while 2 would mean the client never repeated
    // and 5 that it repeated too often.
    if (requests >= 0) {
        QCOMPARE(f.server.count(QStringLiteral("flaky")), requests);
    } else {
        // More than the network library alone sends, and no more than two of its attempts.
        const int perRequest = serverHitsPerDroppedRequest();
        QVERIFY(f.server.count(QStringLiteral("flaky")) > perRequest);
        QVERIFY(f.server.count(QStringLiteral("flaky")) <= 2 * perRequest);
    }
    if (ok) {
        QVERIFY(!out.error);
        QCOMPARE(*out.value, QJsonValue(1));
        return;
    }
    const auto err = apiErrorOf(out.error);
    QVERIFY(err);
    QCOMPARE(err->status, 0);
    QCOMPARE(withoutZwnj(err->message), withoutZwnj(QStringLiteral("ارتباط با سرور برقرار نشد. اتصال اینترنت را بررسی کنید.")));
    QVERIFY(!err->code);
}

// The rows differ in how far the POST got before the connection broke. A request is counted in
// read or in cutOff, never both, so each row expects exactly one of them to be 1.
void ApiClientTest::postGoesOutOncePerAttempt_data()
{
    QTest::addColumn<QList<Reply>>("replies"); // then every further request: answered
    QTest::addColumn<int>("cutBeforeBody");    // requests whose connection closes before their body is read
    QTest::addColumn<int>("read");             // requests the server read in full
    QTest::addColumn<int>("cutOff");
    QTest::newRow("dropped after the body was read") << QList<Reply>{Reply::drop()} << 0 << 1 << 0;
    QTest::newRow("short answer after the body was read") << QList<Reply>{Reply::shortBody()} << 0 << 1 << 0;
    QTest::newRow("dropped before the body was read") << QList<Reply>{} << 1 << 0 << 1;
}

// Unlike a GET, a broken POST must fail at once and leave the decision to try again to the caller.
void ApiClientTest::postGoesOutOncePerAttempt()
{
    QFETCH(QList<Reply>, replies);
    QFETCH(int, cutBeforeBody);
    QFETCH(int, read);
    QFETCH(int, cutOff);
    Fixture f;
    QVERIFY(f.started);
    for (const Reply &r : replies)
        f.server.enqueue(QStringLiteral("grade"), r);
    // Further requests would be answered properly, so a hidden repeat would show twice: the call
    // would succeed instead of failing, and the count would be too high.
    f.server.on(QStringLiteral("grade"), Reply::ok(QJsonValue(1)));
    if (cutBeforeBody > 0)
        f.server.dropBeforeBody(QStringLiteral("grade"), cutBeforeBody);
    // The server may have acted on it: neither the network library nor the client sends it again.
    const auto out = run(ApiClient::instance().post(QStringLiteral("grade"), {{QStringLiteral("n"), 1}}));
    const auto err = apiErrorOf(out.error);
    QVERIFY(err);
    QCOMPARE(err->status, 0);
    QCOMPARE(f.server.count(QStringLiteral("grade")), read);
    QCOMPARE(f.server.cutOff(QStringLiteral("grade")), cutOff);
    // The next attempt is one request again.
    QCOMPARE(*run(ApiClient::instance().post(QStringLiteral("grade"))).value, QJsonValue(1));
    // The second call must add exactly one request: after a drop behind the body the total goes
    // from 1 to 2, and after a cut before the body from 0 to 1.
    QCOMPARE(f.server.count(QStringLiteral("grade")), read + 1);
}

// A request that runs out of time is given up and not repeated, in contrast to one whose
// connection breaks. It ends in ApiTimeout, which is a separate kind of error from ApiError, so
// code that catches only the latter will not see it.
void ApiClientTest::firstAttemptTimeoutIsNotRepeated()
{
    Fixture f;
    QVERIFY(f.started);
    f.server.on(QStringLiteral("slow"), Reply::ok().delayed(3000));
    ApiClient::Limits limits;
    limits.post = ApiClient::Ms(250);
    ApiClient::instance().setLimits(limits);
    QElapsedTimer clock;
    clock.start();
    const auto out = run(ApiClient::instance().post(QStringLiteral("slow")));
    QVERIFY(failedWith<ApiTimeout>(out.error));
    QVERIFY(!apiErrorOf(out.error));
    // The limit is 250 ms and the answer is due at 3000 ms. The lower bound leaves room for a
    // timer that fires slightly early; the upper one lies before the answer, so passing it means
    // that the limit ended the wait.
    QVERIFY2(clock.elapsed() >= 200 && clock.elapsed() < 2500, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(f.server.count(QStringLiteral("slow")), 1);
}

// The address a request starts with must hold for its repeat as well, even if the base address
// changes in between. Otherwise a request meant for one server could be delivered to another.
void ApiClientTest::repeatGoesToTheSameServer()
{
    Fixture f;
    QVERIFY(f.started);
    f.server.on(QStringLiteral("ping"), Reply::ok(QJsonValue(1)));
    QString gone;
    {
        // Starting a server and letting it go out of scope gives an address that was valid a
        // moment ago and now refuses connections, without a hard-coded port.
        qvtest::FakeApiServer closed;
        QVERIFY(closed.start());
        gone = closed.baseUrl();
    }
    // Sent to a server that no longer listens; the address is changed before the refusal comes.
    ApiClient &api = ApiClient::instance();
    api.setBaseUrl(gone);
    // QCoro tasks start running when they are called, so the address is already taken here, before
    // the next line changes it.
    auto pending = api.get(QStringLiteral("ping"));
    api.setBaseUrl(f.server.baseUrl());
    const auto out = run(std::move(pending));
    const auto err = apiErrorOf(out.error);
    QVERIFY(err);
    QCOMPARE(err->status, 0);
    // The live server would have answered ping with 1. A repeat sent to the new address would
    // therefore show up as a success and as a count of 1.
    QCOMPARE(f.server.count(QStringLiteral("ping")), 0);
    // A new request goes to the new address.
    QCOMPARE(*run(api.get(QStringLiteral("ping"))).value, QJsonValue(1));
}

// Repeating one request must not disturb others under way on the same client. A GET and a POST
// wait 600 ms for their answers while a third request is dropped, sent again and fails.
void ApiClientTest::otherRequestsSurviveARetry()
{
    Fixture f;
    QVERIFY(f.started);
    f.server.on(QStringLiteral("slow"), Reply::ok(QJsonValue(QStringLiteral("slow done"))).delayed(600));
    f.server.on(QStringLiteral("flaky"), Reply::drop());
    ApiClient &api = ApiClient::instance();

    // The client is passed as a parameter because parameters are copied into the coroutine's
    // frame, while captures would stay in the lambda object and depend on its lifetime.
    auto both = [](ApiClient *api) -> QCoro::Task<QJsonArray> {
        // The slow request is in flight while the other one breaks, is sent again and fails.
        auto slow = api->get(QStringLiteral("slow"));
        auto slowPost = api->post(QStringLiteral("slow"));
        QString flakyStatus;
        // The status stays empty if nothing is thrown, so an unexpected success would fail the
        // comparison with "0". An exception of another type is not caught here and would surface
        // as out.error.
        try {
            co_await api->get(QStringLiteral("flaky"));
        } catch (const ApiError &e) {
            flakyStatus = QString::number(e.status);
        }
        QJsonArray out;
        out.append(flakyStatus);
        out.append(co_await slow);
        out.append(co_await slowPost);
        co_return out;
    };
    const auto out = run(both(&api));
    QVERIFY(!out.error);
    QCOMPARE(*out.value, (QJsonArray{QStringLiteral("0"), QStringLiteral("slow done"), QStringLiteral("slow done")}));
    QVERIFY(f.server.count(QStringLiteral("flaky")) > serverHitsPerDroppedRequest());
    QVERIFY(f.server.count(QStringLiteral("flaky")) <= 2 * serverHitsPerDroppedRequest());
    // One GET and one POST make 2; a higher count would mean that the break had caused a slow
    // request to be sent again.
    QCOMPARE(f.server.count(QStringLiteral("slow")), 2);
}

// Three effects are listed for each refusal: how often the session is reported as expired, which
// prompt is asked for, and whether the error is marked as handled. In these rows handled is true
// exactly where a prompt is expected.
void ApiClientTest::unauthorized_data()
{
    QTest::addColumn<QString>("token");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("action");
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<int>("expired");
    QTest::addColumn<QString>("prompt"); // empty: no prompt
    QTest::addColumn<bool>("handled");

    const Reply denied = Reply::fail(QStringLiteral("وارد شوید"), 401);
    const QString tok = QStringLiteral("tok");
    QTest::newRow("guest POST quiz_answer") << QString() << QByteArray("POST") << QStringLiteral("quiz_answer") << denied << 0
                                            << QStringLiteral("login") << true;
    // A refused login must not ask for a login again, so the error is left to the caller; the same
    // reply to another guest POST does prompt.
    QTest::newRow("guest POST login") << QString() << QByteArray("POST") << QStringLiteral("login") << denied << 0 << QString() << false;
    QTest::newRow("guest GET") << QString() << QByteArray("GET") << QStringLiteral("quiz_answer") << denied << 0 << QString() << false;
    QTest::newRow("signed-in POST quiz_answer") << tok << QByteArray("POST") << QStringLiteral("quiz_answer") << denied << 1 << QStringLiteral("login")
                                                << true;
    // For me the session still ends, but no prompt follows. The GET row below behaves the same
    // way: expiry depends on having had a token, the prompt also on the method and the action.
    QTest::newRow("signed-in POST me") << tok << QByteArray("POST") << QStringLiteral("me") << denied << 1 << QString() << false;
    QTest::newRow("signed-in GET") << tok << QByteArray("GET") << QStringLiteral("quiz_answer") << denied << 1 << QString() << false;
    // A 401 whose body is not an envelope does not count as a word from the API, so the user stays
    // signed in.
    QTest::newRow("html 401, signed in") << tok << QByteArray("POST") << QStringLiteral("quiz_answer") << Reply::html(401) << 0
                                         << QString() << false;
    QTest::newRow("guest limit") << QString() << QByteArray("POST") << QStringLiteral("quiz_answer")
                                 << Reply::fail(QStringLiteral("حد مهمان"), 403, QStringLiteral("guest_limit_reached"))
                                 << 0 << QStringLiteral("limit") << true;
    // Here the status is 200 and the method is GET, yet the prompt is expected. The limit is
    // recognised by its code, not by the status or the method.
    QTest::newRow("guest limit on GET") << QString() << QByteArray("GET") << QStringLiteral("daily")
                                        << Reply::fail(QStringLiteral("حد مهمان"), 200, QStringLiteral("guest_limit_reached"))
                                        << 0 << QStringLiteral("limit") << true;
}

// Registers both callbacks, sends one request and compares what they recorded. The error must
// still reach the caller in every row, including those where a prompt was shown.
void ApiClientTest::unauthorized()
{
    QFETCH(QString, token);
    QFETCH(QByteArray, method);
    QFETCH(QString, action);
    QFETCH(Reply, reply);
    QFETCH(int, expired);
    QFETCH(QString, prompt);
    QFETCH(bool, handled);
    Fixture f;
    QVERIFY(f.started);
    ApiClient &api = ApiClient::instance();
    if (!token.isEmpty())
        api.setToken(token);
    int expiredCalls = 0;
    QStringList prompts;
    // As the app state does: the session ends by signing out to guest.
    api.setOnSessionExpired([&] {
        ++expiredCalls;
        ApiClient::instance().setToken(std::nullopt);
    });
    api.setOnSignInPrompt([&](const QString &reason) { prompts << reason; });
    f.server.on(action, reply);

    const auto out = method == "POST" ? run(api.post(action)) : run(api.get(action));
    const auto err = apiErrorOf(out.error);
    QVERIFY(err);
    QCOMPARE(expiredCalls, expired);
    // In the signed-in rows the first callback has already cleared the token, yet the login prompt
    // is still expected exactly once for quiz_answer.
    QCOMPARE(prompts, prompt.isEmpty() ? QStringList() : QStringList{prompt});
    QCOMPARE(err->handled, handled);
}

// A 401 speaks about the token its request was sent with. If that token has been replaced by the
// time the answer arrives, the refusal must neither end the new session nor prompt for a login,
// though the caller still gets the error.
void ApiClientTest::lateUnauthorizedDoesNotEndANewSession()
{
    Fixture f;
    QVERIFY(f.started);
    ApiClient &api = ApiClient::instance();
    api.setToken(QStringLiteral("old"));
    int expiredCalls = 0;
    QStringList prompts;
    api.setOnSessionExpired([&] { ++expiredCalls; });
    api.setOnSignInPrompt([&](const QString &reason) { prompts << reason; });
    f.server.on(QStringLiteral("quiz_answer"), Reply::fail(QStringLiteral("expired"), 401).heldBack());

    // The answer is held back until it is released. Waiting for one held request makes sure that
    // it has reached the server with the old token before the token changes, so the order does not
    // depend on timing.
    auto task = api.post(QStringLiteral("quiz_answer"));
    // The user signs in again while the old request is still out.
    QVERIFY(QTest::qWaitFor([&] { return f.server.heldCount() == 1; }));
    api.setToken(QStringLiteral("new"));
    QCOMPARE(f.server.releaseHeld(), 1);
    const auto out = run(std::move(task));
    QVERIFY(apiErrorOf(out.error));
    QCOMPARE(expiredCalls, 0);
    QVERIFY(prompts.isEmpty());
    // The expiry callback in this test only counts and does not sign out, so a missing token here
    // would mean that the client had removed it by itself.
    QCOMPARE(api.token(), std::optional<QString>(QStringLiteral("new")));
}

// The class with Q_OBJECT is defined in a source file, so its generated moc code has to be
// included after the definition, as the line below does; without it the build would not link.
QV_TEST(ApiClientTest)
#include "api_client_test.moc"
