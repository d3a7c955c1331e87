// The narrator against the fake server, with the platform's speech engine and audio player
// replaced by recording fakes.
#include "api/api_test_util.h"
#include "kit_support.h"
#include "support/fake_plugins.h"
#include "support/qv_test.h"
#include "ui/kit/kit_style.h"
#include "ui/speech/tts_service.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace std::chrono_literals;
using Reply = qvtest::FakeApiServer::Reply;

// Qt Test runs the private slots in the order they are declared and feeds each test from the slot
// of the same name ending in _data, once per row. The first group checks pure text and rate rules
// without a server. The second group builds a TtsFixture per test or row and drives a running
// speak() by hand. Some slots share their name with the free function they test, so those calls
// need a leading :: or they would find the slot.
class SpeechTtsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cacheFileName_data();
    void cacheFileName();
    void splitForSpeech_data();
    void splitForSpeech();
    void stripForeignScripts_data();
    void stripForeignScripts();
    void prepareSpeechText_data();
    void prepareSpeechText();
    void deviceRate_data();
    void deviceRate();

    void voiceChoice_data();
    void voiceChoice();
    void fallsBackToTheDevice_data();
    void fallsBackToTheDevice();
    void requestCarriesOnlyVoiceAndText();
    void cachesAndRefetchesAnEmptyFile();
    void longTextPlaysPieceByPiece();
    void laterFailureAfterAPiecePlayedSaysNothingMore();
    void secondSpeakSilencesTheFirst();
    void stopDuringAFetchPlaysNothing();
    void emptyTextLeavesTheSpeechAlone();
    void listenButtonsSpeakThroughTheNarrator();
};

namespace {

// A fresh narrator pointed at the fake server, with short limits, a token held by the client
// (which tts.php must never see) and a temporary support folder.
struct TtsFixture {
    // The member fakes are built before this body runs, so the narrator made by the first
    // instance() call after the reset meets the fake platform and the fake server's address.
    // Setting the limits before the reset would lose them with the old instance.
    TtsFixture()
    {
        // The result is kept instead of checked here, because a failing QVERIFY would only return
        // from the constructor and the test would go on. Each test therefore checks started first.
        started = server.start();
        ApiClient::instance().setBaseUrl(server.baseUrl());
        ApiClient::instance().setToken(QStringLiteral("secret-token"));
        TtsService::resetInstance();
        TtsService::instance().setLimits({ 300ms, 1500ms, 1500ms });
    }
    ~TtsFixture()
    {
        // The narrator has to go before the fakes it talks to. This body runs before any member is
        // destroyed, and the members then go in reverse order: server, platform, support folder.
        TtsService::resetInstance();
        ApiClient::instance().setToken(std::nullopt);
    }
    TtsService &tts() { return TtsService::instance(); }

    // Every tts.php request answers this audio.
    void answerAudio(const QByteArray &body = QByteArrayLiteral("ID3 fake mp3"))
    {
        // A standing answer: it serves any number of requests until on() is called again for the
        // same endpoint. The cache test uses this to change the audio between two fetches, while
        // enqueue() lines up answers that follow one another.
        server.on(QStringLiteral("tts"), Reply::raw(body, 200, "audio/mpeg"));
    }
    QStringList requestedVoices() const
    {
        // One entry per request, so comparing the whole list checks the number of requests
        // together with their voices. An empty list means that the server was not asked.
        QStringList out;
        for (const auto &r : server.requests(QStringLiteral("tts")))
            out << r.queryValue(QStringLiteral("v"));
        return out;
    }
    QStringList requestedTexts() const
    {
        QStringList out;
        for (const auto &r : server.requests(QStringLiteral("tts")))
            out << r.queryValue(QStringLiteral("t"));
        return out;
    }
    // The player commands in order ("setSource", "play", "stop", ...).
    QStringList playerMethods() const
    {
        // The list runs parallel to platform.audioCalls(), one name per call. A count of calls
        // taken earlier can therefore be used as an offset into it.
        QStringList out;
        for (const auto &c : platform.audioCalls())
            out << c.method;
        return out;
    }
    QStringList playedFiles() const
    {
        QStringList out;
        for (const auto &c : platform.audioCalls())
            if (c.method == QLatin1String("setSource"))
                out << c.args.value(QStringLiteral("url")).toString();
        return out;
    }
    int playerId() const
    {
        // The id comes from the first recorded call, so events reach the player that spoke first;
        // the tests rely on later pieces and later speak() calls using that same player. Before
        // any call it is 0, so wait for a play before using it.
        const auto calls = platform.audioCalls();
        return calls.isEmpty() ? 0 : calls.first().id;
    }
    int plays() const { return int(playerMethods().count(QStringLiteral("play"))); }
    // The platform reports the piece playing, then its end (the player tells an end only after
    // another state).
    void finishPiece()
    {
        platform.emitAudioEvent(playerId(), QStringLiteral("playing"));
        platform.completeAudio(playerId());
    }

