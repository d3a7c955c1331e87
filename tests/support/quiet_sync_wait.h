#pragma once

#include "state/app_state.h"
#include "state/offline_sync.h"

#include <QTest>

namespace qvtest {

// A quiet sync a page started (after a grade, an add or a hide) may still be sending when a test
// ends: it has to finish before the services it runs on are reset, or it resumes on freed objects.
inline void waitForQuietSync()
{
    if (!QTest::qWaitFor([] { return !OfflineSync::instance().busy() && !AppState::instance().syncRunning(); }, 10000))
        QTest::qFail("a quiet sync was still running", __FILE__, __LINE__);
}

} // namespace qvtest
