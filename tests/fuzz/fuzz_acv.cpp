// Decodes arbitrary bytes as "acv.dat": the content never passes the limit, a
// sound file's content encodes and decodes back unchanged, and the states
// parsed from a full content write back to it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/achievement_file.h"

namespace {

constexpr size_t kStates = 55;
constexpr size_t kContentBytes = kStates * 4;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const AcvContent decoded =
      DecodeAcvFile(std::string_view(reinterpret_cast<const char*>(data), size), kContentBytes);
  if (decoded.content.size() > kContentBytes) std::abort();
  if (decoded.damage.empty()) {
    const std::optional<std::string> encoded = EncodeAcvFile(decoded.content);
    if (!encoded) std::abort();
    const AcvContent again = DecodeAcvFile(*encoded, kContentBytes);
    if (!again.damage.empty() || again.content != decoded.content) std::abort();
  }
  const std::vector<int32_t> states = ParseAcvStates(decoded.content, kStates);
  if (states.size() != kStates) std::abort();
  if (decoded.content.size() == kContentBytes && SerializeAcvStates(states) != decoded.content) {
    std::abort();
  }
  return 0;
}
