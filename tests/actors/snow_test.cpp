// The snow: its reset, the timing of its waves, the four random draws of a
// flake, the fall and drift, the renewal below the screen, the thinning
// under a lowered cap, the bound on the flakes, and the drawing.
#include <algorithm>
#include <cstdint>
#include <memory>

#include "actor_fixture.h"

namespace {

// Slot that Reset sets as the snow's animType, so every flake is drawn from whatever animation is
// registered here; SetUp replaces it for the test and TearDown restores the saved one.
constexpr AnimationType kAnimFlake = 87;

class SnowTest : public ActorTest {
 protected:
  // The flake animation and the seed are set before the snow is created and added, so each test
  // starts from the same draws and the same registered source cell.
  void SetUp() override {
    ActorTest::SetUp();
    AnimationSetting& anims = AnimationSetting::Instance();
    saved_ = anims.Get(kAnimFlake);
    AnimationInfo flake = MakeAnim(2, 6, 6, 2, 3, true);
    // These x and y are the source corner the render test expects on every flake draw.
    flake.x = 16.0f;
    flake.y = 24.0f;
    anims.Register(kAnimFlake, flake);
    platform::SeedRandom(7);
    snow = std::make_shared<BulletEffectSnow>();
    AddActor(*Game::Instance().effectList, snow);
  }
  void TearDown() override {
    AnimationSetting::Instance().Register(kAnimFlake, saved_);
    ActorTest::TearDown();
  }
  // One frame as the tests count it, Update then PostUpdate; the wave timings below are in these
  // pairs.
  void Updates(int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
      snow->Update();
      snow->PostUpdate();
    }
  }
  // Flakes placed by hand, below the screen, after the reset.
  void FlakesBelow(int32_t n) {
    // Row 250 is past row 240, so the next update renews every one of these flakes.
    snow->flakes.assign(static_cast<size_t>(n), SnowFlake{10.0f, 250.0f, 2.0f, 5});
  }

  std::shared_ptr<BulletEffectSnow> snow;

 private:
  AnimationInfo saved_;
};

TEST_F(SnowTest, ResetGivesAnEmptyFieldWithTheDefaults) {
  snow->flakeCap = 3;
  snow->flakesPerWave = 9;
  snow->waveTimer = 2;
  FlakesBelow(4);
  snow->Reset();
  EXPECT_TRUE(snow->flakes.empty());
  EXPECT_EQ(snow->flakeCap, 10);
  EXPECT_EQ(snow->flakesPerWave, 1);
  EXPECT_EQ(snow->waveTimer, 40);
  EXPECT_EQ(snow->animType, kAnimFlake);
}

// With the defaults the flake count is n / 41 capped at 10: update 40 gives 0, 41 gives 1, 82
// gives 2, and 410 onward stays at 10.
TEST_F(SnowTest, FirstFlakeOnThe41stUpdateThenOneEvery41UntilTheCap) {
  for (int32_t n = 1; n <= 600; ++n) {
    Updates(1);
    const size_t expected = static_cast<size_t>(std::min(10, n / 41));
    ASSERT_EQ(snow->flakes.size(), expected) << "update " << n;
  }
  // Flakes per wave: three at a time.
  snow->Reset();
  // After Reset the timer starts again at 40, so the wave still falls on the 41st update but now
  // brings three flakes.
  snow->flakesPerWave = 3;
  Updates(40);
  EXPECT_TRUE(snow->flakes.empty());
  Updates(1);
  EXPECT_EQ(snow->flakes.size(), 3u);
}

