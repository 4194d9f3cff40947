// What a death pays: enemy kills, erased bullets and collected items, the
// ratio raised by bomb kills, the pop-ups queued, the drops and effects
// spawned, the draws they take and the achievements they unlock.
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "actor_fixture.h"
#include "actors/player.h"
#include "actors/scoring.h"
#include "core/achievement.h"
#include "core/stage_view.h"

namespace {

// Integer limits used as edge inputs where the tests expect 32-bit counters to wrap, and divisions
// to return a value instead of trapping.
constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();
constexpr BulletType kEnemy = 0x101;
constexpr BulletType kBoss = 0x181;
constexpr AnimationType kBulletAnim = 0x200 | 0x40;  // an enemy-bullet graphic, yellow block

// A StageView whose id and secret count each test sets directly. AddSecret bumps the count and
// returns the new value, which is how the secret tests see stage.secretCount move from 5 to 6.
class FakeStage final : public StageView {
 public:
  int32_t StageId() const override { return stageId; }
  int32_t SecretCount() const override { return secretCount; }
  int32_t AddSecret() override { return ++secretCount; }
  Bullet* WatchedActor() const override { return nullptr; }
  int32_t stageId = 0;
  int32_t secretCount = 0;
};

// Returns raw pointers, in list order, to the actors of one type. Callers use them before the list
// is next cleared.
std::vector<Bullet*> OfType(const ActorList& list, BulletType type) {
  std::vector<Bullet*> out;
  for (const auto& a : list) {
    if (a->type == type) out.push_back(a.get());
  }
  return out;
}

class ScoringTest : public ActorTest {
 protected:
  // Resets the Game singleton to a known state: a PlayerOA at (120, 200) with gauge 40, ratio 1,
  // point value 1000, not replaying, a fresh Achievement and empty pop-up and unlock queues.
  void SetUp() override {
    ActorTest::SetUp();
    Game& g = Game::Instance();
    g.player = std::make_shared<PlayerOA>();
    player().x = 120.0f;
    player().y = 200.0f;
    player().bomb = 40;
    g.ratio = 1;
    g.point = 1000;
    g.replaying = 0;
    g.scorePopups.clear();
    g.achievements = std::make_shared<Achievement>();
    g.unlockQueue.clear();
    // A fixed seed makes the random drops and the draw counts the same on every run.
    platform::SeedRandom(0);
    // bomb and shot are bare Bullets used only as hitters. Their type alone decides whether a kill
    // counts as a bomb kill.
    bomb.type = BULLET_BOMB;
    shot.type = BULLET_SHOT_TEST;
  }
  void TearDown() override {
    // The FakeStage a test registers lives on that test's stack, so the view is unset before it
    // goes out of scope.
    SetStageView(nullptr);
    Game& g = Game::Instance();
    g.achievements.reset();
    g.unlockQueue.clear();
    g.scorePopups.clear();
    g.ratio = 1;
    ActorTest::TearDown();
  }

  Player& player() { return *Game::Instance().player; }
  Game& game() { return Game::Instance(); }

  // A live actor of `type` in `list`, its type's setting given here, hit by
  // `hitter` when there is one.
  std::shared_ptr<Bullet> Spawn(ActorList& list, BulletType type, AnimationType anim,
                                const BulletSetting& setting, Bullet* hitter) {
    // The setting is stored before the spawn so that the new actor picks it up for its type.
    StoreBulletSetting(type, setting);
    // Every spawned actor sits at (64, 48) with angle 30 and speed 2.5. The pop-up, text and
    // vanish checks below expect exactly these values.
    auto a = SpawnBullet(list, type, anim, 64.0f, 48.0f, 30.0f, 2.5f);
    EXPECT_TRUE(a);
    // Dead pays only actors marked hit, so a null hitter models a death that no one caused.
    if (hitter != nullptr) {
      a->hit = true;
      a->hitters.push_back(hitter);
    }
    return a;
  }
  // The tests read the BulletSetting arguments as life 1, then the score value, the point-item
  // count and the small-item factor.
  std::shared_ptr<Bullet> Enemy(int32_t score, int32_t item, int32_t sitem, Bullet* hitter,
                                BulletType type = kEnemy) {
    return Spawn(*game().enemyList, type, ANIM_NONE,
                 BulletSetting(1, score, item, sitem, false, ""), hitter);
  }
  // Copies the unlock queue in its order, so that tests can compare exact unlock sequences.
  std::vector<int32_t> Unlocked() {
    return std::vector<int32_t>(game().unlockQueue.begin(), game().unlockQueue.end());
  }

