#pragma once

// One letter a step, so a table row can spell a run of answers and what came of each.

#include "pet_screens/pet_screens_pages.h"
#include "ui/speech/pet_praise_bubble.h"

#include <QList>
#include <QString>
#include <optional>

namespace praisetest {

// R right, W wrong.
inline QList<bool> answersOf(const QString &letters)
{
    QList<bool> out;
    for (const QChar c : letters)
        out << (c == QLatin1Char('R'));
    return out;
}

// The answer pet's clip list: r a small cheer, s a big one, w a dismayed one (? none of them).
inline QString clipListLetter(const QString &clip)
{
    using L = PetAnswerBuddyState::ClipList;
    if (PetAnswerBuddyState::clipsOf(L::streak).contains(clip))
        return QStringLiteral("s");
    if (PetAnswerBuddyState::clipsOf(L::wrong).contains(clip))
        return QStringLiteral("w");
    return PetAnswerBuddyState::clipsOf(L::right).contains(clip) ? QStringLiteral("r") : QStringLiteral("?");
}

// The bubble's list: p praise, s streak, c comfort, e encourage (- no line).
inline QString listLetter(std::optional<WordToastList> list)
{
    if (!list)
        return QStringLiteral("-");
    switch (*list) {
    case WordToastList::praise:
        return QStringLiteral("p");
    case WordToastList::streak:
        return QStringLiteral("s");
    case WordToastList::comfort:
        return QStringLiteral("c");
    case WordToastList::encourage:
        break;
    }
    return QStringLiteral("e");
}

} // namespace praisetest
