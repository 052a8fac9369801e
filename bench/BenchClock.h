// A clock's reading in seconds: CLOCK_MONOTONIC for wall time, CLOCK_PROCESS_CPUTIME_ID or
// CLOCK_THREAD_CPUTIME_ID for the CPU time of the process or of the calling thread.
#pragma once

#include <time.h>

inline double Seconds(clockid_t in_clock)
{
    timespec now = {};
    ::clock_gettime(in_clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}