    qvtest::TempSupportDir support;
    qvtest::FakePlatform platform;
    qvtest::FakeApiServer server;
    bool started = false;
};

// Builds text of an exact length, usually ending in the middle of a sentence: 18 units repeated to
// reach 301 give 17 copies (306 units), cut back to 301. The sentence must not be empty, or the
// loop would not end.
QString repeatSentence(const QString &sentence, int totalLength)
{
    QString out;
    while (out.size() < totalLength)
        out += sentence;
    return out.left(totalLength);
}

} // namespace

// ---------------------------------------------------------------- pure rules

void SpeechTtsTest::cacheFileName_data()
{
    QTest::addColumn<QString>("voice");
    QTest::addColumn<QString>("piece");
    QTest::addColumn<QString>("name");
    // The name is the voice, two hashes in hex written together, and the piece's length: 1a47e90b
    // and 40d8bc7e, then 3 for "abc". These names are fixed values, so a change to the hashing or
    // the format shows up here, and it would also leave files already cached under the old names
    // unused.
    QTest::newRow("abc") << "thorsten"
                         << "abc"
                         << "thorsten-1a47e90b40d8bc7e-3.mp3";
    // An empty piece still gets a well-formed name, with the length 0.
    QTest::newRow("empty piece") << "kerstin"
                                 << ""
                                 << "kerstin-811c9dc55ad1e806-0.mp3";
    // The second hash is 0x07a0f0e3: written without its leading zero.
    QTest::newRow("no leading zeros") << "thorsten"
                                      << "ad"
                                      << "thorsten-4724fc587a0f0e3-2.mp3";
    // Bytes of UTF-8 for the hashes, UTF-16 units for the length.
    QTest::newRow("umlauts") << "mandarin" << QString::fromUtf8("Tschüß") << "mandarin-c7f4772ef39322d1-6.mp3";
    // The first character takes two UTF-16 units and the second one, hence the 3 at the end,
    // although the hashes run over 4 + 3 = 7 bytes of UTF-8.
    QTest::newRow("surrogate pair") << "mandarin" << QString::fromUtf8("𠀀好") << "mandarin-27f769e67e9cbcfb-3.mp3";
}

void SpeechTtsTest::cacheFileName()
{
    QFETCH(QString, voice);
    QFETCH(QString, piece);
    QFETCH(QString, name);
    QCOMPARE(ttsCacheFileName(voice, piece), name);
}

void SpeechTtsTest::splitForSpeech_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("lengths");
    QTest::addColumn<bool>("rejoins"); // the pieces are the text's sentences, nothing lost

    const QString sentence = QStringLiteral("Das ist ein Satz. "); // 18 units
    // The cut at 300 falls after "Das ist ein ", so this text ends in a space. The expected length
    // is still 300: a text within the limit comes back as it is, without trimming.
    QTest::newRow("300 is one piece") << repeatSentence(sentence, 300) << QList<int> { 300 } << true;
    // 301 units: 16 whole sentences (288) fit, the rest is the next piece.
    QTest::newRow("301 splits at sentence ends") << repeatSentence(sentence, 301) << QList<int> { 287, 13 } << true;
    // With no sentence end to cut at, the text is cut hard at the limit: 300 + 300 + 50 = 650.
    QTest::newRow("650 in one sentence") << QString(650, QLatin1Char('a')) << QList<int> { 300, 300, 50 } << true;
    // The text has 3 + 298 + 7 = 308 units, so it must be split. The first piece is the 298
    // letters with their full stop (299), the second is "Ende." (5). The three leading dots are in
    // neither, which is why this row cannot rejoin.
    QTest::newRow("marks at the start are dropped")
        << QStringLiteral("...") + QString(298, QLatin1Char('b')) + QStringLiteral(". Ende.") << QList<int> { 299, 5 }
        << false;
}

