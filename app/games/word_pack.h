#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

// A word pack is one level's vocabulary of one learned language with translations in one UI
// language, as the server's wg_pack answers it: {lang, level, version, words: [{i, w, r, s, t, e,
// et, k, th}], themes: {key: [family, label, label]}}. Its key is "<lang>|<level>|<ui>".

// "<lang>|<level>|<ui>"; without a language, the API client's learned language, else "de".
QString wordPackKey(const QString &level, const QString &ui, const std::optional<QString> &lang = std::nullopt);
// "wgpack_<lang>_<level>_<ui>.json" for a key.
QString wordPackFileName(const QString &key);

// The registry entry of a downloaded pack (preference qv_wg_packs).
struct WordPackInfo {
    QString lang;
    QString level;
    QString ui;
    QString version;
    qint64 words = 0;
    qint64 bytes = 0;
    qint64 savedAt = 0;

    // Texts take the text form of whatever is stored; numbers are truncated, missing ones 0.
    static WordPackInfo fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
    bool operator==(const WordPackInfo &) const = default;
};
