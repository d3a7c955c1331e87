/*
 * Speaks a text through one shared service, either with audio files fetched from a server and
 * played piece by piece, or with the device's engine. A call to speak() cleans the text, silences
 * the call before it, waits for that call's latch and then picks the voice; when the server path
 * fails before a piece has played, the device engine takes over. Calls share a generation number,
 * and one that no longer holds the latest gives up at its next check. The service may be destroyed
 * while a coroutine waits, so a QPointer is checked before members are used again.
 */
#include "ui/speech/tts_service.h"

#include "api/api_client.h"
#include "core/app_paths.h"
#include "core/bounded_wait.h"
#include "core/platform/audio_player.h"
#include "core/platform/text_to_speech.h"
#include "ui/kit/kit_style.h"

#include <QCoroSignal>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <system_error>

namespace tts_detail {
void SpeechLatch::release()
{
    if (m_released)
        return;
    // Set before the signal, so a slot that asks isReleased() or calls release() again finds the
    // latch already open.
    m_released = true;
    Q_EMIT released();
}
} // namespace tts_detail

namespace {

using tts_detail::SpeechLatch;

constexpr int kTtsPieceLength = 300;

std::unique_ptr<TtsService> &ttsHolder()
{
    static std::unique_ptr<TtsService> service;
    return service;
}

// Releases a call's latch however the call ends.
struct TtsLatchRelease {
    std::shared_ptr<SpeechLatch> latch;
    // Runs on each co_return of speak() and touches only the latch, because the service may be
    // gone by then.
    ~TtsLatchRelease()
    {
        if (latch)
            latch->release();
    }
};

QCoro::Task<void> waitForTtsLatch(std::shared_ptr<SpeechLatch> latch, std::chrono::milliseconds limit)
{
    // The signal comes once; waiting for it after the release would last the whole limit.
    if (!latch || latch->isReleased())
        co_return;
    co_await signalWithin(latch.get(), &SpeechLatch::released, limit);
}

struct TtsReplyDeleter {
    void operator()(QNetworkReply *reply) const
    {
        if (reply)
            reply->deleteLater();
    }
};

QString ttsRangesForeign()
{
    return QStringLiteral("\\x{0600}-\\x{06FF}\\x{0750}-\\x{077F}\\x{FB50}-\\x{FDFF}\\x{FE70}-\\x{FEFF}\\x{0900}-\\x{"
                          "097F}\\x{0400}-\\x{04FF}");
}
QString ttsRangesEastAsian()
{
    return QStringLiteral("\\x{2E80}-\\x{9FFF}\\x{F900}-\\x{FAFF}\\x{AC00}-\\x{D7AF}\\x{FF66}-\\x{FF9F}");
}

// A run starts at a foreign letter and takes in the spaces, joiners, "!" and "." after it, so
// "Привет мир! Hallo" loses "Привет мир! " in one match. Commas and question marks end a run.
QRegularExpression ttsForeignRun(bool keepHan)
{
    const QString letters = keepHan ? ttsRangesForeign() : ttsRangesForeign() + ttsRangesEastAsian();
    return QRegularExpression(QStringLiteral("[%1][%1\\s\\x{200C}\\x{200F}!.]*").arg(letters),
        QRegularExpression::UseUnicodePropertiesOption);
}

// Built from UTF-16, so folder names outside ASCII do not depend on a narrow encoding.
std::filesystem::path ttsFsPath(const QString &path)
{
    return std::filesystem::path(path.toStdU16String());
}

} // namespace

// ---------------------------------------------------------------- text rules

bool containsHan(const QString &text)
{
    static const QRegularExpression han(QStringLiteral("\\p{Han}"));
    return han.match(text).hasMatch();
}