TEST_F(SnowTest, AFlakeTakesFourDrawsInOrderXYSizePhase) {
  // Reseeding with the same seed makes AddFlake read the same four draws read here, so each field
  // can be checked against its own draw.
  for (const uint32_t seed : {1u, 2u, 99u}) {
    platform::SeedRandom(seed);
    const int32_t dx = platform::Random(), dy = platform::Random();
    const int32_t ds = platform::Random(), dp = platform::Random();
    platform::SeedRandom(seed);
    snow->flakes.clear();
    snow->AddFlake();
    ASSERT_EQ(snow->flakes.size(), 1u);
    const SnowFlake& f = snow->flakes[0];
    EXPECT_EQ(f.x, static_cast<float>(dx % 256)) << seed;
    EXPECT_EQ(f.y, static_cast<float>(dy % 40)) << seed;
    EXPECT_EQ(f.size, static_cast<float>(ds % 3 + 1)) << seed;
    EXPECT_EQ(f.phase, dp % 254 + 1) << seed;
  }
}

// Across the table each size step adds 0.2 to the drift and takes about 0.4545 off the fall; the
// phase goes up by one and no draw is made.
TEST_F(SnowTest, FlakesFallAndDriftBySize) {
  // Phase 32: the wobble is (sin 2 + cos 4) * 0.08 = -0.019548.
  const struct {
    float size, dx, dy;
  } cases[] = {{1, -0.259548f, 1.663636f}, {2, -0.059548f, 1.209091f}, {3, 0.140452f, 0.754545f}};
  for (const auto& c : cases) {
    snow->flakes = {SnowFlake{100.0f, 50.0f, c.size, 32}};
    const uint64_t draws = platform::RandomDrawCount();
    Updates(1);
    const SnowFlake& f = snow->flakes[0];
    EXPECT_NEAR(f.x, 100.0f + c.dx, 1e-4f) << c.size;
    EXPECT_NEAR(f.y, 50.0f + c.dy, 1e-4f) << c.size;
    EXPECT_EQ(f.phase, 33) << c.size;
    EXPECT_EQ(platform::RandomDrawCount(), draws) << c.size;
  }
}

TEST_F(SnowTest, AFlakeBelowRow240IsRenewedInTheTopRows) {
  // Only the second flake is strictly below row 240, so the four draws counted are its renewal
  // alone.
  snow->flakes = {SnowFlake{100.0f, 240.0f, 3.0f, 60}, SnowFlake{100.0f, 240.5f, 3.0f, 60}};
  const uint64_t draws = platform::RandomDrawCount();
  Updates(1);
  ASSERT_EQ(snow->flakes.size(), 2u);
  EXPECT_GT(snow->flakes[0].y, 240.0f);  // on the row: it still falls
  EXPECT_EQ(snow->flakes[0].phase, 61);
  EXPECT_LT(snow->flakes[1].y, 40.0f);
  EXPECT_GE(snow->flakes[1].phase, 1);
  EXPECT_LE(snow->flakes[1].phase, 254);
  EXPECT_EQ(platform::RandomDrawCount() - draws, 4u);
}

// With more flakes than the cap, exactly one flake goes per frame: three below and cap 0, 1 or 2
// leave two; cap 3 leaves all three; a single flake under cap 0 leaves none.
TEST_F(SnowTest, ALoweredCapRemovesOneRenewedFlakeAFrame) {
  const struct {
    int32_t cap, below, left;
  } cases[] = {{0, 3, 2}, {1, 3, 2}, {2, 3, 2}, {3, 3, 3}, {0, 1, 0}};
  for (const auto& c : cases) {
    FlakesBelow(c.below);
    snow->flakeCap = c.cap;
    const uint64_t draws = platform::RandomDrawCount();
    Updates(1);
    EXPECT_EQ(snow->flakes.size(), static_cast<size_t>(c.left)) << c.cap << " " << c.below;
    // Every flake below was renewed, the removed one included.
    EXPECT_EQ(platform::RandomDrawCount() - draws, 4u * static_cast<uint64_t>(c.below))
        << c.cap << " " << c.below;
  }
  // Cap 0: no wave ever comes; the field empties as flakes reach the bottom.
  snow->Reset();
  // Neither flake is renewed back in under cap 0, so the count drops to one, then to zero once the
  // last flake is put below the screen; no wave adds flakes again.
  snow->flakeCap = 0;
  FlakesBelow(2);
  Updates(1);
  EXPECT_EQ(snow->flakes.size(), 1u);
  snow->flakes[0].y = 250.0f;
  Updates(1);
  EXPECT_TRUE(snow->flakes.empty());
  Updates(200);
  EXPECT_TRUE(snow->flakes.empty());
}

