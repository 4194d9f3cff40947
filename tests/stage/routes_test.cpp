// Where a stage goes: the clear count, the requests carried out at the end of
// a frame, the results of an all clear and the way back to the title.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "core/sound_ids.h"
#include "platform/random.h"
#include "recording_sound.h"
#include "stage/map_background.h"
#include "stage_scene_fixture.h"

namespace {

// A screen that does nothing; the program's screens live on higher floors.
class StubScreen final : public Scene {
 public:
  explicit StubScreen(Scenes id) : Scene(id) {}
  void Update() override {}
  void PostUpdate() override {}
  void Render() override {}
  void NextScene() override {}
};

std::vector<Scenes> requested;  // every id the stage asked the factory for

// Makes every screen a run passes, as the program's factory does.
std::shared_ptr<Scene> FakeFactory(Scenes id) {
  requested.push_back(id);
  return std::make_shared<StubScreen>(id);
}

// What the stage-end hook saw.
struct StageEnd {
  int32_t stage, frame, resultstate;
  uint64_t draws;
};
std::vector<StageEnd> stageEnds;

void RecordStageEnd(const SceneActorsTest1& s) {
  stageEnds.push_back(
      {s.stageId, s.frame, Game::Instance().player->resultstate, platform::RandomDrawCount()});
}

class RoutesTest : public StageSceneTest {
 protected:
  void SetUp() override {
    StageSceneTest::SetUp();
    requested.clear();
    stageEnds.clear();
    SetSceneFactory(&FakeFactory);
    SetStageEndObserver(&RecordStageEnd);
    game().sounds[SOUND_LSRNOISE] = &laserNoise;
    game().sounds[SOUND_LSRNOISE2] = &laserNoise2;
  }
  void TearDown() override {
    game().sounds[SOUND_LSRNOISE] = game().sounds[SOUND_LSRNOISE2] = nullptr;
    SetStageEndObserver(nullptr);
    SetSceneFactory(nullptr);
    StageSceneTest::TearDown();
  }

  // The ids on the stack, bottom first.
  std::vector<Scenes> Stack() {
    std::vector<Scenes> ids;
    for (const std::shared_ptr<Scene>& s : game().sceneList->scenes()) ids.push_back(s->scene);
    return ids;
  }

  void SetKolvenAppear(const char* luaValue) {
    ASSERT_EQ(luaL_dostring(L, (std::string("kolven_appear = ") + luaValue).c_str()), 0);
  }

