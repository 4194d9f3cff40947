// One stage frame with every actor pool full, on the engine and pack of the
// build's bin directory: the stage scene's Update, its Render into the real
// sprite renderer through the end of the frame's batches (the steps of the
// scene stack's Render), and its PostUpdate.
//
// The field: the bullet pool's actors as scripted enemies and enemy bullets
// (the stage's panel effects and the player's circle take their share), the
// 256 lasers, 64 shots, 8 options, 8 bombs and 768 items. The scripted actors
// circle in place; the others hold no script (the coroutine pool, 1024
// threads, is spent on the bullet pool). 252 lasers are enemy bullets, a third
// each growing LASER_1 (circling once grown), LASER_STATIC riding on an enemy
// and moving LASER_SPRITE (circling); the four options in mode 2 fire the last
// four, static lasers up through the enemies, cut at the nearest one hit.
// The other four options (numbered 4..7) sit on the player. The bombs are
// TYPE-A columns over the player, hitting every enemy and every enemy bullet
// above it within 38 pixels to each side. The items circle, held in their
// pop-out (between frames a pop-out near its end starts over), and the shots
// stand still among the enemies, so that some hit every frame. A 20 by 40 map
// of two drawing layers fills the window with the chips of "mapchip.png", and
// a long queue of TEXT, BGCOLOR, SCROLLSPEED and WAIT events fires every few
// frames (their effects find the bullet pool empty, as in a crowded stage).
//
// The enemies, enemy bullets and lasers have a life no hit of a run uses up,
// so the option lasers and bombs damage them every frame and the field stays
// full: an actor that dies anyway is replaced between frames, untimed, and
// counted by pool ("refills_*"): the shots every frame (their hits), the
// others not after the first frames.
//
// The player is alive in its normal state, so that its update runs the hit
// tests against the whole enemy-bullet and enemy lists: the actors' centres
// keep to the upper part of the field (the lasers' bases higher still) and the
// player stays at the bottom edge, out of their reach. The input holds the
// shot and bomb buttons and nothing else: the player stands, its options
// fire, and its bomb lasts, the gauge filled again between frames. A hit
// anyway is undone between frames and counted ("player_hits").
//
// BM_StageFrame runs 1000 frames a repetition and reports the median, 99th
// percentile and worst frame (us) by the clock, and the same by this
// thread's CPU time (cpu_*, which leaves out the waits for a processor on a
// busy machine; proc_cpu_* is the whole process's, the GL driver's threads
// included), and each phase's share of the time: update, render (the
// scene's draw calls, lasers as quads), batch (the end of the stage's sprite
// and line batches), present (the composite onto the window and the end of
// the frame) and post-update, with each phase's 99th percentile of this
// thread's CPU time (cpu_p99_<phase>_us), which shows the phase a tail of
// the frame comes from. With the GL driver drawing on the processor, its
// work on this thread falls in batch and present.
// BM_HitPasses times the frame's hit passes alone (the player's two tests,
// the shots' and options' lasers against the enemies, the bombs against the
// enemies and the enemy bullets) and reports their share of the last
// BM_StageFrame median (frame_%).
// BM_StageUpdate times Update alone with and without the event queues: the
// difference is the events' share, the rest the actor passes.
// BM_PlayerUpdate times the player's Update and PostUpdate alone, and
// BM_PlayerHits its two hit tests (enemy bullets, enemies) alone.
// BM_ShotHitPass times the shots' hit pass (AnyActorHitsEnemy over the 64
// shots against the enemies).
// Each reports its median (us) and that median's share of a 60 Hz frame
// (budget_%).
//
// Draws through OpenGL on the offscreen video driver; with QV_HEADLESS=1 in
// the environment the engine runs drawing-free instead (mode=headless).
#include <benchmark/benchmark.h>

