// The single application object: a holder of the program's state. It keeps
// the engine objects, the resources, the actor lists, the player, the scene
// stack, the inputs and the records. Start-up, the frame loop and shut-down
// live in app/, the operations on actors in actors/.
//
// Ownership: the sub-objects are owned by plain pointers and deleted at
// shut-down; engine objects are released there, except the keyboard, the
// joystick and the mouse, which the engine's input manager only lends.
#pragma once

#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "core/achievement.h"
#include "core/hiscore.h"
#include "core/registry.h"
#include "core/roof.h"
#include "core/score_popup.h"
#include "core/settings.h"
#include "selene/Selene.h"

class Bullet;
class Player;
class SceneList;
class SpriteText;
class StageEvent;
struct StageMap;
class Input;
class Replay;
class ReplayInput;

// The lists the actors live in; appending puts an actor last (see
// actors/actor_list.h for the walks over them).
using ActorList = std::list<std::shared_ptr<Bullet>>;

class Game {
 public:
  // Created on first use; destroyed at process exit.
  static Game& Instance();

  // Stores the SE volume in the settings and applies it to every sound held.
  void SetVolumeSE(int32_t volume);
  // The sound of slot `id`, null when out of range or empty.
  Selene::IStaticSound* GetSound(int32_t id) const;
  Selene::IStreamSound* GetBGM(int32_t id) const;
  // Stops sound `id`, then plays it from the start; nothing for an empty or
  // out-of-range slot.
  void PlaySE(int32_t id) const;

  // Loads `name` from the pack's current directory into texture `slot`. A
  // name missing from the pack keeps what the slot holds; an empty slot
  // afterwards is reported in a box and gives false.
  bool LoadTexture(const std::string& name, int32_t slot);

  // The record files, in the current directory (the program's). A missing,
  // short or mis-tagged file leaves the values held or empty tables; a file
  // that cannot be read or written is reported on standard output, and a
  // failed write leaves the old file whole. A "config.dat" that LoadConfig
  // refused is set aside as "config.dat.bad" (or the next free name, see
  // SetAsideRefusedFile) before SaveConfig writes it.
  void LoadConfig();
  void SaveConfig();
  // The score name of the settings (see ScoreName).
  std::string GetPlayerName() const;
  // Empties the tables, then enters all thirty records of "hiscore.dat", or
  // none when the file is not complete.
  void LoadHiscore();
  // Writes the first ten entries of each table, zero records for the rest. A
  // file that LoadHiscore refused is first set aside as "hiscore.dat.bad" (or
  // the next free name, see SetAsideRefusedFile).
  void SaveHiscore();
  // Inserts `entry` into ranking table `table` (0..2; others are ignored)
  // before the first entry with a lower score, so equal scores keep the
  // older entry above.
  void InsertHiscore(int32_t table, const HiscoreEntry& entry);
  // Inserts into table 0 or 1 by the MILD setting.
  void InsertHiscoreForMode(const HiscoreEntry& entry);
  // Records `run` at `now` (the player's run is handed over by
  // actors/record_result.h): enters it into its ranking table, saves
  // "hiscore.dat", stamps the replay's header (score, result, player type,
  // MILD, the score name held now) and saves the replay as
  // "replay/replay_YYYYMMDD_hhmmss.dat", or with "_2", "_3", ... before
  // ".dat" when that name is taken.
  void RecordResult(const RunResult& run, const platform::LocalTime& now);
  // Saves the achievement table to "acv.dat" (see Achievement::Save).
  void SaveAchievements();
  // The score of entry `index` of ranking table `table` (0 NORMAL, 1 MILD,
  // 2 EX); 0 when there is no such table or entry.
  int64_t GetRankingScore(int32_t table, int32_t index) const;

  // Re-acquires the joystick and a new controller for the live input's pad.
  void RefreshInputDevices();
  // The joysticks the engine sees; 0 before start-up.
  int32_t JoystickCount() const;
  // Drops the front id of the unlock queue.
  void PopUnlockNotice();

