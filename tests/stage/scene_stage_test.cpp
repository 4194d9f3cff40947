// The stage scene: the start of each stage from its record, the frame's
// input, demo end, lamps and deaths, the clear check and its routes, and
// what the events do in the stage.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "actors/actor_classes.h"
#include "platform/random.h"
#include "stage_scene_fixture.h"

namespace {

// Counts the actors in a list with exactly the given type. The tests call it before and after an
// update, so the difference is what that update spawned.
int32_t CountType(const ActorList& list, BulletType type) {
  return static_cast<int32_t>(std::count_if(
      list.begin(), list.end(), [&](const std::shared_ptr<Bullet>& a) { return a->type == type; }));
}

// The encoded record is 128 bytes. Little-endian fields fill the first 56 bytes and zeros fill the
// other 72. Decoding it gives back the same record, and input that is too short is rejected.
TEST(StageStartRecordTest, BytesAreTheFileLayout) {
  StageStartRecord r;
  r.seed = 0x01020304;
  r.point = 80;
  r.score = 35999999999LL;
  r.life = -1;
  r.item = 7;
  r.bomb = 256;
  r.sitem = 9;
  r.optionMode = 2;
  r.extendCount = 1;
  r.continued = 3;
  r.secret = 18;
  r.playerVariant = 1;
  const std::string bytes = EncodeStageStartRecord(r);
  ASSERT_EQ(bytes.size(), kStageStartRecordBytes);
  // Builds an unsigned value from `size` bytes starting at `offset`, lowest byte first. For
  // example, seed 0x01020304 is stored as the bytes 04 03 02 01 at offsets 0 to 3.
  const auto at = [&](size_t offset, size_t size) {
    uint64_t v = 0;
    for (size_t i = 0; i < size; ++i)
      v |= uint64_t{static_cast<uint8_t>(bytes[offset + i])} << (8 * i);
    return v;
  };
  EXPECT_EQ(at(0, 4), 0x01020304u);
  EXPECT_EQ(at(4, 4), 80u);
  EXPECT_EQ(at(8, 8), 35999999999ULL);
  // A life of -1 is written as its 32-bit two's-complement form, so all four bytes are 0xFF.
  EXPECT_EQ(at(16, 4), 0xFFFFFFFFu);
  // Bytes 20 to 23, between life and item, stay zero whatever the record holds.
  EXPECT_EQ(at(20, 4), 0u);
  EXPECT_EQ(at(24, 4), 7u);
  // A bomb value of 256 checks that the field takes more than one byte: the low byte is 0 and the
  // next is 1.
  EXPECT_EQ(at(28, 4), 256u);
  EXPECT_EQ(at(32, 4), 9u);
  EXPECT_EQ(at(36, 4), 2u);
  EXPECT_EQ(at(40, 4), 1u);
  EXPECT_EQ(at(44, 4), 3u);
  EXPECT_EQ(at(48, 4), 18u);
  EXPECT_EQ(at(52, 4), 1u);
  EXPECT_EQ(bytes.substr(56), std::string(72, '\0'));

  StageStartRecord back;
  // A point value different from r's means the equality below only holds if decoding overwrote it.
  back.point = 0;
  ASSERT_TRUE(DecodeStageStartRecord(bytes, back));
  EXPECT_EQ(back, r);
  StageStartRecord untouched;
  // A 127-byte input is one byte short, so decoding fails. The target must come out equal to a
  // default record, with nothing partly written.
  EXPECT_FALSE(DecodeStageStartRecord(bytes.substr(0, 127), untouched));
  EXPECT_EQ(untouched, StageStartRecord{});
}

// What each stage id starts with: files, map, chips, scroll, rank, area and
// replay slot.
TEST_F(StageSceneTest, EachStageIdStartsWithItsFilesScrollRankAreaAndSlot) {
  // Stages 3 to 5 reuse the files, chips and scroll of stages 0 to 2 but start at rank 1. The area
  // steps through 0, 3, 5, 7, 9, 11 and 17, and each stage id has its own replay slot.
  const struct {
    int32_t stage;
    const char* file;
    const char* chips;  // null: slot 7 keeps its texture
    float scrollX;
    int32_t rank, area, slot;
  } kCases[] = {
      {0, "stage1.csv", "mapchip.png", 0, 0, 0, 0},
      {1, "stage2.csv", "mapchip2.png", 0, 0, 3, 1},
      {2, "stage3.csv", "mapchip3.png", 512, 0, 5, 2},
      {3, "stage1.csv", "mapchip.png", 0, 1, 7, 3},
      {4, "stage2.csv", "mapchip2.png", 0, 1, 9, 4},
      {5, "stage3.csv", "mapchip3.png", 512, 1, 11, 5},
      {6, "stageEx.csv", "mapchipEx.png", 256, 0, 17, 6},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.stage);
    // The rank is preset to 5 so that every case shows the start overwriting it with 0 or 1.
    game().rank = 5;
    SceneActorsTest1& s = Push(c.stage);
    EXPECT_EQ(game().stageEvents->fileName(), c.file);
    ASSERT_NE(game().stageMap, nullptr);
    ASSERT_NE(game().textures[7], nullptr);
    // Each case expects exactly one release of its chip file. This only works because the engine
    // log is cleared at the end of each case.
    EXPECT_EQ(engine.Count("release file:" + std::string(c.chips)), 1) << "chips read";
    EXPECT_EQ(game().scrollX, c.scrollX);
    EXPECT_EQ(s.sceneScrollX, c.scrollX);
    EXPECT_EQ(game().rank, c.rank);
    EXPECT_EQ(game().player->resultstate, c.area);
    EXPECT_EQ(game().replayData->stage, c.slot);
    EXPECT_EQ(game().replayData->stageStarts[c.slot], s.startRecord);
    // Of the seven ids, only stages 1 and 4 make a snow effect.
    const bool snows = c.stage == 1 || c.stage == 4;
    EXPECT_EQ(s.snowEffect != nullptr, snows);
    if (snows) {
      EXPECT_EQ(game().effectList->back(), s.snowEffect) << "made after the panel";
    }
    game().sceneList->Pop();
    engine.log.clear();
  }
}

