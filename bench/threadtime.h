// Processor time of the calling thread, for benchmarks that time a work and its floor in turn:
// a machine busy with other work slows both alike, but does not count its own time against
// either.
#pragma once

#include <time.h>

inline double threadSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Seconds of the thread's processor time that the call takes.
template <class F> double timed(F&& f) {
    const double t0 = threadSeconds();
    f();
    return threadSeconds() - t0;
}
