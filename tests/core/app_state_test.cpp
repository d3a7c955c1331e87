/*
 * Checks how AppState loads stored settings at start, passes them on to ApiClient, LocalDb and
 * globals such as soundEnabled, and reacts to sign-in, an expired session and a lost connection.
 * Tests of the state build a coretest::Fixture, put values into its preferences or answers into
 * its server, and then call initState(). Whatever the start should see must be in place before
 * that call. Tables go through two helpers: store() writes a value with its own type, and
 * fieldOf() reads a result back as text. The remaining tests check snapLevel, UserProfile and
 * featureAvailable without a fixture.
 */
#include "core/core_fixture.h"
#include "core/user_profile.h"
#include "support/qv_test.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QRegularExpression>

using coretest::Reply;

namespace {

// The value of one app-state field as text, for the tables below.
QString fieldOf(const QString &field)
{
    const AppState &s = AppState::instance();
    if (field == QLatin1String("uiLangCode"))
        return s.uiLangCode();
    if (field == QLatin1String("uiLang"))
        return langName(s.uiLang());
    if (field == QLatin1String("fontStep"))
        return QString::number(s.fontStep());
    // Sound, haptics and Latin digits are read from globals, not from AppState, so these rows also
    // prove that the start has set them.
    if (field == QLatin1String("sound"))
        return soundEnabled ? QStringLiteral("true") : QStringLiteral("false");
    if (field == QLatin1String("haptics"))
        return hapticsEnabled ? QStringLiteral("true") : QStringLiteral("false");
    if (field == QLatin1String("latin"))
        return useLatinDigits ? QStringLiteral("true") : QStringLiteral("false");
    if (field == QLatin1String("narrator"))
        return narratorName(s.narrator());
    // QString::number drops trailing zeros, so a speed of 1.0 reads "1" in the table.
    if (field == QLatin1String("speed"))
        return QString::number(s.narratorSpeed());
    // "-" means the map has no entry for the language, which differs from a stored A1.
    if (field == QLatin1String("levelDe"))
        return s.levelByLang().value(LearnLang::de, QStringLiteral("-"));
    if (field == QLatin1String("levelZh"))
        return s.levelByLang().value(LearnLang::zh, QStringLiteral("-"));
    if (field == QLatin1String("guestLang"))
        return s.guestLearnLang() ? learnLangCode(*s.guestLearnLang()) : QStringLiteral("-");
    if (field == QLatin1String("dbLang"))
        return LocalDb::instance().lang();
    // Two places hold the UI language: the global that uiLanguageCode() reads and the copy in the
    // client. Each has its own field name so that a row can check either.
    if (field == QLatin1String("apiUi"))
        return uiLanguageCode();
    if (field == QLatin1String("clientUi"))
        return ApiClient::instance().uiLanguage();
    if (field == QLatin1String("guestId"))
        return PrefStore::instance().getString(QStringLiteral("guest_id")).value_or(QString());
    if (field == QLatin1String("allowedZh"))
        return s.allowedLevels(LearnLang::zh).join(QLatin1Char(','));
    // No row expects "?", so a misspelt field name in a table fails instead of passing unnoticed.
    return QStringLiteral("?");
}

// Picks the setter by the type inside the QVariant. That lets a row plant a value of the wrong
// type, such as the text "false" under qv_sound, which a fixed setter could not do.
void store(PrefStore &p, const QString &key, const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        p.setBool(key, value.toBool());
        break;
    case QMetaType::Int:
    case QMetaType::LongLong:
        p.setInt(key, value.toLongLong());
        break;
    case QMetaType::Double:
        p.setDouble(key, value.toDouble());
        break;
    // Text rows land here, since a QVariant made from a string literal holds a QString.
    default:
        p.setString(key, value.toString());
        break;
    }
}

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills the table for
// the slot without that ending, which then runs once per row.
class AppStateTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initDefaultsOnAnEmptyStore();
    void preferenceValues_data();
    void preferenceValues();
    void cachedUserWithoutTokenOpensItsLanguage();
    void restoredSessionStarts();
    void snapLevelRules_data();
    void snapLevelRules();
    void currentLevelFollowsAllowedLists();
    void userProfileGetters();
    void userProfileLearnLang_data();
    void userProfileLearnLang();
    void settingsSettersStoreAndNotify();
    void offlineStartProbesAndRecovers();
    void apiErrorTurnsOfflineThenProbes();
    void logoutToGuestKeepsTheLanguage();
    void pendingLearnLangWinsOverServerRecord();
    void featureTable_data();
    void featureTable();
    void lateLangLevelsAfterTheStateIsGone();
};

