/*
 * Loads every readable entry of a ZIP pack into memory with libzip, and decodes PNG bytes through
 * SDL_image into a tightly packed RGBA Picture whose alpha AnyOpaque scans over a rectangle.
 */
#include "pack_files.h"

#include <SDL_image.h>
#include <zip.h>

#include <cstring>

namespace packlint {

// An entry whose stat, open or full-length read fails is skipped silently, so the result can hold
// fewer entries than the archive.
std::vector<PackEntry> ReadPack(const std::string& path) {
  std::vector<PackEntry> out;
  int err = 0;
  zip_t* za = zip_open(path.c_str(), ZIP_RDONLY, &err);
  if (!za) return out;
  const zip_int64_t n = zip_get_num_entries(za, 0);
  for (zip_int64_t i = 0; i < n; ++i) {
    zip_stat_t st;
    if (zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st) != 0) continue;
    zip_file_t* f = zip_fopen_index(za, static_cast<zip_uint64_t>(i), 0);
    if (!f) continue;
    std::string data(st.size, '\0');
    const zip_int64_t got = zip_fread(f, data.data(), st.size);
    zip_fclose(f);
    if (got == static_cast<zip_int64_t>(st.size)) out.push_back({st.name, std::move(data)});
  }
  zip_close(za);
  return out;
}

// Only the overlap of the rectangle with the picture is checked; a zero or negative w or h gives
// false.
bool Picture::AnyOpaque(int x, int y, int w, int h) const {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i)
      if (i >= 0 && j >= 0 && i < width && j < height && Alpha(i, j)) return true;
  return false;
}

std::optional<Picture> DecodePng(const std::string& bytes) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* s = rw ? IMG_LoadTyped_RW(rw, 1, "PNG") : nullptr;
  if (!s) return std::nullopt;
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(s);
  if (!c) return std::nullopt;
  Picture p;
  p.width = c->w;
  p.height = c->h;
  p.rgba.resize(static_cast<size_t>(c->w) * c->h * 4);
  // Rows are copied one at a time because the surface pitch may exceed w*4; for width 10, each row
  // copies 40 bytes and skips any padding.
  for (int y = 0; y < c->h; ++y)
    std::memcpy(&p.rgba[static_cast<size_t>(y) * c->w * 4],
                static_cast<uint8_t*>(c->pixels) + y * c->pitch, static_cast<size_t>(c->w) * 4);
  SDL_FreeSurface(c);
  return p;
}

}  // namespace packlint
