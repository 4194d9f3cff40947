/*
 * Converts event-file text to numbers. Integers are parsed by hand into 64 bits and then clamped
 * to 32; floating values go through strtod_l in a C locale made once, and are kept only if finite.
 */
#include "stage/event_numbers.h"

#include <stdlib.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <limits>

namespace stage {

namespace {

bool IsCSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The C locale, whatever the program's locale is: the decimal point is ".".
locale_t CLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return locale;
}

}  // namespace

int32_t TextToInt(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && IsCSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Past 2^31 further digits cannot bring the value back into range.
  constexpr int64_t kLimit = int64_t{1} << 31;
  int64_t magnitude = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // Digits stop accumulating once the magnitude exceeds 2^31, which keeps it far inside int64
    // and still clamps correctly. "99999999999" stops at 9999999999, above the int32 maximum, so
    // it gives 2147483647; "-2147483648" keeps its exact value.
    if (magnitude <= kLimit) magnitude = magnitude * 10 + (text[i] - '0');
  }
  const int64_t value = negative ? -magnitude : magnitude;
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

std::optional<double> TextToDouble(const std::string& text) {
  const double value = strtod_l(text.c_str(), nullptr, CLocale());
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<float> TextToFloat(const std::string& text) {
  const std::optional<double> value = TextToDouble(text);
  // A finite double above FLT_MAX would become an infinity once cast to float.
  if (!value || std::fabs(*value) > FLT_MAX) return std::nullopt;
  return static_cast<float>(*value);
}

}  // namespace stage
