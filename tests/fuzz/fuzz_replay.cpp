// Decodes arbitrary bytes as a replay file: a refused file leaves the replay
// as it was, an accepted one encodes back to the same content, the replay
// list's row for it stays within its field widths ("DAMAGED REPLAY" when
// refused), and the replay input answers for frames inside and outside the
// loaded words, for every stage index and for buttons outside the fourteen
// recorded.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/replay.h"
#include "core/tagged_gzip.h"
#include "screens/record_rows.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Replay replay;
  const std::string before = replay.Content();
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  std::string reason;
  if (!replay.Decode(file, &reason)) {
    if (reason.empty() || replay.Content() != before) std::abort();
    if (ReplayRowText(ReplayRow{}) != "DAMAGED REPLAY") std::abort();
    return 0;
  }
  // Name (8), score (up to 20 digits and a sign), area (7) and date (8)
  // with their gaps.
  const ReplayRow row{true, replay.header};
  if (ReplayRowText(row).size() > 64) std::abort();
  ReplayRowPlayable(row);
  const TaggedGzipContent decoded = DecodeTaggedGzip(file, kReplayMaxContentBytes);
  if (replay.Content() != decoded.content) std::abort();
  for (int32_t stage = -1; stage <= kReplayStageSlots; ++stage) {
    replay.stage = stage;
    const bool inRange = stage >= 0 && stage < kReplayStageSlots;
    const int64_t words = inRange ? static_cast<int64_t>(replay.stageInputs[stage].size()) : 0;
    for (const int64_t frame : {int64_t{-1}, int64_t{0}, words / 2, words - 1, words, words + 1}) {
      for (const int32_t button : {0, 9, 16, 19, 20, -1}) {
        const int32_t field = ReplayButtonField(button);
        const int answers = replay.IsPushAt(frame, field) + replay.IsPullAt(frame, field) +
                            replay.IsHoldAt(frame, field) + replay.IsFreeAt(frame, field);
        if (answers != 1) std::abort();
        const bool outside = frame < 0 || frame >= words;
        if (outside && !replay.IsFreeAt(frame, field)) std::abort();
      }
    }
  }
  replay.stage = 0;
  return 0;
}
