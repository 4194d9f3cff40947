// Every record file as the program loads and saves it: a file that was there
// but refused when read is renamed to "<name>.bad" (or, that name taken, to
// "<name>_2.bad", ...) before its name is written again, and a save that
// fails at any byte leaves the previous file and the state in memory as they
// were, with no temporary file and one line on standard output.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/achievement.h"
#include "core/game.h"
#include "core/input.h"
#include "core/replay.h"
#include "dir_entry.h"
#include "platform/files.h"
#include "record_files.h"
#include "script/script.h"

namespace {

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// The loader and saver of each record file as the program calls them, and
// what the loader prints when the file is missing.
struct RecordFile {
  const char* name;
  std::function<void()> load, save;
  const char* missingLine;
};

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
    platform::FailRecordRenamesWith(std::nullopt);
    game.configRefused = game.hiscoreRefused = game.keyConfigRefused = false;
    RecordFiles::TearDown();
  }

  // `body` with standard output captured.
  static std::string Capturing(const std::function<void()>& body) {
    testing::internal::CaptureStdout();
    body();
    return testing::internal::GetCapturedStdout();
  }

  std::vector<RecordFile> Files() {
    return {
        {"config.dat", [&] { game.LoadConfig(); }, [&] { game.SaveConfig(); }, ""},
        {"hiscore.dat", [&] { game.LoadHiscore(); }, [&] { game.SaveHiscore(); }, ""},
        {"acv.dat", [&] { acv.Load(); }, [&] { acv.Save(); }, ""},
        // The script host's own report of a missing "key.cfg".
        {"key.cfg", [&] { game.keyConfigRefused = !script::Script::Instance().DoFile(); },
         [&] { input.SaveKeyConfig(game.keyConfigRefused); },
         "Script::DoFile - luaL_dofile: cannot open key.cfg: No such file or directory\n"},
    };
  }

  Achievement acv;
  Input input;
  Replay replay;
};

TEST_F(RecordFileRules, ARefusedFileIsSetAsideBeforeItsNameIsWrittenAgain) {
  const std::vector<RecordFile> files = Files();
  // Over every reader's size cap, so that none can read it whole.
  const Bytes oversized(70 * 1024, ' ');
  // Too short, not the container, not Lua: each refused by its reader; or too
  // long to be read whole, which may still hold what the player had.
  const struct {
    const char* name;
    const char* what;
    Bytes refused;
  } cases[] = {
      {"config.dat", "too short", Text("too short")},
      {"hiscore.dat", "cut short", Text("S0HS cut short")},
      {"acv.dat", "not gzip", Text("S0A_ not gzip at all")},
      {"key.cfg", "syntax error", Text("PadId = = 1\n")},
      {"key.cfg", "runtime error", Text("error('raised')\n")},
      {"config.dat", "over the size cap", oversized},
      {"hiscore.dat", "over the size cap", oversized},
      {"acv.dat", "over the size cap", oversized},
      {"key.cfg", "over the size cap", oversized},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ": " + c.what);
    const RecordFile& file = *std::find_if(files.begin(), files.end(), [&](const RecordFile& f) {
      return f.name == std::string(c.name);
    });
    const std::string bad = std::string(c.name) + ".bad";
    Write(c.name, c.refused);
    Capturing(file.load);
    EXPECT_EQ(Capturing(file.save),
              std::string(c.name) + " was refused when read: kept as " + bad + "\n");
    // Compared whole, not printed: some are 70 KiB.
    EXPECT_TRUE(Read(bad) == c.refused) << bad << " holds " << Read(bad).size() << " bytes";
    EXPECT_TRUE(Exists(c.name));
    EXPECT_FALSE(Read(c.name) == c.refused);
    // A second refusal keeps its copy beside the first, which stays whole.
    Bytes again = c.refused;  // the same damage, one byte apart
    again.back() ^= 0x20;
    const std::string second = std::string(c.name) + "_2.bad";
    Write(c.name, again);
    Capturing(file.load);
    EXPECT_EQ(Capturing(file.save),
              std::string(c.name) + " was refused when read: kept as " + second + "\n");
    EXPECT_TRUE(Read(bad) == c.refused) << bad << " holds " << Read(bad).size() << " bytes";
    EXPECT_TRUE(Read(second) == again) << second << " holds " << Read(second).size() << " bytes";
    // Later saves are over a sound file: nothing more is set aside.
    std::filesystem::remove(bad);
    std::filesystem::remove(second);
    EXPECT_EQ(Capturing(file.save), "");
    EXPECT_FALSE(Exists(bad));
    EXPECT_FALSE(Exists(second));
    std::filesystem::remove(c.name);
  }
  // A missing file is no refusal and no error, and a sound one is no refusal.
  for (const RecordFile& file : files) {
    SCOPED_TRACE(file.name);
    EXPECT_EQ(Capturing(file.load), file.missingLine);
    EXPECT_EQ(Capturing(file.save), "");
    Capturing(file.load);
    EXPECT_EQ(Capturing(file.save), "");
    EXPECT_FALSE(Exists(std::string(file.name) + ".bad"));
  }
}

