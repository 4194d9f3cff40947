// The player's settings: one fixed 48-byte little-endian block, the same in
// memory and in "config.dat" (Game::LoadConfig and Game::SaveConfig read and
// write that file through LoadSettingsFile and SaveSettingsFile).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct GameSettings {
  int32_t mild = 0;        // 0 NORMAL, 1 MILD
  int32_t volumeSE = 50;   // 0..100
  int32_t volumeBGM = 50;  // 0..100
  int32_t wait = 0;        // 1: crowded frames skip work
  int32_t vsync = 1;
  int32_t effect = 0;
  int32_t showFps = 0;
  int32_t extra = 0;                // 1 once the extra stage is unlocked
  char name[16] = {'A', 'A', 'A'};  // NUL-terminated score name
};
inline constexpr size_t kGameSettingsBytes = 48;
static_assert(sizeof(GameSettings) == kGameSettingsBytes);

// The score name: the bytes of `name` up to its NUL, at most 15 of them (a
// name without a NUL gives its first 15 bytes).
std::string ScoreName(const GameSettings& settings);

// The settings in the first 48 bytes of a "config.dat"; nothing when fewer
// bytes are given. Values are taken as stored, without range checks.
std::optional<GameSettings> ParseSettings(std::string_view bytes);
// The 48 bytes of "config.dat" for `settings`.
std::string SerializeSettings(const GameSettings& settings);

// The settings stored in the file at `path`; nothing when it is missing,
// cannot be read (reported on standard output) or is shorter than a block.
std::optional<GameSettings> LoadSettingsFile(const std::string& path);
// Replaces the file at `path` with the block; false (reported on standard
// output) when it cannot be written, the old file then left whole.
bool SaveSettingsFile(const std::string& path, const GameSettings& settings);
