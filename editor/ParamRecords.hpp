// Where each parameter lives in the editor's working record.
#pragma once

#include "ParamIndex.hpp"
#include "UIData.hpp"

#include <cstdint>

// The record of in, out, drive or mix; null for the switches and unknown indices.
inline FloatParam* FloatParamAt(UIData& data, std::uint32_t index)
{
    switch (index) {
    case kParamIn: return &data.in;
    case kParamOut: return &data.out;
    case kParamDrive: return &data.drive;
    case kParamMix: return &data.mix;
    default: return nullptr;
    }
}

// The switch of dc filter, clipper or symmetry; null for the others.
inline bool* SwitchAt(UIData& data, std::uint32_t index)
{
    switch (index) {
    case kParamDcFilter: return &data.dcFilter;
    case kParamClipper: return &data.clipper;
    case kParamSymmetry: return &data.symmetry;
    default: return nullptr;
    }
}