  Bullet bomb, shot;
};

TEST_F(ScoringTest, AnEnemyKillPaysItsValueTimesTheRatioInSixtyFourBits) {
  const struct {
    int32_t value, ratio;
    int64_t before, after;
  } kCases[] = {
      {1000, 4, 0, 4000},
      {1000, 1, 0, 1000},
      {5000, 1, 35999999000LL, 35999999999LL},
      {40000000, 64, 0, 2560000000LL},
      {kIntMax, 64, 0, 35999999999LL},
      {-300, 2, 1000, 400},
  };
  // Worked cases: 1000 at ratio 4 pays 4000. 40000000 × 64 = 2560000000 only fits in 64 bits.
  // Adding 5000 to 35999999000 stops at 35999999999, and so does kIntMax × 64, so that value is
  // the cap. A value of -300 at ratio 2 takes 600 off, leaving 400.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.value);
    player().score = c.before;
    game().ratio = c.ratio;
    // Each case uses a fresh enemy killed by the shot, so the ratio can never come from a bomb.
    Enemy(c.value, 0, 0, &shot)->Dead();
    EXPECT_EQ(player().score, c.after);
    EXPECT_EQ(game().ratio, c.ratio) << "only bomb kills raise the ratio";
  }
}

TEST_F(ScoringTest, AKillAboveRatioOneQueuesItsPopupAndDeadRunTwicePaysTwice) {
  game().ratio = 4;
  auto e = Enemy(1000, 0, 0, &shot);
  e->Dead();
  ASSERT_EQ(game().scorePopups.size(), 1u);
  const ScorePopupRequest& p = game().scorePopups.front();
  // The pop-up carries the ratio (4), not the pay. It rises from the actor's position at angle 270
  // with speed 0.
  EXPECT_EQ(p.value, 4);
  EXPECT_EQ(p.x, 64.0f);
  EXPECT_EQ(p.y, 48.0f);
  EXPECT_EQ(p.angle, 270.0f);
  EXPECT_EQ(p.speed, 0.0f);
  EXPECT_EQ(p.actorType, BULLET_EFFECT_RATIOTEXT);
  // Nothing stops a second Dead on the same actor: it pays another 4000 and queues a second
  // pop-up.
  e->Dead();
  EXPECT_EQ(player().score, 8000);
  EXPECT_EQ(game().scorePopups.size(), 2u);

  game().ratio = 1;
  Enemy(1000, 0, 0, &shot)->Dead();
  EXPECT_EQ(game().scorePopups.size(), 2u) << "no pop-up at ratio 1";
}

TEST_F(ScoringTest, BombKillsRaiseTheRatioUpTo64) {
  Bullet bomb2;
  bomb2.type = BULLET_BOMB2;
  Bullet option;
  option.type = BULLET_OPTION;
  option.poolKind = POOL_BOMB;  // only the type names a bomb
  const struct {
    const char* name;
    bool enemy;
    Bullet* hitter;
    int32_t before, after;
  } kCases[] = {
      {"enemy by bomb", true, &bomb, 10, 12}, {"enemy by bomb 2", true, &bomb2, 10, 12},
      {"enemy at 63", true, &bomb, 63, 64},   {"enemy at 64", true, &bomb, 64, 64},
      {"enemy by shot", true, &shot, 10, 10}, {"enemy by bomb-pool actor", true, &option, 10, 10},
      {"bullet by bomb", false, &bomb, 5, 6}, {"bullet at 64", false, &bomb, 64, 64},
      {"bullet by shot", false, &shot, 5, 5},
  };
  // From the cases: an enemy killed by either bomb type adds 2 to the ratio (10 to 12), and an
  // erased bullet adds 1 (5 to 6). Both stop at 64, so 63 becomes 64 rather than 65. A shot, or a
  // non-bomb type in the bomb pool, adds nothing.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    game().ratio = c.before;
    if (c.enemy) {
      Enemy(10, 0, 0, c.hitter)->Dead();
    } else {
      // A type-0 actor with a bullet graphic in the enemy-bullet list counts as an enemy bullet.
      // Its setting's value is not what it pays.
      Spawn(*game().enemyBulletList, 0, kBulletAnim, BulletSetting(1, 0, 0, 1, false, ""), c.hitter)
          ->Dead();
    }
    EXPECT_EQ(game().ratio, c.after);
  }
}

