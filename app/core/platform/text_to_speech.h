#pragma once

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>

namespace platform_detail {
class Notice;
}

// The device's own speech engine. A newer text stops the one being spoken. Keep one object
// for as long as speech is wanted; it listens to the engine's progress from construction on.
class TextToSpeech : public QObject {
    Q_OBJECT
public:
    enum class Outcome { Done, Stopped, Error };
    Q_ENUM(Outcome)

    explicit TextToSpeech(QObject *parent = nullptr);
    ~TextToSpeech() override;

    // Hands the text to the engine and completes with its utterance id as soon as the engine
    // has taken it, without waiting for the speech. language: "de", "en-US", "zh-CN", "tr-TR",
    // "fa", ...; rate: 1.0 is the voice's normal speed (0.1 to 2.0). Throws engine::ChannelError.
    QCoro::Task<int> speak(QString text, QString language, double rate = 1.0);
    // Speaks and completes when the utterance ends: spoken, stopped (stop() or a newer text) or
    // failed (no voice, no audio device).
    QCoro::Task<Outcome> speakAndWait(QString text, QString language, double rate = 1.0);
    QCoro::Task<void> stop();
    // The app's language codes the engine has a voice for.
    QCoro::Task<QStringList> languages();

    bool isSpeaking() const { return !m_open.isEmpty(); }
    // Why the last failed utterance failed.
    QString lastError() const { return m_lastError; }

Q_SIGNALS:
    void utteranceStarted(int utterance);
    void utteranceFinished(int utterance, TextToSpeech::Outcome outcome, const QString &error);

private:
    void onEvent(const QVariant &event);

    QSet<int> m_open;            // accepted, not yet ended
    QHash<int, Outcome> m_ended; // recent ends, for a wait that starts after the end came
    QHash<int, QList<QPointer<platform_detail::Notice>>> m_waits;
    QString m_lastError;
};