// Pushing the tutorial (id 255) over stage 0 keeps the map pointer, the chip texture in slot 7 and
// the rank unchanged. It also moves the replay slot from the preset 4 to 0.
TEST_F(StageSceneTest, TheTutorialKeepsMapChipsAndRankAndUsesSlotZero) {
  Push(0);
  StageMap* map = game().stageMap;
  Selene::ITexture* chips = game().textures[7];
  game().rank = 1;
  game().replayData->stage = 4;
  Push(255);
  EXPECT_EQ(game().stageEvents->fileName(), "stage0.csv");
  EXPECT_EQ(game().stageMap, map);
  EXPECT_EQ(game().textures[7], chips);
  EXPECT_EQ(game().rank, 1);
  EXPECT_EQ(game().replayData->stage, 0);
}

TEST_F(StageSceneTest, StartResetsTheGameAndThePlayerFromTheRecord) {
  Game& g = game();
  g.quake = -4;  // a negative shake never ran out
  g.ratio = 40;
  g.scrollSpeed = 3.0f;
  g.bgcolor = Selene::ColorF{1, 1, 1, 1};
  // Both Lua globals are set to 5 so the start has to reset them to 0.
  for (const char* name : {"ratiofxs", "kolven_appear"}) {
    lua_pushinteger(L, 5);
    lua_setglobal(L, name);
  }
  StageStartRecord record;
  record.point = 120;
  record.score = 50000000000LL;
  record.life = 4;
  record.bomb = 200;
  record.item = 3;
  record.sitem = 4;
  record.optionMode = 5;
  record.extendCount = 2;
  record.continued = 1;
  record.secret = 6;
  // Every record field below becomes a game or player value when the stage starts.
  SceneActorsTest1& s = Push(0, false, false, &record);

  EXPECT_EQ(g.quake, 0);
  EXPECT_EQ(g.ratio, 1);
  EXPECT_EQ(g.point, 120);
  EXPECT_EQ(g.scrollSpeed, 0.0f);
  EXPECT_EQ(g.bgcolor.a, 1.0f);
  EXPECT_EQ(g.bgcolor.r, 0.0f);
  EXPECT_EQ(LuaGlobal("ratiofxs"), 0);
  EXPECT_EQ(LuaGlobal("kolven_appear"), 0);
  const Player& p = *g.player;
  EXPECT_FALSE(p.isdead);
  // The record's 50000000000 comes out as kScoreMax, so a recorded score above the maximum is
  // capped.
  EXPECT_EQ(p.score, kScoreMax);
  EXPECT_EQ(p.life, 4);
  EXPECT_EQ(p.bomb, 200);
  EXPECT_EQ(p.item, 3);
  EXPECT_EQ(p.sitem, 4);
  EXPECT_EQ(p.optionMode, 5);
  EXPECT_EQ(p.extendCount, 2);
  EXPECT_EQ(p.continued, 1);
  EXPECT_EQ(p.secret, 6);
  ASSERT_EQ(g.optionList->size(), 4u);
  for (const std::shared_ptr<Bullet>& o : *g.optionList) {
    EXPECT_EQ(static_cast<Option&>(*o).mode, 2);  // 5 mod 3
  }
  // The side panel's life, gauge frame and gauge, and the player's circle.
  int32_t panel = 0;
  for (const std::shared_ptr<Bullet>& a : *g.effectList) panel += a->priority == 17 ? 1 : 0;
  EXPECT_EQ(panel, 3);
  EXPECT_EQ(CountType(*g.effectList, 1049), 1);
  // A face timer of -1 after the start means no face line is running.
  EXPECT_EQ(s.face.faceTimer, -1);

  // Without a record: point 80, life 2, gauge 87, nothing else.
  g.sceneList->Pop();
  Push(1);
  EXPECT_EQ(g.point, 80);
  EXPECT_EQ(g.player->life, 2);
  EXPECT_EQ(g.player->bomb, 87);
  EXPECT_EQ(g.player->score, 0);
}

