/*
 * Feeds arbitrary bytes to CheckRead as a PointsState, with a default-constructed value as the
 * default.
 */
#include "PointsState.hpp"
#include "ReadProperties.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    PointsState state;
    CheckRead(data, size, PointsState{}, state);
    return 0;
}
