// The weapons through whole scripted plays of the weapons fixture stages
// (tests/fixtures/stage/weapons/, laid over the common fixture set): targets
// that fire bullets and lasers through the scripts' spawning functions and
// burst into items, hunters that take the player's lives. The player moves,
// fires in the three option modes, bombs with a tap and a held button,
// collects what kills and bombs drop, counter-bombs its first death, loses
// its lives and the stage asks for the continue screen, which is answered
// "no". TYPE-B bombs on the snowing stage; the real program writes captures
// of the panel, the option lasers, a bomb column and homing items.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "actors/actor_classes.h"
#include "actors/actor_pool.h"
#include "actors/coroutine.h"
#include "actors/player.h"
#include "actors/player_select.h"
#include "core/game.h"
#include "core/scene.h"
#include "core/scene_list.h"
#include "program_fixture.h"
#include "script/constant_table.h"
#include "stage_harness.h"
#include "stage_pack.h"
#include "support/png_image.h"

namespace {

using e2e::ReadFile;

namespace fs = std::filesystem;

// Key codes (the default bindings): Z shoots, X bombs, A switches the
// option mode, S slows; the arrows move.
const std::string kShot = "44", kBomb = "45", kOption = "30", kSlow = "31";
const std::string kLeft = "203", kRight = "205", kDown = "208";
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
  const std::string s = kShot + ",";
  return {
      {10, kShot},
      {40, s + kLeft},
      {60, s + kRight},
      {80, kShot},
      {120, s + kOption},
      {122, kShot},
      {220, s + kOption},
      {222, kShot},
      {260, s + kSlow},
      {290, kShot},
      {320, s + kOption},
      {322, kShot},
      {340, s + kBomb},
      {341, kShot},
      {420, s + kBomb},
      {470, kShot},
      {kCounterBombFrame, s + kBomb},
      {kCounterBombFrame + 1, kShot},
      {700, ""},
  };
}

// The continue screen's "no" (down, then Z, once the screen reads keys),
// then Z on the game over screen once it takes a button: back to the title.
std::vector<KeyLine> AnswerNoLines() {
  return {{1595, kDown}, {1597, ""}, {1600, kShot}, {1602, ""}, {1820, kShot}, {1822, ""}};
}

// What the play showed, frame by frame.
struct PlayLog {
  std::vector<int32_t> states;  // the distinct player states in their order
  std::vector<std::string> faults;
  float minX = 1e9f, maxX = -1e9f;
  std::vector<std::pair<int32_t, int32_t>> modeChanges;  // (frame, new mode)
  std::set<int32_t> shotModes, laserModes;               // modes with player shots, option lasers
  bool slowLasers = false;                               // option lasers while slowed
  std::vector<int32_t> bombLengths;                      // frames each bomb was out
  std::vector<int32_t> bombDrains;                       // gauge spent during each bomb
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
    if (p.optionMode != lastMode) log.modeChanges.push_back({s.frame, p.optionMode});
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
      log.slowLasers = log.slowLasers || (shot->poolKind == POOL_LASER && p.slowHeld);
    }

    // A bomb drains the gauge a point a frame while it is out; collected
    // items may add to it.
    const size_t bombs = game.bombList->size();
    // TYPE-A's bomb rides 16 pixels above the player.
    for (const auto& b : *game.bombList) {
      if (b->x != p.x || b->y != p.y - 16.0f) fault("the bomb left the player");
    }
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

  const std::vector<std::pair<int32_t, int32_t>> modes = {{120, 1}, {220, 2}, {320, 0}};
  EXPECT_EQ(log.modeChanges, modes);
  EXPECT_LT(log.minX, 100.0f);
  EXPECT_GT(log.maxX, 127.0f);
  // The player shoots in modes 0 and 1, the options' lasers in 0 and 2.
  EXPECT_EQ(log.shotModes, (std::set<int32_t>{0, 1}));
  EXPECT_EQ(log.laserModes, (std::set<int32_t>{0, 2}));
  EXPECT_TRUE(log.slowLasers) << "the slowed formation fired no laser";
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