void AppStateTest::initDefaultsOnAnEmptyStore()
{
    coretest::Fixture f;
    QVERIFY(f.initState());
    AppState &s = AppState::instance();
    QCOMPARE(s.uiLang(), Lang::en);
    QCOMPARE(s.uiOverlay(), QString());
    QCOMPARE(s.currentLearnLang(), LearnLang::de);
    QCOMPARE(s.fontStep(), 3);
    // These three live outside AppState and could keep values from an earlier test, so the start
    // has to set them even when nothing is stored.
    QVERIFY(soundEnabled && hapticsEnabled && !useLatinDigits);
    QCOMPARE(s.narrator(), Narrator::thorsten);
    QCOMPARE(s.narratorSpeed(), 1.0);
    const QString guestId = f.prefs().getString(QStringLiteral("guest_id")).value_or(QString());
    // With no stored id the start makes one: 32 lower-case hex digits. It is saved and given to
    // the client, and the two must match or the server would see another guest after a restart.
    QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(guestId).hasMatch());
    QCOMPARE(ApiClient::instance().guestId(), guestId);
    QCOMPARE(f.prefs().getBool(QStringLiteral("qv_fg_light_applied")), std::optional<bool>(true));
    QVERIFY(!f.prefs().contains(QStringLiteral("qv_theme")));
    QCOMPARE(LocalDb::instance().lang(), QStringLiteral("de"));
    QVERIFY(LocalDb::instance().isOpen());
    QCOMPARE(ApiClient::instance().appVersion(), QStringLiteral("1.4.43+155"));
    QCOMPARE(ApiClient::instance().timeZone(), QStringLiteral("Europe/Berlin"));
    QVERIFY(!s.user());
    QVERIFY(!s.isSignedIn());
    // The start ends online, with both the probe timer and the sync timer running.
    QVERIFY(s.online());
    QVERIFY(s.probeTimerActive() && s.syncTimerActive());
    QCOMPARE(bootStage, QStringLiteral("init done"));
}

