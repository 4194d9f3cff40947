// The player's bomb: how long it lasts and when it ends, where it sits, its
// fade and width, its rings and achievement, the column's hits on enemies and
// enemy bullets, the ratio raised by its reset, and its drawing.
#include <set>
#include <vector>

#include "actor_fixture.h"
#include "actors/actor_passes.h"
#include "actors/player.h"
#include "core/achievement.h"
#include "core/buttons.h"
#include "scripted_input.h"

namespace {

constexpr AnimationType kAnimTarget = 3800;  // 8 x 8 box
constexpr AnimationType kAnimBottom = 110;
constexpr AnimationType kAnimMiddle = 111;
constexpr AnimationType kAnimRing = 112;
constexpr AnimationType kAnimRingTypeB = 113;
constexpr BulletType kRingType = 1069;
constexpr BulletType kEnemyType = 0x101;
constexpr BulletType kItemType = 0x201;
constexpr int32_t kBombDamage = 40;

class BombTestPlayer final : public Player {
 public:
  void Fire() override {}
};

class BombTest : public ActorTest {
 protected:
  void SetUp() override {
    ActorTest::SetUp();
    AnimationSetting& anims = AnimationSetting::Instance();
    for (AnimationType a : {kAnimBottom, kAnimMiddle, kAnimRing, kAnimRingTypeB}) {
      saved_.push_back(anims.Get(a));
    }
    AnimationInfo bottom = MakeAnim(2, 32, 16, 2, 3, true);
    bottom.x = 8.0f;
    bottom.y = 40.0f;
    anims.Register(kAnimBottom, bottom);
    AnimationInfo middle = MakeAnim(2, 24, 8, 1, 1, true);
    middle.y = 100.0f;
    anims.Register(kAnimMiddle, middle);
    anims.Register(kAnimRing, MakeAnim(0, 16, 16, 1, 1, true));
    anims.Register(kAnimRingTypeB, MakeAnim(0, 16, 16, 1, 1, true));
    AnimationInfo target = MakeAnim(0, 8, 8, 1, 1, true);
    target.collisions.push_back({0, 0, 8, 8});
    anims.Register(kAnimTarget, target);
    savedSettings_ = {LookupBulletSetting(BULLET_BOMB), LookupBulletSetting(BULLET_BOMB2)};
    StoreBulletSetting(BULLET_BOMB, BulletSetting(kBombDamage, 0, 0, 1, false, ""));
    StoreBulletSetting(BULLET_BOMB2, BulletSetting(kBombDamage, 0, 0, 1, false, ""));

    Game& g = Game::Instance();
    g.input = &input;
    g.achievements = std::make_shared<Achievement>();
    g.unlockQueue.clear();
    g.replaying = 0;
    g.ratio = 1;
    g.ratioBoost = 0;
    player = std::make_shared<BombTestPlayer>();
    g.player = player;
    player->Reset();
    player->x = 120.0f;
    player->y = 300.0f;
    player->bomb = 200;
    player->SetState(Player::kStateBomb);
  }
  void TearDown() override {
    Game& g = Game::Instance();
    ClearActorList(*g.bombList);
    ClearActorList(*g.effectList);
    g.input = nullptr;
    g.achievements.reset();
    g.unlockQueue.clear();
    AnimationSetting& anims = AnimationSetting::Instance();
    const AnimationType kinds[] = {kAnimBottom, kAnimMiddle, kAnimRing, kAnimRingTypeB};
    for (size_t i = 0; i < saved_.size(); ++i) anims.Register(kinds[i], saved_[i]);
    StoreBulletSetting(BULLET_BOMB, savedSettings_[0]);
    StoreBulletSetting(BULLET_BOMB2, savedSettings_[1]);
    ActorTest::TearDown();
    EXPECT_EQ(ActorPools::Instance().bombs.index(), -1);
  }

  Bomb& StartBomb(BulletType type = BULLET_BOMB) {
    player->playerVariant = type == BULLET_BOMB ? 0 : 1;
    return *SpawnBomb(*Game::Instance().bombList, type);
  }
  // One frame of the bomb as the stage runs it.
  static void Frame(Bomb& bomb) {
    bomb.Update();
    bomb.PostUpdate();
  }
  // A bomb of `type` past its growth, full size, at the player's place.
  Bomb& FullBomb(BulletType type) {
    input.hold = {kButtonBomb};
    Bomb& bomb = StartBomb(type);
    for (int32_t i = 0; i < 8; ++i) Frame(bomb);
    return bomb;
  }
  static Bullet& Add(ActorList* list, BulletType type, float x, float y) {
    auto a = SpawnBullet(*list, type, kAnimTarget, x, y, 0.0f, 0.0f);
    a->frame = 100;  // old enough to take damage anywhere
    return *a;
  }
  std::vector<Bullet*> Rings() const {
    std::vector<Bullet*> out;
    for (const auto& a : *Game::Instance().effectList) {
      if (a->type == kRingType) out.push_back(a.get());
    }
    return out;
  }