// The generator starts every stage from the same state, whatever the
// previous scene drew and whatever the cleared actors draw.
TEST_F(StageSceneTest, TheGeneratorStartsEveryStageFromSeedZero) {
  // Reads the state right after seeding with 0. The 37 draws then move the generator away, so
  // matching afterwards proves the stage start reseeds it.
  platform::SeedRandom(0);
  const uint32_t fresh = platform::RandomState();
  for (int i = 0; i < 37; ++i) platform::Random();
  Push(0);
  EXPECT_EQ(platform::RandomState(), fresh);
}

TEST_F(StageSceneTest, ALiveRunStartWithoutRecordResetsTheReplayAndALaterStageOnlyStoresItsOwn) {
  Replay& replay = *game().replayData;
  replay.stageStarts[3].point = 999;
  Push(6);  // the extra stage starts a run too
  // A live start without a record resets the whole replay, so slot 3 gets its default point of 80
  // back.
  EXPECT_EQ(replay.stageStarts[3].point, 80);

  replay.stageStarts[3].point = 999;
  StageStartRecord record;
  record.point = 300;
  // A start with a record writes only its own slot 1. The 999 left in slot 3 survives.
  Push(1, false, false, &record);
  EXPECT_EQ(replay.stageStarts[3].point, 999);
  EXPECT_EQ(replay.stageStarts[1].point, 300);
}

