#pragma once

#include <QCoroTask>
#include <QString>
#include <optional>

// The texts an import answers with (shown to the user by the pack manager).
extern const char kPackInvalidReplyText[];
extern const char kPackGenericErrorText[];

// Where an import spent its time; filled when asked for (the bench reads it).
struct PackImportStats {
    qint64 readParseUs = 0; // reading the file and parsing the JSON
    qint64 insertUs = 0; // BEGIN IMMEDIATE to COMMIT
    qint64 questions = 0;
    qint64 vocab = 0;
};

// Imports one level's content pack into the database file, replacing that level's questions and
// words, in one BEGIN IMMEDIATE transaction on a connection of its own. Synchronous: call it on a
// worker (runPackImport). Result: none when committed; the invalid-reply text when the file is not
// a JSON object; the pack's message (or the generic error text) when it reports no success;
// "internal:" + the error when a step of the transaction failed (then nothing was changed).
// Throws when the file cannot be read, message is neither text nor null, data is not an object, or
// the database cannot be opened.
std::optional<QString> importPackFile(const QString &dbPath, const QString &packPath, const QString &level,
    qint64 byteCount, PackImportStats *stats = nullptr);

// Runs importPackFile on a worker thread and completes on the caller's thread with its result;
// an error thrown by the import is thrown again here.
QCoro::Task<std::optional<QString>> runPackImport(QString dbPath, QString packPath, QString level, qint64 byteCount);
