/*
 * Serialises a version-0 state holding the default curve to JSON.
 */
#include "PointsState.hpp"

#include "CurveModel.hpp"
#include "Json.hpp"

std::string DefaultPointsText()
{
    return json::Write(PointsState{0, DefaultCurve()});
}
