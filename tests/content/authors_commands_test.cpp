// The authors' commands as they run: the lint (packlint, behind
// tools/lint-pack) on the sample pack and on small faulty packs made from
// it, and script-line (behind tools/script-line) on the map the build wrote
// beside the sample pack.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <zip.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pack_fixture.h"
#include "support/read_file.h"
#include "support/temp_dir.h"

namespace content_test {
namespace {

namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::ElementsAre;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

struct Outcome {
  int status = -1;
  std::string out, err;
};

class AuthorsCommands : public ::testing::Test {
 protected:
  // Runs `args` (already quoted) with standard input from `input`.
  Outcome Command(const std::string& args, const std::string& input = "") {
    std::ofstream(dir_ / "in.txt", std::ios::binary) << input;
    const std::string cmd = args + " <'" + (dir_ / "in.txt").string() + "' >'" +
                            (dir_ / "out.txt").string() + "' 2>'" + (dir_ / "err.txt").string() +
                            "'";
    const int rc = std::system(cmd.c_str());
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, ReadFile(dir_ / "out.txt"),
            ReadFile(dir_ / "err.txt")};
  }

  // The sample pack's entries with some replaced, written as a pack.
  fs::path WritePack(const std::vector<PackEntry>& replaced) {
    const fs::path path = dir_ / "test.spb";
    int err = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    EXPECT_NE(za, nullptr);
    std::vector<PackEntry> entries = Pack();
    for (const PackEntry& r : replaced)
      for (PackEntry& e : entries)
        if (e.name == r.name) e.data = r.data;
    for (const PackEntry& e : entries) {
      zip_source_t* src = zip_source_buffer(za, e.data.data(), e.data.size(), 0);
      EXPECT_GE(zip_file_add(za, e.name.c_str(), src, ZIP_FL_ENC_UTF_8), 0) << e.name;
    }
    EXPECT_EQ(zip_close(za), 0);
    return path;
  }

  Outcome Lint(const fs::path& pack) {
    return Command(std::string("'") + QV_PACKLINT + "' '" + pack.string() + "'");
  }

  const TempDir dir_{"authors"};
};

TEST_F(AuthorsCommands, TheLintFindsNothingInTheSamplePack) {
  const Outcome run = Lint(PackPath());
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.status, 0) << run.err;
}

TEST_F(AuthorsCommands, TheLintTellsMalformedRowsAndABadMapWithFileAndLine) {
  std::string stage = *Find("stage1.csv");
  if (!stage.empty() && stage.back() != '\n') stage += '\n';
  const int next = static_cast<int>(Lines(stage).size()) + 1;
  stage += "ENEMY,abc\n";
  stage += "ENEMY,0,BULLET_ENEMY_NOPE,ANIM_ENEMY_YGR,128,Y_MIN,180,1\n";
  std::string map = *Find("map1.fmf");
  const uint32_t width = static_cast<unsigned char>(map[8]) | static_cast<unsigned char>(map[9])
                                                                  << 8;
  const uint32_t height = static_cast<unsigned char>(map[12]) | static_cast<unsigned char>(map[13])
                                                                    << 8;
  // The spawn layer is the last; its third row from the top, fourth column.
  map[map.size() - size_t{width} * height + 2 * width + 3] = 3;

  const Outcome run = Lint(WritePack({{"stage1.csv", stage}, {"map1.fmf", map}}));
  EXPECT_EQ(run.status, 1);
  const std::string at = "stage1.csv line " + std::to_string(next) + ": ";
  const std::string after = "stage1.csv line " + std::to_string(next + 1) + ": ";
  const std::vector<std::string> findings = Lines(run.out);
  EXPECT_THAT(findings, Contains(at + "ENEMY needs 7 columns (frame, type, animation, x, y, "
                                      "angle, speed), the line has 1; the missing ones keep "
                                      "their defaults"));
  EXPECT_THAT(findings, Contains(at + "frame \"abc\" is not a whole number; it reads as 0"));
  EXPECT_THAT(findings,
              Contains(after + "name \"BULLET_ENEMY_NOPE\" is not a constant; it counts 0"));
  EXPECT_THAT(findings, Contains("map1.fmf spawn layer row 3 column 4: spawn value 3 (1 cells): "
                                 "animation 4099 is not registered with a hit box"));
  for (const std::string& f : findings) {
    EXPECT_TRUE(f.rfind("stage1.csv line ", 0) == 0 || f.rfind("map1.fmf", 0) == 0) << f;
  }
  EXPECT_THAT(Lines(run.err), ElementsAre("packlint: " + std::to_string(findings.size()) +
                                          " findings in " + (dir_ / "test.spb").string()));
}