TEST_F(StageSceneTest, AMissingStageFileLeavesNoEventsAndTheStageClearsEmpty) {
  engine.pack.erase("stage1.csv");
  SceneActorsTest1& s = Push(0);
  EXPECT_EQ(game().stageEvents->CurrentEvent(), nullptr);
  for (int32_t f = 0; f < 300; ++f) Frame();  // armed in the first, then counted
  // After 300 frames the timer reads 299: the first frame only arms the clear at 0, and the next
  // 299 frames count.
  EXPECT_EQ(s.stageClearTimer, 299);
  EXPECT_EQ(Top(), &s);
  Frame();  // 300: the next stage replaces this one
  ASSERT_NE(Top(), nullptr);
  EXPECT_EQ(Top()->stageId, 1);
}

// From clear timer 299 the field stands still but the counters run.
TEST_F(StageSceneTest, TheFieldStandsStillOnceTheClearTimerReaches299) {
  SceneActorsTest1& s = Push(0);
  std::shared_ptr<Bullet> drifter =
      SpawnBullet(*game().effectList, 1040, ANIM_NONE, 100.0f, 100.0f, 0.0f, 2.0f);
  s.stageClearTimer = 298;  // not armed: the event file still waits
  s.Update();
  // Below 299 the drifter still moves with its vertical speed of 2.
  EXPECT_NE(drifter->y, 100.0f);
  s.stageClearTimer = 299;
  const float y = drifter->y;
  const int32_t frame = s.frame, delay = s.eventDelay;
  // One key is placed in the buffer so that its survival shows no input was read.
  engine.keyBuffer = {1};
  s.Update();
  s.PostUpdate();
  EXPECT_EQ(drifter->y, y);
  // The frame counter and event delay still advance by one while the field is frozen.
  EXPECT_EQ(s.frame, frame + 1);
  EXPECT_EQ(s.eventDelay, delay + 1);
  EXPECT_EQ(engine.keyBuffer.size(), 1u) << "no input is read";
  EXPECT_EQ(s.request, SCENE_NONAME);
}

TEST_F(StageSceneTest, DemonstrationsEndByTheirFrameOrCancelAndIgnorePause) {
  // Stages 0 and 1 end their demonstration at frame 2700, and the tutorial ends at 5639.
  const struct { int32_t stage, end; } kCases[] = {{0, 2700}, {1, 2700}, {255, 5639}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.stage);
    SceneActorsTest1& s = Push(c.stage, true, true);
    EXPECT_EQ(game().input, game().replayInput);
    // Starting from end - 1, the first Update leaves no request and the second asks for the title.
    s.frame = c.end - 1;
    s.Update();
    EXPECT_EQ(s.request, SCENE_NONAME);
    s.Update();
    EXPECT_EQ(s.request, SCENE_TITLE);
    game().sceneList->Pop();
  }
  SceneActorsTest1& s = Push(0, true, true);
  // A pushed 2 and two buffered 1s would pause a live run, but a demonstration ignores them.
  engine.pushed = {2};
  engine.keyBuffer = {1, 1};
  s.Update();
  EXPECT_EQ(s.request, SCENE_NONAME) << "no pause in a demonstration";
  EXPECT_TRUE(engine.keyBuffer.empty()) << "the key buffer is drained all the same";
  // A pushed 1 ends the demonstration at once, well before its end frame.
  engine.pushed = {1};
  s.Update();
  EXPECT_EQ(s.request, SCENE_TITLE);
}

TEST_F(StageSceneTest, PauseComesFromTheButtonOrEscapesOnce) {
  SceneActorsTest1& s = Push(0);
  // Several 1 keys in one buffer still give a single pause request. The whole buffer is drained,
  // including the 30.
  engine.keyBuffer = {1, 30, 1, 1};
  s.Update();
  EXPECT_EQ(s.request, SCENE_PAUSEMENU);
  EXPECT_TRUE(engine.keyBuffer.empty());
  s.request = SCENE_NONAME;
  // A pushed 2 on its own also asks for the pause menu.
  engine.pushed = {2};
  s.Update();
  EXPECT_EQ(s.request, SCENE_PAUSEMENU);
  // No pause screen exists yet: the request is dropped and the stage stays.
  Frame();
  EXPECT_EQ(Top(), &s);
}

