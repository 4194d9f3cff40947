// What a death pays: the spawning operations that deaths and scripts share
// (explosions, point items, score texts, the vanish effect of an erased
// bullet) and the scoring steps of Bullet::Dead.
//
// Scores are 64-bit: every amount is the product of two 32-bit values formed
// in 64 bits and added through Player::AddScoreCapped. Random draws come from
// the game generator in the order given for each operation; none of these
// operations touches the script API's last created actor.
#pragma once

#include <cstdint>

class Bullet;

// Restarts the explosion sound and spawns one large flash and 4 to 7 sparks
// into the effect list: 1 + 2 x sparks draws.
void Explode(float x, float y);
// n point items (plain actors of the point item type) fanned within 30
// degrees of straight up; two draws each. Nothing for n <= 0.
void PutItems(float x, float y, int32_t n);
// n small point items in every direction; two draws each. Items from a bomb
// kill (`fromBomb`) have the bomb's graphic and flag 1. Nothing for n <= 0.
void PutSmallItems(float x, float y, int32_t n, bool fromBomb);
// A rising "+value" text, "+value*mult" when mult is above 1.
void CreateScoreText(float x, float y, int32_t value, int32_t mult);
// The effect of an erased enemy bullet: a flash coloured by the bullet's
// colour block, moving on at two thirds of its speed, with `flag`; unlocks
// the bullet-sweeper achievement.
void SpawnVanishEffect(const Bullet& b, int32_t flag);

// The pay of a death by collision (`hit` set), by the actor's kind: an enemy
// kill, an enemy bullet erased, an item collected; nothing for anything else.
void PayForDeath(Bullet& actor);
// Shows the bomb-ready effect when the player's bomb gauge has gone from 0
// (`bombBefore`) to above 0.
void AnnounceBombReady(int32_t bombBefore);

// The small items of an enemy killed at age `frame` with `sitem` from its
// type: 32 / (frame / sitem + 2), or 36 / (frame / 2 / sitem + 2) in option
// mode 1 unless the kill came from a bomb. 0 when a divisor is 0.
int32_t SmallItemCount(int32_t frame, int32_t sitem, int32_t optionMode, bool bombKill);
// The 500-point bonus doubled for each secret item found, from 500 for the
// first (or fewer) to 32768000 for the 17th and later.
int64_t SecretBonus(int32_t secret);
