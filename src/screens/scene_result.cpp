/*
 * Runs the stage clear screen from one counter, frame, which Update reads and then increments, and
 * PostUpdate increments again. Update compares the counter it started with against kLines to mark
 * lines shown and play their sounds. It also scales the music down, and from kInputFrom it stops
 * the music and reads buttons. Render draws the shown lines through RenderLine and calls
 * ApplyBonus the first time each line is drawn; appliedLines is what keeps each bonus from being
 * added twice. Achievements are decided once, in the constructor, from the game's per-stage
 * counters.
 */
#include "screens/scene_result.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "actors/actor_list.h"
#include "actors/player.h"
#include "core/achievement.h"
#include "core/buttons.h"
#include "core/game.h"
#include "core/input.h"
#include "core/registry.h"
#include "core/scene_list.h"
#include "core/sound_ids.h"
#include "core/sprite_text.h"
#include "stage/scene_stage.h"

namespace {

// The counter value after which each line shows, and whether the update that
// meets it plays the item sound.
struct Line {
  int32_t shownAfter;
  bool sound;
};
// Indexed by line number. A line shows once the counter is strictly above its threshold; all
// thresholds are even, so the update sees each one exactly once unless the counter jumps.
constexpr Line kLines[SceneResult::kLineCount] = {
    {100, false}, {160, false}, {220, true}, {280, true}, {340, true}, {500, false},
};
constexpr int32_t kFadeEnd = 100;    // the music fades out below this counter
constexpr int32_t kInputFrom = 200;  // buttons and the music stop from here
constexpr int32_t kJumpTo = 340;     // a press before this jumps here
constexpr int32_t kLeaveAfter = 500;

constexpr int32_t kPriority = 20;
constexpr int32_t kIconTexture = 1;
constexpr int32_t kAnimSmallItem = 62;
constexpr int32_t kAnimItem = 61;
constexpr int32_t kSmallItemBonus = 100;
constexpr int32_t kItemBonus = 500;
constexpr int32_t kBombBonus = 300;

// Achievements for the three first-loop stages: no miss, no bomb, never
// attacked; the third no-miss also counts for the whole loop.
constexpr int32_t kAcvNoMiss = 5;
constexpr int32_t kAcvNoBomb = 9;
constexpr int32_t kAcvPacifist = 12;
constexpr int32_t kAcvAllNoMiss = 8;
constexpr int32_t kAwardingStages = 3;

constexpr float kIconX = 44.0f;
constexpr float kCountX = 60.0f;
constexpr float kBonusX = 164.0f;

Selene::ColorF White() { return Selene::ColorF{1.0f, 1.0f, 1.0f, 1.0f}; }

template <class... Args>
std::string Format(const char* format, Args... args) {
  // Longer output is truncated to 47 characters by snprintf.
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, format, args...);
  return buffer;
}

// bomb·100/256, truncated: 128 gives 50 and 200 gives 78.
int32_t BombPercent(const Player& player) { return player.bomb * 100 / 256; }

// What line `line` adds to the score (0 for the lines without a bonus).
int64_t LineBonus(int32_t line, const Player& player) {
  // 64-bit products: 37 small items give 3700, 4 items give 2000, and 50 % bomb gives 15000.
  switch (line) {
    case 2: return int64_t{player.sitem} * kSmallItemBonus;
    case 3: return int64_t{player.item} * kItemBonus;
    case 4: return int64_t{BombPercent(player)} * kBombBonus;
    default: return 0;
  }
}

}  // namespace

SceneResult::SceneResult() : Scene(SCENE_RESULT) { AwardAchievements(); }

void SceneResult::AwardAchievements() const {
  Game& game = Game::Instance();
  // FindGameScene's scene cast to the stage type; null when there is no game scene or it is some
  // other scene.
  const auto* stage = dynamic_cast<const SceneActorsTest1*>(game.sceneList->FindGameScene().get());
  if (stage == nullptr) return;
  const int32_t s = stage->stageId;
  if (s < 0 || s >= kAwardingStages) return;
  if (game.stageMisses[s] == 0) {
    // The ids are consecutive per stage: stages 0 to 2 unlock 5 to 7 for no miss, 9 to 11 for no
    // bomb and 12 to 14 for pacifist.
    UnlockAcv(Acv{kAcvNoMiss + s});
    // Checked only when stage index 2 is cleared, from the misses the game kept for all three
    // stages.
    if (s == 2 && game.stageMisses[0] == 0 && game.stageMisses[1] == 0) {
      UnlockAcv(Acv{kAcvAllNoMiss});
    }
  }
  if (!game.stageBombed[s]) UnlockAcv(Acv{kAcvNoBomb + s});
  if (!game.stageAttacked[s]) UnlockAcv(Acv{kAcvPacifist + s});
}

