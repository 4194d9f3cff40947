// The pause screen pushed over a stage scene of the fixture: the music it
// pauses and resumes where the stage's track would be, the READY count, the
// menu's input, the ways out to the title and out of the program, and the
// mouse pick of the watched actor.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "actors/bullet.h"
#include "core/buttons.h"
#include "core/scene_factory.h"
#include "core/shift_jis.h"
#include "core/sound_ids.h"
#include "core/window_scale.h"
#include "recording_sound.h"
#include "screens/scene_pause.h"
#include "screens/scene_title.h"
#include "screens/screen_factory.h"
#include "stage/map_background.h"
#include "stage_scene_fixture.h"

namespace {

using Log = std::vector<std::string>;

// A mouse whose position and left click the tests set directly; its reference counts are constant,
// so nothing is freed through it.
class ClickingMouse final : public Selene::IMouse {
 public:
  int32_t AddRef() override { return 1; }
  int32_t Release() override { return 0; }
  int32_t GetPosX() override { return x; }
  int32_t GetPosY() override { return y; }
  int32_t GetClickL() override { return click; }
  int32_t x = 0, y = 0, click = 0;
};

class PauseTest : public StageSceneTest {
 protected:
  void SetUp() override {
    StageSceneTest::SetUp();
    // One recording stream per music slot, named from bgm0 upward and logging to the shared
    // `music`, so the log shows which slot was paused, stopped or played.
    for (int32_t i = 0; i < kMusicSlots; ++i) {
      streams.push_back(std::make_unique<fake::RecordingStream>("bgm" + std::to_string(i), &music));
      game().bgms[i] = streams.back().get();
    }
    game().mouse = &mouse;
    game().titleSeen = true;
    // MakeScreen is the scene factory for these tests and is removed in TearDown; the title case
    // expects a SceneTitle on the list afterwards.
    SetSceneFactory(&MakeScreen);
  }
  void TearDown() override {
    SetSceneFactory(nullptr);
    game().mouse = nullptr;
    // The click test changes the window scale, so it is put back to 2.
    SetWindowScale(2);
    StageSceneTest::TearDown();
  }

  // The pause pushed over a stage `stageId` at stage frame `stageFrame`
  // while the streams `playing` play (the stage's start stops them all).
  ScenePauseMenu& PushPause(int32_t stageId = 0, int32_t stageFrame = 600,
                            std::vector<int32_t> playing = {}) {
    stage = &Push(stageId);
    stage->frame = stageFrame;
    // Streams are set after the stage is pushed because the stage's start stops them all; the log
    // is then cleared so only the pause's own calls appear.
    for (auto& s : streams) s->playing = false;
    for (int32_t i : playing) streams[static_cast<size_t>(i)]->playing = true;
    music.clear();
    // The pause picks the stream to pause when it is made, so `playing` must be set before this
    // line.
    auto pause = std::make_shared<ScenePauseMenu>();
    game().sceneList->Push(pause);
    return *pause;
  }

  // One frame of the top scene as the frame loop runs it, with `pushed`
  // buttons; the top scene is drawn alone, on a cleared recording.
  void Step(std::set<int32_t> pushed = {}) {
    engine.pushed = std::move(pushed);
    std::shared_ptr<Scene> top = game().sceneList->Top();
    top->Update();
    // Clearing between Update and Render leaves only this frame's drawing of the top scene for
    // Glyphs.
    sprites().calls.clear();
    top->Render();
    top->PostUpdate();
    top->NextScene();
  }

  // Unfilled sprite calls are the text glyphs; filled ones are shapes.
  std::vector<fake::SpriteCall> Glyphs() const {
    std::vector<fake::SpriteCall> glyphs;
    for (const fake::SpriteCall& c : engine.sprites->calls) {
      if (!c.fill) glyphs.push_back(c);
    }
    return glyphs;
  }