TEST_F(ScoringTest, TheKindDecidesThePayInOrder) {
  const struct {
    const char* name;
    BulletType type;
    AnimationType anim;
    bool hit;
    int64_t paid;
  } kCases[] = {
      {"enemy with a bullet graphic", kEnemy, kBulletAnim, true, 7},
      {"enemy bullet", 0, kBulletAnim, true, 50},
      {"item with a bullet graphic", 0x2F0, kBulletAnim, true, 50},
      {"item", 0x2F0, 5, true, 7},
      {"item without animation", 0x2F0, ANIM_NONE, true, 0},
      {"effect", kTypeEffect, 5, true, 0},
      {"enemy not hit", kEnemy, ANIM_NONE, false, 0},
      {"enemy bullet not hit", 0, kBulletAnim, false, 0},
  };
  // The cases show the checks run in order. An enemy type pays its own value (7) even with a
  // bullet graphic. Otherwise a bullet graphic pays 50, even on an item type. An item with a
  // graphic pays 7, and one without a graphic pays 0. Effects and unhit actors pay nothing, yet
  // every case still ends dead.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    player().score = 0;
    // Every case spawns in the effect list, so the list itself does not pick the kind.
    auto a = Spawn(*game().effectList, c.type, c.anim, BulletSetting(1, 7, 0, 0, false, ""),
                   c.hit ? &shot : nullptr);
    a->Dead();
    EXPECT_EQ(player().score, c.paid);
    EXPECT_TRUE(a->isdead);
  }
}

// With seed 0, 40 rounds must produce each total from 5 to 8. The explosion is one flash plus 4 to
// 7 sparks.
TEST_F(ScoringTest, AnExplosionIsAFlashAndFourToSevenSparksFromOnePlus2nDraws) {
  std::set<size_t> counts;
  for (int i = 0; i < 40; ++i) {
    // The list is emptied each round because the size checks count the whole list.
    ClearActorList(*game().effectList);
    const uint64_t draws = platform::RandomDrawCount();
    Explode(10.0f, 20.0f);
    const ActorList& fx = *game().effectList;
    ASSERT_GE(fx.size(), 5u);
    ASSERT_LE(fx.size(), 8u);
    counts.insert(fx.size());
    // The flash takes one draw and each spark two. For example, 8 effects means 7 sparks and 1 +
    // 14 = 15 draws.
    EXPECT_EQ(platform::RandomDrawCount() - draws, 1 + 2 * (fx.size() - 1));
    EXPECT_EQ(fx.front()->type, 1056);
    EXPECT_EQ(fx.front()->speed, 0.0f);
    for (auto it = std::next(fx.begin()); it != fx.end(); ++it) {
      EXPECT_EQ((*it)->type, 1030);
      EXPECT_EQ((*it)->animType, 69);
      EXPECT_GE((*it)->angle, 0.0f);
      EXPECT_LE((*it)->angle, 360.0f);
      EXPECT_GE((*it)->speed, 0.5f);
      EXPECT_LE((*it)->speed, 3.5f);
    }
  }
  EXPECT_EQ(counts, (std::set<size_t>{5, 6, 7, 8}));
}

TEST_F(ScoringTest, AHitEnemyExplodesUnlessTheEffectListIsFull) {
  Enemy(10, 0, 0, &shot)->Dead();
  EXPECT_EQ(OfType(*game().effectList, 1056).size(), 1u);

  // Killed by its script: no explosion, no pay, no drops.
  ClearActorList(*game().effectList);
  player().score = 0;
  // With no hitter the actor is not hit, so this death yields no explosion, no pay and neither its
  // 3 point items nor its small items.
  auto quiet = Enemy(10, 3, 1, nullptr);
  quiet->Dead();
  EXPECT_TRUE(game().effectList->empty());
  EXPECT_TRUE(game().itemList->empty());
  EXPECT_EQ(player().score, 0);
  auto flagged = Enemy(10, 0, 0, nullptr);
  flagged->explode = true;
  flagged->Dead();
  EXPECT_EQ(OfType(*game().effectList, 1056).size(), 1u) << "its own explode flag still counts";

  ClearActorList(*game().effectList);
  // 128 effects fill the list. The flash is then skipped, but the pay of 10 (at ratio 1) and both
  // point items still appear.
  for (int i = 0; i < 128; ++i) SpawnBullet(*game().effectList, 1024, 5, 0, 0, 0, 0);
  player().score = 0;
  Enemy(10, 2, 0, &shot)->Dead();
  EXPECT_TRUE(OfType(*game().effectList, 1056).empty());
  EXPECT_EQ(player().score, 10) << "everything else still happens";
  EXPECT_EQ(OfType(*game().itemList, 513).size(), 2u);
}

