#include "core/platform/audio_recorder.h"

#include "core/app_paths.h"
#include "core/clock.h"
#include "core/platform/channel_call.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <engine/channel_names.h>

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
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9_-]"));
    QString safePrefix = prefix;
    safePrefix.remove(unsafe);
    return QStringLiteral("%1/%2%3_%4%5")
        .arg(AppPaths::privateTempDir(), safePrefix)
        .arg(Clock::nowMs())
        .arg(QRandomGenerator::global()->generate() & 0xffffff, 6, 16, QLatin1Char('0'))
        .arg(settings.fileSuffix());
}
