// A content pack's files as the lint reads them: the entries of the ZIP
// archive and its PNG images decoded.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace packlint {

// Every entry of a ZIP file, in archive order; none when it cannot be read.
struct PackEntry {
  std::string name;
  std::string data;
};
std::vector<PackEntry> ReadPack(const std::string& path);

// A decoded RGBA image (SDL surface converted to ABGR8888 byte order RGBA).
struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  uint8_t Alpha(int x, int y) const { return rgba[(static_cast<size_t>(y) * width + x) * 4 + 3]; }
  bool AnyOpaque(int x, int y, int w, int h) const;
};
std::optional<Picture> DecodePng(const std::string& bytes);

}  // namespace packlint
