/*
 * Puts shared text and a picture on the clipboard in place of a share dialog. handle() first picks
 * out the usable files and loads a picture, then sets either plain text or, with a picture, one
 * combined entry of image, file URLs and text. The checks come before the clipboard is written, so
 * a refused call leaves its contents as they were.
 */
#include "share/share_plugin.h"

#include "common/plugin_support.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QObject>
#include <QUrl>
#include <engine/engine.h>

namespace ch = engine::channels::share;
using qvplugin::str;

namespace {

// Linux desktops have no share sheet. The shared text (and the first picture) goes to the
// clipboard; the answer "clipboard" tells the app to say so, so the user can paste it.
class SharePlugin : public QObject {
public:
    using QObject::QObject;

    void handle(const engine::MethodCall &call, std::shared_ptr<engine::MethodResult> result)
    {
        if (call.method != QLatin1String(ch::kShare)) {
            result->notImplemented();
            return;
        }
        const QVariantMap args = call.args();
        const QString text = args.value(QStringLiteral("text")).toString();
        QImage image;
        QList<QUrl> urls;
        for (const QVariant &f : args.value(QStringLiteral("files")).toList()) {
            const QVariantMap file = f.toMap();
            const QString path = file.value(QStringLiteral("path")).toString();
            if (path.isEmpty() || !QFileInfo(path).isFile())
                continue;
            urls << QUrl::fromLocalFile(path);
            // Loading goes on until one picture succeeds: with a broken a.png, then b.png and
            // c.png, the image is b.png.
            if (image.isNull() && file.value(QStringLiteral("mimeType")).toString().startsWith(QLatin1String("image/")))
                image.load(path);
        }
        // Files skipped above do not count, so a call with no text and only missing paths is
        // refused.
        if (text.isEmpty() && urls.isEmpty()) {
            qvplugin::invalidArguments(result, QStringLiteral("nothing to share"));
            return;
        }
        QClipboard *clipboard = QGuiApplication::clipboard();
        if (!clipboard) {
            result->error(str(engine::channels::kFailed), QStringLiteral("no clipboard"));
            return;
        }
        if (image.isNull()) {
            clipboard->setText(text);
        } else {
            // setMimeData() takes ownership of this object, so it is not deleted here.
            auto *mime = new QMimeData;
            mime->setImageData(image);
            mime->setUrls(urls);
            if (!text.isEmpty())
                mime->setText(text);
            clipboard->setMimeData(mime);
        }
        result->success(str(ch::kClipboard));
    }
};

} // namespace

void registerSharePlugin(engine::PluginRegistrar *registrar)
{
    qvplugin::installHandler(registrar->messenger(), ch::kChannel, new SharePlugin(registrar->messenger()));
}

QV_PLUGIN_ENTRY(share, registerSharePlugin)
