// A dropped item: the pop-out that slows it to a stop, the homing on the
// player with its growing speed and its snap, the fall once the player is
// hit, when it can be collected, and its reuse from the pool.
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "actor_fixture.h"
#include "actors/actor_classes.h"
#include "actors/player.h"

namespace {

constexpr BulletType kHeavyItem = 0x2E1;  // an item of large life, no script
constexpr AnimationType kBoxAnim = 3710;  // 8 x 8 box

// Fire does nothing, so the player only stands where each test puts it.
class StandingPlayer final : public Player {
 public:
  void Fire() override {}
};

class BulletItemTest : public ActorTest {
 protected:
  // Registers the 8 by 8 box with one collision rectangle for both item and player, and sets a
  // normal-state player at (128, 260) as the game's player for items to home on.
  void SetUp() override {
    ActorTest::SetUp();
    AnimationInfo box = MakeAnim(0, 8, 8, 1, 1, true);
    box.collisions.push_back({0, 0, 8, 8});
    AnimationSetting::Instance().Register(kBoxAnim, box);
    StoreBulletSetting(kHeavyItem, BulletSetting(1000, 0, 0, 1, false, ""));
    player = std::make_shared<StandingPlayer>();
    player->x = 128.0f;
    player->y = 260.0f;
    player->state = Player::kStateNormal;
    Game::Instance().player = player;
  }

  // The flag sets how long the pop-out lasts.
  std::shared_ptr<BulletItem> Item(float x, float y, float angle, float speed, int32_t flag) {
    auto item = SpawnItem(*Game::Instance().itemList, kHeavyItem, kBoxAnim, x, y, angle, speed);
    item->flag = flag;
    return item;
  }
  // An item that ended its short pop-out standing at (x, y).
  std::shared_ptr<BulletItem> HomingItem(float x, float y) {
    // Flag 3 gives a four-frame pop-out that the fifth update ends, and speed 0 keeps the item at
    // (x, y).
    auto item = Item(x, y, 0.0f, 0.0f, 3);
    Frames(*item, 5);
    EXPECT_EQ(item->itemPhase, BulletItem::kPhaseHoming);
    return item;
  }
  // One frame as the stage runs an item: update, then post-update.
  static void Frame(Bullet& item) {
    item.Update();
    item.PostUpdate();
  }
  static void Frames(Bullet& item, int32_t n) {
    for (int32_t i = 0; i < n; ++i) Frame(item);
  }

