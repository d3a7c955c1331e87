#pragma once

#include "ui/learning/hanzi_writing/hanzi_stroke_data.h"

#include <QCoroTask>
#include <chrono>
#include <optional>

// The stroke data of one character, or none; never throws. Looks in this order: the process-wide
// memory cache, the shipped asset hanzi-data/<key>.json, the stored file <support>/hanzi/<key>.json,
// and the site's /hanzi-data/<key>.json (a plain GET without the session token, 12 s). A
// downloaded body is stored (atomically) only when it is usable stroke data. Found data is cached;
// a miss is not, so a later pad tries again.
QCoro::Task<std::optional<HanziStrokeData>> loadHanziStrokeData(char32_t character);

// For tests: the download's time limit, and emptying the memory cache.
void setHanziDownloadTimeoutForTest(std::chrono::milliseconds limit);
void clearHanziStrokeCacheForTest();
