// The local wall-clock time, split into calendar fields.
#pragma once

namespace platform {

struct LocalTime {
  int year;          // e.g. 2024
  int month;         // 1..12
  int day;           // 1..31
  int hour;          // 0..23
  int minute;        // 0..59
  int second;        // 0..59 (60 in a leap second)
  int milliseconds;  // 0..999
};

LocalTime GetLocalTime();

}  // namespace platform
