/*
 * Holds the fixed achievement table and loads and saves its unlock states. The constructor copies
 * kTable into `entries`, converting each description from UTF-8 to Shift-JIS. Load reads acv.dat
 * through the size-capped regular-file reader, decodes the tagged gzip container up to 220 content
 * bytes, and parses one state per entry. Save serializes the states back. The refused_ flag links
 * the two: a file that Load could not accept must be set aside before Save may replace it.
 */
#include "core/achievement.h"

#include <cstdio>
#include <optional>
#include <vector>

#include "core/achievement_file.h"
#include "core/record_file_names.h"
#include "core/shift_jis.h"
#include "platform/files.h"

namespace {

constexpr const char* kFileName = "acv.dat";

struct AchievementText {
  const char* title;
  int32_t points;
  const char* description;  // UTF-8
};

// Indexed by id: row i becomes entry i, so inserting or reordering rows changes which saved state
// belongs to which achievement.
constexpr AchievementText kTable[Achievement::kCount] = {
    {"CLEAR 1", 1, "ステージ1をクリアした"},
    {"CLEAR 2", 2, "ステージ2をクリアした"},
    {"CLEAR 3", 3, "ステージ3をクリアした"},
    {"CLEAR EX", 5, "EXステージをクリアした"},
    {"CLEAR NOCONTINUE", 5, "コンティニューせずに全ステージをクリアした"},
    {"CLEAR 1 NOMISS", 2, "ステージ1をノーミスでクリアした"},
    {"CLEAR 2 NOMISS", 3, "ステージ2をノーミスでクリアした"},
    {"CLEAR 3 NOMISS", 4, "ステージ3をノーミスでクリアした"},
    {"CLEAR ALL NOMISS", 5, "1プレイで全ステージをノーミスでクリアした"},
    {"CLEAR 1 NOBOMB", 3, "ステージ1をボムを使わずにクリアした"},
    {"CLEAR 2 NOBOMB", 4, "ステージ2をボムを使わずにクリアした"},
    {"CLEAR 3 NOBOMB", 5, "ステージ3をボムを使わずにクリアした"},
    {"CLEAR 1 PACIFIST", 5, "ステージ1を一度も攻撃せずにクリアした"},
    {"CLEAR 2 PACIFIST", 5, "ステージ2を一度も攻撃せずにクリアした"},
    {"CLEAR 3 PACIFIST", 5, "ステージ3を一度も攻撃せずにクリアした"},
    {"FOUND SECRET DANGO", 1, "隠しアイテムを取った"},
    {"GET EXTEND-CANDY", 3, "1UPアイテムを取った"},
    {"FOUND ALL SECRET 1", 3, "ステージ1の隠しアイテムをすべて取った"},
    {"FOUND ALL SECRET 2", 4, "ステージ2の隠しアイテムをすべて取った"},
    {"FOUND ALL SECRET 3", 5, "ステージ3の隠しアイテムをすべて取った"},
    {"FOUND SECRET PERFECTLY", 5, "1プレイで全ステージの隠しアイテムをすべて取った"},
    {"DEFEAT MIDBOSS 1", 1, "ステージ1の中ボスを倒した"},
    {"DEFEAT BOSS 1", 1, "ステージ1のボスを倒した"},
    {"DEFEAT MIDBOSS 2", 2, "ステージ2の中ボスを倒した"},
    {"DEFEAT BOSS 2", 2, "ステージ2のボスを倒した"},
    {"DEFEAT MIDBOSS 3A", 3, "ステージ3の1体目の中ボスを倒した"},
    {"DEFEAT MIDBOSS 3B", 3, "ステージ3の2体目の中ボスを倒した"},
    {"DEFEAT BOSS 3", 3, "ステージ3のボスを倒した"},
    {"QUICK MIDBOSS 1", 2, "ステージ1の中ボスを早く倒してステージを短縮した"},
    {"QUICK MIDBOSS 2", 2, "ステージ2の中ボスを早く倒してステージを短縮した"},
    {"ICICLE HUNTER", 3, "1プレイでステージ2のつららをすべて壊した"},
    {"BITCRUSHER", 3, "ステージ2でレーザービットをたくさん壊した"},
    {"EXTENDED BY SCORE", 2, "スコアでエクステンドした"},
    {"STAGE 1 BANCHO", 5, "ステージ1でスコアエクステンドを2回した"},
    {"SAFE DRIVER", 4, "ライフが5以上になった"},
    {"BLUE SCREEN", 1, "画面にたくさんのアイテムが出た"},
    {"BULLETSWEEPER", 1, "弾を消した"},
    {"BOMB MAX", 1, "ボムゲージがMAXになった"},
    {"RATIO MAX", 1, "倍率が64に達した"},
    {"NOBOMB-RATIO MAX", 1, "ノーボム倍率が16に達した"},
    {"BASE 1500", 2, "BASEが1500に達した"},
    {"BASE 3000", 3, "BASEが3000に達した"},
    {"SCORE 10-MILLION", 3, "スコアが1000万に達した"},
    {"SCORE 100-MILLION", 4, "スコアが1億に達した"},
    {"BILLIONAIRE", 5, "スコアが10億に達した"},
    {"SWITCHED WEAPONS", 1, "オプションを切り替えた"},
    {"BOMBED", 1, "ボムを使った"},
    {"BOMBED MORE", 1, "ボムを長押しして使った"},
    {"COUNTER-BOMB", 1, "カウンターボムに成功した"},
    {"DEAD", 1, "撃墜された"},
    {"GREENLIGHT OF DEATH", 1, "ボムが出ている間に撃墜された"},
    {"CONTINUED", 1, "コンティニューした"},
    {"ICICLEFALL", 1, "ステージ2のつららに潰された"},
    {"FUCKIN' BIT", 1, "ビットに撃墜された"},
    {"SECRET BOSS", 5, "隠しボスに出会った"},
};

// Four bytes per state: 55 * 4 = 220 bytes, the most that DecodeAcvFile keeps.
constexpr size_t kContentSize = Achievement::kCount * 4;
// A sound file holds a few hundred bytes.
constexpr size_t kMaxFileBytes = 4096;

}  // namespace

