// The player through whole scripted plays of the player's fixture stage
// (tests/fixtures/stage/player/, laid over the common fixture set): it
// reaches the four edges of the field, shoots down two columns of targets
// (score, point items, ratio pop-ups), is hunted down three times (death,
// hidden, blinking respawn) and the stage then asks for the continue
// screen. A play repeats itself exactly; TYPE-B fires its fans; the real
// program's captures show the player, its shots, a death burst and pop-ups.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "actors/actor_types.h"
#include "actors/player.h"
#include "actors/player_select.h"
#include "core/game.h"
#include "core/scene.h"
#include "platform/random.h"
#include "program_fixture.h"
#include "script/constant_table.h"
#include "stage/state_hash.h"
#include "stage_harness.h"
#include "stage_pack.h"
#include "support/png_image.h"

namespace {

using e2e::ReadFile;

namespace fs = std::filesystem;

constexpr BulletType kItemPoint = 513;
constexpr BulletType kEffectBurst = 1050;  // the death's bursts

stage_pack::PackOverlay PlayerOverlay() {
  const char* source = std::getenv("QV_SOURCE_DIR");
  return stage_pack::LoadOverlay(std::string(source != nullptr ? source : ".") +
                                 "/tests/fixtures/stage/player/");
}

// The play, its frames shifted by `at` (the frame of the stage's first
// frame in the program's count). Z shoots, the arrows move (TYPE-A: 2.8
// pixels a frame). It shoots the first column from the start point, walks
// to the left, right, top and bottom edges without shooting, comes back to
// about the start point and shoots from there to the end.
std::string PlayKeys(int32_t at) {
  const struct {
    int32_t frame;
    const char* keys;
  } lines[] = {
      {10, "44"},       // shoot the first column
      {150, "203"},     // left edge by ~195
      {200, "205"},     // right edge by ~290
      {295, "200"},     // top edge by ~355
      {360, "208"},     // bottom edge by ~440
      {440, "44,203"},  // 43 frames left: back to x ~128
      {483, "44,200"},  // 17 frames up: back to y ~180
      {500, "44"},
  };
  std::ostringstream out;
  for (const auto& l : lines) out << l.frame + at << ' ' << l.keys << '\n';
  return out.str();
}

// What the play showed, frame by frame.
struct PlayLog {
  std::vector<int32_t> states;  // the distinct states in their order
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  bool shots = false, pointItems = false, bursts = false;
  std::set<int32_t> popupValues;  // the ratios the pop-ups showed
  int32_t firstKillFrame = -1;
  int32_t itemsCollected = 0;
  bool blinkHidden = false, blinkShown = false;  // the colour in state 2 after a respawn
  std::vector<std::string> faults;               // broken expectations, with their frames
  int32_t continueFrame = -1;
  int32_t continueCredits = -1;  // after the request
};

// Runs the play on TYPE-A and checks every frame against what the play
// implies, until the stage asks for the continue screen.
PlayLog Play(const StageRunHooks& hooks) {
  const stage_pack::TestBinDir bin({}, "", PlayerOverlay());
  StageHarness h(bin.path(), hooks);
  EXPECT_TRUE(h.started());
  PlayLog log;
  if (!h.started()) return log;
  Game& game = h.game();
  const int32_t target = script::ConstantTable::Instance()["BULLET_ENEMY_DEBUG9"];
  h.PushStage(0);
  const int32_t creditsBefore = game.continueCredits;

  int64_t lastScore = 0;
  int32_t lastLife = 2, lastState = Player::kStateInvincible, lastItems = 0;
  float lastX = 128.0f, lastY = 180.0f;
  int32_t targetsSeen = 0;
  bool respawned = false;
  h.Run([&](const SceneActorsTest1& s) {
    if (log.continueFrame >= 0) return;
    const Player& p = *game.player;
    const auto fault = [&](const std::string& what) {
      if (log.faults.size() < 20)
        log.faults.push_back("frame " + std::to_string(s.frame) + ": " + what);
    };
    if (log.states.empty() || log.states.back() != p.state) log.states.push_back(p.state);

    // The state follows the cycle 2 -> 1 -> 6 -> 7 -> 2 (no bomb is fired).
    if (p.state != lastState) {
      const bool next =
          (lastState == Player::kStateInvincible && p.state == Player::kStateNormal) ||
          (lastState == Player::kStateNormal && p.state == Player::kStateDeadEffect) ||
          (lastState == Player::kStateDeadEffect && p.state == Player::kStateDeadHidden) ||
          (lastState == Player::kStateDeadHidden && p.state == Player::kStateInvincible);
      if (!next) fault("state " + std::to_string(lastState) + " -> " + std::to_string(p.state));
      if (p.state == Player::kStateInvincible) {
        respawned = true;
        if (p.x != 128.0f || p.y != 180.0f) fault("respawned away from the start point");
      }
    }
    // A life goes only at a respawn; the score never falls, and no extend
    // is reached.
    if (p.life != lastLife) {
      const bool respawn = lastState == Player::kStateDeadHidden &&
                           p.state == Player::kStateInvincible && p.life == lastLife - 1;
      if (!respawn) fault("life " + std::to_string(lastLife) + " -> " + std::to_string(p.life));
    }
    if (p.score < lastScore) fault("the score fell");
    if (p.score >= 20000000) fault("an extend score");
    // The dying player stands still (the respawn moves it, above).
    if (p.IsDying() && lastState != Player::kStateNormal && (p.x != lastX || p.y != lastY)) {
      fault("moved while dying");
    }
    if (p.x < 8.0f || p.x > 248.0f || p.y < 12.0f || p.y > 228.0f) fault("left the field");
    if (respawned && p.state == Player::kStateInvincible) {
      (p.color.a == 0.0f ? log.blinkHidden : log.blinkShown) = true;
    }
    log.minX = std::min(log.minX, p.x);
    log.maxX = std::max(log.maxX, p.x);
    log.minY = std::min(log.minY, p.y);
    log.maxY = std::max(log.maxY, p.y);

    log.shots = log.shots || !game.shotList->empty();
    int32_t targets = 0;
    for (const auto& e : *game.enemyList) targets += e->type == target ? 1 : 0;
    if (targets < targetsSeen) {
      // Targets only go by being shot down, and each kill pays.
      if (p.score <= lastScore) fault("a target went without pay");
      if (log.firstKillFrame < 0) log.firstKillFrame = s.frame;
    }
    targetsSeen = targets;
    for (const auto& i : *game.itemList) log.pointItems = log.pointItems || i->type == kItemPoint;
    for (const auto& e : *game.effectList) {
      log.bursts = log.bursts || e->type == kEffectBurst;
      const bool ratioText =
          e->type == BULLET_EFFECT_RATIOTEXT || e->type == BULLET_EFFECT_PLAYERRATIOTEXT;
      if (ratioText && e->text.size() > 1 && e->text[0] == '*') {
        log.popupValues.insert(std::atoi(e->text.c_str() + 1));
      }
    }
    if (p.item > lastItems) log.itemsCollected += p.item - lastItems;

    if (s.request == SCENE_CONTINUE) {
      log.continueFrame = s.frame;
      log.continueCredits = game.continueCredits;
      if (!p.isdead || p.life != 0) fault("a continue request for a living player");
      if (game.continueCredits != creditsBefore - 1) fault("no continue credit used");
    }
    lastScore = p.score;
    lastLife = p.life;
    lastState = p.state;
    lastItems = p.item;
    lastX = p.x;
    lastY = p.y;
  });
  return log;
}

TEST(PlayerPlay, TypeAWalksTheFieldScoresIsHuntedDownThriceAndAsksToContinue) {
  StageRunHooks hooks;
  hooks.maxFrames = 1700;
  hooks.inputScript = PlayKeys(0);
  const PlayLog log = Play(hooks);
  for (const std::string& f : log.faults) ADD_FAILURE() << f;

  EXPECT_EQ(log.minX, 8.0f);
  EXPECT_EQ(log.maxX, 248.0f);
  EXPECT_EQ(log.minY, 12.0f);
  EXPECT_EQ(log.maxY, 228.0f);
  EXPECT_TRUE(log.shots);
  EXPECT_GT(log.firstKillFrame, 20);
  EXPECT_LT(log.firstKillFrame, 150) << "the first column was not shot down from the start point";
  EXPECT_TRUE(log.pointItems);
  EXPECT_GT(log.itemsCollected, 0);
  // The second column holds the ratio at 8: its kills (and the point items
  // collected meanwhile) show pop-ups of 2 to 8 as the ratio runs down.
  ASSERT_FALSE(log.popupValues.empty()) << "no ratio pop-up";
  EXPECT_EQ(*log.popupValues.rbegin(), 8);
  EXPECT_GE(*log.popupValues.begin(), 2);
  EXPECT_TRUE(log.bursts) << "no death burst";
  EXPECT_TRUE(log.blinkHidden && log.blinkShown) << "the respawned player does not blink";
  const std::vector<int32_t> cycle = {2, 1, 6, 7, 2, 1, 6, 7, 2, 1, 6, 7};
  EXPECT_EQ(log.states, cycle);
  ASSERT_GT(log.continueFrame, 0) << "no continue request";
  EXPECT_EQ(log.continueCredits, 0);
}

// The state hash and the generator's draw count of every frame of a play.
struct Trace {
  std::vector<uint64_t> hashes, draws;
};

Trace TracePlay(const StageRunHooks& hooks) {
  const stage_pack::TestBinDir bin({}, "", PlayerOverlay());
  StageHarness h(bin.path(), hooks);
  EXPECT_TRUE(h.started());
  Trace t;
  if (!h.started()) return t;
  h.PushStage(0);
  h.Run([&](const SceneActorsTest1& s) {
    t.hashes.push_back(StageStateHash(h.game(), s));
    t.draws.push_back(platform::RandomDrawCount());
  });
  return t;
}

TEST(PlayerPlay, APlayFromSeedZeroRepeatsItselfEveryFrame) {
  StageRunHooks hooks;
  hooks.maxFrames = 600;
  hooks.inputScript = PlayKeys(0);
  hooks.seed = 0;
  const Trace first = TracePlay(hooks);
  const Trace second = TracePlay(hooks);
  ASSERT_GE(first.hashes.size(), 590u);
  ASSERT_EQ(first.hashes.size(), second.hashes.size());
  for (size_t i = 0; i < first.hashes.size(); ++i) {
    ASSERT_EQ(first.hashes[i], second.hashes[i]) << "frame " << i;
    ASSERT_EQ(first.draws[i], second.draws[i]) << "frame " << i;
  }
  // The kills and the death draw: the count is not standing still.
  EXPECT_GT(first.draws.back(), first.draws.front());
}

// TYPE-B shoots straight ahead standing still and in slanted fans (30
// degrees to the side it moves to) while it moves.
TEST(PlayerPlay, TypeBFiresItsFansTowardsTheSideItMoves) {
  const stage_pack::TestBinDir bin({}, "", PlayerOverlay());
  StageRunHooks hooks;
  hooks.maxFrames = 120;
  hooks.inputScript = "10 44\n40 44,203\n70 44\n80 44,205\n110\n";
  StageHarness h(bin.path(), hooks);
  ASSERT_TRUE(h.started());
  Game& game = h.game();
  SelectPlayer(game, 1);
  ASSERT_EQ(game.player->playerVariant, 1);
  h.PushStage(0);
  // The directions of the shots fired each frame, in degrees 0..360.
  std::set<int32_t> still, left, right;
  std::set<const Bullet*> seen;
  h.Run([&](const SceneActorsTest1& s) {
    for (const auto& shot : *game.shotList) {
      if (shot->poolKind != POOL_SHOT) continue;  // the options' lasers share the list
      if (!seen.insert(shot.get()).second) continue;
      const auto degrees =
          static_cast<int32_t>(std::lround(std::fmod(shot->angle + 720.0f, 360.0f)));
      if (s.frame >= 12 && s.frame < 40) still.insert(degrees);
      if (s.frame >= 45 && s.frame < 70) left.insert(degrees);
      if (s.frame >= 85 && s.frame < 110) right.insert(degrees);
    }
    // A shot that went back to its pool may come out again as a new one.
    std::erase_if(seen, [&](const Bullet* b) {
      return std::none_of(game.shotList->begin(), game.shotList->end(),
                          [b](const auto& shot) { return shot.get() == b; });
    });
  });
  EXPECT_EQ(still, (std::set<int32_t>{352, 0, 8}));
  EXPECT_EQ(left, std::set<int32_t>{330});
  EXPECT_EQ(right, std::set<int32_t>{30});
}

// The real program plays the same keys from the title's GAME START (Z at
// frame 130, then Z at 134 takes TYPE-A on the player select, whose game
// starts 30 frames later: the stage's frame s is the program's frame 164 + s)
// and writes captures of the field: a person looks at them as the kept
// captures qv_player_*.png.
TEST(PlayerProgram, TheSamePlayFromTheTitleIsCapturedAndEndsOnTheTitle) {
  constexpr int32_t kTitleDecide = 130, kSelectDecide = 134;
  constexpr int32_t kStart = kSelectDecide + 30;
  const stage_pack::TestBinDir bin({}, "", PlayerOverlay());
  const fs::path dir = bin.path();
  std::ofstream(dir / "keys.txt") << kTitleDecide << " 44\n"
                                  << kTitleDecide + 2 << "\n"
                                  << kSelectDecide << " 44\n"
                                  << kSelectDecide + 2 << "\n"
                                  << PlayKeys(kStart);
  // Stage frames: shots on the first column, its point items coming in, the
  // second column's ratio pop-ups, the first death's bursts, the last death.
  const struct {
    int32_t frame;
    const char* name;
  } shots[] = {
      {70, "shots"}, {140, "items"}, {505, "popups"}, {625, "burst"}, {1335, "last_burst"}};
  std::string frames;
  for (const auto& c : shots)
    frames += (frames.empty() ? "" : ",") + std::to_string(kStart + c.frame);
  fs::create_directory(dir / "captures");
  const e2e::Result run =
      e2e::Run(bin.path(), {"QV_UNTHROTTLED=1", "QV_MAX_FRAMES=1800", "QV_INPUT_SCRIPT=keys.txt",
                            "QV_STATE_HASH=hashes.txt", "QV_CAPTURE_DIR=captures",
                            "QV_CAPTURE_FRAMES=" + frames});
  EXPECT_EQ(run.exitCode, 0) << run.err;

  // One stage, played frame after frame until the continue request: the
  // run then goes back to the title (no continue screen yet).
  std::istringstream lines(ReadFile(dir / "hashes.txt"));
  int32_t last = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("scenes", 0) == 0 || line.rfind("end", 0) == 0) continue;
    const int32_t frame = std::stoi(line);
    EXPECT_EQ(frame, last + 1);
    last = frame;
  }
  EXPECT_GT(last, 1300);
  EXPECT_LT(last + kStart, 1800 - 100) << "the run did not go back to the title";

  for (const auto& c : shots) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06d.png", kStart + c.frame);
    const std::optional<PngImage> shot = ReadPng((dir / "captures" / name).string());
    ASSERT_TRUE(shot) << name << ": " << IMG_GetError();
    SavePng(*shot, e2e::KeptCapture(std::string("qv_player_") + c.name + ".png"));
  }
}

}  // namespace
