// The player's settings: one fixed 48-byte little-endian block, the same in
// memory and in "config.dat" (read and written by Game::LoadConfig and
// Game::SaveConfig in settings.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct GameSettings {
  int32_t mild = 0;        // 0 NORMAL, 1 MILD
  int32_t volumeSE = 50;   // 0..100
  int32_t volumeBGM = 50;  // 0..100
  int32_t wait = 0;        // 1: crowded frames skip work
  int32_t vsync = 1;
  int32_t effect = 0;
  int32_t showFps = 0;
  int32_t extra = 0;  // 1 once the extra stage is unlocked
  char name[16] = {'A', 'A', 'A'};  // NUL-terminated score name
};
inline constexpr size_t kGameSettingsBytes = 48;
static_assert(sizeof(GameSettings) == kGameSettingsBytes);

// The score name: the bytes of `name` up to its NUL, at most 15 of them (a
// name without a NUL gives its first 15 bytes).
std::string ScoreName(const GameSettings& settings);