void SpeechTtsTest::splitForSpeech()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, lengths);
    QFETCH(bool, rejoins);
    const QStringList pieces = ::splitForSpeech(text);
    QList<int> got;
    for (const QString &p : pieces)
        got << int(p.size());
    QCOMPARE(got, lengths);
    for (const QString &p : pieces)
        QVERIFY(p.size() <= 300);
    // Spaces are taken out of both sides before comparing. A cut at a sentence end drops the space
    // there, and joining adds one even where a long sentence was cut hard, so only the other
    // characters can be expected to match.
    if (rejoins) {
        QString joined = pieces.join(QLatin1Char(' '));
        QCOMPARE(joined.remove(QLatin1Char(' ')), QString(text).remove(QLatin1Char(' ')));
    }
}

void SpeechTtsTest::stripForeignScripts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("keepHan");
    QTest::addColumn<QString>("expected");
    // The space before the comma stays. Tidying the spacing before punctuation is part of removing
    // something, as in the next row, where " !" closes up to "!"; a text with nothing foreign in
    // it comes back unchanged.
    QTest::newRow("nothing foreign") << "Guten Morgen , Anna" << false << "Guten Morgen , Anna";
    QTest::newRow("Persian in parentheses")
        << QString::fromUtf8("Guten Morgen (صبح بخیر) !") << false << "Guten Morgen!";
    // The zero-width non-joiner inside the Persian word belongs to no script of its own. It has to
    // go with the letters around it, or the parentheses would not count as empty and would stay.
    QTest::newRow("Persian with a non-joiner")
        << QString::fromUtf8("Ich gehe (می\u200cروم) nach Hause.") << false << "Ich gehe nach Hause.";
    QTest::newRow("quotes left empty") << QString::fromUtf8("Er sagt «سلام» und geht.") << false << "Er sagt und geht.";
    // Removing the inner pair leaves the outer one empty, so emptied pairs must be removed
    // repeatedly or from the inside out.
    QTest::newRow("nested pair") << QString::fromUtf8("Das Wort [(خانه)] heißt Haus.") << false
                                 << QString::fromUtf8("Das Wort heißt Haus.");
    QTest::newRow("Devanagari and Cyrillic")
        << QString::fromUtf8("Hallo नमस्ते und привет Welt") << false << "Hallo und Welt";
    QTest::newRow("Han removed") << QString::fromUtf8("Das ist 猫 gut") << false << "Das ist gut";
    QTest::newRow("Han kept for Chinese")
        << QString::fromUtf8("Das ist 猫 gut") << true << QString::fromUtf8("Das ist 猫 gut");
    QTest::newRow("Han kept, Persian gone") << QString::fromUtf8("你好 (سلام)") << true << QString::fromUtf8("你好");
    // Nothing is left, not even the spaces between the words. speak() meets such a result in
    // emptyTextLeavesTheSpeechAlone().
    QTest::newRow("only Persian") << QString::fromUtf8("سلام دوست من") << false << "";
}

void SpeechTtsTest::stripForeignScripts()
{
    QFETCH(QString, text);
    QFETCH(bool, keepHan);
    QFETCH(QString, expected);
    QCOMPARE(::stripForeignScripts(text, keepHan), expected);
}

void SpeechTtsTest::prepareSpeechText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // The run of three underscores becomes a single ellipsis, with the spaces around it kept.
    QTest::newRow("gap as a pause") << "Ich ___ nach Hause." << QString::fromUtf8("Ich … nach Hause.");
    QTest::newRow("white space") << "  Guten\t\nTag  "
                                 << "Guten Tag";
    QTest::newRow("translation stripped") << QString::fromUtf8("Danke (ممنون) !") << "Danke!";
}

