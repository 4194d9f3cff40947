// The live input's bindings on the controller and its four button states.
#include "core/input.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/game.h"

namespace {

// A controller that keeps its bindings and answers states the test sets.
class BindingController final : public Selene::IController {
 public:
  int32_t AddRef() override { return 1; }
  int32_t Release() override { return 1; }
  void BindPad(int32_t button, int32_t code) override { pads.insert({button, code}); }
  void UnbindPad(int32_t button, int32_t code) override { pads.erase({button, code}); }
  void BindKey(int32_t button, int32_t code) override { keys.insert({button, code}); }
  void UnbindKey(int32_t button, int32_t code) override { keys.erase({button, code}); }
  Selene::eInputState GetState(int32_t button) override {
    const auto it = states.find(button);
    return it != states.end() ? it->second : Selene::BUTTON_STATE_FREE;
  }
  void SetRepeat(int32_t, int32_t) override {}

  std::set<std::pair<int32_t, int32_t>> pads, keys;  // (button, code)
  std::map<int32_t, Selene::eInputState> states;
};

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override { Game::Instance().controller = &controller; }
  void TearDown() override { Game::Instance().controller = nullptr; }
  BindingController controller;
};

TEST_F(InputTest, LoadConfigBindsTheDefaultsAndTheFixedDirections) {
  Input input;
  EXPECT_TRUE(controller.keys.empty()) << "construction binds nothing";
  input.LoadConfig();
  const std::set<std::pair<int32_t, int32_t>> keys{
      {0, 44}, {1, 45}, {2, 46}, {3, 44},   {4, 45},   {5, 30},   {6, 31},
      {7, 32}, {8, 16}, {9, 17}, {16, 200}, {17, 208}, {18, 203}, {19, 205}};
  const std::set<std::pair<int32_t, int32_t>> pads{{0, 0},   {1, 1},   {2, 2},   {3, 0},  {4, 1},
                                                   {5, 2},   {6, 3},   {7, 4},   {8, 5},  {9, 6},
                                                   {16, 40}, {17, 41}, {18, 32}, {19, 33}};
  EXPECT_EQ(controller.keys, keys);
  EXPECT_EQ(controller.pads, pads);
  // Applying again leaves the same bindings.
  input.LoadConfig();
  EXPECT_EQ(controller.keys, keys);
  EXPECT_EQ(controller.pads, pads);
}

TEST_F(InputTest, EachButtonIsInExactlyOneState) {
  Input input;
  controller.states = {{0, Selene::BUTTON_STATE_PUSH},
                       {1, Selene::BUTTON_STATE_PULL},
                       {2, Selene::BUTTON_STATE_HOLD}};
  const std::vector<std::vector<bool>> expected = {{true, false, false, false},
                                                   {false, true, false, false},
                                                   {false, false, true, false},
                                                   {false, false, false, true}};
  for (int32_t b = 0; b < 4; ++b) {
    const std::vector<bool> got = {input.IsPush(b), input.IsPull(b), input.IsHold(b),
                                   input.IsFree(b)};
    EXPECT_EQ(got, expected[static_cast<size_t>(b)]) << "button " << b;
  }

  Game::Instance().controller = nullptr;
  Input without;
  EXPECT_TRUE(without.IsFree(0));
  EXPECT_FALSE(without.IsPush(0));
}

}  // namespace