#include <lua.hpp>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "actors/actor_passes.h"
#include "actors/actor_pool.h"
#include "actors/player.h"
#include "actors_scene.h"
#include "app/shutdown.h"
#include "core/achievement.h"
#include "core/buttons.h"
#include "core/draw_layers.h"
#include "core/game.h"
#include "core/input.h"
#include "core/replay.h"
#include "core/replay_input.h"
#include "core/scene_list.h"
#include "core/window_scale.h"
#include "game_start.h"
#include "script/script.h"
#include "scripted_input.h"
#include "stage/fmf_reader.h"
#include "stage/map_draw.h"
#include "stage/scene_stage.h"
#include "stage/stage_event.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int64_t kFrames = 1000;
constexpr int32_t kWarmFrames = 60;
constexpr double kFrameBudget = 1.0 / 60.0;  // seconds

// Types of this bench's actors; the settings of the first two name the
// circling script.
constexpr BulletType kEnemyType = 0x170;
constexpr BulletType kEnemyBulletType = 0x071;
constexpr BulletType kLaserType = 0x072;
constexpr BulletType kItemType = 0x270;

constexpr int32_t kEnemies = 256;
constexpr int32_t kFiringOptions = 4;  // options 0..3 fire a laser each
constexpr int32_t kLasers = 256 - kFiringOptions;
constexpr int32_t kShots = 64;
constexpr int32_t kOptions = 8;
constexpr int32_t kOptionMode = 2;
// Enough for over a million frames of every laser and bomb hitting.
constexpr int32_t kToughLife = 1 << 30;
constexpr int32_t kFullGauge = 256;

// The actors' centres lie `kSpreadHeight` pixels deep from y 24: an actor
// circling (about 29 pixels across) with a box of 10 reaches y 217 at most,
// above the player's box (y 228.5 to 231.5) at the bottom edge.
constexpr float kSpreadHeight = 150.0f;
// The lasers' bases lie higher: a 64-pixel laser circling reaches y 200.
constexpr float kLaserSpreadHeight = 100.0f;
constexpr float kPlayerX = 128.0f;
constexpr float kPlayerY = 228.0f;

// Turning 4 degrees a frame at speed 1, an actor runs a circle of radius
// about 14 pixels around the centre it is spawned near.
constexpr const char* kScript = R"(
  StageBenchCircler = { update = function(b)
    while true do
      b.angle = b.angle + 4
      b.flag = b.flag + 1
      if coyield(0) then return 1 end
    end
  end }
)";

// The map: `kMapHeight` rows of `kMapWidth` cells; layer 0 a floor of
// varied chips, layer 1 a sparser top with some animated cells, the spawn
// layer empty.
constexpr uint32_t kMapWidth = 20;
constexpr uint32_t kMapHeight = 40;

void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i) & 0xFF));
}

std::string MapBytes() {
  std::string out = "FMF_";
  PutU32(out, kMapWidth * kMapHeight * 3);
  PutU32(out, kMapWidth);
  PutU32(out, kMapHeight);
  out += {16, 16, 3, 8};
  for (uint32_t l = 0; l < 3; ++l) {
    for (uint32_t r = 0; r < kMapHeight; ++r) {
      for (uint32_t c = 0; c < kMapWidth; ++c) {
        uint8_t v = kMapCellEmpty;
        if (l == 0) v = static_cast<uint8_t>(16 + (r * 7 + c * 3) % 80);
        if (l == 1) v = (r + c) % 5 == 0 ? kMapCellAnimated : static_cast<uint8_t>(c % 15);
        out.push_back(static_cast<char>(v));
      }
    }
  }
  return out;
}

// `blocks` rounds of four timed events, eight frames a round.
std::string EventText(int blocks) {
  std::string text = "# stage frame bench\n";
  for (int i = 0; i < blocks; ++i) {
    text += "BGCOLOR,2,0.2,0.1,0.3," + std::to_string(0.2 + 0.1 * (i % 4)) + "\n";
    text += "TEXT,3,CENTER,0,100,WAVE " + std::to_string(i) + ",60\n";
    text += "SCROLLSPEED,2,0,0,30\n";
    text += "WAIT,1\n";
  }
  return text;
}
constexpr int kEventBlocks = 500;

int32_t Const(const char* name) { return static_cast<int32_t>(actors_scene::LuaInteger(name)); }

