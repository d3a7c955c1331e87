/*
 * Shows the platform's open and save dialogs over a channel. The public methods build their
 * arguments with optionArgs(), wait for the answer and map an empty one to an empty list or
 * nullopt, so cancelling is an ordinary result. A channel error passes through to the caller.
 */
#include "core/platform/file_selector.h"

#include "core/platform/channel_call.h"

#include <engine/channel_names.h>

namespace picker = engine::channels::file_selector;

namespace {

QVariantMap optionArgs(const FileSelector::Options &options)
{
    QVariantMap args;
    args.insert(QStringLiteral("title"), options.title);
    args.insert(QStringLiteral("filters"), options.filters);
    // The key is left out altogether when no directory is given, rather than sent as an empty
    // string.
    if (!options.directory.isEmpty())
        args.insert(QStringLiteral("directory"), options.directory);
    return args;
}

QCoro::Task<QStringList> open(FileSelector::Options options, bool multiple)
{
    QVariantMap args = optionArgs(options);
    args.insert(QStringLiteral("multiple"), multiple);
    const QVariant v = co_await platform_detail::call(picker::kChannel, picker::kOpenFiles, args);
    QStringList files = v.toStringList();
    // Blank entries are removed so that openFile() can take the first one as a real path.
    files.removeAll(QString());
    co_return files;
}

} // namespace

QCoro::Task<QStringList> FileSelector::openFiles(Options options)
{
    co_return co_await open(std::move(options), true);
}

QCoro::Task<std::optional<QString>> FileSelector::openFile(Options options)
{
    const QStringList files = co_await open(std::move(options), false);
    if (files.isEmpty())
        co_return std::nullopt;
    co_return files.first();
}

QCoro::Task<std::optional<QString>> FileSelector::saveFile(Options options, QString suggestedName)
{
    QVariantMap args = optionArgs(options);
    args.insert(QStringLiteral("suggestedName"), suggestedName);
    const QVariant v = co_await platform_detail::call(picker::kChannel, picker::kSaveFile, args);
    const QString path = v.toString();
    if (path.isEmpty())
        co_return std::nullopt;
    co_return path;
}
