// Whole fixture stages in process through the program's frame loop: a run
// repeats itself frame by frame, drawing nothing changes nothing, a live and
// a replayed start leave the generator alike, stage 0 plays its events, and
// GAME START routes through stages 0, 1 and 2 back to the title.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "actors/bullet.h"
#include "core/game.h"
#include "core/replay.h"
#include "core/scene_factory.h"
#include "core/scene_list.h"
#include "platform/random.h"
#include "program_fixture.h"
#include "script/constant_table.h"
#include "stage/stage_event.h"
#include "stage/state_hash.h"
#include "stage_harness.h"
#include "stage_pack.h"
#include "support/png_image.h"

namespace {

// Keys: Z shoots, the arrows move (DirectInput codes).
constexpr const char* kWeaving =
    "10 44\n60 44,203\n120 44,200\n180 44,205\n260 44,208\n320 44\n400 203\n460\n";

std::vector<uint64_t> StageHashes(const StageRunHooks& hooks, int32_t stage) {
  const stage_pack::TestBinDir bin;
  StageHarness h(bin.path(), hooks);
  EXPECT_TRUE(h.started());
  if (!h.started()) return {};
  std::vector<uint64_t> hashes;
  h.PushStage(stage);
  h.Run([&](const SceneActorsTest1& s) { hashes.push_back(StageStateHash(h.game(), s)); });
  return hashes;
}

TEST(StageHarness, ARunWithOneInputRepeatsEveryFrame) {
  StageRunHooks hooks;
  hooks.maxFrames = 500;
  hooks.inputScript = kWeaving;
  const std::vector<uint64_t> first = StageHashes(hooks, 0);
  const std::vector<uint64_t> second = StageHashes(hooks, 0);
  ASSERT_GE(first.size(), 490u);
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "frame " << i;
}

TEST(StageHarness, DrawingEveryFrameLeavesTheSamePlayState) {
  StageRunHooks hooks;
  hooks.maxFrames = 400;
  hooks.inputScript = kWeaving;
  const std::vector<uint64_t> drawingFree = StageHashes(hooks, 0);
  hooks.drawAll = true;
  const std::vector<uint64_t> drawn = StageHashes(hooks, 0);
  ASSERT_GE(drawingFree.size(), 390u);
  EXPECT_EQ(drawingFree, drawn);
}

TEST(StageHarness, LiveAndReplayedStartsLeaveTheGeneratorAlike) {
  const stage_pack::TestBinDir bin;
  StageHarness h(bin.path(), StageRunHooks{});
  ASSERT_TRUE(h.started());
  for (int32_t stage : {0, 1, 2, 6}) {
    SCOPED_TRACE(stage);
    platform::SeedRandom(12345);  // whatever came before must not matter
    const uint64_t before = platform::RandomDrawCount();
    auto live = std::make_shared<SceneActorsTest1>(stage, false, false, "", nullptr);
    const uint32_t liveState = platform::RandomState();
    const uint64_t liveDraws = platform::RandomDrawCount() - before;
    const StageStartRecord record = h.game().replayData->stageStarts[stage];

    platform::SeedRandom(999);
    const uint64_t replayBefore = platform::RandomDrawCount();
    auto replayed =
        std::make_shared<SceneActorsTest1>(stage, true, false, "replay/demo.dat", &record);
    EXPECT_EQ(platform::RandomState(), liveState);
    EXPECT_EQ(platform::RandomDrawCount() - replayBefore, liveDraws);
    h.game().replaying = 0;
    h.game().input = h.game().liveInput;
  }
}

// What one stage frame showed.
struct Seen {
  int32_t frame = 0;
  float scrollY = 0.0f;
  size_t enemies = 0, items = 0;
  bool carrier = false;  // FixtureCarrier among the enemies
  bool caption = false;  // the "STAGE 1" text among the effects
  std::string faceLine0, faceLine2;
};

TEST(StageHarness, StageZeroScrollsPlacesItemsSpawnsEnemiesAndClears) {
  const stage_pack::TestBinDir bin;
  StageRunHooks hooks;
  hooks.maxFrames = 1200;
  StageHarness h(bin.path(), hooks);
  ASSERT_TRUE(h.started());
  const int32_t carrierType = script::ConstantTable::Instance()["BULLET_ENEMY_DEBUG3"];
  std::vector<Seen> seen;
  int32_t clearFrame = -1;
  bool queuesUsedUp = false;  // both event queues, at the clear
  h.PushStage(0);
  h.Run([&](const SceneActorsTest1& s) {
    if (s.stageId != 0 || clearFrame >= 0) return;
    const Game& g = h.game();
    Seen f;
    f.frame = s.frame;
    f.scrollY = g.scrollY;
    f.enemies = g.enemyList->size();
    f.items = g.itemList->size();
    f.faceLine0 = s.face.lines[0];
    f.faceLine2 = s.face.lines[2];
    for (const auto& e : *g.enemyList) f.carrier = f.carrier || e->type == carrierType;
    for (const auto& e : *g.effectList) f.caption = f.caption || e->text == "STAGE 1";
    seen.push_back(f);
    if (s.stageClearTimer >= 299) {
      clearFrame = s.frame;
      const StageEvent& events = *g.stageEvents;
      queuesUsedUp = events.fileName() == "stage1.csv" &&
                     events.frameAt() == events.frameEvents().size() &&
                     events.positionAt() == events.positionEvents().size();
    }
  });
  ASSERT_GT(seen.size(), 300u);

  // The map scrolls one pixel a frame from the first frame.
  EXPECT_NE(seen[100].scrollY, seen[0].scrollY);
  EXPECT_FLOAT_EQ(std::abs(seen[200].scrollY - seen[100].scrollY), 100.0f);
  // The caption, the face lines, then enemies by time 60 frames in.
  bool caption = false, items = false, carrier = false;
  int32_t firstEnemy = -1, carrierFrame = -1;
  for (const Seen& f : seen) {
    caption = caption || f.caption;
    items = items || f.items > 0;
    if (firstEnemy < 0 && f.enemies > 0) firstEnemy = f.frame;
    if (!carrier && f.carrier) carrierFrame = f.frame;
    carrier = carrier || f.carrier;
  }
  EXPECT_TRUE(caption);
  EXPECT_EQ(seen[50].faceLine0, "FIXTURE STAGE 1");
  EXPECT_TRUE(items) << "no spawn cell placed an item";
  EXPECT_NEAR(firstEnemy, 61, 2);
  // The carrier comes by scroll position, near y 200.
  ASSERT_TRUE(carrier);
  EXPECT_NEAR(carrierFrame, 200, 5);
  // Its script made its two satellites with Create and took them as children.
  EXPECT_EQ(seen[carrierFrame + 5].faceLine2, "CARRIER WITH 2 SATELLITES");
  // The stage clears some 800 frames in.
  EXPECT_GT(clearFrame, 700);
  EXPECT_LT(clearFrame, 1000);
  EXPECT_TRUE(queuesUsedUp);
}

TEST(StageHarness, GameStartRoutesThroughStagesZeroOneTwoToTheEpilogue) {
  const stage_pack::TestBinDir bin;
  StageRunHooks hooks;
  hooks.maxFrames = 3700;
  // GAME START, TYPE-A on the player select, then Z on each result screen
  // once it takes a button (some 250 frames after it opens).
  hooks.inputScript = "200 44\n202\n204 44\n206\n1368 44\n1370\n2408 44\n2410\n3227 44\n3229\n";
  StageHarness h(bin.path(), hooks);
  ASSERT_TRUE(h.started());
  h.game().sceneList->Push(MakeScene(SCENE_TITLE));
  struct Reached {
    int32_t stage;
    int32_t lastFrame;
    size_t enemyBullets;  // the most at once
  };
  std::vector<Reached> stages;
  h.Run([&](const SceneActorsTest1& s) {
    if (stages.empty() || stages.back().stage != s.stageId || s.frame < stages.back().lastFrame) {
      stages.push_back({s.stageId, s.frame, 0});
    }
    stages.back().lastFrame = s.frame;
    stages.back().enemyBullets =
        std::max(stages.back().enemyBullets, h.game().enemyBulletList->size());
  });
  ASSERT_EQ(stages.size(), 3u);
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(stages[i].stage, i);
    EXPECT_GT(stages[i].lastFrame, 300) << "stage " << i << " cleared too soon";
  }
  // Stage 1's gunners fire with Create: three bullets each, all on the field.
  EXPECT_GE(stages[1].enemyBullets, 3u);
  EXPECT_EQ(h.Stage(), nullptr);
  // The first loop's all clear ends on the epilogue, over the last stage.
  ASSERT_FALSE(h.game().sceneList->empty());
  EXPECT_EQ(h.game().sceneList->Top()->scene, SCENE_ENDING);
}