// Each row stores one value under key before the start, then names the field to read and the text
// expected there. Unusable values must lead to the default, not to a failed start.
void AppStateTest::preferenceValues_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");

    QTest::newRow("lang fa") << "qv_lang" << QVariant("fa") << "uiLangCode" << "fa";
    QTest::newRow("lang de") << "qv_lang" << QVariant("de") << "uiLang" << "de";
    // Arabic is an overlay: uiLangCode and the code sent to the server are "ar", while the uiLang
    // beneath it stays en. For German both agree.
    QTest::newRow("lang ar overlay") << "qv_lang" << QVariant("ar") << "uiLangCode" << "ar";
    QTest::newRow("lang ar under it en") << "qv_lang" << QVariant("ar") << "uiLang" << "en";
    QTest::newRow("lang ar sent") << "qv_lang" << QVariant("ar") << "apiUi" << "ar";
    QTest::newRow("lang ar told to the client") << "qv_lang" << QVariant("ar") << "clientUi" << QString("ar");
    QTest::newRow("lang de told to the client") << "qv_lang" << QVariant("de") << "clientUi" << QString("de");
    QTest::newRow("lang unknown") << "qv_lang" << QVariant("xx") << "uiLangCode" << "en";
    // A value of the wrong type is treated like a missing one. The same holds below for the text
    // "false" under sound, which leaves it on, and for the number 1 under Latin digits, which
    // leaves them off.
    QTest::newRow("lang wrong type") << "qv_lang" << QVariant(7) << "uiLangCode" << "en";
    QTest::newRow("sound off") << "qv_sound" << QVariant(false) << "sound" << "false";
    QTest::newRow("sound wrong type") << "qv_sound" << QVariant("false") << "sound" << "true";
    QTest::newRow("haptics off") << "qv_haptics" << QVariant(false) << "haptics" << "false";
    QTest::newRow("latin on") << "qv_latin_digits" << QVariant(true) << "latin" << "true";
    QTest::newRow("latin wrong type") << "qv_latin_digits" << QVariant(1) << "latin" << "false";
    QTest::newRow("level B1") << "qv_current_level" << QVariant("B1") << "levelDe" << "B1";
    // Level names are case-sensitive: "a1" is dropped and leaves no entry, just like the unknown
    // D1.
    QTest::newRow("level lower case") << "qv_current_level" << QVariant("a1") << "levelDe" << "-";
    QTest::newRow("level other text") << "qv_current_level" << QVariant("D1") << "levelDe" << "-";
    QTest::newRow("level zh") << "qv_current_level_zh" << QVariant("A2") << "levelZh" << "A2";
    QTest::newRow("lang levels") << "qv_lang_levels" << QVariant(R"({"zh":["A1","A2"]})") << "allowedZh" << "A1,A2";
    // Text that is no valid JSON leaves Chinese with its built-in list, A1 alone.
    QTest::newRow("lang levels broken") << "qv_lang_levels" << QVariant("{nope") << "allowedZh" << "A1";
    QTest::newRow("font step 5") << "qv_font_step" << QVariant(5) << "fontStep" << "5";
    // Out-of-range steps fall back to the default 3. They are not moved to the nearest valid step,
    // or 7 would give 5 or more.
    QTest::newRow("font step 7") << "qv_font_step" << QVariant(7) << "fontStep" << "3";
    QTest::newRow("font step 0") << "qv_font_step" << QVariant(0) << "fontStep" << "3";
    QTest::newRow("font step text") << "qv_font_step" << QVariant("4") << "fontStep" << "3";
    QTest::newRow("narrator kerstin") << "qv_narrator" << QVariant("kerstin") << "narrator" << "kerstin";
    QTest::newRow("narrator device") << "qv_narrator" << QVariant("device") << "narrator" << "device";
    QTest::newRow("narrator other") << "qv_narrator" << QVariant("anna") << "narrator" << "thorsten";
    // Speeds are rounded, so 0.42 becomes 0.4. The limits have a little slack: 1.501 still counts
    // as 1.5, but 1.502 and 0.398 are outside and give the default 1 instead of the nearest limit.
    QTest::newRow("speed 0.42") << "qv_narrator_speed" << QVariant(0.42) << "speed" << "0.4";
    QTest::newRow("speed 1.501") << "qv_narrator_speed" << QVariant(1.501) << "speed" << "1.5";
    QTest::newRow("speed 1.502") << "qv_narrator_speed" << QVariant(1.502) << "speed" << "1";
    QTest::newRow("speed 0.398") << "qv_narrator_speed" << QVariant(0.398) << "speed" << "1";
    QTest::newRow("guest lang zh") << "guest_learn_lang" << QVariant("zh") << "guestLang" << "zh";
    // A guest's language also picks the database that is opened.
    QTest::newRow("guest lang zh db") << "guest_learn_lang" << QVariant("zh") << "dbLang" << "zh";
    QTest::newRow("guest lang fr") << "guest_learn_lang" << QVariant("fr") << "guestLang" << "-";
    QTest::newRow("guest id kept") << "guest_id" << QVariant("0123456789abcdef0123456789abcdef") << "guestId"
                                   << "0123456789abcdef0123456789abcdef";
    // A number where the user record should be is ignored, so the default German database opens.
    QTest::newRow("user wrong type") << "qv_user" << QVariant(12) << "dbLang" << "de";
}