void SceneResult::Update() {
  Game& game = Game::Instance();
  // The counter before this update's increment, so the update sees 0, 2, 4 and so on.
  const int32_t c = frame;
  for (int32_t i = 0; i < kLineCount; ++i) {
    if (c > kLines[i].shownAfter) shownLines[i] = true;
    if (c == kLines[i].shownAfter && kLines[i].sound) game.PlaySE(SOUND_ITEM);
  }
  const int32_t n = ++frame;
  if (c < kFadeEnd) {
    // Works out to (100−n)·volumeBGM/100: with volume 80 and c = 40, n = 41 gives 59·0.8 = 47.2;
    // the last step, c = 98, gives 0.8.
    fadeVolume = static_cast<float>(200 - 2 * n) * 0.5f *
                 (static_cast<float>(game.settings.volumeBGM) / 100.0f);
    for (Selene::IStreamSound* music : game.bgms) {
      if (music != nullptr) music->SetVolume(fadeVolume);
    }
    return;
  }
  // Between the fade and kInputFrom nothing runs, and the music stays at its last faded volume.
  if (n < kInputFrom) return;
  // Stop is called on every update from here on, not only on the first.
  for (Selene::IStreamSound* music : game.bgms) {
    if (music != nullptr) music->Stop();
  }
  core->GetInputManager()->Update();
  // The live input even in a replay: the viewer leaves this screen.
  Input& input = *game.liveInput;
  if (!input.IsPush(kButtonDecide) && !input.IsPush(kButtonCancel)) return;
  // A press between kJumpTo and kLeaveAfter does nothing.
  if (n > kLeaveAfter) {
    request = SCENE_END;
  } else if (n < kJumpTo) {
    // The next update sees an odd counter: the skipped lines show silently.
    frame = kJumpTo;
  }
}

void SceneResult::PostUpdate() { ++frame; }

void SceneResult::Render() {
  SpriteText& text = *Game::Instance().spriteText;
  // Saved and restored so text drawn by other scenes keeps its priority.
  const int32_t savedPriority = text.priority;
  text.priority = kPriority;
  // Darkens over 45 counter steps to 0.8; at counter 20 the alpha is 0.356.
  const float dim = std::min(static_cast<float>(frame) * 0.8f / 45.0f, 0.8f);
  spriteRenderer->FillRect(Selene::RectF{0.0f, 0.0f, 256.0f, 240.0f}, kPriority,
                           Selene::ColorF{0.0f, 0.0f, 0.0f, dim}, Selene::AB_BLEND);
  if (frame >= kFadeEnd) {
    for (int32_t i = 0; i < kLineCount; ++i) {
      if (!shownLines[i]) continue;
      RenderLine(i);
      // Called for every shown line; lines without a bonus add 0. Item and bomb counts are read at
      // the moment the line first draws.
      if (!appliedLines[i]) ApplyBonus(i);
    }
  }
  text.priority = savedPriority;
}

void SceneResult::RenderLine(int32_t line) {
  Game& game = Game::Instance();
  SpriteText& text = *game.spriteText;
  const Player& player = *game.player;
  const float h = static_cast<float>(text.height);
  // With h = 8: step 16, y0 72, y1 88, y2 104, y3 136 after a one-step gap, and y4 184 after two
  // more.
  const float step = h + 8.0f;
  const float y0 = 120.0f - 3.0f * step;
  const float y1 = y0 + step;
  const float y2 = y1 + step;
  const float y3 = y2 + 2.0f * step;
  const float y4 = y3 + 3.0f * step;
  const bool bright = (frame / 4) % 2 == 1;
  const Selene::ColorF yellow =
      bright ? Selene::ColorF{1.0f, 1.0f, 0.0f, 1.0f} : Selene::ColorF{0.5f, 0.5f, 0.0f, 1.0f};

  const auto icon = [&](int32_t type, float y) {
    const AnimationInfo& anim = AnimationSetting::Instance().Get(type);
    spriteRenderer->DrawSquare(Selene::RectF{kIconX, y, anim.w, anim.h}, kPriority, White(),
                               anim.GetFrameRect(frame / 4), game.textures[kIconTexture], 0, 0,
                               Selene::AB_BLEND);
  };
  const auto bonus = [&](float y) {
    text.Render(Format("%8lld", static_cast<long long>(LineBonus(line, player))), kBonusX, y,
                yellow);
  };
  const auto itemRow = [&](int32_t type, int32_t count, float y) {
    icon(type, y);
    text.Render(Format("  * %5d", count), kCountX, y + 4.0f, White());
    bonus(y + 4.0f);
  };

  switch (line) {
    case 0:
      text.size = 2.0f;
      // Double size, placed 2h+14 above the first row; the size is set back to 1 for the other
      // lines.
      text.Render("STAGE CLEAR.", kIconX, y0 - 2.0f * h - 14.0f, White());
      text.size = 1.0f;
      return;
    case 1: text.Render("ITEM BONUS:", kIconX, y0 + 4.0f, White()); return;
    case 2: itemRow(kAnimSmallItem, player.sitem, y1); return;
    case 3: itemRow(kAnimItem, player.item, y2); return;
    case 4:
      text.Render(Format("BOMB BONUS: %3d %%", BombPercent(player)), kIconX, y3 + 4.0f, White());
      bonus(y3 + 4.0f);
      return;
    default: {
      // Toggles every 20 counter values.
      const float grey = (frame / 20) % 2 == 0 ? 0.8f : 1.0f;
      text.Render("PUSH ANY BUTTON.", 140.0f, y4 + 4.0f, Selene::ColorF{grey, grey, grey, 1.0f});
      return;
    }
  }
}

void SceneResult::ApplyBonus(int32_t line) {
  // Marked before scoring, so a later draw of the same line adds nothing.
  appliedLines[line] = true;
  Player& player = *Game::Instance().player;
  player.AddScoreCapped(LineBonus(line, player));
  player.CheckExtend();
}

void SceneResult::NextScene() {
  if (request != SCENE_END) return;
  Game& game = Game::Instance();
  // The effect list is emptied before the pop.
  ClearActorList(*game.effectList);
  request = SCENE_NONAME;
  // This scene is destroyed by the pop: nothing of it is touched afterwards.
  game.sceneList->Pop();
}
