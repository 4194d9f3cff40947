// Every record file as the program loads and saves it: a file that was there
// but refused when read is renamed to "<name>.bad" before its name is written
// again, and a save that fails at any byte leaves the previous file and the
// state in memory as they were, with no temporary file and one line on
// standard output.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "core/achievement.h"
#include "core/game.h"
#include "core/input.h"
#include "core/replay.h"
#include "platform/files.h"
#include "record_files.h"
#include "script/script.h"

namespace {

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

class RecordFileRules : public RecordFiles {
 protected:
  void SetUp() override {
    RecordFiles::SetUp();
    script::Script::Instance().Init(script::ApiHooks{});
    game.configRefused = game.hiscoreRefused = game.keyConfigRefused = false;
    std::filesystem::create_directory("replay");
  }
  void TearDown() override {
    platform::FailRecordWritesAfter(std::nullopt);
    game.configRefused = game.hiscoreRefused = game.keyConfigRefused = false;
    RecordFiles::TearDown();
  }

  // `body` with standard output captured.
  static std::string Capturing(const std::function<void()>& body) {
    testing::internal::CaptureStdout();
    body();
    return testing::internal::GetCapturedStdout();
  }

  Achievement acv;
  Input input;
  Replay replay;
};

// The loader and saver of each record file as the program calls them.
struct RecordFile {
  const char* name;
  std::function<void()> load, save;
};

TEST_F(RecordFileRules, ARefusedFileIsSetAsideBeforeItsNameIsWrittenAgain) {
  const RecordFile files[] = {
      {"config.dat", [&] { game.LoadConfig(); }, [&] { game.SaveConfig(); }},
      {"hiscore.dat", [&] { game.LoadHiscore(); }, [&] { game.SaveHiscore(); }},
      {"acv.dat", [&] { acv.Load(); }, [&] { acv.Save(); }},
      {"key.cfg", [&] { game.keyConfigRefused = !script::Script::Instance().DoFile(); },
       [&] { input.SaveKeyConfig(); }},
  };
  // Too short, not the container, not Lua: each refused by its reader.
  const struct {
    const char* name;
    Bytes refused;
  } cases[] = {
      {"config.dat", Text("too short")},         {"hiscore.dat", Text("S0HS cut short")},
      {"acv.dat", Text("S0A_ not gzip at all")}, {"key.cfg", Text("PadId = = 1\n")},
      {"key.cfg", Text("error('raised')\n")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ": " + std::string(c.refused.begin(), c.refused.end()));
    const RecordFile& file =
        *std::find_if(std::begin(files), std::end(files),
                      [&](const RecordFile& f) { return f.name == std::string(c.name); });
    const std::string bad = std::string(c.name) + ".bad";
    Write(c.name, c.refused);
    Capturing(file.load);
    EXPECT_EQ(Capturing(file.save),
              std::string(c.name) + " was refused when read: kept as " + bad + "\n");
    EXPECT_EQ(Read(bad), c.refused);
    EXPECT_TRUE(Exists(c.name));
    EXPECT_NE(Read(c.name), c.refused);
    // Later saves are over a sound file: nothing more is set aside.
    std::filesystem::remove(bad);
    EXPECT_EQ(Capturing(file.save), "");
    EXPECT_FALSE(Exists(bad));
    std::filesystem::remove(c.name);
  }
  // A missing file is no refusal, and neither is a sound one.
  for (const RecordFile& file : files) {
    SCOPED_TRACE(file.name);
    Capturing(file.load);
    EXPECT_EQ(Capturing(file.save), "");
    Capturing(file.load);
    EXPECT_EQ(Capturing(file.save), "");
    EXPECT_FALSE(Exists(std::string(file.name) + ".bad"));
  }
}

// Each save is cut at every byte in turn: the previous file stays byte for
// byte, the state in memory as it was, and no temporary file is left. The
// first cut that reaches the content's end writes it whole.
TEST_F(RecordFileRules, ASaveFailingAtAnyByteKeepsThePreviousFileAndTheState) {
  const platform::LocalTime date{2024, 5, 6, 7, 8, 9, 0};
  const struct {
    const char* name;
    std::function<void()> change, save;
    std::function<bool()> changed;
  } cases[] = {
      {"config.dat", [&] { game.settings.volumeSE = 7; }, [&] { game.SaveConfig(); },
       [&] { return game.settings.volumeSE == 7; }},
      {"hiscore.dat", [&] { game.InsertHiscore(0, Entry(900, "NEW")); },
       [&] { game.SaveHiscore(); }, [&] { return game.rankingTables[0].size() == 1; }},
      {"acv.dat", [&] { acv.entries[3].state = 1; }, [&] { acv.Save(); },
       [&] { return acv.entries[3].state == 1; }},
      {"key.cfg", [&] { input.keyBindings[input.keyBindings.begin()->first] = 30; },
       [&] { input.SaveKeyConfig(); }, [&] { return input.keyBindings.begin()->second == 30; }},
      {"replay/demo.dat", [&] { replay.header.score = 12345; },
       [&] { replay.Save("replay/demo.dat", date); }, [&] { return replay.header.score == 12345; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Capturing(c.save);
    const Bytes previous = Read(c.name);
    ASSERT_FALSE(previous.empty());
    c.change();
    // Every byte of the first 256, then every 53rd (a replay is slow to
    // deflate).
    size_t cut = 0;
    for (;; cut += cut < 256 ? 1 : 53) {
      platform::FailRecordWritesAfter(cut);
      const std::string out = Capturing(c.save);
      platform::FailRecordWritesAfter(std::nullopt);
      if (Read(c.name) != previous) break;
      ASSERT_EQ(out, "cannot write " + std::string(c.name) + ": No space left on device\n")
          << "cut at " << cut;
      ASSERT_FALSE(Exists(std::string(c.name) + ".tmp")) << "cut at " << cut;
      ASSERT_TRUE(c.changed()) << "cut at " << cut;
    }
    const size_t size = Read(c.name).size();
    EXPECT_TRUE(cut < 256 ? cut == size : cut >= size && cut < size + 53) << cut << " " << size;
    EXPECT_GT(cut, 0u);
    EXPECT_FALSE(Exists(std::string(c.name) + ".tmp"));
  }
}

}  // namespace
