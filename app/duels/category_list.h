#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QList>

// The question categories of the games (the match topics, the Telegram practice topics): maps with
// id, slug, color and the names read by categoryName.
struct CategoryList {
    QList<QJsonObject> categories;
};

// GET categories {all: 1, games: 1}. The first successful list is kept for the rest of the run
// and answered without a request. A failure with status 0 (offline) or 401 answers an empty list
// and keeps nothing, so a later call asks again; any other failure (an ApiError, a bad answer) is
// thrown to the caller. UI thread only.
QCoro::Task<CategoryList> loadGameCategories();
// Forgets the kept list (tests).
void resetGameCategories();
