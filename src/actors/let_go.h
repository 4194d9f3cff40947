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

// Ends the actor's lifespan, so that no script reaches it any more and no
// script can link anything to it again, then drops every link to it that the
// roofs, the listed actors and the game's player keep.
void LetGo(Game& game, Bullet& gone);
// Drops the links `holder` keeps to `gone`: as parent, child and hitter. For
// holders LetGo does not know, such as the other player-select preview.
void DropLinks(Bullet& holder, const Bullet& gone);
