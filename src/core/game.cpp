// Game's own operations on the state it holds: sounds, the record files, the
// ratio cap, roofs, continue credits, the MILD backup, per-stage counters and
// ranking scores.
#include "core/game.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "core/input.h"
#include "core/record_file_names.h"
#include "core/replay.h"
#include "platform/message_box.h"

namespace {

constexpr int32_t kRatioMax = 64;
constexpr int32_t kAchievementPointsTotal = 150;

// The record files, in the current directory (the program's).
constexpr const char* kConfigFile = "config.dat";
constexpr const char* kHiscoreFile = "hiscore.dat";

}  // namespace

Game& Game::Instance() {
  // A function-local static: built on the first call, after which every call returns the same
  // object.
  static Game instance;
  return instance;
}

void Game::SetVolumeSE(int32_t volume) {
  settings.volumeSE = volume;
  for (Selene::IStaticSound* sound : sounds) {
    // Empty slots are skipped, and the stored setting changes even when no sound is loaded.
    if (sound != nullptr) sound->SetVolume(0, static_cast<float>(volume));
  }
}

Selene::IStaticSound* Game::GetSound(int32_t id) const {
  return id >= 0 && id < kSoundSlots ? sounds[id] : nullptr;
}

Selene::IStreamSound* Game::GetBGM(int32_t id) const {
  return id >= 0 && id < kMusicSlots ? bgms[id] : nullptr;
}

bool Game::LoadTexture(const std::string& name, int32_t slot) {
  if (slot < 0 || slot >= kTextureSlots) return false;
  // A name absent from the pack, or a failed open, leaves the slot's previous texture in place, so
  // the check below reports only a slot that is still empty.
  if (packReader->IsExist(name.c_str())) {
    currentFile = packReader->Open(name.c_str());
    if (currentFile != nullptr) {
      // The old texture is released before the slot takes the new one.
      if (textures[slot] != nullptr) textures[slot]->Release();
      textures[slot] = engineCore->GetGraphicsManager()->CreateTextureFromMemory(
          currentFile->GetData(), currentFile->GetSize(), currentFile->GetName(), 0);
      currentFile->Release();
      currentFile = nullptr;
    }
  }
  if (textures[slot] == nullptr) {
    platform::ShowMessageBox(".\\game (line 599)", "テクスチャを読み込めませんでした: " + name,
                             platform::MessageBoxKind::Information);
    return false;
  }
  return true;
}

void Game::PlaySE(int32_t id) const {
  if (Selene::IStaticSound* sound = GetSound(id)) {
    sound->Stop(-1);
    sound->Play(0, false);
  }
}

void Game::LoadConfig() {
  const std::optional<GameSettings> loaded = LoadSettingsFile(kConfigFile);
  if (loaded) settings = *loaded;
  // Refused only when the load failed and the file exists. A missing file keeps the held settings
  // and lets SaveConfig create it without a rename.
  configRefused = !loaded && RecordFileExists(kConfigFile);
}

void Game::SaveConfig() {
  if (configRefused) {
    // If the refused file cannot be renamed, nothing is written and its bytes are kept. The flag
    // stays set for the next attempt.
    if (!SetAsideRefusedFile(kConfigFile)) return;
    configRefused = false;
  }
  SaveSettingsFile(kConfigFile, settings);
}

std::string Game::GetPlayerName() const { return ScoreName(settings); }

void Game::LoadHiscore() { hiscoreRefused = !LoadHiscoreFile(kHiscoreFile, rankingTables); }

void Game::SaveHiscore() {
  if (hiscoreRefused) {
    if (!SetAsideRefusedFile(kHiscoreFile)) return;
    hiscoreRefused = false;
  }
  SaveHiscoreFile(kHiscoreFile, rankingTables);
}

void Game::RecordResult(const RunResult& run, const platform::LocalTime& now) {
  // A session that leaves the records as they are inserts, saves and stamps nothing.
  if (!savesRecords) return;
  InsertHiscore(ResultTable(run.resultState, settings.mild), MakeResultEntry(run, now, settings));
  SaveHiscore();
  if (replayData == nullptr) return;
  ReplayHeader& header = replayData->header;
  header.score = run.score;
  header.resultState = run.resultState;
  header.playerType = run.playerType;
  header.mild = settings.mild;
  const std::string name = ScoreName(settings);
  // Zero-filling the field first and copying at most its size minus one keeps the last byte 0, so
  // the name stays terminated even when it is cut short.
  std::fill(std::begin(header.name), std::end(header.name), '\0');
  name.copy(header.name, sizeof header.name - 1);
  replayData->Save(FreeFileName(ResultReplayName(now)), now);
}

