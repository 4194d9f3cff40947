// The QV_STATE_HASH file: stage frames, scene stack changes and stage ends.
#include "app/state_hash_log.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/frame_loop.h"
#include "platform/random.h"
#include "stage/state_hash.h"
#include "stage_scene_fixture.h"

namespace {

// A screen that replaces itself by a new one of its id after its first
// frame and pops itself after its second.
class Relay final : public Scene {
 public:
  explicit Relay(int32_t lifetime) : Scene(SCENE_TITLE), lifetime_(lifetime) {}
  void Update() override {}
  void PostUpdate() override { ++frame; }
  void Render() override {}
  // frame is counted in PostUpdate. A Relay(1) therefore acts after its first frame, popping
  // itself and pushing a Relay(2), which pops itself after its own second frame.
  void NextScene() override {
    if (frame < lifetime_) return;
    SceneList& scenes = *Game::Instance().sceneList;
    scenes.Pop();
    if (lifetime_ == 1) scenes.Push(std::make_shared<Relay>(2));
  }

 private:
  int32_t lifetime_;
};

// Each test points QV_STATE_HASH at its own file and starts logging; TearDown stops logging before
// the file is removed.
class StateHashLogTest : public StageSceneTest {
 protected:
  void SetUp() override {
    StageSceneTest::SetUp();
    // Tests run in parallel processes: one file each.
    path = testing::TempDir() + "state_hash_log_" +
           testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt";
    setenv("QV_STATE_HASH", path.c_str(), 1);
    // Starting reads the variable, so it must be set before this call.
    app::StartStateHashLog();
  }
  void TearDown() override {
    app::StopStateHashLog();
    unsetenv("QV_STATE_HASH");
    std::remove(path.c_str());
    StageSceneTest::TearDown();
  }

  // The file's lines; stops logging.
  std::vector<std::string> Lines() {
    // Logging stops before the file is read back, so nothing more is written to it during the
    // read.
    app::StopStateHashLog();
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  std::string path;
};

// printf-style formatting into a 256-byte buffer, which snprintf cuts short for longer results.
std::string Format(const char* format, auto... values) {
  char line[256];
  std::snprintf(line, sizeof line, format, values...);
  return line;
}

// The expected lines are the stack holding the stage, then the frame number with its 16-digit hex
// hash, then the end line, then the stack changes. The end line's values come from what is set
// here: frame 250, score 12345, life 4, secret 7, mild 1 and the random state after three draws.
TEST_F(StateHashLogTest, LogsStageFramesStackChangesAndTheStageEnd) {
  StageStartRecord record;
  record.score = 12345;
  record.life = 4;
  SceneActorsTest1& s = Push(1, false, false, &record);
  app::LogSceneStack(*game().sceneList);
  app::LogSceneStack(*game().sceneList);  // unchanged: no line

  s.PostUpdate();
  const std::string frameLine = Format("%d %016" PRIx64, s.frame, StageStateHash(game(), s));
  game().player->secret = 7;
  game().settings.mild = 1;
  s.frame = 250;
  // Three draws move the random state, which the end line writes as eight hex digits.
  for (int i = 0; i < 3; ++i) platform::Random();
  const std::string endLine =
      Format("end 1 250 12345 4 7 3 1 %08" PRIx32 " 3", platform::RandomState());
  s.request = SCENE_ACTORSTEST1;
  // A request makes NextScene end this stage, which writes the end line.
  s.NextScene();
  app::LogSceneStack(*game().sceneList);  // another stage scene, the same id

  // Pushing a Relay over the stage logs both ids, 2 then 7; emptying the stack logs a bare
  // "scenes".
  game().sceneList->Push(std::make_shared<Relay>(1));
  app::LogSceneStack(*game().sceneList);
  while (!game().sceneList->empty()) game().sceneList->Pop();
  app::LogSceneStack(*game().sceneList);

  EXPECT_EQ(Lines(), (std::vector<std::string>{"scenes 2", frameLine, endLine, "scenes 2",
                                               "scenes 2 7", "scenes"}));
}

// The loop logs the stack at its start and again when the Relay(1) swaps itself for a Relay(2),
// giving the same id twice. When the Relay(2) pops itself the stack is empty, logged as a bare
// "scenes".
TEST_F(StateHashLogTest, TheFrameLoopLogsTheStackAtItsStartAndAfterEveryChange) {
  game().sceneList->Push(std::make_shared<Relay>(1));
  engine.framesToRun = 10;
  app::RunFrameLoop(game());
  EXPECT_EQ(Lines(), (std::vector<std::string>{"scenes 7", "scenes 7", "scenes"}));
}

// With the variable unset, starting logs nothing: neither the stack nor a stage end creates the
// file.
TEST_F(StateHashLogTest, NothingIsLoggedWithoutTheVariable) {
  app::StopStateHashLog();
  std::remove(path.c_str());
  unsetenv("QV_STATE_HASH");
  app::StartStateHashLog();
  SceneActorsTest1& s = Push(0);
  app::LogSceneStack(*game().sceneList);
  s.PostUpdate();
  s.request = SCENE_ACTORSTEST1;
  s.NextScene();
  EXPECT_FALSE(std::ifstream(path).good());
}

}  // namespace