// Turns `a` 4 degrees a frame for the next 100000 frames, as the script does.
void Circle(Bullet& a) {
  constexpr int32_t kTurnFrames = 100000;
  a.AngleChange(a.angle + 4.0f * static_cast<float>(kTurnFrames), kTurnFrames);
}

// A centre spread over `height` pixels of the field from y 24 for actor `i`
// of `n`.
void Centre(int32_t i, int32_t n, float* x, float* y, float height = kSpreadHeight) {
  const int32_t columns = 16;
  const int32_t rows = std::max(1, (n + columns - 1) / columns);
  *x = 24.0f + 208.0f * static_cast<float>(i % columns) / static_cast<float>(columns - 1);
  *y = 24.0f + height * static_cast<float>(i / columns) / static_cast<float>(std::max(1, rows - 1));
}

int32_t Live(const ActorList& l) {
  return static_cast<int32_t>(
      std::count_if(l.begin(), l.end(), [](const auto& a) { return !a->isdead; }));
}

int32_t LiveLasers(const ActorList& l) {
  return static_cast<int32_t>(std::count_if(
      l.begin(), l.end(), [](const auto& a) { return !a->isdead && a->poolKind == POOL_LASER; }));
}

// Pools found short between frames, by pool.
struct Refills {
  int64_t bullets = 0, lasers = 0, shots = 0, options = 0, bombs = 0, items = 0;
  int64_t Total() const { return bullets + lasers + shots + options + bombs + items; }
};

struct Stage {
  std::shared_ptr<SceneActorsTest1> scene;
  std::string events = EventText(kEventBlocks);
  ScriptedInput input;
  Refills refills;
  int64_t playerHits = 0;
  int64_t shotsLost = 0;  // shots found dead between frames (their hits)
  bool ready = false;
  const char* mode = "gl";

  // Tops the lists up to their pools' sizes: enemies, then enemy bullets
  // until the bullet pool is out, lasers, shots, options, bombs and items.
  void Fill() {
    Game& g = Game::Instance();
    const AnimationType bulletAnim = Const("ANIM_BULLET_B1");
    const AnimationType enemyAnim = Const("ANIM_BULLET_MAG");
    float x = 0.0f, y = 0.0f;
    for (int32_t i = Live(*g.enemyList); i < kEnemies; ++i) {
      Centre(i, kEnemies, &x, &y);
      if (!SpawnBullet(*g.enemyList, kEnemyType, enemyAnim, x, y, 0.0f, 1.0f)) break;
    }
    for (int32_t i = 0;; ++i) {
      Centre(i % 512, 512, &x, &y);
      if (!SpawnBullet(*g.enemyBulletList, kEnemyBulletType, bulletAnim, x + 5.0f, y,
                       static_cast<float>(i * 37), 1.0f)) {
        break;
      }
    }
    // A third of the lasers each: growing, static on an enemy without a
    // laser, sprite.
    auto parent = g.enemyList->begin();
    const auto nextParent = [&]() -> Bullet* {
      while (parent != g.enemyList->end() && ((*parent)->isdead || !(*parent)->children.empty())) {
        ++parent;
      }
      return parent == g.enemyList->end() ? nullptr : (parent++)->get();
    };
    for (int32_t i = LiveLasers(*g.enemyBulletList); i < kLasers; ++i) {
      Centre(i, kLasers, &x, &y, kLaserSpreadHeight);
      std::shared_ptr<BulletLaser> laser =
          SpawnLaser(*g.enemyBulletList, kLaserType, bulletAnim, x - 5.0f, y,
                     static_cast<float>(i * 53), 1.0f, 8.0f, 64.0f);
      if (!laser) break;
      laser->laserMode = i % 3;
      laser->drawAngle = laser->angle;
      Bullet* p = laser->laserMode == BulletLaser::kLaserStatic ? nextParent() : nullptr;
      if (p != nullptr) {
        p->SetChild(laser.get());
      } else {
        Circle(*laser);
      }
    }
    const AnimationType shotAnim = Const("ANIM_SHOT_TEST");
    for (int32_t i = Live(*g.shotList) - LiveLasers(*g.shotList); i < kShots; ++i) {
      Centre(i, kShots, &x, &y);
      if (!SpawnShot(*g.shotList, shotAnim, x, y, 0.0f, 0.0f)) break;
    }
    // The stage start made the first four.
    for (int32_t i = Live(*g.optionList); i < kOptions; ++i) {
      if (!CreateOption(*g.optionList, i)) break;
    }
    for (const std::shared_ptr<Bullet>& o : *g.optionList) {
      if (o->poolKind == POOL_OPTION) static_cast<Option&>(*o).mode = kOptionMode;
    }
    g.player->optionMode = kOptionMode;
    while (SpawnBomb(*g.bombList, BULLET_BOMB)) {
    }
    const AnimationType itemAnim = Const("ANIM_ITEM_POINT");
    for (int32_t i = 0;; ++i) {
      Centre(i % 384, 384, &x, &y);
      std::shared_ptr<BulletItem> item = SpawnItem(*g.itemList, kItemType, itemAnim, x, y + 5.0f,
                                                   static_cast<float>(i * 29), 1.0f);
      if (!item) break;
      Circle(*item);
    }
  }