TEST_F(StageSceneTest, MoreThan128ItemsUnlockTheAchievement) {
  SceneActorsTest1& s = Push(0);
  // 128 items are not enough. The 129th item is the one that queues achievement 35.
  for (int i = 0; i < 128; ++i) SpawnBullet(*game().itemList, 0x200, ANIM_NONE, 0, 0, 0, 0);
  s.Update();
  EXPECT_TRUE(game().unlockQueue.empty());
  SpawnBullet(*game().itemList, 0x200, ANIM_NONE, 0, 0, 0, 0);
  s.Update();
  ASSERT_EQ(game().unlockQueue.size(), 1u);
  EXPECT_EQ(game().unlockQueue.front(), 35);
}

// Lamps of the third stage: a pair every 300 frames strictly between 5400
// and 9000, some of them enemies.
TEST_F(StageSceneTest, TheThirdStageSpawnsItsLampsBetween5400And9000) {
  const struct {
    int32_t frame, enemies, effects;
  } kCases[] = {{5400, 0, 0}, {5700, 0, 2}, {6300, 1, 1}, {6900, 1, 1},
                {8700, 1, 1}, {9000, 0, 0}, {5800, 0, 0}};
  for (int32_t stage : {2, 5}) {
    for (const auto& c : kCases) {
      SCOPED_TRACE(c.frame);
      SceneActorsTest1& s = Push(stage);
      s.frame = c.frame;
      // Lamp effects that already exist are counted first, so only this Update's new ones are
      // compared.
      const int32_t effects = CountType(*game().effectList, 1065);
      s.Update();
      EXPECT_EQ(CountType(*game().enemyList, 320), c.enemies);
      EXPECT_EQ(CountType(*game().effectList, 1065) - effects, c.effects);
      game().sceneList->Pop();
      // The lists are emptied so the next case starts from a bare field.
      ClearActors(game());
    }
  }
}

TEST_F(StageSceneTest, TheThirdStagesMusicTakesItsSecondTrackFromFrame5686) {
  const struct { int32_t frame, stream; } kCases[] = {{0, 3}, {5685, 3}, {5686, 2}, {9000, 2}};
  for (int32_t stage : {2, 5}) {
    for (const auto& c : kCases) {
      SCOPED_TRACE(std::to_string(stage) + " at " + std::to_string(c.frame));
      SceneActorsTest1& s = Push(stage);
      // The events are replaced by a BGM event and a long wait, so this Update starts the music at
      // exactly s.frame.
      game().stageEvents->Parse("BGM\nWAIT,100000\n");
      s.frame = c.frame;
      s.Update();
      EXPECT_EQ(game().bgmStartFrame, c.frame);
      const auto fade = std::find_if(
          game().effectList->begin(), game().effectList->end(),
          [](const std::shared_ptr<Bullet>& a) { return a->type == 1068; });  // the fade-in
      ASSERT_NE(fade, game().effectList->end());
      // The fade-in's first var is the stream it starts: 3 up to frame 5685 and 2 from 5686.
      ASSERT_TRUE((*fade)->vars);
      (*fade)->vars.Push(L);
      lua_rawgeti(L, -1, 1);
      EXPECT_EQ(lua_tonumber(L, -1), c.stream);
      lua_pop(L, 2);
      game().sceneList->Pop();
      ClearActors(game());
    }
  }
}