// A chunk that fails at the start-up is told at its file's line when the
// build's map lies beside the pack, a call the binding refuses too.
TEST_F(AuthorsCommands, TheLintTellsAFailingChunkAtItsFilesLine) {
  struct Case {
    const char* what;
    const char* line2;  // of the file added to the chunk
    const char* told;
  };
  const Case cases[] = {
      {"an error raised", "error('broken registry')", "broken registry\n"},
      {"a call that fits no form", "PlaySound('se0.wav')",
       "No matching overload found, candidates:\nvoid PlaySound(int)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string chunk = *Find("motion_bin_02.lua");
    if (!chunk.empty() && chunk.back() != '\n') chunk += '\n';
    const int first = static_cast<int>(Lines(chunk).size()) + 3;
    chunk +=
        std::string("\n-- motion_bin_02/zz_broken.lua\ndo local x = 1\n") + c.line2 + "\nend\n";
    const fs::path pack = WritePack({{"motion_bin_02.lua", chunk}});
    std::ofstream(pack.string() + ".lines", std::ios::binary)
        << ReadFile(PackPath() + ".lines") << "motion_bin_02.lua " << first << " " << first + 1
        << " 1 content/scripts/motion_bin_02/zz_broken.lua\n";
    const Outcome run = Lint(pack);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, std::string("Script::RunChunk - motion_bin_02.lua: "
                                   "content/scripts/motion_bin_02/zz_broken.lua:2: ") +
                           c.told);
  }
}

TEST_F(AuthorsCommands, TheLintRefusesWhatIsNoPack) {
  std::ofstream(dir_ / "not.spb") << "text";
  const Outcome run = Lint(dir_ / "not.spb");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
}

// The build's map against the pack it was made with: line 86 of stage 1's
// enemies, found in the joined chunk, is told back as that file's line 86,
// alone and in a log.
TEST_F(AuthorsCommands, ScriptLineTellsAJoinedLineAsItsFilesLine) {
  const std::vector<std::string> chunk = Lines(*Find("motion_bin_04.lua"));
  const std::vector<std::string> file =
      Lines(ReadFile(SourceDir() + "/content/scripts/motion_bin_04/stage1_enemies.lua"));
  ASSERT_GE(file.size(), 86u);
  int opened = 0;
  for (size_t i = 0; i < chunk.size(); ++i)
    if (chunk[i] == "-- motion_bin_04/stage1_enemies.lua") opened = static_cast<int>(i) + 1;
  ASSERT_GT(opened, 0);
  const int line = opened + 86;
  EXPECT_EQ(chunk[static_cast<size_t>(line) - 1], file[85]);

  const std::string tool = std::string("'") + QV_SCRIPT_LINE + "' '" + PackPath() + ".lines'";
  Outcome run = Command(tool + " motion_bin_04.lua " + std::to_string(line));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "content/scripts/motion_bin_04/stage1_enemies.lua:86\n");

  run = Command(tool, "Script::RunChunk - motion_bin_04.lua: [string \"chunknamea\"]:" +
                          std::to_string(line) + ": ')' expected near 'end'\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "Script::RunChunk - motion_bin_04.lua: "
            "content/scripts/motion_bin_04/stage1_enemies.lua:86: ')' expected near 'end'\n");

  // The line that opens the file is the build's own.
  run = Command(tool + " motion_bin_04 " + std::to_string(opened));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err, "");
}

}  // namespace
}  // namespace content_test
