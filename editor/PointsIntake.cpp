/*
 * Reads a points text first as a versioned state, then as a bare point list, and stages the curve
 * it brings.
 */
#include "PointsIntake.hpp"

#include "Json.hpp"
#include "PointsState.hpp"

bool TakePointsText(const char* text, std::uint64_t& version, bool showingPoints, CurvePoints& staged)
{
    PointsState state;
    if (!json::Read(state, text)) {
        if (state.version == version && showingPoints)
            return false;
        version = state.version;
        staged = std::move(state.points);
        return true;
    }
    CurvePoints bare;
    if (json::Read(bare, text))
        return false;
    staged = std::move(bare);
    // A bare list counts as the next version: version 7 becomes 8.
    ++version;
    return true;
}
