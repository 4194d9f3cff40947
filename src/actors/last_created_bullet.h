// The actor most recently created by a spawning function of the script API,
// which `_bullet` hands to the scripts. Empty at start and never cleared; it
// does not own the actor, which may since have died and been reused (pooled
// actors live until the program ends, so the pointer stays valid).
#pragma once

class Bullet;

inline Bullet* LastCreatedBullet = nullptr;
