// The real program, run headless in a directory of its own.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>

#include "program_fixture.h"

namespace {

using e2e::ProgramDir;

const std::vector<std::string> kRecords = {"config.dat", "hiscore.dat", "acv.dat", "replay"};

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n') + 1); }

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

void ExpectStartupFailure(const ProgramDir& dir, const std::string& caption,
                          const std::string& text) {
  const ProgramDir::Result run = dir.Run({"QV_MAX_FRAMES=5", "QV_UNTHROTTLED=1"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(FirstLine(run.out), dir.path() + "\n");
  EXPECT_NE(run.err.find(caption), std::string::npos) << run.err;
  EXPECT_NE(run.err.find(text), std::string::npos) << run.err;
  for (const std::string& record : kRecords) EXPECT_FALSE(dir.Exists(record)) << record;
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

}  // namespace
