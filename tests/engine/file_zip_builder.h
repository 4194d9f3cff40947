// Builds small ZIP packs for the file tests, and a scratch directory that
// holds them on disk.
#pragma once

#include <zip.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace filetest {

struct ZipEntry {
  std::string name;
  std::string_view data;  // ignored for directories; must outlive WriteZip
  bool directory = false;
  zip_int32_t method = ZIP_CM_DEFAULT;  // ZIP_CM_STORE: no compression
  zip_uint32_t level = 0;               // 0: the method's default
};

// Writes the archive to `path` through libzip, the way packing tools do.
inline bool WriteZip(const std::filesystem::path& path, const std::vector<ZipEntry>& entries) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (archive == nullptr) return false;
  for (const ZipEntry& e : entries) {
    if (e.directory) {
      if (zip_dir_add(archive, e.name.c_str(), ZIP_FL_ENC_UTF_8) < 0) return false;
      continue;
    }
    zip_source_t* source = zip_source_buffer(archive, e.data.data(), e.data.size(), 0);
    const zip_int64_t index =
        source != nullptr ? zip_file_add(archive, e.name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) return false;
    if (zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), e.method, e.level) !=
        0) {
      return false;
    }
  }
  return zip_close(archive) == 0;
}

inline std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

}  // namespace filetest