  // The player alive and normal at its place; after a hit, a new life.
  void PlacePlayer() {
    Player& p = *Game::Instance().player;
    if (p.isdead || p.state != Player::kStateNormal) {
      p.Reset();
      p.SetState(Player::kStateNormal);
    }
    p.x = kPlayerX;
    p.y = kPlayerY;
    p.bomb = kFullGauge;
    p.optionMode = kOptionMode;
  }

  // Untimed, between frames: the engine's frame step, the event queue
  // started again once used up, the player kept alive and the dead replaced.
  void BetweenFrames() {
    Game& g = Game::Instance();
    g.engineCore->Run(g.frameRate);
    if (g.stageEvents->CurrentEvent() == nullptr) g.stageEvents->Parse(events);
    if (g.player->isdead || g.player->state != Player::kStateNormal) ++playerHits;
    PlacePlayer();
    HoldItemsInPopOut();
    const ActorPools& p = ActorPools::Instance();
    shotsLost += kShots - (Live(*g.shotList) - LiveLasers(*g.shotList));
    const auto shortOf = [](const auto& pool, int64_t& count) {
      if (pool.index() + 1 == pool.capacity()) return false;
      ++count;
      return true;
    };
    // Every pool is checked, so each short one is counted.
    bool refill = shortOf(p.bullets, refills.bullets);
    refill = shortOf(p.shots, refills.shots) || refill;
    refill = shortOf(p.options, refills.options) || refill;
    refill = shortOf(p.bombs, refills.bombs) || refill;
    refill = shortOf(p.items, refills.items) || refill;
    if (LiveLasers(*g.enemyBulletList) < kLasers) {
      ++refills.lasers;
      refill = true;
    }
    if (refill) Fill();
  }

  // An item turns to homing on the player (and is soon collected) once its
  // pop-out ends: a pop-out near its end starts over.
  static void HoldItemsInPopOut() {
    constexpr int32_t kRestartFrame = 24;
    for (const std::shared_ptr<Bullet>& a : *Game::Instance().itemList) {
      if (a->isdead || a->poolKind != POOL_ITEM || a->frame < kRestartFrame) continue;
      auto& item = static_cast<BulletItem&>(*a);
      item.frame = 2;
      item.speed = item.popSpeed;
    }
  }
};

Stage stage;
double lastFrameMedian = 0.0;  // seconds, of the last BM_StageFrame repetition