  Log music;
  std::vector<std::unique_ptr<fake::RecordingStream>> streams;
  ClickingMouse mouse;
  // Set by PushPause; a click during the pause changes this stage's watchedActor.
  SceneActorsTest1* stage = nullptr;
};

TEST_F(PauseTest, OpensWithTheMenuAndPausesTheFirstPlayingStream) {
  ScenePauseMenu& pause = PushPause(0, 600, {1, 3});
  EXPECT_EQ(pause.scene, SCENE_PAUSEMENU);
  // With streams 1 and 3 playing, only the lowest, 1, is paused, and 3 is left alone.
  EXPECT_EQ(pause.pausedBgm, 1);
  EXPECT_EQ(music, (Log{"bgm1 pause"}));
  // -1 means no resume has been chosen yet.
  EXPECT_EQ(pause.resumeFrame, -1);
  ASSERT_EQ(pause.menu->items.size(), 3u);
  const char* texts[] = {"げーむつづける", "たいとるもどる", "げーむ　おわる"};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(pause.menu->items[i].id, static_cast<int32_t>(i));
    EXPECT_EQ(pause.menu->items[i].text, ToShiftJis(texts[i]));
    EXPECT_TRUE(pause.menu->items[i].enabled);
  }
  EXPECT_TRUE(pause.menu->active);
  EXPECT_EQ(pause.menu->cursor, 0);

  // With both streams stopped, a pause made on its own finds nothing to pause and holds -1; it is
  // never pushed.
  streams[1]->playing = false;
  streams[3]->playing = false;
  EXPECT_EQ(ScenePauseMenu().pausedBgm, -1) << "no music playing";
}

TEST_F(PauseTest, ReadyBlinksFiftyFramesAndTheStageRunsOnThe97thFrame) {
  ScenePauseMenu& pause = PushPause();
  // Chosen at frame 11: the blink is off on the 50th frame after (60) and
  // would be off on the 51st (61), so either edge shows.
  for (int32_t i = 0; i < 11; ++i) Step();
  // frame holds the number of the frame about to run, so the decide lands on frame 11 and
  // resumeFrame takes that number.
  const int32_t chosen = pause.frame;
  Step({kButtonDecide});  // the choice's frame draws READY already
  ASSERT_EQ(pause.resumeFrame, chosen);
  EXPECT_FALSE(pause.menu->active);

  // READY blinks on and off every three frames until 50 frames have passed since the choice, then
  // stays on; every other pair of frames it is dimmed to 0.75. At frame 15 that gives 1 × 0.75,
  // and at frame 12 it gives 0.
  const auto alphaAt = [](int32_t frame, bool blinking) {
    const float on = blinking ? static_cast<float>((frame / 3) % 2) : 1.0f;
    return on * (1.0f - 0.25f * static_cast<float>((frame / 2) % 2));
  };
  std::vector<float> alphas;
  // The count starts at 1 because the choosing frame already drew READY.
  int32_t framesOnTop = 1;
  while (game().sceneList->Top().get() == &pause) {
    const std::vector<fake::SpriteCall> glyphs = Glyphs();
    ASSERT_EQ(glyphs.size(), 5u) << "READY alone";
    EXPECT_EQ(glyphs[0].dst.x, 145.0f);
    EXPECT_EQ(glyphs[0].dst.y, 108.0f);
    EXPECT_EQ(glyphs[0].priority, 20);
    // Step has already advanced frame past the one it drew.
    const int32_t drawnFrame = pause.frame - 1;
    EXPECT_FLOAT_EQ(glyphs[0].color.a, alphaAt(drawnFrame, drawnFrame - chosen < 50))
        << "frame " << drawnFrame - chosen << " after the choice";
    Step();
    ++framesOnTop;
  }
  // Frames 0..95 after the choice show READY; the 97th (96 after) removes
  // the screen, so the stage updates again on the next one.
  EXPECT_EQ(framesOnTop, 97);
  EXPECT_EQ(game().sceneList->Top().get(), stage);
  // READY was drawn at priority 20; once the pause is gone, the text priority is back to 16.
  EXPECT_EQ(game().spriteText->priority, 16);
}

