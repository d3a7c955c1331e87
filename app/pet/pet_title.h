#pragma once

#include <QJsonValue>
#include <QString>
#include <optional>

// A short text in Persian, English and German from the server (a lesson unit's title, a topic the
// pet wants or is tired of). Plain data: screens show it as plain text.
struct PetTitle {
    std::optional<QString> fa;
    std::optional<QString> en;
    std::optional<QString> de;

    // None when the value is not a map; a slot that holds no text is empty.
    static std::optional<PetTitle> fromJson(const QJsonValue &value);
    // The fa text for "fa", the de text for "de", the en text for any other code; an empty slot
    // falls back to en, then de, then fa, then the empty text.
    QString pick(const QString &code) const;
};
