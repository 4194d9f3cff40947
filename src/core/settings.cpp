/*
 * Reads and writes the player's settings as one fixed byte block. The same field list drives the
 * reader, the writer and a compile-time byte count, and a static_assert holds that count to
 * kGameSettingsBytes. Loading reads the whole file under a size cap and parses it; saving
 * serializes the block and replaces the file.
 */
#include "core/settings.h"

#include <cstring>

#include "core/records.h"
#include "platform/files.h"

namespace {

// Room for a block and anything a longer file carries after it; a larger
// file is not a settings file.
constexpr size_t kMaxConfigFileBytes = 4096;

// "config.dat": the fields of GameSettings in file order.
template <class Io, class Settings>
constexpr void SettingsFields(Io& io, Settings& s) {
  io.Int32(s.mild);
  io.Int32(s.volumeSE);
  io.Int32(s.volumeBGM);
  io.Int32(s.wait);
  io.Int32(s.vsync);
  io.Int32(s.effect);
  io.Int32(s.showFps);
  io.Int32(s.extra);
  io.Chars(s.name);
}

constexpr size_t ConfigBytes() {
  records::Size size;
  const GameSettings settings;
  // records::Size only counts bytes, so this runs at compile time over a default GameSettings.
  SettingsFields(size, settings);
  return size.bytes;
}
static_assert(ConfigBytes() == kGameSettingsBytes);

}  // namespace

std::string ScoreName(const GameSettings& settings) {
  // The cap of 15 bytes keeps the name inside the array even without a NUL. "ABC" followed by a
  // NUL gives 3 bytes, and 16 non-NUL bytes give the first 15.
  return std::string(settings.name, strnlen(settings.name, sizeof settings.name - 1));
}

std::optional<GameSettings> ParseSettings(std::string_view bytes) {
  records::Reader in(bytes);
  GameSettings settings;
  SettingsFields(in, settings);
  // The reader fails when the bytes run out before the last field; bytes past the block are never
  // read.
  if (!in.ok()) return std::nullopt;
  return settings;
}

std::string SerializeSettings(const GameSettings& settings) {
  records::Writer out;
  SettingsFields(out, settings);
  return out.bytes();
}

std::optional<GameSettings> LoadSettingsFile(const std::string& path) {
  const std::optional<std::string> bytes = platform::ReadRegularFile(path, kMaxConfigFileBytes);
  if (!bytes) return std::nullopt;
  return ParseSettings(*bytes);
}

bool SaveSettingsFile(const std::string& path, const GameSettings& settings) {
  return platform::WriteFileAtomically(path, SerializeSettings(settings));
}