void AppStateTest::preferenceValues()
{
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    coretest::Fixture f;
    // Must come before initState(), which reads the stored settings.
    store(f.prefs(), key, value);
    QVERIFY2(f.initState(), "a stored setting never stops the start");
    QCOMPARE(fieldOf(field), expected);
}

// A cached record without a token signs nobody in, yet its learn_lang still decides which database
// opens.
void AppStateTest::cachedUserWithoutTokenOpensItsLanguage()
{
    coretest::Fixture f;
    f.prefs().setString(QStringLiteral("qv_user"), QStringLiteral(R"({"id":4,"learn_lang":"tr"})"));
    f.prefs().setString(QStringLiteral("guest_id"), QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));
    QVERIFY(f.initState());
    QVERIFY(!AppState::instance().user());
    QCOMPARE(LocalDb::instance().lang(), QStringLiteral("tr"));
    // An upper-case guest id is replaced.
    QVERIFY(fieldOf(QStringLiteral("guestId")) != QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));
    // The replacement has the full length again, so the old id was not merely cleared.
    QCOMPARE(fieldOf(QStringLiteral("guestId")).size(), 32);
}

// A cached record together with a token signs the user in during the start, without waiting for
// the server. The answer of "me" then replaces the cached data.
void AppStateTest::restoredSessionStarts()
{
    coretest::Fixture f;
    f.prefs().setString(QStringLiteral("qv_user"), QStringLiteral(R"({"id":4,"learn_lang":"zh","name":"Old"})"));
    // The token comes from the platform's secure store, while the user record comes from the
    // preferences.
    f.platform.secureValues().insert(QStringLiteral("qv_token"), QStringLiteral("tok-4"));
    QJsonObject me{{QStringLiteral("id"), 4}, {QStringLiteral("learn_lang"), QStringLiteral("zh")},
                   {QStringLiteral("name"), QStringLiteral("Fresh")}};
    f.server.on(QStringLiteral("me"), Reply::ok(me));
    QVERIFY(f.initState());
    AppState &s = AppState::instance();
    QVERIFY(s.isSignedIn());
    QCOMPARE(s.currentLearnLang(), LearnLang::zh);
    QCOMPARE(textLearnLang, QStringLiteral("zh"));
    QCOMPARE(ApiClient::instance().learnLang(), QStringLiteral("zh"));
    // Right after the start the name may still be "Old", so the check polls until the refresh has
    // arrived.
    QTRY_COMPARE(s.user()->map().value(QLatin1String("name")).toString(), QStringLiteral("Fresh"));
    QCOMPARE(f.server.last(QStringLiteral("me")).header("authorization"), QByteArray("Bearer tok-4"));
}

// Levels rank A1, A2, B1, B2, C1. The nearest allowed one wins.
void AppStateTest::snapLevelRules_data()
{
    QTest::addColumn<QStringList>("allowed");
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("expected");
    // An empty list sets no limit, so the level passes unchanged.
    QTest::newRow("empty list keeps") << QStringList{} << "B2" << "B2";
    QTest::newRow("allowed keeps") << QStringList{"A1", "B1"} << "B1" << "B1";
    // A2 is one step from both A1 and B1, and the lower one wins.
    QTest::newRow("tie takes earlier") << QStringList{"A1", "B1"} << "A2" << "A1";
    // C1 is one step above B2 but four above A1.
    QTest::newRow("above the top") << QStringList{"A1", "B2"} << "C1" << "B2";
    QTest::newRow("only A1") << QStringList{"A1"} << "B1" << "A1";
    // A text that is no level has no distance to measure; the result is the first allowed entry,
    // A2.
    QTest::newRow("unknown level") << QStringList{"A2", "B1"} << "X9" << "A2";
}

