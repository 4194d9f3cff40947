// packgen: builds the content pack "stg0.spb" (a ZIP archive) from the
// sources under content/.
//
//   packgen CONTENT_DIR MISAKI_TTF OUTPUT
//
// The archive is reproducible: entries in a fixed order with a fixed time,
// and every generator is deterministic. Beside it, OUTPUT.lines maps the
// lines of its joined script chunks to their files (chunk_lines.h). A script
// file that does not load as Lua stops the build before anything is made,
// each told as "FILE:LINE: message" on standard error.
//
// A build that fails, for whatever reason, leaves neither OUTPUT nor
// OUTPUT.lines: those of an earlier build are removed before it starts, and
// what it wrote is removed when it fails, so that the program never starts
// on an old pack after a failed build.
#include <zip.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "art.h"
#include "audio.h"
#include "fmf_grid.h"
#include "font.h"
#include "script_chunks.h"
#include "sjis.h"
#include "source_files.h"

namespace {

using packgen::FilesIn;
using packgen::Image;
using packgen::ReadFile;

struct Entry {
  std::string name;
  std::vector<uint8_t> data;
  bool compress;
};

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// The name the sources are shown under: the content folder's own name
// ("content"), so that messages read the same wherever the tree lies.
std::string ShownName(const std::string& content) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::weakly_canonical(fs::absolute(content));
  return dir.filename().empty() ? dir.parent_path().filename().string() : dir.filename().string();
}

void WriteZip(const std::string& path, const std::vector<Entry>& entries) {
  // DOS times in the archive come from local time; pin the zone.
  setenv("TZ", "UTC0", 1);
  tzset();
  const time_t fixedTime = 1262304000;  // 2010-01-01 00:00 UTC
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

// Removes the pack and its line map, trying both: the reason when one is
// there and cannot be removed, else nothing.
std::string RemoveOutputs(const std::string& output) {
  std::string failure;
  for (const std::string& path : {output, output + ".lines"}) {
    std::error_code error;
    if (!std::filesystem::remove(path, error) && error && failure.empty())
      failure = "cannot remove " + path + ": " + error.message();
  }
  return failure;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: packgen CONTENT_DIR MISAKI_TTF OUTPUT\n";
    return 2;
  }
  const std::string content = argv[1], misaki = argv[2], output = argv[3];
  try {
    if (const std::string failure = RemoveOutputs(output); !failure.empty())
      throw std::runtime_error(failure);
    std::vector<Entry> entries;
    chunklines::ChunkLines lines;
    std::vector<std::string> errors;
    for (int i = 0; i < 5; ++i) {
      const std::string name = "motion_bin_0" + std::to_string(i);
      const packgen::ScriptChunk chunk = packgen::JoinChunk(content, ShownName(content), name);
      const std::string stored = packgen::Utf8ToSjis(chunk.text, name);
      errors.insert(errors.end(), chunk.errors.begin(), chunk.errors.end());
      if (chunk.errors.empty()) {
        if (auto e = packgen::StoredChunkError(stored, name + ".lua", chunk.spans))
          errors.push_back(*e);
      }
      for (const chunklines::Span& s : chunk.spans) lines.Add(s);
      entries.push_back({name + ".lua", Bytes(stored), true});
    }
    if (!errors.empty()) {
      for (const std::string& e : errors) std::cerr << e << "\n";
      std::cerr << "packgen: " << errors.size()
                << (errors.size() == 1 ? " script does" : " scripts do")
                << " not load as Lua; no pack made\n";
      return 1;
    }
    // Music takes longest; it is encoded while the rest is drawn.
    auto music = std::async(std::launch::async,
                            [&] { return packgen::BuildMusic(content + "/music/songs.txt"); });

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
    std::ofstream map(output + ".lines", std::ios::binary | std::ios::trunc);
    map << lines.Text();
    if (!map.flush()) throw std::runtime_error("cannot write " + output + ".lines");
  } catch (const std::exception& e) {
    std::cerr << "packgen: " << e.what() << "\n";
    RemoveOutputs(output);  // what this build wrote before it failed
    return 1;
  }
  return 0;
}