void SpeechTtsTest::prepareSpeechText()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(::prepareSpeechText(text, false), expected);
}

void SpeechTtsTest::deviceRate_data()
{
    QTest::addColumn<double>("speed");
    QTest::addColumn<double>("rate");
    // The rate is the speed times 0.45, held between 0.15 and 1.0. A speed of 0.4 gives 0.18 and
    // 1.5 gives 0.675, while 0.2 would give 0.09 and is raised to 0.15, and 3.0 would give 1.35
    // and is lowered to 1.0.
    QTest::newRow("normal speed") << 1.0 << 0.45;
    QTest::newRow("slowest setting") << 0.4 << 0.18;
    QTest::newRow("fastest setting") << 1.5 << 0.675;
    QTest::newRow("floor") << 0.2 << 0.15;
    QTest::newRow("ceiling") << 3.0 << 1.0;
}

void SpeechTtsTest::deviceRate()
{
    QFETCH(double, speed);
    QFETCH(double, rate);
    // The fake platform stands before the narrator is made anew and outlives the reset at the end,
    // so no narrator in this test meets the real speech engine.
    qvtest::FakePlatform platform;
    TtsService::resetInstance();
    TtsService &tts = TtsService::instance();
    tts.setSpeed(speed);
    // Compared with a tolerance because products such as 1.5 * 0.45 need not equal the decimal
    // literal exactly in binary floating point.
    QVERIFY(qAbs(tts.deviceRate() - rate) < 1e-9);
    // The engine's scale has 1.0 as the normal pace where this one has 0.5.
    QVERIFY(qAbs(tts.deviceEngineRate() - rate * 2) < 1e-9);
    TtsService::resetInstance();
}

// ---------------------------------------------------------------- speaking

void SpeechTtsTest::voiceChoice_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("learnLang");
    QTest::addColumn<QString>("voice");
    QTest::addColumn<QString>("serverVoice"); // empty: no request
    QTest::addColumn<QString>("deviceLanguage"); // empty: nothing said on the device

    QTest::newRow("German, thorsten") << "Guten Tag"
                                      << "de"
                                      << "thorsten"
                                      << "thorsten"
                                      << "";
    QTest::newRow("German, kerstin") << "Guten Tag"
                                     << "de"
                                     << "kerstin"
                                     << "kerstin"
                                     << "";
    QTest::newRow("German, device voice") << "Guten Tag"
                                          << "de"
                                          << "device"
                                          << ""
                                          << "de-DE";
    // One Han character is enough to send the whole text to the mandarin voice, whatever the
    // learning language or the chosen narrator; the Turkish row with Han shows the same even for
    // the device voice.
    QTest::newRow("German with one Han character") << QString::fromUtf8("Ich trinke 茶.") << "de"
                                                   << "thorsten"
                                                   << "mandarin"
                                                   << "";
    QTest::newRow("English") << "Good morning"
                             << "en"
                             << "thorsten"
                             << "english"
                             << "";
    // The device choice applies to the German voices. English text still goes to the server's
    // english voice, and the device speaks it only when that fails.
    QTest::newRow("English, device voice") << "Good morning"
                                           << "en"
                                           << "device"
                                           << "english"
                                           << "";
    QTest::newRow("Turkish never asks the server") << QString::fromUtf8("Günaydın") << "tr"
                                                   << "kerstin"
                                                   << ""
                                                   << "tr-TR";
    QTest::newRow("Turkish with Han, device voice") << QString::fromUtf8("Merhaba 你好") << "tr"
                                                    << "device"
                                                    << "mandarin"
                                                    << "";
    QTest::newRow("Chinese") << QString::fromUtf8("你好") << "zh"
                             << "thorsten"
                             << "mandarin"
                             << "";
    // Pinyin is written in Latin letters, so there is no Han to call for the mandarin voice, and
    // the chosen narrator reads it although the learning language is Chinese.
    QTest::newRow("Chinese learner, pinyin only") << QString::fromUtf8("nǐ hǎo") << "zh"
                                                  << "thorsten"
                                                  << "thorsten"
                                                  << "";
}

