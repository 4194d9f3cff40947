// The game over and the closing screen over a stage scene: what building
// them clears, the music fade, the silent wait, the fresh push they need
// from counter 200, the way back to the title with the player's MILD, and
// their drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "actors/actor_pool.h"
#include "run_end_fixture.h"
#include "screens/scene_closing.h"
#include "screens/scene_game_over.h"

namespace {

struct Screen {
  const char* name;
  Scenes id;
  std::function<std::shared_ptr<SceneRunEnd>()> make;
};

const std::vector<Screen>& Screens() {
  static const std::vector<Screen> screens = {
      {"game over", SCENE_GAMEOVER, [] { return std::make_shared<SceneGameOver>(); }},
      {"closing", SCENE_FIN, [] { return std::make_shared<SceneFin>(); }},
  };
  return screens;
}

class RunEndScreens : public RunEndTest {
 protected:
  // Sprites drawn with the glyph cell `w` x 8 at `y` (the text's top), in
  // call order.
  std::vector<fake::SpriteCall> GlyphsAt(float y, float h) {
    std::vector<fake::SpriteCall> out;
    for (const auto& c : sprites().calls) {
      if (!c.fill && c.dst.y == y && c.dst.h == h) out.push_back(c);
    }
    return out;
  }
};

TEST_F(RunEndScreens, BuildingClearsThePerStageRecords) {
  for (const Screen& s : Screens()) {
    Game& g = game();
    for (int32_t i = 0; i < 7; ++i) {
      g.stageMisses[i] = i + 1;
      g.stageBombed[i] = true;
      g.stageAttacked[i] = true;
    }
    auto screen = s.make();
    EXPECT_EQ(screen->scene, s.id) << s.name;
    EXPECT_EQ(screen->frame, 0) << s.name;
    EXPECT_EQ(screen->fadeVolume, 100.0f) << s.name;
    for (int32_t i = 0; i < 7; ++i) {
      EXPECT_EQ(g.stageMisses[i], 0) << s.name << i;
      EXPECT_FALSE(g.stageBombed[i]) << s.name << i;
      EXPECT_FALSE(g.stageAttacked[i]) << s.name << i;
    }
  }
}

TEST_F(RunEndScreens, AFreshPushActsFromCounter200) {
  struct Case {
    const char* what;
    int32_t frames;  // frames run, the button on the last
    std::set<int32_t> push;
    std::set<int32_t> hold;  // held through every frame
    bool leaves;
  };
  const Case cases[] = {
      {"decide at 199", 199, {kButtonDecide}, {}, false},
      {"decide at 200", 200, {kButtonDecide}, {}, true},
      {"cancel at 200", 200, {kButtonCancel}, {}, true},
      {"pause at 200", 200, {2}, {}, false},
      {"decide held from the stage", 260, {}, {kButtonDecide, kButtonCancel}, false},
      {"decide late", 900, {kButtonDecide}, {}, true},
  };
  for (const Screen& s : Screens()) {
    for (const Case& c : cases) {
      Over(s.make());
      engine.log.clear();
      for (int32_t i = 0; i < c.frames; ++i) {
        keys->Clear();
        keys->hold = c.hold;
        if (i == c.frames - 1) keys->push = c.push;
        Frame();
      }
      keys->Clear();
      EXPECT_EQ(BackAtTitle(), c.leaves) << s.name << ": " << c.what;
      EXPECT_EQ(engine.Count("se:cursor play 0 0"), c.leaves ? 1 : 0) << s.name << ": " << c.what;
      // Back to a stage with the screen over it for the next case.
      while (!game().sceneList->empty()) game().sceneList->Pop();
      stage = &Push(0);
    }
  }
}

TEST_F(RunEndScreens, AScreenReachedInAReplayIsDismissedByTheLiveKeys) {
  for (const Screen& s : Screens()) {
    game().input = game().replayInput;  // answers every button free
    Over(s.make());
    Frames(200, {kButtonDecide});
    EXPECT_TRUE(BackAtTitle()) << s.name;
    game().sceneList->Pop();
    stage = &Push(0);
  }
}

TEST_F(RunEndScreens, MusicFadesOverAHundredFramesThenStopsFrom200) {
  game().settings.volumeBGM = 80;
  for (const Screen& s : Screens()) {
    for (fake::RecordingStream& m : music) {
      m.log.clear();
      m.volumes.clear();
    }
    SceneRunEnd& screen = Over(s.make());
    Frames(1);
    EXPECT_FLOAT_EQ(screen.fadeVolume, 79.2f) << s.name;  // 99 % of 80
    Frames(49);
    EXPECT_FLOAT_EQ(screen.fadeVolume, 40.0f) << s.name;
    Frames(50);
    EXPECT_FLOAT_EQ(screen.fadeVolume, 0.0f) << s.name;
    for (const fake::RecordingStream& m : music) {
      ASSERT_EQ(m.volumes.size(), 100u) << s.name;
      EXPECT_FLOAT_EQ(m.volumes.back(), 0.0f) << s.name;
      EXPECT_EQ(m.log.size(), 100u) << s.name;
    }
    Frames(99);  // counters 101..199: silence, nothing done
    for (const fake::RecordingStream& m : music) EXPECT_EQ(m.log.size(), 100u) << s.name;
    Frames(2);
    for (const fake::RecordingStream& m : music) {
      EXPECT_EQ(m.log.size(), 102u) << s.name;
      EXPECT_EQ(m.log.back(), "stop") << s.name;
    }
    game().sceneList->Pop();
  }
}

TEST_F(RunEndScreens, LeavingPutsThePlayersMildBack) {
  struct Case {
    int32_t savedMild;
    int32_t mild;  // as the run left it
    int32_t exMildBackup;
    int32_t expectedMild;
  };
  const Case cases[] = {
      {1, 0, 1, 1},   // an EX game played with MILD put aside
      {0, 0, 1, 1},   // the backup wins over the saved value
      {0, 1, -1, 0},  // a run that set MILD on its own
      {1, 1, -1, 1},
  };
  for (const Screen& s : Screens()) {
    for (const Case& c : cases) {
      Game& g = game();
      g.savedMild = c.savedMild;
      g.settings.mild = c.mild;
      g.exMildBackup = c.exMildBackup;
      g.player->continued = 1;
      g.continueCredits = 7;
      Over(s.make());
      Frames(200, {kButtonDecide});
      ASSERT_TRUE(BackAtTitle()) << s.name;
      EXPECT_EQ(g.settings.mild, c.expectedMild) << s.name << c.savedMild << c.exMildBackup;
      EXPECT_EQ(g.exMildBackup, -1) << s.name;
      EXPECT_EQ(g.continueCredits, 1) << s.name << ": no achievement points, one continue";
      EXPECT_EQ(g.player->continued, s.id == SCENE_GAMEOVER ? 0 : 1) << s.name;
      g.sceneList->Pop();
      stage = &Push(0);
    }
  }
}

// The stage's actors stay drawn under the screen, and go back to their pools
// with it: the title has no stage left to clear them.
TEST_F(RunEndScreens, LeavingEmptiesTheStagesActorLists) {
  for (const Screen& s : Screens()) {
    Game& g = game();
    ASSERT_NE(SpawnBullet(*g.enemyBulletList, 0, 0, 10.0f, 10.0f, 0.0f, 1.0f), nullptr);
    ASSERT_NE(SpawnBullet(*g.enemyList, 0, 0, 20.0f, 10.0f, 0.0f, 1.0f), nullptr);
    ASSERT_FALSE(g.optionList->empty()) << "the stage start made no options";
    Over(s.make());
    Frames(199);
    EXPECT_EQ(g.enemyBulletList->size(), 1u) << s.name;
    Frames(1, {kButtonDecide});
    ASSERT_TRUE(BackAtTitle()) << s.name;
    for (ActorList* l : {g.enemyBulletList, g.enemyList, g.itemList, g.effectList, g.shotList,
                         g.optionList, g.bombList}) {
      EXPECT_TRUE(l->empty()) << s.name;
    }
    EXPECT_EQ(ActorPools::Instance().bullets.index(), -1) << s.name;
    EXPECT_EQ(ActorPools::Instance().options.index(), -1) << s.name;
    g.sceneList->Pop();
    stage = &Push(0);
  }
}

TEST_F(RunEndScreens, OtherRequestsLeaveBothScenes) {
  for (const Screen& s : Screens()) {
    SceneRunEnd& screen = Over(s.make());
    screen.request = SCENE_END;
    screen.NextScene();
    EXPECT_EQ(game().sceneList->size(), 2u) << s.name;
    EXPECT_EQ(game().sceneList->Top().get(), &screen) << s.name;
    game().sceneList->Pop();
  }
}

TEST_F(RunEndScreens, GameOverDrawsTheFadeTheTitleAndTheBlinkingPrompt) {
  SceneGameOver& screen = Over(std::make_shared<SceneGameOver>());
  struct Case {
    int32_t counter;
    float black;
    float prompt;  // grey of the prompt, 0 when it is not drawn
  };
  const Case cases[] = {{60, 0.5f, 0.0f}, {200, 1.0f, 0.0f}, {201, 1.0f, 0.8f}, {204, 1.0f, 1.0f}};
  for (const Case& c : cases) {
    sprites().calls.clear();
    screen.frame = c.counter;
    screen.Render();
    const fake::SpriteCall& fade = sprites().calls.front();
    EXPECT_TRUE(fade.fill);
    EXPECT_EQ(fade.priority, 19);
    EXPECT_FLOAT_EQ(fade.color.a, c.black) << c.counter;
    const auto title = GlyphsAt(112.0f, 16.0f);  // size 2 at 120 - 8
    ASSERT_EQ(title.size(), 9u);
    EXPECT_EQ(title[0].dst.x, 106.0f);
    EXPECT_EQ(title[0].priority, 19);
    const auto prompt = GlyphsAt(136.0f, 8.0f);
    ASSERT_EQ(prompt.size(), c.prompt > 0.0f ? 22u : 0u) << c.counter;
    if (!prompt.empty()) {
      EXPECT_EQ(prompt[0].dst.x, 94.0f);
      EXPECT_FLOAT_EQ(prompt[0].color.g, c.prompt) << c.counter;
    }
    EXPECT_EQ(game().spriteText->priority, 16);
    EXPECT_EQ(game().spriteText->size, 1.0f);
  }
}

TEST_F(RunEndScreens, ClosingDrawsTheVeilTheThanksAndTheMakerLine) {
  SceneFin& screen = Over(std::make_shared<SceneFin>());
  screen.frame = 12;
  screen.Render();
  const auto& calls = sprites().calls;
  const float s = std::sin(12.0f / 18.0f);
  ASSERT_TRUE(calls[0].fill);
  EXPECT_EQ(calls[0].priority, 5);
  EXPECT_FLOAT_EQ(calls[0].color.r, 0.275f + 0.06f * s);
  EXPECT_FLOAT_EQ(calls[0].color.b, 0.095f + 0.02f * s);
  EXPECT_FLOAT_EQ(calls[0].color.a, 0.65f);
  ASSERT_TRUE(calls[1].fill);
  EXPECT_EQ(calls[1].priority, 20);
  EXPECT_FLOAT_EQ(calls[1].color.a, 0.7f);

  const auto thanks = GlyphsAt(95.0f, 16.0f);
  ASSERT_EQ(thanks.size(), 20u);
  EXPECT_EQ(thanks[0].dst.x, 40.0f);
  EXPECT_FLOAT_EQ(thanks[0].color.g, 0.5f);  // counter 12: light red
  EXPECT_EQ(thanks[0].priority, 19);

  // Twenty two-byte glyphs from the 8-pixel sheet.
  const auto line = GlyphsAt(129.0f, 8.0f);
  ASSERT_EQ(line.size(), 20u);
  EXPECT_EQ(line[0].dst.x, 80.0f);
  EXPECT_EQ(line[0].src.w, 8.0f);
  // The maker's name after twelve spaces: "Ｑ" is 0x82 0x70.
  const auto maker = GlyphsAt(145.0f, 8.0f);
  ASSERT_EQ(maker.size(), 20u);
  EXPECT_EQ(maker[12].dst.x, 80.0f + 12 * 8.0f);
  EXPECT_EQ(maker[12].src.x, 48 * 8.0f);
  EXPECT_EQ(maker[12].src.y, 2 * 8.0f);
  EXPECT_EQ(game().spriteText->priority, 16);

  sprites().calls.clear();
  screen.frame = 48;
  screen.Render();
  EXPECT_FLOAT_EQ(sprites().calls[1].color.a, 0.0f);
  EXPECT_FLOAT_EQ(GlyphsAt(95.0f, 16.0f)[0].color.g, 1.0f);
}

}  // namespace
