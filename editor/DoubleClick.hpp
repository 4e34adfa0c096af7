// The double-click rule of the faders and text sliders: a left release inside the control less
// than 250 whole milliseconds after the previous one there. Every such release restarts the
// measurement, so a third quick release is a double click again.
#pragma once

#include <cstdint>

std::int64_t SteadyNanoseconds();

// Stores releaseTime in lastRelease whatever the answer.
bool IsDoubleClick(std::int64_t& lastRelease, std::int64_t releaseTime);
