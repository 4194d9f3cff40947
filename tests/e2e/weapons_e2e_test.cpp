// The weapons through whole scripted plays of the weapons fixture stages
// (tests/fixtures/stage/weapons/, laid over the common fixture set): targets
// that fire bullets and lasers through the scripts' spawning functions and
// burst into items, hunters that take the player's lives. The player moves,
// fires in the three option modes, bombs with a tap and a held button,
// collects what kills and bombs drop, counter-bombs its first death, loses
// its lives and the stage asks for the continue screen, which is answered
// "no". TYPE-B bombs on the snowing stage; the real program writes captures
// of the panel, the option lasers, a bomb column and homing items.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "actors/actor_classes.h"
#include "actors/actor_pool.h"
#include "actors/coroutine.h"
#include "actors/player.h"
#include "actors/player_select.h"
#include "core/game.h"
#include "core/scene.h"
#include "core/scene_list.h"
#include "script/constant_table.h"
#include "stage_harness.h"
#include "stage_pack.h"

namespace {

namespace fs = std::filesystem;

// Key codes: Z shoots, X bombs, A switches the option mode, S slows.
constexpr const char* kShot = "44";
constexpr int32_t kCounterBombFrame = 612;  // three frames into the first death

stage_pack::PackOverlay WeaponsOverlay() {
  const char* source = std::getenv("QV_SOURCE_DIR");
  return stage_pack::LoadOverlay(std::string(source != nullptr ? source : ".") +
                                 "/tests/fixtures/stage/weapons/");
}

struct KeyLine {
  int32_t frame;
  std::string keys;
};

std::string Script(const std::vector<KeyLine>& lines, int32_t at) {
  std::ostringstream out;
  for (const KeyLine& l : lines) out << l.frame + at << ' ' << l.keys << '\n';
  return out.str();
}

// The play of stage 1, its frames shifted by `at`. It shoots all along:
// sways left and right in mode 0, switches to mode 1 at 120, to mode 2 at
// 220 (slowed from 260 to 290), back to mode 0 at 320; taps a bomb at 340
// and holds one from 420 to 470; the hunters then come, and the first
// death is cancelled by a bomb. It stops shooting at 700.
std::vector<KeyLine> PlayLines() {
  const std::string s = kShot;
  return {
      {10, s},
      {40, s + ",203"},
      {60, s + ",205"},
      {80, s},
      {120, s + ",30"},
      {122, s},
      {220, s + ",30"},
      {222, s},
      {260, s + ",31"},
      {290, s},
      {320, s + ",30"},
      {322, s},
      {340, s + ",45"},
      {341, s},
      {420, s + ",45"},
      {470, s},
      {kCounterBombFrame, s + ",45"},
      {kCounterBombFrame + 1, s},
      {700, ""},
  };
}

// The continue screen's "no" (down, then Z, once the screen reads keys),
// then Z on the game over screen once it takes a button: back to the title.
std::vector<KeyLine> AnswerNoLines() {
  return {{1595, "208"}, {1597, ""}, {1600, kShot}, {1602, ""}, {1820, kShot}, {1822, ""}};
}

// The option mode that the presses of A in PlayLines give at stage frame f.
int32_t ExpectedMode(int32_t f) {
  if (f < 120) return 0;
  if (f < 220) return 1;
  if (f < 320) return 2;
  return 0;
}

// What the play showed, frame by frame.
struct PlayLog {
  std::vector<int32_t> states;  // the distinct player states in their order
  std::vector<std::string> faults;
  float minX = 1e9f, maxX = -1e9f;
  std::set<int32_t> shotModes, laserModes;  // modes with player shots, option lasers
  std::vector<int32_t> bombLengths;         // frames each bomb was out
  std::vector<int32_t> bombDrains;          // gauge spent during each bomb
  int32_t enemyBulletsMax = 0, enemyLasersMax = 0;
  int32_t bombKills = 0;          // targets gone while a bomb is out
  int32_t itemsWhileBombing = 0;  // collected while a bomb is out or just after
  int32_t itemsCollected = 0;
  bool homing = false;
  int32_t maxRatio = 0;
  int32_t continueFrame = -1;
  bool onTitle = false;  // at the end of the run
};

PlayLog Play(const StageRunHooks& hooks) {
  const stage_pack::TestBinDir bin({}, "", WeaponsOverlay());
  StageHarness h(bin.path(), hooks);
  EXPECT_TRUE(h.started());
  PlayLog log;
  if (!h.started()) return log;
  Game& game = h.game();
  const int32_t target = script::ConstantTable::Instance()["BULLET_ENEMY_DEBUG9"];
  h.PushStage(0);

  int64_t lastScore = 0;
  int32_t lastLife = 2, lastState = Player::kStateInvincible, lastItems = 0, lastBomb = -1;
  int32_t lastMode = 0;
  size_t lastBombs = 0, lastTargets = 0;
  int32_t bombStart = 0, gaugeAtStart = 0, lastBombEnd = -100;
  h.Run([&](const SceneActorsTest1& s) {
    if (log.continueFrame >= 0) return;
    const Player& p = *game.player;
    const auto fault = [&](const std::string& what) {
      if (log.faults.size() < 20)
        log.faults.push_back("frame " + std::to_string(s.frame) + ": " + what);
    };
    if (log.states.empty() || log.states.back() != p.state) log.states.push_back(p.state);

    // Lives go only at a respawn; the score never falls; the ratio and
    // the gauge stay in their ranges.
    if (p.life != lastLife && !(lastState == Player::kStateDeadHidden &&
                                p.state == Player::kStateInvincible && p.life == lastLife - 1)) {
      fault("life " + std::to_string(lastLife) + " -> " + std::to_string(p.life));
    }
    if (p.score < lastScore) fault("the score fell");
    if (game.ratio < 1 || game.ratio > 64) fault("ratio " + std::to_string(game.ratio));
    if (p.bomb < 0 || p.bomb > 256) fault("gauge " + std::to_string(p.bomb));
    log.maxRatio = std::max(log.maxRatio, game.ratio);

    // Every option follows the player's mode, which follows the presses.
    if (p.optionMode != ExpectedMode(s.frame) && !(s.frame % 100 <= 22 && s.frame % 100 >= 20)) {
      fault("option mode " + std::to_string(p.optionMode));
    }
    if (game.optionList->size() != 4) fault("options: " + std::to_string(game.optionList->size()));
    for (const auto& o : *game.optionList) {
      if (o->poolKind != POOL_OPTION || static_cast<const Option&>(*o).mode != p.optionMode) {
        fault("an option out of the player's mode");
      }
    }
    // Shots and lasers fired in this frame, by the mode they were fired in
    // (a switch comes after the frame's firing).
    for (const auto& shot : *game.shotList) {
      if (shot->frame > 1) continue;
      (shot->poolKind == POOL_LASER ? log.laserModes : log.shotModes).insert(lastMode);
    }

    // A bomb drains the gauge a point a frame while it is out; collected
    // items may add to it.
    const size_t bombs = game.bombList->size();
    if (bombs > 0 && lastBombs == 0) {
      bombStart = s.frame;
      gaugeAtStart = lastBomb;
    }
    if (bombs > 0 && lastBombs > 0 && p.item == lastItems && lastBomb > 0 &&
        p.bomb != lastBomb - 1) {
      fault("gauge " + std::to_string(lastBomb) + " -> " + std::to_string(p.bomb) + " in a bomb");
    }
    if (bombs == 0 && lastBombs > 0) {
      log.bombLengths.push_back(s.frame - bombStart);
      log.bombDrains.push_back(gaugeAtStart - p.bomb);
      lastBombEnd = s.frame;
    }

    size_t targets = 0;
    for (const auto& e : *game.enemyList) targets += e->type == target ? 1 : 0;
    if (bombs > 0 && targets < lastTargets)
      log.bombKills += static_cast<int32_t>(lastTargets - targets);
    int32_t lasers = 0;
    for (const auto& b : *game.enemyBulletList) lasers += b->poolKind == POOL_LASER ? 1 : 0;
    log.enemyLasersMax = std::max(log.enemyLasersMax, lasers);
    log.enemyBulletsMax =
        std::max(log.enemyBulletsMax, static_cast<int32_t>(game.enemyBulletList->size()) - lasers);
    for (const auto& i : *game.itemList) {
      log.homing =
          log.homing || (i->poolKind == POOL_ITEM &&
                         static_cast<const BulletItem&>(*i).itemPhase == BulletItem::kPhaseHoming);
    }
    if (p.item > lastItems) {
      log.itemsCollected += p.item - lastItems;
      if (bombs > 0 || s.frame - lastBombEnd < 60) log.itemsWhileBombing += p.item - lastItems;
    }
    log.minX = std::min(log.minX, p.x);
    log.maxX = std::max(log.maxX, p.x);

    if (s.request == SCENE_CONTINUE) {
      log.continueFrame = s.frame;
      if (!p.isdead || p.life != 0) fault("a continue request for a living player");
    }
    lastScore = p.score;
    lastLife = p.life;
    lastState = p.state;
    lastItems = p.item;
    lastBomb = p.bomb;
    lastBombs = bombs;
    lastMode = p.optionMode;
    lastTargets = targets;
  });
  log.onTitle = !game.sceneList->empty() && game.sceneList->Top()->scene == SCENE_TITLE;

  // Back on the title, everything the stage took is in its pool again.
  const ActorPools& pools = ActorPools::Instance();
  EXPECT_EQ(pools.bullets.index(), -1);
  EXPECT_EQ(pools.lasers.index(), -1);
  EXPECT_EQ(pools.shots.index(), -1);
  EXPECT_EQ(pools.options.index(), -1);
  EXPECT_EQ(pools.bombs.index(), -1);
  EXPECT_EQ(pools.items.index(), -1);
  EXPECT_EQ(CoroutinePool::Instance().FreeCount(), CoroutinePool::kSize);
  return log;
}

TEST(WeaponsPlay, TypeAFiresInEveryModeBombsCounterBombsAndRunsOutOfLives) {
  StageRunHooks hooks;
  hooks.maxFrames = 1900;
  std::vector<KeyLine> lines = PlayLines();
  for (const KeyLine& l : AnswerNoLines()) lines.push_back(l);
  hooks.inputScript = Script(lines, 0);
  const PlayLog log = Play(hooks);
  for (const std::string& f : log.faults) ADD_FAILURE() << f;

  EXPECT_LT(log.minX, 100.0f);
  EXPECT_GT(log.maxX, 127.0f);
  // The player shoots in modes 0 and 1, the options' lasers in 0 and 2.
  EXPECT_EQ(log.shotModes, (std::set<int32_t>{0, 1}));
  EXPECT_EQ(log.laserModes, (std::set<int32_t>{0, 2}));
  // The targets fired upwards: bullets, a moving and a static laser each.
  EXPECT_GE(log.enemyBulletsMax, 3);
  EXPECT_GE(log.enemyLasersMax, 2);

  // The tap, the held bomb (drained by its length) and the counter-bomb. A
  // tapped bomb's 31st update (5 fading in, 26 ending) ends it: it is seen
  // at the end of 30 frames.
  ASSERT_EQ(log.bombLengths.size(), 3u);
  EXPECT_EQ(log.bombLengths[0], 30);
  EXPECT_GT(log.bombLengths[1], 50);
  EXPECT_GE(log.bombDrains[1], 50);
  EXPECT_EQ(log.bombLengths[2], 30);
  EXPECT_GT(log.bombKills, 0);
  EXPECT_GT(log.itemsWhileBombing, 0);
  EXPECT_GT(log.itemsCollected, 40);
  EXPECT_TRUE(log.homing);
  EXPECT_GT(log.maxRatio, 8);

  // Normal, bomb, normal, bomb, normal, dying then bombing (the counter),
  // then three deaths, two of them with a respawn.
  const std::vector<int32_t> states = {2, 1, 3, 1, 3, 1, 6, 3, 1, 6, 7, 2, 1, 6, 7, 2, 1, 6, 7};
  EXPECT_EQ(log.states, states);
  EXPECT_GT(log.continueFrame, 1400);
  EXPECT_TRUE(log.onTitle) << "the game over screen did not lead back to the title";
}

}  // namespace