// A captured frame of a stage pushed alone: saved as `savedAs` for a person
// to look at, and checked to show a field full of different colours.
void CaptureStage(int32_t stage, bool demo, int32_t frame, const std::string& savedAs) {
  const stage_pack::TestBinDir bin;
  const std::filesystem::path dir = std::filesystem::path(bin.path()) / "captures";
  std::filesystem::create_directory(dir);
  StageRunHooks hooks;
  hooks.maxFrames = frame;
  hooks.captureDir = dir.string();
  hooks.captureFrames = std::to_string(frame);
  {
    StageHarness h(bin.path(), hooks);
    ASSERT_TRUE(h.started());
    h.PushStage(stage, demo, demo, demo ? "replay/demo0.dat" : "");
    h.Run();
  }
  char name[32];
  std::snprintf(name, sizeof name, "frame-%06d.png", frame);
  const std::optional<PngImage> shot = ReadPng((dir / name).string());
  ASSERT_TRUE(shot) << IMG_GetError();
  SavePng(*shot, savedAs);
  std::set<uint32_t> colours;
  int64_t lit = 0;
  for (int y = 0; y < shot->h; ++y) {
    for (int x = 0; x < shot->w; ++x) {
      const uint8_t* p = shot->At(x, y);
      colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
      lit += p[0] + p[1] + p[2] > 48 ? 1 : 0;
    }
  }
  const int64_t pixels = static_cast<int64_t>(shot->w) * shot->h;
  EXPECT_GT(colours.size(), 32u) << savedAs;
  EXPECT_GT(lit, pixels / 4) << savedAs;
}

TEST(StageHarness, CapturesShowTheMapsTheSquaresAndTheTutorialStripes) {
  CaptureStage(0, false, 230, e2e::KeptCapture("qv_stage0.png"));
  CaptureStage(2, false, 200, e2e::KeptCapture("qv_stage2.png"));
  CaptureStage(255, true, 150, e2e::KeptCapture("qv_tutorial.png"));
}

}  // namespace
