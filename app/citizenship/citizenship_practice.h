#pragma once

#include <QCoroTask>
#include <QString>
#include <optional>

class CitizenshipHomeState;

// Topic practice of the citizenship test from its home. Ten questions over all topics or one
// topic (its name): from the downloaded pack of the learner's level when it holds the
// citizenship category ("einbuergerung"), without a request; otherwise as a server session,
// after which the home reloads its status.
QCoro::Task<void> startCitizenshipPractice(CitizenshipHomeState *home, std::optional<QString> subcategory = std::nullopt);
// Opens the practice from the local bank (not waiting for it to close): true when it opened;
// any failure of the bank is false, so that the server is asked instead.
bool startOfflineCitizenshipPractice(CitizenshipHomeState *home, const std::optional<QString> &subcategory);
// Loads the topics, shows the topic sheet and starts the practice of the picked one. A tap while
// the topics load does nothing.
QCoro::Task<void> pickTopic(CitizenshipHomeState *home);
