/*
 * Formats ranking and replay rows into fixed-width text with snprintf from the stored records.
 * Both row kinds share AreaName and ShownName, and PlaceLabel keeps every label four characters
 * wide so the columns line up.
 */
#include "screens/record_rows.h"

#include <cstdio>
#include <iterator>

#include "core/format.h"

namespace {

constexpr size_t kShownNameBytes = 8;
constexpr const char* kDamagedText = "DAMAGED REPLAY";

constexpr const char* kAreaNames[] = {
    "STAGE1",  "S1BOSS", "S1EX",    "STAGE2", "S2BOSS", "STAGE3", "S3BOSS", "2-1", "2-1BOSS", "2-2",
    "2-2BOSS", "2-3",    "2-3BOSS", "ALL",    "2-ALL",  "ALL+",   "2-ALL+", "EX",  "EX-ALL",
};
// Keeps the table at 19 names, matching the 0..18 range that AreaName checks against the array's
// own size.
static_assert(std::size(kAreaNames) == 19);

std::string PlaceLabel(int32_t place) {
  static constexpr const char* kFirstThree[] = {" 1ST", " 2ND", " 3RD"};
  if (place >= 0 && place < 3) return kFirstThree[place];
  char label[16];
  // From place 3 on, place + 1 prints in two columns: place 3 gives " 4TH" and place 9 gives
  // "10TH", both four characters like " 1ST".
  std::snprintf(label, sizeof label, "%2dTH", place + 1);
  return label;
}

}  // namespace

const char* AreaName(int32_t resultState) {
  if (resultState < 0 || resultState >= static_cast<int32_t>(std::size(kAreaNames))) return "?";
  return kAreaNames[resultState];
}

std::string ShownName(const char (&name)[16]) {
  std::string shown;
  // Stops at the first NUL or after 8 bytes, so "ABCDEFGHIJ" shows as "ABCDEFGH".
  for (size_t i = 0; i < kShownNameBytes && name[i] != '\0'; ++i) {
    shown += static_cast<unsigned char>(name[i]) >= 0x80 ? ' ' : name[i];
  }
  return shown;
}

std::string RankingRowText(int32_t place, const HiscoreEntry* entry) {
  const std::string label = PlaceLabel(place);
  char row[160];
  // A zero score marks an unused place.
  if (entry == nullptr || entry->score == 0) {
    std::snprintf(row, sizeof row, "%s: --------            0  -  -------  --/--/--",
                  label.c_str());
    return row;
  }
  std::snprintf(row, sizeof row, "%s: %-8s  %11s     %-7s  %02d/%02d/%02d", label.c_str(),
                ShownName(entry->name).c_str(), FormatScore(entry->score).c_str(),
                AreaName(entry->resultState), entry->year % 100, entry->month, entry->day);
  return row;
}

std::string ReplayRowText(const ReplayRow& row) {
  if (!row.loaded) return kDamagedText;
  const ReplayHeader& h = row.header;
  char text[192];
  // Unlike the ranking row, the score is printed as a plain right-aligned number without
  // FormatScore.
  std::snprintf(text, sizeof text, "%-8s  %11lld     %-7s  %02d/%02d/%02d",
                ShownName(h.name).c_str(), static_cast<long long>(h.score), AreaName(h.resultState),
                static_cast<int>(h.year % 100), static_cast<int>(h.month), static_cast<int>(h.day));
  return text;
}

bool ReplayRowPlayable(const ReplayRow& row) {
  return row.loaded && row.header.version >= kReplayOldestPlayable;
}
