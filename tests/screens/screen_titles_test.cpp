// The screens' own headings against the recording engine: each screen writes
// its title in white at text size 2 at its place, and leaves the text drawer
// at size 1.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "game_fixture.h"
#include "screens/scene_key_config.h"
#include "screens/scene_name_entry.h"
#include "screens/scene_pause.h"
#include "screens/scene_replay_list.h"
#include "scripted_input.h"
#include "text_draws.h"

namespace {

class ScreenTitles : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    savedLive_ = game().liveInput;
    savedInput_ = game().input;
    game().liveInput = &keys;
    game().input = &keys;
  }
  void TearDown() override {
    game().liveInput = savedLive_;
    game().input = savedInput_;
    GameFixture::TearDown();
  }

  ScriptedInput keys;

 private:
  Input* savedLive_ = nullptr;
  Input* savedInput_ = nullptr;
};

TEST_F(ScreenTitles, EachScreenHeadsItselfInWhiteAtSizeTwo) {
  struct Case {
    const char* title;
    std::function<std::shared_ptr<Scene>()> make;
    float x, y;
    int32_t priority;
  };
  // The pause menu centres its three items: its heading is 2h + 14 above
  // the first, at 120 - 3 (h + 10) / 2 with h = 8.
  const Case cases[] = {
      {"CONFIGURATION", [] { return std::make_shared<SceneKeyConfig>(); }, 20, 8, 16},
      {"ENTER SCORE NAME", [] { return std::make_shared<SceneNameEntry>(); }, 20, 8, 16},
      {"PAUSE.", [] { return std::make_shared<ScenePauseMenu>(); }, 108, 93 - 16 - 14, 20},
      {"REPLAY LIST", [] { return std::make_shared<SceneSelectReplay>(); }, 20, 8, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    std::shared_ptr<Scene> scene = c.make();
    sprites().calls.clear();
    scene->Render();
    text_draws::Style style;
    style.size = 2.0f;
    style.priority = c.priority;
    const auto title = text_draws::Glyphs(text_draws::Font::kRender, c.title, c.x, c.y, style);
    EXPECT_TRUE(text_draws::ContainsRun(sprites().calls, title))
        << "drawn:" << text_draws::Describe(sprites().calls);
    EXPECT_EQ(game().spriteText->size, 1.0f);
    EXPECT_EQ(game().spriteText->priority, 16);
  }
}

}  // namespace
