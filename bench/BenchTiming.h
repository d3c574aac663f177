#pragma once
// What the benchmarks that time frames share: the processor time of this thread (so that other programs on a shared
// machine do not count) and the median of a series.
#include <algorithm>
#include <ctime>
#include <vector>

namespace bench {

// The time this thread has run, in milliseconds.
inline double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

inline double Median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace bench