void Game::SaveAchievements() {
  if (savesRecords && achievements != nullptr) achievements->Save();
}

void Game::InsertHiscore(int32_t table, const HiscoreEntry& entry) {
  if (table >= 0 && table <= 2) InsertRankingEntry(rankingTables[table], entry);
}

void Game::RefreshInputDevices() {
  if (controller != nullptr) controller->Release();
  controller = nullptr;
  Selene::IInputManager* inputs = engineCore->GetInputManager();
  // Without a live input, pad 0 is used for both the joystick and the controller.
  const int32_t pad = liveInput != nullptr ? liveInput->padId : 0;
  // Needs engineCore set. With no joystick attached, joystick becomes null, but a controller is
  // still created for the pad.
  joystick = inputs->GetJoystickCount() > 0 ? inputs->GetJoystick(pad) : nullptr;
  controller = inputs->CreateController(pad);
}

int32_t Game::JoystickCount() const {
  return engineCore != nullptr ? engineCore->GetInputManager()->GetJoystickCount() : 0;
}

void Game::PopUnlockNotice() {
  if (!unlockQueue.empty()) unlockQueue.pop_front();
}

void Game::SetRatio(int32_t value) { ratio = std::min(value, kRatioMax); }

void Game::AddRoof(float x, float y, float w, float h, Bullet* owner) {
  if (owner == nullptr) return;
  roofs.push_back(Roof{x, y, w, h, owner});
}

int32_t Game::UpdateContinueCredits() {
  int32_t points = 0;
  if (achievements != nullptr) {
    for (const AchievementEntry& e : achievements->entries) {
      if (e.state != 0) points += e.points;
    }
  }
  // Integer steps truncate. 75 points give 7500 / 150 = 50, then 5. 10 points give 1000 / 150 = 6,
  // then 0, which is returned while continueCredits is raised to 1.
  const int32_t credits = points * 100 / kAchievementPointsTotal / 10;
  continueCredits = std::max(credits, 1);
  return credits;
}

void Game::RestoreMild() {
  // A backup of 0 leaves MILD as it is; either way the backup is reset to -1.
  if (exMildBackup == 1) settings.mild = 1;
  exMildBackup = -1;
}

void Game::ClearStageCounters() { std::fill(std::begin(stageMisses), std::end(stageMisses), 0); }

void Game::ClearRunCounters() {
  ClearStageCounters();
  std::fill(std::begin(stageBombed), std::end(stageBombed), false);
  std::fill(std::begin(stageAttacked), std::end(stageAttacked), false);
}

int64_t Game::GetRankingScore(int32_t table, int32_t index) const {
  if (table < 0 || table > 2 || index < 0) return 0;
  const std::vector<HiscoreEntry>& t = rankingTables[table];
  return static_cast<size_t>(index) < t.size() ? t[static_cast<size_t>(index)].score : 0;
}

void Game::InsertHiscoreForMode(const HiscoreEntry& entry) {
  InsertHiscore(settings.mild != 0 ? 1 : 0, entry);
}

int32_t TestAndSetAcvFlag(int32_t id) {
  Achievement* table = Game::Instance().achievements.get();
  if (table == nullptr || id < 0 || id >= static_cast<int32_t>(table->entries.size())) return 1;
  AchievementEntry& entry = table->entries[static_cast<size_t>(id)];
  const int32_t state = entry.state;
  // Set to 1 every time. The caller learns from the returned old value whether this call made the
  // change.
  entry.state = 1;
  return state;
}

void UnlockAcv(Acv id) {
  Game& game = Game::Instance();
  // Checked before TestAndSetAcvFlag, so a replay neither sets flags nor queues notices.
  if (game.replaying == 1) return;
  // Only a state of 0 leads to a queued notice, so unlocking the same id again queues nothing.
  if (TestAndSetAcvFlag(id) != 0) return;
  game.unlockQueue.push_back(id);
}
