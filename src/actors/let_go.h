// Letting go of the actors made outside the pools: the player, the two
// player-select previews and the snow effect. Unlike a pooled actor, such an
// actor is freed once its last owner drops it, and a script that co-owns a
// player (`player`, `game.player`) decides when that is.
//
// Protocol: whoever lets one go calls LetGo first and then drops its
// reference; never the actor's destructor, so that what the game does never
// depends on when Lua collects a player.
#pragma once

class Bullet;
class Game;

// Ends the actor's lifespan, so that no plain handle reaches it any more and
// no script can link it to anything or anything to it again, then drops its
// own links (parent, children, hitters) and every link to it that the roofs,
// the pooled actors (listed or resting in their pools), the listed actors
// made outside the pools and the game's player keep. Neither runs a script
// nor resets or spawns anything.
void LetGo(Game& game, Bullet& gone);
