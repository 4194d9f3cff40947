// The drawing-free headless mode at game level, each run once drawing every
// frame (QV_DRAW_ALL=1), once drawing only the captured frames, and once with
// no capture at all (no renderer): the actors scene in child processes, and
// the program itself playing the sample game from the title. Every frame
// must leave the same play state (the actors scene's hash of the generator
// and every actor; the program's state log), and the captured frames, drawn
// after hundreds that were not, must be the same PNG files byte for byte.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "program_fixture.h"
#include "support/temp_dir.h"

namespace {

using e2e::ReadFile;

namespace fs = std::filesystem;

constexpr const char* kCaptureFrames = "70,200";
constexpr const char* kCaptureNames[] = {"frame-000070.png", "frame-000200.png"};

std::vector<std::string> ReadLines(const fs::path& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class DrawingFreeGame : public ::testing::Test {
 protected:
  struct Run {
    std::vector<std::string> hashes;  // "frame hash" lines
    fs::path captures;
  };

  // Runs the runner headless and unthrottled for at most 300 frames, with
  // QV_DRAW_ALL set or not and the given capture frames (none when empty).
  Run RunScene(const std::string& name, bool drawAll, const char* captureFrames) {
    Run run;
    run.captures = dir_ / (name + "-captures");
    fs::create_directory(run.captures);
    const fs::path hashFile = dir_ / (name + ".txt");
    std::vector<std::string> env{"QV_HEADLESS=1", "QV_UNTHROTTLED=1", "QV_MAX_FRAMES=300",
                                 "QV_CAPTURE_DIR=" + run.captures.string()};
    if (drawAll) env.emplace_back("QV_DRAW_ALL=1");
    if (captureFrames != nullptr) {
      env.emplace_back(std::string("QV_CAPTURE_FRAMES=") + captureFrames);
    }
    // The rest of this process's environment (the video and audio drivers,
    // QV_BIN_DIR) without the hooks set or left out above.
    for (char** e = environ; *e != nullptr; ++e) {
      std::string entry = *e;
      if (entry.rfind("QV_", 0) != 0 || entry.rfind("QV_BIN_DIR=", 0) == 0) {
        env.push_back(std::move(entry));
      }
    }
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(QV_ACTORS_SCENE_RUNNER), const_cast<char*>(hashFile.c_str()),
                    nullptr};
    // Only exec after the fork: this process may have threads.
    const pid_t pid = fork();
    if (pid == 0) {
      execve(argv[0], argv, envp.data());
      _exit(127);
    }
    int status = -1;
    EXPECT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << name << ": status " << status;
    run.hashes = ReadLines(hashFile);
    return run;
  }

  TempDir dir_{"drawing_free"};
};

// The first differing line, for a readable failure.
void ExpectSameHashes(const std::vector<std::string>& a, const std::vector<std::string>& b,
                      const char* what) {
  ASSERT_EQ(a.size(), b.size()) << what;
  for (size_t i = 0; i < a.size(); ++i) {
    ASSERT_EQ(a[i], b[i]) << what << ": first difference at line " << i + 1;
  }
}

TEST_F(DrawingFreeGame, SameStateEveryFrameAndSameCapturesAsDrawingEveryFrame) {
  const Run drawn = RunScene("draw-all", true, kCaptureFrames);
  const Run free = RunScene("drawing-free", false, kCaptureFrames);
  const Run bare = RunScene("no-captures", false, nullptr);

  // The scene runs past the last capture, and its actors move: the hashes
  // change from frame to frame.
  ASSERT_GE(drawn.hashes.size(), 200u);
  EXPECT_NE(drawn.hashes[69].substr(drawn.hashes[69].find(' ')),
            drawn.hashes[70].substr(drawn.hashes[70].find(' ')));
  ExpectSameHashes(drawn.hashes, free.hashes, "drawing-free");
  ExpectSameHashes(drawn.hashes, bare.hashes, "no renderer");

  for (const char* name : kCaptureNames) {
    const std::string a = ReadFile(drawn.captures / name);
    const std::string b = ReadFile(free.captures / name);
    ASSERT_FALSE(a.empty()) << name;
    EXPECT_TRUE(a == b) << name << " differs: " << a.size() << " and " << b.size() << " bytes";
  }
  EXPECT_TRUE(fs::is_empty(bare.captures));
}

// The route through both loops (tests/routes/second_loop.keys) up to stage
// 1's boss, on the build's sample pack. Its captures show the title's
// opening text (frame 80), the map and an item the map placed, shots with
// their trails, the options' lasers, the side panel and a score pop-up
// (900), score pop-ups and the face window's lines (3300), and the boss
// with its life gauge and name (3600).
TEST(DrawingFreeProgram, PlaysTheSampleGameAsWhenEveryFrameIsDrawn) {
  const char* source = std::getenv("QV_SOURCE_DIR");
  const char* bin = std::getenv("QV_BIN_DIR");
  ASSERT_NE(source, nullptr);
  ASSERT_NE(bin, nullptr);
  const fs::path keys = fs::path(source) / "tests" / "routes" / "second_loop.keys";
  const std::vector<std::string> captureNames = {"frame-000080.png", "frame-000900.png",
                                                 "frame-003300.png", "frame-003600.png"};

  struct Run {
    std::string log;
    std::vector<std::string> captures;  // in the order of captureNames; empty when missing
  };
  auto play = [&](bool drawAll, bool capture) {
    const e2e::ProgramDir dir;
    fs::copy_file(fs::path(bin) / "stg0.spb", fs::path(dir.path()) / "stg0.spb");
    const fs::path captures = fs::path(dir.path()) / "captures";
    fs::create_directory(captures);
    std::vector<std::string> env{
        "QV_UNTHROTTLED=1", "QV_MAX_FRAMES=3700", "QV_INPUT_SCRIPT=" + keys.string(),
        "QV_STATE_HASH=" + dir.path() + "log.txt", "QV_CAPTURE_DIR=" + captures.string()};
    if (drawAll) env.emplace_back("QV_DRAW_ALL=1");
    if (capture) env.emplace_back("QV_CAPTURE_FRAMES=80,900,3300,3600");
    const e2e::Result result = dir.Run(env);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    Run run;
    run.log = ReadFile(fs::path(dir.path()) / "log.txt");
    for (const std::string& name : captureNames) run.captures.push_back(ReadFile(captures / name));
    if (!capture) {
      EXPECT_TRUE(fs::is_empty(captures));
    }
    return run;
  };
  // The three programs play side by side, each in its own directory.
  auto drawnRun = std::async(std::launch::async, play, true, true);
  auto freeRun = std::async(std::launch::async, play, false, true);
  const Run bare = play(false, false);
  const Run drawn = drawnRun.get();
  const Run free = freeRun.get();

  // The run reaches the stage and plays it for thousands of frames.
  ASSERT_GT(std::count(drawn.log.begin(), drawn.log.end(), '\n'), 3000);
  EXPECT_TRUE(drawn.log == free.log) << "the drawing-free run's state log differs";
  EXPECT_TRUE(drawn.log == bare.log) << "the state log of the run without renderer differs";
  for (size_t i = 0; i < captureNames.size(); ++i) {
    ASSERT_FALSE(drawn.captures[i].empty()) << captureNames[i];
    EXPECT_TRUE(drawn.captures[i] == free.captures[i]) << captureNames[i] << " differs";
  }
}

}  // namespace
