// The real program, run headless in a directory of its own.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/achievement_file.h"
#include "program_fixture.h"

namespace {

using e2e::ProgramDir;

const std::vector<std::string> kRecords = {"config.dat", "hiscore.dat", "acv.dat", "replay"};

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n') + 1); }

// The fixture pack with registry chunks (name -> Lua source) added.
std::map<std::string, e2e::Bytes> PackWithChunks(const std::map<std::string, std::string>& chunks) {
  auto pack = e2e::FixturePack();
  for (const auto& [name, source] : chunks) pack[name] = e2e::Bytes(source.begin(), source.end());
  return pack;
}

// The lines of `text` that start with `prefix`.
std::vector<std::string> LinesStartingWith(const std::string& text, const std::string& prefix) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find('\n', at);
    const std::string line = text.substr(at, end == std::string::npos ? end : end - at);
    if (line.rfind(prefix, 0) == 0) lines.push_back(line);
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return lines;
}

TEST(ProgramRun, StartsRunsItsFramesAndExitsCleanly) {
  ProgramDir dir;
  e2e::WriteZip(dir.path() + "stg0.spb", e2e::FixturePack());
  const ProgramDir::Result run = dir.Run({"QV_MAX_FRAMES=30", "QV_UNTHROTTLED=1"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(FirstLine(run.out), dir.path() + "\n");
  EXPECT_EQ(run.err.find("(line "), std::string::npos) << run.err;
  EXPECT_TRUE(dir.Exists("replay"));
}

TEST(ProgramRun, BelowSixtyHertzStartsWithoutWritingSettings) {
  ProgramDir dir;
  e2e::WriteZip(dir.path() + "stg0.spb", e2e::FixturePack());
  const ProgramDir::Result run =
      dir.Run({"QV_MAX_FRAMES=5", "QV_UNTHROTTLED=1", "QV_REFRESH_RATE=50"}, {"1"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(FirstLine(run.out), dir.path() + "\n");
  EXPECT_FALSE(dir.Exists("config.dat"));
}

TEST(ProgramRun, RegistryChunksLoadTheTexturesAndSoundsTheyName) {
  ProgramDir dir;
  e2e::WriteZip(dir.path() + "stg0.spb",
                PackWithChunks({
                    {"motion_bin_00.lua",
                     "RegisterTextureSetting(TEXTURE_CHARS1, TextureSetting('font.png'))\n"
                     "RegisterTextureSetting(TEXTURE_CHARS2, TextureSetting('font.png'))\n"},
                    {"motion_bin_03.lua",
                     "for i = 0, 1 do RegisterSoundSetting(i, 'se' .. i .. '.wav') end\n"
                     "print_('registry chunks ran')\n"},
                }));
  const ProgramDir::Result run = dir.Run({"QV_MAX_FRAMES=5", "QV_UNTHROTTLED=1"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err.find("(line "), std::string::npos) << run.err;
  EXPECT_NE(run.out.find("\nregistry chunks ran\n"), std::string::npos) << run.out;
  EXPECT_TRUE(dir.Exists("replay"));
}

// "key.cfg" is the one script failure that is reported and survived: a line
// on standard output, and the start-up goes on to the frame loop.
TEST(ProgramRun, KeyConfigMissingOrBrokenIsReportedOnceAndStartUpGoesOn) {
  struct Case {
    const char* name;
    const char* keyCfg;  // null: no file
    const char* line;
  };
  const Case cases[] = {
      {"missing", nullptr,
       "Script::DoFile - luaL_dofile: cannot open key.cfg: No such file or directory"},
      {"syntax error", "PadId = = 0\n",
       "Script::DoFile - luaL_dofile: key.cfg:1: unexpected symbol near '='"},
      {"runtime error", "PadId = 0\nerror('no pad')\n",
       "Script::DoFile - luaL_dofile: key.cfg:2: no pad"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramDir dir;
    e2e::WriteZip(dir.path() + "stg0.spb", e2e::FixturePack());
    if (c.keyCfg != nullptr) std::ofstream(dir.path() + "key.cfg") << c.keyCfg;
    const ProgramDir::Result run = dir.Run({"QV_MAX_FRAMES=5", "QV_UNTHROTTLED=1"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err.find("(line "), std::string::npos) << run.err;
    EXPECT_EQ(LinesStartingWith(run.out, "Script::DoFile"), std::vector<std::string>{c.line})
        << run.out;
    EXPECT_TRUE(dir.Exists("replay"));
  }
}

// Whatever stands in place of a record file, the start-up neither hangs nor
// aborts: each one is reported with a line and taken as missing.
TEST(ProgramRun, RecordFilesThatAreNotRegularAreReportedAndSkipped) {
  const struct {
    const char* name;
    void (*make)(const std::string& path);
    std::string reason;
  } kinds[] = {
      {"FIFO", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0666), 0); },
       "not a regular file"},
      {"directory", [](const std::string& path) { std::filesystem::create_directory(path); },
       "Is a directory"},
  };
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.name);
    ProgramDir dir;
    e2e::WriteZip(dir.path() + "stg0.spb", e2e::FixturePack());
    for (const char* name : {"key.cfg", "config.dat", "hiscore.dat", "acv.dat"}) {
      kind.make(dir.path() + name);
    }
    const ProgramDir::Result run = dir.Run({"QV_MAX_FRAMES=5", "QV_UNTHROTTLED=1"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(LinesStartingWith(run.out, "Script::DoFile"),
              std::vector<std::string>{"Script::DoFile - luaL_dofile: cannot read key.cfg: " +
                                       kind.reason});
    std::vector<std::string> lines;
    for (const char* name : {"config.dat", "hiscore.dat", "acv.dat"}) {
      lines.push_back(std::string("cannot read ") + name + ": " + kind.reason);
    }
    EXPECT_EQ(LinesStartingWith(run.out, "cannot"), lines) << run.out;
    // The exit save keeps what stood in place of "acv.dat" aside first.
    EXPECT_EQ(LinesStartingWith(run.out, "acv.dat"),
              std::vector<std::string>{"acv.dat was refused when read: kept as acv.dat.bad"})
        << run.out;
    // Kept as it was: of the kind "config.dat", never saved, still is.
    EXPECT_EQ(std::filesystem::symlink_status(dir.path() + "acv.dat.bad").type(),
              std::filesystem::symlink_status(dir.path() + "config.dat").type());
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.path() + "acv.dat"));
  }
}

// An "acv.dat" that is there but cannot be read whole used to be replaced at
// exit by an all-locked file, its unlocks lost without a copy.
TEST(ProgramRun, AchievementFileThatCannotBeReadWholeIsKeptAsideNotSavedOver) {
  ProgramDir dir;
  e2e::WriteZip(dir.path() + "stg0.spb", e2e::FixturePack());
  std::string content;
  for (int id = 0; id < 55; ++id)
    content += std::string(id % 5 == 0 ? "\x01" : "\x00") + '\0' + '\0' + '\0';
  // Eleven unlocks; the bytes after the member take the file over the size cap.
  const std::string held = *EncodeAcvFile(content) + std::string(8192, '\0');
  std::ofstream(dir.path() + "acv.dat", std::ios::binary) << held;

  const ProgramDir::Result run = dir.Run({"QV_MAX_FRAMES=5", "QV_UNTHROTTLED=1"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(LinesStartingWith(run.out, "cannot"),
            std::vector<std::string>{"cannot read acv.dat: longer than 4096 bytes"})
      << run.out;
  EXPECT_EQ(LinesStartingWith(run.out, "acv.dat"),
            std::vector<std::string>{"acv.dat was refused when read: kept as acv.dat.bad"})
      << run.out;
  EXPECT_TRUE(ReadFile(dir.path() + "acv.dat.bad") == held);
  EXPECT_EQ(DecodeAcvFile(ReadFile(dir.path() + "acv.dat"), 220).content, std::string(220, '\0'));
}

// On an empty directory the program starts and ends without a word about
// the record files it does not find: only the script host's own report of
// the missing "key.cfg" follows the program's directory.
TEST(ProgramRun, MissingRecordFilesStartWithoutALine) {
  ProgramDir dir;
  const std::string pack = std::string(std::getenv("QV_BIN_DIR")) + "/stg0.spb";
  ASSERT_TRUE(std::filesystem::exists(pack)) << "build the pack first";
  std::filesystem::copy_file(pack, dir.path() + "stg0.spb");
  const ProgramDir::Result run = dir.Run({"QV_MAX_FRAMES=30", "QV_UNTHROTTLED=1"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, dir.path() + "\n" +
                         "Script::DoFile - luaL_dofile: cannot open key.cfg: No such file or "
                         "directory\n");
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(dir.Exists("acv.dat"));
}

// One flipped byte in the CRC used to lock every achievement and the exit
// save wrote that over the file.
TEST(ProgramRun, DamagedAchievementFileKeepsItsStatesAndACopy) {
  ProgramDir dir;
  e2e::WriteZip(dir.path() + "stg0.spb", e2e::FixturePack());
  std::string content;
  for (int id = 0; id < 55; ++id) content += std::string("\x01\x00\x00\x00", 4);
  std::string damaged = *EncodeAcvFile(content);
  damaged[damaged.size() - 8] ^= 0x01;
  std::ofstream(dir.path() + "acv.dat", std::ios::binary) << damaged;

  const ProgramDir::Result run = dir.Run({"QV_MAX_FRAMES=5", "QV_UNTHROTTLED=1"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(LinesStartingWith(run.out, "acv.dat"),
            (std::vector<std::string>{
                "acv.dat is damaged (incorrect data check): kept the 220 bytes decoded before it",
                "acv.dat was refused when read: kept as acv.dat.bad"}))
      << run.out;
  EXPECT_EQ(ReadFile(dir.path() + "acv.dat.bad"), damaged);
  const AcvContent saved = DecodeAcvFile(ReadFile(dir.path() + "acv.dat"), 220);
  EXPECT_EQ(saved.damage, "");
  EXPECT_EQ(saved.content, content);
}

// A chunk makes every missing global raise and removes Init; the look-up of
// Init unlocks an achievement on its way. The program reports the failed
// look-ups, runs its frames and shuts down normally, saving the unlock.
TEST(ProgramRun, RaisingGlobalLookUpsAreReportedAndTheRunEndsNormally) {
  ProgramDir dir;
  e2e::WriteZip(dir.path() + "stg0.spb",
                PackWithChunks({{"motion_bin_03.lua",
                                 "setmetatable(_G, { __index = function(t, k)\n"
                                 "  if k == 'Init' then UnlockAcv(7) end\n"
                                 "  error('undefined ' .. k, 2)\n"
                                 "end })\n"
                                 "Init = nil\n"}}));
  const ProgramDir::Result run = dir.Run({"QV_MAX_FRAMES=10", "QV_UNTHROTTLED=1"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err.find("PANIC"), std::string::npos) << run.err;
  EXPECT_NE(run.out.find("ERROR: undefined Init\n\nBacktrace:\n"), std::string::npos) << run.out;
  // 55 little-endian 32-bit states: only achievement 7's is 1.
  const AcvContent states = DecodeAcvFile(ReadFile(dir.path() + "acv.dat"), 220);
  EXPECT_EQ(states.damage, "");
  std::string expected(220, '\0');
  expected[7 * 4] = 1;
  EXPECT_EQ(states.content, expected);
}

ProgramDir::Result ExpectStartupFailure(const ProgramDir& dir, const std::string& caption,
                                        const std::string& text) {
  // Without the fixture's demonstrations: a failed start makes no record, not
  // even the replay folder.
  std::filesystem::remove_all(dir.path() + "replay");
  const ProgramDir::Result run = dir.Run({"QV_MAX_FRAMES=5", "QV_UNTHROTTLED=1"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(FirstLine(run.out), dir.path() + "\n");
  EXPECT_NE(run.err.find(caption), std::string::npos) << run.err;
  EXPECT_NE(run.err.find(text), std::string::npos) << run.err;
  for (const std::string& record : kRecords) EXPECT_FALSE(dir.Exists(record)) << record;
  return run;
}

const char* kEngineText =
    "エンジンモジュールが開けませんでした。\n考えられる理由\n ・Selene.soが存在しない\n"
    " ・DirectXのバージョンが古い\n ・SSEをサポートしていない";

TEST(ProgramStartupFailure, EngineModuleMissing) {
  ProgramDir dir(/*withModule=*/false);
  e2e::WriteZip(dir.path() + "stg0.spb", e2e::FixturePack());
  ExpectStartupFailure(dir, "Selene.so", kEngineText);
}

TEST(ProgramStartupFailure, EngineModuleWithoutCreateCore) {
  ProgramDir dir(/*withModule=*/false);
  e2e::WriteZip(dir.path() + "stg0.spb", e2e::FixturePack());
  // A loadable shared library that is not the engine: libzip itself.
  Dl_info info;
  ASSERT_NE(dladdr(reinterpret_cast<void*>(&zip_open), &info), 0);
  std::filesystem::copy_file(info.dli_fname, dir.path() + "Selene.so");
  ExpectStartupFailure(dir, "Selene.so", kEngineText);
}

TEST(ProgramStartupFailure, PackMissing) {
  ProgramDir dir;
  ExpectStartupFailure(dir, ".\\game (line 338)", "パックファイルがありません");
}

TEST(ProgramStartupFailure, EachMusicStreamMissing) {
  const char* music[] = {"hoozuki_rc2.ogg", "bgm2.ogg", "bgm3_2.ogg",
                         "bgm3_1.ogg",      "bgm4.ogg", "bgmED.ogg"};
  const auto full = e2e::FixturePack();
  for (int slot = 0; slot < 6; ++slot) {
    SCOPED_TRACE(music[slot]);
    ProgramDir dir;
    auto pack = full;
    pack.erase(std::string("snd/") + music[slot]);
    e2e::WriteZip(dir.path() + "stg0.spb", pack);
    ExpectStartupFailure(dir, ".\\game (line " + std::to_string(455 + 9 * slot) + ")",
                         std::string("BGMを読み込めませんでした: ") + music[slot]);
  }
}

// Failures of what the registry chunks registered, and of the chunks
// themselves, with the real program reading the pack. A failing chunk's Lua
// message is on standard output, with the file, the chunk name and the line.
TEST(ProgramStartupFailure, RegisteredResourcesAndFailingChunks) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> chunks;
    const char* caption;
    const char* text;
    const char* report = nullptr;  // the chunk's report; null when none
  };
  const Case cases[] = {
      {"sound missing",
       {{"motion_bin_01.lua",
         "RegisterSoundSetting(0, 'se0.wav')\nRegisterSoundSetting(1, 'absent.wav')\n"}},
       ".\\game (line 444)",
       "SEを読み込めませんでした: absent.wav\n"},
      {"texture missing",
       {{"motion_bin_00.lua",
         "RegisterTextureSetting(0, TextureSetting('font.png'))\n"
         "RegisterTextureSetting(1, TextureSetting('absent.png'))\n"}},
       ".\\game (line 599)",
       "テクスチャを読み込めませんでした: absent.png\n"},
      // Ids 0, 1 and 3: slot 2 has no name and stays empty.
      {"texture id gap",
       {{"motion_bin_02.lua",
         "for _, id in ipairs({ 0, 1, 3 }) do\n"
         "  RegisterTextureSetting(id, TextureSetting('font.png'))\n"
         "end\n"}},
       ".\\game (line 599)",
       "テクスチャを読み込めませんでした: \n"},
      {"chunk with a syntax error",
       {{"motion_bin_00.lua", "RegisterSoundSetting(0, 'se0.wav')\n"},
        {"motion_bin_04.lua", "RegisterSoundSetting(1, \n"}},
       ".\\game (line 360)",
       "スクリプトを読み込めませんでした\n",
       "Script::RunChunk - motion_bin_04.lua: [string \"chunknamea\"]:2: "
       "unexpected symbol near '<eof>'\n"},
      {"chunk raising an error",
       {{"motion_bin_01.lua", "error('broken registry')\n"}},
       ".\\game (line 360)",
       "スクリプトを読み込めませんでした\n",
       "Script::RunChunk - motion_bin_01.lua: [string \"chunknamea\"]:1: broken registry\n"},
      {"chunk calling a registration with wrong arguments",
       {{"motion_bin_03.lua", "local id = 0\nRegisterTextureSetting(id, 'font.png')\n"}},
       ".\\game (line 360)",
       "スクリプトを読み込めませんでした\n",
       // The binding's own message, told at the line of the call.
       "Script::RunChunk - motion_bin_03.lua: [string \"chunknamea\"]:2: No matching overload "
       "found, candidates:\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramDir dir;
    e2e::WriteZip(dir.path() + "stg0.spb", PackWithChunks(c.chunks));
    const ProgramDir::Result run = ExpectStartupFailure(dir, c.caption, c.text);
    const std::vector<std::string> reports = LinesStartingWith(run.out, "Script::RunChunk");
    if (c.report == nullptr) {
      EXPECT_TRUE(reports.empty()) << run.out;
    } else {
      ASSERT_EQ(reports.size(), 1u) << run.out;
      EXPECT_EQ((reports[0] + "\n").rfind(c.report, 0), 0u) << reports[0];
    }
  }
}

}  // namespace
