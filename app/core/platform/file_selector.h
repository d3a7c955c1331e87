#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <optional>

// The system's file dialogs; they never block the app while open.
class FileSelector {
public:
    struct Options {
        QString title;
        QStringList filters; // "Images (*.png *.jpg)"
        QString directory;   // empty: the home folder
    };
    // The chosen files, empty when the user cancelled. Throws engine::ChannelError.
    static QCoro::Task<QStringList> openFiles(Options options);
    static QCoro::Task<std::optional<QString>> openFile(Options options);
    // Where to save, or none when the user cancelled.
    static QCoro::Task<std::optional<QString>> saveFile(Options options, QString suggestedName);
};