// No name is looked at before the move: each is tried by the move itself,
// which never replaces what has the name. So whatever took a name, at any
// moment up to the move (an earlier copy, or anything that appeared just
// then), stays as it was and the copy goes on to the next name. The same
// holds where the file system cannot rename so and the move links instead.
TEST_F(RecordFileRules, ANameTakenWhenTheCopyIsMovedIsLeftAndTheNextTaken) {
  enum Kind { kFile, kDirectory, kDanglingLink };
  const struct {
    const char* what;
    std::vector<std::pair<const char*, Kind>> taken;  // name suffixes
    const char* keptAs;                               // suffix of the copy's name
  } cases[] = {
      {"two earlier copies", {{".bad", kFile}, {"_2.bad", kFile}}, "_3.bad"},
      {"a later name only", {{"_2.bad", kFile}}, ".bad"},
      {"a directory", {{".bad", kDirectory}}, "_2.bad"},
      {"a dangling link", {{".bad", kDanglingLink}, {"_2.bad", kDirectory}}, "_3.bad"},
  };
  for (const std::optional<int> renameRefusal :
       {std::optional<int>(), std::optional<int>(EINVAL)}) {
    platform::FailRecordRenamesWith(renameRefusal);
    for (const RecordFile& file : Files()) {
      for (const auto& c : cases) {
        const std::string name = file.name;
        SCOPED_TRACE(name + ": " + c.what + (renameRefusal ? " (by a link)" : ""));
        std::vector<std::string> taken, before;
        for (const auto& [suffix, kind] : c.taken) {
          taken.push_back(name + suffix);
          if (kind == kFile) Write(taken.back(), Text("kept before as " + taken.back()));
          if (kind == kDirectory) std::filesystem::create_directories(taken.back() + "/inside");
          if (kind == kDanglingLink) std::filesystem::create_symlink("nowhere", taken.back());
          before.push_back(DescribeEntry(taken.back()));
        }
        const Bytes refused = Text("refused " + name);
        Write(name, refused);
        Capturing(file.load);
        const std::string kept = name + c.keptAs;
        EXPECT_EQ(Capturing(file.save), name + " was refused when read: kept as " + kept + "\n");
        EXPECT_EQ(Read(kept), refused);
        for (size_t i = 0; i < taken.size(); ++i) EXPECT_EQ(DescribeEntry(taken[i]), before[i]);
        for (const std::string& path : taken) std::filesystem::remove_all(path);
        std::filesystem::remove(kept);
        std::filesystem::remove(name);
      }
    }
  }
}

// A file the player may not read is kept like any other that cannot be read
// whole. Root reads it regardless, so the case needs another user.
TEST_F(RecordFileRules, AFileWithoutReadPermissionIsSetAsideToo) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads files without read permission";
  for (const RecordFile& file : Files()) {
    SCOPED_TRACE(file.name);
    const Bytes held = Text("held by a file the player cannot read");
    Write(file.name, held);
    ASSERT_EQ(chmod(file.name, 0), 0);
    EXPECT_NE(Capturing(file.load), "");
    const std::string bad = std::string(file.name) + ".bad";
    EXPECT_EQ(Capturing(file.save),
              std::string(file.name) + " was refused when read: kept as " + bad + "\n");
    ASSERT_EQ(chmod(bad.c_str(), 0644), 0);
    EXPECT_EQ(Read(bad), held);
    EXPECT_TRUE(Exists(file.name));
    std::filesystem::remove(bad);
    std::filesystem::remove(file.name);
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
       [&] { input.SaveKeyConfig(game.keyConfigRefused); },
       [&] { return input.keyBindings.begin()->second == 30; }},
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
