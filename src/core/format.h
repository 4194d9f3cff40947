// Score text.
#pragma once

#include <cstdint>
#include <string>

// The 10-character score text. Up to 9999999999 the decimal right-aligned in
// ten characters; from 10^10 the last nine digits behind a letter for the two
// leading digits (A = 10 ... Z = 35; scores stop at 35999999999, and larger
// values print as that). A negative score prints right-aligned with its sign,
// and as "-999999999" when it is below that.
std::string FormatScore(int64_t score);
