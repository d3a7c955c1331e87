#include "citizenship/citizenship_pages.h"

#include <QLocale>

ListeningClipsPage::ListeningClipsPage(QWidget *parent)
    : StandInPage("تمرین شنیداری", "Listening practice", "Hörübungen", parent)
{
    setObjectName(QStringLiteral("listeningClipsPage"));
}
