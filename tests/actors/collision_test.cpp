// Hits between actors: boxes against boxes (Bullet::HitTest), a laser's strip
// against boxes (HitQuad) with its two line helpers, which actors can be hit,
// the marks a collision leaves, and a frame of hits that allocates nothing
// once the hit lists have grown.
#include "actor_fixture.h"

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "actors/actor_passes.h"
#include "actors/collision.h"
#include "allocation_watch.h"

namespace {

using Box = Selene::RectF;
using P = Selene::Point2DF;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

void Place(Bullet& a, float x, float y, const std::vector<Box>& boxes, float scale = 1.0f) {
  a.x = x;
  a.y = y;
  a.scale = scale;
  a.animInfo.collisions.assign(boxes.begin(), boxes.end());
}

// A strip from `base` to `tip`, `half` wide on each side of its axis, in the
// winding HitQuad expects (a negative `half` gives the other winding).
HitStrip Strip(P base, P tip, float half) {
  const float dx = tip.x - base.x;
  const float dy = tip.y - base.y;
  const float len = std::sqrt(dx * dx + dy * dy);
  const P right{-dy / len * half, dx / len * half};
  return {P{base.x - right.x, base.y - right.y}, P{tip.x - right.x, tip.y - right.y},
          P{base.x + right.x, base.y + right.y}, P{tip.x + right.x, tip.y + right.y}};
}

// ---------------------------------------------------------------- HitTest

// One side of a box test: an actor's position, scale and boxes.
struct Side {
  float x, y, scale;
  std::vector<Box> boxes;
};

TEST(HitTest, BoxesOverlapStrictlyWithScaledHalfSizes) {
  const Box k10{0, 0, 10, 10};
  const Side at100{100, 100, 1, {k10}};
  const struct {
    const char* name;
    Side a, b;
    std::vector<int32_t> hitA, hitB;  // empty: no hit
  } cases[] = {
      {"10 apart: edges touch", at100, {110, 100, 1, {k10}}, {}, {}},
      {"9.99 apart: overlap", at100, {109.99f, 100, 1, {k10}}, {0}, {0}},
      {"10 apart below", at100, {100, 110, 1, {k10}}, {}, {}},
      {"9.99 apart below", at100, {100, 109.99f, 1, {k10}}, {0}, {0}},
      {"9.99 apart above", at100, {100, 90.01f, 1, {k10}}, {0}, {0}},
      {"overlap across only", at100, {105, 110, 1, {k10}}, {}, {}},
      {"A at scale 2, 14.99 apart", {100, 100, 2, {k10}}, {114.99f, 100, 1, {k10}}, {0}, {0}},
      {"A at scale 2, 15 apart", {100, 100, 2, {k10}}, {115, 100, 1, {k10}}, {}, {}},
      {"B at scale 2, 15 apart", at100, {85, 100, 2, {k10}}, {}, {}},
      {"B at scale 2, 14.99 apart", at100, {85.01f, 100, 2, {k10}}, {0}, {0}},
      // The offset of A's box stays 5 at scale 2: its right side is at 115.
      {"scale leaves offsets", {100, 100, 2, {{5, 0, 10, 10}}}, {120, 100, 1, {k10}}, {}, {}},
      {"scale leaves offsets, overlap",
       {100, 100, 2, {{5, 0, 10, 10}}},
       {119.99f, 100, 1, {k10}},
       {0},
       {0}},
      {"B's negative width ends B's boxes",
       at100,
       {100, 100, 1, {{50, 0, 10, 10}, {0, 0, -1, 10}, k10}},
       {},
       {}},
      {"A's next box scans B again",
       {100, 100, 1, {{-50, 0, 10, 10}, k10}},
       {100, 100, 1, {k10, {0, 0, -1, 10}}},
       {1},
       {0}},
      {"A's negative width is no end mark", {100, 100, 1, {{0, 0, -1, 10}}}, at100, {0}, {0}},
      {"both pairs overlap: the first only",
       {100, 100, 1, {k10, {2, 0, 10, 10}}},
       {100, 100, 1, {k10, {1, 0, 10, 10}}},
       {0},
       {0}},
      // Pairs (A0, B1) and (A1, B0) overlap: A's boxes are the outer loop.
      {"A's boxes outermost",
       {100, 100, 1, {k10, {30, 0, 10, 10}}},
       {100, 100, 1, {{30, 0, 10, 10}, k10}},
       {0},
       {1}},
      {"A without boxes", {100, 100, 1, {}}, at100, {}, {}},
      {"B without boxes", at100, {100, 100, 1, {}}, {}, {}},
      {"far off, 9.5 apart", {1e6f, 1e6f, 1, {k10}}, {1e6f + 9.5f, 1e6f, 1, {k10}}, {0}, {0}},
      {"far off, 10 apart", {1e6f, 1e6f, 1, {k10}}, {1e6f + 10, 1e6f, 1, {k10}}, {}, {}},
      {"NaN position", {kNaN, 100, 1, {k10}}, at100, {}, {}},
      {"NaN box width", at100, {100, 100, 1, {{0, 0, kNaN, 10}}}, {}, {}},
      {"NaN scale", {100, 100, kNaN, {k10}}, at100, {}, {}},
      {"both at infinity", {kInf, 100, 1, {k10}}, {kInf, 100, 1, {k10}}, {}, {}},
  };
  for (const auto& c : cases) {
    Bullet a, b;
    Place(a, c.a.x, c.a.y, c.a.boxes, c.a.scale);
    Place(b, c.b.x, c.b.y, c.b.boxes, c.b.scale);
    EXPECT_EQ(a.HitTest(&b), !c.hitA.empty()) << c.name;
    EXPECT_EQ(a.hitBoxIndices, c.hitA) << c.name;
    EXPECT_EQ(b.hitBoxIndices, c.hitB) << c.name;
  }
}

TEST(HitTest, EachHitAppendsToTheFramesBoxIndices) {
  Bullet a, b, c;
  Place(a, 100, 100, {{0, 0, 10, 10}, {0, 20, 10, 10}});
  Place(b, 100, 120, {{0, 0, 10, 10}});
  Place(c, 100, 100, {{0, 0, 10, 10}});
  EXPECT_TRUE(a.HitTest(&b));
  EXPECT_TRUE(a.HitTest(&c));
  EXPECT_EQ(a.hitBoxIndices, (std::vector<int32_t>{1, 0}));
  EXPECT_TRUE(a.HitTest(&b));
  EXPECT_EQ(a.hitBoxIndices, (std::vector<int32_t>{1, 0, 1}));
  EXPECT_EQ(b.hitBoxIndices, (std::vector<int32_t>{0, 0}));
}

// ---------------------------------------------------------------- line helpers

TEST(SegmentsCross, TouchingAndCollinearCount) {
  const float m = 1e6f;
  const struct {
    const char* name;
    P p1, p2, p3, p4;
    bool cross;
  } cases[] = {
      {"end on end", {0, 0}, {2, 0}, {2, 0}, {2, 5}, true},
      {"beyond the end", {0, 0}, {2, 0}, {3, -1}, {3, 1}, false},
      {"proper cross", {0, 0}, {2, 2}, {0, 2}, {2, 0}, true},
      {"end on the middle", {0, 0}, {2, 0}, {1, 0}, {1, 5}, true},
      {"end just off the middle", {0, 0}, {2, 0}, {1, 0.001f}, {1, 5}, false},
      {"parallel", {0, 0}, {2, 0}, {0, 1}, {2, 1}, false},
      {"collinear, overlapping", {0, 0}, {2, 0}, {1, 0}, {3, 0}, true},
      {"collinear, apart", {0, 0}, {1, 0}, {2, 0}, {3, 0}, true},
      {"a point on the segment", {1, 0}, {1, 0}, {0, 0}, {2, 0}, true},
      {"a point off the line", {1, 1}, {1, 1}, {0, 0}, {2, 0}, false},
      {"a point on the line, past the end", {5, 0}, {5, 0}, {0, 0}, {2, 0}, true},
      {"two points apart", {0, 0}, {0, 0}, {3, 4}, {3, 4}, true},
      {"far off, end on end", {m, -m}, {m + 2, -m}, {m + 2, -m}, {m + 2, -m + 5}, true},
      {"far off, beyond the end", {m, -m}, {m + 2, -m}, {m + 3, -m - 1}, {m + 3, -m + 1}, false},
      // The products overflow to infinities of the right signs.
      {"huge, crossing", {0, 0}, {2e20f, 0}, {1e20f, -1e20f}, {1e20f, 1e20f}, true},
      {"huge, parallel", {0, 0}, {2e20f, 0}, {0, 1e20f}, {2e20f, 1e20f}, false},
      {"NaN end", {kNaN, 0}, {2, 2}, {0, 2}, {2, 0}, false},
      {"NaN point on a segment", {kNaN, kNaN}, {kNaN, kNaN}, {0, 0}, {2, 0}, false},
      {"infinite end", {0, 0}, {2, 2}, {0, 2}, {kInf, 0}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SegmentsCross(c.p1, c.p2, c.p3, c.p4), c.cross) << c.name;
    EXPECT_EQ(SegmentsCross(c.p3, c.p4, c.p1, c.p2), c.cross) << c.name << " (swapped)";
  }
}

TEST(LineIntersection, MeetingPointOrNothingForParallelLines) {
  const struct {
    const char* name;
    P p1, p2, p3, p4;
    std::optional<P> at;
  } cases[] = {
      {"diagonals", {0, 0}, {2, 2}, {0, 2}, {2, 0}, P{1, 1}},
      {"box side lines", {3, -10}, {3, 10}, {-5, 2}, {5, 2}, P{3, 2}},
      {"beyond both segments", {0, 0}, {1, 0}, {5, -1}, {5, 1}, P{5, 0}},
      {"far off",
       {1e6f, 1e6f},
       {1e6f + 2, 1e6f + 2},
       {1e6f, 1e6f + 2},
       {1e6f + 2, 1e6f},
       P{1e6f + 1, 1e6f + 1}},
      {"parallel", {0, 0}, {2, 0}, {0, 1}, {2, 1}, std::nullopt},
      {"collinear", {0, 0}, {2, 0}, {3, 0}, {5, 0}, std::nullopt},
      {"determinant 5e-7", {0, 0}, {1, 0}, {0, 1}, {1, 1.0000005f}, std::nullopt},
      {"zero-length segment", {1, 1}, {1, 1}, {0, 2}, {2, 0}, std::nullopt},
      {"NaN", {kNaN, 0}, {2, 2}, {0, 2}, {2, 0}, std::nullopt},
      {"infinite", {0, 0}, {kInf, 2}, {0, 2}, {2, 0}, std::nullopt},
  };
  for (const auto& c : cases) {
    const std::optional<P> at = LineIntersection(c.p1, c.p2, c.p3, c.p4);
    ASSERT_EQ(at.has_value(), c.at.has_value()) << c.name;
    if (!at) continue;
    EXPECT_EQ(at->x, c.at->x) << c.name;
    EXPECT_EQ(at->y, c.at->y) << c.name;
  }
  // Nearly parallel lines still meet once the determinant reaches 1e-6.
  EXPECT_TRUE(LineIntersection({0, 0}, {1, 0}, {0, 1}, {1, 1.000002f}));
}

// ---------------------------------------------------------------- HitQuad

TEST(HitQuad, StripAgainstABox) {
  // The target's box spans 95..105 both ways; its corner circle has radius 5.
  const struct {
    const char* name;
    HitStrip q;
    bool touched;
  } cases[] = {
      {"small strip inside", Strip({100, 102}, {100, 98}, 2), true},
      {"small strip inside, other winding: its corners", Strip({100, 102}, {100, 98}, -2), true},
      {"wide strip over the box", Strip({100, 200}, {100, 0}, 10), true},
      {"wide strip over the box, other winding", Strip({100, 200}, {100, 0}, -10), false},
      {"edge through the box", Strip({110, 200}, {110, 0}, 10), true},
      {"edge along the box's side", Strip({115, 200}, {115, 0}, 10), true},
      {"edge 0.01 beyond the side", Strip({115.01f, 200}, {115.01f, 0}, 10), false},
      {"strip beside the box", Strip({120, 200}, {120, 0}, 10), false},
      {"tip short of the box", Strip({100, 200}, {100, 110}, 10), false},
      {"base past the box", Strip({100, 90}, {100, 0}, 10), false},
      {"45 degrees through the centre", Strip({0, 200}, {200, 0}, 1), true},
      {"45 degrees past the corner", Strip({12, 200}, {212, 0}, 1), false},
      {"45 degrees across the corner", Strip({11, 200}, {211, 0}, 1), true},
      {"45 degrees, wide over the box", Strip({0, 200}, {200, 0}, 30), true},
      {"45 degrees, wide, other winding", Strip({0, 200}, {200, 0}, -30), false},
      // Inside the box but outside its corner circle, no edge meeting a side.
      {"corner on the circle", {P{103, 104}, P{104, 104}, P{103, 104.5f}, P{104, 104.5f}}, false},
      {"corner in the circle", {P{103, 103.9f}, P{104, 104}, P{103, 104.5f}, P{104, 104.5f}}, true},
      // A strip of no length has edges of no length: a corner point meets a
      // side when it lies on the side's line, and the inside test takes the
      // angle to a zero edge, atan2 of signed zeros, which fails only for a
      // box centre up and to the left of both base corners.
      {"zero length, in the circle", {P{101, 101}, P{101, 101}, P{99, 99}, P{99, 99}}, true},
      {"zero length, below right", {P{150, 150}, P{150, 150}, P{152, 150}, P{152, 150}}, false},
      {"zero length, on a side's line", {P{105, 150}, P{105, 150}, P{107, 150}, P{107, 150}}, true},
      {"zero length, below left", {P{90, 150}, P{90, 150}, P{92, 150}, P{92, 150}}, true},
      {"NaN corner", {P{kNaN, 102}, P{98, 98}, P{102, 102}, P{102, 98}}, false},
      {"infinite corner", {P{0, 200}, P{kInf, 0}, P{102, 102}, P{102, 98}}, false},
  };
  for (const auto& c : cases) {
    Bullet t;
    Place(t, 100, 100, {{0, 0, 10, 10}});
    EXPECT_EQ(HitQuad(t, c.q), c.touched) << c.name;
    EXPECT_EQ(t.hitBoxIndices, c.touched ? std::vector<int32_t>{0} : std::vector<int32_t>{})
        << c.name;
  }
}

TEST(HitQuad, TheTargetsBoxesAtTheirOwnSize) {
  const HitStrip beside = Strip({116, 200}, {116, 0}, 10);  // left edge at x 106
  const struct {
    const char* name;
    float x, scale;
    Box box;
    bool touched;
  } cases[] = {
      {"scale is not applied", 100, 3, {0, 0, 10, 10}, false},
      {"offset reaches the strip", 100, 1, {5, 0, 10, 10}, true},
      {"NaN position", kNaN, 1, {0, 0, 10, 10}, false},
      {"NaN size", 100, 1, {0, 0, kNaN, 10}, false},
      {"infinite size reaches everything", -500, 1, {0, 0, kInf, kInf}, true},
  };
  for (const auto& c : cases) {
    Bullet t;
    Place(t, c.x, 100, {c.box}, c.scale);
    EXPECT_EQ(HitQuad(t, beside), c.touched) << c.name;
  }
}

TEST(HitQuad, RecordsEveryTouchedBoxInOrder) {
  Bullet t;
  // Boxes at (100, 100), (100, 50) and (130, 100); the strip covers x 90..140
  // from y 200 up to y 80.
  Place(t, 100, 100, {{0, 0, 10, 10}, {0, -50, 10, 10}, {30, 0, 10, 10}});
  t.AddHitIndex(7);
  EXPECT_TRUE(HitQuad(t, Strip({115, 200}, {115, 80}, 25)));
  EXPECT_EQ(t.hitBoxIndices, (std::vector<int32_t>{7, 0, 2}));

  Bullet bare;
  Place(bare, 100, 100, {});
  EXPECT_FALSE(HitQuad(bare, Strip({100, 200}, {100, 0}, 50)));
  EXPECT_TRUE(bare.hitBoxIndices.empty());
}

// ---------------------------------------------------------------- targets and marks

TEST(CollisionTarget, AliveShownAndNotTransparent) {
  const struct {
    bool isdead, tr;
    AnimationType anim;
    bool target;
  } cases[] = {
      {false, false, 5, true},
      {true, false, 5, false},
      {false, true, 5, false},
      {false, false, ANIM_NONE, false},
  };
  for (const auto& c : cases) {
    Bullet a;
    a.isdead = c.isdead;
    a.tr = c.tr;
    a.animType = c.anim;
    EXPECT_EQ(IsCollisionTarget(a), c.target) << c.isdead << c.tr << c.anim;
  }
}

TEST(MarkHit, MarksOneSideAndStartsTheFlashOnlyWhenNoneRuns) {
  for (const auto& [before, after] : {std::pair{0, 16}, std::pair{-2, 16}, std::pair{5, 5}}) {
    Bullet target, shot, laser;
    target.flashCount = before;
    MarkHit(target, shot);
    MarkHit(target, laser);
    EXPECT_TRUE(target.hit);
    EXPECT_EQ(target.flashCount, after) << before;
    EXPECT_EQ(target.hitters, (std::vector<Bullet*>{&shot, &laser}));
    EXPECT_EQ(target.GetBulletHit(1), &laser);
    // The attacker is marked by its own half.
    EXPECT_FALSE(shot.hit);
    EXPECT_EQ(shot.flashCount, 0);
    EXPECT_TRUE(shot.hitters.empty());
  }
}

// ---------------------------------------------------------------- a frame of hits

using CollisionFrameTest = ActorTest;

// Shots against enemies and a strip against the enemies, as the passes will
// run them, then the end of the frame. The hit lists keep their room across
// PostUpdate, so only the first frame may allocate.
TEST_F(CollisionFrameTest, HitsAllocateNothingOnceTheListsHaveGrown) {
#if QV_WATCH_ALLOCATIONS
  BuildActorPools();
  AnimationInfo anim = MakeAnim(0, 8, 8, 1, 1, true);
  anim.collisions = {{0, 0, 8, 8}, {0, 6, 8, 8}};
  AnimationSetting::Instance().Register(3610, anim);
  StoreBulletSetting(300, BulletSetting(1000000, 0, 0, 1, false, ""));
  Game& g = Game::Instance();
  std::vector<std::shared_ptr<Bullet>> shots, enemies;
  for (int i = 0; i < 8; ++i) {
    shots.push_back(SpawnBullet(*g.shotList, 1, 3610, 100, 100, 0, 0));
    enemies.push_back(SpawnBullet(*g.enemyList, 300, 3610, 100 + i, 100, 0, 0));
  }
  const HitStrip strip = Strip({100, 200}, {100, 0}, 20);
  auto frame = [&] {
    for (const auto& s : shots) {
      for (const auto& e : enemies) {
        if (!IsCollisionTarget(*e) || !s->HitTest(e.get())) continue;
        MarkHit(*e, *s);
        e->Damage(1);
        MarkHit(*s, *e);
      }
    }
    for (const auto& e : enemies) HitQuad(*e, strip);
    PostUpdateActorList(*g.shotList);
    PostUpdateActorList(*g.enemyList);
  };
  frame();
  StartWatchingAllocations();
  for (int i = 0; i < 4; ++i) frame();
  const Allocations made = StopWatchingAllocations();
  EXPECT_EQ(made.count, 0u);
  EXPECT_EQ(enemies[0]->typeSetting.life, 1000000 - 5 * 8);
#else
  GTEST_SKIP() << "allocations are not watched under AddressSanitizer";
#endif
}

}  // namespace
