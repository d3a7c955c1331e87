#pragma once

#include "core/srs_state.h"

#include <QCoroTask>
#include <QString>
#include <optional>

// The server form of a question's review grade (action srs_grade).

// The schedule from before the latest answer, from GET srs_grade; none on any failure, for an
// answer without a "prev" map, and for a reply served from the response cache (it may be from
// before this answer).
QCoro::Task<std::optional<PreviousSrs>> serverPreviousSrs(qint64 questionId);
// POSTs the grade. Without a connection (status 0 or a time-out) the grade waits in the pending
// list for the next synchronisation and the call completes; any other failure is thrown.
QCoro::Task<void> serverGradeSrs(qint64 questionId, QString grade);