void AppStateTest::snapLevelRules()
{
    QFETCH(QStringList, allowed);
    QFETCH(QString, level);
    QFETCH(QString, expected);
    QCOMPARE(snapLevel(allowed, level), expected);
}

// The stored level is a wish that is limited on reading. B1 shows as A1 while only A1 is offered
// and returns once the list allows it, so limiting must not overwrite the stored value.
void AppStateTest::currentLevelFollowsAllowedLists()
{
    coretest::Fixture f;
    f.prefs().setString(QStringLiteral("qv_current_level_zh"), QStringLiteral("B1"));
    f.prefs().setString(QStringLiteral("guest_learn_lang"), QStringLiteral("zh"));
    QVERIFY(f.initState());
    AppState &s = AppState::instance();
    // No server lists yet: Chinese offers A1 only.
    QCOMPARE(s.currentLevel(), QStringLiteral("A1"));
    // Chinese gets a real list and German a text. The malformed entry must not spoil the good one:
    // German keeps all levels, and Turkish, which is absent here, stays at A1.
    s.applyLangLevels(QJsonObject{{QStringLiteral("zh"), QJsonArray{QStringLiteral("A1"), QStringLiteral("B1")}},
                                  {QStringLiteral("de"), QStringLiteral("not a list")}});
    QCOMPARE(s.currentLevel(), QStringLiteral("B1"));
    QCOMPARE(s.allowedLevels(LearnLang::de), allLevels());
    QCOMPARE(s.allowedLevels(LearnLang::tr), QStringList{QStringLiteral("A1")});

    // setCurrentLevel stores under the language's own key and notifies once.
    QSignalSpy changed(&s, &AppState::changed);
    s.setCurrentLevel(QStringLiteral("A1"));
    QCOMPARE(f.prefs().getString(QStringLiteral("qv_current_level_zh")), std::optional<QString>(QStringLiteral("A1")));
    QCOMPARE(changed.count(), 1);
    // Choosing the current level again is no change, so the count stays at 1.
    s.setCurrentLevel(QStringLiteral("A1"));
    QCOMPARE(changed.count(), 1);
}

// UserProfile reads raw JSON from the server, so each getter needs a usable result for missing or
// odd fields.
void AppStateTest::userProfileGetters()
{
    const UserProfile empty{QJsonObject()};
    QCOMPARE(empty.id(), 0);
    QCOMPARE(empty.level(), QStringLiteral("A1"));
    for (LearnLang l : allLearnLangs())
        QCOMPARE(empty.levelFor(l), QStringLiteral("A1"));
    QCOMPARE(empty.learnLang(), LearnLang::de);
    // A record without learn_lang_chosen counts as chosen. The field turns false only for the
    // boolean false, as the text "false" further down shows.
    QVERIFY(empty.learnLangChosen());
    QVERIFY(!empty.placementTaken());
    QCOMPARE(empty.role(), QStringLiteral("student"));
    QCOMPARE(empty.streakCount() + empty.overallRating() + empty.points(), 0);

    const QJsonObject map = QJsonDocument::fromJson(R"({"id": 42.7, "points": -3.5, "learn_lang_chosen": "false",
        "learn_lang": "fr", "lang_stats": {"zh": {"level": "B1"}}, "placement_taken": true})")
                                .object();
    const UserProfile u(map);
    // Fractions are cut towards zero: 42.7 gives 42 and -3.5 gives -3, where rounding down would
    // give -4.
    QCOMPARE(u.id(), 42);
    QCOMPARE(u.points(), -3);
    QVERIFY(u.learnLangChosen());
    QCOMPARE(u.learnLang(), LearnLang::de);
    // The level for Chinese comes from lang_stats. English has no entry there and falls back to
    // A1.
    QCOMPARE(u.levelFor(LearnLang::zh), QStringLiteral("B1"));
    QCOMPARE(u.levelFor(LearnLang::en), QStringLiteral("A1"));
    QVERIFY(u.placementTaken());
    QVERIFY(!UserProfile(QJsonObject{{QStringLiteral("learn_lang_chosen"), false}}).learnLangChosen());
    QCOMPARE(UserProfile(QJsonObject{{QStringLiteral("points"), 12.9}}).points(), 12);
    QCOMPARE(learnLangFromCode(std::nullopt), LearnLang::de);
    QCOMPARE(learnLangFromCode(QStringLiteral("tr")), LearnLang::tr);
    QCOMPARE(debugName(LearnLang::de), QStringLiteral("LearnLang.de"));
}

