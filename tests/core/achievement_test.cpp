#include "core/achievement.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <boost/iostreams/device/array.hpp>
#include <boost/iostreams/filter/gzip.hpp>
#include <boost/iostreams/filtering_stream.hpp>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "core/achievement_file.h"
#include "core/game.h"
#include "platform/files.h"
#include "temp_dir.h"

namespace {

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::vector<int32_t> States(const Achievement& table) {
  std::vector<int32_t> states;
  for (const AchievementEntry& e : table.entries) states.push_back(e.state);
  return states;
}

// Runs each test in a fresh current directory, where Load and Save find
// "acv.dat".
class AchievementFileTest : public ::testing::Test {
 protected:
  void SetUp() override { workDir_.emplace("acv"); }
  void TearDown() override {
    platform::FailRecordRenamesWith(std::nullopt);
    workDir_.reset();
  }

 private:
  std::optional<TempWorkDir> workDir_;
};

}  // namespace

TEST(AchievementTable, EntriesTitlesAndPoints) {
  const Achievement table;
  ASSERT_EQ(table.entries.size(), 55u);
  int32_t points = 0;
  for (size_t i = 0; i < table.entries.size(); ++i) {
    const AchievementEntry& e = table.entries[i];
    EXPECT_EQ(e.id, static_cast<int32_t>(i));
    EXPECT_EQ(e.state, 0) << i;
    EXPECT_FALSE(e.title.empty()) << i;
    // Japanese text, converted for the font without a lost character.
    EXPECT_FALSE(e.description.empty()) << i;
    EXPECT_EQ(e.description.find('?'), std::string::npos) << i;
    EXPECT_TRUE(std::any_of(e.description.begin(), e.description.end(), [](char c) {
      return static_cast<uint8_t>(c) >= 0x81;
    })) << i;
    points += e.points;
  }
  EXPECT_EQ(points, 150);

  const struct {
    int32_t id;
    const char* title;
    int32_t points;
  } samples[] = {{0, "CLEAR 1", 1},
                 {3, "CLEAR EX", 5},
                 {8, "CLEAR ALL NOMISS", 5},
                 {20, "FOUND SECRET PERFECTLY", 5},
                 {33, "STAGE 1 BANCHO", 5},
                 {44, "BILLIONAIRE", 5},
                 {50, "GREENLIGHT OF DEATH", 1},
                 {53, "FUCKIN' BIT", 1},
                 {54, "SECRET BOSS", 5}};
  for (const auto& s : samples) {
    EXPECT_EQ(table.Title(s.id), s.title);
    EXPECT_EQ(table.entries[static_cast<size_t>(s.id)].points, s.points) << s.id;
  }
  EXPECT_EQ(table.Title(-1), "");
  EXPECT_EQ(table.Title(55), "");
}

TEST_F(AchievementFileTest, SaveThenLoadKeepsEveryState) {
  Achievement saved;
  for (size_t i = 0; i < saved.entries.size(); ++i) saved.entries[i].state = i % 3 == 0 ? 1 : 0;
  saved.entries[7].state = 2;     // as read from an older file: written back unchanged
  saved.entries[54].state = -16;  // all four bytes matter
  saved.Save();

  Achievement loaded;
  loaded.Load();
  EXPECT_EQ(States(loaded), States(saved));
}

TEST_F(AchievementFileTest, FileIsATaggedGzipMemberOfTheStates) {
  Achievement table;
  table.entries[0].state = 1;
  table.entries[1].state = 0x01020304;
  table.entries[54].state = 1;
  table.Save();

  const std::string bytes = ReadBytes("acv.dat");
  ASSERT_GE(bytes.size(), 19u);
  // Tag, flags 0, time 0, extra flags 0, operating system 255.
  EXPECT_EQ(bytes.substr(0, 11), std::string("S0A_\x00\x00\x00\x00\x00\x00\xff", 11));

  // Putting the gzip magic and method back gives a member any gzip reader
  // takes.
  const std::string member = "\x1f\x8b\x08" + bytes.substr(4);
  boost::iostreams::filtering_istream in;
  in.push(boost::iostreams::gzip_decompressor());
  in.push(boost::iostreams::array_source(member.data(), member.size()));
  const std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::string expected(220, '\0');
  expected[0] = 1;
  expected.replace(4, 4, "\x04\x03\x02\x01");
  expected[216] = 1;
  EXPECT_EQ(content, expected);
}

