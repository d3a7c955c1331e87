#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>

// Sharing a text, link or picture with other programs. Linux has no share sheet: the text
// (and a picture) goes to the clipboard, and the screen tells the user it was copied.
class ShareSheet {
public:
    enum class Outcome {
        CopiedToClipboard, // tell the user: copied, paste it where you like
        Shared,
    };
    struct File {
        QString path;
        QString mimeType; // "image/png", ...
    };
    // Throws engine::ChannelError when nothing could be shared.
    static QCoro::Task<Outcome> share(QString text, QString subject = {}, QList<File> files = {});
};