// Records are kept as JSON text, so a row can hold null, a number or no field at all. Codes must
// match exactly: "ZH" is not "zh" and gives German.
void AppStateTest::userProfileLearnLang_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QString>("expected");
    QTest::newRow("zh") << QByteArray(R"({"learn_lang": "zh"})") << "zh";
    QTest::newRow("tr") << QByteArray(R"({"learn_lang": "tr"})") << "tr";
    QTest::newRow("en") << QByteArray(R"({"learn_lang": "en"})") << "en";
    QTest::newRow("upper case") << QByteArray(R"({"learn_lang": "ZH"})") << "de";
    QTest::newRow("another code") << QByteArray(R"({"learn_lang": "fr"})") << "de";
    QTest::newRow("empty text") << QByteArray(R"({"learn_lang": ""})") << "de";
    QTest::newRow("a number") << QByteArray(R"({"learn_lang": 2})") << "de";
    QTest::newRow("null") << QByteArray(R"({"learn_lang": null})") << "de";
    QTest::newRow("missing") << QByteArray(R"({"id": 4})") << "de";
}

void AppStateTest::userProfileLearnLang()
{
    QFETCH(QByteArray, record);
    QFETCH(QString, expected);
    QCOMPARE(learnLangCode(UserProfile(QJsonDocument::fromJson(record).object()).learnLang()), expected);
}

void AppStateTest::settingsSettersStoreAndNotify()
{
    coretest::Fixture f;
    QVERIFY(f.initState());
    AppState &s = AppState::instance();
    // Attached after the start, so signals sent while loading don't enter the count.
    QSignalSpy changed(&s, &AppState::changed);
    s.setSound(false);
    s.setHaptics(false);
    s.setLatinDigits(true);
    s.setFontStep(5);
    s.setFontStep(9); // ignored
    s.setNarrator(Narrator::kerstin);
    s.setNarratorSpeed(0.83);
    // Seven calls but six signals, because step 9 is rejected without notice and the stored step
    // stays 5.
    QCOMPARE(changed.count(), 6);
    QCOMPARE(f.prefs().getBool(QStringLiteral("qv_sound")), std::optional<bool>(false));
    QCOMPARE(f.prefs().getBool(QStringLiteral("qv_haptics")), std::optional<bool>(false));
    QCOMPARE(f.prefs().getBool(QStringLiteral("qv_latin_digits")), std::optional<bool>(true));
    QCOMPARE(f.prefs().getInt(QStringLiteral("qv_font_step")), std::optional<qint64>(5));
    QCOMPARE(f.prefs().getString(QStringLiteral("qv_narrator")), std::optional<QString>(QStringLiteral("kerstin")));
    // The setter rounds before it stores: 0.83 lies 0.02 from 0.85 and 0.03 from 0.8.
    QCOMPARE(f.prefs().getDouble(QStringLiteral("qv_narrator_speed")), std::optional<double>(0.85));

    // A UI language switch reaches the app state, which notifies the root.
    setUiLanguage(QStringLiteral("de"));
    QCOMPARE(s.uiLangCode(), QStringLiteral("de"));
    QCOMPARE(changed.count(), 7);
}