  fake::RecordingSound laserNoise, laserNoise2;
};

TEST_F(RoutesTest, TheClearCountRestartsOnALateEnemyShowsTheResultAt299AndRoutesAt300) {
  engine.pack.erase("stage1.csv");  // no timed events: the field is empty at once
  SceneActorsTest1& s = Push(0);
  Frame();
  EXPECT_TRUE(s.clearArmed);
  EXPECT_EQ(s.stageClearTimer, 0);
  for (int i = 0; i < 100; ++i) Frame();
  EXPECT_EQ(s.stageClearTimer, 100);

  SpawnBullet(*game().enemyList, 0x100, ANIM_NONE, 100.0f, 100.0f, 0.0f, 0.0f);
  Frame();
  EXPECT_FALSE(s.clearArmed);
  EXPECT_EQ(s.stageClearTimer, 0);
  Frame();
  EXPECT_FALSE(s.clearArmed) << "armed only on an empty field";
  ClearActorList(*game().enemyList);
  Frame();  // armed again: the count starts from 0
  EXPECT_TRUE(s.clearArmed);
  for (int i = 0; i < 298; ++i) Frame();
  EXPECT_EQ(s.stageClearTimer, 298);
  EXPECT_TRUE(requested.empty());

  Frame();  // 299: the result screen over the stage
  EXPECT_EQ(requested, std::vector<Scenes>{SCENE_RESULT});
  EXPECT_EQ(Stack(), (std::vector<Scenes>{SCENE_ACTORSTEST1, SCENE_RESULT}));
  EXPECT_EQ(s.stageClearTimer, 299);
  game().sceneList->Pop();  // the result screen closes

  Frame();  // 300: the next stage replaces this one
  ASSERT_NE(Top(), nullptr);
  EXPECT_EQ(Top()->stageId, 1);
  EXPECT_EQ(game().sceneList->size(), 1u);
}

// Nobody watches a demonstration to press a button: its clear and its last
// life lost both take it straight back to the title, with no result or
// game-over screen between.
TEST_F(RoutesTest, ADemonstrationEndsOnTheTitleWithoutAScreenThatWaitsForAButton) {
  engine.pack.erase("stage0.csv");  // no timed events: the field is empty at once
  engine.pack.erase("stage1.csv");
  for (const int32_t stage : {kTutorialStageId, 0}) {
    SCOPED_TRACE(stage);
    requested.clear();
    SceneActorsTest1& s = Push(stage, true, true);
    for (int i = 0; i < 300; ++i) Frame();
    EXPECT_EQ(s.stageClearTimer, 299) << "the count went on";
    EXPECT_TRUE(requested.empty());
    Frame();  // 300
    EXPECT_EQ(requested, std::vector<Scenes>{SCENE_TITLE});
    EXPECT_EQ(Stack(), std::vector<Scenes>{SCENE_TITLE});
    game().sceneList->Pop();
  }

  requested.clear();
  SceneActorsTest1& s = Push(0, true, true);
  game().player->isdead = true;
  game().continueCredits = 0;
  s.Update();
  EXPECT_EQ(s.request, SCENE_TITLE);
  s.NextScene();
  EXPECT_EQ(requested, std::vector<Scenes>{SCENE_TITLE});
  EXPECT_EQ(Stack(), std::vector<Scenes>{SCENE_TITLE});
}

// Each request's screens, the stack it leaves and the laser noises, which
// are stopped on every layer before every request but the next stage.
TEST_F(RoutesTest, EachRequestMakesItsScreensAndStopsTheLaserNoises) {
  const struct {
    const char* name;
    int32_t stage;
    bool replay, demo;
    Scenes request;
    std::vector<Scenes> made, stack;
  } kCases[] = {
      {"pause",
       0,
       false,
       false,
       SCENE_PAUSEMENU,
       {SCENE_PAUSEMENU},
       {SCENE_ACTORSTEST1, SCENE_PAUSEMENU}},
      {"result", 1, false, false, SCENE_RESULT, {SCENE_RESULT}, {SCENE_ACTORSTEST1, SCENE_RESULT}},
      {"continue",
       0,
       false,
       false,
       SCENE_CONTINUE,
       {SCENE_CONTINUE},
       {SCENE_ACTORSTEST1, SCENE_CONTINUE}},
      {"game over",
       4,
       false,
       false,
       SCENE_GAMEOVER,
       {SCENE_GAMEOVER},
       {SCENE_ACTORSTEST1, SCENE_GAMEOVER}},
      {"game over in a replay",
       1,
       true,
       false,
       SCENE_GAMEOVER,
       {SCENE_GAMEOVER},
       {SCENE_ACTORSTEST1, SCENE_GAMEOVER}},
      {"epilogue", 2, false, false, SCENE_FIN, {SCENE_ENDING}, {SCENE_ACTORSTEST1, SCENE_ENDING}},
      {"second loop epilogue",
       5,
       false,
       false,
       SCENE_FIN,
       {SCENE_ENDING},
       {SCENE_ACTORSTEST1, SCENE_ENDING}},
      {"closing screen", 6, false, false, SCENE_FIN, {SCENE_FIN}, {SCENE_ACTORSTEST1, SCENE_FIN}},
      {"replay's end", 2, true, false, SCENE_FIN, {SCENE_TITLE}, {SCENE_TITLE}},
      {"tutorial's end", 255, true, true, SCENE_FIN, {SCENE_TITLE}, {SCENE_TITLE}},
      {"demonstration's end", 0, true, true, SCENE_TITLE, {SCENE_TITLE}, {SCENE_TITLE}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    requested.clear();
    laserNoise.log.clear();
    laserNoise2.log.clear();
    SceneActorsTest1& s = Push(c.stage, c.replay, c.demo);
    s.request = c.request;
    game().sceneList->Top()->NextScene();
    EXPECT_EQ(requested, c.made);
    EXPECT_EQ(Stack(), c.stack);
    EXPECT_EQ(laserNoise.log, std::vector<std::string>{"stop -1"});
    EXPECT_EQ(laserNoise2.log, std::vector<std::string>{"stop -1"});
    while (!game().sceneList->empty()) game().sceneList->Pop();
  }

  SceneActorsTest1& s = Push(0);
  laserNoise.log.clear();
  s.request = SCENE_ACTORSTEST1;
  s.NextScene();
  EXPECT_TRUE(laserNoise.log.empty()) << "the next stage keeps its sounds";
}

// Without the screen that ends a run the program goes back to the title, so
// no run is left on a stage with nothing more to ask for.
TEST_F(RoutesTest, ARunEndWithoutItsScreenReturnsToTheTitle) {
  SetSceneFactory([](Scenes id) -> std::shared_ptr<Scene> {
    requested.push_back(id);
    return id == SCENE_TITLE ? std::make_shared<StubScreen>(id) : nullptr;
  });
  for (const int32_t stage : {2, 6, 0}) {
    SCOPED_TRACE(stage);
    SceneActorsTest1& s = Push(stage);
    s.request = stage == 0 ? SCENE_GAMEOVER : SCENE_FIN;
    s.NextScene();
    EXPECT_EQ(Stack(), std::vector<Scenes>{SCENE_TITLE});
    game().sceneList->Pop();
  }
}

TEST_F(RoutesTest, ALiveAllClearRecordsItsAreaAndGivesTheEpilogueItsRoute) {
  const struct {
    const char* name;
    int32_t stage;
    const char* kolven;
    int32_t continued, resultstate, route;
    Scenes screen;
    bool achievement;
  } kCases[] = {
      {"first loop, route B", 2, "0", 0, 13, 0, SCENE_ENDING, false},
      {"first loop, route A", 2, "1", 0, 15, 1, SCENE_ENDING, false},
      {"second loop, route B", 5, "0", 0, 14, 0, SCENE_ENDING, false},
      {"second loop, route A", 5, "3", 0, 16, 3, SCENE_ENDING, false},
      {"a number in a string", 2, "'2'", 0, 15, 2, SCENE_ENDING, false},
      // Converted as an integer argument: rounded, and beyond 32 bits INT32_MIN.
      {"a fraction", 2, "0.7", 0, 15, 1, SCENE_ENDING, false},
      {"beyond 32 bits", 2, "2^32", 0, 15, INT32_MIN, SCENE_ENDING, false},
      {"infinite", 5, "1/0", 0, 16, INT32_MIN, SCENE_ENDING, false},
      {"after a continue", 5, "1", 1, 11, 1, SCENE_ENDING, false},
      {"extra", 6, "1", 0, 18, 0, SCENE_FIN, true},
      {"extra after a continue", 6, "0", 1, 17, 0, SCENE_FIN, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    requested.clear();
    game().unlockQueue.clear();
    game().achievements = std::make_shared<Achievement>();
    game().endingRoute = 0;
    SceneActorsTest1& s = Push(c.stage);
    SetKolvenAppear(c.kolven);
    game().player->continued = c.continued;
    s.request = SCENE_FIN;
    s.NextScene();
    EXPECT_EQ(game().player->resultstate, c.resultstate);
    EXPECT_EQ(requested, std::vector<Scenes>{c.screen});
    EXPECT_EQ(game().endingRoute, c.route);
    EXPECT_EQ(game().unlockQueue, c.achievement ? std::deque<int32_t>{3} : std::deque<int32_t>{});
    while (!game().sceneList->empty()) game().sceneList->Pop();
  }
}

TEST_F(RoutesTest, AKolvenAppearThatIsNotANumberReadsAsZeroWithOneLine) {
  for (const char* value : {"'many'", "{}", "nil", "true"}) {
    SCOPED_TRACE(value);
    SceneActorsTest1& s = Push(5);
    SetKolvenAppear(value);
    game().endingRoute = 7;
    s.request = SCENE_FIN;
    testing::internal::CaptureStdout();
    s.NextScene();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(game().player->resultstate, 14);
    EXPECT_EQ(game().endingRoute, 0);
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    EXPECT_NE(out.find("kolven_appear"), std::string::npos) << out;
    while (!game().sceneList->empty()) game().sceneList->Pop();
  }
}

// The replay list puts the recorded run's MILD in place; every way out of
// the replay on the stage puts the player's own back, with no result.
TEST_F(RoutesTest, TheEndOfAReplayedRunGoesToTheTitleWithThePlayersOwnMild) {
  const struct {
    const char* name;
    int32_t stage;
    bool demo;
    Scenes request;
    int32_t savedMild, exMildBackup, mild;
  } kCases[] = {
      {"replay's all clear", 2, false, SCENE_FIN, 0, -1, 0},
      {"replay's all clear, own MILD on", 5, false, SCENE_FIN, 1, -1, 1},
      {"EX replay's all clear", 6, false, SCENE_FIN, 0, 1, 1},
      {"demonstration's end", 0, true, SCENE_TITLE, 0, -1, 0},
      {"tutorial's end", 255, true, SCENE_FIN, 1, -1, 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    game().unlockQueue.clear();
    SceneActorsTest1& s = Push(c.stage, true, c.demo);
    const int32_t area = game().player->resultstate;
    game().settings.mild = 1 - c.savedMild;  // the replay's
    game().savedMild = c.savedMild;
    game().exMildBackup = c.exMildBackup;
    std::fill(std::begin(game().stageMisses), std::end(game().stageMisses), 2);
    game().stageBombed[1] = game().stageAttacked[2] = true;
    SetKolvenAppear("1");
    s.request = c.request;
    s.NextScene();
    EXPECT_EQ(Stack(), std::vector<Scenes>{SCENE_TITLE});
    EXPECT_EQ(game().settings.mild, c.mild);
    EXPECT_EQ(game().exMildBackup, -1);
    EXPECT_EQ(game().player->resultstate, area) << "no result";
    EXPECT_TRUE(game().unlockQueue.empty());
    EXPECT_EQ(game().input, game().liveInput);
    EXPECT_EQ(game().replaying, 0);
    EXPECT_EQ(game().stageMisses[4], 0);
    EXPECT_FALSE(game().stageBombed[1]);
    EXPECT_FALSE(game().stageAttacked[2]);
    game().sceneList->Pop();
  }
}

TEST_F(RoutesTest, EnteringTheSecondAndThirdStagesUnlocksAchievementsInLiveRunsOnly) {
  const struct {
    int32_t stage;
    bool replay;
    std::deque<int32_t> unlocked;
  } kCases[] = {
      {0, false, {0}}, {1, false, {1}}, {0, true, {}},
      {1, true, {}},   {2, false, {2}},  // the second loop's own, from its start
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.stage + (c.replay ? 100 : 0));
    game().unlockQueue.clear();
    game().achievements = std::make_shared<Achievement>();
    game().replaying = 0;  // a live run starts from the title's state
    SceneActorsTest1& s = Push(c.stage, c.replay);
    s.request = SCENE_ACTORSTEST1;
    s.NextScene();
    ASSERT_NE(Top(), nullptr);
    EXPECT_EQ(Top()->stageId, c.stage + 1);
    EXPECT_EQ(Top()->isReplay, c.replay);
    EXPECT_EQ(game().unlockQueue, c.unlocked);
    game().sceneList->Pop();
  }
}

// The stage-end hook sees the stage as it ended: before the next stage's
// start reseeds the generator and resets the player, and after an all
// clear's area is recorded.
TEST_F(RoutesTest, TheStageEndHookSeesTheEndedStage) {
  const struct {
    const char* name;
    int32_t stage;
    bool replay, demo;
    Scenes request;
    int32_t resultstate;
  } kCases[] = {
      {"next stage", 1, false, false, SCENE_ACTORSTEST1, 3},
      {"all clear", 2, false, false, SCENE_FIN, 13},
      {"game over", 4, false, false, SCENE_GAMEOVER, 9},
      {"demonstration", 0, true, true, SCENE_TITLE, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    stageEnds.clear();
    SceneActorsTest1& s = Push(c.stage, c.replay, c.demo);
    SetKolvenAppear("0");
    s.frame = 4321;
    for (int i = 0; i < 5; ++i) platform::Random();
    s.request = c.request;
    s.NextScene();
    ASSERT_EQ(stageEnds.size(), 1u);
    EXPECT_EQ(stageEnds[0].stage, c.stage);
    EXPECT_EQ(stageEnds[0].frame, 4321);
    EXPECT_EQ(stageEnds[0].resultstate, c.resultstate);
    EXPECT_EQ(stageEnds[0].draws, 5u);
    while (!game().sceneList->empty()) game().sceneList->Pop();
  }
  stageEnds.clear();
  SceneActorsTest1& s = Push(0);
  for (const Scenes r : {SCENE_PAUSEMENU, SCENE_RESULT, SCENE_CONTINUE}) {
    s.request = r;
    s.NextScene();
    game().sceneList->Pop();
  }
  EXPECT_TRUE(stageEnds.empty()) << "screens over a stage do not end it";
}

}  // namespace
