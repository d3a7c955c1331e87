#pragma once

#include "api/api_uploads.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <exception>
#include <functional>
#include <optional>

class AppButton;
class DashTextField;
class QVBoxLayout;
class RecordingTake;

// A teacher's voice comment: idle, recording (the seconds counting once a second), ready (the
// recording to play back, and record again). The recording lives in the app's own folder and is
// deleted on re-record and when the recorder goes; one still running is cancelled. The owner
// hears of every change of the finished file (none while idle or recording).
class FeedbackRecorderState : public QObject {
    Q_OBJECT
public:
    using OnChanged = std::function<void(const std::optional<QString> &path)>;
    FeedbackRecorderState(OnChanged onChanged, QObject *parent = nullptr);
    ~FeedbackRecorderState() override;
    // Where the denied and failure toasts appear.
    void setContext(QWidget *context) { m_context = context; }

    bool recording() const;
    int seconds() const;
    std::optional<QString> recordedPath() const { return m_recordedPath; }
    // Why the last start or stop recorded nothing (the microphone refused, a platform failure),
    // until a recording starts; the same text is shown as an error toast when it happens.
    std::optional<QString> error() const { return m_error; }
    // While locked (a send of the owner runs) toggle and re-record do nothing.
    bool locked() const { return m_locked; }
    void setLocked(bool locked);
    RecordingTake *take() const { return m_take; }

    // Starts a recording, or stops the running one.
    QCoro::Task<void> toggle();
    // Drops the finished recording (its file too) and goes back to idle.
    void rerecord();

Q_SIGNALS:
    void changed();

private:
    // Idle with nothing recorded, the reason kept and shown (the error's text or, without one, text).
    void fail(const std::exception_ptr &error, const QString &text);
    OnChanged m_onChanged;
    QPointer<QWidget> m_context;
    RecordingTake *m_take;
    std::optional<QString> m_recordedPath;
    std::optional<QString> m_error;
    bool m_locked = false;
};

// The recorder's face: the record button (the seconds in the UI language's digits while
// recording), or the recording's chip with "record again".
class FeedbackRecorder : public QWidget {
    Q_OBJECT
public:
    FeedbackRecorder(FeedbackRecorderState::OnChanged onChanged, QString recordLabelKey, QString secondsLabelKey,
        QWidget *parent = nullptr);
    FeedbackRecorderState *state() const { return m_state; }
    // The record or stop button; null in the ready state.
    AppButton *recordButton() const { return m_button; }
    AppButton *rerecordButton() const { return m_rerecord; }

private:
    void rebuild();
    FeedbackRecorderState *m_state;
    QString m_recordLabelKey;
    QString m_secondsLabelKey;
    QVBoxLayout *m_box;
    QPointer<AppButton> m_button;
    QPointer<AppButton> m_rerecord;
};

// The texts of a feedback form, as trWeb keys.
struct FeedbackFormKeys {
    QString placeholder;
    QString send;
    QString required;  // the error toast when there is nothing to send
    QString submitted; // the toast once the server accepted a comment
    QString record;
    QString seconds;
};

// Sends a written comment, a recorded one or both to a review action as one upload: the base
// fields, feedback_text when the trimmed comment is not empty, the recording as feedback_audio.
// While a send runs the button shows its loading state and the recorder is locked, so no
// recording made meanwhile is lost. After the server accepted it: the submitted toast, an empty
// comment, the sent file deleted, a fresh recorder, then onDone. A failed send keeps both.
class FeedbackFormState : public QObject {
    Q_OBJECT
public:
    FeedbackFormState(QString action, ApiFields baseFields, FeedbackFormKeys keys, std::function<void()> onDone,
        QObject *parent = nullptr);
    void setContext(QWidget *context) { m_context = context; }

    QString comment;
    std::optional<QString> audioPath;
    bool sending = false;
    int resetCount = 0;

    const QString &action() const { return m_action; }
    const ApiFields &baseFields() const { return m_baseFields; }
    const FeedbackFormKeys &keys() const { return m_keys; }
    // The fields one send carries for a trimmed comment.
    ApiFields fieldsFor(const QString &text) const;
    QCoro::Task<void> send();

Q_SIGNALS:
    void changed();

private:
    QString m_action;
    ApiFields m_baseFields;
    FeedbackFormKeys m_keys;
    std::function<void()> m_onDone;
    QPointer<QWidget> m_context;
};

// The form: the two-line comment field, the recorder and the send button.
class FeedbackForm : public QWidget {
    Q_OBJECT
public:
    FeedbackForm(QString action, ApiFields baseFields, FeedbackFormKeys keys, std::function<void()> onDone,
        QWidget *parent = nullptr);
    FeedbackFormState *state() const { return m_state; }
    FeedbackRecorder *recorder() const { return m_recorder; }
    DashTextField *field() const { return m_field; }
    AppButton *sendButton() const { return m_send; }

private:
    void sync();
    void placeRecorder();
    FeedbackFormState *m_state;
    DashTextField *m_field;
    QVBoxLayout *m_recorderBox;
    QPointer<FeedbackRecorder> m_recorder;
    AppButton *m_send;
    int m_recorderFor = -1;
};
