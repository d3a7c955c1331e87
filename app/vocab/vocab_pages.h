#pragma once

#include "ui/kit/stand_in_page.h"

#include <QString>
#include <functional>
#include <optional>

// Pages of this part of the app that are still stand-ins: each has its final name and arguments,
// and later releases fill in their bodies.

class WordOfDayPage : public StandInPage {
    Q_OBJECT
public:
    explicit WordOfDayPage(std::optional<int> puzzleId = std::nullopt, QWidget *parent = nullptr);
    std::optional<int> puzzleId() const { return m_puzzleId; }

private:
    std::optional<int> m_puzzleId;
};

#include "vocab/personal_words_page.h"

#include "vocab/words_hub_page.h"

#include "vocab/verbs/verb_hub_page.h"

#include "vocab/dictionary_page.h"