// Copies a capture of `dir` to `savedAs` for a person to look at; false when
// the frame was not written.
bool KeepCapture(const fs::path& dir, int32_t frame, const std::string& savedAs) {
  char name[32];
  std::snprintf(name, sizeof name, "frame-%06d.png", frame);
  const std::optional<PngImage> shot = ReadPng((dir / name).string());
  return shot && SavePng(*shot, savedAs);
}

// TYPE-B on the snowing stage (id 1), in the test's process: it shoots in
// mode 2, taps a bomb and holds one while it walks left. Its bomb stays on
// row 250 where it started whatever the player does; the snow piles up to
// the stage's cap. Captures through the same hooks as the program's.
TEST(WeaponsPlay, TypeBBombsStayOnTheirRowInTheSnow) {
  const stage_pack::TestBinDir bin({}, "", WeaponsOverlay());
  const fs::path captures = fs::path(bin.path()) / "captures";
  fs::create_directory(captures);
  StageRunHooks hooks;
  hooks.maxFrames = 330;
  const std::string s = kShot + ",";
  hooks.inputScript = Script({{10, kShot},
                              {60, s + kOption},
                              {62, kShot},
                              {100, s + kOption},
                              {102, kShot},
                              {150, s + kBomb},
                              {151, kShot},
                              {220, s + kBomb},
                              {235, s + kBomb + "," + kLeft},
                              {275, s + kLeft},
                              {280, kShot}},
                             0);
  hooks.captureDir = captures.string();
  hooks.captureFrames = "140,160,250";
  StageHarness h(bin.path(), hooks);
  ASSERT_TRUE(h.started());
  Game& game = h.game();
  SelectPlayer(game, 1);
  h.PushStage(1);

  std::vector<std::string> faults;
  std::vector<int32_t> bombLengths, bombDrains;
  size_t maxFlakes = 0, lasers = 0;
  int32_t bombStart = 0, gaugeAtStart = 0, lastBomb = 0;
  float bombX = 0.0f, minX = 1e9f;
  size_t lastBombs = 0;
  h.Run([&](const SceneActorsTest1& st) {
    const Player& p = *game.player;
    if (st.snowEffect != nullptr) {
      maxFlakes = std::max(maxFlakes, st.snowEffect->flakes.size());
    }
    if (p.optionMode == 2) {
      for (const auto& shot : *game.shotList) lasers += shot->poolKind == POOL_LASER ? 1 : 0;
    }
    const size_t bombs = game.bombList->size();
    if (bombs > 0 && lastBombs == 0) {
      bombStart = st.frame;
      gaugeAtStart = lastBomb;
      bombX = game.bombList->front()->x;
    }
    for (const auto& b : *game.bombList) {
      if (b->y != 250.0f || b->x != bombX) {
        faults.push_back("frame " + std::to_string(st.frame) + ": the bomb moved");
      }
    }
    if (bombs == 0 && lastBombs > 0) {
      bombLengths.push_back(st.frame - bombStart);
      bombDrains.push_back(gaugeAtStart - p.bomb);
    }
    if (p.state != Player::kStateInvincible && p.state != Player::kStateNormal &&
        p.state != Player::kStateBomb) {
      faults.push_back("frame " + std::to_string(st.frame) + ": state " + std::to_string(p.state));
    }
    minX = std::min(minX, p.x);
    lastBombs = bombs;
    lastBomb = p.bomb;
  });
  for (const std::string& f : faults) ADD_FAILURE() << f;
  EXPECT_EQ(game.player->playerVariant, 1);
  EXPECT_GT(lasers, 0u);
  ASSERT_EQ(bombLengths.size(), 2u);
  EXPECT_EQ(bombLengths[0], 30);
  EXPECT_GT(bombLengths[1], 50);
  EXPECT_GE(bombDrains[1], 50);
  EXPECT_LT(minX, 110.0f) << "the player did not walk during the held bomb";
  // Waves of 12 flakes come while fewer than the cap of 200 exist.
  EXPECT_GT(maxFlakes, 50u);
  EXPECT_LE(maxFlakes, 200u + 12u);

  const struct {
    int32_t frame;
    const char* name;
  } kept[] = {{140, "typeb_lasers"}, {160, "typeb_bomb"}, {250, "typeb_held_bomb"}};
  for (const auto& k : kept) {
    EXPECT_TRUE(KeepCapture(captures, k.frame,
                            e2e::KeptCapture(std::string("qv_weapons_") + k.name + ".png")))
        << k.name;
  }
}