TEST_F(ScoringTest, AKillDropsItsPointItemsAndSmallItemsByItsAge) {
  const struct {
    const char* name;
    int32_t frame, sitem, optionMode;
    Bullet* hitter;
    size_t small;
  } kCases[] = {
      {"quick", 0, 1, 0, nullptr, 16},
      {"quick, option mode 1", 0, 1, 1, nullptr, 18},
      {"frame 40 sitem 10, option mode 1", 40, 10, 1, nullptr, 9},
      {"frame 119 sitem 60", 119, 60, 0, nullptr, 10},
      {"bomb kill in option mode 1", 0, 1, 1, &bomb, 16},
      {"option mode 2", 0, 1, 2, nullptr, 16},
      {"slow", 10000, 1, 0, nullptr, 0},
      {"sitem 0", 0, 0, 0, nullptr, 0},
  };
  // Each case kills an enemy with 3 point items. A null hitter in the table means the shot.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ClearActorList(*game().itemList);
    player().optionMode = c.optionMode;
    auto e = Enemy(10, 3, c.sitem, c.hitter != nullptr ? c.hitter : &shot);
    // The age is set after the spawn because the frame count decides how many small items drop.
    // The slow case at frame 10000 drops none.
    e->frame = c.frame;
    e->Dead();
    const auto points = OfType(*game().itemList, 513);
    EXPECT_EQ(points.size(), 3u);
    for (const Bullet* p : points) {
      EXPECT_EQ(p->animType, 61);
      EXPECT_EQ(p->poolKind, POOL_BULLET);
      EXPECT_GE(p->angle, -30.0f);
      EXPECT_LE(p->angle, 30.0f);
      EXPECT_GE(p->speed, 0.8f);
      EXPECT_LE(p->speed, 1.2f);
    }
    const auto smalls = OfType(*game().itemList, BULLET_ITEM_POINT_S);
    EXPECT_EQ(smalls.size(), c.small);
    for (const Bullet* s : smalls) {
      EXPECT_EQ(s->poolKind, POOL_ITEM);
      // Small items from a bomb kill use the second graphic and flag 1. All others use the plain
      // graphic and flag 0.
      EXPECT_EQ(s->animType, c.hitter == &bomb ? ANIM_ITEM_POINT_S2 : ANIM_ITEM_POINT_S);
      EXPECT_EQ(s->flag, c.hitter == &bomb ? 1 : 0);
    }
  }
}

TEST(SmallItemCount, DivisionsNeverTrap) {
  const struct {
    int32_t frame, sitem, optionMode;
    bool bomb;
    int32_t count;
  } kCases[] = {
      {0, 1, 0, false, 16},       {1, 1, 0, false, 10},      {119, 60, 0, false, 10},
      {0, 1, 1, false, 18},       {40, 10, 1, false, 9},     {0, 1, 1, true, 16},
      {5, 0, 0, false, 0},        {-2, 1, 0, false, 0},      {-3, 1, 0, false, -32},
      {kIntMin, -1, 0, false, 0}, {kIntMax, 1, 0, false, 0}, {kIntMin, 1, 1, false, 0},
      {-4, 1, 1, false, 0},       {-100, -50, 0, false, 8},
  };
  // From the cases: a kill at frame 0 with factor 1 gives 16, and frame 1 gives 10. Option mode 1
  // adds 2 (18), but not for a bomb kill or in mode 2. Factor 0 gives 0. Negative ages can give 0
  // or even -32. kIntMin / -1 returns 0 instead of trapping.
  for (const auto& c : kCases) {
    EXPECT_EQ(SmallItemCount(c.frame, c.sitem, c.optionMode, c.bomb), c.count)
        << c.frame << " / " << c.sitem << " mode " << c.optionMode;
  }
}

TEST_F(ScoringTest, PutItemsAndPutSmallItemsDrawTwicePerItem) {
  // n = -1 checks that a negative count, such as the -32 above, spawns nothing and makes no draws.
  for (int32_t n : {-1, 0, 1, 5}) {
    SCOPED_TRACE(n);
    ClearActorList(*game().itemList);
    uint64_t draws = platform::RandomDrawCount();
    PutItems(1.0f, 2.0f, n);
    EXPECT_EQ(platform::RandomDrawCount() - draws, static_cast<uint64_t>(2 * std::max(n, 0)));
    draws = platform::RandomDrawCount();
    PutSmallItems(1.0f, 2.0f, n, false);
    EXPECT_EQ(platform::RandomDrawCount() - draws, static_cast<uint64_t>(2 * std::max(n, 0)));
    // Both calls add n items each, so the list grows by 2n. For example, n = 5 gives 10 items from
    // 20 draws.
    EXPECT_EQ(game().itemList->size(), static_cast<size_t>(2 * std::max(n, 0)));
  }
  for (const auto& a : *game().itemList) {
    if (a->type != BULLET_ITEM_POINT_S) continue;
    EXPECT_GE(a->angle, 0.0f);
    EXPECT_LE(a->angle, 360.0f);
    EXPECT_GE(a->speed, 0.5f);
    EXPECT_LE(a->speed, 3.5f);
  }
}