TEST_F(StageSceneTest, ADeadPlayerContinuesWhileCreditsLastAndNeverInAReplay) {
  SceneActorsTest1& s = Push(0);
  // With one credit, the death asks for a continue and uses up the credit. The next Update with no
  // credits left is game over.
  game().continueCredits = 1;
  game().player->isdead = true;
  s.Update();
  EXPECT_EQ(s.request, SCENE_CONTINUE);
  EXPECT_EQ(game().continueCredits, 0);
  s.request = SCENE_NONAME;
  s.Update();
  EXPECT_EQ(s.request, SCENE_GAMEOVER);

  // The continue screen answered: still dead is game over; the flag clears.
  game().player->continueAnswered = 1;
  s.request = SCENE_NONAME;
  game().continueCredits = 3;
  s.Update();
  EXPECT_EQ(s.request, SCENE_GAMEOVER);
  EXPECT_EQ(game().player->continueAnswered, 0);

  game().sceneList->Pop();
  // In a replay, credits are never spent: a death there is always game over.
  SceneActorsTest1& replay = Push(0, true, false);
  game().player->isdead = true;
  game().continueCredits = 3;
  replay.Update();
  EXPECT_EQ(replay.request, SCENE_GAMEOVER);
}

// Only the third stage (id 2) checks the record. It leads on to the second loop only with at most
// 3 misses in total, 18 secrets, no continue and mild off; failing any of these goes to the
// ending. Stages 0, 1, 3 and 4 always go on to the next stage, and 5, 6 and 255 always finish.
TEST_F(StageSceneTest, TheClearRouteDependsOnStageAndTheFirstLoopsRecord) {
  const struct {
    const char* name;
    int32_t stage;
    int32_t misses[3];
    int32_t secret, continued, mild;
    Scenes route;
  } kCases[] = {
      {"second loop", 2, {2, 1, 0}, 18, 0, 0, SCENE_ACTORSTEST1},
      {"four misses", 2, {2, 1, 1}, 18, 0, 0, SCENE_FIN},
      {"17 secrets", 2, {0, 0, 0}, 17, 0, 0, SCENE_FIN},
      {"a continue", 2, {0, 0, 0}, 18, 1, 0, SCENE_FIN},
      {"mild", 2, {0, 0, 0}, 18, 0, 1, SCENE_FIN},
      {"first stage", 0, {9, 9, 9}, 0, 1, 1, SCENE_ACTORSTEST1},
      {"second stage", 1, {0, 0, 0}, 0, 0, 0, SCENE_ACTORSTEST1},
      {"second loop first", 3, {0, 0, 0}, 0, 0, 0, SCENE_ACTORSTEST1},
      {"second loop second", 4, {0, 0, 0}, 0, 0, 0, SCENE_ACTORSTEST1},
      {"second loop end", 5, {0, 0, 0}, 18, 0, 0, SCENE_FIN},
      {"extra", 6, {0, 0, 0}, 0, 0, 0, SCENE_FIN},
      {"tutorial", 255, {0, 0, 0}, 0, 0, 0, SCENE_FIN},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    SceneActorsTest1& s = Push(c.stage);
    std::copy(std::begin(c.misses), std::end(c.misses), game().stageMisses);
    game().player->secret = c.secret;
    game().player->continued = c.continued;
    game().settings.mild = c.mild;
    s.clearArmed = true;
    // Armed at 298, the first check reaches 299 and asks for the result. The second reaches 300
    // and asks for the route.
    s.stageClearTimer = 298;
    s.CheckStageClear();
    EXPECT_EQ(s.request, SCENE_RESULT);
    s.CheckStageClear();
    EXPECT_EQ(s.request, c.route);
    game().sceneList->Pop();
  }
}

TEST_F(StageSceneTest, ALateEnemyPostponesTheClear) {
  SceneActorsTest1& s = Push(0);
  // Empty events leave the field empty, so the first check arms the clear.
  game().stageEvents->Parse("");
  s.CheckStageClear();
  EXPECT_TRUE(s.clearArmed);
  for (int i = 0; i < 10; ++i) s.CheckStageClear();
  EXPECT_EQ(s.stageClearTimer, 10);
  // An enemy appearing disarms the clear and sets the count back to 0.
  SpawnBullet(*game().enemyList, 0x100, ANIM_NONE, 0, 0, 0, 0);
  s.CheckStageClear();
  EXPECT_FALSE(s.clearArmed);
  EXPECT_EQ(s.stageClearTimer, 0);
}

