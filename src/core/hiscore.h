// One ranking entry: 48 bytes, little-endian, the same in memory and in
// "hiscore.dat". Note the day before the month.
#pragma once

#include <cstdint>

struct HiscoreEntry {
  int64_t score = 0;
  int32_t year = 0;
  int32_t day = 0;
  int32_t month = 0;
  int32_t resultState = 0;
  int32_t secret = 0;
  int32_t playerType = 0;  // 0 TYPE-A, 1 TYPE-B
  char name[16] = {};      // NUL-terminated
};
static_assert(sizeof(HiscoreEntry) == 48);
