#include "account/share_result_card.h"

// Placeholder body; the share card replaces it.

ShareResultCard::ShareResultCard(const QString &, int, int, QWidget *parent)
    : QWidget(parent)
{ }