TEST_F(ScoringTest, ABossKillShowsItsScoreText) {
  game().ratio = 2;
  // A kill of a boss-type enemy adds a score text, "+value*ratio", in the effect list.
  Enemy(1000, 0, 0, &shot, kBoss)->Dead();
  const auto texts = OfType(*game().effectList, BULLET_EFFECT_TEXT);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->text, "+1000*2");

  const struct {
    int32_t value, mult;
    const char* text;
  } kCases[] = {{500, 1, "+500"}, {500, 2, "+500*2"}, {500, 0, "+500"}, {-7, 64, "+-7*64"}};
  for (const auto& c : kCases) {
    ClearActorList(*game().effectList);
    CreateScoreText(3.0f, 4.0f, c.value, c.mult);
    ASSERT_EQ(game().effectList->size(), 1u);
    const Bullet& t = *game().effectList->front();
    EXPECT_EQ(t.text, c.text);
    EXPECT_EQ(t.type, BULLET_EFFECT_TEXT);
    EXPECT_EQ(t.animType, ANIM_EFFECT_TEXT);
    EXPECT_EQ(t.flag, 1);
    EXPECT_EQ(t.angle, 270.0f);
    EXPECT_EQ(t.speed, 0.125f);
  }
}

TEST_F(ScoringTest, TheSecondLoopLeavesACounterFireShooterWithTheItemCount) {
  // The bare host has no actor class to hand a script: each shooter's script
  // is taken back unstepped once checked.
  game().rank = 1;
  const struct {
    BulletType type;
    Bullet* hitter;
    size_t shooters;
  } kCases[] = {
      {0x110, &shot, 1}, {0x110, &bomb, 1}, {283, &shot, 0}, {296, &bomb, 0}, {305, &shot, 0}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.type);
    ClearActorList(*game().enemyList);
    Enemy(10, 4, 0, c.hitter, c.type)->Dead();
    const auto shooters = OfType(*game().enemyList, BULLET_ENEMY_FLAG);
    ASSERT_EQ(shooters.size(), c.shooters);
    if (shooters.empty()) continue;
    Bullet& s = *shooters[0];
    EXPECT_EQ(s.animType, ANIM_NONE);
    EXPECT_EQ(s.x, 64.0f);
    EXPECT_EQ(s.y, 48.0f);
    EXPECT_EQ(s.tag, "counterfire");
    EXPECT_TRUE(s.updateScript);
    // Pushes the shooter's vars table and reads entry 1, which must hold the enemy's item count
    // (4). Both pushed values are then popped.
    s.vars.Push(L);
    ASSERT_TRUE(lua_istable(L, -1));
    lua_rawgeti(L, -1, 1);
    EXPECT_EQ(lua_tointeger(L, -1), 4);
    lua_pop(L, 2);
    s.SetTypeWithScript(BULLET_ENEMY_FLAG, nullptr);
  }
  game().rank = 0;
  ClearActorList(*game().enemyList);
  Enemy(10, 4, 0, &shot)->Dead();
  EXPECT_TRUE(OfType(*game().enemyList, BULLET_ENEMY_FLAG).empty());
}

TEST_F(ScoringTest, AnErasedBulletPaysFiftyAndVanishes) {
  game().ratio = 3;
  // The bullet's setting value of 999 is ignored: an erased bullet pays 50 × ratio 3 = 150.
  auto b =
      Spawn(*game().enemyBulletList, 0, kBulletAnim, BulletSetting(1, 999, 0, 1, false, ""), &shot);
  b->Dead();
  EXPECT_EQ(player().score, 150);
  ASSERT_EQ(game().scorePopups.size(), 1u);
  const ScorePopupRequest& p = game().scorePopups.front();
  // The pop-up shows the ratio and keeps the bullet's angle of 30, but moves at 0.5.
  EXPECT_EQ(p.value, 3);
  EXPECT_EQ(p.angle, 30.0f);
  EXPECT_EQ(p.speed, 0.5f);
  EXPECT_EQ(p.actorType, BULLET_EFFECT_RATIOTEXT);
  const auto vanish = OfType(*game().effectList, 1051);
  ASSERT_EQ(vanish.size(), 1u);
  // The vanish effect's flag carries the ratio. Its speed is the bullet's 2.5 divided by 1.5.
  EXPECT_EQ(vanish[0]->flag, 3);
  EXPECT_EQ(vanish[0]->animType, 82);
  EXPECT_EQ(vanish[0]->angle, 30.0f);
  EXPECT_EQ(vanish[0]->speed, static_cast<float>(2.5 / 1.5));
  // Erasing a bullet while live unlocks achievement 36.
  EXPECT_EQ(Unlocked(), (std::vector<int32_t>{36}));
  EXPECT_TRUE(OfType(*game().effectList, 1056).empty()) << "a bullet does not explode";
}