void SpeechTtsTest::voiceChoice()
{
    QFETCH(QString, text);
    QFETCH(QString, learnLang);
    QFETCH(QString, voice);
    QFETCH(QString, serverVoice);
    QFETCH(QString, deviceLanguage);
    TtsFixture f;
    QVERIFY(f.started);
    f.answerAudio();
    f.tts().setLearnLang(learnLang);
    f.tts().setVoice(narratorFromName(voice));
    // speak() is started without waiting, because it does not finish until its audio has ended,
    // and the fake player ends a piece only when told to. Waiting for play first makes sure there
    // is a player to send the events to.
    auto running = kittest::startVoid(f.tts().speak(text));
    if (!serverVoice.isEmpty()) {
        QTRY_COMPARE(f.plays(), 1);
        f.finishPiece();
    }
    QVERIFY(running.wait());
    QCOMPARE(f.requestedVoices(), serverVoice.isEmpty() ? QStringList() : QStringList { serverVoice });
    const auto spoken = f.platform.spoken();
    if (deviceLanguage.isEmpty()) {
        QVERIFY(spoken.isEmpty());
        QVERIFY(f.tts().serverAudioStarted());
    } else {
        QCOMPARE(spoken.size(), 1);
        QCOMPARE(spoken.first().language, deviceLanguage);
        QCOMPARE(spoken.first().text, text);
        // 0.9 is the engine's rate at normal speed: 1.0 * 0.45 = 0.45 on the narrator's scale,
        // doubled for the engine.
        QVERIFY(qAbs(spoken.first().rate - 0.9) < 1e-9);
        // The audio player is made on demand, so a text spoken wholly by the device must not have
        // created one.
        QVERIFY(!f.tts().hasPlayer());
    }
}

void SpeechTtsTest::fallsBackToTheDevice_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("learnLang");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("deviceLanguage");
    QTest::newRow("HTML page with status 200") << "Guten Tag"
                                               << "de"
                                               << "html"
                                               << "de-DE";
    QTest::newRow("server error") << "Guten Tag"
                                  << "de"
                                  << "500"
                                  << "de-DE";
    QTest::newRow("empty audio") << "Guten Tag"
                                 << "de"
                                 << "empty"
                                 << "de-DE";
    QTest::newRow("no answer in time") << "Guten Tag"
                                       << "de"
                                       << "timeout"
                                       << "de-DE";
    QTest::newRow("connection dropped") << "Guten Tag"
                                        << "de"
                                        << "drop"
                                        << "de-DE";
    // The fallback language follows the text before the learning language: Han gives zh-CN here
    // and also in the German sentence of the next row.
    QTest::newRow("Chinese") << QString::fromUtf8("你好") << "zh"
                             << "html"
                             << "zh-CN";
    QTest::newRow("Han in a German text") << QString::fromUtf8("Ich trinke 茶.") << "de"
                                          << "drop"
                                          << "zh-CN";
    QTest::newRow("English") << "Hello"
                             << "en"
                             << "timeout"
                             << "en-US";
}

void SpeechTtsTest::fallsBackToTheDevice()
{
    QFETCH(QString, text);
    QFETCH(QString, learnLang);
    QFETCH(QString, fault);
    QFETCH(QString, deviceLanguage);
    TtsFixture f;
    QVERIFY(f.started);
    f.tts().setLearnLang(learnLang);
    // The second limit drops from 1500ms to 400ms so that the row with the held-back answer gives
    // up quickly.
    f.tts().setLimits({ 300ms, 400ms, 1500ms });
    // Each fault leaves just one sign to notice. The HTML page has a good status but the wrong
    // content, the 500 answer claims to be audio, and the empty answer has a good status and type
    // but no bytes.
    Reply reply = Reply::html(200);
    if (fault == QLatin1String("500"))
        reply = Reply::raw("oops", 500, "audio/mpeg");
    else if (fault == QLatin1String("empty"))
        reply = Reply::raw(QByteArray(), 200, "audio/mpeg");
    else if (fault == QLatin1String("timeout"))
        reply = Reply::raw("late", 200, "audio/mpeg").heldBack();
    else if (fault == QLatin1String("drop"))
        reply = Reply::drop();
    f.server.on(QStringLiteral("tts"), reply);
    QVERIFY(kittest::startVoid(f.tts().speak(text)).wait());
    // Lets the late answer go only after speak() has finished, so the checks below also cover
    // audio that arrives after the device has taken over. For the other faults nothing is held.
    f.server.releaseHeld();
    // A dropped connection may be sent once more by the network layer itself.
    const int requests = f.server.count(QStringLiteral("tts"));
    QVERIFY(fault == QLatin1String("drop") ? requests >= 1 : requests == 1);
    QCOMPARE(f.plays(), 0);
    const auto spoken = f.platform.spoken();
    QCOMPARE(spoken.size(), 1);
    QCOMPARE(spoken.first().language, deviceLanguage);
    // Nothing of a failed answer stays in the cache.
    const QDir cache(f.support.filePath(QStringLiteral("tts")));
    QVERIFY(cache.entryList(QDir::Files).isEmpty());
}

