#pragma once

#include "citizenship/clip_practice_page.h"

#include <QString>
#include <optional>

// The level clips written down (dictation); the feature menu opens it without a level or topic.
class ListeningClipsPage : public ClipPracticePage {
    Q_OBJECT
public:
    explicit ListeningClipsPage(std::optional<QString> level = std::nullopt, std::optional<QString> topic = std::nullopt,
        QWidget *parent = nullptr);
    explicit ListeningClipsPage(QWidget *parent) : ListeningClipsPage(std::nullopt, std::nullopt, parent) { }
};

// The level clips repeated aloud (shadowing).
class ShadowingClipsPage : public ClipPracticePage {
    Q_OBJECT
public:
    explicit ShadowingClipsPage(std::optional<QString> level = std::nullopt, std::optional<QString> topic = std::nullopt,
        QWidget *parent = nullptr);
    explicit ShadowingClipsPage(QWidget *parent) : ShadowingClipsPage(std::nullopt, std::nullopt, parent) { }
};
