// Record files in a test directory of their own: the bytes the files hold,
// field by field, and a fixture that works in an empty directory with the
// Game's records reset.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "core/game.h"
#include "core/registry.h"
#include "temp_dir.h"

using Bytes = std::vector<uint8_t>;

inline void Put32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
inline void Put64(Bytes& b, uint64_t v) {
  for (int i = 0; i < 8; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
inline void PutName(Bytes& b, const char* name) {
  char field[16] = {};
  std::memcpy(field, name, std::strlen(name));
  b.insert(b.end(), field, field + 16);
}

// Settings block, written field by field as the file holds it.
inline Bytes ConfigBytes(int32_t volumeSE, int32_t vsync, const char* name) {
  Bytes b;
  for (uint32_t v :
       {1u, static_cast<uint32_t>(volumeSE), 70u, 1u, static_cast<uint32_t>(vsync), 1u, 1u, 1u}) {
    Put32(b, v);
  }
  PutName(b, name);
  return b;
}

inline Bytes EntryBytes(int64_t score, int32_t year, const char* name) {
  Bytes b;
  Put64(b, static_cast<uint64_t>(score));
  for (uint32_t v : {static_cast<uint32_t>(year), 14u, 12u, 5u, 3u, 1u}) Put32(b, v);
  PutName(b, name);
  return b;
}

inline Bytes HiscoreHeader(const char* tag = "S0HS", uint32_t version = 1308120000) {
  Bytes b(tag, tag + 4);
  Put32(b, version);
  return b;
}

// A complete ranking file whose table t holds scores (t+1)*100 + i, i = 0..9,
// in the file's order (ascending, so the load has to sort them).
inline Bytes FullHiscore() {
  Bytes b = HiscoreHeader();
  for (int t = 0; t < 3; ++t) {
    for (int i = 0; i < 10; ++i) {
      const Bytes e = EntryBytes((t + 1) * 100 + i, 2000 + i, "P");
      b.insert(b.end(), e.begin(), e.end());
    }
  }
  return b;
}

inline HiscoreEntry Entry(int64_t score, const char* name) {
  HiscoreEntry e;
  e.score = score;
  e.year = 2026;
  e.day = 14;
  e.month = 12;
  e.resultState = 5;
  e.secret = 3;
  e.playerType = 1;
  std::strncpy(e.name, name, sizeof e.name);
  return e;
}

// Each test works in its own empty directory, the Game's records reset.
class RecordFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    workDir_.emplace("records");
    Reset();
  }
  void TearDown() override {
    Reset();
    workDir_.reset();
  }
  static void Reset() {
    Game& game = Game::Instance();
    game.settings = GameSettings();
    for (auto& t : game.rankingTables) t.clear();
  }
  static void Write(const std::string& file, const Bytes& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  static Bytes Read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static bool Exists(const std::string& file) { return std::filesystem::exists(file); }

  Game& game = Game::Instance();

 private:
  std::optional<TempWorkDir> workDir_;
};