Achievement::Achievement() {
  for (int32_t id = 0; id < kCount; ++id) {
    const AchievementText& text = kTable[id];
    AchievementEntry entry;
    entry.id = id;
    entry.points = text.points;
    entry.title = text.title;
    entry.description = ToShiftJis(text.description);
    entries.push_back(std::move(entry));
  }
}

void Achievement::Load() {
  const std::optional<std::string> file = platform::ReadRegularFile(kFileName, kMaxFileBytes);
  // A missing file leaves refused_ false and the states as they were, so the first Save simply
  // creates the file.
  if (!file) {
    // One that is there but cannot be read whole may hold unlocks: it is
    // refused like a damaged one, never saved over.
    refused_ = RecordFileExists(kFileName);
    return;
  }
  const AcvContent decoded = DecodeAcvFile(*file, kContentSize);
  // ParseAcvStates always returns entries.size() values, zero-filled past the end of the content,
  // so states[i] below stays in range even for a short or empty content.
  const std::vector<int32_t> states = ParseAcvStates(decoded.content, entries.size());
  for (size_t i = 0; i < entries.size(); ++i) entries[i].state = states[i];
  // Damaged content has still applied its states above. For example, damage after 10 decoded bytes
  // keeps states 0 and 1 whole, takes state 2 from its two low bytes, and zeroes the rest.
  if (!decoded.damage.empty()) {
    std::printf("%s is damaged (%s): kept the %zu bytes decoded before it\n", kFileName,
                decoded.damage.c_str(), decoded.content.size());
    std::fflush(stdout);
    refused_ = true;
  }
}

void Achievement::Save() {
  if (refused_) {
    // When the rename fails, nothing is written and refused_ stays set, so the next Save tries the
    // rename again.
    if (!SetAsideRefusedFile(kFileName)) return;
    refused_ = false;
  }
  std::vector<int32_t> states;
  for (const AchievementEntry& entry : entries) states.push_back(entry.state);
  WriteAcvFile(kFileName, SerializeAcvStates(states));
}

std::string Achievement::Title(int32_t id) const {
  // Bounded by the deque's size, so a negative id or one of 55 or more gives an empty string.
  if (id < 0 || id >= static_cast<int32_t>(entries.size())) return std::string();
  return entries[static_cast<size_t>(id)].title;
}
