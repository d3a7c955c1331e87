/*
 * Builds the citizenship home page as a StandInPage titled in Persian, English and German.
 */
#include "citizenship/citizenship_pages.h"

#include <QLocale>

CitizenshipHomePage::CitizenshipHomePage(QWidget *parent)
    : StandInPage("آزمون شهروندی", "Citizenship test", "Einbürgerungstest", parent)
{
    setObjectName(QStringLiteral("citizenshipHomePage"));
}