TEST_F(ScoringTest, TheVanishEffectTakesTheColourBlockAndUnlocksOnlyLive) {
  const struct {
    AnimationType anim;
    AnimationType effect;
  } kCases[] = {{0x200 | 576, 82}, {0x205 | 640, 83}, {704, 84}, {768 | 3, 85}, {832, 86},
                {0x200, 87},       {0x200 | 896, 87}, {-1, 87},  {960, 87}};
  for (const auto& c : kCases) {
    ClearActorList(*game().effectList);
    Bullet b;
    b.animType = c.anim;
    SpawnVanishEffect(b, 4);
    ASSERT_EQ(game().effectList->size(), 1u);
    EXPECT_EQ(game().effectList->front()->animType, c.effect) << c.anim;
    EXPECT_EQ(game().effectList->front()->flag, 4);
  }
  game().unlockQueue.clear();
  game().achievements = std::make_shared<Achievement>();
  // While replaying, the vanish effect is still spawned but nothing is unlocked.
  game().replaying = 1;
  Bullet b;
  SpawnVanishEffect(b, 4);
  EXPECT_TRUE(Unlocked().empty());
}

// A collected item: `type`, `anim` and `flag`, dying from its hit by the player.
class ItemTest : public ScoringTest {
 protected:
  std::shared_ptr<Bullet> Item(BulletType type, AnimationType anim, int32_t score = 0) {
    // Items are spawned with the player as their hitter, which models collection.
    return Spawn(*game().itemList, type, anim, BulletSetting(1, score, 0, 1, false, ""), &player());
  }
};

TEST_F(ItemTest, ASmallPointItemPaysThePointValueAndSpreadsItsPopupAroundThePlayer) {
  const struct {
    int32_t frame;
    float playerX;
    float ox, oy;
  } kCases[] = {
      {5, 100.7f, -14, 8},
      {7, 33.0f, -14, 11},
      {-3, 10.0f, -2, 8},
      {-7, 3.0f, -14, 5},
      {65536, 3.0f, -20, 17},  // f x f wraps to 0
      // The player's x truncated as any float a script sets: NaN and values
      // beyond 32 bits give INT32_MIN, whose product with an odd frame wraps
      // to INT32_MIN again.
      {2, std::numeric_limits<float>::quiet_NaN(), 4, 8},
      {3, std::numeric_limits<float>::quiet_NaN(), -2, -1},
      {3, 1e10f, -2, -1},
      {3, -1e10f, -2, -1},
      {0, 0.0f, -20, 8},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.frame);
    game().scorePopups.clear();
    player().score = 0;
    player().x = c.playerX;
    game().ratio = 3;
    auto item = Item(BULLET_ITEM_POINT_S, ANIM_ITEM_POINT_S);
    item->frame = c.frame;
    item->Dead();
    // The small point item pays the point value 1000 × ratio 3. Its pop-up carries the ratio, and
    // its x and y offsets from the player depend on the item's frame and the player's x.
    EXPECT_EQ(player().score, 3000);
    ASSERT_EQ(game().scorePopups.size(), 1u);
    const ScorePopupRequest& p = game().scorePopups.front();
    EXPECT_EQ(p.value, 3);
    // A NaN x makes any equality fail, so only y is checked in those cases.
    if (!std::isnan(c.playerX)) {
      EXPECT_EQ(p.x, c.playerX + c.ox);
    }
    // The player's y is 200 from SetUp.
    EXPECT_EQ(p.y, 200.0f + c.oy);
    EXPECT_EQ(p.angle, 270.0f);
    EXPECT_EQ(p.speed, 1.2f);
    EXPECT_EQ(p.actorType, BULLET_EFFECT_PLAYERRATIOTEXT);
  }
  game().ratio = 1;
  game().scorePopups.clear();
  Item(BULLET_ITEM_POINT_S, ANIM_ITEM_POINT_S)->Dead();
  EXPECT_TRUE(game().scorePopups.empty());
}

TEST_F(ItemTest, AnExtendItemGivesALifeAndUnlocksItsAchievement) {
  game().achievements = std::make_shared<Achievement>();
  game().unlockQueue.clear();
  game().replaying = 0;
  player().life = 2;
  // Type 517 adds one life, pays its setting's 1000 at ratio 1 and unlocks achievement 16.
  Item(517, 0, 1000)->Dead();
  EXPECT_EQ(player().life, 3);
  EXPECT_EQ(player().score, 1000);
  EXPECT_EQ(Unlocked(), (std::vector<int32_t>{16}));
}

TEST_F(ItemTest, APointItemRaisesThePointValueByTheRatio) {
  const struct {
    int32_t ratio, gain;
  } kCases[] = {{1, 3}, {7, 3}, {8, 4}, {14, 4}, {15, 5}, {63, 11}, {64, 12}, {-20, 0}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.ratio);
    game().ratio = c.ratio;
    game().point = 80;
    player().item = 2;
    player().score = 0;
    Item(513, 61, 25)->Dead();
    EXPECT_EQ(game().point, 80 + c.gain);
    EXPECT_EQ(player().item, 3);
    // The item's own value of 25 is paid at the ratio, and the item counter goes up by one.
    EXPECT_EQ(player().score, 25 * c.ratio);
  }
  game().point = kIntMax;
  game().ratio = 1;
  Item(513, 61)->Dead();
  // kIntMax plus the gain of 3 at ratio 1 wraps to kIntMin + 2.
  EXPECT_EQ(game().point, kIntMin + 2) << "wraps, never traps";
}

