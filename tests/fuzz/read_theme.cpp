/*
 * Feeds arbitrary bytes to CheckRead as a ThemeExport; when it returns false, applies the result
 * to a Theme and aborts if any exported channel falls outside 0..1.
 */
#include "ReadProperties.hpp"
#include "Theme.hpp"

#include <array>
#include <bit>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const ThemeExport defaults{Theme{}};
    ThemeExport stored;
    if (CheckRead(data, size, defaults, stored))
        return 0;

    // Whatever a text carries, the applied theme holds channels in 0..1.
    Theme theme;
    theme = stored;
    for (float channel : std::bit_cast<std::array<float, 84>>(ThemeExport(theme))) {
        // Negated so that NaN, which fails both comparisons, aborts too.
        if (!(channel >= 0.0f && channel <= 1.0f))
            std::abort();
    }
    return 0;
}