void SpeechTtsTest::requestCarriesOnlyVoiceAndText()
{
    TtsFixture f;
    QVERIFY(f.started);
    f.answerAudio();
    // Gives the client a second identity beside the fixture's token, so that a request built the
    // usual way would carry something to catch.
    ApiClient::instance().setGuestId(QStringLiteral("guest-1"));
    f.tts().setVoice(Narrator::kerstin);
    // Characters that mean something in a query must arrive as they were.
    const QString text = QStringLiteral("Eins + zwei = drei & vier?");
    auto running = kittest::startVoid(f.tts().speak(text));
    QTRY_COMPARE(f.plays(), 1);
    f.finishPiece();
    QVERIFY(running.wait());
    const auto request = f.server.last(QStringLiteral("tts"));
    QCOMPARE(request.method, QByteArray("GET"));
    QCOMPARE(request.path, QStringLiteral("/api/tts.php"));
    QStringList keys;
    for (const auto &[key, value] : request.query.queryItems())
        keys << key;
    // The exact list is compared, so any additional parameter, a guest id for instance, fails the
    // test, and so does a changed order.
    QCOMPARE(keys, (QStringList { QStringLiteral("v"), QStringLiteral("t") }));
    QCOMPARE(request.queryValue(QStringLiteral("v")), QStringLiteral("kerstin"));
    QCOMPARE(request.queryValue(QStringLiteral("t")), text);
    QVERIFY(request.header("authorization").isEmpty());
    QVERIFY(request.body.isEmpty());
    // The player got the cached file, at the speed as its rate.
    const QString file = QDir(f.support.filePath(QStringLiteral("tts"))).filePath(ttsCacheFileName("kerstin", text));
    QCOMPARE(f.playedFiles(), QStringList { file });
    const auto calls = f.platform.audioCalls();
    const auto rate = std::find_if(calls.cbegin(), calls.cend(), [](const auto &c) { return c.method == "setRate"; });
    QVERIFY(rate != calls.cend());
    QCOMPARE(rate->args.value(QStringLiteral("rate")).toDouble(), 1.0);
    // The client is shared by all tests and the fixture's destructor clears only the token, so the
    // guest id is taken back here.
    ApiClient::instance().setGuestId(QString());
}

