#include "core/platform/share_sheet.h"

#include "core/platform/channel_call.h"

#include <QVariantList>
#include <engine/channel_names.h>

namespace share = engine::channels::share;

QCoro::Task<ShareSheet::Outcome> ShareSheet::share(QString text, QString subject, QList<File> files)
{
    QVariantList fileList;
    for (const File &f : files) {
        QVariantMap file;
        file.insert(QStringLiteral("path"), f.path);
        file.insert(QStringLiteral("mimeType"), f.mimeType);
        fileList << file;
    }
    QVariantMap args;
    args.insert(QStringLiteral("text"), text);
    if (!subject.isEmpty())
        args.insert(QStringLiteral("subject"), subject);
    if (!fileList.isEmpty())
        args.insert(QStringLiteral("files"), fileList);
    const QVariant answer = co_await platform_detail::call(share::kChannel, share::kShare, args);
    co_return answer.toString() == QLatin1String(share::kClipboard) ? Outcome::CopiedToClipboard : Outcome::Shared;
}
