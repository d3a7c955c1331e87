#pragma once

#include "pet/pet_title.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>

// One question of the pet lesson or the catch game, as pet_question answers it or as the
// device builds it from a downloaded pack. Server texts stay plain data.
class PetQuestion {
public:
    explicit PetQuestion(QJsonObject map = {}, QStringList keyOrder = {});

    const QJsonObject &map() const { return m_map; }
    // The keys in the order they were built (the offline question's fixed order), else sorted.
    QStringList keys() const;
    QByteArray toJsonText() const;

    // "lesson" for a question of the pet's current unit; anything else is a word question.
    QString kind() const;
    bool isLesson() const { return kind() == QLatin1String("lesson"); }
    QString token() const;
    QString lang() const;
    QString word() const;
    QString prompt() const;
    std::optional<QString> promptUi() const;
    std::optional<QString> hint() const;
    std::optional<QString> image() const;
    std::optional<PetTitle> unit() const;
    // The options in display order, each as text.
    QStringList optionTexts() const;
    // The option at an index; the empty text for a negative index or one past the end.
    QString optionText(int index) const;

private:
    QJsonObject m_map;
    QStringList m_keyOrder;
};

// The grading of one answer.
class PetAnswerResult {
public:
    explicit PetAnswerResult(QJsonObject map = {})
        : m_map(std::move(map))
    { }

    struct Crown {
        bool gained = false;
        bool mastered = false;
        qint64 after = 0;
    };

    const QJsonObject &map() const { return m_map; }
    // Only the boolean true counts as right.
    bool correct() const;
    qint64 correctIndex() const;
    std::optional<QString> explanation() const;
    // The pet after the answer; empty when the answer carries none.
    QJsonObject pet() const;
    // Crown news, only when the answer carries a crown map (offline results never do).
    std::optional<Crown> crown() const;

private:
    QJsonObject m_map;
};
