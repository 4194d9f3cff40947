#include "platform/files.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class FilesTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "qv-platform-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    fs::current_path(cwd_, ec);
    fs::remove_all(dir_, ec);
  }
  void Touch(const std::string& name) { std::ofstream(dir_ / name) << "x"; }

  fs::path cwd_ = fs::current_path();
  fs::path dir_;
};

std::vector<std::string> Sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ProgramDirectory, IsTheExecutablesDirectoryWithTrailingSlash) {
  const std::string dir = platform::ProgramDirectory();
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(dir.front(), '/');
  EXPECT_EQ(dir.back(), '/');
  EXPECT_TRUE(fs::is_regular_file(dir + "platform_tests")) << dir;
}

TEST_F(FilesTest, CreateDirectoryAcceptsAnExistingOne) {
  const std::string replay = (dir_ / "replay").string();
  EXPECT_TRUE(platform::CreateDirectory(replay));
  EXPECT_TRUE(fs::is_directory(replay));
  Touch("replay/keep.dat");
  EXPECT_TRUE(platform::CreateDirectory(replay));
  EXPECT_TRUE(fs::exists(dir_ / "replay" / "keep.dat"));

  Touch("file");
  EXPECT_FALSE(platform::CreateDirectory((dir_ / "file").string()));
  EXPECT_FALSE(platform::CreateDirectory((dir_ / "missing" / "replay").string()));
}

TEST_F(FilesTest, ListsMatchingFilesButNoDirectories) {
  fs::create_directory(dir_ / "replay");
  for (const char* name : {"replay/replay_20240101_120000.dat", "replay/replay_2.dat",
                           "replay/demo.dat", "replay/notes.txt", "replay/noext",
                           "replay/.hidden.dat"}) {
    Touch(name);
  }
  fs::create_directory(dir_ / "replay" / "folder.dat");

  const std::string base = (dir_ / "replay").string() + "/";
  struct Case {
    std::string pattern;
    std::vector<std::string> names;
  } cases[] = {
      {base + "*.dat",
       {".hidden.dat", "demo.dat", "replay_2.dat", "replay_20240101_120000.dat"}},
      {base + "*",
       {".hidden.dat", "demo.dat", "noext", "notes.txt", "replay_2.dat",
        "replay_20240101_120000.dat"}},
      {base + "replay_?.dat", {"replay_2.dat"}},
      {base + "demo.dat", {"demo.dat"}},
      {base + "*.png", {}},
      {(dir_ / "missing").string() + "/*", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Sorted(platform::ListFiles(c.pattern)), c.names) << c.pattern;

  // Without a directory part the current directory is listed.
  ASSERT_TRUE(platform::SetCurrentDirectory(base));
  EXPECT_EQ(Sorted(platform::ListFiles("d*")), std::vector<std::string>{"demo.dat"});
  EXPECT_FALSE(platform::SetCurrentDirectory((dir_ / "missing").string()));
}

}  // namespace
