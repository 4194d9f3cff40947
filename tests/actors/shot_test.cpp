// The player's shot: the first enemy it touches takes a damage that falls
// with the shot's age; its death makes a throttled hit sound, a fading copy
// and, on even frames, two sparks; its frame, end of frame and drawing.
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "actor_fixture.h"
#include "actors/collision.h"
#include "actors/player.h"
#include "core/scene.h"
#include "core/scene_list.h"
#include "core/sound_ids.h"
#include "recording_sound.h"

namespace {

constexpr AnimationType kEnemyAnim = 3700;  // 16 x 16 box
constexpr AnimationType kShotAnim = 3701;   // 4 x 8 box
constexpr BulletType kEnemyType = 3702;     // an enemy with a large life
constexpr BulletType kShotDeadEffect = 1052;

class IdleScene final : public Scene {
 public:
  IdleScene() : Scene(SCENE_ACTORSTEST1) {}
  void Update() override {}
  void PostUpdate() override {}
  void Render() override {}
  void NextScene() override {}
};

class ShotTest : public ActorTest {
 protected:
  void SetUp() override {
    ActorTest::SetUp();
    AnimationInfo enemy = MakeAnim(0, 16, 16, 1, 1, true);
    enemy.collisions.push_back({0, 0, 16, 16});
    AnimationSetting::Instance().Register(kEnemyAnim, enemy);
    AnimationInfo shot = MakeAnim(0, 8, 16, 1, 1, true);
    shot.y = 32.0f;
    shot.collisions.push_back({0, 0, 4, 8});
    AnimationSetting::Instance().Register(kShotAnim, shot);
    StoreBulletSetting(kEnemyType, BulletSetting(100000, 0, 0, 1, false, ""));
    Game& g = Game::Instance();
    g.sceneList = &scenes;
    scenes.Push(scene);
    g.sounds[SOUND_HIT] = &hitSound;
    g.lastHitSoundFrame = 0;
  }
  void TearDown() override {
    Game& g = Game::Instance();
    g.sceneList = nullptr;
    g.sounds[SOUND_HIT] = nullptr;
    ActorTest::TearDown();
  }
  std::shared_ptr<Bullet> Enemy(float x, float y) {
    auto e = SpawnBullet(*Game::Instance().enemyList, kEnemyType, kEnemyAnim, x, y, 0, 0);
    e->frame = 100;
    return e;
  }
  std::shared_ptr<BulletShot> Shot(float x, float y, int32_t age = 0) {
    auto s = SpawnShot(*Game::Instance().shotList, kShotAnim, x, y, 360, 17);
    s->frame = age;
    return s;
  }
  static int32_t LifeLost(const Bullet& enemy) { return 100000 - enemy.typeSetting.life; }
  // The effects of `type` in the effect list.
  static std::vector<Bullet*> Effects(BulletType type) {
    std::vector<Bullet*> out;
    for (const auto& a : *Game::Instance().effectList) {
      if (a->type == type) out.push_back(a.get());
    }
    return out;
  }