// The player's counters that scripts can set wrap at their limit when an item
// adds to them.
TEST_F(ItemTest, ThePlayersCountersWrapAtTheirLimit) {
  const struct {
    const char* name;
    BulletType type;
    AnimationType anim;
    int32_t Player::*counter;
  } kCases[] = {
      {"point item", 513, 61, &Player::item},
      {"small point item", BULLET_ITEM_POINT_S, ANIM_ITEM_POINT_S, &Player::sitem},
      {"secret item", 516, 4112, &Player::secret},
      {"extend item", 517, 0, &Player::life},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Each counter starts at kIntMax, so one pickup must wrap it to kIntMin.
    player().*c.counter = kIntMax;
    Item(c.type, c.anim)->Dead();
    EXPECT_EQ(player().*c.counter, kIntMin);
  }
}

TEST_F(ItemTest, SmallPointItemsFillTheBombGauge) {
  const struct {
    const char* name;
    int32_t flag;
    bool bombActive;
    int32_t fillBefore, bombBefore, fillAfter, bombAfter;
  } kCases[] = {
      {"flag 0", 0, false, 0, 40, 10, 40},
      {"flag 4", 4, false, 0, 40, 10, 40},
      {"flag 2", 2, false, 0, 40, 2, 40},
      {"flag 1", 1, false, 0, 40, 0, 40},
      {"flag 3", 3, false, 0, 40, 0, 40},
      {"bomb active", 0, true, 50, 40, 50, 40},
      {"99 + 2 pays 5, the excess is dropped", 2, false, 99, 40, 0, 45},
      {"90 + 10 pays 5", 0, false, 90, 40, 0, 45},
      {"capped at 256", 0, false, 90, 254, 0, 256},
      {"a gauge above 256 comes down to 256", 0, false, 90, 300, 0, 256},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ClearActorList(*game().bombList);
    // One actor in the bomb list is enough to stop the fill.
    if (c.bombActive) SpawnBullet(*game().bombList, 8193, 5, 0, 0, 0, 0);
    player().bombFill = c.fillBefore;
    player().bomb = c.bombBefore;
    player().sitem = 0;
    auto item = Item(BULLET_ITEM_POINT_S, ANIM_ITEM_POINT_S);
    item->flag = c.flag;
    item->Dead();
    EXPECT_EQ(player().bombFill, c.fillAfter);
    EXPECT_EQ(player().bomb, c.bombAfter);
    EXPECT_EQ(player().sitem, 1);
  }
}

TEST_F(ItemTest, TheBombReadyEffectShowsOnceWhenTheGaugeLeavesZero) {
  player().bomb = 0;
  player().bombFill = 95;
  Item(BULLET_ITEM_POINT_S, ANIM_ITEM_POINT_S)->Dead();
  // A fill of 95 + 10 crosses 100, so the gauge moves from 0 to 5 and the ready effect appears at
  // the player.
  EXPECT_EQ(player().bomb, 5);
  auto ready = OfType(*game().effectList, 1058);
  ASSERT_EQ(ready.size(), 1u);
  EXPECT_EQ(ready[0]->animType, 86);
  EXPECT_EQ(ready[0]->x, player().x);
  EXPECT_EQ(ready[0]->y, player().y);

  player().bombFill = 95;
  Item(BULLET_ITEM_POINT_S, ANIM_ITEM_POINT_S)->Dead();
  EXPECT_EQ(player().bomb, 10);
  EXPECT_EQ(OfType(*game().effectList, 1058).size(), 1u) << "the gauge was not empty";

  // Any death that fills the gauge from 0 counts: here a secret item's 64.
  player().bomb = 0;
  Item(516, 4112)->Dead();
  EXPECT_EQ(player().bomb, 64);
  // A secret item lifts the gauge from 0 to 64, which spawns a second ready effect.
  EXPECT_EQ(OfType(*game().effectList, 1058).size(), 2u);
  // A death that leaves it at 0 does not.
  player().bomb = 0;
  Enemy(10, 0, 0, &shot)->Dead();
  EXPECT_EQ(OfType(*game().effectList, 1058).size(), 2u);
}

TEST(SecretBonus, DoublesUpToThe17thSecret) {
  const struct {
    int32_t secret;
    int64_t bonus;
  } kCases[] = {{1, 500},       {2, 1000},      {3, 2000},      {10, 256000},
                {16, 16384000}, {17, 32768000}, {18, 32768000}, {kIntMax, 32768000},
                {0, 500},       {-5, 500},      {kIntMin, 500}};
  for (const auto& c : kCases) EXPECT_EQ(SecretBonus(c.secret), c.bonus) << c.secret;
}