  std::shared_ptr<StandingPlayer> player;
};

TEST_F(BulletItemTest, PopOutSlowsEveryFrameThenStandsStillUntilItsLastFrame) {
  // Launched right at 3 a frame: 3 x 29/30, 3 x 28/30, ... in frames 0 to 28,
  // still in frames 29 and 30, homing from frame 31.
  auto item = Item(100.0f, 100.0f, 90.0f, 3.0f, 0);
  // Worked sum: 0.1 x (29 + 28 + ... + 1) = 0.1 x 435 = 43.5, hence x 143.5 at the end.
  for (int32_t k = 0; k <= 30; ++k) {
    const float before = item->x;
    // GetTr stays true on every pop-out frame and turns false once the item homes.
    EXPECT_TRUE(item->GetTr()) << "frame " << k;
    Frame(*item);
    const float expected = k <= 28 ? 3.0f * static_cast<float>(29 - k) / 30.0f : 0.0f;
    EXPECT_NEAR(item->x - before, expected, 1e-4f) << "frame " << k;
    EXPECT_NEAR(item->y, 100.0f, 1e-3f);
  }
  EXPECT_EQ(item->itemPhase, BulletItem::kPhaseHoming);
  EXPECT_FALSE(item->GetTr());
  EXPECT_EQ(item->speed, 0.0f);
  EXPECT_EQ(item->angle, 0.0f);
  EXPECT_NEAR(item->x, 143.5f, 1e-3f);
}

TEST_F(BulletItemTest, PopOutLengthComesFromTheFlag) {
  struct Case {
    const char* name;
    int32_t flag;
    float speed;
    int32_t frames;  // the frame whose update ends the pop-out
    float distance;
  };
  // Flags 0 and 2 give a 30-frame pop-out and flags 3 and 9 a 4-frame one; at speed 2 over four
  // frames the steps are 2 x 3/4, 2 x 2/4, 2 x 1/4, then 0.
  const Case cases[] = {
      {"flag 0, speed 0 stays put", 0, 0.0f, 30, 0.0f},
      {"flag 2", 2, 0.0f, 30, 0.0f},
      {"flag 3", 3, 0.0f, 4, 0.0f},
      {"flag 9", 9, 0.0f, 4, 0.0f},
      {"flag 3 at speed 2: 1.5, 1, 0.5", 3, 2.0f, 4, 3.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto item = Item(100.0f, 100.0f, 90.0f, c.speed, c.flag);
    Frames(*item, c.frames);
    EXPECT_EQ(item->itemPhase, BulletItem::kPhasePopOut);
    EXPECT_TRUE(item->GetTr());
    EXPECT_NEAR(item->x, 100.0f + c.distance, 1e-4f);
    Frame(*item);
    EXPECT_EQ(item->itemPhase, BulletItem::kPhaseHoming);
    EXPECT_FALSE(item->GetTr());
    EXPECT_FLOAT_EQ(item->y, 100.0f);
    // Its first homing step, straight down to the player.
    player->x = item->x;
    Frame(*item);
    // The first homing step is 3, the starting homing speed.
    EXPECT_FLOAT_EQ(item->y, 103.0f);
    EXPECT_NEAR(item->x, 100.0f + c.distance, 1e-4f);
    ClearActorList(*Game::Instance().itemList);
  }
}

TEST_F(BulletItemTest, AFrameMovedPastThePopOutEndsItAtOnce) {
  auto item = Item(100.0f, 100.0f, 90.0f, 3.0f, 0);
  Frames(*item, 3);
  item->frame = 40;  // as a script may set it
  // Frame 40 lies past the 30-frame pop-out, so this single update switches to homing and zeroes
  // the speed, though the item launched at 3.
  Frame(*item);
  EXPECT_EQ(item->itemPhase, BulletItem::kPhaseHoming);
  EXPECT_EQ(item->speed, 0.0f);
  EXPECT_FALSE(item->GetTr());
}

TEST_F(BulletItemTest, HomingSpeedGrowsToItsCap) {
  auto item = HomingItem(128.0f, 60.0f);
  for (int32_t k = 1; k <= 20; ++k) {
    const float before = item->y;
    Frame(*item);
    // Step k is 3 + 0.09375 x (k - 1); at k = 17 that is 3 + 1.5 = 4.5, the cap held from then on.
    // The 20 steps cover 77.25 of the 200 to the player, so no snap interferes.
    const float expected = k <= 17 ? 3.0f + 0.09375f * static_cast<float>(k - 1) : 4.5f;
    EXPECT_FLOAT_EQ(item->y - before, expected) << "homing frame " << k;
    EXPECT_FLOAT_EQ(item->x, 128.0f);
  }
}

TEST_F(BulletItemTest, HomingFollowsThePlayerAlongTheLineBetweenThem) {
  auto item = HomingItem(100.0f, 100.0f);
  player->x = 130.0f;
  player->y = 140.0f;  // 30 right, 40 down: 50 away
  // One step of 3 along (30, 40) / 50 moves the item 1.8 right and 2.4 down.
  Frame(*item);
  EXPECT_NEAR(item->x, 101.8f, 1e-4f);
  EXPECT_NEAR(item->y, 102.4f, 1e-4f);
}

TEST_F(BulletItemTest, WithinOneStepTheItemLandsOnThePlayer) {
  struct Case {
    const char* name;
    float dx, dy;
  };
  const Case cases[] = {
      {"2 to the right", 2.0f, 0.0f},
      {"just under 3 above", 0.0f, -2.99f},
      {"on the player already", 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts within the first step of 3, so the item is placed exactly on the player
    // instead of moving a full 3.
    auto item = HomingItem(player->x - c.dx, player->y - c.dy);
    Frame(*item);
    EXPECT_EQ(item->x, player->x);
    EXPECT_EQ(item->y, player->y);
    Frame(*item);  // stays on it, no overshoot
    EXPECT_EQ(item->x, player->x);
    EXPECT_EQ(item->y, player->y);
    ClearActorList(*Game::Instance().itemList);
  }
}

TEST_F(BulletItemTest, WithoutAPlayerAHomingItemFalls) {
  auto item = HomingItem(100.0f, 100.0f);
  Game::Instance().player.reset();
  Frames(*item, 3);
  EXPECT_EQ(item->itemPhase, BulletItem::kPhaseFalling);
  EXPECT_NEAR(item->y, 100.09f, 1e-4f);  // 0, 0.03, 0.06
  EXPECT_NEAR(item->x, 100.0f, 0.01f);
}

TEST_F(BulletItemTest, ADyingPlayerMakesHomingItemsFallForGood) {
  // Either dying state switches a homing item to falling within one frame, heading 180 at speed 0,
  // without moving it that frame.
  for (int32_t state : {Player::kStateDeadEffect, Player::kStateDeadHidden}) {
    SCOPED_TRACE(state);
    player->state = Player::kStateNormal;
    auto item = HomingItem(100.0f, 100.0f);
    player->state = state;
    Frame(*item);
    EXPECT_EQ(item->itemPhase, BulletItem::kPhaseFalling);
    EXPECT_EQ(item->angle, 180.0f);
    EXPECT_EQ(item->speed, 0.0f);
    EXPECT_FLOAT_EQ(item->y, 100.0f);
    // The player back to normal does not bring it back; it falls straight
    // down, 0.03 faster a frame up to 3.
    player->state = Player::kStateNormal;
    // With the player moved to x 200, the item stays at x 100, showing the fall does no homing.
    player->x = 200.0f;
    float fallen = 0.0f;
    for (int32_t k = 1; k <= 60; ++k) {
      const float before = item->y;
      Frame(*item);
      fallen = item->y - before;
      EXPECT_NEAR(fallen, 0.03f * static_cast<float>(k), 1e-4f) << "falling frame " << k;
    }
    EXPECT_NEAR(item->x, 100.0f, 0.01f);
    // After 105 falling frames the speed would be 0.03 x 105 = 3.15, so 3 is the cap, first
    // reached at frame 100.
    Frames(*item, 45);
    EXPECT_EQ(item->speed, 3.0f);
    EXPECT_FALSE(item->isdead);
    // Off the bottom of the field it dies.
    while (!item->isdead && item->y < 400.0f) Frame(*item);
    EXPECT_TRUE(item->isdead);
    EXPECT_GT(item->y, FIELD_Y_MAX);
    EXPECT_NEAR(item->x, 100.0f, 0.01f);
    ClearActorList(*Game::Instance().itemList);
  }
}

TEST_F(BulletItemTest, AnItemStillPoppingOutFallsOneFrameAfterItsPopOut) {
  player->state = Player::kStateDeadEffect;
  // The player is already dying, yet the flag-3 pop-out still ends in homing on its fifth update;
  // the switch to falling comes on the next.
  auto item = Item(100.0f, 100.0f, 0.0f, 0.0f, 3);
  Frames(*item, 5);
  EXPECT_EQ(item->itemPhase, BulletItem::kPhaseHoming);
  Frame(*item);
  EXPECT_EQ(item->itemPhase, BulletItem::kPhaseFalling);
}

TEST_F(BulletItemTest, ThePlayerCollectsItOnlyOnceItHomes) {
  player->SetAnimation(kBoxAnim);
  // The item starts on the player and both use the box, so they overlap throughout; collection
  // first succeeds after the fifth update has switched the item to homing.
  auto item = Item(player->x, player->y, 0.0f, 0.0f, 3);
  for (int32_t k = 0; k < 5; ++k) {
    EXPECT_FALSE(player->CollectItems()) << "frame " << k;
    Frame(*item);
    // Clearing hitters between checks keeps one frame's result from carrying into the next.
    player->hitters.clear();
  }
  EXPECT_TRUE(player->CollectItems());
  EXPECT_EQ(item->GetBulletHitCount(), 1);
  player->hitters.clear();
}

TEST_F(BulletItemTest, AnItemThatIsAlsoAChildMovesOnceAFrame) {
  auto parent = SpawnBullet(*Game::Instance().enemyList, 0, kBoxAnim, 20.0f, 20.0f, 0.0f, 0.0f);
  auto item = HomingItem(128.0f, 60.0f);
  parent->SetChild(item.get());
  parent->Update();  // updates the item as its child
  item->Update();    // the item pass
  // Though updated twice, once by its parent and once in its own pass, the item moved one step of
  // 3, and its homing speed grew once, from 3 to 3.09375.
  EXPECT_FLOAT_EQ(item->y, 63.0f);
  EXPECT_FLOAT_EQ(item->homingSpeed, 3.09375f);
  parent->PostUpdate();
  item->PostUpdate();
  ClearActorList(*Game::Instance().enemyList);
}

TEST_F(BulletItemTest, AReusedItemStartsOverPoppingOut) {
  auto item = HomingItem(128.0f, 60.0f);
  Frames(*item, 10);
  // A dying player sends the item falling, so the record spawned below has phase, speeds and tr to
  // reset.
  player->state = Player::kStateDeadHidden;
  Frame(*item);
  ASSERT_EQ(item->itemPhase, BulletItem::kPhaseFalling);
  ClearActorList(*Game::Instance().itemList);
  // Spawning again after the list is cleared must give a fresh pop-out: pop-out phase, pop speed 0
  // from the speed given, homing speed back to 3, and tr set.
  item = Item(100.0f, 100.0f, 90.0f, 0.0f, 0);
  EXPECT_EQ(item->itemPhase, BulletItem::kPhasePopOut);
  EXPECT_EQ(item->popSpeed, 0.0f);
  EXPECT_EQ(item->homingSpeed, 3.0f);
  EXPECT_TRUE(item->tr);
}

}  // namespace
