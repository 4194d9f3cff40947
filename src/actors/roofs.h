// The roofs' hit test and clean-up: Game holds the roofs, the actors give
// them their positions.
#pragma once

class Bullet;
class Game;

// Whether the actor's first hit box overlaps a roof of a live owner, with
// strict inequalities (touching edges do not count). False for null and for
// an actor whose animation has no hit box.
bool IsInRoof(const Game& game, const Bullet* actor);
// Erases the roofs whose owner is dead.
void RemoveDeadRoofs(Game& game);
