#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <optional>

namespace SQLite {
class Statement;
} // namespace SQLite

// One quiz question, from a server map or from a row of the local question bank. A plain value:
// its texts and lists are implicitly shared, so copies are cheap.
struct Question {
    qint64 id = 0;
    QString level = QStringLiteral("A1");
    qint64 categoryId = 0;
    std::optional<QString> subcategory;
    std::optional<QString> subcategoryEn;
    std::optional<QString> subcategoryDe;
    // "choice", "fill", "order", "speak", "write"; other values are kept as they are.
    QString qType = QStringLiteral("choice");
    QString promptDe;
    std::optional<QString> promptEn;
    std::optional<QString> promptFa;
    QStringList options;
    std::optional<QStringList> optionsEn;
    std::optional<QStringList> optionsDe;
    int correctIndex = -1;
    // Accepted typed answers separated by "|"; the first is the one shown as correct.
    std::optional<QString> acceptAnswer;
    std::optional<QString> explanationFa;
    std::optional<QString> explanationEn;
    std::optional<QString> explanationDe;
    std::optional<QString> imageUrl;
    std::optional<int> clockHour;
    std::optional<int> clockMinute;
    std::optional<QString> hintFa;
    std::optional<QStringList> tiles;

    // From a server map. Numbers may come as JSON numbers (truncated) or as numeric text. Throws
    // std::invalid_argument when id is missing or not a number, or a text field holds a non-text.
    static Question fromJson(const QJsonObject &map);
    // From the current row of a query that begins "SELECT q.*, s.en AS sub_en, s.de AS sub_de
    // FROM questions q LEFT JOIN sub_i18n s ...". Throws std::invalid_argument when id is NULL.
    static Question fromRow(const SQLite::Statement &row);

    // For "fill" the first accepted answer, otherwise the German prompt.
    QString expectedAnswerText() const;
    bool isTypedAnswer() const;
    bool isSpeak() const;
    // The question's explanation in a UI language ("fa", "en", "de"; other codes read as English):
    // English falls back to Persian, German to English then Persian; none when blank.
    std::optional<QString> explanationFor(const QString &uiLang) const;
    // The prompt's translation for a UI language: Persian for "fa", none for "de" (the prompt is
    // German or the learned language itself), English for any other code; none when blank.
    std::optional<QString> promptTranslation(const QString &uiLang) const;
};

// Option lists come as JSON lists (server) or JSON text (database). A text is parsed first; a list
// becomes its elements as text (null as ""); anything else is none.
std::optional<QStringList> parseOptionList(const QJsonValue &value);
