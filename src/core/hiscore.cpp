/*
 * Reads and writes the score-ranking file and builds ranking entries from finished runs. One field
 * list, EntryFields, drives reading, writing and size counting alike through records::Reader,
 * records::Writer and records::Size, so the layout is stated once and static asserts pin it to 48
 * bytes per entry and 1448 per file. LoadHiscoreFile empties the tables, reads a bounded number of
 * bytes, parses all thirty records and inserts each into the table its position names.
 * SaveHiscoreFile hands the serialized tables to platform::WriteFileAtomically. MakeResultEntry,
 * ResultTable and ResultReplayName turn a run and the local time into its entry, its table and its
 * replay file name.
 */
#include "core/hiscore.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "core/record_file_names.h"
#include "core/records.h"
#include "platform/files.h"

namespace {

constexpr char kTag[4] = {'S', '0', 'H', 'S'};
constexpr int32_t kVersion = 1308120000;
// Tables longer than ten keep only their first ten rows in the file; shorter ones are padded with
// zero records.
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

// Runs the same field list against records::Size at compile time, so the static_assert below stops
// the build if the list and the 48-byte struct ever disagree.
constexpr size_t EntryBytes() {
  records::Size size;
  const HiscoreEntry entry;
  EntryFields(size, entry);
  return size.bytes;
}
static_assert(EntryBytes() == kHiscoreEntryBytes);

// 4 tag bytes + 4 version bytes + 3 × 10 × 48 = 1448.
constexpr size_t kHiscoreFileBytes = 4 + 4 + kTables * kTableRows * kHiscoreEntryBytes;
static_assert(kHiscoreFileBytes == 1448);
static_assert(kTables * kTableRows == kHiscoreFileRecords);
// A few KiB: a sound file and whatever a longer one carries after it.
constexpr size_t kMaxHiscoreFileBytes = 4096;

}  // namespace

void InsertRankingEntry(std::vector<HiscoreEntry>& table, const HiscoreEntry& entry) {
  // Scores 500, 300, 300, 100 with a new 300: the first strictly lower score is 100, so the new
  // entry lands at index 3, below both older 300s.
  const auto at = std::find_if(table.begin(), table.end(),
                               [&](const HiscoreEntry& e) { return e.score < entry.score; });
  table.insert(at, entry);
}

std::optional<std::array<HiscoreEntry, kHiscoreFileRecords>> ParseHiscore(std::string_view bytes) {
  records::Reader in(bytes);
  char tag[4] = {};
  int32_t version = 0;
  in.Chars(tag);
  in.Int32(version);
  // The header is checked before any entry is read, so a file with another tag or version yields
  // nothing at all.
  if (!in.ok() || std::memcmp(tag, kTag, sizeof tag) != 0 || version != kVersion) {
    return std::nullopt;
  }
  std::array<HiscoreEntry, kHiscoreFileRecords> entries;
  for (HiscoreEntry& entry : entries) EntryFields(in, entry);
  // A file that ends inside any record is refused whole; no partial array is returned.
  if (!in.ok()) return std::nullopt;
  return entries;
}

std::string SerializeHiscore(const RankingTables& tables) {
  records::Writer out;
  out.Chars(kTag);
  out.Int32(kVersion);
  for (const auto& table : tables) {
    for (size_t i = 0; i < kTableRows; ++i) {
      // Missing rows are written as a default HiscoreEntry, all fields zero.
      EntryFields(out, i < table.size() ? table[i] : HiscoreEntry{});
    }
  }
  return out.bytes();
}

bool LoadHiscoreFile(const std::string& path, RankingTables& tables) {
  for (auto& table : tables) table.clear();
  // A missing file is no refusal and is read without a message.
  const std::optional<std::string> bytes = platform::ReadRegularFile(path, kMaxHiscoreFileBytes);
  // No bytes: true only when the file does not exist (tables stay empty); a file that exists but
  // cannot be read gives false.
  if (!bytes) return !RecordFileExists(path);
  // All thirty records must be there before any is entered.
  const auto entries = ParseHiscore(*bytes);
  if (!entries) return false;
  for (size_t i = 0; i < entries->size(); ++i) {
    // Record i goes to table i / 10: records 0..9 to NORMAL, 10..19 to MILD, 20..29 to EX. Zero
    // records are inserted too, so each loaded table has ten rows, sorted by InsertRankingEntry
    // whatever the file order was.
    InsertRankingEntry(tables[i / kTableRows], (*entries)[i]);
  }
  return true;
}

bool SaveHiscoreFile(const std::string& path, const RankingTables& tables) {
  return platform::WriteFileAtomically(path, SerializeHiscore(tables));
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
  // Results 17 and 18 go to EX whatever the mild setting.
  if (resultState == 17 || resultState == 18) return kTableEx;
  return mild != 0 ? kTableMild : kTableNormal;
}

std::string ResultReplayName(const platform::LocalTime& now) {
  char name[64];
  // Month, day, hour, minute and second are zero-padded to two digits, the year unpadded; snprintf
  // never writes past the 64-byte buffer.
  std::snprintf(name, sizeof name, "replay/replay_%d%02d%02d_%02d%02d%02d.dat", now.year, now.month,
                now.day, now.hour, now.minute, now.second);
  return name;
}
