// Parses arbitrary bytes as "config.dat": a block is taken exactly when 48
// bytes are there, and writing it back gives those 48 bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "core/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::optional<GameSettings> settings = ParseSettings(bytes);
  if (settings.has_value() != (size >= kGameSettingsBytes)) std::abort();
  if (!settings) return 0;
  if (SerializeSettings(*settings) != bytes.substr(0, kGameSettingsBytes)) std::abort();
  if (ScoreName(*settings).size() >= sizeof settings->name) std::abort();
  return 0;
}
