#pragma once
// The process's resident memory, as the system counts it, for the tests of the memory trim.

#include <unistd.h>

#include <cstddef>
#include <fstream>

inline std::size_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t sizePages = 0, residentPages = 0;
    statm >> sizePages >> residentPages;
    return residentPages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}