  SceneList scenes;
  std::shared_ptr<IdleScene> scene = std::make_shared<IdleScene>();
  fake::RecordingSound hitSound;
};

// 600 at age 0, 25 less a frame, 100 from age 20; a scripted age cannot
// overflow it.
TEST_F(ShotTest, DamageFallsWithAge) {
  const struct {
    int32_t age, damage;
  } cases[] = {{0, 600},  {1, 575},        {8, 400},          {19, 125},
               {20, 100}, {21, 100},       {5000, 100},       {INT_MAX, 100},
               {-1, 625}, {-4000, 100600}, {INT_MIN, INT_MAX}};
  for (const auto& c : cases) {
    auto enemy = Enemy(100, 100);
    auto shot = Shot(100, 100, c.age);
    EXPECT_TRUE(shot->HitEnemies()) << c.age;
    EXPECT_EQ(LifeLost(*enemy), c.damage) << c.age;
    ClearActorList(*Game::Instance().enemyList);
    ClearActorList(*Game::Instance().shotList);
    ClearActorList(*Game::Instance().effectList);
  }
}

// The first live, touchable enemy in list order that the shot touches takes
// the hit, and only it; both are marked, and the shot dies.
TEST_F(ShotTest, HitsTheFirstTouchableEnemyOnly) {
  const struct {
    const char* name;
    void (*spoil)(Bullet&);  // done to the first enemy
    bool firstHit;
  } cases[] = {
      {"first in order", [](Bullet&) {}, true},
      {"dead", [](Bullet& e) { e.isdead = true; }, false},
      {"tr", [](Bullet& e) { e.tr = true; }, false},
      {"no animation", [](Bullet& e) { e.animType = ANIM_NONE; }, false},
      {"out of reach", [](Bullet& e) { e.x = 140; }, false},
  };
  for (const auto& c : cases) {
    auto first = Enemy(100, 100);
    auto second = Enemy(104, 100);
    c.spoil(*first);
    second->flashCount = 5;  // a running flash is not restarted
    auto shot = Shot(102, 100);
    EXPECT_TRUE(shot->HitEnemies()) << c.name;
    Bullet& target = c.firstHit ? *first : *second;
    Bullet& other = c.firstHit ? *second : *first;
    EXPECT_EQ(LifeLost(target), 600) << c.name;
    EXPECT_EQ(LifeLost(other), 0) << c.name;
    EXPECT_TRUE(target.hit) << c.name;
    EXPECT_EQ(target.flashCount, c.firstHit ? 16 : 5) << c.name;
    EXPECT_EQ(target.hitters, std::vector<Bullet*>{shot.get()}) << c.name;
    EXPECT_TRUE(other.hitters.empty()) << c.name;
    EXPECT_TRUE(shot->hit) << c.name;
    EXPECT_EQ(shot->hitters, std::vector<Bullet*>{&target}) << c.name;
    EXPECT_TRUE(shot->isdead) << c.name;
    ClearActorList(*Game::Instance().enemyList);
    ClearActorList(*Game::Instance().shotList);
    ClearActorList(*Game::Instance().effectList);
  }
}

// A shot that died earlier in the frame still hits (the pass calls it); one
// that touches nothing reports no hit and stays as it was.
TEST_F(ShotTest, DeadShotStillHitsAndAMissChangesNothing) {
  auto enemy = Enemy(100, 100);
  auto dead = Shot(100, 100);
  dead->isdead = true;
  EXPECT_TRUE(dead->HitEnemies());
  EXPECT_EQ(LifeLost(*enemy), 600);

  auto miss = Shot(200, 200);
  EXPECT_FALSE(miss->HitEnemies());
  EXPECT_FALSE(miss->isdead);
  EXPECT_FALSE(miss->hit);
  EXPECT_TRUE(miss->hitters.empty());
  EXPECT_EQ(LifeLost(*enemy), 600);
}

// One hit sound per 4 frames of the top scene, however many shots hit.
TEST_F(ShotTest, HitSoundAtMostEveryFourFrames) {
  const struct {
    int32_t frame;
    int32_t hits;
    int32_t restarts;  // in total
  } frames[] = {{3, 1, 0}, {4, 3, 1}, {5, 1, 1}, {7, 2, 1}, {8, 1, 2}, {20, 0, 2}, {21, 1, 3}};
  for (const auto& f : frames) {
    scene->frame = f.frame;
    for (int32_t i = 0; i < f.hits; ++i) {
      Enemy(100, 100);
      Shot(100, 100)->HitEnemies();
    }
    EXPECT_EQ(hitSound.restarts, f.restarts) << f.frame;
  }
  EXPECT_EQ(Game::Instance().lastHitSoundFrame, 21);
}

// The fading copy always (spawned first); on an even frame two sparks of four
// draws each, placed within 2 pixels, each skipped (its draws still made)
// once the effect list holds 128 actors.
TEST_F(ShotTest, DeathEffectsAndTheirDraws) {
  Game& g = Game::Instance();
  const struct {
    int32_t frame;
    int32_t fillers;  // effects already listed
    size_t sparks;
    uint64_t draws;
  } cases[] = {{10, 0, 2, 8}, {11, 0, 0, 0}, {12, 126, 1, 8}, {12, 127, 0, 8}};
  for (const auto& c : cases) {
    for (int32_t i = 0; i < c.fillers; ++i) SpawnBullet(*g.effectList, 1030, -1, 0, 0, 0, 0);
    scene->frame = c.frame;
    auto shot = Shot(100, 100);
    shot->angle = 350;
    shot->hit = true;
    platform::SeedRandom(7);
    const uint64_t before = platform::RandomDrawCount();
    shot->Dead();
    EXPECT_EQ(platform::RandomDrawCount() - before, c.draws) << c.frame;
    EXPECT_TRUE(shot->isdead);

    const std::vector<Bullet*> fades = Effects(kShotDeadEffect);
    ASSERT_EQ(fades.size(), 1u) << c.frame;
    EXPECT_EQ(fades[0]->animType, kShotAnim);
    EXPECT_EQ(fades[0]->x, 100.0f);
    EXPECT_EQ(fades[0]->angle, 350.0f);
    EXPECT_EQ(fades[0]->drawAngle, 350.0f);
    EXPECT_EQ(fades[0]->speed, 0.3f);

    const std::vector<Bullet*> sparks = Effects(BULLET_EFFECT_FLASH4);
    ASSERT_EQ(sparks.size(), c.sparks) << c.frame;
    platform::SeedRandom(7);
    for (Bullet* s : sparks) {
      const float r[4] = {platform::Random() / 32767.0f, platform::Random() / 32767.0f,
                          platform::Random() / 32767.0f, platform::Random() / 32767.0f};
      EXPECT_EQ(s->animType, ANIM_EFFECT_FLASH4);
      EXPECT_EQ(s->x, 100.0f + (r[0] * 4.0f - 2.0f));
      EXPECT_EQ(s->y, 100.0f + (r[1] * 4.0f - 2.0f));
      EXPECT_EQ(s->speed, r[2] * 3.0f);
      EXPECT_EQ(s->angle, r[3] * 360.0f);
    }
    ClearActorList(*g.shotList);
    ClearActorList(*g.effectList);
  }
}

// A shot leaving the screen dies unhit: no sound, no copy, no spark, no draw.
TEST_F(ShotTest, LeavingTheScreenIsSilent) {
  scene->frame = 10;
  auto shot = Shot(100, -40);
  shot->angle = 0;
  shot->speed = 17;
  const uint64_t before = platform::RandomDrawCount();
  shot->Update();
  EXPECT_TRUE(shot->isdead);
  EXPECT_EQ(hitSound.restarts, 0);
  EXPECT_TRUE(Game::Instance().effectList->empty());
  EXPECT_EQ(platform::RandomDrawCount(), before);
}

// The frame: a trail point first, then the motion, then the heading drawn;
// the end of frame clears the marks and ages the shot but leaves the flash
// and the box indices; a spawned shot is drawn filtered.
TEST_F(ShotTest, FrameAndEndOfFrame) {
  auto shot = Shot(100, 100);
  EXPECT_TRUE(shot->filter);
  shot->angle = 90;
  shot->speed = 2;
  shot->drawAngle = 0;
  shot->Update();
  ASSERT_EQ(shot->trail.size(), 1u);
  EXPECT_EQ(shot->trail[0].x, 100.0f);
  EXPECT_NE(shot->x, 100.0f);
  EXPECT_EQ(shot->drawAngle, 90.0f);

  Bullet enemy;
  shot->hit = true;
  shot->flashCount = 3;
  shot->hitters.push_back(&enemy);
  shot->AddHitIndex(0);
  shot->animStep = 1;
  shot->PostUpdate();
  EXPECT_FALSE(shot->updatedThisFrame);
  EXPECT_FALSE(shot->hit);
  EXPECT_TRUE(shot->hitters.empty());
  EXPECT_EQ(shot->flashCount, 3);
  EXPECT_EQ(shot->hitBoxIndices.size(), 1u);
  EXPECT_EQ(shot->animFrame, 1);
  EXPECT_EQ(shot->frame, 1);
}

// TYPE-B's shots come from 48 pixels lower in the texture, for the draw only.
TEST_F(ShotTest, TypeBDrawsFromLowerInTheTexture) {
  Game& g = Game::Instance();
  const struct {
    std::shared_ptr<Player> player;
    float sourceY;
  } cases[] = {
      {nullptr, 32}, {std::make_shared<PlayerOA>(), 32}, {std::make_shared<PlayerOB>(), 80}};
  for (const auto& c : cases) {
    g.player = c.player;
    auto shot = Shot(100, 100);
    shot->UpdateTrail();
    shot->UpdateTrail();
    sprites.calls.clear();
    shot->Render();
    ASSERT_EQ(sprites.calls.size(), 2u);  // one trail ghost, then the shot
    for (const DrawCall& d : sprites.calls) EXPECT_EQ(d.src.y, c.sourceY);
    EXPECT_EQ(sprites.calls[1].blend, Selene::AB_BLEND);
    EXPECT_EQ(sprites.calls[1].color.g, 1.0f);
    EXPECT_EQ(shot->animInfo.y, 32.0f);
    ClearActorList(*g.shotList);
  }
}

}  // namespace
