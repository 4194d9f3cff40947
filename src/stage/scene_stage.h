// The in-game scene: one object plays one stage. Made with a stage id, the
// replay and demo flags, a replay file name and a start record, it brings the
// whole game state to the start of that stage at once (StartStage). Every
// frame it runs the input, the actors and their hit passes, the stage clear
// and the stage events (Update), then the post-updates, the removal of the
// dead, the scroll and the face window (PostUpdate); it draws the field
// (Render) and carries out the requests stored during the frame
// (NextScene), the only place where it pushes and pops scenes.
//
// Stage ids: 0, 1, 2 the first loop; 3, 4, 5 the second (the same files as
// 0, 1, 2); 6 the extra stage; 255 the tutorial.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/scene.h"
#include "core/stage_start_record.h"
#include "core/stage_view.h"
#include "stage/face_window.h"
#include "stage/stage_event.h"

class Bullet;
class BulletEffectSnow;
class Game;

class SceneActorsTest1 : public Scene, public StageView, private StageEventActions {
 public:
  // `replayFileName` is kept only when `isReplay`; without `record` the stage
  // starts from a fresh record (score 0, life 2, gauge 87, point 80). Sets
  // itself as the running stage's view.
  SceneActorsTest1(int32_t stage, bool isReplay, bool isDemo, const char* replayFileName,
                   const StageStartRecord* record);
  ~SceneActorsTest1() override;

  void Update() override;
  void PostUpdate() override;
  void Render() override;
  void NextScene() override;

  // Arms the clear timer once the timed events are used up and no enemy or
  // enemy bullet is left; counts it while the field stays empty (a late
  // enemy disarms it); asks for the result screen at 299 frames and for the
  // route of the run at 300.
  void CheckStageClear();

  // The scripts' members.
  void SetFaceId(int32_t id) { face.SetFace(id); }
  void SetFaceStr(int32_t line, const char* text) { face.SetLine(line, text); }
  void SetEndStage() { endStageRequested = true; }
  int32_t GetSecret() const { return secretCount; }

  // StageView.
  int32_t StageId() const override { return stageId; }
  int32_t SecretCount() const override { return secretCount; }
  int32_t AddSecret() override { return ++secretCount; }
  Bullet* WatchedActor() const override { return watchedActor; }

  int32_t eventDelay = 0;  // frames since the last timed event was consumed
  bool isReplay = false;
  bool isDemoMode = false;
  std::string replayFileName;
  int32_t stageId = 0;
  int32_t ratioDecayCounter = 0;
  int32_t ratioLastFrame = 1;
  int32_t boostFrames = 0;
  StageStartRecord startRecord;
  int32_t secretCount = 0;
  bool skipEvents = false;
  bool clearArmed = false;
  int32_t stageClearTimer = 0;
  bool endStageRequested = false;
  float sceneScrollAngle = 0.0f, sceneScrollSpeed = 0.0f;
  float sceneScrollX = 0.0f, sceneScrollY = 0.0f;
  FaceWindow face;
  Bullet* watchedActor = nullptr;  // not owned; dropped when it dies
  // In the snowy stages; let go (actors/let_go.h) when the scene is destroyed.
  std::shared_ptr<BulletEffectSnow> snowEffect;

 private:
  // `fromRecord`: the stage was given its start record (a later stage of a run).
  void StartStage(bool fromRecord);
  // The ratio step, run while no bomb exists: outside boost mode the ratio
  // falls by 1 every 9 frames without a rise (21 while the player dies);
  // boost mode, entered at ratio 1 with the bomb gauge above 128, drives it
  // up to 16 over 2100 frames (achievement 39 at 16) until the gauge falls
  // below 128 or the player dies.
  void AdjustRatio();
  // Turns the front of the score pop-up queue into ratio texts: one per frame
  // plus one for every 8 requests waiting.
  void ProcessScorePopups();
  void SpawnLamps();
  void CheckPlayerDeath();
  // A due stage event's effect on the stage.
  void Execute(const StageEventEntry& e) override;
  void StartMusic();
  // Replaces this scene by the stage after it, live or from the replay.
  void StartNextStage();
  // The end of the run after the last stage: a live run records its result
  // and shows the closing screen (EX) or the epilogue; a replay goes back to
  // the title.
  void AllClear();
  // Pushes the screen `id` over the stage; none when the program has none.
  void PushScreen(Scenes id);
  // Pushes the screen `id` that ends the run over the stage (it pops the
  // stage when it closes); without one, returns to the title.
  void EndRunWith(Scenes id);
  // Empties the stage and returns to the title, on the live input; a replay
  // puts the player's own MILD setting back.
  void ReturnToTitle();
  ScrollPosition Scroll() const { return {sceneScrollX, sceneScrollY, sceneScrollSpeed}; }
};

// The scene frame at which a demonstration of stage `stage` goes back to the
// title (the input of that frame is still read); 0 for a stage whose
// demonstration plays to its own end.
int32_t DemoEndFrame(int32_t stage);

// Called at the end of every stage post-update (a test hook: the program
// sets one for QV_STATE_HASH). Null removes it.
using StageFrameObserver = void (*)(const SceneActorsTest1& scene);
void SetStageFrameObserver(StageFrameObserver observer);

// Called when a stage ends by its route, the end of a demonstration or a
// game over, before anything of the stage is reset (a test hook: the program
// sets one for QV_STATE_HASH). Null removes it.
using StageEndObserver = void (*)(const SceneActorsTest1& scene);
void SetStageEndObserver(StageEndObserver observer);

// The record a live run's next stage starts from: the point value and the
// player's counters now, seed 0.
StageStartRecord MakeStageStartRecord(const Game& game);
