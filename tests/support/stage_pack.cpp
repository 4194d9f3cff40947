/*
 * Builds zip test packs with libzip and temporary bin directories around them. WriteTestPack reads
 * every entry of a base pack and substitutes fixture stage files and maps, converting the maps
 * from text grids. It appends the fixture set's ASCII Lua to the last script chunk, adds the
 * fixture entries the base lacks, and writes the result with one fixed modification time.
 * TestBinDir fills a fresh temporary directory with the program, its engine module, such a pack
 * and the recorded demonstrations. Every failure throws std::runtime_error.
 */
#include "stage_pack.h"

#include <zip.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "fmf_grid.h"

namespace stage_pack {
namespace {

namespace fs = std::filesystem;

// The enemy Lua is appended to this chunk; WriteTestPack throws when the base pack has no entry of
// this name.
constexpr const char* kLastChunk = "motion_bin_04.lua";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool IsDirectory(const PackEntry& e) { return !e.name.empty() && e.name.back() == '/'; }

// Written as packgen writes the sample pack: a fixed time and fixed
// compression.
void WriteZip(const std::string& path, const std::vector<PackEntry>& entries) {
  const time_t fixedTime = 1262304000;  // 2010-01-01 00:00 UTC
  std::error_code ec;
  // Any old file is removed first; the error is ignored, so a path with no file is fine.
  fs::remove(path, ec);
  int err = 0;
  zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (za == nullptr) throw std::runtime_error("cannot create " + path);
  for (const PackEntry& e : entries) {
    zip_int64_t index = -1;
    if (IsDirectory(e)) {
      index = zip_dir_add(za, e.name.c_str(), ZIP_FL_ENC_UTF_8);
    } else {
      // With freep 0 the buffer is not copied, and libzip reads `e.data` when the archive is
      // closed, so `entries` must outlive zip_close.
      zip_source_t* src = zip_source_buffer(za, e.data.data(), e.data.size(), 0);
      index = src != nullptr ? zip_file_add(za, e.name.c_str(), src, ZIP_FL_ENC_UTF_8) : -1;
      if (index < 0) zip_source_free(src);
    }
    if (index < 0) {
      // zip_discard drops the archive without writing anything, so a failed pack leaves no partial
      // file behind.
      zip_discard(za);
      throw std::runtime_error("cannot add " + e.name + " to " + path);
    }
    const auto i = static_cast<zip_uint64_t>(index);
    if (!IsDirectory(e))
      zip_set_file_compression(za, i, e.compressed ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 9);
    zip_file_set_mtime(za, i, fixedTime, 0);
  }
  if (zip_close(za) != 0) {
    // The message is taken before zip_discard, which frees `za`.
    const std::string why = zip_strerror(za);
    zip_discard(za);
    throw std::runtime_error("cannot write " + path + ": " + why);
  }
}

std::string Dir(const std::string& dir) {
  // For example, "a" becomes "a/", "a/" is left unchanged, and "" stays "", so the names are then
  // taken relative to the working directory.
  return !dir.empty() && dir.back() != '/' ? dir + "/" : dir;
}

}  // namespace

const char* const kStageFiles[5] = {"stage1.csv", "stage2.csv", "stage3.csv", "stageEx.csv",
                                    "stage0.csv"};
const char* const kMapFiles[4] = {"map1.fmf", "map2.fmf", "map3.fmf", "mapEx.fmf"};

std::vector<PackEntry> ReadPack(const std::string& path) {
  int err = 0;
  zip_t* za = zip_open(path.c_str(), ZIP_RDONLY, &err);
  if (za == nullptr) throw std::runtime_error("cannot open the pack " + path);
  std::vector<PackEntry> entries;
  const zip_int64_t n = zip_get_num_entries(za, 0);
  for (zip_int64_t i = 0; i < n; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(za, index, 0, &st) != 0) {
      zip_discard(za);
      throw std::runtime_error("cannot read entry " + std::to_string(i) + " of " + path);
    }
    PackEntry e;
    e.name = st.name;
    // Any method other than stored counts as compressed, so the rewrite deflates it.
    e.compressed = st.comp_method != ZIP_CM_STORE;
    if (!IsDirectory(e)) {
      e.data.resize(static_cast<size_t>(st.size));
      zip_file_t* f = zip_fopen_index(za, index, 0);
      const zip_int64_t got = f != nullptr ? zip_fread(f, e.data.data(), st.size) : -1;
      if (f != nullptr) zip_fclose(f);
      // A failed open or a short read throws after closing the archive.
      if (got != static_cast<zip_int64_t>(st.size)) {
        zip_discard(za);
        throw std::runtime_error("cannot read " + e.name + " of " + path);
      }
    }
    entries.push_back(std::move(e));
  }
  zip_discard(za);
  return entries;
}

namespace {

std::string SourceDir() {
  const char* source = std::getenv("QV_SOURCE_DIR");
  return source != nullptr ? source : ".";
}

}  // namespace

std::string FixtureDir() { return SourceDir() + "/tests/fixtures/stage/pack/"; }

std::string StandinDir() { return SourceDir() + "/tests/fixtures/standin/"; }

std::map<std::string, std::string> FixtureEntries(const std::string& fixtureDir) {
  const std::string dir = Dir(fixtureDir);
  std::map<std::string, std::string> out;
  // A missing stage file throws from ReadFile.
  for (const char* name : kStageFiles) out[name] = ReadFile(dir + name);
  for (const char* name : kMapFiles) {
    // map1.fmf is read from map1.txt and converted by FmfFromGrid.
    const std::string grid = fs::path(name).replace_extension(".txt").string();
    std::string error;
    std::optional<std::string> bytes = FmfFromGrid(ReadFile(dir + grid), &error);
    if (!bytes) throw std::runtime_error(grid + ": " + error);
    out[name] = std::move(*bytes);
  }
  return out;
}