QString stripForeignScripts(const QString &text, bool keepHan)
{
    static const QRegularExpression withHan = ttsForeignRun(true);
    static const QRegularExpression withoutHan = ttsForeignRun(false);
    const QRegularExpression &run = keepHan ? withHan : withoutHan;
    // Text without foreign letters comes back untouched, with its own spacing and any empty
    // brackets.
    if (!run.match(text).hasMatch())
        return text;
    static const QRegularExpression emptyPair(
        QStringLiteral("[\\x{201C}\\x{201D}\"\\x{00AB}\\x{00BB}\\x{201E}\\x{2018}\\x{2019}]\\s*"
                       "[\\x{201C}\\x{201D}\"\\x{00AB}\\x{00BB}\\x{201E}\\x{2018}\\x{2019}]|\\(\\s*\\)|\\[\\s*\\]"),
        QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression spaces(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression spaceBeforeMark(
        QStringLiteral("\\s+([?!.,;:])"), QRegularExpression::UseUnicodePropertiesOption);
    QString out = text;
    // A space, not nothing, keeps the neighbours apart. "Haus (дом) ist" becomes "Haus ( ) ist",
    // and the steps below make it "Haus ist".
    out.replace(run, QStringLiteral(" "));
    // Twice: a pair that held only another, now empty, pair goes too.
    out.replace(emptyPair, QStringLiteral(" "));
    // For ("дом") the first pass removes the quotes and leaves "( )", which this pass removes.
    out.replace(emptyPair, QStringLiteral(" "));
    out.replace(spaces, QStringLiteral(" "));
    // Needs the single spaces made above: "Ist das дом?" is "Ist das ?" here and ends as "Ist
    // das?".
    out.replace(spaceBeforeMark, QStringLiteral("\\1"));
    return out.trimmed();
}

QString prepareSpeechText(const QString &text, bool keepHan)
{
    static const QRegularExpression gaps(QStringLiteral("_+"));
    static const QRegularExpression spaces(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
    QString out = text;
    // A cloze gap reads as a pause.
    out.replace(gaps, QStringLiteral(" \u2026 "));
    out = stripForeignScripts(out, keepHan);
    // Needed even after the stripping, which returns early when it finds nothing: "Ich ___ müde."
    // still holds double spaces around the "…" here.
    out.replace(spaces, QStringLiteral(" "));
    return out.trimmed();
}

QStringList splitForSpeech(const QString &text)
{
    if (text.size() <= kTtsPieceLength)
        return { text };
    // The end marks and the space after them stay with their sentence. A false end, as in "3.5",
    // does no harm inside a piece, since the parts are joined again unchanged.
    static const QRegularExpression sentence(
        QStringLiteral("[^.!?\u2026]+[.!?\u2026]*\\s*"), QRegularExpression::UseUnicodePropertiesOption);
    QStringList gathered;
    QString acc;
    auto flush = [&] {
        const QString piece = acc.trimmed();
        if (!piece.isEmpty())
            gathered << piece;
        acc.clear();
    };
    for (auto it = sentence.globalMatch(text); it.hasNext();) {
        const QString s = it.next().captured(0);
        // Sentences of 200, 80 and 50 units give pieces of 280 and 50, because 330 would pass the
        // limit. A sentence over 300 is gathered alone and cut below.
        if (!acc.isEmpty() && acc.size() + s.size() > kTtsPieceLength)
            flush();
        acc += s;
    }
    flush();
    QStringList pieces;
    for (const QString &piece : std::as_const(gathered)) {
        // Cuts by count, not at words: 650 units become 300, 300 and 50.
        for (qsizetype at = 0; at < piece.size(); at += kTtsPieceLength)
            pieces << piece.mid(at, kTtsPieceLength);
    }
    return pieces;
}

// Cached files are found by this name alone, so a change to the hashes or the layout makes every
// piece be fetched again.
QString ttsCacheFileName(const QString &voice, const QString &piece)
{
    const QByteArray bytes = piece.toUtf8();
    quint32 a = 2166136261u;
    quint32 b = 1523705862u;
    for (const char c : bytes) {
        // Plain char may be signed; the cast keeps bytes from 0x80 up the same on each platform.
        // The products below wrap at 32 bits.
        const quint32 byte = quint8(c);
        a = (a ^ byte) * 16777619u;
        b = (b ^ byte) * 1540483477u;
    }
    return voice + QLatin1Char('-') + QString::number(a, 16) + QString::number(b, 16) + QLatin1Char('-')
        + QString::number(piece.size()) + QStringLiteral(".mp3");
}

// ---------------------------------------------------------------- service

TtsService &TtsService::instance()
{
    auto &service = ttsHolder();
    // make_unique could not reach the private constructor. After resetInstance() the next call
    // lands here and starts with default settings.
    if (!service)
        service.reset(new TtsService);
    return *service;
}

void TtsService::resetInstance()
{
    ttsHolder().reset();
}

TtsService::TtsService()
    : m_deviceEngine(new TextToSpeech(this))
    , m_currentSpeech(std::make_shared<SpeechLatch>())
{
    // Starts released, so the first speak() has nothing to wait for.
    m_currentSpeech->release();
}

TtsService::~TtsService() = default;

double TtsService::deviceRate() const
{
    const double rate = m_speed * 0.45;
    // std::clamp would pass NaN through. An infinite speed also gets the normal 0.45, not the
    // upper limit.
    if (!std::isfinite(rate))
        return 0.45;
    // Speed 1 gives 0.45, speed 3 gives 1.35 and is held at 1.0, speed 0.2 gives 0.09 and is
    // raised to 0.15.
    return std::clamp(rate, 0.15, 1.0);
}

// Speed 1 gives 0.45 / 0.5 = 0.9; the clamp above keeps the result within 0.3 and 2.0.
double TtsService::deviceEngineRate() const
{
    return deviceRate() / 0.5;
}

QCoro::Task<void> TtsService::speak(QString text)
{
    const QString prepared = prepareSpeechText(text, m_learnLang == QLatin1String("zh"));
    // Returns before a number is taken, so a text with nothing to say does not interrupt the
    // current speech.
    if (prepared.isEmpty())
        co_return;
    QPointer<TtsService> self(this);
    // The number, the older latch and the new latch are swapped before the first co_await. Calls
    // in quick succession therefore form a chain, each waiting for the one just before it.
    const qint64 call = ++m_generation;
    const std::shared_ptr<SpeechLatch> previous = m_currentSpeech;
    m_currentSpeech = std::make_shared<SpeechLatch>();
    const TtsLatchRelease done { m_currentSpeech };

    // Silence the older call at once, give it a moment to wind down, then start.
    co_await stopPlayback();
    if (!self)
        co_return;
    co_await waitForTtsLatch(previous, m_limits.supersede);
    if (!self || !isCurrent(call))
        co_return;
    // The older call may have started a piece while it wound down, or may still be playing when
    // the wait ran out.
    co_await stopPlayback();
    if (!self || !isCurrent(call))
        co_return;

    // Cleared only after the wait, since the older call could still set it while ending.
    m_serverAudioStarted = false;
    std::optional<QString> serverVoice;
    QString deviceLanguage = QStringLiteral("de-DE");
    // Han in what the caller gave picks the Chinese voice, whatever the learned language (for
    // anyone but a learner of Chinese the characters themselves are not read out).
    if (containsHan(text)) {
        serverVoice = QStringLiteral("mandarin");
        deviceLanguage = QStringLiteral("zh-CN");
    } else if (m_learnLang == QLatin1String("en")) {
        serverVoice = QStringLiteral("english");
        deviceLanguage = QStringLiteral("en-US");
    } else if (m_learnLang == QLatin1String("tr")) {
        // Turkish gets no server voice and goes straight to the device engine, as German does when
        // the narrator is the device.
        deviceLanguage = QStringLiteral("tr-TR");
    } else if (m_voice != Narrator::device) {
        serverVoice = narratorName(m_voice);
    }

    if (serverVoice) {
        // C++ allows no co_await inside a catch block, so the failure is noted here and the
        // fallback runs after it.
        bool failed = false;
        try {
            co_await playServerVoice(*serverVoice, prepared, call);
        } catch (...) {
            failed = true;
        }
        // A text is never said twice: once a piece played, a later failure just ends the call.
        if (!self || !failed || !isCurrent(call) || m_serverAudioStarted)
            co_return;
    }
    co_await stopPlayback();
    if (!self || !isCurrent(call))
        co_return;
    co_await speakOnDevice(prepared, deviceLanguage);
}

QCoro::Task<void> TtsService::stop()
{
    // Counted up first, so a call woken by stopPlayback() already finds itself out of date.
    ++m_generation;
    co_await stopPlayback();
}

// A failed fetch or playback start is thrown on to speak(), which decides about the fallback.
QCoro::Task<void> TtsService::playServerVoice(QString voice, QString text, qint64 call)
{
    QPointer<TtsService> self(this);
    if (!m_player)
        m_player = new AudioPlayer(this);
    const QStringList pieces = splitForSpeech(text);
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        // An older call fetches nothing more once a newer one took over.
        if (i > 0 && !isCurrent(call))
            co_return;
        const QString file = co_await fetchServerAudio(voice, pieces.at(i));
        if (!self || !isCurrent(call))
            co_return;
        QPointer<AudioPlayer> player(m_player);
        // Armed before playback, so an end that comes at once is not missed.
        auto ended = std::make_shared<SpeechLatch>();
        connect(player, &MediaPlayerBase::completed, ended.get(), &SpeechLatch::release);
        // stopPlayback() ends the wait this way even if the player reports no completion. The
        // latch is the receiver, so both connections go with it.
        connect(this, &TtsService::playbackStopped, ended.get(), &SpeechLatch::release);
        try {
            // A failed rate change is ignored; the piece is still played.
            co_await player->setRate(m_speed);
        } catch (...) { }
        if (!self || !player)
            co_return;
        co_await player->playSource(file);
        if (!self)
            co_return;
        m_serverAudioStarted = true;
        // A stop can come while playSource() is still starting and miss this piece, so the
        // outdated call stops the player itself.
        if (!isCurrent(call)) {
            try {
                if (player)
                    co_await player->stop();
            } catch (...) { }
            co_return;
        }
        co_await waitForTtsLatch(ended, m_limits.piece);
        if (!self)
            co_return;
    }
}

QString TtsService::cacheFileFor(const QString &voice, const QString &piece)
{
    if (m_supportDir.isEmpty())
        m_supportDir = AppPaths::supportDir();
    const QString dir = QDir(m_supportDir).filePath(QStringLiteral("tts"));
    // Permissions are set only when the folder is made here; an existing one keeps its own.
    if (!QFileInfo::exists(dir)) {
        QDir().mkpath(dir);
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return QDir::toNativeSeparators(QDir(dir).filePath(ttsCacheFileName(voice, piece)));
}

QCoro::Task<QString> TtsService::fetchServerAudio(QString voice, QString piece)
{
    const QString path = cacheFileFor(voice, piece);
    // The size is 0 for a missing file as well as an empty one, so both are fetched.
    if (QFileInfo(path).size() > 0)
        co_return path;

    // Exactly v and t: the voice server gets neither the token nor the app's standard query.
    QUrl url(ApiClient::instance().baseUrl() + QStringLiteral("/tts.php"));
    // Both values are encoded first, so "&" or "=" in a text cannot split the query: "a & b" is
    // sent as "a%20%26%20b".
    url.setQuery(QString::fromLatin1("v=" + QUrl::toPercentEncoding(voice) + "&t=" + QUrl::toPercentEncoding(piece)),
        QUrl::StrictMode);
    QNetworkRequest request(url);
    ApiClient::prepareRequest(request);
    QNetworkReply *reply = ApiClient::instance().network()->get(request);
    std::unique_ptr<QNetworkReply, TtsReplyDeleter> owned(reply);
    const bool finished = co_await finishWithin(reply, m_limits.fetch);
    if (!finished) {
        throw std::runtime_error("tts timeout");
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // No status means no HTTP answer arrived; an error status such as 404 goes on to the check
    // below.
    if (!status.isValid())
        throw std::runtime_error("tts network: " + reply->errorString().toStdString());
    const QByteArray body = reply->readAll();
    const QString contentType = QString::fromLatin1(reply->rawHeader("content-type"));
    // An error page sent with status 200 or an empty body must not reach the cache, where it would
    // be replayed.
    if (status.toInt() != 200 || !contentType.contains(QLatin1String("audio"), Qt::CaseInsensitive) || body.isEmpty())
        throw std::runtime_error("tts " + std::to_string(status.toInt()));

    const QString partPath = path + QStringLiteral(".part");
    QFile part(partPath);
    // flush() is checked too, because a full disk may only show when the buffer is written out.
    if (!part.open(QIODevice::WriteOnly | QIODevice::Truncate) || part.write(body) != body.size() || !part.flush()) {
        part.close();
        QFile::remove(partPath);
        throw std::runtime_error("tts cache: cannot write " + partPath.toStdString());
    }
    part.close();
    // rename() puts the whole file in place in one step; a reader never sees half of it.
    std::error_code ec;
    // Unlike QFile::rename(), this replaces an existing file, such as an empty one the size check
    // passed over.
    std::filesystem::rename(ttsFsPath(partPath), ttsFsPath(path), ec);
    if (ec) {
        QFile::remove(partPath);
        throw std::runtime_error("tts cache: cannot rename " + partPath.toStdString());
    }
    co_return path;
}

QCoro::Task<void> TtsService::speakOnDevice(QString text, QString language)
{
    QPointer<TtsService> self(this);
    co_await ensureDeviceInit();
    if (!self)
        co_return;
    try {
        // The last resort, so a failure here ends the call in silence.
        co_await m_deviceEngine->speak(text, language, deviceEngineRate());
    } catch (...) { }
}

QCoro::Task<void> TtsService::ensureDeviceInit()
{
    if (m_deviceReady)
        co_return;
    // Set before the work: a set-up that fails is not tried again.
    m_deviceReady = true;
    // The platform engine takes the language with every text and answers as soon as it has
    // taken the text, without waiting for the speech, so nothing is left to configure here.
    co_return;
}

QCoro::Task<void> TtsService::stopPlayback()
{
    QPointer<TtsService> self(this);
    // Emitted before the first co_await, so a waiting piece is let go without depending on the
    // player's answer.
    Q_EMIT playbackStopped();
    if (m_player) {
        QPointer<AudioPlayer> player(m_player);
        try {
            // A player that fails to stop must not keep the device engine from being stopped
            // below.
            co_await player->stop();
        } catch (...) { }
        if (!self)
            co_return;
    }
    try {
        co_await m_deviceEngine->stop();
    } catch (...) { }
}

void installNarratorSpeaker()
{
    // The instance is looked up at each tap, so the speaker still works after resetInstance(). The
    // task is dropped on purpose: a QCoro task starts at once and runs on without its handle.
    kit::setSpeaker([](const QString &text) { TtsService::instance().speak(text); });
}
