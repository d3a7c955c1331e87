#pragma once

// The median of a bench's repeated runs, shared by the bench programs.

#include <QElapsedTimer>
#include <algorithm>
#include <vector>

namespace bench {

// The wall times in nanoseconds of runs runs of f, shortest first.
template <typename F> std::vector<qint64> sortedNs(int runs, F f)
{
    std::vector<qint64> ns;
    ns.reserve(runs);
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        ns.push_back(t.nsecsElapsed());
    }
    std::sort(ns.begin(), ns.end());
    return ns;
}

// Runs f runs times and returns the median wall time in milliseconds.
template <typename F> double medianMs(int runs, F f)
{
    const std::vector<qint64> ns = sortedNs(runs, f);
    return double(ns[ns.size() / 2]) / 1e6;
}

// The same after one untimed run, which fills the caches a learner's second visit finds filled.
template <typename F> double warmMedianMs(int runs, F f)
{
    f();
    return medianMs(runs, f);
}

// The median of figures already taken (any unit); 0 for none.
inline double medianOf(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Figures {
    double median = 0, worst = 0; // ms
};

// The median and the worst wall time in milliseconds of runs runs, after one untimed run.
template <typename F> Figures warmFigures(int runs, F f)
{
    f();
    const std::vector<qint64> ns = sortedNs(runs, f);
    return { double(ns[ns.size() / 2]) / 1e6, double(ns.back()) / 1e6 };
}

} // namespace bench
