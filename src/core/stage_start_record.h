// The state a stage starts from: what outlives a stage of a run (score,
// lives, gauge, items, option mode, extends, continues, secrets). A replay
// keeps one per stage and stores it in its file, so the 128-byte
// little-endian layout below is a file layout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct StageStartRecord {
  uint32_t seed = 0;  // the generator's seed at the stage start; always 0
  int32_t point = 80;
  int64_t score = 0;
  int32_t life = 2;
  int32_t reserved = 0;
  int32_t item = 0;
  int32_t bomb = 87;
  int32_t sitem = 0;
  int32_t optionMode = 0;
  int32_t extendCount = 0;
  int32_t continued = 0;
  int32_t secret = 0;
  int32_t playerVariant = 0;  // written, never applied
  char padding[72] = {};

  bool operator==(const StageStartRecord&) const = default;
};

inline constexpr size_t kStageStartRecordBytes = 128;

// The record's file bytes.
std::string EncodeStageStartRecord(const StageStartRecord& record);
// The record of the first kStageStartRecordBytes bytes; false (and `record`
// untouched) when fewer are given.
bool DecodeStageStartRecord(std::string_view bytes, StageStartRecord& record);
