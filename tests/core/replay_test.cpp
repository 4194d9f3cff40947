/*
 * Checks the tagged-gzip container and the Replay stored in it. Helpers build containers and
 * replay content by hand, little-endian field by field, so decoding is tested against bytes the
 * program's own writer did not make. Inflate reads a container back with zlib alone to check the
 * writer. The Replay tests cover the reset layout, Save, Decode and Load with the reasons they
 * report, and RecordFrame packing button states into one word per frame. ReplayInput then reads
 * those words back through TestFrame and the global g_frame.
 */
#include "core/replay.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/input.h"
#include "core/replay_input.h"
#include "core/tagged_gzip.h"
#include "temp_dir.h"

using namespace std::string_view_literals;

namespace {

// Appends v least significant byte first; Put64 and the Get readers use the same order, so Get32
// of what Put32 wrote returns the same value.
void Put32(std::string& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>(v >> (8 * i)));
}
void Put64(std::string& b, uint64_t v) {
  for (int i = 0; i < 8; ++i) b.push_back(static_cast<char>(v >> (8 * i)));
}
// Each char goes through uint8_t before widening, so a byte of 0x80 or more is not sign-extended
// into the higher bits.
uint32_t Get32(std::string_view b, size_t at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i)
    v |= static_cast<uint32_t>(static_cast<uint8_t>(b[at + i])) << (8 * i);
  return v;
}
uint64_t Get64(std::string_view b, size_t at) {
  // Low word first: the eight 0xff bytes written for a score of -1 read back as ~0ull.
  return Get32(b, at) | static_cast<uint64_t>(Get32(b, at + 4)) << 32;
}

