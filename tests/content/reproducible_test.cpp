// The pack build: the generator run once more gives the bytes of the build's
// own pack and the same map of its script lines, and a build that fails
// leaves neither behind.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "pack_fixture.h"
#include "support/read_file.h"
#include "support/temp_dir.h"

namespace content_test {
namespace {

namespace fs = std::filesystem;

fs::path Packgen() { return fs::path(BinDir()).parent_path() / "tools" / "packgen" / "packgen"; }

TEST(ContentPackBuild, TwoRunsGiveTheBuildsBytes) {
  const fs::path tool = Packgen();
  ASSERT_TRUE(fs::exists(tool)) << tool;
  const TempDir dir("pack");
  const std::string content = SourceDir() + "/content";
  const std::string font = "/usr/share/fonts/truetype/misaki/misaki_gothic.ttf";
  const std::string out = (dir / "again.spb").string();
  const std::string cmd = "'" + tool.string() + "' '" + content + "' '" + font + "' '" + out + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  const std::string again = ReadFile(out), lines = ReadFile(out + ".lines");
  ASSERT_FALSE(again.empty());
  EXPECT_TRUE(again == ReadFile(PackPath())) << "a second run differs from the build's pack";
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines, ReadFile(PackPath() + ".lines"));
}

// A failed build must not leave the pack and line map of an earlier one:
// the program would start on the old pack as if the build had gone through.
// The copy of the content has no music, which would fail the build later;
// each case fails before that, for its own reason.
TEST(ContentPackBuild, AFailedBuildLeavesNeitherPackNorLineMap) {
  const fs::path tool = Packgen();
  ASSERT_TRUE(fs::exists(tool)) << tool;
  struct Case {
    const char* what;
    const char* file;  // of the content copy, written over
    const char* text;
    const char* told;  // in what the build says
  };
  const Case cases[] = {
      {"a script that does not load", "scripts/motion_bin_04/stage1_enemies.lua", "local = 1\n",
       "1 script does not load as Lua; no pack made"},
      {"a stage file with text Shift-JIS cannot hold", "stages/stage1.csv",
       "TEXT,0,1,0,100,\"\xF0\x9F\x98\x80\"\n", "stage1.csv: text without a Shift-JIS form"},
      {"a map with a cell that is no byte", "maps/map1.txt", "layer\n00 1g\n",
       "not a cell: \"1g\""},
      // The old line map is a folder with a file in it, which cannot be
      // written over.
      {"a line map that cannot be written", nullptr, nullptr, "out.spb.lines"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TempDir dir("failed_pack");
    const fs::path content = dir / "content";
    fs::create_directories(content);
    for (const char* folder : {"scripts", "stages", "maps"})
      fs::copy(SourceDir() + "/content/" + folder, content / folder, fs::copy_options::recursive);
    if (c.file != nullptr) std::ofstream(content / c.file, std::ios::binary) << c.text;
    const fs::path pack = dir / "out.spb", lines = dir / "out.spb.lines";
    std::ofstream(pack, std::ios::binary) << "the pack of an earlier build";
    if (c.file != nullptr) {
      std::ofstream(lines, std::ios::binary) << "motion_bin_04.lua 1 1 1 earlier.lua\n";
    } else {
      fs::create_directories(lines);
      std::ofstream(lines / "kept.txt") << "kept";
    }

    const fs::path log = dir / "log.txt";
    const std::string cmd = "'" + tool.string() + "' '" + content.string() +
                            "' /nonexistent.ttf '" + pack.string() + "' 2>'" + log.string() + "'";
    EXPECT_NE(std::system(cmd.c_str()), 0);
    EXPECT_THAT(ReadFile(log), ::testing::HasSubstr(c.told));
    EXPECT_FALSE(fs::exists(pack));
    EXPECT_FALSE(fs::is_regular_file(lines));
  }
}

}  // namespace
}  // namespace content_test
