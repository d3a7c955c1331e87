#include "vocab/vocab_pages.h"

#include <QLocale>

PersonalFlashcardsPage::PersonalFlashcardsPage(QWidget *parent)
    : StandInPage("کارت‌های من", "My flashcards", "Meine Karteikarten", parent)
{
    setObjectName(QStringLiteral("personalFlashcardsPage"));
}

WordsHubPage::WordsHubPage(QWidget *parent)
    : StandInPage("کارت‌های واژه", "Flashcards", "Karteikarten", parent)
{
    setObjectName(QStringLiteral("wordsHubPage"));
}