  // Stores min(value, 64); there is no lower bound.
  void SetRatio(int32_t value);
  // Appends a roof: a rectangle of size w x h whose centre lies at (x, y)
  // from `owner`'s position. A null owner adds nothing.
  void AddRoof(float x, float y, float w, float h, Bullet* owner);
  // Continues from the points of the unlocked achievements:
  // trunc(points / 150 * 100) / 10, at least 1 in `continueCredits`;
  // returns the computed value (possibly 0).
  int32_t UpdateContinueCredits();
  // Turns MILD back on when the EX game put it aside; clears the backup.
  void RestoreMild();
  // Zeroes the seven per-stage miss counters.
  void ClearStageCounters();
  // Zeroes every per-stage counter (misses, bombed, attacked): a new run
  // starts with none of the last run's.
  void ClearRunCounters();

  // Engine objects.
  Selene::ICore* engineCore = nullptr;
  Selene::ISpriteRenderer* spriteRenderer = nullptr;
  Selene::ITexture* textures[kTextureSlots] = {};
  Selene::IFile* currentFile = nullptr;
  Selene::IPackReader* packReader = nullptr;
  Selene::IFont* font = nullptr;
  Selene::IKeyboard* keyboard = nullptr;  // lent
  Selene::IJoystick* joystick = nullptr;  // lent
  Selene::IController* controller = nullptr;
  Selene::IMouse* mouse = nullptr;  // lent
  Selene::ITexture* renderTarget = nullptr;
  Selene::IStaticSound* sounds[kSoundSlots] = {};
  Selene::IStreamSound* bgms[kMusicSlots] = {};
  Selene::ILineRenderer* line = nullptr;

  // Actors, scenes and text.
  ActorList* enemyBulletList = nullptr;
  ActorList* enemyList = nullptr;
  ActorList* itemList = nullptr;
  ActorList* effectList = nullptr;
  std::deque<ScorePopupRequest> scorePopups;  // its length is `ratioEffectCount`
  std::deque<Roof> roofs;                     // in insertion order
  ActorList* shotList = nullptr;
  ActorList* optionList = nullptr;
  ActorList* bombList = nullptr;
  std::shared_ptr<Player> player;
  SceneList* sceneList = nullptr;
  StageEvent* stageEvents = nullptr;  // the loaded stage file's event queues
  SpriteText* spriteText = nullptr;
  StageMap* stageMap = nullptr;  // the current stage's map; null until the first is read

  // Input and replay.
  int32_t replaying = 0;
  Input* input = nullptr;
  Input* liveInput = nullptr;
  ReplayInput* replayInput = nullptr;
  Replay* replayData = nullptr;

  // Stage state shared with the scripts.
  float scrollX = 0.0f, scrollY = 0.0f, scrollSpeed = 0.0f, scrollAngle = 0.0f;
  int32_t ratio = 1;  // at most 64: set through SetRatio
  int32_t ratioBoost = 0;
  int32_t point = 0;

  // Records, settings and counters.
  std::vector<HiscoreEntry> rankingTables[3];
  bool hiscoreRefused = false;    // "hiscore.dat" exists but did not load
  bool configRefused = false;     // "config.dat" exists but did not load
  bool keyConfigRefused = false;  // "key.cfg" exists but did not run
  Selene::ColorF bgcolor{1.0f, 1.0f, 1.0f, 1.0f};
  int32_t quake = 0;
  bool titleSeen = false;
  int32_t lastHitSoundFrame = 0;
  int32_t demoIndex = 0;
  int32_t bgmStartFrame = -1;
  int32_t frameRate = 60;
  int32_t rank = 0;
  int32_t continueCredits = 1;
  GameSettings settings;
  int32_t savedMild = 0;      // the player's own MILD setting
  int32_t exMildBackup = -1;  // MILD put aside by an EX game; -1 when none
  int32_t endingRoute = 0;    // "kolven_appear" at the all clear: the epilogue's route
  std::shared_ptr<Achievement> achievements;
  // False for a session that leaves the records as they are (a run started
  // by QV_START_STAGE): RecordResult and SaveAchievements then save nothing.
  bool savesRecords = true;
  std::deque<int32_t> unlockQueue;
  int32_t stageMisses[7] = {};
  bool stageBombed[7] = {};
  bool stageAttacked[7] = {};

 private:
  Game() = default;
  ~Game() = default;
};

// Returns the state of `id` in Game's table and sets it to 1. Without a table,
// or for an id outside it, nothing changes and the id reads as unlocked (1),
// so that no caller queues it.
int32_t TestAndSetAcvFlag(int32_t id);

// Unlocks `id`, except while a replay plays; a newly unlocked id is appended
// to Game's `unlockQueue` for the unlock notice. Also the script function
// `UnlockAcv`.
void UnlockAcv(Acv id);
