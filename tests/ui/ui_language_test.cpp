/*
 * Checks that a language switch reaches the shared UiLanguageState, the qv_lang preference, the
 * _ui parameter of requests and the server's set_lang call. The state keeps a base Lang and an
 * optional overlay code apart: under an overlay the Lang is English, and the overlay is the code
 * that uiLanguageCode() reports. The state is reset around each test, while a local SignedInClient
 * points the shared API client at a fake server and puts it back. Local effects must hold as soon
 * as setUiLanguage() returns; requests arrive through the event loop, so they are awaited with
 * QTRY_COMPARE.
 */
#include "api/api_client.h"
#include "core/pref_store.h"
#include "support/fake_api_server.h"
#include "support/qv_test.h"
#include "support/test_env.h"
#include "ui/ui_language.h"

#include <QSignalSpy>
#include <QUrlQuery>

namespace {

// Builds a request address without sending it and reads _ui back, which shows the language the
// client would report at this moment.
QString sentUiValue()
{
    const QUrlQuery q(ApiClient::instance().buildApiUri(QStringLiteral("ping")));
    return q.queryItemValue(QStringLiteral("_ui"));
}

// The client as a signed-in user against a local fake server; put back afterwards.
struct SignedInClient {
    qvtest::FakeApiServer server;
    // Member initialisers run before the constructor body, so these two hold the values from
    // before the switch to the fake server.
    QString oldBase = ApiClient::instance().baseUrl();
    std::optional<QString> oldToken = ApiClient::instance().token();
    SignedInClient()
    {
        server.start();
        server.on(QStringLiteral("set_lang"), qvtest::FakeApiServer::Reply::ok());
        ApiClient::instance().setBaseUrl(server.baseUrl());
        ApiClient::instance().setToken(QStringLiteral("tok"));
    }
    ~SignedInClient()
    {
        // The destructor body runs before the members are destroyed, so the client has left the
        // fake server by the time that goes away.
        ApiClient::instance().setToken(oldToken);
        ApiClient::instance().setBaseUrl(oldBase);
    }
};

} // namespace

class UiLanguageTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { UiLanguageState::instance().resetForTest(); }
    void cleanup() { UiLanguageState::instance().resetForTest(); }
    void switchLanguage_data();
    void switchLanguage();
    void setLangOnlyForSignedInUsersAndFailuresIgnored();
    void startUpReadsThePreferences_data();
    void startUpReadsThePreferences();
    void settersNotifyOnlyOnChange();
};

// The code the screens use and the name sent to the server differ only under an overlay: "hi"
// shows as hi but is sent as en.
void UiLanguageTest::switchLanguage_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("lang");
    QTest::addColumn<QString>("overlay");
    QTest::addColumn<QString>("uiCode");
    QTest::addColumn<QString>("setLang");
    QTest::newRow("hi overlay") << "hi" << int(Lang::en) << "hi" << "hi" << "en";
    QTest::newRow("zh overlay") << "zh" << int(Lang::en) << "zh" << "zh" << "en";
    QTest::newRow("ar overlay") << "ar" << int(Lang::en) << "ar" << "ar" << "en";
    QTest::newRow("de") << "de" << int(Lang::de) << "" << "de" << "de";
    QTest::newRow("en") << "en" << int(Lang::en) << "" << "en" << "en";
    QTest::newRow("fa") << "fa" << int(Lang::fa) << "" << "fa" << "fa";
    // The fallback applies to what is shown, not to what is stored: the test expects qv_lang to
    // hold "tr" while the UI is Persian.
    QTest::newRow("unknown code: Persian") << "tr" << int(Lang::fa) << "" << "fa" << "fa";
    QTest::newRow("empty code: Persian") << "" << int(Lang::fa) << "" << "fa" << "fa";
}

void UiLanguageTest::switchLanguage()
{
    QFETCH(QString, code);
    QFETCH(int, lang);
    QFETCH(QString, overlay);
    QFETCH(QString, uiCode);
    QFETCH(QString, setLang);

    qvtest::TempSupportDir support;
    SignedInClient client;
    auto &state = UiLanguageState::instance();
    // Start from another overlay so every case changes something.
    state.setLang(Lang::de);
    // The ar case starts from zh, since going from ar to ar would leave the overlay as it was.
    state.setOverlayCode(code == QLatin1String("ar") ? QStringLiteral("zh") : QStringLiteral("ar"));

    // Made after the starting state is set, so those changes are not counted.
    QSignalSpy spy(&state, &UiLanguageState::changed);
    QStringList seenAtNotify;
    connect(&state, &UiLanguageState::changed, this, [&] {
        // Screens rebuild from the new state, with the preference and the client's _ui already updated.
        seenAtNotify << uiLanguageCode() << PrefStore::instance().getString(QStringLiteral("qv_lang")).value_or("-")
                     << sentUiValue();
    });

    setUiLanguage(code);
    // The handler writes to a local list through a reference, while both ends of the connection
    // outlive this function, so it has to be cut here.
    disconnect(&state, nullptr, this, nullptr);

    QCOMPARE(int(state.lang()), lang);
    QCOMPARE(state.overlayCode(), overlay);
    QCOMPARE(uiLanguageCode(), uiCode);
    QCOMPARE(sentUiValue(), uiCode);
    // Overlay codes are stored as such; any other code as given.
    QCOMPARE(PrefStore::instance().getString(QStringLiteral("qv_lang")), std::optional<QString>(code));
    // From de with an overlay to "hi", both the Lang and the overlay change, yet listeners hear of
    // it once.
    QCOMPARE(spy.count(), 1);
    // Three entries mean one notification; a second one would add three more.
    QCOMPARE(seenAtNotify, (QStringList{uiCode, code, uiCode}));
    // The server gets the Lang's name, "en" under an overlay.
    QTRY_COMPARE(client.server.count(QStringLiteral("set_lang")), 1);
    QCOMPARE(client.server.last(QStringLiteral("set_lang")).json(), (QJsonObject{{"lang", setLang}}));
}