TEST_F(StageSceneTest, ALiveNextStageCarriesThePlayersCountersAndUnlocksItsAchievement) {
  SceneActorsTest1& s = Push(0);
  game().player->AddScoreCapped(12345);
  game().player->life = 5;
  game().point = 95;
  s.request = SCENE_ACTORSTEST1;
  s.NextScene();
  SceneActorsTest1* next = Top();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(game().sceneList->size(), 1u);
  EXPECT_EQ(next->stageId, 1);
  // The next stage's start record takes the score, life and point the player had when leaving.
  EXPECT_EQ(next->startRecord.score, 12345);
  EXPECT_EQ(next->startRecord.life, 5);
  EXPECT_EQ(next->startRecord.point, 95);
  EXPECT_EQ(game().player->score, 12345);
  // The live replay stores that record in slot 1, the new stage's own slot.
  EXPECT_EQ(game().replayData->stageStarts[1], next->startRecord);
  ASSERT_EQ(game().unlockQueue.size(), 1u);
  EXPECT_EQ(game().unlockQueue.front(), 0);
}

TEST_F(StageSceneTest, EventsActOnTheStage) {
  SceneActorsTest1& s = Push(0, true, true);
  game().stageEvents->Parse(
      "TEXT,0,CENTER,50,60,ABCD\n"
      "TEXT,0,NONE,50,70,AB,3\n"
      "ENEMY,0,0,-1,10,20,0,1,7,8\n"
      "ENEMY,0,BULLET_EFFECT_SNOW,-1,10,20,0,1,7\n"
      "SCROLLSPEED,0,0,2.5,4\n"
      "SCROLLANGLE,0,0,30,1\n"
      "BGCOLOR,0,0.5,0.25,0.125,0.75\n"
      "FACE,0,3\n"
      "FACESTR,0,1,HELLO\n"
      "BGM\n"
      "WAIT,1000\n");
  // A bgmStartFrame of -7 marks "no music started", and it stays at -7 because this is a
  // demonstration.
  game().bgmStartFrame = -7;
  s.Update();
  Game& g = game();
  std::vector<Bullet*> texts;
  for (const auto& a : *g.effectList) {
    if (a->type == 1037) texts.push_back(a.get());
  }
  ASSERT_EQ(texts.size(), 2u);
  // CENTER moves the text from the given x of 50 to 104, while NONE keeps x at 50.
  EXPECT_EQ(texts[0]->x, 104.0f);
  EXPECT_EQ(texts[0]->text, "ABCD");
  EXPECT_FALSE(texts[0]->vars);
  EXPECT_EQ(texts[1]->x, 50.0f);
  // Only the second text, which has a trailing field of 3, gets vars.
  ASSERT_TRUE(texts[1]->vars);
  ASSERT_EQ(g.enemyList->size(), 1u) << "the snow type spawns nothing";
  const Bullet& enemy = *g.enemyList->front();
  EXPECT_EQ(enemy.x, 10.0f);
  ASSERT_TRUE(enemy.vars);
  enemy.vars.Push(L);
  // The event's last field, 8, is found at index 2 of the enemy's vars.
  lua_rawgeti(L, -1, 2);
  EXPECT_EQ(lua_tonumber(L, -1), 8.0);
  lua_pop(L, 2);
  const auto find = [&](BulletType t) -> Bullet* {
    for (const auto& a : *g.effectList) {
      if (a->type == t) return a.get();
    }
    return nullptr;
  };
  // SCROLLSPEED makes a 1060 effect that carries its speed and flag. SCROLLANGLE makes a 1061
  // effect that carries its angle.
  ASSERT_NE(find(1060), nullptr);
  EXPECT_EQ(find(1060)->speed, 2.5f);
  EXPECT_EQ(find(1060)->flag, 4);
  ASSERT_NE(find(1061), nullptr);
  EXPECT_EQ(find(1061)->angle, 30.0f);
  EXPECT_EQ(g.bgcolor.g, 0.25f);
  EXPECT_EQ(s.face.faceId, 3);
  EXPECT_EQ(s.face.lines[1], "HELLO");
  EXPECT_EQ(s.face.lineTimers[1], 0);
  EXPECT_EQ(g.bgmStartFrame, -7) << "no music in a demonstration";
}

}  // namespace