// A container built by hand: `tag`, the rest of a gzip header (flags 0, time
// 0, extra flags 0, operating system 255), raw deflate data at the fastest
// level (so not our writer's bytes), then the CRC and the length.
std::string HandContainer(std::string_view tag, std::string_view content) {
  std::string bytes(tag);
  // Four tag bytes plus these seven make the container one byte longer than the gzip member it
  // stands for; Inflate swaps the four tag bytes for the three bytes of gzip magic and method.
  bytes.append(std::string_view("\x00\x00\x00\x00\x00\x00\xff", 7));
  z_stream z{};
  // Negative window bits give raw deflate with no zlib or gzip wrapper, since this function writes
  // the header and trailer itself.
  deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
  // deflateBound sizes the buffer so that one deflate call with Z_FINISH ends the stream; the
  // string is then cut to total_out.
  std::string out(deflateBound(&z, content.size()), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
  z.avail_in = static_cast<uInt>(content.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  bytes += out;
  // Gzip trailer: CRC-32 of the uncompressed content, then its length, both little-endian, making
  // the last eight bytes of every container.
  Put32(bytes, static_cast<uint32_t>(
                   crc32(0, reinterpret_cast<const Bytef*>(content.data()), content.size())));
  Put32(bytes, static_cast<uint32_t>(content.size()));
  return bytes;
}

// The content of a container, inflated by zlib's own gzip reader with the
// magic and method put back.
std::string Inflate(std::string_view file) {
  std::string member = "\x1f\x8b\x08" + std::string(file.substr(4));
  z_stream z{};
  // 16 + MAX_WBITS makes zlib expect a gzip header and trailer and check the CRC and length
  // itself.
  inflateInit2(&z, 16 + MAX_WBITS);
  std::string out;
  char chunk[65536];
  z.next_in = reinterpret_cast<Bytef*>(member.data());
  z.avail_in = static_cast<uInt>(member.size());
  int result = Z_OK;
  // Inflates in 64 KiB chunks until inflate stops returning Z_OK; any result other than
  // Z_STREAM_END fails the EXPECT below, but the bytes inflated so far are still returned.
  while (result == Z_OK) {
    z.next_out = reinterpret_cast<Bytef*>(chunk);
    z.avail_out = sizeof chunk;
    result = inflate(&z, Z_NO_FLUSH);
    out.append(chunk, sizeof chunk - z.avail_out);
  }
  inflateEnd(&z);
  EXPECT_EQ(result, Z_STREAM_END);
  return out;
}

// A replay content built field by field: header with `version`, name "AB",
// stage scores 100 for stage 0 and -1 for the rest, score 777, result 5,
// player type 1, MILD 1; then seven stages, stage i holding the byte count
// `counts[i]` and that many bytes of words (word w = w + 1 for stage 0).
std::string HandContent(const std::array<uint32_t, 7>& counts, uint32_t version = 1402030000) {
  std::string b;
  // Offsets: version 0, year 4, month 8, day 12, name 16 (16 bytes), stage scores 32 (sixteen of 8
  // bytes), score 160, result 168, player type 172, MILD 176, zero padding 180 to 255, so stage
  // data starts at 256 as the Replay tests expect.
  Put32(b, version);
  Put32(b, 2025);
  Put32(b, 6);
  Put32(b, 30);
  b.append("AB");
  b.append(14, '\0');
  Put64(b, 100);
  // Casting -1 gives eight 0xff bytes, the stored form of a score of -1.
  for (int i = 1; i < 16; ++i) Put64(b, static_cast<uint64_t>(-1));
  Put64(b, 777);
  Put32(b, 5);
  Put32(b, 1);
  Put32(b, 1);
  b.append(76, '\0');
  for (int s = 0; s < 7; ++s) {
    // Each stage opens with a 128-byte start record: score at offset 8 (8 bytes), life at offset
    // 16; stage s gets life s + 1, so stage 4 reads back as life 5.
    std::string record(128, '\0');
    record[8] = static_cast<char>(s == 0 ? 100 : 0xff);  // score, low byte
    // Stages after the first get all eight score bytes set, a score of -1.
    if (s != 0) record.replace(8, 8, 8, '\xff');
    record[16] = static_cast<char>(s + 1);  // life
    b += record;
    // The count is in bytes, not words; when it is not a multiple of four, the leftover bytes are
    // zeros, which lets a test feed Decode a count it must refuse.
    Put32(b, counts[s]);
    for (uint32_t w = 0; w < counts[s] / 4; ++w) Put32(b, s == 0 ? w + 1 : 0);
    b.append(counts[s] % 4, '\0');
  }
  return b;
}

// Drops the last n bytes; used to end content inside a stage's words.
std::string CutEnd(std::string s, size_t n) { return s.substr(0, s.size() - n); }

// An input source answering from a table of button states.
class TableInput : public Input {
 public:
  // Per button: bit 0 pull, bit 1 push, bit 2 hold.
  std::map<int32_t, int> states;
  // operator[] inserts a zero state for a button never set, so any button missing from the table
  // reads as free.
  bool IsPull(int32_t b) override { return (states[b] & 1) != 0; }
  bool IsPush(int32_t b) override { return (states[b] & 2) != 0; }
  bool IsHold(int32_t b) override { return (states[b] & 4) != 0; }
  bool IsFree(int32_t b) override { return states[b] == 0; }
};

// The frame number ReplayInput reads through TestFrame; tests set it before each query.
int32_t g_frame = 0;
int32_t TestFrame() { return g_frame; }

}  // namespace

TEST(TaggedGzip, WriterEmitsTheTagAndFixedHeaderAndReaderTakesAnyTag) {
  const std::string content = "replay content";
  const std::optional<std::string> file = EncodeTaggedGzip("S0RP", content);
  ASSERT_TRUE(file);
  EXPECT_EQ(file->substr(0, 11), std::string("S0RP\x00\x00\x00\x00\x00\x00\xff", 11));
  EXPECT_EQ(Inflate(*file), content);
  // The third tag is real gzip magic and method and the fourth is all zeros; both are still
  // skipped as a tag.
  for (const std::string_view tag : {"S0RP"sv, "S0A_"sv, "\x1f\x8b\x08\x00"sv, "\0\0\0\0"sv}) {
    // 100 is the content limit, well above the 14 bytes of content.
    const TaggedGzipContent decoded = DecodeTaggedGzip(HandContainer(tag, content), 100);
    EXPECT_EQ(decoded.damage, "") << tag;
    EXPECT_EQ(decoded.content, content) << tag;
    EXPECT_EQ(decoded.trailingBytes, 0u);
  }
}

TEST(TaggedGzip, DamageKeepsWhatInflatedBefore) {
  const std::string content(5000, 'x');
  const std::string good = HandContainer("S0RP", content);
  std::string badCrc = good;
  // The last eight bytes are CRC then length, so size - 6 falls in the CRC and size - 1 is the top
  // byte of the length.
  badCrc[badCrc.size() - 6] ^= 1;
  std::string badLength = good;
  badLength[badLength.size() - 1] ^= 1;
  struct Case {
    const char* what;
    std::string file;
    size_t limit;
    const char* damage;  // nullptr: sound
    size_t content;
    size_t trailing;
  } cases[] = {
      {"sound", good, 5000, nullptr, 5000, 0},
      {"bad crc", badCrc, 5000, "incorrect data check", 5000, 0},
      {"bad length", badLength, 5000, "incorrect length check", 5000, 0},
      {"cut in the trailer", good.substr(0, good.size() - 3), 5000, "unexpected end of file", 5000,
       0},
      {"tag only", "S0R", 5000, "unexpected end of file", 0, 0},
      {"over the limit", good, 4999, "content longer than 4999 bytes", 4999, 0},
      {"trailing bytes", good + "abc", 5000, nullptr, 5000, 3},
  };
  // Each damage keeps what inflated before it: a bad check still yields all 5000 bytes, the limit
  // case stops at 4999, and the three bytes "S0R" yield none. Bytes after the member are counted
  // but are not damage.
  for (const Case& c : cases) {
    const TaggedGzipContent decoded = DecodeTaggedGzip(c.file, c.limit);
    EXPECT_EQ(decoded.damage, c.damage == nullptr ? "" : c.damage) << c.what;
    EXPECT_EQ(decoded.content, content.substr(0, c.content)) << c.what;
    EXPECT_EQ(decoded.trailingBytes, c.trailing) << c.what;
  }
}

// 649180 is the 256 header bytes plus, for each of the seven stages, a 128-byte record, a 4-byte
// count and four bytes per frame of kReplayStageFrames.
TEST(Replay, FreshReplayHasTheResetLayout) {
  Replay replay;
  const std::string content = replay.Content();
  ASSERT_EQ(content.size(), 649180u);
  EXPECT_EQ(content.substr(0, 4), "\xb0\x47\x91\x53");
  for (int i = 0; i < 16; ++i) EXPECT_EQ(Get64(content, 32 + 8 * i), ~0ull) << i;
  size_t at = 256;
  for (int s = 0; s < 7; ++s) {
    EXPECT_EQ(Get64(content, at + 8), ~0ull) << s;  // start record score -1
    EXPECT_EQ(Get32(content, at + 128), 4 * kReplayStageFrames[s]) << s;
    // Steps to the next stage: record (128) plus count (4) plus the words.
    at += 132 + 4 * kReplayStageFrames[s];
  }
}

// Reset must put every start record back to the default with score -1, rewind stage and frame, and
// refill stage 1's words with 21600 zeros.
TEST(Replay, ResetForgetsTheStartRecordsAndMarksThemNotReached) {
  Replay replay;
  replay.stageStarts[2].life = 9;
  replay.stageStarts[2].score = 1234;
  replay.stage = 4;
  replay.frameIndex = 50;
  replay.stageInputs[1].assign(3, 7);
  replay.Reset();
  StageStartRecord fresh;
  fresh.score = -1;
  for (const StageStartRecord& record : replay.stageStarts) EXPECT_EQ(record, fresh);
  EXPECT_EQ(replay.stage, 0);
  EXPECT_EQ(replay.frameIndex, 0u);
  EXPECT_EQ(replay.stageInputs[1], std::vector<uint32_t>(21600, 0));
}

// Save must write the S0RP container and place the header at the offsets HandContent uses; the
// stage scores follow the start records, so only the first two differ from -1.
TEST(Replay, SaveWritesTheHeaderAtItsOffsets) {
  const TempDir dir("replay_save");
  const std::filesystem::path file = dir / "replay.dat";
  Replay replay;
  replay.stageStarts[0].score = 0;
  replay.stageStarts[1].score = 5000;
  replay.header.score = 0x123456789;
  replay.header.resultState = 7;
  replay.header.playerType = 1;
  replay.header.mild = 1;
  std::memcpy(replay.header.name, "NAME", 4);
  replay.stageInputs[1][2] = 0x0abcdef;
  ASSERT_TRUE(replay.Save(file.string(), platform::LocalTime{2026, 12, 31, 23, 59, 58, 0}));
  std::ifstream in(file, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};

  EXPECT_EQ(bytes.substr(0, 11), std::string("S0RP\x00\x00\x00\x00\x00\x00\xff", 11));
  const std::string content = Inflate(bytes);
  ASSERT_EQ(content.size(), 649180u);
  EXPECT_EQ(content.substr(0, 16), std::string("\xb0\x47\x91\x53\xea\x07\x00\x00\x0c\x00\x00\x00"
                                               "\x1f\x00\x00\x00",
                                               16));
  EXPECT_EQ(content.substr(16, 16), std::string("NAME\0\0\0\0\0\0\0\0\0\0\0\0", 16));
  EXPECT_EQ(Get64(content, 32), 0u);
  EXPECT_EQ(Get64(content, 40), 5000u);
  for (int i = 2; i < 16; ++i) EXPECT_EQ(Get64(content, 32 + 8 * i), ~0ull) << i;
  EXPECT_EQ(Get64(content, 160), 0x123456789u);
  EXPECT_EQ(Get32(content, 168), 7u);
  EXPECT_EQ(Get32(content, 172), 1u);
  EXPECT_EQ(Get32(content, 176), 1u);
  EXPECT_EQ(content.substr(180, 76), std::string(76, '\0'));
  // Stage 0 holds 43200 bytes of words, so stage 1's record starts at 256 + 132 + 43200. Its count
  // 86400 is 21600 words, and word 2 sits 8 bytes past the count's end.
  const size_t stage1 = 256 + 132 + 43200;
  EXPECT_EQ(Get32(content, stage1 + 128), 86400u);
  EXPECT_EQ(Get32(content, stage1 + 132 + 8), 0x0abcdefu);
}

TEST(Replay, LoadsAHandBuiltFileWithAForeignTag) {
  // Counts 12, 8 and 4 give stage 0 the words 1, 2, 3, stage 2 two zero words and stage 6 one; the
  // other stages are empty.
  const std::string content = HandContent({12, 0, 8, 0, 0, 0, 4}, 1);  // an old version loads
  Replay replay;
  replay.stage = 3;
  replay.frameIndex = 9;
  std::string reason;
  // The sv literal keeps the NUL inside the tag, where a plain C string would stop after two
  // bytes.
  ASSERT_TRUE(replay.Decode(HandContainer("XY\0Z"sv, content), &reason)) << reason;
  EXPECT_EQ(replay.header.version, 1u);
  EXPECT_EQ(replay.header.year, 2025);
  EXPECT_EQ(replay.header.month, 6);
  EXPECT_EQ(replay.header.day, 30);
  EXPECT_STREQ(replay.header.name, "AB");
  EXPECT_EQ(replay.header.stageScores[0], 100);
  EXPECT_EQ(replay.header.stageScores[1], -1);
  EXPECT_EQ(replay.header.score, 777);
  EXPECT_EQ(replay.header.resultState, 5);
  EXPECT_EQ(replay.header.playerType, 1);
  EXPECT_EQ(replay.header.mild, 1);
  EXPECT_EQ(replay.stageStarts[0].score, 100);
  EXPECT_EQ(replay.stageStarts[4].life, 5);
  EXPECT_EQ(replay.stageInputs[0], (std::vector<uint32_t>{1, 2, 3}));
  EXPECT_EQ(replay.stageInputs[2], (std::vector<uint32_t>{0, 0}));
  EXPECT_TRUE(replay.stageInputs[5].empty());
  // Decode replaces the recorded data but keeps the playback position.
  EXPECT_EQ(replay.stage, 3);  // not the file's
  EXPECT_EQ(replay.frameIndex, 9u);
  // Content() gives back the same bytes, so stage lengths come from the file rather than the
  // defaults.
  EXPECT_TRUE(replay.Content() == content);
}

TEST(Replay, RefusedFilesLeaveTheReplayAsItWas) {
  const std::string sound = HandContainer("S0RP", HandContent({4, 0, 0, 0, 0, 0, 0}));
  std::string badCrc = sound;
  // size - 5 is the top byte of the CRC.
  badCrc[badCrc.size() - 5] ^= 0x40;
  // Every stage at the largest count Decode accepts: 256 + 7 × (132 + 864000) = 6049180 bytes, the
  // content bound.
  std::string maxContent = HandContent({864000, 864000, 864000, 864000, 864000, 864000, 864000});
  ASSERT_EQ(maxContent.size(), kReplayMaxContentBytes);
  struct Case {
    const char* what;
    std::string file;
    const char* reason;
  } cases[] = {
      {"empty", "", "unexpected end of file"},
      {"cut", sound.substr(0, sound.size() / 2), "unexpected end of file"},
      {"bad crc", badCrc, "incorrect data check"},
      {"bytes after the member", sound + "x", "1 bytes after the gzip member"},
      {"two members", sound + "\x1f\x8b\x08" + sound.substr(4), "bytes after the gzip member"},
      {"short header", HandContainer("S0RP", std::string(255, '\0')),
       "content ends inside the header"},
      {"count not whole words", HandContainer("S0RP", HandContent({4, 6, 0, 0, 0, 0, 0})),
       "stage 1 holds 6 bytes, not whole words"},
      {"count over an hour", HandContainer("S0RP", HandContent({4, 0, 0, 0, 864004, 0, 0})),
       "stage 4 holds 864004 bytes, more than 864000"},
      {"count past the end", HandContainer("S0RP", CutEnd(HandContent({4, 0, 0, 0, 0, 0, 8}), 4)),
       "content ends inside stage 6"},
      {"content after the last stage",
       HandContainer("S0RP", HandContent({4, 0, 0, 0, 0, 0, 0}) + "tail"),
       "4 bytes after the last stage"},
      {"content past the bound", HandContainer("S0RP", maxContent + "x"),
       "content longer than 6049180 bytes"},
  };
  // Each case starts from a replay with a changed word and score, so a failed Decode that touched
  // any field would change Content().
  for (const Case& c : cases) {
    Replay replay;
    replay.stageInputs[0][0] = 42;
    replay.header.score = 9;
    const std::string before = replay.Content();
    std::string reason;
    EXPECT_FALSE(replay.Decode(c.file, &reason)) << c.what;
    EXPECT_NE(reason.find(c.reason), std::string::npos) << c.what << ": " << reason;
    EXPECT_TRUE(replay.Content() == before) << c.what;
  }
  // The largest content itself decodes, and a missing file fails Load with a reason.
  Replay full;
  EXPECT_TRUE(full.Decode(HandContainer("S0RP", maxContent)));
  std::string reason;
  EXPECT_FALSE(full.Load("/nonexistent/replay.dat", &reason));
  EXPECT_FALSE(reason.empty());
}

// Field k of a frame word is bits 2k and 2k+1, holding 1 for pull, 2 for push and 3 for hold. The
// expected word puts button 16's push in field 0, 19's hold in field 3, 0's pull in field 4, 5's
// push with pull (3) in field 9 and 9's hold in field 13.
TEST(Replay, RecordsOneWordPerFrameWithFieldKAtBits2k) {
  Replay replay;
  TableInput input;
  replay.stage = 1;
  input.states = {{16, 2}, {19, 4}, {0, 1}, {9, 4}, {5, 3}};  // button 5: push and pull
  replay.RecordFrame(input);
  // An empty table records a zero word for the second frame.
  input.states = {};
  replay.RecordFrame(input);
  EXPECT_EQ(replay.frameIndex, 2u);
  const uint32_t expected = 2u << 0 | 3u << 6 | 1u << 8 | 3u << 26 | 3u << 18;
  EXPECT_EQ(replay.stageInputs[1][0], expected);
  EXPECT_EQ(replay.stageInputs[1][1], 0u);
  // Only the current stage is written.
  EXPECT_EQ(replay.stageInputs[0][0], 0u);

  // Played back: push and pull in one frame read as hold.
  ReplayInput playback(&replay, TestFrame);
  g_frame = 0;
  EXPECT_TRUE(playback.IsPush(16));
  EXPECT_TRUE(playback.IsHold(19));
  EXPECT_TRUE(playback.IsPull(0));
  EXPECT_TRUE(playback.IsHold(9));
  EXPECT_TRUE(playback.IsHold(5));
  EXPECT_FALSE(playback.IsPush(5));
  EXPECT_TRUE(playback.IsFree(17));
  EXPECT_TRUE(playback.IsPush(40));  // outside the fourteen: the up field
  g_frame = 1;
  EXPECT_TRUE(playback.IsFree(16));
}

// ReplayInput reads the word at replay.stage and the frame from the callback; a stage or frame
// with no word answers free. Stage 1 is in range, but its fresh words are zero, so it is free too.
TEST(ReplayInput, AnswersFreeOutsideTheLoadedWords) {
  Replay replay;
  replay.stageInputs[2].assign(3, 0x0fffffff);  // every field held
  ReplayInput playback(&replay, TestFrame);
  struct Case {
    int32_t stage, frame;
    bool held;
  } cases[] = {{2, 0, true},   {2, 2, true},  {2, 3, false}, {2, -1, false},
               {-1, 0, false}, {7, 0, false}, {1, 0, false}};
  for (const Case& c : cases) {
    replay.stage = c.stage;
    g_frame = c.frame;
    EXPECT_EQ(playback.IsHold(3), c.held) << c.stage << " " << c.frame;
    EXPECT_EQ(playback.IsFree(3), !c.held) << c.stage << " " << c.frame;
  }
}

// Stage 0 starts with 10800 words, so recording at frame 10800 appends the 10801st; button 3 held
// is 3 in field 7, at bits 14.
TEST(Replay, RecordingGrowsUpToAnHourThenStops) {
  Replay replay;
  TableInput input;
  input.states = {{3, 4}};
  replay.stage = 0;
  replay.frameIndex = 10800;
  replay.RecordFrame(input);
  EXPECT_EQ(replay.stageInputs[0].size(), 10801u);
  EXPECT_EQ(replay.stageInputs[0][10800], 3u << 14);
  replay.frameIndex = kReplayMaxStageFrames - 1;
  // At kReplayMaxStageFrames - 1 the first call fills the last word and the second adds none,
  // leaving frameIndex at the maximum.
  replay.RecordFrame(input);
  replay.RecordFrame(input);
  EXPECT_EQ(replay.stageInputs[0].size(), kReplayMaxStageFrames);
  EXPECT_EQ(replay.frameIndex, kReplayMaxStageFrames);
  replay.stage = 7;
  replay.frameIndex = 0;
  replay.RecordFrame(input);  // no such stage: nothing
  EXPECT_EQ(replay.frameIndex, 0u);
}