void UiLanguageTest::setLangOnlyForSignedInUsersAndFailuresIgnored()
{
    qvtest::TempSupportDir support;
    SignedInClient client;
    auto &state = UiLanguageState::instance();
    // A token alone is not enough once the app state says no user is signed in.
    state.setSignedInCheck([] { return false; });
    setUiLanguage(QStringLiteral("de"));
    QCOMPARE(uiLanguageCode(), QStringLiteral("de"));
    // An empty function takes the check away, and the token alone decides again.
    state.setSignedInCheck({});
    // A failing set_lang changes nothing for the user.
    client.server.on(QStringLiteral("set_lang"), qvtest::FakeApiServer::Reply::fail(QStringLiteral("nope"), 500));
    setUiLanguage(QStringLiteral("zh"));
    QTRY_COMPARE(client.server.count(QStringLiteral("set_lang")), 1);
    // Only the signed-in switch was sent.
    QCOMPARE(client.server.last(QStringLiteral("set_lang")).json(), (QJsonObject{{"lang", "en"}}));
    // The switch is kept although the server answered with status 500.
    QCOMPARE(uiLanguageCode(), QStringLiteral("zh"));
    QCOMPARE(PrefStore::instance().getString(QStringLiteral("qv_lang")), std::optional<QString>(QStringLiteral("zh")));
    // Without a token nothing goes out either: the next signed-in request is the only new one.
    ApiClient::instance().setToken(std::nullopt);
    setUiLanguage(QStringLiteral("fa"));
    ApiClient::instance().setToken(QStringLiteral("tok"));
    setUiLanguage(QStringLiteral("en"));
    // The two are zh and en; the switch to fa, made without a token, left no request.
    QTRY_COMPARE(client.server.count(QStringLiteral("set_lang")), 2);
    QCOMPARE(client.server.last(QStringLiteral("set_lang")).json(), (QJsonObject{{"lang", "en"}}));
    QCOMPARE(client.server.requests(QStringLiteral("set_lang")).size(), 2);
}

void UiLanguageTest::startUpReadsThePreferences_data()
{
    QTest::addColumn<QString>("stored"); // "-" for none
    QTest::addColumn<bool>("latinStored");
    QTest::addColumn<QString>("uiCode");
    QTest::addColumn<int>("lang");
    QTest::newRow("none: Persian") << "-" << false << "fa" << int(Lang::fa);
    QTest::newRow("zh") << "zh" << false << "zh" << int(Lang::en);
    QTest::newRow("de with Latin digits") << "de" << true << "de" << int(Lang::de);
    QTest::newRow("unknown") << "xx" << false << "fa" << int(Lang::fa);
}

void UiLanguageTest::startUpReadsThePreferences()
{
    QFETCH(QString, stored);
    QFETCH(bool, latinStored);
    QFETCH(QString, uiCode);
    QFETCH(int, lang);
    qvtest::TempSupportDir support;
    // With "-" the key is not written at all, so loading meets a missing preference, not an empty
    // one.
    if (stored != QLatin1String("-"))
        PrefStore::instance().setString(QStringLiteral("qv_lang"), stored);
    if (latinStored)
        PrefStore::instance().setBool(QStringLiteral("qv_latin_digits"), true);
    SignedInClient client;
    loadUiLanguageFromPrefs();

    QCOMPARE(uiLanguageCode(), uiCode);
    QCOMPARE(int(uiLang()), lang);
    QCOMPARE(UiLanguageState::instance().latinDigits(), latinStored);
    QCOMPARE(sentUiValue(), uiCode);
    // The stored value is left as it was.
    QCOMPARE(PrefStore::instance().getString(QStringLiteral("qv_lang")).has_value(), stored != QLatin1String("-"));
    // Start-up tells the server nothing: the first set_lang is the next switch's.
    setUiLanguage(QStringLiteral("de"));
    // In the row that starts in de this switch changes nothing on screen, yet set_lang is still
    // sent.
    QTRY_COMPARE(client.server.count(QStringLiteral("set_lang")), 1);
    QCOMPARE(client.server.last(QStringLiteral("set_lang")).json(), (QJsonObject{{"lang", "de"}}));
}

void UiLanguageTest::settersNotifyOnlyOnChange()
{
    auto &state = UiLanguageState::instance();
    QSignalSpy spy(&state, &UiLanguageState::changed);
    // After a reset the state is Persian, without overlay, learning de and with Latin digits off,
    // so these four calls write what is already there.
    state.setLang(Lang::fa);
    state.setOverlayCode(QStringLiteral("xx")); // not an overlay: stays none
    state.setLearnLangCode(QStringLiteral("de"));
    state.setLatinDigits(false);
    QCOMPARE(spy.count(), 0);
    state.setLearnLangCode(QStringLiteral("zh"));
    state.setLatinDigits(true);
    state.setOverlayCode(QStringLiteral("hi"));
    QCOMPARE(spy.count(), 3);
    // An empty code falls back to de; coming from zh that is a change, and so the fourth signal.
    state.setLearnLangCode(QString());
    QCOMPARE(state.learnLangCode(), QStringLiteral("de"));
    // Sets the Lang to de and drops the hi overlay in one step, which makes a single fifth signal.
    setUiLanguageCode(QStringLiteral("de"));
    QCOMPARE(uiLanguageCode(), QStringLiteral("de"));
    QCOMPARE(state.overlayCode(), QString());
    QCOMPARE(spy.count(), 5);
}

QV_TEST(UiLanguageTest)
#include "ui_language_test.moc"