TEST_F(AchievementFileTest, ShortContentSetsOnlyTheStatesItCovers) {
  // Six bytes: state 0 whole, state 1 cut after two bytes.
  ASSERT_TRUE(WriteAcvFile("acv.dat", std::string("\x07\x00\x00\x00\x05\x01", 6)));
  Achievement table;
  table.Load();
  std::vector<int32_t> expected(55, 0);
  expected[0] = 7;
  expected[1] = 0x105;
  EXPECT_EQ(States(table), expected);
}

// Loads "acv.dat" into a new table; `out` gets what was printed.
Achievement LoadCapturing(std::string& out) {
  Achievement table;
  testing::internal::CaptureStdout();
  table.Load();
  out = testing::internal::GetCapturedStdout();
  return table;
}

// Saves `table`; what was printed.
std::string SaveCapturing(Achievement& table) {
  testing::internal::CaptureStdout();
  table.Save();
  return testing::internal::GetCapturedStdout();
}

std::string AllUnlockedFile() {
  Achievement unlocked;
  for (AchievementEntry& e : unlocked.entries) e.state = 1;
  unlocked.Save();
  return ReadBytes("acv.dat");
}

TEST_F(AchievementFileTest, FilesThatDecodeNothingLeaveEveryAchievementLocked) {
  const struct {
    const char* name;
    std::optional<std::string> file;  // nothing: no file
    const char* line;                 // printed by the load
  } cases[] = {
      {"missing", std::nullopt, ""},
      {"empty", std::string(),
       "acv.dat is damaged (unexpected end of file): kept the 0 bytes "
       "decoded before it\n"},
      {"shorter than the tag", std::string("S0A"),
       "acv.dat is damaged (unexpected end of file): kept the 0 bytes "
       "decoded before it\n"},
      {"not deflate data", std::string("S0A_\x04not a member", 17),
       "acv.dat is damaged (unexpected end of file): kept the 0 bytes "
       "decoded before it\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove("acv.dat");
    if (c.file) WriteBytes("acv.dat", *c.file);
    std::string out;
    const Achievement table = LoadCapturing(out);
    EXPECT_EQ(States(table), std::vector<int32_t>(55, 0));
    EXPECT_EQ(out, c.line);
  }
}

// One flipped or missing byte near the end used to read as all locked, and
// the next save wrote that over the 55 unlocks.
TEST_F(AchievementFileTest, DamagedTrailerKeepsTheStatesDecodedBeforeIt) {
  const std::string good = AllUnlockedFile();
  std::string crc = good;
  crc[crc.size() - 8] ^= 0x01;
  std::string length = good;
  length[length.size() - 4] ^= 0x01;
  const struct {
    const char* name;
    std::string file;
    const char* damage;
  } cases[] = {
      {"bad CRC", crc, "incorrect data check"},
      {"bad length", length, "incorrect length check"},
      {"cut inside the trailer", good.substr(0, good.size() - 5), "unexpected end of file"},
      {"no trailer", good.substr(0, good.size() - 8), "unexpected end of file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove("acv.dat.bad");
    WriteBytes("acv.dat", c.file);
    std::string out;
    Achievement table = LoadCapturing(out);
    EXPECT_EQ(States(table), std::vector<int32_t>(55, 1));
    EXPECT_EQ(out, std::string("acv.dat is damaged (") + c.damage +
                       "): kept the 220 bytes decoded before it\n");

    // The first save sets the refused file aside, then writes a sound one.
    EXPECT_EQ(SaveCapturing(table), "acv.dat was refused when read: kept as acv.dat.bad\n");
    EXPECT_EQ(ReadBytes("acv.dat.bad"), c.file);
    EXPECT_EQ(ReadBytes("acv.dat"), good);
    // Later saves are over a sound file: no second copy.
    std::filesystem::remove("acv.dat.bad");
    EXPECT_EQ(SaveCapturing(table), "");
    EXPECT_FALSE(std::filesystem::exists("acv.dat.bad"));
  }
}

TEST_F(AchievementFileTest, FileCutInTheMiddleKeepsTheStatesBeforeTheCut) {
  Achievement saved;
  for (size_t i = 0; i < saved.entries.size(); ++i)  // hardly compressible
    saved.entries[i].state = static_cast<int32_t>(0x9E3779B9u * (i + 1));
  saved.Save();
  const std::string good = ReadBytes("acv.dat");
  WriteBytes("acv.dat", good.substr(0, good.size() / 2));
  std::string out;
  const Achievement table = LoadCapturing(out);
  EXPECT_EQ(out.rfind("acv.dat is damaged (unexpected end of file)", 0), 0u) << out;
  // A run of whole states as saved, then at most one state cut short, then
  // zeros.
  const std::vector<int32_t> states = States(table);
  const std::vector<int32_t> expected = States(saved);
  size_t whole = 0;
  while (whole < states.size() && states[whole] == expected[whole]) ++whole;
  EXPECT_GE(whole, 20u);
  EXPECT_LT(whole, 55u);
  for (size_t i = whole + 1; i < states.size(); ++i) EXPECT_EQ(states[i], 0) << i;
}

// The format's reader skips the four tag bytes unread.
TEST_F(AchievementFileTest, AnyTagIsRead) {
  const std::string good = AllUnlockedFile();
  for (const std::string& tag :
       {std::string("S0RP"), std::string("\0\0\0\0", 4), std::string("\x1f\x8b\x08\x00", 4)}) {
    WriteBytes("acv.dat", tag + good.substr(4));
    std::string out;
    Achievement table = LoadCapturing(out);
    EXPECT_EQ(States(table), std::vector<int32_t>(55, 1));
    EXPECT_EQ(out, "");
    EXPECT_EQ(SaveCapturing(table), "");
    EXPECT_EQ(ReadBytes("acv.dat"), good);
    EXPECT_FALSE(std::filesystem::exists("acv.dat.bad"));
  }
}

// A small file cannot inflate into a large buffer: the content is cut after
// the 55 states, and the file is refused.
TEST_F(AchievementFileTest, ContentLongerThanTheStatesIsCutAndRefused) {
  std::string content(1 << 20, '\0');
  content[0] = 1;
  content[216] = 1;
  ASSERT_TRUE(WriteAcvFile("acv.dat", content));
  ASSERT_LT(ReadBytes("acv.dat").size(), 4096u);
  std::string out;
  Achievement table = LoadCapturing(out);
  std::vector<int32_t> expected(55, 0);
  expected[0] = expected[54] = 1;
  EXPECT_EQ(States(table), expected);
  EXPECT_EQ(out,
            "acv.dat is damaged (content longer than 220 bytes): kept "
            "the 220 bytes decoded before it\n");
  const std::string refused = ReadBytes("acv.dat");
  SaveCapturing(table);
  EXPECT_EQ(ReadBytes("acv.dat.bad"), refused);
}

TEST_F(AchievementFileTest, RefusedFileIsNotSavedOverWithoutItsCopy) {
  const std::string good = AllUnlockedFile();
  std::string crc = good;
  crc[crc.size() - 8] ^= 0x01;
  WriteBytes("acv.dat", crc);
  // As in a directory the player may not write in (root may, so the rename is
  // made to fail).
  platform::FailRecordRenamesWith(EACCES);
  std::string out;
  Achievement table = LoadCapturing(out);
  table.entries[0].state = 0;
  EXPECT_EQ(SaveCapturing(table),
            "cannot keep acv.dat as acv.dat.bad: Permission denied; it is not written over\n");
  EXPECT_EQ(ReadBytes("acv.dat"), crc);
  EXPECT_FALSE(std::filesystem::exists("acv.dat.bad"));

  // Once it can be set aside, the save goes through.
  platform::FailRecordRenamesWith(std::nullopt);
  EXPECT_EQ(SaveCapturing(table), "acv.dat was refused when read: kept as acv.dat.bad\n");
  EXPECT_EQ(ReadBytes("acv.dat.bad"), crc);
  Achievement loaded = LoadCapturing(out);
  EXPECT_EQ(States(loaded), States(table));
}

// A file that is there but cannot be read whole used to be replaced by an
// all-locked one at the next save, its unlocks lost without a copy.
TEST_F(AchievementFileTest, FileThatCannotBeReadWholeIsKeptAsideNotSavedOver) {
  Achievement eleven;
  for (int32_t id = 0; id < 11; ++id) eleven.entries[static_cast<size_t>(id) * 5].state = 1;
  eleven.Save();
  // Bytes after the member are ignored once read; these take the file over
  // the size cap.
  const std::string oversized = ReadBytes("acv.dat") + std::string(8192, '\0');
  const struct {
    const char* name;
    void (*make)(const std::string& oversized);
    const char* line;  // printed by the load
  } cases[] = {
      {"over the size cap", [](const std::string& bytes) { WriteBytes("acv.dat", bytes); },
       "cannot read acv.dat: longer than 4096 bytes\n"},
      {"directory", [](const std::string&) { std::filesystem::create_directories("acv.dat/kept"); },
       "cannot read acv.dat: Is a directory\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all("acv.dat");
    std::filesystem::remove_all("acv.dat.bad");
    c.make(oversized);
    std::string out;
    Achievement table = LoadCapturing(out);
    EXPECT_EQ(out, c.line);
    EXPECT_EQ(States(table), std::vector<int32_t>(55, 0));
    table.entries[1].state = 1;
    EXPECT_EQ(SaveCapturing(table), "acv.dat was refused when read: kept as acv.dat.bad\n");
    if (std::filesystem::is_directory("acv.dat.bad")) {
      EXPECT_TRUE(std::filesystem::is_directory("acv.dat.bad/kept"));
    } else {
      // Compared whole, not printed: 12 KiB.
      EXPECT_TRUE(ReadBytes("acv.dat.bad") == oversized)
          << "acv.dat.bad holds " << ReadBytes("acv.dat.bad").size() << " bytes";
    }
    EXPECT_EQ(States(LoadCapturing(out)), States(table));
  }
}

// A directory, a FIFO or a device in place of the file used to abort, hang
// or exhaust memory at every start.
TEST_F(AchievementFileTest, FilesThatAreNotRegularAreReportedAndSkipped) {
  const struct {
    const char* name;
    void (*make)();
    const char* line;
  } cases[] = {
      {"directory", [] { std::filesystem::create_directory("acv.dat"); },
       "cannot read acv.dat: Is a directory\n"},
      {"FIFO", [] { ASSERT_EQ(mkfifo("acv.dat", 0666), 0); },
       "cannot read acv.dat: not a regular file\n"},
      {"link to /dev/zero", [] { std::filesystem::create_symlink("/dev/zero", "acv.dat"); },
       "cannot read acv.dat: not a regular file\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all("acv.dat");
    c.make();
    std::string out;
    const Achievement table = LoadCapturing(out);
    EXPECT_EQ(States(table), std::vector<int32_t>(55, 0));
    EXPECT_EQ(out, c.line);
  }
}

TEST_F(AchievementFileTest, FailedWriteKeepsTheStates) {
  std::filesystem::create_directory("acv.dat");
  Achievement table;
  table.entries[4].state = 1;
  table.Save();
  EXPECT_EQ(table.entries[4].state, 1);
  EXPECT_TRUE(std::filesystem::is_directory("acv.dat"));
  EXPECT_FALSE(WriteAcvFile("acv.dat", "x"));
}

TEST(AchievementUnlock, QueuesEachNewUnlockOnce) {
  Game& game = Game::Instance();
  game.achievements = std::make_shared<Achievement>();
  game.unlockQueue.clear();
  game.replaying = 0;
  const struct {
    int32_t id;
    int32_t replaying;
    std::deque<int32_t> queue;  // after the call
  } steps[] = {
      {3, 0, {3}},    {3, 0, {3}},  // already unlocked
      {4, 1, {3}},                  // nothing while a replay plays
      {4, 0, {3, 4}}, {55, 0, {3, 4}}, {-1, 0, {3, 4}}, {1000, 0, {3, 4}}, {54, 0, {3, 4, 54}},
  };
  for (const auto& s : steps) {
    game.replaying = s.replaying;
    UnlockAcv(static_cast<Acv>(s.id));
    EXPECT_EQ(game.unlockQueue, s.queue) << s.id << " replaying " << s.replaying;
  }
  std::vector<int32_t> expected(55, 0);
  expected[3] = expected[4] = expected[54] = 1;
  EXPECT_EQ(States(*game.achievements), expected);
  EXPECT_EQ(game.achievements->entries.size(), 55u);

  game.replaying = 0;
  game.achievements.reset();
  game.unlockQueue.clear();
}
