// How much of this process's memory is in RAM, for checks that something costs no memory.
#pragma once

#include <cstddef>

// Linux: the resident set from /proc/self/statm; Windows (and Wine): the working set. Throws
// std::runtime_error when the system does not tell.
std::size_t ResidentBytes();
