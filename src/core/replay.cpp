/*
 * This file converts a replay to and from its file content and answers field queries for the
 * current stage. Content writes the header, then for each stage its start record, a byte count and
 * the words. Decode walks the same layout with a running offset and builds everything in locals
 * before touching the members. Load reads the file with a size cap and then decodes it. Save
 * stamps the header and writes the tagged gzip file.
 */
#include "core/replay.h"

#include <optional>
#include <utility>

#include "core/tagged_gzip.h"
#include "platform/files.h"

namespace {

constexpr std::string_view kTag = "S0RP";
constexpr int32_t kDirectionButtons = 16;  // 16..19: up, down, left, right
constexpr int32_t kButtonFields = 10;      // buttons 0..9 in fields 4..13
// A sound file is never much larger than its content.
constexpr size_t kMaxFileBytes = 2 * kReplayMaxContentBytes;

// The value is written little-endian, low byte first, to match ReadUint32 and the records codecs.
void AppendUint32(std::string& out, uint32_t v) {
  for (size_t i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// There is no bounds check here, so the caller must make sure four bytes remain at `at`.
uint32_t ReadUint32(std::string_view bytes, size_t at) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i)
    v |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
  return v;
}

}  // namespace

// For example, button 18 (left) gives field 2 and button 3 gives field 7.
int32_t ReplayButtonField(int32_t button) {
  if (button >= kDirectionButtons && button < kDirectionButtons + 4)
    return button - kDirectionButtons;
  if (button >= 0 && button < kButtonFields) return button + 4;
  return 0;
}

int32_t ReplayFieldButton(int32_t field) {
  // This is the inverse of ReplayButtonField on fields 0..13: field 2 gives button 18 and field 7
  // gives button 3.
  return field < 4 ? kDirectionButtons + field : field - 4;
}

Replay::Replay() { Reset(); }

void Replay::Reset() {
  for (int32_t i = 0; i < kReplayStageSlots; ++i) {
    // assign both resizes and zeroes the buffer, so a buffer that grew during an earlier recording
    // shrinks back to its reset size.
    stageInputs[i].assign(kReplayStageFrames[i], 0);
    // A fresh record, so nothing of an earlier run reaches this run's file;
    // score -1 marks a stage the run has not reached.
    stageStarts[i] = StageStartRecord{};
    stageStarts[i].score = -1;
  }
  stage = 0;
  frameIndex = 0;
}

uint32_t Replay::FieldAt(int64_t frame, int32_t field) const {
  if (stage < 0 || stage >= kReplayStageSlots || field < 0 || field >= kReplayFields)
    return kReplayFree;
  const std::vector<uint32_t>& words = stageInputs[stage];
  // After the sign check, the unsigned cast lets one comparison with the buffer size cover every
  // remaining frame.
  if (frame < 0 || static_cast<uint64_t>(frame) >= words.size()) return kReplayFree;
  // Field k sits in bits 2k and 2k+1. For example, field 5 of word 0x800 is (0x800 >> 10) & 3 = 2,
  // which is a push.
  return (words[static_cast<size_t>(frame)] >> (2 * field)) & 3u;
}

std::string Replay::Content() const {
  std::string content = EncodeReplayHeader(header);
  for (int32_t i = 0; i < kReplayStageSlots; ++i) {
    content += EncodeStageStartRecord(stageStarts[i]);
    // The count is in bytes, four per word: a stage of 10800 words writes 43200.
    AppendUint32(content, static_cast<uint32_t>(4 * stageInputs[i].size()));
    for (const uint32_t word : stageInputs[i]) AppendUint32(content, word);
  }
  return content;
}

bool Replay::Decode(std::string_view file, std::string* reason) {
  auto refuse = [reason](std::string why) {
    if (reason != nullptr) *reason = std::move(why);
    return false;
  };
  // The cap limits decompression to the largest content a valid replay can have.
  const TaggedGzipContent decoded = DecodeTaggedGzip(file, kReplayMaxContentBytes);
  if (!decoded.damage.empty()) return refuse(decoded.damage);
  if (decoded.trailingBytes != 0) {
    return refuse(std::to_string(decoded.trailingBytes) + " bytes after the gzip member");
  }
  const std::string_view content = decoded.content;

  // From here on everything decodes into locals, and the members are assigned only after the last
  // check passes.
  ReplayHeader newHeader;
  if (!DecodeReplayHeader(content, newHeader)) return refuse("content ends inside the header");
  StageStartRecord newStarts[kReplayStageSlots];
  std::vector<uint32_t> newInputs[kReplayStageSlots];
  size_t at = kReplayHeaderBytes;
  for (int32_t i = 0; i < kReplayStageSlots; ++i) {
    const std::string stageName = "stage " + std::to_string(i);
    // The record decoder gets the rest of the content. The size check then makes sure the record
    // and the 4-byte count both fit, which the ReadUint32 call below relies on.
    if (!DecodeStageStartRecord(content.substr(at), newStarts[i]) ||
        content.size() - at < kStageStartRecordBytes + 4) {
      return refuse("content ends inside " + stageName);
    }
    at += kStageStartRecordBytes;
    const uint32_t count = ReadUint32(content, at);
    at += 4;
    // For example, a count of 43200 passes and becomes 10800 words, while 43201 is refused.
    if (count % 4 != 0) {
      return refuse(stageName + " holds " + std::to_string(count) + " bytes, not whole words");
    }
    if (count > 4 * kReplayMaxStageFrames) {
      return refuse(stageName + " holds " + std::to_string(count) + " bytes, more than " +
                    std::to_string(4 * kReplayMaxStageFrames));
    }
    // Subtracting from the remaining size, instead of adding `count` to `at`, keeps this check
    // free of overflow.
    if (content.size() - at < count) return refuse("content ends inside " + stageName);
    newInputs[i].resize(count / 4);
    for (size_t w = 0; w < newInputs[i].size(); ++w)
      newInputs[i][w] = ReadUint32(content, at + 4 * w);
    at += count;
  }
  // Content left over after the last stage is refused, so an accepted file has exactly the layout
  // Content produces.
  if (at != content.size()) {
    return refuse(std::to_string(content.size() - at) + " bytes after the last stage");
  }
  header = newHeader;
  for (int32_t i = 0; i < kReplayStageSlots; ++i) {
    stageStarts[i] = newStarts[i];
    stageInputs[i] = std::move(newInputs[i]);
  }
  return true;
}

bool Replay::Load(const std::string& fileName, std::string* reason) {
  std::string failure;
  const std::optional<std::string> file =
      platform::ReadRegularFile(fileName, kMaxFileBytes, &failure);
  if (!file) {
    // When the reader gave no failure text, a generic "cannot open" message naming the file is
    // used.
    if (reason != nullptr) *reason = failure.empty() ? "cannot open " + fileName : failure;
    return false;
  }
  return Decode(*file, reason);
}

bool Replay::Save(const std::string& fileName, const platform::LocalTime& date) {
  header.version = kReplayVersion;
  header.year = date.year;
  header.month = date.month;
  header.day = date.day;
  for (int32_t i = 0; i < kReplayStageScoreSlots; ++i) {
    // Slots 7..15 have no stage, so they are always written as -1.
    header.stageScores[i] = i < kReplayStageSlots ? stageStarts[i].score : -1;
  }
  // Content is built after the stamping, so the file carries the new version, date and stage
  // scores.
  return WriteTaggedGzipFile(fileName, kTag, Content());
}
