#include "core/settings.h"

#include <cstring>

#include "core/game.h"
#include "core/records.h"

namespace {

constexpr const char* kConfigFile = "config.dat";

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
  SettingsFields(size, settings);
  return size.bytes;
}
static_assert(ConfigBytes() == kGameSettingsBytes);

}  // namespace

std::string ScoreName(const GameSettings& settings) {
  return std::string(settings.name, strnlen(settings.name, sizeof settings.name - 1));
}

void Game::LoadConfig() {
  const std::vector<uint8_t> bytes = records::ReadFile(kConfigFile, kGameSettingsBytes);
  records::Reader in(bytes);
  GameSettings loaded;
  SettingsFields(in, loaded);
  if (in.ok()) settings = loaded;
}

void Game::SaveConfig() {
  records::Writer out;
  SettingsFields(out, settings);
  records::WriteFile(kConfigFile, out.bytes());
}

std::string Game::GetPlayerName() const { return ScoreName(settings); }