namespace {

// The field is drawn in a fixed list order, enemy bullets last; a dead
// player is not drawn; from clear timer 300 nothing is drawn at all.
TEST_F(StageSceneTest, TheFieldDrawsItsListsInOrderUntilTheClearTimerReaches300) {
  // The mark is a 3 by 3 sprite on texture slot 0. Its width and texture let `rows` tell its draws
  // apart from the panel's and the player's.
  constexpr AnimationType kMark = 900;
  AnimationInfo mark;
  mark.texture = 0;
  mark.w = 3.0f;
  mark.h = 3.0f;
  mark.frames = 1;
  mark.interval = 1;
  AnimationSetting::Instance().Register(kMark, mark);
  game().textures[0] = fake::NewTexture(&engine, "marks");
  SceneActorsTest1& s = Push(0);
  Game& g = game();
  // Each list holds one mark at y = 10 × row. The expected row order 1 to 7 therefore reads as:
  // bombs, shots, enemies, effects, items, options and enemy bullets.
  const std::pair<ActorList*, float> kLists[] = {
      {g.enemyBulletList, 7}, {g.enemyList, 3},  {g.itemList, 5}, {g.effectList, 4},
      {g.shotList, 2},        {g.optionList, 6}, {g.bombList, 1}};
  for (const auto& [list, row] : kLists) {
    SpawnBullet(*list, 0, kMark, 100.0f, 10.0f * row, 0.0f, 0.0f);
  }
  g.player->isdead = true;
  const auto rows = [&] {
    std::vector<long> out;  // the marks' rows, from their centres
    for (const fake::SpriteCall& c : sprites().calls) {
      if (!c.fill && c.dst.w == 3.0f && c.texture == g.textures[0]) {
        // The destination y is the mark's top. Adding half the height gives its centre, and
        // dividing by 10 gives its row; for example, a top of 68.5 gives centre 70 and row 7.
        out.push_back(std::lround((c.dst.y + 1.5f) / 10.0f));
      }
    }
    sprites().calls.clear();
    return out;
  };
  sprites().calls.clear();
  s.Render();
  EXPECT_EQ(rows(), (std::vector<long>{1, 2, 3, 4, 5, 6, 7}));
  s.stageClearTimer = 300;
  s.Render();
  EXPECT_TRUE(sprites().calls.empty());
  // Registering an empty info puts the shared animation setting back for the tests that follow.
  AnimationSetting::Instance().Register(kMark, AnimationInfo{});
}

}  // namespace

namespace {

// With the bullet pool used up, events spawn nothing and set nothing on the
// missing actors.
TEST_F(StageSceneTest, EventsWithoutAnActorFromThePoolDoNothing) {
  SceneActorsTest1& s = Push(0);
  ActorPool<Bullet>& pool = ActorPools::Instance().bullets;
  std::vector<std::shared_ptr<Bullet>> taken;
  while (std::shared_ptr<Bullet> b = pool.Take()) taken.push_back(std::move(b));
  const size_t effects = game().effectList->size();
  game().stageEvents->Parse(
      "TEXT,0,NONE,50,70,AB,3\nENEMY,0,0,-1,10,20,0,1,7,8\nSCROLLSPEED,0,0,2.5,4\n"
      "BGFADEOUT,0,2\nWAIT,1000\n");
  s.Update();
  EXPECT_EQ(game().effectList->size(), effects);
  EXPECT_TRUE(game().enemyList->empty());
  EXPECT_EQ(game().stageEvents->frameAt(), 4u) << "the events are consumed all the same";
  // Gives every taken bullet back to the shared pool so that later tests find it full.
  for (std::shared_ptr<Bullet>& b : taken) pool.Release(std::move(b));
}

}  // namespace
