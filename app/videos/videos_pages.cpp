/*
 * Gives the two video pages their object names and fills the detail text under their titles from
 * the constructor arguments, which stay in members.
 */
#include "videos/videos_pages.h"

VideoWatchPage::VideoWatchPage(qint64 videoId, QString title, QWidget *parent)
    : StandInPage("تماشای ویدیو", "Watch video", "Video ansehen", parent), m_videoId(videoId), m_title(std::move(title))
{
    setObjectName(QStringLiteral("videoWatchPage"));
    // The argument has been moved into m_title by now, so the text is read from the member.
    setDetail(m_title);
}

VideoClipPracticePage::VideoClipPracticePage(std::optional<QString> level, std::optional<qint64> videoId,
                                             QString learnLang, bool wholeVideo, QString kind, bool dictation,
                                             QWidget *parent)
    : StandInPage("تمرین کلیپ‌ها", "Clip practice", "Clips üben", parent), m_level(std::move(level)),
      m_videoId(videoId), m_learnLang(std::move(learnLang)), m_wholeVideo(wholeVideo), m_kind(std::move(kind)),
      m_dictation(dictation)
{
    setObjectName(QStringLiteral("videoClipPracticePage"));
    // Only parts that are set get joined: level B1 with video 7 gives "B1 · #7", neither gives an
    // empty detail.
    QStringList detail;
    if (m_level)
        detail << *m_level;
    if (m_videoId)
        detail << QStringLiteral("#%1").arg(*m_videoId);
    setDetail(detail.join(QStringLiteral(" · ")));
}
