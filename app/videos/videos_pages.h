#pragma once

#include "ui/kit/stand_in_page.h"
#include "videos/my_videos_page.h"

#include <QString>
#include <functional>
#include <optional>

// Pages of this part of the app that are still stand-ins: each has its final name and arguments,
// and later releases fill in their bodies.

// Free watching of one upload.
class VideoWatchPage : public StandInPage {
    Q_OBJECT
public:
    VideoWatchPage(qint64 videoId, QString title, QWidget *parent = nullptr);
    qint64 videoId() const { return m_videoId; }
    QString title() const { return m_title; }

private:
    qint64 m_videoId;
    QString m_title;
};

// Practice over the clips of the learner's uploads: of one level, of one video, or of the whole
// video in its spans.
class VideoClipPracticePage : public StandInPage {
    Q_OBJECT
public:
    VideoClipPracticePage(std::optional<QString> level, std::optional<qint64> videoId, QString learnLang,
                          bool wholeVideo, QString kind, bool dictation, QWidget *parent = nullptr);
    std::optional<QString> level() const { return m_level; }
    std::optional<qint64> videoId() const { return m_videoId; }
    QString learnLang() const { return m_learnLang; }
    bool wholeVideo() const { return m_wholeVideo; }
    QString kind() const { return m_kind; }
    bool dictation() const { return m_dictation; }

private:
    std::optional<QString> m_level;
    std::optional<qint64> m_videoId;
    QString m_learnLang;
    bool m_wholeVideo;
    QString m_kind;
    bool m_dictation;
};