TEST_F(ItemTest, ASecretItemPaysItsBonusFillsTheGaugeAndShowsItsText) {
  FakeStage stage;
  SetStageView(&stage);
  player().secret = 3;
  player().bomb = 200;
  player().score = 0;
  auto item = Item(516, 4112);
  // The player's secrets go from 3 to 4, so the bonus is SecretBonus(4) = 4000. The gauge of 200 +
  // 64 is capped to 256.
  item->Dead();
  EXPECT_EQ(player().secret, 4);
  EXPECT_EQ(stage.secretCount, 1);
  EXPECT_EQ(player().bomb, 256);
  EXPECT_EQ(player().score, 4000);
  const auto texts = OfType(*game().effectList, BULLET_EFFECT_TEXT);
  ASSERT_EQ(texts.size(), 1u);
  const Bullet& t = *texts[0];
  // The text shows the base and the multiplier, "500*8". Its flag holds the new secret count 4,
  // and entry 1 of its vars holds the 4000 paid.
  EXPECT_EQ(t.text, "500*8");
  EXPECT_EQ(t.flag, 4);
  EXPECT_EQ(t.x, 64.0f);
  EXPECT_EQ(t.y, 48.0f);
  EXPECT_EQ(t.angle, 270.0f);
  EXPECT_EQ(t.speed, 0.5f);
  t.vars.Push(L);
  ASSERT_TRUE(lua_istable(L, -1));
  lua_rawgeti(L, -1, 1);
  EXPECT_EQ(lua_tointeger(L, -1), 4000);
  lua_pop(L, 2);
  EXPECT_EQ(Unlocked(), (std::vector<int32_t>{15}));
}

TEST_F(ItemTest, WhichItemsAreSecrets) {
  const struct {
    const char* name;
    BulletType type;
    AnimationType anim;
    bool secret;
  } kCases[] = {
      {"background item", 516, 4112, true},
      {"background item below 4112", 516, 4111, false},
      {"point item drawn as a dango", 513, 4128, true},
      {"any item drawn as a dango", 0x2F0, 4128, true},
      {"small point item drawn as a dango", 514, 4128, false},
      {"plain item", 0x2F0, 4113, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    player().secret = 0;
    game().point = 80;
    player().item = 0;
    Item(c.type, c.anim)->Dead();
    EXPECT_EQ(player().secret, c.secret ? 1 : 0);
    if (c.type == 513) {
      EXPECT_EQ(player().item, 0) << "not counted as a point item";
    }
  }
}

TEST_F(ItemTest, TheSixthSecretOfAStageUnlocksItsAchievement) {
  const struct {
    int32_t stageId, countBefore, secretBefore;
    std::vector<int32_t> unlocked;
  } kCases[] = {
      {0, 5, 5, {17, 15}}, {1, 5, 11, {18, 15}}, {2, 5, 17, {19, 20, 15}}, {2, 5, 12, {19, 15}},
      {3, 5, 5, {15}},     {6, 5, 5, {15}},      {0, 4, 4, {15}},          {0, 6, 6, {15}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << "stage " << c.stageId << " count " << c.countBefore);
    game().achievements = std::make_shared<Achievement>();
    game().unlockQueue.clear();
    FakeStage stage;
    stage.stageId = c.stageId;
    stage.secretCount = c.countBefore;
    SetStageView(&stage);
    player().secret = c.secretBefore;
    Item(516, 4112)->Dead();
    EXPECT_EQ(Unlocked(), c.unlocked);
  }
  // Outside a stage the count and its achievements are skipped.
  SetStageView(nullptr);
  game().achievements = std::make_shared<Achievement>();
  game().unlockQueue.clear();
  player().secret = 17;
  player().score = 0;
  // With no stage, the bonus for the 18th secret is still paid (32768000), and only 15 is
  // unlocked.
  Item(516, 4112)->Dead();
  EXPECT_EQ(player().score, 32768000);
  EXPECT_EQ(Unlocked(), (std::vector<int32_t>{15}));
}

TEST_F(ScoringTest, WithoutAPlayerDeathsStillDropAndExplode) {
  // With no player, the enemy still drops its items, explodes and queues its pop-up.
  game().player.reset();
  game().ratio = 4;
  Enemy(100, 2, 1, &shot)->Dead();
  EXPECT_EQ(OfType(*game().itemList, 513).size(), 2u);
  EXPECT_EQ(OfType(*game().effectList, 1056).size(), 1u);
  EXPECT_EQ(game().scorePopups.size(), 1u);
  // Nothing is asserted here: the item's death only has to return without a player.
  Spawn(*game().itemList, 514, ANIM_ITEM_POINT_S, BulletSetting(1, 0, 0, 1, false, ""), &shot)
      ->Dead();
}

}  // namespace
