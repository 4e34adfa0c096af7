/*
 * Feeds arbitrary bytes to CheckRead as CurvePoints, with a default-constructed value as the
 * default.
 */
#include "PointsState.hpp"
#include "ReadProperties.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CurvePoints points;
    CheckRead(data, size, CurvePoints{}, points);
    return 0;
}
