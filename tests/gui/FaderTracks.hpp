// Where the window tests find the editor's two faders at scale 1, and the value in dB that a
// knob's height on a track stands for.
#pragma once

inline constexpr int kInFaderX = 32;
inline constexpr int kOutFaderX = 466;

// Both tracks run from y 140 (6 dB) down 324 pixels (the fader's lowest value).
inline double FaderValueAt(double lowestDb, int y)
{
    return lowestDb + (6.0 - lowestDb) * (1.0 - (y - 140.0) / 324.0);
}
