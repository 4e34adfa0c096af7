// How the editor takes a "points" state text: a curve with its version, or a bare list of
// points, which counts as the next version.
#pragma once

#include "CurvePoint.hpp"

#include <cstdint>

// Returns true when the text brings a curve to show; version and staged then hold it. A text
// of the version already shown, while points are shown, brings nothing; so does one that
// reads as neither form. staged is left alone when nothing is brought.
bool TakePointsText(const char* text, std::uint64_t& version, bool showingPoints, CurvePoints& staged);
