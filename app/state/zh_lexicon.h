#pragma once

#include <QCoroTask>
#include <QSet>
#include <QString>
#include <optional>

// The process-wide set of known Chinese words, so that Chinese text (which has no spaces) can be
// cut into words: the local Chinese vocabulary plus the server's word list, which is kept for a
// day in the cache row zh_lexicon of the open database. Built once per run and then kept, also
// across a switch of the learned language. UI thread only.
using ZhLexicon = QSet<QString>;

// The kept lexicon, or none while it has not been built.
const std::optional<ZhLexicon> &keptZhLexicon();
// The kept lexicon at once; else the build in flight, shared by every caller (one request at a
// time); else a new build. None when the build found nothing (the next call tries again). Never
// throws.
QCoro::Task<std::optional<ZhLexicon>> loadZhLexicon();
// One build: the local words when the Chinese database is open, the cached list when it is under
// 24 hours old, else the server's list (cached anew). A failed request keeps the local words, or
// nothing when there are none.
QCoro::Task<std::optional<ZhLexicon>> buildZhLexicon();
// Forgets the kept lexicon (tests).
void resetZhLexicon();
