// The 256-byte head of a replay file: the version, the local date of the
// save, the score name, the score at each stage start, the final score, how
// far the run got, the player type and the MILD setting. Little-endian, the
// fields at the offsets below. Loading takes any version; one below
// 1401121200 (unsigned) is a replay that cannot be played back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr uint32_t kReplayVersion = 1402030000;  // bytes B0 47 91 53
inline constexpr size_t kReplayHeaderBytes = 256;
inline constexpr int32_t kReplayStageScoreSlots = 16;

struct ReplayHeader {
  uint32_t version = kReplayVersion;  // offset 0
  int32_t year = 0;                   // 4
  int32_t month = 0;                  // 8, 1..12
  int32_t day = 0;                    // 12, 1..31
  char name[16] = {};                 // 16, NUL-terminated when written by us
  // 32: the score at each stage start, -1 for a stage not reached (always for
  // 7..15).
  int64_t stageScores[kReplayStageScoreSlots] = {-1, -1, -1, -1, -1, -1, -1, -1,
                                                 -1, -1, -1, -1, -1, -1, -1, -1};
  int64_t score = 0;        // 160, final score
  int32_t resultState = 0;  // 168, the player's `resultstate`
  int32_t playerType = 0;   // 172, 0 TYPE-A, 1 TYPE-B
  int32_t mild = 0;         // 176, 0 or 1
  char reserved[76] = {};   // 180, zero

  bool operator==(const ReplayHeader&) const = default;
};

// The header's file bytes.
std::string EncodeReplayHeader(const ReplayHeader& header);
// The header of the first kReplayHeaderBytes bytes; false (and `header`
// untouched) when fewer are given.
bool DecodeReplayHeader(std::string_view bytes, ReplayHeader& header);
