/*
 * Formats a score into exactly ten characters, switching to a leading letter from 10^10. For
 * example, 12345678901 prints 345678901 with %010 as "0345678901", then the first character
 * becomes 'A' + 2 = 'C', giving "C345678901".
 */
#include "core/format.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

namespace {
constexpr int64_t kLettered = 10000000000;  // first score written with a letter
constexpr int64_t kMaxScore = 35999999999;
constexpr int64_t kMinShown = -999999999;
}  // namespace

std::string FormatScore(int64_t score) {
  char text[16];
  if (score < kLettered) {
    std::snprintf(text, sizeof text, "%10" PRId64, std::max(score, kMinShown));
    return text;
  }
  score = std::min(score, kMaxScore);
  std::snprintf(text, sizeof text, "%010" PRId64, score % 1000000000);
  text[0] = static_cast<char>('A' + (score - kLettered) / 1000000000);
  return text;
}
