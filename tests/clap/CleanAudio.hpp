// What every block a host gets back must be: finite samples, none of them subnormal.
#pragma once

#include "ClapHost.hpp"

#include <gtest/gtest.h>

#include <cmath>

inline ::testing::AssertionResult IsCleanAudio(const StereoSignal& s)
{
    for (const std::vector<float>* channel : {&s.left, &s.right}) {
        for (size_t n = 0; n < channel->size(); ++n) {
            const float y = (*channel)[n];
            if (!std::isfinite(y) || std::fpclassify(y) == FP_SUBNORMAL)
                return ::testing::AssertionFailure() << (channel == &s.left ? "left" : "right") << " frame "
                                                     << n << " is " << y;
        }
    }
    return ::testing::AssertionSuccess();
}
