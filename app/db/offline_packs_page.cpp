/*
 * Builds the page by storing its mode and moving in the completion callback.
 */
#include "db/offline_packs_page.h"

OfflinePacksPage::OfflinePacksPage(bool firstRun, std::function<void()> onDone, QWidget *parent)
    : QWidget(parent), m_firstRun(firstRun), m_onDone(std::move(onDone))
{
    setObjectName(QStringLiteral("offlinePacksPage"));
}
