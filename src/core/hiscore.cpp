#include "core/hiscore.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "core/game.h"
#include "core/records.h"

namespace {

constexpr const char* kHiscoreFile = "hiscore.dat";
constexpr char kTag[4] = {'S', '0', 'H', 'S'};
constexpr int32_t kVersion = 1308120000;
constexpr size_t kTableRows = 10;  // entries per table in the file
constexpr size_t kTables = 3;

// One HiscoreEntry in file order.
template <class Io, class Entry>
constexpr void EntryFields(Io& io, Entry& e) {
  io.Int64(e.score);
  io.Int32(e.year);
  io.Int32(e.day);
  io.Int32(e.month);
  io.Int32(e.resultState);
  io.Int32(e.secret);
  io.Int32(e.playerType);
  io.Chars(e.name);
}

constexpr size_t EntryBytes() {
  records::Size size;
  const HiscoreEntry entry;
  EntryFields(size, entry);
  return size.bytes;
}
static_assert(EntryBytes() == kHiscoreEntryBytes);

constexpr size_t kHiscoreFileBytes = 4 + 4 + kTables * kTableRows * kHiscoreEntryBytes;
static_assert(kHiscoreFileBytes == 1448);

}  // namespace

void Game::LoadHiscore() {
  for (auto& table : rankingTables) table.clear();
  const std::vector<uint8_t> bytes = records::ReadFile(kHiscoreFile, kHiscoreFileBytes);
  records::Reader in(bytes);
  char tag[4] = {};
  int32_t version = 0;
  in.Chars(tag);
  in.Int32(version);
  if (!in.ok() || std::memcmp(tag, kTag, sizeof tag) != 0 || version != kVersion) return;

  // All thirty records must be there before any is entered.
  std::array<HiscoreEntry, kTables * kTableRows> entries;
  for (HiscoreEntry& entry : entries) EntryFields(in, entry);
  if (!in.ok()) return;
  for (size_t i = 0; i < entries.size(); ++i) {
    InsertHiscore(static_cast<int32_t>(i / kTableRows), entries[i]);
  }
}

void Game::SaveHiscore() {
  records::Writer out;
  out.Chars(kTag);
  out.Int32(kVersion);
  for (const auto& table : rankingTables) {
    for (size_t i = 0; i < kTableRows; ++i) {
      EntryFields(out, i < table.size() ? table[i] : HiscoreEntry{});
    }
  }
  records::WriteFile(kHiscoreFile, out.bytes());
}

void Game::InsertHiscore(int32_t table, const HiscoreEntry& entry) {
  if (table < 0 || table > 2) return;
  std::vector<HiscoreEntry>& t = rankingTables[table];
  const auto at = std::find_if(t.begin(), t.end(),
                               [&](const HiscoreEntry& e) { return e.score < entry.score; });
  t.insert(at, entry);
}

HiscoreEntry MakeResultEntry(const RunResult& run, const platform::LocalTime& now,
                             const GameSettings& settings) {
  HiscoreEntry entry;
  entry.score = run.score;
  entry.year = now.year;
  entry.day = now.day;
  entry.month = now.month;
  entry.resultState = run.resultState;
  entry.secret = run.secret;
  entry.playerType = run.playerType;
  const std::string name = ScoreName(settings);
  std::memcpy(entry.name, name.data(), name.size());
  return entry;
}

int32_t ResultTable(int32_t resultState, int32_t mild) {
  if (resultState == 17 || resultState == 18) return kTableEx;
  return mild != 0 ? kTableMild : kTableNormal;
}

std::string ResultReplayName(const platform::LocalTime& now) {
  char name[64];
  std::snprintf(name, sizeof name, "replay/replay_%d%02d%02d_%02d%02d%02d.dat", now.year,
                now.month, now.day, now.hour, now.minute, now.second);
  return name;
}
