// What the collision passes share besides the box-against-box test
// (Bullet::HitTest): which actors can be hit, the mark a collision leaves on
// an actor, and the test of a laser's strip against an actor's hit boxes with
// its two line helpers.
//
// A hit box is {x, y, w, h}: the offset of the box centre from the actor's
// position and the box's full width and height. The strip test uses the boxes
// at their own size (the actor's `scale` plays no part, unlike in HitTest).
//
// Everything here computes in single precision. Scripts can hand the actors
// NaN and infinite values: a NaN anywhere, or an infinite position, touches
// nothing (as in HitTest, whose comparisons all fail on them); an infinite box
// size reaches everything.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "selene/Selene.h"

class Bullet;

// Frames of damage flash a hit starts.
inline constexpr int32_t kHitFlashFrames = 16;

// Whether the passes may test the actor: alive, not transparent to hits
// (`tr`) and with an animation (an actor without one has no boxes to hit).
bool IsCollisionTarget(const Bullet& a);

// One half of the mark of a collision: `marked` is hit this frame, starts its
// damage flash unless one is running, and takes `by` into its hitters. A pass
// marks the target, deals its damage, then marks the attacker with the target.
// The marks stay until the actor's PostUpdate; they allocate nothing once the
// actor's hit lists have grown to a frame's worth.
void MarkHit(Bullet& marked, Bullet& by);

// A laser's strip: q[0]-q[1] and q[3]-q[2] are its two long edges, q[0] and
// q[2] its base. Seen on screen (y downwards) from q[0] towards q[1], the
// strip lies to the right of the q[0]-q[1] edge; a box wholly inside a strip
// of the other winding is not found.
using HitStrip = std::array<Selene::Point2DF, 4>;

// Tests the strip against every hit box of `target`, in order, appending the
// index of each touched box to its hitBoxIndices; true when any was touched.
// A box is touched when a strip corner lies strictly inside the circle of
// half its smaller side around its centre, when a long edge meets one of its
// sides (touching counts), or when its centre lies inside the strip.
bool HitQuad(Bullet& target, const HitStrip& q);

// Whether segment p1-p2 and segment p3-p4 meet. Touching end points count,
// and so do collinear segments (even apart), and a zero-length segment lying
// on the line of the other.
bool SegmentsCross(Selene::Point2DF p1, Selene::Point2DF p2, Selene::Point2DF p3,
                   Selene::Point2DF p4);

// The point where line p1-p2 meets line p3-p4; nothing when the lines are
// parallel (or nearly: the determinant below 1e-6 in size).
std::optional<Selene::Point2DF> LineIntersection(Selene::Point2DF p1, Selene::Point2DF p2,
                                                 Selene::Point2DF p3, Selene::Point2DF p4);