// An offline start must not block the app. The probe timer keeps asking for the server, and the
// first answer brings the state online and starts one sync.
void AppStateTest::offlineStartProbesAndRecovers()
{
    coretest::Fixture f;
    // The platform says offline and the server does not answer: the app starts offline.
    f.platform.setConnectivity({QStringLiteral("none")});
    // Both addresses point to a port without a listener, so no probe can succeed before the test
    // allows it.
    ApiClient::instance().setBaseUrl(QStringLiteral("http://127.0.0.1:1/api"));
    ApiClient::instance().setSiteBaseUrl(QStringLiteral("http://127.0.0.1:1"));
    AppState &s = AppState::instance();
    // Set before the start, which launches the probe timer. A short interval keeps the test quick.
    s.timing().probeInterval = std::chrono::milliseconds(50);
    int syncs = 0;
    // Replaces the real sync with a counter, so the server sees no sync traffic that would blur
    // the check of its first request.
    s.hooks().syncQuietly = [&syncs] { ++syncs; };
    QVERIFY(f.initState());
    QVERIFY(!s.online());

    // The server comes back: the next tick brings the app online and syncs once.
    ApiClient::instance().setBaseUrl(f.server.baseUrl());
    QTRY_VERIFY(s.online());
    QCOMPARE(syncs, 1);
    QTRY_VERIFY(f.server.requests().size() > 0);
    // The first request to arrive is the probe, a HEAD that needs no body.
    QCOMPARE(f.server.requests().first().method, QByteArray("HEAD"));
}

void AppStateTest::apiErrorTurnsOfflineThenProbes()
{
    coretest::Fixture f;
    QVERIFY(f.initState());
    AppState &s = AppState::instance();
    int syncs = 0;
    s.hooks().syncQuietly = [&syncs] { ++syncs; };
    QSignalSpy changed(&s, &AppState::changed);
    // Offline is set within this call, so it can be checked on the next line. The probe that
    // follows runs in the background and has to be polled.
    s.onApiError(std::make_exception_ptr(ApiError::noConnection()));
    QVERIFY(!s.online());
    // Any answer of the base address counts as reachable (the fake answers 404).
    QTRY_VERIFY(s.online());
    // One signal for going offline and one for coming back.
    QCOMPARE(changed.count(), 2);
    // Recovery after a failed request starts no quiet sync, unlike recovery from an offline start.
    QCOMPARE(syncs, 0);
    // An error with a status code proves that the server was reached, so it must not turn the
    // state offline.
    s.onApiError(std::make_exception_ptr(ApiError(QStringLiteral("server error"), 500)));
    QVERIFY(s.online());
}

// No logout is called here: the 401 alone ends the session. The user, the token, the cached record
// and the unread count go, while the user's language moves on to the guest.
void AppStateTest::logoutToGuestKeepsTheLanguage()
{
    coretest::Fixture f;
    QVERIFY(f.initState());
    AppState &s = AppState::instance();
    ApiClient::instance().setToken(QStringLiteral("tok"));
    // English differs from the default German, so finding it afterwards proves that it was carried
    // over and not reset.
    s.setSignedInUser(QJsonObject{{QStringLiteral("id"), 3}, {QStringLiteral("learn_lang"), QStringLiteral("en")}});
    s.setUnreadCount(4);
    QVERIFY(s.isSignedIn());
    // The server ends the session: a 401 with the token held.
    f.server.on(QStringLiteral("notifications"), Reply::fail(QStringLiteral("expired"), 401));
    const auto out = apitest::run(ApiClient::instance().post(QStringLiteral("notifications")));
    QVERIFY(out.error);
    QVERIFY(!s.user());
    QVERIFY(!ApiClient::instance().hasToken());
    // Kept in memory and in the preferences, so the guest has the same language after a restart
    // too.
    QCOMPARE(s.guestLearnLang(), std::optional<LearnLang>(LearnLang::en));
    QCOMPARE(f.prefs().getString(QStringLiteral("guest_learn_lang")), std::optional<QString>(QStringLiteral("en")));
    QCOMPARE(s.unreadCount(), 0);
    QVERIFY(!f.prefs().contains(QStringLiteral("qv_user")));
    QCOMPARE(textLearnLang, QStringLiteral("en"));
}