namespace {

std::string AsciiChunk(const std::string& path) {
  std::string text = ReadFile(path);
  for (char c : text) {
    // Any byte at 0x80 or above is rejected.
    if (static_cast<unsigned char>(c) >= 0x80) {
      throw std::runtime_error(path + " must be ASCII: it joins a Shift-JIS chunk");
    }
  }
  return text;
}

// Every *.lua file of `dir` in name order, each on a line of its own.
std::string LuaChunks(const std::string& dir) {
  // The set orders the files by path, since directory_iterator has no fixed order; the search is
  // not recursive.
  std::set<fs::path> files;
  for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
    if (e.path().extension() == ".lua") files.insert(e.path());
  }
  std::string chunk;
  for (const fs::path& p : files) {
    // A newline is added only when the previous text lacks one: "a=1" followed by "b=2" gives
    // "a=1\nb=2".
    if (!chunk.empty() && chunk.back() != '\n') chunk += '\n';
    chunk += AsciiChunk(p.string());
  }
  return chunk;
}

}  // namespace

std::string FixtureEnemyChunk(const std::string& fixtureDir) { return LuaChunks(fixtureDir); }

PackOverlay LoadOverlay(const std::string& dir) {
  PackOverlay overlay;
  for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
    // Only .csv files become entries, so an overlay cannot supply maps this way.
    if (e.path().extension() == ".csv") {
      overlay.entries[e.path().filename().string()] = ReadFile(e.path().string());
    }
  }
  overlay.chunk = LuaChunks(dir);
  return overlay;
}

void WriteTestPack(const std::string& basePack, const std::string& path,
                   const std::set<std::string>& omit, const std::string& fixtureDir,
                   const PackOverlay& overlay) {
  std::map<std::string, std::string> fixtures = FixtureEntries(fixtureDir);
  // Overlay entries replace the fixture entries of the same name.
  for (const auto& [name, data] : overlay.entries) fixtures[name] = data;
  std::string enemies = FixtureEnemyChunk(fixtureDir);
  if (!overlay.chunk.empty()) {
    if (!enemies.empty() && enemies.back() != '\n') enemies += '\n';
    enemies += overlay.chunk;
  }
  bool appended = false;
  std::vector<PackEntry> entries;
  for (PackEntry& e : ReadPack(basePack)) {
    // A replaced entry keeps the base's compression. It is erased from `fixtures`, so only the
    // entries the base lacks remain for the loop below.
    if (const auto it = fixtures.find(e.name); it != fixtures.end()) {
      e.data = std::move(it->second);
      fixtures.erase(it);
    } else if (e.name == kLastChunk) {
      if (!e.data.empty() && e.data.back() != '\n') e.data += '\n';
      e.data += enemies;
      appended = true;
    }
    // `omit` is applied after the substitution, so an omitted motion_bin_04.lua still counts as
    // appended.
    if (omit.count(e.name) == 0) entries.push_back(std::move(e));
  }
  if (!appended) throw std::runtime_error(basePack + " has no " + kLastChunk);
  // In the order of the names: maps stored (read in place), stage files
  // deflated, as both kinds of entry occur in a pack.
  for (auto& [name, data] : fixtures) {
    // The remaining fixture entries come in std::map order; .fmf files are stored and all others
    // deflated.
    if (omit.count(name) != 0) continue;
    const bool map = fs::path(name).extension() == ".fmf";
    entries.push_back({name, std::move(data), !map});
  }
  WriteZip(path, entries);
}

TestBinDir::TestBinDir(const std::set<std::string>& omit, const std::string& binDir,
                       const PackOverlay& overlay, const std::string& fixtureDir)
    : dir_("stagepack"), path_(dir_.path().string()) {
  std::string bin = binDir;
  // An empty `binDir` requires QV_BIN_DIR and throws when it is unset.
  if (bin.empty()) {
    const char* env = std::getenv("QV_BIN_DIR");
    if (env == nullptr) throw std::runtime_error("QV_BIN_DIR not set");
    bin = env;
  }
  for (const char* file : {"quorveltan", "Selene.so"}) {
    std::error_code ec;
    fs::create_hard_link(fs::path(bin) / file, fs::path(path_) / file, ec);
    // When the hard link fails, for example across filesystems, the file is copied instead.
    if (ec) fs::copy_file(fs::path(bin) / file, fs::path(path_) / file);
  }
  WriteTestPack(bin + "/stg0.spb", path_ + "/stg0.spb", omit, fixtureDir, overlay);
  // The title's demonstrations the build recorded, copied: tests write over them.
  for (const char* demo : {"demo0.dat", "demo.dat", "demo2.dat"}) {
    const fs::path from = fs::path(bin) / "replay" / demo;
    // Demonstrations missing from the bin directory are skipped. They are copied rather than
    // linked, since a hard link would share the bytes the tests write.
    if (!fs::exists(from)) continue;
    fs::create_directories(fs::path(path_) / "replay");
    fs::copy_file(from, fs::path(path_) / "replay" / demo);
  }
}

TestBinDir StandinBinDir(const std::string& binDir) {
  // Returning the non-copyable TestBinDir works through C++17's guaranteed elision of the returned
  // prvalue.
  return TestBinDir({}, binDir, {}, StandinDir());
}

}  // namespace stage_pack
