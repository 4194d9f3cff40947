// The values QV_START_STAGE takes (STAGE[,TYPE[,LOOP]]) and the stage ids
// and player types they start, and the values it refuses with their reason.
#include "app/stage_start_hook.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/scene_list.h"

namespace {

// A scene with empty frame methods, so StageRunOver sees nothing but the ids pushed on the stack.
class StubScene final : public Scene {
 public:
  explicit StubScene(Scenes id) : Scene(id) {}
  void Update() override {}
  void PostUpdate() override {}
  void Render() override {}
  void NextScene() override {}
};

// Each row is a value with the stage id and player type it must give: stages 1 to 3 give 0 to 2,
// EX in any case gives 6, 0 gives 255, B gives type 1 and A or no type gives 0, and LOOP 2 moves
// stages 1 to 3 to 3 to 5, so "2,B,2" gives 4 and 1.
TEST(StageStartHook, ReadsStageTypeAndLoop) {
  const struct {
    const char* value;
    int32_t stage;
    int32_t playerType;
  } cases[] = {
      {"1", 0, 0},     {"2", 1, 0},     {"3", 2, 0},      {"EX", 6, 0},
      {"ex", 6, 0},    {"Ex", 6, 0},    {"0", 255, 0},    {"1,B", 0, 1},
      {"3,b", 2, 1},   {"2,A", 1, 0},   {"1,A,1", 0, 0},  {"1,A,2", 3, 0},
      {"2,B,2", 4, 1}, {"3,a,2", 5, 0}, {"EX,B,1", 6, 1}, {"0,B", 255, 1},
  };
  for (const auto& c : cases) {
    std::string error;
    const std::optional<app::StageStart> start = app::ParseStageStart(c.value, &error);
    // ASSERT stops the test at the first refused value, before the optional is read; the message
    // prints the refusal text.
    ASSERT_TRUE(start.has_value()) << c.value << ": " << error;
    EXPECT_EQ(start->stage, c.stage) << c.value;
    EXPECT_EQ(start->playerType, c.playerType) << c.value;
  }
}

// Each refusal is matched by a substring of its message, so a short prefix such as "STAGE is" is
// enough; a leading zero, a leading space, an empty field and a fourth field are all refused.
TEST(StageStartHook, RefusesOtherValuesSayingWhy) {
  const struct {
    const char* value;
    const char* reason;
  } cases[] = {
      {"4", "STAGE is 1, 2, 3, EX or 0"},
      {"01", "STAGE is"},
      {" 1", "STAGE is"},
      {"stage1", "STAGE is"},
      {",A", "STAGE is"},
      {"1,C", "TYPE is A or B"},
      {"1,", "TYPE is A or B"},
      {"1,TYPE-A", "TYPE is A or B"},
      {"1,A,3", "LOOP is 1 or 2"},
      {"1,A,", "LOOP is 1 or 2"},
      {"EX,A,2", "LOOP 2 is for the stages 1, 2 and 3 only"},
      {"0,A,2", "LOOP 2 is for the stages 1, 2 and 3 only"},
      {"1,A,1,1", "more than STAGE, TYPE and LOOP"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(app::ParseStageStart(c.value, &error).has_value()) << c.value;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.value << ": " << error;
  }
}

// An empty stack and a stage with a pause screen over it are both still running; only a stack
// holding the title scene ends the run.
TEST(StageStartHook, TheRunIsOverOnceTheTitleIsOnTheStack) {
  SceneList scenes;
  EXPECT_FALSE(app::StageRunOver(scenes));
  scenes.Push(std::make_shared<StubScene>(SCENE_ACTORSTEST1));
  scenes.Push(std::make_shared<StubScene>(SCENE_PAUSEMENU));
  EXPECT_FALSE(app::StageRunOver(scenes));
  // Both pops empty the stack, so the title is checked alone.
  scenes.Pop();
  scenes.Pop();
  scenes.Push(std::make_shared<StubScene>(SCENE_TITLE));
  EXPECT_TRUE(app::StageRunOver(scenes));
}

}  // namespace
