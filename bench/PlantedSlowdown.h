#pragma once
// A slowdown planted in a benchmark's timed span, to see its goal line say
// "NOT met": TAVELOR_BENCH_SLOWDOWN_MS=N adds a sleep of N ms inside each
// measured call. Read once; unset or 0, nothing is added.
//
//   timer.start();
//   search.Kensaku(0);
//   bench::PlantedSlowdown();
//   ms.push_back(timer.nsecsElapsed() / 1e6);

#include <QtGlobal>
#include <chrono>
#include <cstdio>
#include <thread>

namespace tavelor::bench {

inline int PlantedSlowdownMs() {
    static const int ms = [] {
        const int n = qEnvironmentVariableIntValue("TAVELOR_BENCH_SLOWDOWN_MS");
        if (n > 0)
            std::printf("planted slowdown: %d ms in each measured call\n", n);
        return n > 0 ? n : 0;
    }();
    return ms;
}

inline void PlantedSlowdown() {
    if (const int ms = PlantedSlowdownMs())
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace tavelor::bench
