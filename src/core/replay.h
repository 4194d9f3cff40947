// A recorded run: for each of the seven stage indexes the record the stage
// started from and one input word per stage frame. The stage scene records
// into it while a live stage runs and loads it at each start of a replayed
// stage; ReplayInput (core/replay_input.h) plays it back.
//
// Input word: fourteen 2-bit fields, field k in bits 2k and 2k+1 (fields 0..3
// up, down, left, right; 4..13 buttons 0..9), each 0 free, 1 pull, 2 push or
// 3 hold. A replay file is the tagged gzip container (tag "S0RP") around the
// content: the 256-byte header, then for each stage index its 128-byte start
// record, the byte count n of its words (uint32) and the n bytes of words.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/replay_header.h"
#include "core/stage_start_record.h"
#include "platform/local_time.h"

class Input;

inline constexpr int32_t kReplayStageSlots = 7;
// The words of each stage buffer after a reset: 3, 6, 9, 3, 6, 9 and 9 minutes.
inline constexpr size_t kReplayStageFrames[kReplayStageSlots] = {10800, 21600, 32400, 10800,
                                                                 21600, 32400, 32400};
// One hour of frames: no stage buffer grows past it, nor loads with more.
inline constexpr size_t kReplayMaxStageFrames = 216000;
inline constexpr size_t kReplayMaxContentBytes =
    kReplayHeaderBytes +
    kReplayStageSlots * (kStageStartRecordBytes + 4 + 4 * kReplayMaxStageFrames);

// Field values of an input word.
inline constexpr uint32_t kReplayFree = 0;
inline constexpr uint32_t kReplayPull = 1;
inline constexpr uint32_t kReplayPush = 2;
inline constexpr uint32_t kReplayHold = 3;

inline constexpr int32_t kReplayFields = 14;
// The field of controller button `button`: 16..19 give 0..3, buttons 0..9
// give 4..13, any other button field 0 (up).
int32_t ReplayButtonField(int32_t button);
// The controller button of field 0..13.
int32_t ReplayFieldButton(int32_t field);

class Replay {
 public:
  // A fresh header and a reset replay.
  Replay();

  // Empties the seven stage buffers and refills them with free words at
  // their reset sizes, makes each start record a fresh one with score -1, and
  // sets the stage and the frame index to 0. The header stays.
  void Reset();
  // The input word of this frame: each field ORs 1 for a pull, 2 for a push,
  // 3 for a hold of its button in `input`.
  static uint32_t EncodeInput(Input& input);
  // (The two recording operations live in replay_recording.cpp.)
  // Stores the word of `input` at the frame index of the current stage and
  // advances the index. Past the buffer's end the buffer grows, up to
  // kReplayMaxStageFrames; beyond that, or for a stage outside 0..6, nothing
  // is recorded.
  void RecordFrame(Input& input);

  // The value of `field` in the word at `frame` of the current stage;
  // free for a frame outside the buffer, a stage outside 0..6 or a field
  // outside 0..13.
  uint32_t FieldAt(int64_t frame, int32_t field) const;
  bool IsPushAt(int64_t frame, int32_t field) const { return FieldAt(frame, field) == kReplayPush; }
  bool IsPullAt(int64_t frame, int32_t field) const { return FieldAt(frame, field) == kReplayPull; }
  bool IsHoldAt(int64_t frame, int32_t field) const { return FieldAt(frame, field) == kReplayHold; }
  bool IsFreeAt(int64_t frame, int32_t field) const { return FieldAt(frame, field) == kReplayFree; }

  // The uncompressed content of the replay file.
  std::string Content() const;
  // Takes the header, start records and words of the replay file `file`, all
  // of them or none: on false `*reason` (when given) says why and the replay
  // is as it was. Valid: one sound gzip member and nothing after it (any
  // tag), whose content is exactly the header and seven stages, each byte
  // count a multiple of 4 and at most 4 * kReplayMaxStageFrames. The stage
  // and the frame index stay.
  bool Decode(std::string_view file, std::string* reason = nullptr);
  // Decode on the bytes of the file `fileName`; a file that is missing or
  // cannot be read is refused the same way.
  bool Load(const std::string& fileName, std::string* reason = nullptr);
  // Stamps the header (version, the date of `date`, the score at each stage
  // start from the start records) and writes the replay file `fileName`
  // whole or not at all. The caller fills the header's score, result, player
  // type, MILD and name first. False, reported on standard output, when it
  // cannot be written.
  bool Save(const std::string& fileName, const platform::LocalTime& date);

  std::vector<uint32_t> stageInputs[kReplayStageSlots];
  StageStartRecord stageStarts[kReplayStageSlots];
  int32_t stage = 0;        // the stage index being recorded or played
  uint32_t frameIndex = 0;  // where the next recorded word goes
  ReplayHeader header;
};
