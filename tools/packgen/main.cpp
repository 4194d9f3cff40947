// packgen: builds the content pack "stg0.spb" (a ZIP archive) from the
// sources under content/.
//
//   packgen CONTENT_DIR MISAKI_TTF OUTPUT
//
// The archive is reproducible: entries in a fixed order with a fixed time,
// and every generator is deterministic.
#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "art.h"
#include "audio.h"
#include "fmf_grid.h"
#include "font.h"
#include "sjis.h"

namespace {

using packgen::Image;

struct Entry {
  std::string name;
  std::vector<uint8_t> data;
  bool compress;
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// The files of `dir` with extension `ext`, in name order; none when the
// folder does not exist.
std::vector<std::filesystem::path> FilesIn(const std::string& dir, const std::string& ext) {
  std::vector<std::filesystem::path> files;
  if (!std::filesystem::is_directory(dir)) return files;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.is_regular_file() && e.path().extension() == ext) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

// Script chunk `name`: scripts/NAME.lua, then every scripts/NAME/*.lua in
// name order, each opened by a comment naming its source and run in a block
// of its own ("do" before its first line, "end" after its last), so that a
// file's top-level locals stay its own and never stand in for a name another
// file means to take from the shared globals.
std::string JoinChunk(const std::string& content, const std::string& name) {
  std::string text = ReadFile(content + "/scripts/" + name + ".lua");
  for (const auto& part : FilesIn(content + "/scripts/" + name, ".lua")) {
    if (!text.empty() && text.back() != '\n') text += '\n';
    std::string file = ReadFile(part.string());
    if (!file.empty() && file.back() != '\n') file += '\n';
    text += "\n-- " + name + "/" + part.filename().string() + "\ndo " + file + "end\n";
  }
  return text;
}

void WriteZip(const std::string& path, const std::vector<Entry>& entries) {
  // DOS times in the archive come from local time; pin the zone.
  setenv("TZ", "UTC0", 1);
  tzset();
  const time_t fixedTime = 1262304000;  // 2010-01-01 00:00 UTC
  std::remove(path.c_str());
  int err = 0;
  zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (!za) throw std::runtime_error("cannot create " + path);
  for (const Entry& e : entries) {
    zip_source_t* src = zip_source_buffer(za, e.data.data(), e.data.size(), 0);
    const zip_int64_t idx = src ? zip_file_add(za, e.name.c_str(), src, ZIP_FL_ENC_UTF_8) : -1;
    if (idx < 0) {
      zip_source_free(src);
      zip_discard(za);
      throw std::runtime_error("cannot add " + e.name);
    }
    zip_set_file_compression(za, static_cast<zip_uint64_t>(idx),
                             e.compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 9);
    zip_file_set_mtime(za, static_cast<zip_uint64_t>(idx), fixedTime, 0);
  }
  if (zip_close(za) != 0) {
    std::string msg = zip_strerror(za);
    zip_discard(za);
    throw std::runtime_error("cannot write " + path + ": " + msg);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: packgen CONTENT_DIR MISAKI_TTF OUTPUT\n";
    return 2;
  }
  const std::string content = argv[1], misaki = argv[2], output = argv[3];
  try {
    // Music takes longest; it is encoded while the rest is drawn.
    auto music = std::async(std::launch::async,
                            [&] { return packgen::BuildMusic(content + "/music/songs.txt"); });

    std::vector<Entry> entries;
    for (int i = 0; i < 5; ++i) {
      const std::string name = "motion_bin_0" + std::to_string(i);
      entries.push_back(
          {name + ".lua", Bytes(packgen::Utf8ToSjis(JoinChunk(content, name), name)), true});
    }
    // Stage event files and maps at the root, where the stage reads them.
    for (const auto& path : FilesIn(content + "/stages", ".csv")) {
      const std::string name = path.filename().string();
      entries.push_back({name, Bytes(packgen::Utf8ToSjis(ReadFile(path.string()), name)), true});
    }
    for (const auto& path : FilesIn(content + "/maps", ".txt")) {
      std::string error;
      const std::optional<std::string> fmf = FmfFromGrid(ReadFile(path.string()), &error);
      if (!fmf) throw std::runtime_error(path.string() + ": " + error);
      entries.push_back({path.stem().string() + ".fmf", Bytes(*fmf), false});
    }

    std::vector<packgen::Texture> art = packgen::BuildArt();
    packgen::FontSheets fonts = packgen::BuildFontSheets(content + "/font/ascii6x8.txt", misaki);
    const std::pair<const char*, const Image*> fontFiles[] = {{"img/fonta.png", &fonts.single6},
                                                              {"img/font6.png", &fonts.sjis6},
                                                              {"img/font8.png", &fonts.sjis8},
                                                              {"img/font4.png", &fonts.small4}};
    // Slots 0..2, the fonts (3..6), then the rest of the art in its order.
    for (size_t i = 0; i < art.size(); ++i) {
      if (i == 3)
        for (const auto& [name, img] : fontFiles)
          entries.push_back({name, img->EncodePng(), false});
      entries.push_back({art[i].name, art[i].image.EncodePng(), false});
    }
    for (packgen::SoundFile& s : packgen::BuildSoundEffects())
      entries.push_back({"snd/" + s.name, std::move(s.bytes), true});
    for (packgen::SoundFile& s : music.get())
      entries.push_back({"snd/" + s.name, std::move(s.bytes), false});

    WriteZip(output, entries);
  } catch (const std::exception& e) {
    std::cerr << "packgen: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