  ScriptedInput input;
  std::shared_ptr<BombTestPlayer> player;

 private:
  std::vector<AnimationInfo> saved_;
  std::vector<BulletSetting> savedSettings_;
};

// Frames a bomb lives (its Dead comes in the last one) under the ways it ends.
TEST_F(BombTest, EndsAfterTwentySixEndingFrames) {
  const struct {
    const char* name;
    int32_t heldFrames;  // button held in the first n frames (pushed in the first)
    int32_t gauge;
    int32_t playerState;
    int32_t frames;
  } cases[] = {
      {"a tap lasts its first five frames", 1, 200, Player::kStateBomb, 5 + 26},
      {"no button at all", 0, 200, Player::kStateBomb, 5 + 26},
      {"held for 40 frames", 40, 200, Player::kStateBomb, 40 + 26},
      {"held with an empty gauge", 40, 0, Player::kStateBomb, 5 + 26},
      {"held by a dying player", 40, 200, Player::kStateDeadEffect, 26},
      {"held by a hidden dying player", 40, 200, Player::kStateDeadHidden, 26},
  };
  for (const auto& c : cases) {
    player->bomb = c.gauge;
    player->state = c.playerState;
    Bomb& bomb = StartBomb();
    int32_t frames = 0;
    while (!bomb.isdead && frames < 200) {
      input.push.clear();
      input.hold.clear();
      if (frames < c.heldFrames) (frames == 0 ? input.push : input.hold).insert(kButtonBomb);
      Frame(bomb);
      ++frames;
    }
    EXPECT_EQ(frames, c.frames) << c.name;
    EXPECT_EQ(bomb.endCount, 26) << c.name;
    ClearActorList(*Game::Instance().bombList);
    ClearActorList(*Game::Instance().effectList);
  }
}

// TYPE-A follows 16 pixels above the player; TYPE-B stays at the x where it
// started, on row 250.
TEST_F(BombTest, PositionByType) {
  for (BulletType type : {BULLET_BOMB, BULLET_BOMB2}) {
    input.hold = {kButtonBomb};
    Bomb& bomb = StartBomb(type);
    EXPECT_EQ(bomb.x, 120.0f);
    EXPECT_EQ(bomb.y, 300.0f);  // the reset puts it on the player
    player->x = 60.0f;
    player->y = 200.0f;
    Frame(bomb);
    if (type == BULLET_BOMB) {
      EXPECT_EQ(bomb.x, 60.0f);
      EXPECT_EQ(bomb.y, 184.0f);
    } else {
      EXPECT_EQ(bomb.x, 120.0f);
      EXPECT_EQ(bomb.y, 250.0f);
    }
    ClearActorList(*Game::Instance().bombList);
    ClearActorList(*Game::Instance().effectList);
    player->x = 120.0f;
    player->y = 300.0f;
  }
}

// Alpha and width over a tap: fade-in over frames 0-4, fade-out over the
// ending frames, growth over frames 0-5, shrinking over ending frames 18-25;
// TYPE-B's column 1.4 times as wide.
TEST_F(BombTest, FadeAndWidthOverATap) {
  const struct {
    int32_t update;  // 0-based update of the tap
    float alpha, scale;
  } cases[] = {
      {0, 0.35f, 0.0f},
      {2, 0.6f, 0.4f},
      {4, 0.85f, 0.8f},
      {5, 0.35f + 23 * 0.5f / 24, 1.0f},
      {6, 0.35f + 22 * 0.5f / 24, 1.0f},
      {21, 0.35f + 7 * 0.5f / 24, 1.0f},
      {22, 0.35f + 6 * 0.5f / 24, 1.0f},
      {25, 0.35f + 3 * 0.5f / 24, 4.0f / 7.0f},
      {28, 0.35f, 1.0f / 7.0f},
      {29, 0.35f, 0.0f},
  };
  for (BulletType type : {BULLET_BOMB, BULLET_BOMB2}) {
    Bomb& bomb = StartBomb(type);
    std::vector<std::pair<float, float>> seen;
    while (!bomb.isdead) {
      Frame(bomb);
      seen.emplace_back(bomb.color.a, bomb.bombScale);
    }
    const float factor = type == BULLET_BOMB ? 1.0f : 1.4f;
    for (const auto& c : cases) {
      EXPECT_NEAR(seen[c.update].first, c.alpha, 1e-6) << type << " update " << c.update;
      EXPECT_NEAR(seen[c.update].second, c.scale * factor, 1e-6) << type << " update " << c.update;
    }
    ClearActorList(*Game::Instance().bombList);
    ClearActorList(*Game::Instance().effectList);
  }
}

// Rings at frames 0, 13, 24, 36, 48 and every 12 frames after, while the bomb
// is not ending; each is a child of the bomb at its current width.
TEST_F(BombTest, RingsQuickenToEveryTwelveFrames) {
  for (BulletType type : {BULLET_BOMB, BULLET_BOMB2}) {
    input.hold = {kButtonBomb};
    Bomb& bomb = StartBomb(type);
    std::vector<int32_t> ringFrames;
    for (int32_t f = 0; f <= 72; ++f) {
      const size_t before = Rings().size();
      Frame(bomb);
      if (Rings().size() != before) ringFrames.push_back(f);
    }
    EXPECT_EQ(ringFrames, (std::vector<int32_t>{0, 13, 24, 36, 48, 60, 72})) << type;
    const std::vector<Bullet*> rings = Rings();
    ASSERT_EQ(rings.size(), 7u);
    EXPECT_EQ(bomb.children, rings);
    for (Bullet* r : rings) {
      EXPECT_EQ(r->parent, &bomb);
      EXPECT_EQ(r->animType, type == BULLET_BOMB ? kAnimRing : kAnimRingTypeB);
    }
    EXPECT_EQ(rings[0]->scale, 0.0f);  // frame 0: no width yet
    EXPECT_FLOAT_EQ(rings[1]->scale, type == BULLET_BOMB ? 1.0f : 1.4f);

    // Released: no ring in the ending frames, even on a ring frame.
    input.hold.clear();
    while (!bomb.isdead) Frame(bomb);
    EXPECT_EQ(Rings().size(), 7u) << type;
    ClearActorList(*Game::Instance().bombList);
    ClearActorList(*Game::Instance().effectList);
  }
}

TEST_F(BombTest, UnlocksBombedMoreAtFrame35) {
  input.hold = {kButtonBomb};
  Bomb& bomb = StartBomb();
  for (int32_t f = 0; f < 35; ++f) Frame(bomb);
  EXPECT_TRUE(Game::Instance().unlockQueue.empty());
  Frame(bomb);
  EXPECT_EQ(Game::Instance().unlockQueue, std::deque<int32_t>{47});
}

// The column: strictly above the bomb and within 38 * width pixels of its x,
// edges included. Every target inside takes the bomb's life as damage and is
// marked with the bomb; the bomb takes no mark.
TEST_F(BombTest, ColumnHitsEnemiesAboveWithinItsWidth) {
  const struct {
    BulletType bomb;
    float dx, dy;
    bool hit;
  } cases[] = {
      {BULLET_BOMB, 0, -1, true},       {BULLET_BOMB, 0, -280, true},
      {BULLET_BOMB, 38, -1, true},      {BULLET_BOMB, -38, -1, true},
      {BULLET_BOMB, 38.5f, -1, false},  {BULLET_BOMB, -38.5f, -1, false},
      {BULLET_BOMB, 0, 0, false},       {BULLET_BOMB, 0, 1, false},
      {BULLET_BOMB2, 53, -1, true},     {BULLET_BOMB2, -53, -1, true},
      {BULLET_BOMB2, 53.5f, -1, false}, {BULLET_BOMB2, 0, 0, false},
  };
  Game& g = Game::Instance();
  for (const auto& c : cases) {
    Bomb& bomb = FullBomb(c.bomb);
    Bullet& enemy = Add(g.enemyList, kEnemyType, bomb.x + c.dx, bomb.y + c.dy);
    const int32_t life = enemy.typeSetting.life = 1000;
    EXPECT_EQ(bomb.HitEnemies(), c.hit) << c.bomb << " " << c.dx << "," << c.dy;
    EXPECT_EQ(life - enemy.typeSetting.life, c.hit ? kBombDamage : 0) << c.dx << "," << c.dy;
    EXPECT_EQ(enemy.hit, c.hit);
    EXPECT_EQ(enemy.flashCount, c.hit ? 16 : 0);
    EXPECT_EQ(enemy.hitters, c.hit ? std::vector<Bullet*>{&bomb} : std::vector<Bullet*>{});
    EXPECT_FALSE(bomb.hit);
    EXPECT_TRUE(bomb.hitters.empty());
    ClearActorList(*g.enemyList);
    ClearActorList(*g.bombList);
    ClearActorList(*g.effectList);
  }
}

// Dead, transparent and animation-less enemies are skipped; the others in
// the column are all hit, every frame.
TEST_F(BombTest, HitsEveryTouchableEnemyEveryFrame) {
  Game& g = Game::Instance();
  Bomb& bomb = FullBomb(BULLET_BOMB);
  std::vector<Bullet*> enemies;
  for (int32_t i = 0; i < 5; ++i) {
    enemies.push_back(&Add(g.enemyList, kEnemyType, bomb.x, bomb.y - 20.0f * (i + 1)));
    enemies.back()->typeSetting.life = 1000;
  }
  enemies[1]->isdead = true;
  enemies[2]->tr = true;
  enemies[3]->animType = ANIM_NONE;
  for (int32_t f = 0; f < 3; ++f) EXPECT_TRUE(bomb.HitEnemies());
  const std::vector<int32_t> lost = {3 * kBombDamage, 0, 0, 0, 3 * kBombDamage};
  for (size_t i = 0; i < enemies.size(); ++i) {
    EXPECT_EQ(1000 - enemies[i]->typeSetting.life, lost[i]) << i;
  }
}

// Straight and static lasers pass through the column; sprite lasers and
// ordinary bullets take its damage, and a bullet it kills counts as a bomb
// kill (the ratio rises by one).
TEST_F(BombTest, EnemyBulletsAndSpriteLasersTakeTheDamage) {
  Game& g = Game::Instance();
  const struct {
    const char* name;
    int32_t laserMode;  // -1: an ordinary bullet
    bool hit;
  } cases[] = {
      {"bullet", -1, true},
      {"straight laser", 0, false},
      {"static laser", 1, false},
      {"sprite laser", 2, true},
  };
  for (const auto& c : cases) {
    Bomb& bomb = FullBomb(BULLET_BOMB);
    Bullet* target = nullptr;
    if (c.laserMode < 0) {
      target = &Add(g.enemyBulletList, 1, bomb.x, bomb.y - 50.0f);
    } else {
      auto laser =
          SpawnLaser(*g.enemyBulletList, 1, kAnimTarget, bomb.x, bomb.y - 50.0f, 0, 0, 8.0f, 64.0f);
      laser->laserMode = c.laserMode;
      laser->frame = 100;
      target = laser.get();
    }
    target->typeSetting.life = kBombDamage + 1;
    g.ratio = 1;
    EXPECT_EQ(bomb.HitEnemyBullets(), c.hit) << c.name;
    EXPECT_FALSE(target->isdead) << c.name;
    target->PostUpdate();
    EXPECT_EQ(bomb.HitEnemyBullets(), c.hit) << c.name;
    EXPECT_EQ(target->isdead, c.hit) << c.name;
    EXPECT_EQ(g.ratio, c.hit ? 2 : 1) << c.name;
    ClearActorList(*g.enemyBulletList);
    ClearActorList(*g.bombList);
    ClearActorList(*g.effectList);
  }
}

// Every reset raises the ratio by a tenth of the items on screen, at most to
// 64: the start of a bomb, and the reset of a dead one when it is removed.
TEST_F(BombTest, ResetRaisesTheRatioByTheItems) {
  Game& g = Game::Instance();
  const struct {
    int32_t items, ratio, raised;
  } cases[] = {{0, 1, 1}, {9, 1, 1}, {10, 1, 2}, {25, 1, 3}, {25, 63, 64}, {100, 60, 64}};
  for (const auto& c : cases) {
    for (int32_t i = 0; i < c.items; ++i) {
      SpawnItem(*g.itemList, kItemType, kAnimTarget, 10.0f, 10.0f, 0.0f, 0.0f);
    }
    g.ratio = c.ratio;
    Bomb& bomb = StartBomb();
    EXPECT_EQ(g.ratio, c.raised) << c.items << " items at " << c.ratio;
    g.ratio = c.ratio;
    bomb.isdead = true;
    RemoveDeadActors(*g.bombList);
    EXPECT_EQ(g.ratio, c.raised) << "removed: " << c.items << " items at " << c.ratio;
    ClearActorList(*g.itemList);
  }

  ActorList* items = g.itemList;
  g.itemList = nullptr;  // no list counts as no items
  g.ratio = 5;
  StartBomb();
  EXPECT_EQ(g.ratio, 5);
  g.itemList = items;
}

// TYPE-B's layers come from 64 pixels lower in the texture.
TEST_F(BombTest, ResetCopiesTheLayers) {
  Bomb& a = StartBomb(BULLET_BOMB);
  EXPECT_EQ(a.bottomLayer.y, 40.0f);
  EXPECT_EQ(a.middleLayer.y, 100.0f);
  EXPECT_EQ(a.bottomLayer.w, 32.0f);
  Bomb& b = StartBomb(BULLET_BOMB2);
  EXPECT_EQ(b.bottomLayer.y, 104.0f);
  EXPECT_EQ(b.middleLayer.y, 164.0f);
  EXPECT_EQ(AnimationSetting::Instance().Get(kAnimBottom).y, 40.0f);  // the registry's unchanged
  EXPECT_EQ(b.ringPeriod, 20);
  EXPECT_EQ(b.bombScale, 0.0f);
  EXPECT_FALSE(b.ending);
}

// The foot and ten body tiles stacked upwards, additive, frame % 4 times.
TEST_F(BombTest, DrawsFootAndTenTilesFrameModFourTimes) {
  Bomb& bomb = StartBomb();
  bomb.x = 100.5f;
  bomb.y = 200.0f;
  bomb.bombScale = 1.0f;
  bomb.animFrame = 3;  // the foot's second frame
  bomb.color = {0.5f, 0.5f, 0.5f, 0.7f};
  for (int32_t frame : {0, 1, 2, 3, 4, 7}) {
    sprites.calls.clear();
    bomb.frame = frame;
    bomb.Render();
    EXPECT_EQ(sprites.calls.size(), static_cast<size_t>(11 * (frame % 4))) << frame;
  }

  sprites.calls.clear();
  bomb.frame = 1;
  bomb.Render();
  ASSERT_EQ(sprites.calls.size(), 11u);
  const DrawCall& foot = sprites.calls[0];
  EXPECT_EQ(foot.dst.x, 85.0f);  // 84.5 rounded away from zero
  EXPECT_EQ(foot.dst.y, 192.0f);
  EXPECT_EQ(foot.dst.w, 32.0f);
  EXPECT_EQ(foot.dst.h, 16.0f);
  EXPECT_EQ(foot.src.x, 40.0f);  // frame 1 of the foot
  EXPECT_EQ(foot.src.y, 40.0f);
  EXPECT_EQ(foot.texture, &tex2);
  EXPECT_EQ(foot.blend, Selene::AB_ADD);
  EXPECT_EQ(foot.color.a, 0.7f);
  for (int32_t i = 0; i < 10; ++i) {
    const DrawCall& tile = sprites.calls[static_cast<size_t>(1 + i)];
    EXPECT_EQ(tile.dst.x, 89.0f) << i;  // 88.5 rounded away from zero
    EXPECT_EQ(tile.dst.y, 192.0f - 16.0f - 4.0f - 8.0f * i) << i;
    EXPECT_EQ(tile.dst.w, 24.0f) << i;
    EXPECT_EQ(tile.dst.h, 8.0f) << i;
    EXPECT_EQ(tile.src.y, 100.0f) << i;
    EXPECT_EQ(tile.blend, Selene::AB_ADD) << i;
  }

  // Half width: the column narrows around the bomb's x, its height stays.
  sprites.calls.clear();
  bomb.bombScale = 0.5f;
  bomb.Render();
  ASSERT_EQ(sprites.calls.size(), 11u);
  EXPECT_EQ(sprites.calls[0].dst.x, 93.0f);  // 92.5
  EXPECT_EQ(sprites.calls[0].dst.w, 16.0f);
  EXPECT_EQ(sprites.calls[1].dst.x, 95.0f);  // 94.5
  EXPECT_EQ(sprites.calls[1].dst.w, 12.0f);
  EXPECT_EQ(sprites.calls[1].dst.h, 8.0f);
}

// Layers the pack never registered draw their first frame; nothing breaks.
TEST_F(BombTest, UnregisteredLayersDrawWithoutFault) {
  AnimationInfo none;
  AnimationSetting::Instance().Register(kAnimBottom, none);
  AnimationSetting::Instance().Register(kAnimMiddle, none);
  Bomb& bomb = StartBomb();
  bomb.bombScale = 1.0f;
  bomb.frame = 1;
  bomb.animFrame = 17;
  bomb.Render();
  ASSERT_EQ(sprites.calls.size(), 11u);
  EXPECT_EQ(sprites.calls[0].src.x, none.x);
}

}  // namespace
