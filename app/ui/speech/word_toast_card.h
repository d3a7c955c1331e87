#pragma once

#include "ui/speech/pet_praise_bubble.h"

// The praise bubble under its older name, as the duel match screen places it; neutral is the
// encourage flag.
class WordToastCard : public PetPraiseBubble {
    Q_OBJECT
public:
    explicit WordToastCard(bool neutral = false, QWidget *parent = nullptr)
        : PetPraiseBubble(neutral, parent)
    {
        setObjectName(QStringLiteral("wordToastCard"));
    }
};
