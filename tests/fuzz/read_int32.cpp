/*
 * Feeds arbitrary bytes to CheckRead as an int32, with 1 as the default.
 */
#include "ReadProperties.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::int32_t index = 1;
    CheckRead(data, size, std::int32_t{1}, index);
    return 0;
}
