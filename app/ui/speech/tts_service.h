#pragma once

#include "core/user_profile.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <chrono>
#include <memory>

class AudioPlayer;
class TextToSpeech;

namespace tts_detail {
// Released once; whoever holds it may wait for it with a limit. A waiter keeps it alive, so a
// wait never hangs on an object that went away.
class SpeechLatch : public QObject {
    Q_OBJECT
public:
    bool isReleased() const { return m_released; }
    void release();
Q_SIGNALS:
    void released();

private:
    bool m_released = false;
};
} // namespace tts_detail

// The narrator: speaks a text of the learned language with a server voice (fetched from
// tts.php and cached per voice and piece under <support>/tts) or with the device's engine.
// A newer speak() or a stop() silences the speech before it; every call ends quietly, whatever
// fails. Runs on the UI thread. The app state sets voice, speed and the learned language.
class TtsService : public QObject {
    Q_OBJECT
public:
    using Ms = std::chrono::milliseconds;
    // How long a new call waits for the one it supersedes, a server answer may take (body
    // included), and a piece may play before the next one starts. Tests shorten them.
    struct Limits {
        Ms supersede { 3000 };
        Ms fetch { 15000 };
        Ms piece { 60000 };
    };

    static TtsService &instance();
    // Drops the service (tests: a fresh one picks up the current platform and support folder).
    static void resetInstance();
    ~TtsService() override;

    // Completes when the text was spoken, superseded or given up; never throws.
    QCoro::Task<void> speak(QString text);
    // Ends any speech; every running speak() ends at its next check.
    QCoro::Task<void> stop();

    Narrator voice() const { return m_voice; }
    void setVoice(Narrator voice) { m_voice = voice; }
    double speed() const { return m_speed; }
    void setSpeed(double speed) { m_speed = speed; }
    QString learnLang() const { return m_learnLang; }
    void setLearnLang(const QString &code) { m_learnLang = code.isEmpty() ? QStringLiteral("de") : code; }

    Limits limits() const { return m_limits; }
    void setLimits(const Limits &limits) { m_limits = limits; }

    // The number of the latest speak() or stop().
    qint64 generation() const { return m_generation; }
    // A server-voice piece started playing during the current call.
    bool serverAudioStarted() const { return m_serverAudioStarted; }
    bool deviceReady() const { return m_deviceReady; }
    bool hasPlayer() const { return m_player != nullptr; }

    // The device speech rate on a 0 … 1 scale with 0.5 the engine's normal pace: speed × 0.45,
    // kept within 0.15 … 1.0.
    double deviceRate() const;
    // deviceRate() on the platform engine's scale, where 1.0 is the normal pace.
    double deviceEngineRate() const;

    // The cache file of a voice and piece (creates <support>/tts, mode 0700).
    QString cacheFileFor(const QString &voice, const QString &piece);
    // The piece's audio file: the cached one when it holds data, else fetched with a plain GET of
    // <base>/tts.php?v=&t= (no token, no standard query) and written through ".part". Throws
    // std::runtime_error ("tts <status>" for an answer that is no audio) on any failure.
    QCoro::Task<QString> fetchServerAudio(QString voice, QString piece);

private:
    TtsService();
    QCoro::Task<void> playServerVoice(QString voice, QString text, qint64 call);
    QCoro::Task<void> speakOnDevice(QString text, QString language = QStringLiteral("de-DE"));
    QCoro::Task<void> ensureDeviceInit();
    QCoro::Task<void> stopPlayback();
    bool isCurrent(qint64 call) const { return m_generation == call; }

Q_SIGNALS:
    // stopPlayback ran: a piece's wait for its end is over.
    void playbackStopped();

private:
    Narrator m_voice = Narrator::thorsten;
    double m_speed = 1.0;
    QString m_learnLang = QStringLiteral("de");
    TextToSpeech *m_deviceEngine = nullptr;
    AudioPlayer *m_player = nullptr;
    bool m_deviceReady = false;
    qint64 m_generation = 0;
    QString m_supportDir;
    std::shared_ptr<tts_detail::SpeechLatch> m_currentSpeech;
    bool m_serverAudioStarted = false;
    Limits m_limits;
};

// Text with the words in scripts the narrator cannot read removed (Arabic and Persian,
// Devanagari, Cyrillic, and East Asian scripts unless keepHan), and the empty quotes or
// brackets they leave behind.
QString stripForeignScripts(const QString &text, bool keepHan);
// What speak() says of a text: underscore gaps as " … ", foreign scripts stripped, white space
// made single spaces and trimmed.
QString prepareSpeechText(const QString &text, bool keepHan);
// A text of at most 300 UTF-16 units whole; a longer one in pieces of whole sentences of at most
// 300, a sentence longer than that cut every 300.
QStringList splitForSpeech(const QString &text);
// "<voice>-<fnv1a><second hash>-<length>.mp3" over the piece's UTF-8 bytes, hashes in lower-case
// hex: the same voice and piece always name the same file.
QString ttsCacheFileName(const QString &voice, const QString &piece);
// True when the text holds a Han character.
bool containsHan(const QString &text);

// Makes the kit's listen buttons speak through the narrator (the app's start installs it).
void installNarratorSpeaker();