// A language choice that is still waiting outranks the one in the server's record. Otherwise
// signing in would undo what the user has just picked.
void AppStateTest::pendingLearnLangWinsOverServerRecord()
{
    coretest::Fixture f;
    QVERIFY(f.initState());
    AppState &s = AppState::instance();
    // Written after the start, so setSignedInUser has to look it up when it is called.
    f.prefs().setString(QStringLiteral("qv_learn_lang_pending"), QStringLiteral("zh"));
    s.setSignedInUser(QJsonObject{{QStringLiteral("id"), 3}, {QStringLiteral("learn_lang"), QStringLiteral("en")}});
    QCOMPARE(s.user()->learnLang(), LearnLang::zh);
    QVERIFY(s.user()->learnLangChosen());
    // The cached record must carry the pending language as well, since the next start reads its
    // language from there.
    const QJsonObject stored =
        QJsonDocument::fromJson(f.prefs().getString(QStringLiteral("qv_user"))->toUtf8()).object();
    QCOMPARE(stored.value(QLatin1String("learn_lang")).toString(), QStringLiteral("zh"));
}

// Features travel as int and are cast back in the test. The expected text lists the languages in
// the order of allLearnLangs(), so reordering that list breaks the rows that name all four.
void AppStateTest::featureTable_data()
{
    QTest::addColumn<int>("feature");
    QTest::addColumn<QString>("langs");
    QTest::newRow("pinyin") << int(LangFeature::pinyin) << "zh";
    QTest::newRow("hsk") << int(LangFeature::hsk) << "zh";
    QTest::newRow("turkish") << int(LangFeature::turkish) << "tr";
    QTest::newRow("englishCourse") << int(LangFeature::englishCourse) << "en";
    QTest::newRow("shadowing") << int(LangFeature::shadowing) << "de,zh,en,tr";
    QTest::newRow("placement") << int(LangFeature::placement) << "de,zh,en,tr";
    QTest::newRow("verbs") << int(LangFeature::verbs) << "de";
    QTest::newRow("einbuergerung") << int(LangFeature::einbuergerung) << "de";
}

void AppStateTest::featureTable()
{
    QFETCH(int, feature);
    QFETCH(QString, langs);
    QStringList offered;
    for (LearnLang l : allLearnLangs())
        if (featureAvailable(l, LangFeature(feature)))
            offered << learnLangCode(l);
    QCOMPARE(offered.join(QLatin1Char(',')), langs);
}

// The state can be destroyed while a request is under way. The coroutine must then still finish,
// without touching the deleted object or storing the late answer.
void AppStateTest::lateLangLevelsAfterTheStateIsGone()
{
    coretest::Fixture f;
    f.server.on(QStringLiteral("lang_levels"),
        Reply::ok(QJsonObject { { QStringLiteral("zh"), QJsonArray { QStringLiteral("A1") } } }).heldBack());
    QVERIFY(f.initState());
    // QPointer turns null when the object is deleted, which proves below that the reset really
    // destroyed it.
    QPointer<AppState> state(&AppState::instance());
    // Started as the session start and the language switch start it, then left to itself.
    QCoro::Task<void> levels = state->loadLangLevels();
    // Waits until the request has reached the server, so the coroutine is suspended on its answer
    // when the state is deleted.
    QTRY_COMPARE(f.server.count(QStringLiteral("lang_levels")), 1);
    AppState::resetInstance();
    QVERIFY(!state);
    // Exactly one answer was held, and only now does it go out, after the state is gone.
    QCOMPARE(f.server.releaseHeld(), 1);
    QVERIFY(apitest::runVoid(std::move(levels)).done);
    // The answer came for a state that is gone: nothing of it is kept.
    QVERIFY(!f.prefs().contains(QStringLiteral("qv_lang_levels")));
}

// The class carries Q_OBJECT inside a .cpp, so its moc output has to be included at the end, after
// the class is defined.
QV_TEST(AppStateTest)
#include "app_state_test.moc"
