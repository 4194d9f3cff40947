// The pack builds reproducibly: the generator run twice gives the same bytes
// as the build's own pack, and the same map of its script lines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "pack_fixture.h"
#include "support/temp_dir.h"

namespace content_test {
namespace {

std::string Slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(ContentPackBuild, TwoRunsGiveTheBuildsBytes) {
  namespace fs = std::filesystem;
  const fs::path tool = fs::path(BinDir()).parent_path() / "tools" / "packgen" / "packgen";
  ASSERT_TRUE(fs::exists(tool)) << tool;
  const TempDir dir("pack");
  const std::string content = SourceDir() + "/content";
  const std::string font = "/usr/share/fonts/truetype/misaki/misaki_gothic.ttf";
  for (const char* out : {"a.spb", "b.spb"}) {
    const std::string cmd =
        "'" + tool.string() + "' '" + content + "' '" + font + "' '" + (dir / out).string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  }
  const std::string a = Slurp(dir / "a.spb"), b = Slurp(dir / "b.spb");
  const std::string linesA = Slurp(dir / "a.spb.lines"), linesB = Slurp(dir / "b.spb.lines");
  ASSERT_FALSE(a.empty());
  EXPECT_TRUE(a == b) << "two runs differ";
  EXPECT_TRUE(a == Slurp(PackPath())) << "the build's pack differs";
  ASSERT_FALSE(linesA.empty());
  EXPECT_EQ(linesA, linesB);
  EXPECT_EQ(linesA, Slurp(PackPath() + ".lines"));
}

}  // namespace
}  // namespace content_test
