#pragma once

#include "ui/values/text_alignment.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <functional>
#include <optional>

class QLabel;
struct RecordingSettings;

// What the learner is asked to say of a text: the first of its alternatives ("/" or ";"), notes in
// parentheses dropped, white space made single spaces.
QString pronunciationTarget(const QString &text);
// The target's words marked by what was heard: Han characters one by one for "zh", else the words
// holding a letter or digit, compared without case, "ß" as "ss" and punctuation. None when
// nothing was heard.
std::optional<QList<AlignedWord>> comparePronunciation(
    const QString &target, const QString &heard, const QString &language);
// A check passes when it has words and every one is correct.
bool pronunciationPassed(const QList<AlignedWord> &results);
// WAV, mono, 16 kHz: what the transcription expects.
RecordingSettings pronunciationRecordingSettings();
// The server's transcript of a recording (shadow_transcribe: field language, file part audio),
// trimmed; empty when it heard nothing. Throws the request's failure.
QCoro::Task<QString> transcribeSpeech(QString filePath, QString language);

// A control under a word or sentence to say aloud: a tap records from the microphone, a second
// tap (or the time limit) sends the recording to the server's transcription, and the target's
// words come back coloured correct, wrong or missing, with a verdict. The recording lives in the
// app's own folder and is deleted after the check, also when the control closed meanwhile; a
// recording still running when the control goes is cancelled.
class PronunciationCheck : public QWidget {
    Q_OBJECT
public:
    PronunciationCheck(QString text, QString language, bool compact = false,
        std::function<void(bool passed)> onResult = {}, QWidget *parent = nullptr);
    ~PronunciationCheck() override;

    // A recording stops by itself after this long (8 s; tests shorten it).
    static std::chrono::milliseconds autoStopLimit();
    static void setAutoStopLimit(std::chrono::milliseconds limit);
    // The microphone explanation is shown once a run; tests start over.
    static bool microphoneExplained();
    static void setMicrophoneExplainedForTest(bool explained);

    QString targetText() const { return m_target; }
    QString language() const { return m_language; }
    bool isCompact() const { return m_compact; }
    bool isRecording() const { return m_recording; }
    bool isBusy() const { return m_busy; }
    const std::optional<QList<AlignedWord>> &results() const { return m_results; }
    QString heard() const { return m_heard; }
    std::optional<QString> message() const { return m_message; }
    // The face of the button: "pron_cta", "pron_stop" or "pron_checking".
    QString buttonText() const;

    // What a tap on the button does: start, or stop and check; nothing while a check runs.
    void tap();

private:
    QCoro::Task<void> start();
    QCoro::Task<void> stopAndCheck();
    void showComparison(const QString &heard);
    void refresh();

    QString m_text;
    QString m_target;
    QString m_language;
    bool m_compact;
    std::function<void(bool)> m_onResult;

    QTimer m_autoStop;
    bool m_recording = false;
    bool m_busy = false;
    // Between a tap and the recorder's answer: the dialog, the permission, the start or the stop.
    bool m_changing = false;
    std::optional<QList<AlignedWord>> m_results;
    QString m_heard;
    std::optional<QString> m_message;

    QWidget *m_button = nullptr;
    QWidget *m_words = nullptr;
    QLabel *m_verdict = nullptr;
    QLabel *m_heardLine = nullptr;
    QLabel *m_messageLine = nullptr;
};
