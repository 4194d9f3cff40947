/*
 * Tests the settings and ranking files, both through Game's members and through the functions that
 * work on a path alone, along with the helpers that choose a table and build an entry and replay
 * name for a finished run. Settings are one 48-byte block. The ranking file is an 8-byte header
 * and three tables of ten 48-byte records. A load takes a file only when it is complete, and
 * otherwise leaves defaults or empty tables. A save goes through a ".tmp" file and leaves the old
 * file in place when it fails.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/game.h"
#include "record_files.h"

namespace {
// Missing, empty and 47-byte files are all ignored. Exactly 48 bytes, or more, are taken, and any
// bytes past the block are dropped.
TEST_F(RecordFiles, LoadConfigTakesOnlyACompleteBlockUnchanged) {
  const Bytes block = ConfigBytes(250, 0, "ZED");
  Bytes longer = block;
  longer.insert(longer.end(), 12, 0xEE);
  const struct {
    const char* name;
    bool present;
    Bytes bytes;
    bool taken;
  } cases[] = {{"missing", false, {}, false},
               {"empty", true, {}, false},
               {"47 bytes", true, Bytes(block.begin(), block.end() - 1), false},
               {"48 bytes", true, block, true},
               {"longer", true, longer, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove("config.dat");
    if (c.present) Write("config.dat", c.bytes);
    // Defaults are restored before each case, and volumeBGM is set to 9, so the case shows whether
    // anything at all was overwritten.
    game.settings = GameSettings();
    game.settings.volumeBGM = 9;  // a value already held stays when nothing is read
    game.LoadConfig();
    const GameSettings& s = game.settings;
    if (c.taken) {
      EXPECT_EQ(s.mild, 1);
      EXPECT_EQ(s.volumeSE, 250);  // not clamped
      EXPECT_EQ(s.volumeBGM, 70);
      EXPECT_EQ(s.vsync, 0);
      EXPECT_EQ(s.extra, 1);
      EXPECT_EQ(game.GetPlayerName(), "ZED");
    } else {
      EXPECT_EQ(s.volumeSE, 50);
      EXPECT_EQ(s.volumeBGM, 9);
      EXPECT_EQ(s.vsync, 1);
      EXPECT_EQ(game.GetPlayerName(), "AAA");
    }
  }
}

// A save of these fields must equal ConfigBytes byte for byte.
TEST_F(RecordFiles, SaveConfigWritesTheFieldsInOrderAndReadsBack) {
  EXPECT_FALSE(Exists("config.dat"));  // nothing is written on its own
  GameSettings& s = game.settings;
  s.mild = 1;
  s.volumeSE = 250;
  s.volumeBGM = 70;
  s.wait = 1;
  s.vsync = 0;
  s.effect = 1;
  s.showFps = 1;
  s.extra = 1;
  std::strcpy(s.name, "ZED");
  game.SaveConfig();
  EXPECT_EQ(Read("config.dat"), ConfigBytes(250, 0, "ZED"));

  const GameSettings saved = s;
  game.settings = GameSettings();
  game.LoadConfig();
  // memcmp covers the whole struct, so the round trip must restore every byte, not only the named
  // fields.
  EXPECT_EQ(std::memcmp(&game.settings, &saved, sizeof saved), 0);

  // A longer file is replaced by exactly 48 bytes.
  Write("config.dat", Bytes(100, 0xAB));
  // The save truncates: 100 old bytes become exactly 48.
  game.SaveConfig();
  EXPECT_EQ(Read("config.dat").size(), 48u);
}

// The name field is 16 bytes. Without a NUL, GetPlayerName takes the first 15.
TEST_F(RecordFiles, ScoreNameStopsAtTheNulOrAfterFifteenBytes) {
  EXPECT_EQ(game.GetPlayerName(), "AAA");
  std::memcpy(game.settings.name, "ABCDEFGHIJKLMNOP", 16);  // no NUL
  EXPECT_EQ(game.GetPlayerName(), "ABCDEFGHIJKLMNO");
}

// Every case empties all three tables, even the one filled just before the load. "first table
// only" (header plus NORMAL) is refused whole rather than filling NORMAL alone.
TEST_F(RecordFiles, IncompleteOrForeignRankingFilesLeaveEmptyTables) {
  const Bytes full = FullHiscore();
  const struct {
    const char* name;
    bool present;
    Bytes bytes;
  } cases[] = {{"missing", false, {}},
               {"tag only", true, Bytes(full.begin(), full.begin() + 4)},
               {"wrong tag", true, HiscoreHeader("S0RP")},
               {"wrong version", true, HiscoreHeader("S0HS", 1308120001)},
               {"header only", true, HiscoreHeader()},
               {"last record one byte short", true, Bytes(full.begin(), full.end() - 1)},
               {"first table only", true, Bytes(full.begin(), full.begin() + 8 + 480)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove("hiscore.dat");
    if (c.present) Write("hiscore.dat", c.bytes);
    game.rankingTables[1].assign(3, Entry(5, "OLD"));  // emptied by every load
    game.LoadHiscore();
    for (const auto& t : game.rankingTables) EXPECT_TRUE(t.empty());
  }
}

// FullHiscore's table t holds scores (t+1)*100 through (t+1)*100+9, highest first. Every row
// shares the same day, month, state, secret, type and name.
TEST_F(RecordFiles, CompleteRankingFileFillsEveryTableInScoreOrder) {
  Write("hiscore.dat", FullHiscore());
  game.LoadHiscore();
  for (int t = 0; t < 3; ++t) {
    SCOPED_TRACE(t);
    const auto& table = game.rankingTables[t];
    ASSERT_EQ(table.size(), 10u);
    EXPECT_EQ(table.front().score, (t + 1) * 100 + 9);
    EXPECT_EQ(table.front().year, 2009);
    EXPECT_EQ(table.back().score, (t + 1) * 100);
    EXPECT_EQ(table[3].day, 14);
    EXPECT_EQ(table[3].month, 12);
    EXPECT_EQ(table[3].resultState, 5);
    EXPECT_EQ(table[3].secret, 3);
    EXPECT_EQ(table[3].playerType, 1);
    EXPECT_STREQ(table[3].name, "P");
  }
}

// BOB's score has a different value in each of its 8 bytes, so the record's byte order is pinned.
// EX gets 1000 down to 989, and only 1000 to 991 are written.
TEST_F(RecordFiles, SaveHiscoreWritesTenRecordsPerTableZeroFilled) {
  game.rankingTables[0].push_back(Entry(0x0102030405060708, "BOB"));
  for (int i = 0; i < 12; ++i) game.InsertHiscore(2, Entry(1000 - i, "EX"));
  game.SaveHiscore();
  const Bytes file = Read("hiscore.dat");
  ASSERT_EQ(file.size(), 1448u);

  Bytes expected = HiscoreHeader();
  const Bytes bob = EntryBytes(0x0102030405060708, 2026, "BOB");
  expected.insert(expected.end(), bob.begin(), bob.end());
  expected.resize(8 + 480 + 480, 0);  // NORMAL's other nine and all of MILD are zero
  for (int i = 0; i < 10; ++i) {      // EX keeps its best ten
    const Bytes e = EntryBytes(1000 - i, 2026, "EX");
    expected.insert(expected.end(), e.begin(), e.end());
  }
  EXPECT_EQ(file, expected);

  // Reading back: the zero records are entries too; a later score of 0 goes
  // below them and does not reach the file.
  game.LoadHiscore();
  // NORMAL reads back as BOB plus nine zero records, and MILD as ten zero records.
  ASSERT_EQ(game.rankingTables[0].size(), 10u);
  EXPECT_EQ(game.rankingTables[0][0].score, 0x0102030405060708);
  EXPECT_STREQ(game.rankingTables[0][0].name, "BOB");
  EXPECT_EQ(game.rankingTables[1].size(), 10u);
  EXPECT_EQ(game.rankingTables[2].back().score, 991);
  // A 0 score sorts below the ten zero rows it equals, at index 10, so the next save writes the
  // same 1448 bytes.
  game.InsertHiscore(1, Entry(0, "NEW"));
  EXPECT_STREQ(game.rankingTables[1][10].name, "NEW");
  game.SaveHiscore();
  EXPECT_EQ(Read("hiscore.dat"), expected);
}

// The file functions over a path, without Game: whatever stands in place of a
// file, the load comes back at once with nothing and one line says why.
TEST_F(RecordFiles, RecordFilesThatAreNotRegularAreReportedAndSkipped) {
  const struct {
    const char* name;
    void (*make)(const char* path);
    const char* reason;
  } kinds[] = {
      {"directory", [](const char* path) { std::filesystem::create_directory(path); },
       "Is a directory"},
      {"FIFO", [](const char* path) { ASSERT_EQ(mkfifo(path, 0666), 0); }, "not a regular file"},
      {"link to /dev/zero",
       [](const char* path) { std::filesystem::create_symlink("/dev/zero", path); },
       "not a regular file"},
      {"larger than 4 KiB", [](const char* path) { Write(path, Bytes(4097, 0)); },
       "longer than 4096 bytes"},
  };
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.name);
    std::filesystem::remove_all("config.dat");
    std::filesystem::remove_all("hiscore.dat");
    kind.make("config.dat");
    kind.make("hiscore.dat");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(LoadSettingsFile("config.dat").has_value());
    // The "OLD" row shows that a failed load still empties the tables.
    std::vector<HiscoreEntry> tables[3];
    tables[0].push_back(Entry(5, "OLD"));
    LoadHiscoreFile("hiscore.dat", tables);
    for (const auto& t : tables) EXPECT_TRUE(t.empty());
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              std::string("cannot read config.dat: ") + kind.reason +
                  "\ncannot read hiscore.dat: " + kind.reason + "\n");
  }
}

// A directory with a child at the ".tmp" name makes each save fail with "File exists" and return
// false. The files already on disk stay unchanged.
TEST_F(RecordFiles, FailedSaveKeepsTheOldFileAndSaysWhy) {
  const Bytes config = ConfigBytes(30, 1, "OLD");
  Write("config.dat", config);
  Write("hiscore.dat", FullHiscore());
  // A directory where the temporary file goes cannot be cleared away.
  std::filesystem::create_directories("config.dat.tmp/x");
  std::filesystem::create_directories("hiscore.dat.tmp/x");
  GameSettings settings;
  std::vector<HiscoreEntry> tables[3];
  tables[2].push_back(Entry(1, "NEW"));
  testing::internal::CaptureStdout();
  EXPECT_FALSE(SaveSettingsFile("config.dat", settings));
  EXPECT_FALSE(SaveHiscoreFile("hiscore.dat", tables));
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "cannot write config.dat: File exists\ncannot write hiscore.dat: File exists\n");
  EXPECT_EQ(Read("config.dat"), config);
  EXPECT_EQ(Read("hiscore.dat"), FullHiscore());

  // The members keep their names and go through the same path.
  std::filesystem::remove_all("config.dat.tmp");
  std::filesystem::remove_all("hiscore.dat.tmp");
  // The Game members write the same files, which the path functions then read back.
  game.settings.volumeSE = 99;
  game.rankingTables[2].push_back(Entry(1, "NEW"));
  game.SaveConfig();
  game.SaveHiscore();
  EXPECT_EQ(LoadSettingsFile("config.dat")->volumeSE, 99);
  LoadHiscoreFile("hiscore.dat", tables);
  EXPECT_STREQ(tables[2][0].name, "NEW");
}

// Only states 17 and 18 map to table 2, whatever the mild flag. Otherwise any nonzero mild,
// including 2 and -1, maps to 1, and mild 0 maps to 0.
TEST(ResultRecording, TableByResultStateThenMildFlag) {
  const struct {
    int32_t resultState, mild, table;
  } cases[] = {{17, 0, 2}, {18, 1, 2}, {16, 1, 1}, {19, 1, 1}, {0, 0, 0}, {3, 2, 1}, {3, -1, 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(ResultTable(c.resultState, c.mild), c.table) << c.resultState << " " << c.mild;
  }
}

TEST(ResultRecording, EntryTakesTheRunTheDateAndTheCurrentName) {
  const platform::LocalTime now{2026, 3, 4, 5, 6, 7, 890};
  GameSettings settings;
  std::memcpy(settings.name, "ABCDEFGHIJKLMNOP", 16);  // no NUL: 15 bytes are taken
  // The score needs more than 32 bits and must come through whole. The fields run score, result
  // state, secret, player type.
  const HiscoreEntry e = MakeResultEntry(RunResult{123456789012LL, 17, 4, 1}, now, settings);
  EXPECT_EQ(e.score, 123456789012LL);
  EXPECT_EQ(e.resultState, 17);
  EXPECT_EQ(e.secret, 4);
  EXPECT_EQ(e.playerType, 1);
  EXPECT_EQ(e.year, 2026);
  EXPECT_EQ(e.month, 3);
  EXPECT_EQ(e.day, 4);
  EXPECT_EQ(std::string(e.name, sizeof e.name), std::string("ABCDEFGHIJKLMNO\0", 16));
  // The name is replay/replay_YYYYMMDD_HHMMSS.dat, with every field zero-padded. The time's last
  // field does not appear in it.
  EXPECT_EQ(ResultReplayName(now), "replay/replay_20260304_050607.dat");
  EXPECT_EQ(ResultReplayName({2031, 12, 31, 23, 59, 59, 0}), "replay/replay_20311231_235959.dat");
}

}  // namespace
