#pragma once

#include <QString>

namespace qvtest {

// A real audio path for tests on machines without a sound card: a private PulseAudio daemon (its
// own runtime folder, found by nothing else on the machine) with the null sink "qvnull" as the
// speaker and a virtual source "qvmic" on the sink's monitor as the default microphone, so what is
// played into the sink is what the microphone records, within tens of milliseconds (a quiet
// recording of the monitor keeps the sink rendering in small blocks). Started once per process, before Qt
// Multimedia first looks for devices (it looks only once), and stopped when the process ends; it
// also ends by itself 10 s after its last client, should the process die first.
//
// Returns why the path is not available (a missing tool, a daemon that did not start, no device
// seen by Qt Multimedia), or an empty text when it runs. Later calls return the first outcome.
QString startNullSinkAudio();

} // namespace qvtest
