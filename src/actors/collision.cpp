/*
 * Implements the shared collision helpers in single precision. HitQuad rejects a strip with any
 * non-finite corner, then tests each of the target's boxes in order through StripTouchesBox,
 * recording the index of each box touched. StripTouchesBox tries, in turn, a strip corner inside
 * the box's inner circle, a long edge meeting a box side, and the box centre lying within a right
 * angle of both long edges. SegmentsCross and LineIntersection reject non-finite points before any
 * arithmetic, and SegmentsMeet does the shared side tests.
 */
#include "actors/collision.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "actors/bullet.h"

using Selene::Point2DF;

namespace {

// Right angle in single precision: the inside test's limit.
constexpr float kRightAngle = 1.5707964f;

Point2DF Minus(Point2DF a, Point2DF b) { return {a.x - b.x, a.y - b.y}; }

// The z part of the 2D cross product; its sign tells on which side of u the vector w lies, and
// zero means collinear.
float Cross(Point2DF u, Point2DF w) { return u.x * w.y - u.y * w.x; }

bool Finite(Point2DF p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// SegmentsCross without the check of its inputs. A product that overflows or
// meets 0 x infinity (NaN) is not "same side", so such a pair counts.
bool SegmentsMeet(Point2DF p1, Point2DF p2, Point2DF p3, Point2DF p4) {
  const Point2DF d = Minus(p4, p3);
  // Both ends of p1-p2 strictly on the same side of line p3-p4 means no meeting; a zero product,
  // an end on the line, counts as meeting.
  if (Cross(d, Minus(p1, p3)) * Cross(d, Minus(p2, p3)) > 0.0f) return false;
  const Point2DF e = Minus(p2, p1);
  return !(Cross(e, Minus(p3, p1)) * Cross(e, Minus(p4, p1)) > 0.0f);
}

// The signed angle from edge `e` to `v` lies within [0, a right angle].
bool WithinRightAngle(Point2DF e, Point2DF v) {
  // The atan2 of the cross and dot products is the signed angle; for e = (1, 0) and v = (0, 1) it
  // is a right angle exactly, which counts as within.
  const float t = std::atan2(v.y * e.x - v.x * e.y, v.y * e.y + e.x * v.x);
  return t >= 0.0f && t <= kRightAngle;
}

bool StripTouchesBox(const HitStrip& q, Point2DF c, float w, float h) {
  // For a 10 by 20 box, r is 5: a strip corner must lie less than 5 from the centre.
  const float r = std::min(w, h) / 2.0f;
  for (const Point2DF& p : q) {
    const float dx = p.x - c.x;
    const float dy = p.y - c.y;
    if (dx * dx + dy * dy < r * r) return true;
  }
  const float hw = w / 2.0f;
  const float hh = h / 2.0f;
  const Point2DF topLeft{c.x - hw, c.y - hh};
  const Point2DF bottomLeft{c.x - hw, c.y + hh};
  const Point2DF topRight{c.x + hw, c.y - hh};
  const Point2DF bottomRight{c.x + hw, c.y + hh};
  // Only the two long edges are tested against the box sides; the base q[0]-q[2] and the far end
  // q[1]-q[3] are not.
  for (const auto& [a, b] : {std::pair{q[0], q[1]}, std::pair{q[2], q[3]}}) {
    if (SegmentsMeet(a, b, topLeft, bottomLeft) || SegmentsMeet(a, b, topRight, bottomRight) ||
        SegmentsMeet(a, b, topLeft, topRight) || SegmentsMeet(a, b, bottomLeft, bottomRight)) {
      return true;
    }
  }
  return WithinRightAngle(Minus(q[1], q[0]), Minus(c, q[0])) &&
         WithinRightAngle(Minus(q[2], q[3]), Minus(c, q[3]));
}

}  // namespace

bool IsCollisionTarget(const Bullet& a) { return !a.isdead && !a.GetTr(); }

void MarkHit(Bullet& marked, Bullet& by) {
  marked.hit = true;
  if (marked.flashCount <= 0) marked.flashCount = kHitFlashFrames;
  marked.hitters.push_back(&by);
}

bool HitQuad(Bullet& target, const HitStrip& q) {
  if (!std::all_of(q.begin(), q.end(), Finite)) return false;
  bool touched = false;
  const auto& boxes = target.animInfo.collisions;
  for (size_t k = 0; k < boxes.size(); ++k) {
    const Selene::RectF& box = boxes[k];
    const Point2DF c{target.x + box.x, target.y + box.y};
    // An infinite size passes this check and reaches everything; a NaN size or non-finite centre
    // skips the box.
    if (!Finite(c) || std::isnan(box.w) || std::isnan(box.h)) continue;
    if (StripTouchesBox(q, c, box.w, box.h)) {
      target.AddHitIndex(static_cast<int32_t>(k));
      touched = true;
    }
  }
  return touched;
}

bool SegmentsCross(Point2DF p1, Point2DF p2, Point2DF p3, Point2DF p4) {
  if (!(Finite(p1) && Finite(p2) && Finite(p3) && Finite(p4))) return false;
  return SegmentsMeet(p1, p2, p3, p4);
}

std::optional<Point2DF> LineIntersection(Point2DF p1, Point2DF p2, Point2DF p3, Point2DF p4) {
  if (!(Finite(p1) && Finite(p2) && Finite(p3) && Finite(p4))) return std::nullopt;
  const Point2DF e = Minus(p2, p1);
  const Point2DF d = Minus(p4, p3);
  const float den = e.x * d.y - e.y * d.x;
  // Written as a negated comparison so that a NaN determinant also gives nothing; e = (1, 1) and d
  // = (2, 2) give 0 here.
  if (!(std::fabs(den) >= 1e-6f)) return std::nullopt;
  const float m = p1.y * e.x - p1.x * e.y;
  const float o = p3.y * d.x - p3.x * d.y;
  // Worked example: (0,0)-(2,2) against (0,2)-(2,0) gives den -8, m 0, o 4, and the point (1, 1).
  return Point2DF{(d.x * m - e.x * o) / den, (d.y * m - e.y * o) / den};
}
