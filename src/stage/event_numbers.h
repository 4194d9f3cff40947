// Numbers in the stage event files: the C library's atoi and atof as the C
// locale reads them (leading white space, a sign, then as many characters as
// form a number; the rest of the text is ignored and no number at all reads
// as 0), made total: integers beyond 32 bits clamp to the nearest 32-bit
// value, and values that are not finite are refused for the caller to report.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace stage {

int32_t TextToInt(const std::string& text);

// Empty for nan and the infinities (also those of an overflowing exponent).
std::optional<double> TextToDouble(const std::string& text);

// As TextToDouble, and empty as well beyond the range of float, where the
// value would become an infinity.
std::optional<float> TextToFloat(const std::string& text);

}  // namespace stage