// The columns of the play field (in target pixels) that a red beam runs down:
// in at least three quarters of the target rows `top` to `bottom` of the
// capture the pixel is laser red, a saturated red over little blue (the
// additive beam over grass or path; a blue beam is the other way round).
int32_t RedBeamColumns(const fs::path& capture, int32_t top, int32_t bottom) {
  const std::optional<PngImage> rgba = ReadPng(capture.string());
  if (!rgba) return -1;
  const int scale = rgba->w / 320;  // the window is a whole multiple of the target
  int32_t columns = 0;
  for (int x = 0; x < 256; ++x) {
    int32_t red = 0;
    for (int y = top; y < bottom; ++y) {
      const uint8_t* p = rgba->At(x * scale, y * scale);
      red += p[0] >= 240 && p[0] - p[2] >= 60 ? 1 : 0;
    }
    columns += 4 * red >= 3 * (bottom - top) ? 1 : 0;
  }
  return columns;
}

// The real program plays the same keys from the title's GAME START (Z at
// frame 130, then Z at 134 takes TYPE-A on the player select, whose game
// starts 30 frames later: the stage's frame s is the program's frame 164 + s)
// and writes captures: the panel with score and ratio, the option lasers, a
// bomb column and homing items; a person looks at them as the kept captures
// qv_weapons_*.png. TYPE-A's option lasers are red: slowed in mode 2 its
// four beams run straight up from the options over the player.
TEST(WeaponsProgram, TheSamePlayFromTheTitleIsCaptured) {
  constexpr int32_t kTitleDecide = 130, kSelectDecide = 134;
  constexpr int32_t kStart = kSelectDecide + 30;
  const stage_pack::TestBinDir bin({}, "", WeaponsOverlay());
  const fs::path dir = bin.path();
  std::ofstream(dir / "keys.txt") << kTitleDecide << ' ' << kShot << '\n'
                                  << kTitleDecide + 2 << "\n"
                                  << kSelectDecide << ' ' << kShot << '\n'
                                  << kSelectDecide + 2 << "\n"
                                  << Script(PlayLines(), kStart);
  const struct {
    int32_t frame;
    const char* name;
  } shots[] = {{100, "mode0"},     {180, "mode1"},        {280, "option_lasers"}, {350, "bomb_tap"},
               {450, "bomb_held"}, {505, "homing_items"}, {620, "counter_bomb"}};
  std::string frames;
  for (const auto& c : shots)
    frames += (frames.empty() ? "" : ",") + std::to_string(kStart + c.frame);
  fs::create_directory(dir / "captures");
  const e2e::Result run =
      e2e::Run(bin.path(), {"QV_UNTHROTTLED=1", "QV_MAX_FRAMES=" + std::to_string(kStart + 1560),
                            "QV_INPUT_SCRIPT=keys.txt", "QV_STATE_HASH=hashes.txt",
                            "QV_CAPTURE_DIR=captures", "QV_CAPTURE_FRAMES=" + frames});
  EXPECT_EQ(run.exitCode, 0) << run.err;

  // One stage, frame after frame, up to the continue request.
  std::istringstream lines(ReadFile(dir / "hashes.txt"));
  int32_t last = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("scenes", 0) == 0 || line.rfind("end", 0) == 0) continue;
    const int32_t frame = std::stoi(line);
    EXPECT_EQ(frame, last + 1);
    last = frame;
  }
  EXPECT_GT(last, 1500);

  for (const auto& c : shots) {
    EXPECT_TRUE(KeepCapture(dir / "captures", kStart + c.frame,
                            e2e::KeptCapture(std::string("qv_weapons_") + c.name + ".png")))
        << c.name;
  }
  // Rows 60 to 140: under the field's top enemies, above the options.
  char name[32];
  std::snprintf(name, sizeof name, "frame-%06d.png", kStart + 280);
  EXPECT_GE(RedBeamColumns(dir / "captures" / name, 60, 140), 4)
      << "no red option laser in the kept capture qv_weapons_option_lasers.png";
}

}  // namespace
