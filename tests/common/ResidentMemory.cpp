/*
 * Reports resident memory in bytes from the Windows working set or Linux's /proc/self/statm.
 */
#include "ResidentMemory.hpp"

#include <stdexcept>

#ifdef _WIN32
#include <windows.h>
// windows.h first: psapi.h needs its types.
#include <psapi.h>
#else
#include <fstream>
#include <unistd.h>
#endif

std::size_t ResidentBytes()
{
#ifdef _WIN32
    PROCESS_MEMORY_COUNTERS counters{};
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        throw std::runtime_error("GetProcessMemoryInfo gave no working set");
    return counters.WorkingSetSize;
#else
    std::size_t totalPages = 0;
    std::size_t residentPages = 0;
    if (!(std::ifstream("/proc/self/statm") >> totalPages >> residentPages))
        throw std::runtime_error("/proc/self/statm gave no resident set");
    // statm counts pages, and its second field is the resident ones; for example, 1000 pages of
    // 4096 bytes give 4,096,000 bytes.
    return residentPages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
#endif
}
