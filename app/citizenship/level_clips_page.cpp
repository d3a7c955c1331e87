/*
 * Two thin variants of the clip practice page: each passes its fixed dictation flag, true for
 * listening and false for shadowing, and sets its own object name.
 */
#include "citizenship/level_clips_page.h"

ListeningClipsPage::ListeningClipsPage(std::optional<QString> level, std::optional<QString> topic, QWidget *parent)
    : ClipPracticePage(true, std::move(level), std::move(topic), parent)
{
    setObjectName(QStringLiteral("listeningClipsPage"));
}

ShadowingClipsPage::ShadowingClipsPage(std::optional<QString> level, std::optional<QString> topic, QWidget *parent)
    : ClipPracticePage(false, std::move(level), std::move(topic), parent)
{
    setObjectName(QStringLiteral("shadowingClipsPage"));
}
