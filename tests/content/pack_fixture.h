// Reads the built content pack (QV_BIN_DIR/stg0.spb) for the content tests:
// entries by name, PNG decoding and Ogg Vorbis decoding.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace content_test {

std::string BinDir();
std::string SourceDir();
std::string PackPath();

// Every entry of a ZIP file, in archive order.
struct PackEntry {
  std::string name;
  std::string data;
};
std::vector<PackEntry> ReadPack(const std::string& path);

// The entries of the built pack, read once.
const std::vector<PackEntry>& Pack();
const std::string* Find(const std::string& name);

// A decoded RGBA image (SDL surface converted to ABGR8888 byte order RGBA).
struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  uint8_t Alpha(int x, int y) const { return rgba[(static_cast<size_t>(y) * width + x) * 4 + 3]; }
  bool AnyOpaque(int x, int y, int w, int h) const;
};
std::optional<Picture> DecodePng(const std::string& bytes);

// Decodes a whole Ogg Vorbis stream to mono float samples; empty on error.
std::vector<float> DecodeOgg(const std::string& bytes, int* rate);

}  // namespace content_test
