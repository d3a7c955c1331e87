#include "video_player/video_player_plugin.h"

#include "common/media_player_handle.h"

#include <QHash>
#include <memory>
#include <QPointer>
#include <QVideoSink>
#include <QVideoWidget>
#include <engine/engine.h>

namespace ch = engine::channels::video_player;

namespace {

// The widget the app places. It tells the plugin before it goes, so the player never draws
// into a widget that is half destroyed.
class PlayerVideoWidget : public QVideoWidget {
public:
    std::function<void()> onDestroy;
    ~PlayerVideoWidget() override
    {
        if (auto f = std::exchange(onDestroy, nullptr))
            f();
    }
};

class VideoPlayerPlugin : public QObject {
public:
    explicit VideoPlayerPlugin(engine::Messenger *messenger) : QObject(messenger), m_messenger(messenger) {}

    ~VideoPlayerPlugin() override
    {
        // Widgets that outlive the plugin must not call back into it.
        for (const QPointer<PlayerVideoWidget> &w : std::as_const(m_widgets)) {
            if (w)
                w->onDestroy = nullptr;
        }
    }

    void handle(const engine::MethodCall &call, std::shared_ptr<engine::MethodResult> result)
    {
        if (call.method == QLatin1String(ch::kCreate)) {
            create(result);
            return;
        }
        const int id = call.args().value(QStringLiteral("id")).toInt();
        qvplugin::MediaPlayerHandle *handle = m_players.value(id);
        if (call.method == QLatin1String(ch::kDispose)) {
            dispose(id);
            result->success();
            return;
        }
        if (call.method == QLatin1String(ch::kSetPositionInterval)) {
            const QVariant interval = call.args().value(QStringLiteral("interval"));
            if (!handle)
                qvplugin::invalidArguments(result, QStringLiteral("no video player %1").arg(id));
            else if (!interval.canConvert<qint64>() || interval.toLongLong() <= 0)
                qvplugin::invalidArguments(result, QStringLiteral("interval must be above 0"));
            else {
                handle->setPositionInterval(interval.toLongLong());
                result->success();
            }
            return;
        }
        if (!qvplugin::MediaPlayerHandle::isSharedMethod(call.method))
            result->notImplemented();
        else if (!handle)
            qvplugin::invalidArguments(result, QStringLiteral("no video player %1").arg(id));
        else
            handle->handle(call, result);
    }

private:
    void create(const std::shared_ptr<engine::MethodResult> &result)
    {
        const int id = ++m_nextId;
        auto *widget = new PlayerVideoWidget;
        auto *handle = new qvplugin::MediaPlayerHandle(id, m_messenger, ch::kEvents, this);
        handle->player()->setVideoOutput(widget);
        // The GStreamer backend reports a new position while it holds the sink's frame lock, and
        // the sink's size takes that lock: read inside a player signal it never returns. So the
        // size is read on a later turn of the event loop and every event takes the kept one.
        QPointer<QVideoSink> sink(widget->videoSink());
        auto size = std::make_shared<QSize>();
        handle->setExtraFields([size](QVariantMap &event) {
            event.insert(QStringLiteral("width"), size->width());
            event.insert(QStringLiteral("height"), size->height());
        });
        if (sink) {
            QPointer<qvplugin::MediaPlayerHandle> h(handle);
            connect(
                sink, &QVideoSink::videoSizeChanged, handle,
                [h, sink, size] {
                    if (!h || !sink)
                        return;
                    *size = sink->videoSize();
                    h->publish(h->currentState());
                },
                Qt::QueuedConnection);
        }
        QPointer<VideoPlayerPlugin> self(this);
        widget->onDestroy = [self, id] {
            if (self)
                self->dispose(id);
        };
        m_players.insert(id, handle);
        m_widgets.insert(id, widget);

        QVariantMap answer;
        answer.insert(QStringLiteral("id"), id);
        answer.insert(QStringLiteral("widget"), QVariant::fromValue<QWidget *>(widget));
        result->success(answer);
    }

    void dispose(int id)
    {
        // The widget stays with its owner; it just shows nothing more.
        if (QPointer<PlayerVideoWidget> w = m_widgets.take(id))
            w->onDestroy = nullptr;
        if (qvplugin::MediaPlayerHandle *gone = m_players.take(id)) {
            // The widget may be going right now; the player must not draw into it meanwhile.
            gone->player()->setVideoOutput(static_cast<QObject *>(nullptr));
            gone->release();
        }
    }

    engine::Messenger *m_messenger;
    QHash<int, qvplugin::MediaPlayerHandle *> m_players;
    QHash<int, QPointer<PlayerVideoWidget>> m_widgets;
    int m_nextId = 0;
};

} // namespace

void registerVideoPlayerPlugin(engine::PluginRegistrar *registrar)
{
    qvplugin::installHandler(registrar->messenger(), ch::kChannel, new VideoPlayerPlugin(registrar->messenger()));
}

QV_PLUGIN_ENTRY(video_player, registerVideoPlayerPlugin)
