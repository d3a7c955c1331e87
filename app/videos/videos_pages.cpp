#include "videos/videos_pages.h"

#include <QLocale>

MyVideosPage::MyVideosPage(QString kind, bool dictation, QWidget *parent)
    : StandInPage("ویدیوهای من", "My videos", "Meine Videos", parent), m_kind(std::move(kind)), m_dictation(dictation)
{
    setObjectName(QStringLiteral("myVideosPage"));
    QStringList detail;
    if (const QString part = m_kind; !part.isEmpty())
        detail << part;
    setDetail(detail.join(QStringLiteral(" · ")));
}
