/*
 * Runs the continue question as three steps each frame: Update reads the menu and turns an answer
 * into `decidedFrame` or a request, Render draws from the same counter and `decidedFrame`, and
 * NextScene acts on the request and pops. A yes does not leave at once. It only stores the
 * counter, and SCENE_END is requested once the counter has run more than kResumeDelay past it.
 * Revive is called only from NextScene on SCENE_END, and it carries the player's secret, result
 * state and continue count across a full reset.
 */
#include "screens/scene_continue.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "actors/actor_classes.h"
#include "actors/player.h"
#include "actors/record_result.h"
#include "core/achievement.h"
#include "core/buttons.h"
#include "core/game.h"
#include "core/input.h"
#include "core/menu_input.h"
#include "core/scene_list.h"
#include "core/shift_jis.h"
#include "core/sound_ids.h"
#include "core/sprite_text.h"

namespace {

constexpr int32_t kAnswerFrame = 60;  // the first counter that reads the menu
constexpr int32_t kResumeDelay = 60;  // frames of "- CONTINUE -" after yes
constexpr int32_t kItemYes = 0;
constexpr int32_t kItemNo = 1;
constexpr int32_t kAcvContinued = 51;
constexpr int32_t kPriority = 20;
constexpr int32_t kBarPriority = 19;

Selene::ColorF White(float alpha = 1.0f) { return Selene::ColorF{1.0f, 1.0f, 1.0f, alpha}; }

// The question with the credits left before this continue took one.
std::string Question(int32_t remaining) {
  // Converted once on first use. `%2d` pads the count to two places, so 3 renders as a space
  // followed by 3.
  static const std::string format = ToShiftJis("こんてぃぬー？（のこり%2d）");
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format.c_str(), remaining);
  return buffer;
}

}  // namespace

SceneContinue::SceneContinue() : Scene(SCENE_CONTINUE) {
  menu = std::make_shared<Menu>(
      std::vector<MenuItem>{{kItemYes, ToShiftJis("は　い")}, {kItemNo, ToShiftJis("いいえ")}});
  menu->active = true;
}

void SceneContinue::Update() {
  core->GetInputManager()->Update();
  if (frame < kAnswerFrame) return;
  if (decidedFrame != -1) {
    // With decidedFrame 100, the request comes at counter 161, the first counter whose difference
    // is above 60.
    if (frame - decidedFrame > kResumeDelay) request = SCENE_END;
    return;
  }
  Game& game = Game::Instance();
  Input& input = *game.input;
  // Read before StepMenuCursor moves the cursor, so a decide pressed in the same frame as up or
  // down answers the item that was highlighted before the move.
  const int32_t noted = menu->items[static_cast<size_t>(menu->cursor)].id;
  if (StepMenuCursor(*menu, input)) game.PlaySE(SOUND_CURSOR);
  if (!input.IsPush(kButtonDecide)) return;
  if (noted == kItemYes) {
    decidedFrame = frame;
    menu->active = false;
    UnlockAcv(Acv{kAcvContinued});
  } else if (noted == kItemNo) {
    request = SCENE_GAMEOVER;
    menu->active = false;
  }
}

void SceneContinue::PostUpdate() { ++frame; }

void SceneContinue::Render() {
  Game& game = Game::Instance();
  SpriteText& text = *game.spriteText;
  const int32_t savedPriority = text.priority;
  text.priority = kPriority;
  if (decidedFrame != -1) {
    // (frame / 3) % 2 gives alpha 0 or 1, so the text blinks 3 frames on and 3 frames off.
    text.RenderP("- CONTINUE -", 92.0f, 112.0f, White(static_cast<float>((frame / 3) % 2)));
    text.priority = savedPriority;
    return;
  }

  spriteRenderer->FillRect(Selene::RectF{0.0f, 0.0f, 320.0f, 240.0f}, kPriority,
                           Selene::ColorF{0.4f, 0.0f, 0.1f, 0.4f}, Selene::AB_BLEND);
  const int32_t h = text.height;
  const int32_t count = static_cast<int32_t>(menu->items.size());
  // Centres the items on y 120. For example, two items with a height of 16 give 120 - 2 * 26 / 2 =
  // 94, the question at 94 - 32 - 14 = 48, and the bar at 91 plus 24 per cursor step.
  const int32_t y0 = 120 - count * (h + 10) / 2;
  const bool answering = frame > kAnswerFrame;
  if (answering) {
    // Swings between 0 and 1 about every 31 frames, so the bar shifts from red to white and back.
    const float p = std::sin(static_cast<float>(frame) / 5.0f) * 0.5f + 0.5f;
    const int32_t barY = y0 + menu->cursor * (h + 8) + h / 2 - (h + 6) / 2;
    spriteRenderer->FillRect(
        Selene::RectF{76.0f, static_cast<float>(barY), 104.0f, static_cast<float>(h + 6)},
        kBarPriority, Selene::ColorF{1.0f, p, p, 0.75f}, Selene::AB_BLEND);
  }
  text.size = 2.0f;
  text.RenderP(Question(game.continueCredits + 1), 20.0f, static_cast<float>(y0 - 2 * h - 14),
               White());
  text.size = 1.0f;
  if (answering) {
    for (int32_t i = 0; i < count; ++i) {
      const MenuItem& item = menu->items[static_cast<size_t>(i)];
      const float alpha = item.enabled ? 1.0f : 0.5f;
      const Selene::ColorF color =
          i == menu->cursor ? Selene::ColorF{1.0f, 0.0f, 0.0f, alpha} : White(alpha);
      text.RenderP(item.text, 116.0f, static_cast<float>(y0 + i * (h + 8)), color);
    }
  }
  text.priority = savedPriority;
}

void SceneContinue::NextScene() {
  const Scenes r = request;
  if (r != SCENE_END && r != SCENE_GAMEOVER) return;
  Game& game = Game::Instance();
  if (r == SCENE_END) {
    Revive();
  } else {
    game.player->continueAnswered = 1;
  }
  request = SCENE_NONAME;
  // This scene is destroyed by the pop: nothing of it is touched afterwards.
  game.sceneList->Pop();
}

void SceneContinue::Revive() const {
  Game& game = Game::Instance();
  Player& player = *game.player;
  // Kept aside so the count survives Reset and comes back one higher. For example, a second
  // continue finds 1, stores 2 and does not record the run.
  const int32_t continued = player.continued;
  // A run enters the ranking on its first continue only.
  if (continued == 0) RecordPlayerResult(game);
  // Secret and result state are copied out here and written back after Reset, so the continue
  // keeps them.
  const int32_t secret = player.secret;
  const int32_t resultstate = player.resultstate;
  player.Reset();
  player.secret = secret;
  player.resultstate = resultstate;
  player.continued = continued + 1;
  player.continueAnswered = 1;
  // Every actor on the option list is moved onto the revived player; only those that are Option
  // objects also take the player's option mode.
  for (const std::shared_ptr<Bullet>& actor : *game.optionList) {
    actor->x = player.x;
    actor->y = player.y;
    if (auto* option = dynamic_cast<Option*>(actor.get())) option->ChangeMode(player.optionMode);
  }
}