TEST_F(SnowTest, AWaveStopsAddingAt4096Flakes) {
  // Both huge values would ask for far more flakes than kMaxFlakes; one wave (41 updates) reaches
  // the bound and a second adds nothing.
  snow->flakeCap = 1 << 30;
  snow->flakesPerWave = 1 << 30;
  Updates(41);
  EXPECT_EQ(snow->flakes.size(), static_cast<size_t>(BulletEffectSnow::kMaxFlakes));
  Updates(41);
  EXPECT_EQ(snow->flakes.size(), static_cast<size_t>(BulletEffectSnow::kMaxFlakes));
}

TEST_F(SnowTest, DrawsEachFlakeAdditivelyBehindEverything) {
  // The draw still uses the registered source cell, not one chosen by animFrame.
  snow->animFrame = 5;  // the flake is always the first frame
  snow->flakes = {SnowFlake{20.0f, 30.5f, 3.0f, 200}, SnowFlake{40.25f, 7.0f, 1.0f, 90}};
  sprites.calls.clear();
  snow->Render();
  ASSERT_EQ(sprites.calls.size(), 2u);
  // In both cases the side length works out to 3 + size / 3: size 3 gives 4 and size 1 gives 10/3.
  const struct {
    float x, y, s, a;
  } want[] = {
      {20.0f, 30.5f, 4.0f, 0.368958f},          // (sin 3600 + 1) / 2
      {40.25f, 7.0f, 10.0f / 3.0f, 0.031690f},  // fading in: 90 / 180 of (sin 1620 + 1) / 2
  };
  for (size_t i = 0; i < 2; ++i) {
    const DrawCall& d = sprites.calls[i];
    EXPECT_FALSE(d.fill);
    EXPECT_EQ(d.dst.x, want[i].x) << i;
    EXPECT_EQ(d.dst.y, want[i].y) << i;
    EXPECT_FLOAT_EQ(d.dst.w, want[i].s) << i;
    EXPECT_FLOAT_EQ(d.dst.h, want[i].s) << i;
    EXPECT_EQ(d.priority, 5) << i;
    EXPECT_EQ(d.color.r, 1.0f) << i;
    EXPECT_NEAR(d.color.a, want[i].a, 1e-5f) << i;
    EXPECT_EQ(d.src.x, 16.0f) << i;
    EXPECT_EQ(d.src.y, 24.0f) << i;
    EXPECT_EQ(d.src.w, 6.0f) << i;
    EXPECT_EQ(d.texture, &tex2) << i;
    EXPECT_EQ(d.blend, Selene::AB_ADD) << i;
    EXPECT_EQ(d.filter, 1) << i;
  }
}

TEST_F(SnowTest, AnUnregisteredFlakeAnimationDrawsNothing) {
  // Zero fourth and fifth arguments make the flake animation count as unregistered.
  AnimationSetting::Instance().Register(kAnimFlake, MakeAnim(2, 6, 6, 0, 0, true));
  snow->Reset();
  snow->flakes = {SnowFlake{20.0f, 30.0f, 2.0f, 200}};
  sprites.calls.clear();
  snow->Render();
  EXPECT_TRUE(sprites.calls.empty());
  Updates(50);  // waves and falls still run
  // The hand-placed flake stays on screen for 50 frames and the wave at update 41 adds one more,
  // giving two.
  EXPECT_EQ(snow->flakes.size(), 2u);
}

}  // namespace
