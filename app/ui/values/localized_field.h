#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

// The first text that is not blank (returned untrimmed) among <base>_de, _en, _fa in the order of the UI language: de,
// en, fa for German, en, de, fa for English (and the overlays), fa, de, en for Persian; "" when none.
QString localizedField(const QJsonObject &map, const QString &uiLang, const QString &base = QStringLiteral("title"));

// The question's translation for the UI language (fa: prompt_fa, en: prompt_en), none for German
// and for a blank text.
std::optional<QString> examPromptTranslation(const QJsonObject &question);