TEST_F(PauseTest, MenuInputActsOnTheItemUnderTheCursorBeforeTheMove) {
  game().sounds[SOUND_CURSOR] =
      game().engineCore->GetSoundManager()->CreateStaticSound("cursor", "", 0, 1, 0);
  // Decide acts on the item the cursor held before this frame's move, and the cursor still moves:
  // cursor 1 with Decide and Down asks for the title and ends on 2. With Up and Down together only
  // Up counts, so 0 wraps to 2. Pause, any Escape in the key buffer, or deciding item 0 resumes.
  const struct {
    int32_t cursor;
    std::set<int32_t> pushed;
    int32_t escapes;
    bool resumes;
    Scenes request;
    int32_t cursorAfter;
  } cases[] = {
      {0, {kButtonDecide, kButtonDown}, 0, true, SCENE_NONAME, 1},
      {1, {kButtonDecide, kButtonDown}, 0, false, SCENE_TITLE, 2},
      {0, {kButtonDecide, kButtonUp}, 0, true, SCENE_NONAME, 2},
      {2, {kButtonDecide, kButtonUp}, 0, false, SCENE_QUIT_APP, 1},
      {2, {kButtonDown}, 0, false, SCENE_NONAME, 0},
      {0, {kButtonUp, kButtonDown}, 0, false, SCENE_NONAME, 2},
      {1, {kButtonPause}, 0, true, SCENE_NONAME, 1},
      {2, {}, 2, true, SCENE_NONAME, 2},
      {1, {}, 0, false, SCENE_NONAME, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("cursor " + std::to_string(c.cursor) + ", " + std::to_string(c.pushed.size()) +
                 " buttons, " + std::to_string(c.escapes) + " escapes");
    ScenePauseMenu pause;
    pause.frame = 7;
    pause.menu->cursor = c.cursor;
    // Escape keys are queued before the other key, and the whole buffer is read in one Update.
    for (int32_t i = 0; i < c.escapes; ++i) engine.keyBuffer.push_back(Selene::KEY_ESCAPE);
    engine.keyBuffer.push_back(30);  // other keys do nothing
    engine.log.clear();
    // This local pause is never pushed; its Update runs alone.
    engine.pushed = c.pushed;
    pause.Update();
    EXPECT_TRUE(engine.keyBuffer.empty()) << "the key buffer is read to its end";
    EXPECT_EQ(pause.resumeFrame, c.resumes ? 7 : -1);
    EXPECT_EQ(pause.request, c.request);
    // The menu stays active only while nothing has been chosen.
    EXPECT_EQ(pause.menu->active, !c.resumes && c.request == SCENE_NONAME);
    EXPECT_EQ(pause.menu->cursor, c.cursorAfter);
    const Log moveSound{"se:cursor stop -1", "se:cursor play 0 0"};
    // The cursor sound is stopped and then played only when the cursor moved; Pause on item 1
    // moves nothing and stays silent.
    EXPECT_EQ(engine.Entries("se:cursor"), c.cursor != c.cursorAfter ? moveSound : Log{});
  }
}

TEST_F(PauseTest, ResumeRestartsTheStageTrackWhereItWouldBeNow) {
  // Frames run at 60 per second, as the pair 6000 and 100 s shows. Past the first run, the time
  // wraps into the loop: at stage 6 frame 18000, 300 s − 125.14 = 174.86; less one loop of 111.43
  // that is 63.43, and adding the loop start 13.71 gives 77.14. In one case the stream played
  // again differs from the one paused.
  const struct {
    int32_t stageId;
    int32_t stageFrame;
    int32_t bgmStartFrame;
    int32_t pausedStream;
    int32_t stream;  // the stream played again
    float start;     // where the first block starts
    float loopStart;
    float end;
  } cases[] = {
      {0, 6000, 0, 0, 0, 34.45f, 16.3f, 84.85f},  // 100 s
      {0, 3600, 0, 0, 0, 63.0f, 16.3f, 84.85f},   // 60 s
      {3, 1200, 600, 0, 0, 13.0f, 16.3f, 84.85f},
      {1, 6000, 0, 1, 1, 6.68f, 0.0f, 93.32f},
      {4, 12000, 0, 1, 1, 13.36f, 0.0f, 93.32f},
      {2, 5685, 0, 3, 3, 33.31f, 0.0f, 61.44f},
      {5, 5686, 0, 3, 2, 17.4447f, 0.0f, 77.322f},  // past the second track's frame
      {2, 9000, 6000, 2, 2, 50.0f, 0.0f, 77.322f},
      {6, 12000, 0, 4, 4, 88.57f, 13.71f, 125.14f},  // 200 s
      {6, 18000, 0, 4, 4, 77.14f, 13.71f, 125.14f},  // 300 s
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("stage " + std::to_string(c.stageId) + " frame " + std::to_string(c.stageFrame));
    ScenePauseMenu& pause = PushPause(c.stageId, c.stageFrame, {c.pausedStream});
    // The track's time counts from this frame, so frame 9000 with a start of 6000 is 3000 / 60 =
    // 50 s in, the start expected in that case.
    game().bgmStartFrame = c.bgmStartFrame;
    music.clear();
    // SCENE_END through NextScene is the resume path, run here without waiting out READY.
    pause.request = SCENE_END;
    pause.NextScene();

    Log expected;
    for (int32_t i = 0; i < kMusicSlots; ++i) {
      // Every stream but the paused one is stopped, then one stream plays two blocks; the volume
      // is never touched.
      if (i != c.pausedStream) expected.push_back("bgm" + std::to_string(i) + " stop");
    }
    expected.push_back("bgm" + std::to_string(c.stream) + " play blocks 2");
    EXPECT_EQ(music, expected) << "the volume is left as it was";
    const std::vector<Selene::SPlayBlock>& blocks = streams[static_cast<size_t>(c.stream)]->blocks;
    ASSERT_EQ(blocks.size(), 2u);
    // The first block plays once, from the computed time to the end; the second repeats forever
    // from the loop start.
    EXPECT_EQ(blocks[0].LoopCount, 0);
    EXPECT_NEAR(blocks[0].StartTime, c.start, 1e-3);
    EXPECT_FLOAT_EQ(blocks[0].EndTime, c.end);
    EXPECT_EQ(blocks[1].LoopCount, -1);
    EXPECT_FLOAT_EQ(blocks[1].StartTime, c.loopStart);
    EXPECT_FLOAT_EQ(blocks[1].EndTime, c.end);
    EXPECT_EQ(game().sceneList->Top().get(), stage) << "the pause removed itself";
    // The stage is popped so the next case pushes its own.
    game().sceneList->Pop();
  }
}

TEST_F(PauseTest, ResumeWithoutPausedMusicStopsEveryStreamAndPlaysNone) {
  // The tutorial stage and stage 0, with nothing paused, both give six stops and no play.
  for (int32_t stageId : {0, kTutorialStageId}) {
    ScenePauseMenu& pause = PushPause(stageId);
    ASSERT_EQ(pause.pausedBgm, -1);
    music.clear();
    pause.request = SCENE_END;
    pause.NextScene();
    EXPECT_EQ(music,
              (Log{"bgm0 stop", "bgm1 stop", "bgm2 stop", "bgm3 stop", "bgm4 stop", "bgm5 stop"}))
        << "stage " << stageId;
    game().sceneList->Pop();
  }
}

TEST_F(PauseTest, TitleAndQuitEmptyTheStageAndPutTheMildSettingBack) {
  const struct {
    int32_t cursor;  // 1: title, 2: end the game
    // exMildBackup, when not -1, wins over savedMild, and it is reset to -1 either way: saved 0
    // with backup 1 ends at 1, and saved 0 with no backup ends at 0.
    int32_t savedMild, mild, exMildBackup;
    int32_t mildAfter;
  } cases[] = {
      {1, 0, 1, -1, 0},                   // a replay's MILD goes back to the player's
      {1, 1, 0, -1, 1}, {1, 0, 0, 1, 1},  // the EX game put MILD aside
      {2, 0, 1, -1, 0}, {2, 0, 0, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("item " + std::to_string(c.cursor) + " saved " + std::to_string(c.savedMild) +
                 " mild " + std::to_string(c.mild) + " backup " + std::to_string(c.exMildBackup));
    game().savedMild = c.savedMild;
    game().settings.mild = c.mild;
    game().exMildBackup = c.exMildBackup;
    ScenePauseMenu& pause = PushPause();
    // A Bullet in each list shows that leaving empties both lists.
    game().enemyList->push_back(std::make_shared<Bullet>());
    game().effectList->push_back(std::make_shared<Bullet>());
    pause.menu->cursor = c.cursor;
    Step({kButtonDecide});

    EXPECT_TRUE(game().enemyList->empty());
    EXPECT_TRUE(game().effectList->empty());
    EXPECT_EQ(game().settings.mild, c.mildAfter);
    EXPECT_EQ(game().exMildBackup, -1);
    // The title choice leaves only a SceneTitle, while ending the game leaves the list empty.
    if (c.cursor == 1) {
      ASSERT_EQ(game().sceneList->size(), 1u);
      EXPECT_NE(dynamic_cast<SceneTitle*>(game().sceneList->Top().get()), nullptr);
      game().sceneList->Pop();
    } else {
      EXPECT_TRUE(game().sceneList->empty()) << "the program ends";
    }
  }
}

TEST_F(PauseTest, ClickPicksTheFirstEnemyNearItAtTheWindowScale) {
  // Adds a Bullet to the enemy list at (x, y) with the given animation type, and returns it so
  // picks can be compared.
  const auto enemy = [this](float x, float y, AnimationType anim) {
    auto e = std::make_shared<Bullet>();
    e->x = x;
    e->y = y;
    e->animType = anim;
    game().enemyList->push_back(e);
    return e.get();
  };
  ScenePauseMenu& pause = PushPause();
  // This one is listed first and sits exactly at (100, 50), yet with ANIM_NONE it is passed over.
  enemy(100.0f, 50.0f, ANIM_NONE);  // never picked
  Bullet* near = enemy(108.0f, 42.0f, 5);
  Bullet* exact = enemy(100.0f, 50.0f, 5);
  Bullet* other = enemy(200.0f, 150.0f, 5);

  // The window position is divided by the scale, so (300, 150) at scale 3 is (100, 50). There,
  // near, 8 off on each axis, is taken ahead of exact because it comes first in the list. At (100,
  // 58) near is 16 off vertically, so exact is picked. A click on empty space clears the watched
  // actor, and no click leaves it unchanged.
  const struct {
    int32_t scale;
    int32_t x, y, click;
    Bullet* before;
    Bullet* picked;
  } cases[] = {
      {3, 300, 150, 1, nullptr, near},  // (100, 50): the first in list order
      {2, 200, 100, 1, nullptr, near},
      {2, 300, 150, 1, nullptr, nullptr},  // (150, 75): nothing there
      {3, 600, 450, 1, nullptr, other},
      {1, 300, 150, 1, near, nullptr},  // empty space clears
      {3, 300, 150, 0, other, other},   // no click
      {4, 400, 200, 1, nullptr, near},
      {3, 300, 174, 1, nullptr, exact},  // (100, 58): past the first
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("scale " + std::to_string(c.scale) + " at " + std::to_string(c.x) + "," +
                 std::to_string(c.y));
    SetWindowScale(c.scale);
    mouse.x = c.x;
    mouse.y = c.y;
    mouse.click = c.click;
    stage->watchedActor = c.before;
    // The pause's own Update writes the pick into the stage below.
    pause.Update();
    EXPECT_EQ(stage->watchedActor, c.picked);
  }
  // Scale 2 is restored for the later tests.
  SetWindowScale(2);
}

}  // namespace