void SpeechTtsTest::cachesAndRefetchesAnEmptyFile()
{
    TtsFixture f;
    QVERIFY(f.started);
    f.answerAudio("ID3 first");
    auto sayOnce = [&f] {
        auto running = kittest::startVoid(f.tts().speak(QStringLiteral("Guten Abend")));
        const int before = f.plays();
        QTRY_COMPARE(f.plays(), before + 1);
        f.finishPiece();
        QVERIFY(running.wait());
    };
    sayOnce();
    const QString dir = f.support.filePath(QStringLiteral("tts"));
    // No voice was set, so the name shows that a fresh narrator starts with thorsten.
    const QString file = QDir(dir).filePath(ttsCacheFileName("thorsten", "Guten Abend"));
    QFile cached(file);
    QVERIFY(cached.open(QIODevice::ReadOnly));
    QCOMPARE(cached.readAll(), QByteArray("ID3 first"));
    cached.close();
    const QFile::Permissions mode = QFileInfo(dir).permissions();
    QVERIFY(mode.testFlags(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // The mask covers Qt's group bits (0x0070) and other bits (0x0007). Qt reports the current
    // user's rights separately in 0x0700, and these are left out on purpose, since they are set
    // for the owner as well.
    QCOMPARE(int(mode & 0x0077), 0); // nothing for the group or others
    // The finished file must stand alone under its final name, with no partial file left beside
    // it.
    QVERIFY(!QFileInfo::exists(file + QStringLiteral(".part")));

    // The same text again costs no request.
    sayOnce();
    QCOMPARE(f.server.count(QStringLiteral("tts")), 1);

    // A file of 0 bytes (a write cut short) is fetched again.
    QVERIFY(cached.open(QIODevice::WriteOnly | QIODevice::Truncate));
    cached.close();
    f.answerAudio("ID3 second");
    sayOnce();
    QCOMPARE(f.server.count(QStringLiteral("tts")), 2);
    QVERIFY(cached.open(QIODevice::ReadOnly));
    QCOMPARE(cached.readAll(), QByteArray("ID3 second"));
}

void SpeechTtsTest::longTextPlaysPieceByPiece()
{
    TtsFixture f;
    QVERIFY(f.started);
    f.answerAudio();
    // 400 units are 22 sentences (396) and "Das ", so the text ends in a space. speak() trims it
    // to 399, which makes two pieces: 16 sentences without the last space (287) and the remaining
    // 111. The comparison below trims for the same reason.
    const QString text = repeatSentence(QStringLiteral("Das ist ein Satz. "), 400);
    auto running = kittest::startVoid(f.tts().speak(text));
    QTRY_COMPARE(f.plays(), 1);
    // Nothing is fetched ahead: the second piece waits for the first to end.
    QCOMPARE(f.server.count(QStringLiteral("tts")), 1);
    f.finishPiece();
    QTRY_COMPARE(f.plays(), 2);
    f.finishPiece();
    QVERIFY(running.wait());
    QCOMPARE(f.requestedTexts(), ::splitForSpeech(text.trimmed()));
    QVERIFY(f.platform.spoken().isEmpty());
}

void SpeechTtsTest::laterFailureAfterAPiecePlayedSaysNothingMore()
{
    TtsFixture f;
    QVERIFY(f.started);
    // The queued answers are used in order: the first piece gets audio, the second an HTML page.
    // The same page as the first answer would bring in the device, but once a piece has been
    // heard, starting over would repeat it, so the narrator ends quietly.
    f.server.enqueue(QStringLiteral("tts"), Reply::raw("ID3", 200, "audio/mpeg"));
    f.server.enqueue(QStringLiteral("tts"), Reply::html(200));
    const QString text = repeatSentence(QStringLiteral("Noch ein Satz hier. "), 400);
    auto running = kittest::startVoid(f.tts().speak(text));
    QTRY_COMPARE(f.plays(), 1);
    f.finishPiece();
    QVERIFY(running.wait());
    QCOMPARE(f.server.count(QStringLiteral("tts")), 2);
    QCOMPARE(f.plays(), 1);
    // The device does not start the text over.
    QVERIFY(f.platform.spoken().isEmpty());
}

void SpeechTtsTest::secondSpeakSilencesTheFirst()
{
    TtsFixture f;
    QVERIFY(f.started);
    f.answerAudio();
    const QString first = repeatSentence(QStringLiteral("Erster langer Text. "), 400);
    auto one = kittest::startVoid(f.tts().speak(first));
    QTRY_COMPARE(f.plays(), 1);
    // Marks where the second call's commands begin. Without it, a stop sent earlier, while the
    // first text was starting, could satisfy the check.
    const int callsBefore = int(f.platform.audioCalls().size());

    auto two = kittest::startVoid(f.tts().speak(QStringLiteral("Zweiter Text")));
    // The first call's audio stops at once, before anything else happens.
    QTRY_VERIFY(f.playerMethods().mid(callsBefore).contains(QStringLiteral("stop")));
    // The first call must return although its piece was never reported as finished: being replaced
    // ends its wait. Its second piece is not played either, as the list of played files shows.
    QVERIFY(one.wait());
    QTRY_COMPARE(f.plays(), 2);
    f.finishPiece();
    QVERIFY(two.wait());
    const QString dir = f.support.filePath(QStringLiteral("tts"));
    QCOMPARE(f.playedFiles(),
        (QStringList { QDir(dir).filePath(ttsCacheFileName("thorsten", ::splitForSpeech(first).first())),
            QDir(dir).filePath(ttsCacheFileName("thorsten", "Zweiter Text")) }));
    QVERIFY(f.platform.spoken().isEmpty());
    // On a fresh narrator two spoken texts bring the counter to 2. A running speak() can tell from
    // such a number that a newer one has taken over.
    QCOMPARE(f.tts().generation(), 2);
}

void SpeechTtsTest::stopDuringAFetchPlaysNothing()
{
    TtsFixture f;
    QVERIFY(f.started);
    f.server.on(QStringLiteral("tts"), Reply::raw("ID3", 200, "audio/mpeg").heldBack());
    auto running = kittest::startVoid(f.tts().speak(QStringLiteral("Guten Tag")));
    // Waiting for the request to arrive places the stop in the middle of the fetch. The answer is
    // released only after stop() has finished, so it reaches a call that has already been
    // silenced.
    QTRY_COMPARE(f.server.count(QStringLiteral("tts")), 1);
    QVERIFY(kittest::startVoid(f.tts().stop()).wait());
    QCOMPARE(f.server.releaseHeld(), 1);
    QVERIFY(running.wait());
    QCOMPARE(f.plays(), 0);
    QVERIFY(f.platform.spoken().isEmpty());
    // The answer still went into the cache for the next time.
    QTRY_VERIFY(
        QFileInfo(QDir(f.support.filePath(QStringLiteral("tts"))).filePath(ttsCacheFileName("thorsten", "Guten Tag")))
            .size()
        > 0);
}

void SpeechTtsTest::emptyTextLeavesTheSpeechAlone()
{
    TtsFixture f;
    QVERIFY(f.started);
    f.answerAudio();
    auto running = kittest::startVoid(f.tts().speak(QStringLiteral("Guten Tag")));
    QTRY_COMPARE(f.plays(), 1);
    const qint64 generation = f.tts().generation();
    const int calls = int(f.platform.audioCalls().size());
    // The first speak() may already have stopped the speech engine, so the count is compared with
    // this value and not with zero.
    const int stops = f.platform.speechStops();
    // Four ways to have nothing to say: a null string, spaces only, Persian only, and quotes left
    // empty once their Persian is removed. The last two show that the text is prepared before the
    // narrator decides whether to interrupt, so the audio already playing goes on.
    for (const QString &empty :
        { QString(), QStringLiteral("   "), QString::fromUtf8("فقط فارسی"), QString::fromUtf8("«سلام»") }) {
        QVERIFY(kittest::startVoid(f.tts().speak(empty)).wait());
        QCOMPARE(f.tts().generation(), generation);
    }
    QCOMPARE(f.platform.audioCalls().size(), calls);
    QCOMPARE(f.platform.speechStops(), stops);
    f.finishPiece();
    QVERIFY(running.wait());
}

void SpeechTtsTest::listenButtonsSpeakThroughTheNarrator()
{
    TtsFixture f;
    QVERIFY(f.started);
    f.tts().setVoice(Narrator::device);
    // Connects kit::speak() to the narrator. The connection is global and would outlast this
    // test's fakes, so the speaker is cleared again at the end.
    installNarratorSpeaker();
    kit::speak(QStringLiteral("Der Hund"));
    QTRY_COMPARE(f.platform.spoken().size(), 1);
    QCOMPARE(f.platform.spoken().first().text, QStringLiteral("Der Hund"));
    kit::setSpeaker({});
}

// The moc file is included after this because the Q_OBJECT class is defined in a source file, and
// its generated code needs the full class definition.
QV_TEST(SpeechTtsTest)
#include "speech_tts_test.moc"