bool SetUpStage(const std::string& binDir) {
  Game& g = Game::Instance();
  if (!actors_scene::Start(g, binDir)) return false;
  lua_State* L = script::Script::Instance().state();
  if (luaL_dostring(L, kScript) != 0) return false;
  for (BulletType t : {kEnemyType, kEnemyBulletType}) {
    StoreBulletSetting(t, BulletSetting(kToughLife, 0, 0, 1, false, "StageBenchCircler"));
  }
  StoreBulletSetting(kLaserType, BulletSetting(kToughLife, 0, 0, 1, false, ""));
  // What the stage reads, in the program's start-up order; the play input
  // holds shot and bomb.
  g.liveInput = new Input(g.controller);
  stage.input.hold = {kButtonShot, kButtonBomb};
  g.input = &stage.input;
  g.replayData = new Replay();
  g.replayInput = new ReplayInput(g.replayData);
  g.replaying = 0;
  g.stageEvents = new StageEvent(L);
  g.achievements = std::make_shared<Achievement>();
  g.player = std::make_shared<PlayerOA>();
  BuildActorPools();

  stage.scene = std::make_shared<SceneActorsTest1>(0, false, false, "", nullptr);
  g.sceneList->Push(stage.scene);
  const std::string bytes = MapBytes();
  std::optional<StageMap> map =
      ParseFmf(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  if (!map) return false;
  delete g.stageMap;
  g.stageMap = new StageMap(std::move(*map));
  if (!g.LoadTexture("mapchip.png", kTextureMapChips)) return false;
  g.stageEvents->Parse(stage.events);
  stage.PlacePlayer();
  stage.Fill();
  return true;
}

// The frame's phases, in their order.
enum Phase { kUpdate, kRender, kBatch, kPresent, kPostUpdate, kPhases };
constexpr const char* kPhaseNames[kPhases] = {"update", "render", "batch", "present", "post"};

// The times of one frame's phases by the clock and by this thread's CPU
// time, and the CPU time of the whole frame: this thread's, and the
// process's (which takes in the GL driver's threads), in seconds.
struct FrameTimes {
  double update = 0.0, render = 0.0, batch = 0.0, present = 0.0, postUpdate = 0.0;
  double phaseCpu[kPhases] = {};
  double threadCpu = 0.0, processCpu = 0.0;
  double Total() const { return update + render + batch + present + postUpdate; }
};

double CpuClock(clockid_t id) {
  timespec ts{};
  clock_gettime(id, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double Since(Clock::time_point& t) {
  const Clock::time_point now = Clock::now();
  const double s = std::chrono::duration<double>(now - t).count();
  t = now;
  return s;
}

// This thread's CPU time since `t` (seconds), which it moves on to now.
double CpuSince(double& t) {
  const double now = CpuClock(CLOCK_THREAD_CPUTIME_ID);
  const double s = now - t;
  t = now;
  return s;
}

// One stage frame. Render follows the scene stack's Render step by step
// (the stage alone on the stack, no overlay, no quake).
FrameTimes Frame() {
  Game& g = Game::Instance();
  SceneActorsTest1& scene = *stage.scene;
  Selene::ICore* core = g.engineCore;
  Selene::IGraphicsManager* graphics = core->GetGraphicsManager();
  Selene::ISpriteRenderer* sprites = g.spriteRenderer;
  const Selene::ColorF black{0.0f, 0.0f, 0.0f, 1.0f};
  FrameTimes t;
  const double threadCpu = CpuClock(CLOCK_THREAD_CPUTIME_ID);
  const double processCpu = CpuClock(CLOCK_PROCESS_CPUTIME_ID);
  double cpuAt = threadCpu;
  Clock::time_point at = Clock::now();

  scene.Update();
  t.update = Since(at);
  t.phaseCpu[kUpdate] = CpuSince(cpuAt);

  core->GetSoundManager()->Update();
  graphics->Clear(1, 0, black);
  core->BeginDrawing();
  graphics->SetRenderTarget(g.renderTarget);
  graphics->Clear(1, 0, black);
  g.line->Begin(0);
  sprites->Begin();
  scene.Render();
  t.render = Since(at);
  t.phaseCpu[kRender] = CpuSince(cpuAt);

  sprites->End();
  g.line->End();
  t.batch = Since(at);
  t.phaseCpu[kBatch] = CpuSince(cpuAt);

  graphics->SetRenderTarget(nullptr);
  sprites->Begin();
  sprites->DrawSquare(Selene::RectF{0.0f, 0.0f, screenWidthF, screenHeightF}, PRIORITY_DEFAULT,
                      Selene::ColorF{1.0f, 1.0f, 1.0f, 1.0f},
                      Selene::RectF{0.0f, 0.0f, 320.0f, 240.0f}, g.renderTarget, 0, 0, 0);
  sprites->End();
  core->EndDrawing();
  graphics->EndFrame();
  t.present = Since(at);
  t.phaseCpu[kPresent] = CpuSince(cpuAt);

  scene.PostUpdate();
  t.postUpdate = Since(at);
  t.phaseCpu[kPostUpdate] = CpuSince(cpuAt);
  t.threadCpu = CpuClock(CLOCK_THREAD_CPUTIME_ID) - threadCpu;
  t.processCpu = CpuClock(CLOCK_PROCESS_CPUTIME_ID) - processCpu;
  return t;
}

double Percentile(std::vector<double> v, double p) {
  const auto k = static_cast<size_t>(p * static_cast<double>(v.size() - 1));
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
  return v[k];
}

int32_t ActorCount() {
  Game& g = Game::Instance();
  size_t n = 0;
  for (ActorList* l : {g.enemyList, g.enemyBulletList, g.shotList, g.optionList, g.bombList,
                       g.itemList, g.effectList}) {
    n += l->size();
  }
  return static_cast<int32_t>(n);
}

void BM_StageFrame(benchmark::State& state) {
  if (!stage.ready) return state.SkipWithError("start-up failed");
  for (int32_t i = 0; i < kWarmFrames; ++i) {
    stage.BetweenFrames();
    Frame();
  }
  std::vector<double> totals, threadCpu, processCpu, phaseCpu[kPhases];
  for (std::vector<double>* v : {&totals, &threadCpu, &processCpu}) {
    v->reserve(static_cast<size_t>(kFrames));
  }
  for (std::vector<double>& v : phaseCpu) v.reserve(static_cast<size_t>(kFrames));
  FrameTimes sum;
  const int64_t hitsBefore = stage.playerHits;
  const int64_t lostBefore = stage.shotsLost;
  const Refills refillsBefore = stage.refills;
  for (auto _ : state) {
    stage.BetweenFrames();
    const FrameTimes t = Frame();
    state.SetIterationTime(t.Total());
    totals.push_back(t.Total());
    threadCpu.push_back(t.threadCpu);
    processCpu.push_back(t.processCpu);
    for (int p = 0; p < kPhases; ++p) phaseCpu[p].push_back(t.phaseCpu[p]);
    sum.update += t.update;
    sum.render += t.render;
    sum.batch += t.batch;
    sum.present += t.present;
    sum.postUpdate += t.postUpdate;
  }
  const double all = sum.Total();
  // The last frame's hits and lost shots are counted here.
  stage.BetweenFrames();
  const double median = Percentile(totals, 0.5);
  state.counters["median_us"] = median * 1e6;
  state.counters["budget_%"] = 100.0 * median / kFrameBudget;
  state.counters["p99_us"] = Percentile(totals, 0.99) * 1e6;
  state.counters["worst_us"] = *std::max_element(totals.begin(), totals.end()) * 1e6;
  const double cpuMedian = Percentile(threadCpu, 0.5);
  state.counters["cpu_median_us"] = cpuMedian * 1e6;
  state.counters["cpu_p99_us"] = Percentile(threadCpu, 0.99) * 1e6;
  state.counters["cpu_p99/median"] = Percentile(threadCpu, 0.99) / cpuMedian;
  state.counters["cpu_worst_us"] = *std::max_element(threadCpu.begin(), threadCpu.end()) * 1e6;
  state.counters["proc_cpu_median_us"] = Percentile(processCpu, 0.5) * 1e6;
  state.counters["proc_cpu_p99_us"] = Percentile(processCpu, 0.99) * 1e6;
  for (int p = 0; p < kPhases; ++p) {
    state.counters[std::string("cpu_p99_") + kPhaseNames[p] + "_us"] =
        Percentile(phaseCpu[p], 0.99) * 1e6;
  }
  state.counters["update_%"] = 100.0 * sum.update / all;
  state.counters["render_%"] = 100.0 * sum.render / all;
  state.counters["batch_%"] = 100.0 * sum.batch / all;
  state.counters["present_%"] = 100.0 * sum.present / all;
  state.counters["post_%"] = 100.0 * sum.postUpdate / all;
  state.counters["actors"] = ActorCount();
  const Refills& r = stage.refills;
  state.counters["refills"] = static_cast<double>(r.Total() - refillsBefore.Total());
  state.counters["refills_bullets"] = static_cast<double>(r.bullets - refillsBefore.bullets);
  state.counters["refills_lasers"] = static_cast<double>(r.lasers - refillsBefore.lasers);
  state.counters["refills_shots"] = static_cast<double>(r.shots - refillsBefore.shots);
  state.counters["refills_options"] = static_cast<double>(r.options - refillsBefore.options);
  state.counters["refills_bombs"] = static_cast<double>(r.bombs - refillsBefore.bombs);
  state.counters["refills_items"] = static_cast<double>(r.items - refillsBefore.items);
  state.counters["option_lasers"] = LiveLasers(*Game::Instance().shotList);
  lastFrameMedian = median;
  state.counters["player_hits"] = static_cast<double>(stage.playerHits - hitsBefore);
  state.counters["shot_hits/frame"] =
      static_cast<double>(stage.shotsLost - lostBefore) / static_cast<double>(kFrames);
  state.SetLabel(stage.mode);
}
BENCHMARK(BM_StageFrame)
    ->Iterations(kFrames)
    ->Repetitions(3)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Update alone; argument 0 runs it without the event holder, so that the
// actor passes and the rest of the frame's input and checks remain.
void BM_StageUpdate(benchmark::State& state) {
  if (!stage.ready) return state.SkipWithError("start-up failed");
  Game& g = Game::Instance();
  StageEvent* events = g.stageEvents;
  const bool withEvents = state.range(0) != 0;
  std::vector<double> times;
  times.reserve(static_cast<size_t>(kFrames));
  for (auto _ : state) {
    stage.BetweenFrames();
    if (!withEvents) g.stageEvents = nullptr;
    const Clock::time_point start = Clock::now();
    stage.scene->Update();
    times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    state.SetIterationTime(times.back());
    g.stageEvents = events;
    // The rest of the frame, untimed, keeps the actors' state as in a game.
    stage.scene->PostUpdate();
  }
  state.counters["median_us"] = Percentile(times, 0.5) * 1e6;
  state.SetLabel(withEvents ? "with events" : "without events");
}
BENCHMARK(BM_StageUpdate)
    ->Arg(1)
    ->Arg(0)
    ->Iterations(kFrames)
    ->Repetitions(3)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Times `step` once an iteration between the untimed BetweenFrames and
// `after` (the field stands still: no other actor is updated) and reports
// its median (answered, in seconds).
template <typename Step, typename After>
double TimeAlone(benchmark::State& state, Step step, After after) {
  std::vector<double> times;
  times.reserve(static_cast<size_t>(kFrames));
  for (auto _ : state) {
    stage.BetweenFrames();
    const Clock::time_point start = Clock::now();
    step();
    times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    state.SetIterationTime(times.back());
    after();
  }
  const double median = Percentile(times, 0.5);
  state.counters["median_us"] = median * 1e6;
  state.counters["budget_%"] = 100.0 * median / kFrameBudget;
  state.counters["worst_us"] = *std::max_element(times.begin(), times.end()) * 1e6;
  return median;
}

// The player's frame: Update (with its item, enemy-bullet and enemy tests
// over the full lists) and PostUpdate.
void BM_PlayerUpdate(benchmark::State& state) {
  if (!stage.ready) return state.SkipWithError("start-up failed");
  Player& player = *Game::Instance().player;
  const int64_t hitsBefore = stage.playerHits;
  TimeAlone(
      state,
      [&] {
        player.Update();
        player.PostUpdate();
      },
      [] {});
  stage.BetweenFrames();
  state.counters["player_hits"] = static_cast<double>(stage.playerHits - hitsBefore);
  state.counters["enemy_bullets"] = static_cast<double>(Game::Instance().enemyBulletList->size());
}
BENCHMARK(BM_PlayerUpdate)
    ->Iterations(kFrames)
    ->Repetitions(3)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The player's two hit tests alone; both walk their whole list (no hit).
void BM_PlayerHits(benchmark::State& state) {
  if (!stage.ready) return state.SkipWithError("start-up failed");
  Player& player = *Game::Instance().player;
  int64_t hits = 0;
  TimeAlone(
      state,
      [&] {
        if (player.HitEnemyBullets() || player.HitEnemies()) ++hits;
      },
      [] {});
  state.counters["player_hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_PlayerHits)
    ->Iterations(kFrames)
    ->Repetitions(3)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The frame's hit passes, in the stage's order: the player's tests against
// the enemy bullets (lasers among them) and the enemies (both walk the whole
// list: no hit), the shots and the options' lasers against the enemies, the
// bombs against the enemies and the enemy bullets. The scene's PostUpdate
// (untimed) clears the marks. Whole frames first bring the bombs to their
// full columns and the options' lasers out, also when this runs alone.
void BM_HitPasses(benchmark::State& state) {
  if (!stage.ready) return state.SkipWithError("start-up failed");
  for (int32_t i = 0; i < kWarmFrames; ++i) {
    stage.BetweenFrames();
    Frame();
  }
  Game& g = Game::Instance();
  Player& player = *g.player;
  int64_t playerHits = 0, bombedEnemies = 0, bombedBullets = 0;
  const double median = TimeAlone(
      state,
      [&] {
        if (player.HitEnemyBullets() || player.HitEnemies()) ++playerHits;
        AnyActorHitsEnemy(*g.shotList);
        if (AnyActorHitsEnemy(*g.bombList)) ++bombedEnemies;
        if (AnyActorHitsEnemyBullet(*g.bombList)) ++bombedBullets;
      },
      [] { stage.scene->PostUpdate(); });
  state.counters["player_hits"] = static_cast<double>(playerHits);
  // Passes in which the bombs hit something (1 when every pass does).
  state.counters["bombed_enemies"] = static_cast<double>(bombedEnemies) / kFrames;
  state.counters["bombed_bullets"] = static_cast<double>(bombedBullets) / kFrames;
  if (lastFrameMedian > 0.0) {
    state.counters["frame_%"] = 100.0 * median / lastFrameMedian;
  }
}
BENCHMARK(BM_HitPasses)
    ->Iterations(kFrames)
    ->Repetitions(3)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The shots' hit pass over the enemies. A shot that hits dies and its enemy
// is damaged (and lives on); the scene's PostUpdate (untimed) clears the
// marks and removes the dead, and the next BetweenFrames spawns new shots in
// their places, so a shot that hits once hits in every pass.
void BM_ShotHitPass(benchmark::State& state) {
  if (!stage.ready) return state.SkipWithError("start-up failed");
  Game& g = Game::Instance();
  const int64_t lostBefore = stage.shotsLost;
  TimeAlone(
      state, [&] { AnyActorHitsEnemy(*g.shotList); }, [] { stage.scene->PostUpdate(); });
  stage.BetweenFrames();
  state.counters["shots"] = static_cast<double>(g.shotList->size());
  state.counters["enemies"] = static_cast<double>(g.enemyList->size());
  state.counters["shot_hits/pass"] =
      static_cast<double>(stage.shotsLost - lostBefore) / static_cast<double>(kFrames);
}
BENCHMARK(BM_ShotHitPass)
    ->Iterations(kFrames)
    ->Repetitions(3)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("QV_UNTHROTTLED", "1", 1);
  const char* headless = std::getenv("QV_HEADLESS");
  if (headless != nullptr && *headless != '\0' && std::string(headless) != "0") {
    stage.mode = "headless";
  }
  for (const char* name : {"QV_DRAW_ALL", "QV_CAPTURE_FRAMES", "QV_MAX_FRAMES"}) unsetenv(name);
  const char* bin = std::getenv("QV_BIN_DIR");
  Game& game = Game::Instance();
  stage.ready = SetUpStage(bin != nullptr ? bin : QV_BIN_DIR);
  benchmark::RunSpecifiedBenchmarks();
  stage.scene.reset();
  app::Finalize(game);
  benchmark::Shutdown();
  return stage.ready ? 0 : 1;
}
