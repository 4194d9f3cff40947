/*
 * Drives the frame loop over a stack of scenes. Each frame updates only the top scene, then
 * renders every scene from the bottom up into a 320 × 240 target, which is stretched onto the 640
 * × 480 window. The loop skips some frames while a stage is crowded and the wait setting is on. It
 * shakes the window blit while the quake counter is non-zero, and it shows the unlock notice
 * overlay. LoggingScene writes its updates and renders to a shared event list, so the tests can
 * check their order and can push or pop scenes from inside a frame.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "app/frame_loop.h"
#include "core/sound_ids.h"
#include "game_fixture.h"
#include "platform/random.h"
#include "screens/unlock_notice.h"

namespace {

using Events = std::vector<std::string>;

// A scene that logs its phases and runs a callback from NextScene.
class LoggingScene : public Scene {
 public:
  // The scene id starts as SCENE_TEST, and tests overwrite `scene` so the scene passes for a stage
  // or a screen. The event list is not owned and must outlive the scene.
  LoggingScene(std::string name, Events* events)
      : Scene(SCENE_TEST), name_(std::move(name)), events_(events) {}
  void Update() override {
    events_->push_back(name_ + " update " + std::to_string(frame));
    if (onUpdate) onUpdate(*this);
  }
  // The log shows that this runs before NextScene and only for the top scene. A covered scene's
  // frame therefore stays where it was.
  void PostUpdate() override { ++frame; }
  void Render() override { events_->push_back(name_ + " render"); }
  void NextScene() override {
    if (onNext) onNext(*this);
  }
  std::function<void(LoggingScene&)> onUpdate;
  std::function<void(LoggingScene&)> onNext;

 private:
  std::string name_;
  Events* events_;
};

using FrameLoop = GameFixture;

TEST_F(FrameLoop, PushedSceneUpdatesNextFrameAndEmptyStackEndsLoop) {
  Events events;
  auto bottom = std::make_shared<LoggingScene>("A", &events);
  // The request is made on frame 0 and handled in NextScene of the same frame.
  bottom->onUpdate = [](LoggingScene& s) {
    if (s.frame == 0) s.request = SCENE_PAUSEMENU;
  };
  bottom->onNext = [&events](LoggingScene& s) {
    if (s.request == SCENE_PAUSEMENU) {
      s.request = SCENE_NONAME;
      auto top = std::make_shared<LoggingScene>("B", &events);
      top->onNext = [](LoggingScene& b) {
        // By the time NextScene runs, PostUpdate has already raised frame to 1, so B pops itself
        // after its first update.
        if (b.frame == 1) Game::Instance().sceneList->Pop();
      };
      Game::Instance().sceneList->Push(top);
      EXPECT_EQ(Game::Instance().sceneList->Top(), top);  // the top at once
    } else if (s.frame == 2) {                            // B's frame did not advance A's
      Game::Instance().sceneList->Pop();
    }
  };
  game().sceneList->Push(bottom);
  // The test drops its own reference, leaving the scene to the stack.
  bottom.reset();
  // Ten is only an upper bound. The loop stops by itself once the stack is empty after frame 3, so
  // "run 60" is logged three times and the list's frame ends at 3.
  engine.framesToRun = 10;
  app::RunFrameLoop(game());

  EXPECT_EQ(events, (Events{"A update 0", "A render",              // frame 1: asks, pushes B
                            "B update 0", "A render", "B render",  // frame 2: B pops itself
                            "A update 1", "A render"}));           // frame 3: A pops itself
  EXPECT_EQ(engine.Count("run 60"), 3);
  EXPECT_TRUE(game().sceneList->empty());
  EXPECT_EQ(game().sceneList->frame, 3);
}

TEST_F(FrameLoop, EngineQuitEndsLoopAndFrameDrawsInOrder) {
  Events events;
  game().sceneList->Push(std::make_shared<LoggingScene>("A", &events));
  engine.framesToRun = 1;
  app::RunFrameLoop(game());
  // One frame is allowed, so the engine's second run call reports quit and the loop ends before
  // drawing again. That is why the log starts and ends with "run 60".
  EXPECT_EQ(engine.Count("run 60"), 2);
  EXPECT_EQ(engine.log,
            (Events{"run 60", "sound update", "clear", "begin drawing", "select target", "clear",
                    "line begin", "sprites begin", "sprites end", "line end", "select window",
                    "sprites begin", "sprites end", "end drawing", "end frame", "run 60"}));
  // The target is doubled on each axis, from 320 × 240 to 640 × 480, at priority 16 with blend 0.
  ASSERT_EQ(sprites().calls.size(), 1u);  // the target stretched to the window
  const fake::SpriteCall& blit = sprites().calls[0];
  EXPECT_EQ(blit.texture, game().renderTarget);
  EXPECT_EQ(blit.dst.x, 0.0f);
  EXPECT_EQ(blit.dst.w, 640.0f);
  EXPECT_EQ(blit.dst.h, 480.0f);
  EXPECT_EQ(blit.src.w, 320.0f);
  EXPECT_EQ(blit.src.h, 240.0f);
  EXPECT_EQ(blit.priority, 16);
  EXPECT_EQ(blit.blend, 0);
}

// Replaces the list's contents with n default Bullets. The tests depend only on how many actors
// each list holds.
void Fill(ActorList* list, size_t n) {
  list->clear();
  for (size_t i = 0; i < n; ++i) list->push_back(std::make_shared<Bullet>());
}

// A list is crowded once it passes its own limit: more than 70 bullets, 90 effects, 90 items or 40
// enemies. The mixed rows show that 150 actors in total, with none over its own limit, pass, while
// 151 count as crowded. Each crowded call adds one to the counter.
TEST_F(FrameLoop, CrowdedStageThresholds) {
  game().settings.wait = 1;
  const struct {
    size_t bullets, effects, items, enemies;
    bool crowded;
  } cases[] = {
      {70, 0, 0, 0, false},    {71, 0, 0, 0, true},    {0, 90, 0, 0, false}, {0, 91, 0, 0, true},
      {0, 0, 90, 0, false},    {0, 0, 91, 0, true},    {0, 0, 0, 40, false}, {0, 0, 0, 41, true},
      {40, 40, 40, 30, false}, {40, 40, 40, 31, true},
  };
  for (const auto& c : cases) {
    Fill(game().enemyBulletList, c.bullets);
    Fill(game().effectList, c.effects);
    Fill(game().itemList, c.items);
    Fill(game().enemyList, c.enemies);
    int32_t crowded = 0;
    app::SkipCrowdedFrame(game(), crowded);
    EXPECT_EQ(crowded, c.crowded ? 1 : 0)
        << c.bullets << " " << c.effects << " " << c.items << " " << c.enemies;
  }
}

// With wait on, each crowded call adds one to the counter, and the frame is skipped when the
// counter reaches a multiple of 3. Calls 1 to 4 count 1 to 4 and skip at 3. The three calm calls
// leave the counter at 4. The last two count 5 and 6, so the final call skips.
TEST_F(FrameLoop, WaitSkipsEveryThirdCrowdedFrameAndKeepsCounting) {
  Fill(game().enemyBulletList, 71);
  int32_t crowded = 0;
  std::vector<bool> skips;
  game().settings.wait = 1;
  for (int i = 0; i < 4; ++i) skips.push_back(app::SkipCrowdedFrame(game(), crowded));
  Fill(game().enemyBulletList, 10);  // a calm stretch counts nothing
  for (int i = 0; i < 3; ++i) skips.push_back(app::SkipCrowdedFrame(game(), crowded));
  Fill(game().enemyBulletList, 71);
  for (int i = 0; i < 2; ++i) skips.push_back(app::SkipCrowdedFrame(game(), crowded));
  EXPECT_EQ(skips,
            (std::vector<bool>{false, false, true, false, false, false, false, false, true}));

  game().settings.wait = 0;
  crowded = 0;
  for (int i = 0; i < 9; ++i) EXPECT_FALSE(app::SkipCrowdedFrame(game(), crowded));
  EXPECT_EQ(crowded, 0);
}

// With wait on, nine crowded frames skip frames 3, 6 and 9, leaving 6 updates. With wait off, all
// 9 frames update.
TEST_F(FrameLoop, WaitOnRunsSixOfNineCrowdedFrames) {
  for (int wait : {1, 0}) {
    Events events;
    game().settings.wait = wait;
    Fill(game().enemyBulletList, 71);
    game().sceneList->Push(std::make_shared<LoggingScene>("A", &events));
    engine.framesToRun = 9;
    app::RunFrameLoop(game());
    size_t updates = 0;
    for (const std::string& e : events) updates += e.rfind("A update", 0) == 0;
    EXPECT_EQ(updates, wait != 0 ? 6u : 9u) << "wait " << wait;
    game().sceneList->Pop();
  }
}

// Each shaking frame draws two random numbers and offsets the blit by r % 8 - 4 on each axis. A
// quake of 3 counts down over three frames, using six draws. The fourth frame draws nothing and
// blits at 0, 0.
TEST_F(FrameLoop, QuakeShakesWithTwoDrawsPerFrame) {
  Events events;
  game().sceneList->Push(std::make_shared<LoggingScene>("A", &events));
  platform::SeedRandom(1234);
  std::vector<std::pair<float, float>> expected;
  for (int i = 0; i < 3; ++i) {
    const int32_t r1 = platform::Random();
    const int32_t r2 = platform::Random();
    expected.emplace_back(static_cast<float>(r1 % 8 - 4), static_cast<float>(r2 % 8 - 4));
  }
  expected.emplace_back(0.0f, 0.0f);
  platform::SeedRandom(1234);
  const uint64_t drawsBefore = platform::RandomDrawCount();

  game().quake = 3;
  engine.framesToRun = 4;
  app::RunFrameLoop(game());
  ASSERT_EQ(sprites().calls.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(sprites().calls[i].dst.x, expected[i].first) << "frame " << i;
    EXPECT_EQ(sprites().calls[i].dst.y, expected[i].second) << "frame " << i;
  }
  EXPECT_EQ(platform::RandomDrawCount() - drawsBefore, 6u);
  EXPECT_EQ(game().quake, 0);

  // Two more frames take the counter from -1 to -3, using four more draws and bringing the total
  // to 10.
  game().quake = -1;  // counts further down and shakes every frame
  engine.framesToRun = 2;
  app::RunFrameLoop(game());
  EXPECT_EQ(game().quake, -3);
  EXPECT_EQ(platform::RandomDrawCount() - drawsBefore, 10u);

  // INT32_MIN + 1 becomes INT32_MIN and then INT32_MAX. Each frame still uses two draws, bringing
  // the total to 14.
  game().quake = INT32_MIN + 1;  // a script's value: the count wraps at the bottom
  engine.framesToRun = 2;
  app::RunFrameLoop(game());
  EXPECT_EQ(game().quake, INT32_MAX);
  EXPECT_EQ(platform::RandomDrawCount() - drawsBefore, 14u);
}

// The shake and its countdown stop while a stage scene lies below the top scene. A lone stage, or
// a stack without a stage, still shakes. After two frames the quake is 1 when the stack shakes, or
// stays at 3 with no random draws when it does not.
TEST_F(FrameLoop, ShakeIsHeldWhileAStageSceneLiesUnderAnotherScene) {
  const struct {
    std::vector<Scenes> stack;  // bottom first
    bool shakes;
  } cases[] = {
      {{SCENE_ACTORSTEST1}, true},
      {{SCENE_TITLE}, true},
      {{SCENE_TITLE, SCENE_KEYCONFIG}, true},
      {{SCENE_ACTORSTEST1, SCENE_PAUSEMENU}, false},
      {{SCENE_ACTORSTEST1, SCENE_RESULT}, false},
      {{SCENE_ACTORSTEST1, SCENE_CONTINUE, SCENE_GAMEOVER}, false},
  };
  for (const auto& c : cases) {
    Events events;
    for (Scenes id : c.stack) {
      auto scene = std::make_shared<LoggingScene>("S", &events);
      scene->scene = id;
      game().sceneList->Push(scene);
    }
    sprites().calls.clear();
    platform::SeedRandom(99);  // the first draws shake by a non-zero offset
    const uint64_t drawsBefore = platform::RandomDrawCount();
    game().quake = 3;
    engine.framesToRun = 2;
    app::RunFrameLoop(game());

    SCOPED_TRACE("stack of " + std::to_string(c.stack.size()) + ", top " +
                 std::to_string(c.stack.back()));
    EXPECT_EQ(game().quake, c.shakes ? 1 : 3);
    EXPECT_EQ(platform::RandomDrawCount() - drawsBefore, c.shakes ? 4u : 0u);
    ASSERT_EQ(sprites().calls.size(), 2u);
    bool offset = false;
    for (const fake::SpriteCall& blit : sprites().calls) {
      offset = offset || blit.dst.x != 0.0f || blit.dst.y != 0.0f;
    }
    EXPECT_EQ(offset, c.shakes);
    while (!game().sceneList->empty()) game().sceneList->Pop();
  }
}

// Notice box, icon and text as drawn for a timer value.
struct Notice {
  // The two fills are the outer box and the inner box, which sits one pixel inside it.
  std::vector<fake::SpriteCall> fills;
  std::vector<fake::SpriteCall> icons;  // 20 × 20 sources
  std::vector<fake::SpriteCall> glyphs;
};

// Queues achievement 5 and installs the notice as the scene list's overlay before each test.
class UnlockNoticeTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    game().achievements = std::make_shared<Achievement>();
    game().achievements->entries[5].title = "CLEAR 1 NOMISS";  // 14 bytes
    game().achievements->entries[6].title = "A";
    game().unlockQueue.push_back(5);
    notice = std::make_shared<UnlockNotice>(game());
    game().sceneList->SetOverlay(notice);
  }
  // Sets the timer, draws one frame and sorts the sprite calls into groups. Fill calls become the
  // box, 20-wide sources become the icon, and everything else is treated as text.
  Notice Draw(int32_t timer, int32_t frame = 0) {
    sprites().calls.clear();
    notice->timer = timer;
    notice->Draw(frame);
    Notice n;
    for (const fake::SpriteCall& c : sprites().calls) {
      (c.fill ? n.fills : c.src.w == 20.0f ? n.icons : n.glyphs).push_back(c);
    }
    return n;
  }

  std::shared_ptr<UnlockNotice> notice;
};

// The box moves down 2 px per timer step from -30 and stops at 0 once the timer reaches 15. For
// example, a timer of 10 puts it at -10.
TEST_F(UnlockNoticeTest, BoxSlidesInFromAboveAtTheRightEdge) {
  const struct {
    int32_t timer;
    float y;
  } cases[] = {{0, -30}, {10, -10}, {15, 0}, {100, 0}};
  for (const auto& c : cases) {
    const Notice n = Draw(c.timer);
    ASSERT_EQ(n.fills.size(), 2u);
    // width max(14, 10) * 6 + 31 = 115, left 320 - 115
    EXPECT_EQ(n.fills[0].dst.x, 205.0f);
    EXPECT_EQ(n.fills[0].dst.y, c.y) << c.timer;
    EXPECT_EQ(n.fills[0].dst.w, 115.0f);
    EXPECT_EQ(n.fills[0].dst.h, 30.0f);
    EXPECT_EQ(n.fills[1].dst.x, 206.0f);
    EXPECT_EQ(n.fills[1].dst.y, c.y + 1);
    EXPECT_EQ(n.fills[1].dst.w, 113.0f);
    EXPECT_EQ(n.fills[1].dst.h, 28.0f);
    EXPECT_EQ(n.fills[0].priority, 20);
    EXPECT_EQ(n.fills[0].blend, 1);
    EXPECT_FLOAT_EQ(n.fills[1].color.r, 0.2f);
    // The icon at x + 3, y + 4.
    ASSERT_EQ(n.icons.size(), 1u);
    EXPECT_EQ(n.icons[0].dst.x, 208.0f);
    EXPECT_EQ(n.icons[0].dst.y, c.y + 4);
    EXPECT_EQ(n.icons[0].priority, 20);
    // "UNLOCKED:" (9 glyphs) at x + 28, y + 5, then the title at y + 16.
    ASSERT_EQ(n.glyphs.size(), 9u + 14u);
    EXPECT_EQ(n.glyphs[0].dst.x, 233.0f);
    EXPECT_EQ(n.glyphs[0].dst.y, c.y + 5);
    EXPECT_EQ(n.glyphs[9].dst.y, c.y + 16);
    EXPECT_EQ(n.glyphs[0].priority, 20);
  }
  // Drawing the notice raises the text priority to 20, and the text object's own priority of 16 is
  // put back afterwards.
  EXPECT_EQ(game().spriteText->priority, 16);  // restored

  // With a one-letter title the width is 10 * 6 + 31 = 91.
  game().unlockQueue.front() = 6;  // a short title keeps the width of 10
  EXPECT_EQ(Draw(20).fills[0].dst.w, 91.0f);
}

// The alpha from time and the alpha from the player's distance multiply. For example, 0.1 near the
// box times 0.55 at timer 170 gives 0.055. The box and icon are drawn at 0.7 times that alpha, and
// the text at the full alpha.
TEST_F(UnlockNoticeTest, FadesByTimeAndByPlayerProximity) {
  const struct {
    float px, py;
    int32_t timer;
    float alpha;
  } cases[] = {
      {128, 200, 100, 1.0f}, {128, 200, 160, 1.0f}, {128, 200, 170, 0.55f},
      {128, 200, 179, 0.1f}, {256, 0, 50, 0.1f},    {256, 0, 170, 0.055f},
      {256, 50, 50, 0.5f},   {256, 5, 50, 0.1f},    {356, 0, 50, 1.0f},
  };
  for (const auto& c : cases) {
    game().player->x = c.px;
    game().player->y = c.py;
    const Notice n = Draw(c.timer);
    SCOPED_TRACE(std::to_string(c.px) + "," + std::to_string(c.py) + " t " +
                 std::to_string(c.timer));
    EXPECT_NEAR(n.fills[0].color.a, 0.7f * c.alpha, 1e-6);
    EXPECT_NEAR(n.fills[1].color.a, 0.7f * c.alpha, 1e-6);
    EXPECT_NEAR(n.icons[0].color.a, 0.7f * c.alpha, 1e-6);
    EXPECT_NEAR(n.glyphs[0].color.a, c.alpha, 1e-6);
    EXPECT_NEAR(n.glyphs.back().color.a, c.alpha, 1e-6);
  }
}

// When (frame / 2) is odd, which is frames 2 and 3 of every four, the title dims to r 0.8 and g
// 0.6.
TEST_F(UnlockNoticeTest, TitleFlashesEveryTwoFrames) {
  for (int32_t frame : {0, 1, 2, 3, 4}) {
    const Notice n = Draw(50, frame);
    const float f = static_cast<float>((frame / 2) % 2);
    EXPECT_FLOAT_EQ(n.glyphs.back().color.r, 1.0f - 0.2f * f) << frame;
    EXPECT_FLOAT_EQ(n.glyphs.back().color.g, 1.0f - 0.4f * f) << frame;
    EXPECT_FLOAT_EQ(n.glyphs[0].color.r, 1.0f) << frame;  // "UNLOCKED:" stays white
  }
}

// The first frame starts the notice at timer 1, stopping and then playing the sound. After 180
// frames the timer becomes -1 and entry 5 leaves the queue. The next entry waits until the list's
// frame is a multiple of 80, here 240, and plays the sound again, which gives four entries.
TEST_F(UnlockNoticeTest, ShowsThreeSecondsAndNextWaitsForFrameMultipleOf80) {
  Events events;
  game().unlockQueue.push_back(6);
  game().sounds[SOUND_ACV] =
      game().engineCore->GetSoundManager()->CreateStaticSound("unlock", "", 0, 1, 0);
  game().sceneList->Push(std::make_shared<LoggingScene>("A", &events));

  engine.framesToRun = 1;
  app::RunFrameLoop(game());
  EXPECT_EQ(notice->timer, 1);
  EXPECT_EQ(engine.Entries("se:unlock"), (Events{"se:unlock stop -1", "se:unlock play 0 0"}));

  engine.framesToRun = 179;  // frames 1..179: the notice ends after its 180th frame
  app::RunFrameLoop(game());
  EXPECT_EQ(notice->timer, -1);
  EXPECT_EQ(game().unlockQueue, (std::deque<int32_t>{6}));

  engine.framesToRun = 60;  // frames 180..239: waits for frame 240
  app::RunFrameLoop(game());
  EXPECT_EQ(notice->timer, -1);
  engine.framesToRun = 1;
  app::RunFrameLoop(game());
  EXPECT_EQ(notice->timer, 1);
  EXPECT_EQ(engine.Entries("se:unlock").size(), 4u);
}

// An empty SOUND_ACV slot does not stop the notice, and its timer still reaches 2 after two
// frames.
TEST_F(UnlockNoticeTest, EmptySoundSlotPlaysNothing) {
  Events events;
  game().sceneList->Push(std::make_shared<LoggingScene>("A", &events));
  engine.framesToRun = 2;
  app::RunFrameLoop(game());
  EXPECT_EQ(notice->timer, 2);
}

// Scans from the bottom and returns the first stage scene, so the lower stage wins over stage2.
// Once both stages are popped, only the non-stage scene is left and the result is null.
TEST_F(FrameLoop, FindGameSceneIsFirstStageSceneFromBottom) {
  Events events;
  SceneList& list = *game().sceneList;
  EXPECT_EQ(list.FindGameScene(), nullptr);
  list.Push(std::make_shared<LoggingScene>("A", &events));
  auto stage = std::make_shared<LoggingScene>("S", &events);
  stage->scene = SCENE_ACTORSTEST1;
  auto stage2 = std::make_shared<LoggingScene>("S2", &events);
  stage2->scene = SCENE_ACTORSTEST1;
  list.Push(stage);
  list.Push(stage2);
  EXPECT_EQ(list.FindGameScene(), stage);
  list.Pop();
  list.Pop();
  EXPECT_EQ(list.FindGameScene(), nullptr);
}

}  // namespace
