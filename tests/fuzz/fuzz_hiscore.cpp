// Parses arbitrary bytes as "hiscore.dat", enters the records into the three
// tables, and checks that the written tables parse back to the same tables.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "core/hiscore.h"

namespace {

bool Fill(std::string_view bytes, RankingTables& tables) {
  const auto entries = ParseHiscore(bytes);
  if (!entries) return false;
  for (size_t i = 0; i < entries->size(); ++i) InsertRankingEntry(tables[i / 10], (*entries)[i]);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RankingTables tables;
  if (!Fill(std::string_view(reinterpret_cast<const char*>(data), size), tables)) return 0;
  const std::string written = SerializeHiscore(tables);
  if (written.size() != 1448) std::abort();
  RankingTables again;
  if (!Fill(written, again)) std::abort();
  for (size_t t = 0; t < 3; ++t) {
    if (tables[t].size() != 10 || again[t].size() != 10) std::abort();
    for (size_t i = 0; i < 10; ++i) {
      if (std::memcmp(&tables[t][i], &again[t][i], sizeof(HiscoreEntry)) != 0) std::abort();
    }
  }
  return 0;
}
