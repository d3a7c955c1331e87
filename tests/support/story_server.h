#pragma once

// The stories action of the fake server: a list of scripted stories, their records for start,
// and finish and save_phrases answers. Requests are in the server's log as usual.

#include "support/fake_api_server.h"

#include <QJsonObject>
#include <QString>

namespace qvtest {

// Story 101 "Beim Bäcker" (A1, two people, two choices), 102 "Am Bahnhof" (A1, one line and one
// choice), 103 "In der Apotheke" (A1) and 201 "Beim Arzt" (B1, finished with 2 stars).
QJsonObject scriptedStoryList();
// The record of a scripted story id (the bakery record for any unknown id).
QJsonObject scriptedStory(qint64 id);

struct StoryRoutes {
    QJsonObject list = scriptedStoryList();
    // What finish answers: stars and points.
    QJsonObject finish { { "stars", 3 }, { "points", 12 } };
    // What save_phrases answers.
    QJsonObject saved { { "saved", 2 }, { "skipped", 1 } };
};
// Answers GET stories?action=list with routes.list and POST stories by its action.
void installStoryRoutes(FakeApiServer &server, const StoryRoutes &routes = StoryRoutes());

} // namespace qvtest
