// The pack builds reproducibly: the generator run once more gives the bytes
// of the build's own pack, and the same map of its script lines.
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

TEST(ContentPackBuild, TwoRunsGiveTheBuildsBytes) {
  namespace fs = std::filesystem;
  const fs::path tool = fs::path(BinDir()).parent_path() / "tools" / "packgen" / "packgen";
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

}  // namespace
}  // namespace content_test
