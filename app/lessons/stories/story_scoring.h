#pragma once

#include "lessons/stories/story_record.h"

#include <QJsonObject>
#include <QString>
#include <optional>

// The pure rules of a story run: how a partner starts, what one answer is worth and how the
// partner's reply is put together. No state, no I/O.

// 20, +10 for a great mood, -12 for a bad one, +5 with a smile and -5 without; held to 5..40.
int startSatisfaction(const StoryPerson &partner);
// What one best answer gains: (100 - start) / steps rounded up; 20 without a partner.
int satisfactionStep(const std::optional<StoryPerson> &partner, int steps);

struct ScoredAnswer {
    QString kind; // best, ok, rude, off (or another kind, scored like off)
    int change = 0;
    std::optional<QString> hint; // a stx_ text key
};
// The option scored against the partner's traits with the step size s.
ScoredAnswer scoreAnswer(const StoryOption &option, const StoryPerson &partner, int step);

// "ok" for best and ok, "meh" for rude, "bad" otherwise.
QString ratingForKind(const QString &kind);
// The key of the story-wide reaction an answer draws (none for none).
std::optional<QString> reactionKeyFor(const StoryOption &option, const StoryPerson &partner, const QString &scoredKind);
// The reaction put in front of the reply; without a reply the reaction alone (trimmed).
StoryLine joinReaction(const StoryLine &reaction, const std::optional<StoryLine> &reply);
// The first option of a choice whose kind is exactly best, without reg, when or a true aside.
std::optional<StoryOption> betterOptionOf(const QList<StoryOption> &options);

// The end band: bad below 60, ok below 100, good at 100.
QString endBandFor(int satisfaction);
// The finish request's `correct`: satisfaction / 25, the remainder dropped.
int finishCorrectFor(int satisfaction);
// The integer nearest to x, halves away from zero.
int storyNearest(double x);
