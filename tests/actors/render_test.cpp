/*
 * Tests how actors queue sprite draws. Each test registers animations in AnimationSetting, spawns
 * bullets into the Game singleton's enemy list and sets actor or player state. It then calls
 * Render, RenderTrail, RenderGlow or RenderActor and inspects the DrawCall list that the fixture's
 * sprites sink records. The checked rectangles, colours, blends and priorities cover flashing,
 * per-animation glow, trails, the panel's life icons and gauges, huge life counts, ratio texts,
 * undrawn frames and the box under a watched actor. The player, text drawer and stage view put
 * into the singleton are cleared by the test that set them, because later tests share it.
 */
#include "actor_fixture.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "actors/player.h"
#include "core/sprite_text.h"
#include "core/stage_view.h"

namespace {

using RenderTest = ActorTest;

// Spawns into the singleton's enemy list with the last two arguments zero; the type defaults to
// 300, so most tests only choose the animation.
std::shared_ptr<Bullet> Spawn(float x, float y, AnimationType anim, BulletType type = 300) {
  return SpawnBullet(*Game::Instance().enemyList, type, anim, x, y, 0, 0);
}

// Position 100.5, 50.25 less half the 16 by 16 frame gives 92.5, 42.25, which round to 93 and 42;
// frame 4 selects the strip's second frame, so src.x is 32 + 16 = 48.
TEST_F(RenderTest, ActorDrawRoundsPositionAndFlashes) {
  AnimationInfo anim = MakeAnim(0, 16, 16, 2, 3, true);
  anim.x = 32;
  AnimationSetting::Instance().Register(3100, anim);
  auto a = Spawn(100.5f, 50.25f, 3100);
  a->drawAngle = 90;
  a->animFrame = 4;  // second frame of the strip
  a->SetColor(0.2f, 0.3f, 0.4f, 0.6f);
  // Flash 0 keeps the actor's colour, 15 and 14 turn it red, and 16, 13, 12 and 1 turn it white;
  // alpha stays 0.6 in every case.
  struct Case {
    int32_t flash;
    float r, g, b;
  } cases[] = {{0, 0.2f, 0.3f, 0.4f}, {16, 1, 1, 1}, {15, 1, 0, 0}, {14, 1, 0, 0},
               {13, 1, 1, 1},         {12, 1, 1, 1}, {1, 1, 1, 1}};
  for (const Case& c : cases) {
    sprites.calls.clear();
    a->flashCount = c.flash;
    a->Render();
    ASSERT_EQ(sprites.calls.size(), 1u);
    const DrawCall& d = sprites.calls[0];
    EXPECT_EQ(d.color.r, c.r) << c.flash;
    EXPECT_EQ(d.color.g, c.g) << c.flash;
    EXPECT_EQ(d.color.b, c.b) << c.flash;
    EXPECT_EQ(d.color.a, 0.6f);
    EXPECT_EQ(d.dst.x, 93.0f);  // nearest(92.5)
    EXPECT_EQ(d.dst.y, 42.0f);  // nearest(42.25)
    EXPECT_EQ(d.dst.w, 16.0f);
    EXPECT_EQ(d.src.x, 48.0f);
    EXPECT_EQ(d.texture, &tex0);
    EXPECT_EQ(d.blend, Selene::AB_BLEND);
    // drawAngle is given in degrees and reaches the draw call in radians, converted with 3.1416.
    EXPECT_FLOAT_EQ(d.angle, 90.0f / 180.0f * 3.1416f);
  }
  // Scaled: the size is truncated, the corner rounded.
  a->flashCount = 0;
  a->scale = 1.3f;
  sprites.calls.clear();
  a->RenderActor(Selene::AB_ADD);
  // 16 × 1.3 = 20.8 is truncated to 20 for the width, while the corner 100.5 − 20.8 / 2 = 90.1
  // rounds to 90.
  EXPECT_EQ(sprites.calls[0].dst.w, 20.0f);  // trunc(20.8)
  EXPECT_EQ(sprites.calls[0].dst.x, 90.0f);  // nearest(90.1)
  EXPECT_EQ(sprites.calls[0].blend, Selene::AB_ADD);

  // No frames: nothing is drawn.
  auto none = Spawn(10, 10, 3101);
  sprites.calls.clear();
  none->Render();
  none->RenderTrail();
  none->RenderGlow();
  EXPECT_TRUE(sprites.calls.empty());
}

TEST_F(RenderTest, GlowOfEnemyBullets) {
  // Each glow animation 1024 to 1029 is registered with x equal to its id, so src.x of the glow
  // draw tells which one a bullet animation chose.
  for (int32_t k = 1024; k <= 1029; ++k) {
    AnimationInfo g = MakeAnim(5, 10, 20, 1, 1, true);
    g.x = static_cast<float>(k);
    AnimationSetting::Instance().Register(k, g);
  }
  struct Case {
    AnimationType anim;
    int glowAnim;  // 0: no glow
    float r, g, b;
  } cases[] = {
      {579, 1027, 0.8f, 0.8f, 0.0f},
      {582, 0, 0, 0, 0},
      {640, 1024, 1.0f, 0.1f, 0.1f},
      {711, 1029, 0.1f, 0.1f, 1.0f},
      {773, 1029, 0.9f, 0.1f, 0.8f},
      {842, 1026, 0.0f, 0.75f, 0.0f},
      {712, 0, 0, 0, 0},
      {777, 0, 0, 0, 0},
      {300, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    auto a = Spawn(100, 100, c.anim);
    a->frame = 2;  // alpha 0.35
    sprites.calls.clear();
    a->RenderGlow();
    if (c.glowAnim == 0) {
      EXPECT_TRUE(sprites.calls.empty()) << c.anim;
      continue;
    }
    // The glow is the second of two draws; its 12 by 24 size is 1.2 times the registered 10 by 20,
    // and centring it on x = 100 gives dst.x 94.
    ASSERT_EQ(sprites.calls.size(), 2u) << c.anim;
    const DrawCall& d = sprites.calls[1];
    EXPECT_EQ(d.src.x, static_cast<float>(c.glowAnim)) << c.anim;
    EXPECT_EQ(d.color.r, c.r);
    EXPECT_EQ(d.color.g, c.g);
    EXPECT_EQ(d.color.b, c.b);
    EXPECT_FLOAT_EQ(d.color.a, 0.35f);
    EXPECT_FLOAT_EQ(d.dst.x, 100.0f - 6.0f);
    EXPECT_FLOAT_EQ(d.dst.h, 24.0f);
    EXPECT_EQ(d.texture, &tex2);
    EXPECT_EQ(d.blend, Selene::AB_ADD);
    EXPECT_EQ(d.filter, 1);
  }
  // A glow animation without frames (frames x interval <= 0) draws nothing.
  for (const auto& [frames, interval] : {std::pair{0, 1}, std::pair{2, -1}}) {
    AnimationSetting::Instance().Register(1024, MakeAnim(5, 10, 20, frames, interval, true));
    auto a = Spawn(100, 100, 640);
    sprites.calls.clear();
    a->RenderGlow();
    EXPECT_TRUE(sprites.calls.empty()) << frames << "x" << interval;
  }
}

// UpdateTrail records the position before each move, giving points at y 10, 0 and -10 while the
// shot ends at -20.
TEST_F(RenderTest, TrailKeepsEightPointsAndDrawsGhosts) {
  AnimationSetting::Instance().Register(3110, MakeAnim(0, 8, 8, 1, 1, true));
  auto shot = Spawn(10, 10, 3110);
  for (int i = 0; i < 3; ++i) {
    shot->UpdateTrail();
    shot->y -= 10;
  }
  sprites.calls.clear();
  shot->RenderTrail();
  // Three points give two ghosts, newest first: point i is drawn at alpha i / 7 × 0.5, and point 0
  // is not drawn.
  ASSERT_EQ(sprites.calls.size(), 2u);
  EXPECT_FLOAT_EQ(sprites.calls[0].color.a, 2.0f / 7.0f * 0.5f);
  EXPECT_EQ(sprites.calls[0].dst.y, -14.0f);  // point 2 at y = -10
  EXPECT_FLOAT_EQ(sprites.calls[1].color.a, 1.0f / 7.0f * 0.5f);
  EXPECT_EQ(sprites.calls[1].color.g, 0.5f);
  // Ten more updates overflow the trail, which keeps eight points, so seven ghosts are drawn and
  // the newest reaches alpha 7 / 7 × 0.5 = 0.5.
  for (int i = 0; i < 10; ++i) shot->UpdateTrail();
  EXPECT_EQ(shot->trail.size(), 8u);
  sprites.calls.clear();
  shot->RenderTrail();
  EXPECT_EQ(sprites.calls.size(), 7u);
  EXPECT_FLOAT_EQ(sprites.calls[0].color.a, 0.5f);
}

TEST_F(RenderTest, PanelEffects) {
  Game& g = Game::Instance();
  auto player = std::make_shared<PlayerOA>();
  g.player = player;
  AnimationSetting::Instance().Register(3120, MakeAnim(0, 8, 6.5f, 1, 1, true));
  auto icons = Spawn(0, 30, 3120, BULLET_EFFECT_LIFE);
  // dst.x is the icon centre less half its width. Two lives centre the icons at 270 and 282, so
  // the 8-wide icons start at 266 and 278. At six lives the 0.85 scale makes them 6.8 wide: 264 −
  // 3.4 = 260.6, rounded to 261.
  struct LifeCase {
    int32_t lives;
    std::vector<float> xs;
  } lifeCases[] = {{0, {}},
                   {2, {266, 278}},
                   {5, {261, 273, 285, 297, 309}},
                   {6, {260.6f, 270.6f, 280.6f, 290.6f, 300.6f, 310.6f}}};
  for (const LifeCase& c : lifeCases) {
    player->life = c.lives;
    sprites.calls.clear();
    icons->Render();
    ASSERT_EQ(sprites.calls.size(), c.xs.size());
    for (size_t i = 0; i < c.xs.size(); ++i) {
      // Icon centres 270 + 12i, 265 + 12i, or 264 + 10i at scale 0.85.
      EXPECT_NEAR(sprites.calls[i].dst.x, std::round(c.xs[i]), 0.01) << c.lives;
    }
    // Whatever x and scale Render uses while laying out the row, it leaves the actor at x 0 and
    // scale 1.
    EXPECT_EQ(icons->x, 0.0f);
    EXPECT_EQ(icons->scale, 1.0f);
  }

  auto gauge = Spawn(0, 100.7f, 3120, BULLET_EFFECT_BOMBGAUGE);
  struct GaugeCase {
    int32_t bomb;
    float width;  // 0: not drawn
  } gaugeCases[] = {{0, 0}, {1, 1}, {128, 21}, {255, 40.0f + 1.0f}, {256, 0}};
  for (const GaugeCase& c : gaugeCases) {
    player->bomb = c.bomb;
    sprites.calls.clear();
    gauge->Render();
    if (c.width == 0) {
      EXPECT_TRUE(sprites.calls.empty()) << c.bomb;
      continue;
    }
    ASSERT_EQ(sprites.calls.size(), 1u);
    EXPECT_EQ(sprites.calls[0].dst.w, c.width) << c.bomb;
    EXPECT_EQ(sprites.calls[0].dst.x, 267.0f);
    EXPECT_EQ(sprites.calls[0].dst.y, 100.0f);
    EXPECT_EQ(sprites.calls[0].dst.h, 6.0f);
  }

  LookupBulletSetting(3121) = BulletSetting(200, 0, 0, 1, false, "", "BOSS");
  auto boss = Spawn(50, 50, 3120, 3121);
  auto bar = Spawn(0, 0, 3120, BULLET_EFFECT_LIFEGAUGE);
  bar->parent = boss.get();
  boss->typeSetting.life = 20;
  struct BarCase {
    int32_t frame;
    float width;
  } barCases[] = {{50, 33}, {0, 0}, {100, 6}};
  for (const BarCase& c : barCases) {
    bar->frame = c.frame;
    sprites.calls.clear();
    bar->Render();
    ASSERT_GE(sprites.calls.size(), 1u);
    EXPECT_EQ(sprites.calls[0].dst.w, c.width) << c.frame;
    EXPECT_EQ(sprites.calls[0].dst.x, 4.0f);
  }
  // Without a player, the life icons and the bomb gauge queue nothing.
  g.player.reset();
  sprites.calls.clear();
  icons->Render();
  gauge->Render();
  EXPECT_TRUE(sprites.calls.empty());
}

// A cheated life count (game.player.life = 99999999) draws the row of small
// icons up to the right edge of the target and stops: the same draws as the
// row that shows, at most one more that lies wholly beyond the edge.
TEST_F(RenderTest, LifeIconsOfAHugeLifeStopAtTheTargetEdge) {
  Game& g = Game::Instance();
  auto player = std::make_shared<PlayerOA>();
  g.player = player;
  const struct {
    const char* name;
    float w, h, drawAngle;
    size_t shows;  // icons that reach into the target
  } cases[] = {
      // 10.2 wide at 0.85: icon 6 covers x 319..328, icon 7 starts at 329.
      {"upright", 12, 10, 0, 7},
      // 5.1 x 25.5 turned a quarter: icon 6 reaches back to x 311, icon 7 to 321.
      {"turned", 6, 30, 90, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AnimationSetting::Instance().Register(3125, MakeAnim(0, c.w, c.h, 1, 1, true));
    auto icons = Spawn(0, 30, 3125, BULLET_EFFECT_LIFE);
    icons->drawAngle = c.drawAngle;
    const auto draw = [&](int32_t lives) {
      player->life = lives;
      sprites.calls.clear();
      icons->Render();
      return sprites.calls;
    };
    // The row drawn for exactly the lives that reach into the target is the reference that each
    // larger count must repeat draw for draw.
    const std::vector<DrawCall> row = draw(static_cast<int32_t>(c.shows));
    ASSERT_EQ(row.size(), c.shows);
    // Counts up to INT32_MAX check that the row keeps its length, with at most one extra icon,
    // however large the life.
    for (const int32_t lives : {static_cast<int32_t>(c.shows) + 1,
                                static_cast<int32_t>(c.shows) + 2, 1000, 99'999'999, INT32_MAX}) {
      SCOPED_TRACE(lives);
      const std::vector<DrawCall> drawn = draw(lives);
      ASSERT_GE(drawn.size(), row.size());
      ASSERT_LE(drawn.size(), row.size() + 1);
      for (size_t i = 0; i < row.size(); ++i) {
        EXPECT_EQ(drawn[i].dst.x, row[i].dst.x) << i;
        EXPECT_EQ(drawn[i].dst.y, row[i].dst.y) << i;
        EXPECT_EQ(drawn[i].dst.w, row[i].dst.w) << i;
        EXPECT_EQ(drawn[i].dst.h, row[i].dst.h) << i;
        EXPECT_EQ(drawn[i].angle, row[i].angle) << i;
        EXPECT_EQ(drawn[i].filter, row[i].filter) << i;
      }
      if (drawn.size() > row.size()) {
        // Turned about its centre, the extra icon's leftmost point.
        const DrawCall& extra = drawn.back();
        // The rotated box's half-width is (|cos| w + |sin| h) / 2; upright this is w / 2, so left
        // is just dst.x, which must lie at or past the 320 edge.
        const float left = extra.dst.x + extra.dst.w / 2.0f -
                           (std::fabs(std::cos(extra.angle)) * extra.dst.w +
                            std::fabs(std::sin(extra.angle)) * extra.dst.h) /
                               2.0f;
        EXPECT_GE(left, 320.0f);
      }
      EXPECT_EQ(icons->x, 0.0f);
      EXPECT_EQ(icons->scale, 1.0f);
    }
  }
}

TEST_F(RenderTest, BossGaugeOfAHugeLife) {
  AnimationSetting::Instance().Register(3130, MakeAnim(0, 8, 6, 1, 1, true));
  auto boss = Spawn(50, 50, 3130, 3131);
  auto bar = Spawn(0, 0, 3130, BULLET_EFFECT_LIFEGAUGE);
  bar->parent = boss.get();
  // Lives whose product with 67 (or the full life times the frame) passes 32 bits.
  struct Case {
    // With the PanelEffects rule, 1.5e9 of 2e9 gives 0.75 × 67 = 50.25, drawn as 50. Frame 99
    // gives 66.33, drawn as 66 whatever the life, and 1 of INT32_MAX comes out as 0.
    int32_t full, life, frame;
    float width;
  } cases[] = {{40'000'000, 40'000'000, 100, 67},      {2'000'000'000, 1'500'000'000, 100, 50},
               {2'000'000'000, 1'500'000'000, 50, 33}, {2'000'000'000, 7, 99, 66},
               {INT32_MAX, INT32_MAX, 500, 67},        {INT32_MAX, 1, 100, 0}};
  for (const Case& c : cases) {
    // The full life comes from the setting for type 3131, rewritten each case, while the boss's
    // current life is set on the actor directly.
    LookupBulletSetting(3131) = BulletSetting(c.full, 0, 0, 1, false, "", "BOSS");
    boss->typeSetting.life = c.life;
    bar->frame = c.frame;
    sprites.calls.clear();
    bar->Render();
    ASSERT_GE(sprites.calls.size(), 1u);
    EXPECT_EQ(sprites.calls[0].dst.w, c.width) << c.full << " " << c.life << " " << c.frame;
  }
}

// The ratio texts (the player's and the kills') grow to size 2 from ratio 56
// on, drawn over the field at priority 16; the text drawer is left as found
// but for its size, which goes back to 1.
TEST_F(RenderTest, RatioTextsDoubleFromRatio56) {
  Game& g = Game::Instance();
  // At size 1 glyphs are 6 wide and 8 high; the drawer's priority must read 5 after each render,
  // while the glyphs themselves go out at 16.
  SpriteText text(8, 5, &sprites, g.textures);
  g.spriteText = &text;
  struct Case {
    BulletType type;
    int32_t ratio;
    float size;
  } cases[] = {
      {BULLET_EFFECT_RATIOTEXT, 2, 1},        {BULLET_EFFECT_RATIOTEXT, 55, 1},
      {BULLET_EFFECT_RATIOTEXT, 56, 2},       {BULLET_EFFECT_RATIOTEXT, 64, 2},
      {BULLET_EFFECT_PLAYERRATIOTEXT, 55, 1}, {BULLET_EFFECT_PLAYERRATIOTEXT, 56, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " ratio " + std::to_string(c.ratio));
    auto t = Spawn(40.0f, 30.0f, ANIM_EFFECT_TEXT, c.type);
    // flag carries the ratio that picks the size; text is what is drawn, one glyph per character.
    t->flag = c.ratio;
    t->text = "*" + std::to_string(c.ratio);
    text.size = 3.0f;  // whatever drew before
    sprites.calls.clear();
    t->Render();
    ASSERT_EQ(sprites.calls.size(), t->text.size());
    for (size_t i = 0; i < sprites.calls.size(); ++i) {
      const DrawCall& glyph = sprites.calls[i];
      // At size 2 each glyph advances 12, so ratio 56 puts the three glyphs of *56 at x 40, 52 and
      // 64.
      EXPECT_EQ(glyph.dst.x, 40.0f + 6.0f * c.size * static_cast<float>(i));
      EXPECT_EQ(glyph.dst.y, 30.0f);
      EXPECT_EQ(glyph.dst.w, 6.0f * c.size);
      EXPECT_EQ(glyph.dst.h, 8.0f * c.size);
      EXPECT_EQ(glyph.priority, 16);
    }
    EXPECT_EQ(text.size, 1.0f);
    EXPECT_EQ(text.priority, 5);
  }
  g.spriteText = nullptr;
}

// A stage that watches one actor.
class WatchingStage final : public StageView {
 public:
  explicit WatchingStage(Bullet* watched) : watched_(watched) {}
  int32_t StageId() const override { return 0; }
  int32_t SecretCount() const override { return 0; }
  Bullet* WatchedActor() const override { return watched_; }

 private:
  Bullet* watched_;
};

// In a frame the renderer does not draw, actors queue nothing, yet what
// drawing changes besides the picture changes alike: the life icons put
// their actor back, and the boss gauge and the ratio texts leave the text
// drawer at size 1 with its priority.
TEST_F(RenderTest, AFrameNotDrawnQueuesNothingButChangesWhatDrawingChanges) {
  Game& g = Game::Instance();
  SpriteText text(8, 5, &sprites, g.textures);
  g.spriteText = &text;
  auto player = std::make_shared<PlayerOA>();
  player->life = 6;
  player->bomb = 100;
  g.player = player;
  AnimationSetting::Instance().Register(3140, MakeAnim(0, 8, 8, 2, 2, true));
  AnimationSetting::Instance().Register(1024, MakeAnim(2, 12, 12, 1, 1, true));  // the glow
  LookupBulletSetting(3142) = BulletSetting(200, 0, 0, 1, false, "", "BOSS");

  auto plain = Spawn(50, 50, 3140);
  auto icons = Spawn(0, 30, 3140, BULLET_EFFECT_LIFE);
  auto gauge = Spawn(0, 100, 3140, BULLET_EFFECT_BOMBGAUGE);
  auto boss = Spawn(50, 50, 3140, 3142);
  auto bar = Spawn(0, 0, 3140, BULLET_EFFECT_LIFEGAUGE);
  bar->parent = boss.get();
  auto ratio = Spawn(40, 30, ANIM_EFFECT_TEXT, BULLET_EFFECT_RATIOTEXT);
  ratio->flag = 60;
  ratio->text = "*60";
  auto bullet = Spawn(70, 70, 576);  // a yellow bullet: glows with 1024
  for (int i = 0; i < 3; ++i) {
    plain->UpdateTrail();
    plain->y -= 4;
  }
  WatchingStage stage(plain.get());
  SetStageView(&stage);

  // The same calls run with the sprite sink drawing and not drawing; only whether anything is
  // queued may differ.
  for (bool drawing : {true, false}) {
    SCOPED_TRACE(drawing ? "drawn" : "not drawn");
    sprites.drawing = drawing;
    sprites.calls.clear();
    plain->Render();
    plain->RenderTrail();
    bullet->RenderGlow();
    gauge->Render();
    EXPECT_EQ(sprites.calls.empty(), !drawing);

    // x and scale are moved off 0 and 1 to show that Render resets them even when nothing is
    // queued.
    icons->x = 123.0f;
    icons->scale = 2.0f;
    icons->Render();
    EXPECT_EQ(icons->x, 0.0f);
    EXPECT_EQ(icons->scale, 1.0f);
    EXPECT_FALSE(icons->filter);

    // The boss bar and the ratio text each leave the drawer at size 1 and priority 5, drawn or
    // not.
    for (Bullet* textDrawer : {bar.get(), ratio.get()}) {
      text.size = 3.0f;
      textDrawer->Render();
      EXPECT_EQ(text.size, 1.0f) << textDrawer->type;
      EXPECT_EQ(text.priority, 5) << textDrawer->type;
    }
    EXPECT_EQ(sprites.calls.empty(), !drawing);
  }
  SetStageView(nullptr);
  g.spriteText = nullptr;
  g.player.reset();
}

// The box uses the registered 16 by 10 size despite scale 2 and is centred on the unrounded
// position: 100 − 8 = 92 and 50.5 − 5 = 45.5.
TEST_F(RenderTest, WatchedActorGetsAGreenBoxOfItsRegisteredSizeUnderIt) {
  AnimationSetting::Instance().Register(3102, MakeAnim(0, 16, 10, 1, 1, true));
  auto watched = Spawn(100.0f, 50.5f, 3102);
  auto other = Spawn(60.0f, 60.0f, 3102);
  watched->scale = 2.0f;  // the box keeps the registered size
  WatchingStage stage(watched.get());
  const struct {
    StageView* view;
    Bullet* drawn;
    bool marked;
  } cases[] = {
      {&stage, watched.get(), true}, {&stage, other.get(), false}, {nullptr, watched.get(), false}};
  // Only the watched actor under a set stage view gets the box, queued before the actor's own
  // draw; another actor, or no stage view, yields a single draw.
  for (const auto& c : cases) {
    SetStageView(c.view);
    sprites.calls.clear();
    c.drawn->Render();
    ASSERT_EQ(sprites.calls.size(), c.marked ? 2u : 1u);
    EXPECT_FALSE(sprites.calls.back().fill);  // the actor itself, on top
    if (!c.marked) continue;
    const DrawCall& box = sprites.calls[0];
    EXPECT_TRUE(box.fill);
    EXPECT_EQ(box.dst.x, 92.0f);
    EXPECT_EQ(box.dst.y, 45.5f);
    EXPECT_EQ(box.dst.w, 16.0f);
    EXPECT_EQ(box.dst.h, 10.0f);
    EXPECT_EQ(box.priority, 16);
    EXPECT_EQ(box.color.r, 0.0f);
    EXPECT_EQ(box.color.g, 1.0f);
    EXPECT_EQ(box.color.b, 0.0f);
    EXPECT_EQ(box.color.a, 0.5f);
    EXPECT_EQ(box.blend, Selene::AB_BLEND);
  }
  SetStageView(nullptr);
}

}  // namespace
