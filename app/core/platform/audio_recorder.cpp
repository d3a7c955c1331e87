/*
 * Drives the platform recorder through static methods that send a channel message and convert the
 * QVariant answer to a plain type. A caller takes a path from newRecordingPath(), gives it to
 * start() and receives the finished file from stop(). Level readings travel separately, as events
 * that RecorderLevelSubscription filters before calling back.
 */
#include "core/platform/audio_recorder.h"

#include "core/app_paths.h"
#include "core/clock.h"
#include "core/platform/channel_call.h"
#include "core/platform/platform.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <engine/channel_names.h>
#include <engine/messenger.h>

namespace recorder = engine::channels::audio_recorder;

QCoro::Task<bool> AudioRecorder::hasPermission()
{
    const QVariant v = co_await platform_detail::call(recorder::kChannel, recorder::kHasPermission);
    co_return v.toBool();
}

QCoro::Task<void> AudioRecorder::start(QString path, RecordingSettings settings)
{
    QVariantMap args;
    args.insert(QStringLiteral("path"), path);
    args.insert(QStringLiteral("encoder"),
                settings.encoder == RecordingSettings::Encoder::Wav ? QStringLiteral("wav") : QStringLiteral("aac"));
    args.insert(QStringLiteral("bitRate"), settings.bitRate);
    args.insert(QStringLiteral("sampleRate"), settings.sampleRate);
    args.insert(QStringLiteral("numChannels"), settings.numChannels);
    co_await platform_detail::call(recorder::kChannel, recorder::kStart, args);
}

QCoro::Task<std::optional<QString>> AudioRecorder::stop()
{
    const QVariant v = co_await platform_detail::call(recorder::kChannel, recorder::kStop);
    const QString path = v.toString();
    // A null answer also converts to an empty string, so both come out as no file.
    if (path.isEmpty())
        co_return std::nullopt;
    co_return path;
}

QCoro::Task<void> AudioRecorder::cancel()
{
    co_await platform_detail::call(recorder::kChannel, recorder::kCancel);
}

QCoro::Task<bool> AudioRecorder::isRecording()
{
    const QVariant v = co_await platform_detail::call(recorder::kChannel, recorder::kIsRecording);
    co_return v.toBool();
}

QString AudioRecorder::newRecordingPath(const QString &prefix, const RecordingSettings &settings)
{
    // Dots and separators are stripped as well, so a prefix cannot lead into another folder:
    // "../hw_" becomes "hw_".
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9_-]"));
    QString safePrefix = prefix;
    safePrefix.remove(unsafe);
    // The random part is masked to 24 bits and padded to six hex digits, so 0x2a gives "00002a".
    // It keeps names apart when two paths are made in the same millisecond.
    return QStringLiteral("%1/%2%3_%4%5")
        .arg(AppPaths::privateTempDir(), safePrefix)
        .arg(Clock::nowMs())
        .arg(QRandomGenerator::global()->generate() & 0xffffff, 6, 16, QLatin1Char('0'))
        .arg(settings.fileSuffix());
}

RecorderLevelSubscription::RecorderLevelSubscription(std::function<void(double)> onLevel, QObject *owner)
    : QObject(owner)
{
    // Without a messenger the object still exists but stays inactive and delivers nothing.
    engine::Messenger *messenger = Platform::messenger();
    if (!messenger)
        return;
    m_connection = messenger->subscribe(QString::fromLatin1(recorder::kEvents), this,
        [onLevel = std::move(onLevel)](const QVariant &event) {
            const QVariantMap map = event.toMap();
            if (map.value(QStringLiteral("state")).toString() != QLatin1String("level"))
                return;
            bool ok = false;
            // A missing or non-numeric level is dropped; passed on as 0 it would read as full
            // scale in dBFS.
            const double level = map.value(QStringLiteral("level")).toDouble(&ok);
            if (ok && onLevel)
                onLevel(level);
        });
}

RecorderLevelSubscription::~RecorderLevelSubscription() { cancel(); }

void RecorderLevelSubscription::cancel()
{
    if (m_connection)
        QObject::disconnect(m_connection);
    // Clearing the handle makes isActive() false and lets cancel() run again, as it does from the
    // destructor.
    m_connection = {};
}

// The owner deletes the result as its QObject parent; with a null owner that falls to the caller.
RecorderLevelSubscription *AudioRecorder::subscribeLevels(QObject *owner, std::function<void(double)> onLevel)
{
    return new RecorderLevelSubscription(std::move(onLevel), owner);
}
