#include "home/guest_quota_banner.h"

// Placeholder body; the banner replaces it.

GuestQuotaBanner::GuestQuotaBanner(QWidget *parent)
    : QWidget(parent)
{ }
