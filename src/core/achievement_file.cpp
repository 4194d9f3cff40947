/*
 * Binds the acv.dat tag to the tagged gzip routines and converts between achievement states and
 * their little-endian four-byte content. Only encoding and writing use the tag; decoding passes
 * none.
 */
#include "core/achievement_file.h"

namespace {

constexpr std::string_view kTag = "S0A_";
constexpr size_t kStateBytes = 4;

void AppendUint32(std::string& out, uint32_t v) {
  // Byte i holds bits 8i to 8i+7, so 0x01020304 is appended as 04 03 02 01.
  for (size_t i = 0; i < kStateBytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

}  // namespace

AcvContent DecodeAcvFile(std::string_view file, size_t limit) {
  return DecodeTaggedGzip(file, limit);
}

std::optional<std::string> EncodeAcvFile(std::string_view content) {
  return EncodeTaggedGzip(kTag, content);
}

bool WriteAcvFile(const std::string& path, std::string_view content) {
  return WriteTaggedGzipFile(path, kTag, content);
}

std::vector<int32_t> ParseAcvStates(std::string_view content, size_t count) {
  std::vector<int32_t> states(count, 0);
  for (size_t i = 0; i < count; ++i) {
    uint32_t value = 0;
    for (size_t b = 0; b < kStateBytes; ++b) {
      const size_t at = i * kStateBytes + b;
      if (at < content.size())
        value |= static_cast<uint32_t>(static_cast<uint8_t>(content[at])) << (8 * b);
    }
    // Reinterprets the unsigned bits, so the bytes FF FF FF FF read back as -1.
    states[i] = static_cast<int32_t>(value);
  }
  return states;
}

std::string SerializeAcvStates(const std::vector<int32_t>& states) {
  std::string content;
  content.reserve(states.size() * kStateBytes);
  for (const int32_t state : states) AppendUint32(content, static_cast<uint32_t>(state));
  return content;
}
