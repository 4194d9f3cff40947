// The sound-effect slots (Game::sounds) the program plays by itself; the
// scripts register their files and know the slots by the same names.
#pragma once

#include <cstdint>

inline constexpr int32_t SOUND_SHOT = 0;        // the player's centre volley
inline constexpr int32_t SOUND_ITEM = 1;        // items taken; decide on the screens
inline constexpr int32_t SOUND_DEAD1 = 2;       // the player's death, explosions
inline constexpr int32_t SOUND_CURSOR = 3;      // cursor moves and leaving a screen
inline constexpr int32_t SOUND_DAMAGE = 4;      // the player hit
inline constexpr int32_t SOUND_DECIDE = 5;      // a secret found
inline constexpr int32_t SOUND_BOMB = 6;        // a bomb fired
inline constexpr int32_t SOUND_OPTION = 7;      // the option mode changed
inline constexpr int32_t SOUND_EXTEND = 8;      // an extra life
inline constexpr int32_t SOUND_BOMBRDY = 9;     // a bomb ready again
inline constexpr int32_t SOUND_LSRNOISE = 10;   // the bomb's loop
inline constexpr int32_t SOUND_LSRNOISE2 = 11;  // the option lasers' loop
inline constexpr int32_t SOUND_HIT = 13;        // a shot hitting, at most every 4 frames
inline constexpr int32_t SOUND_ACV = 16;        // the unlock notice
