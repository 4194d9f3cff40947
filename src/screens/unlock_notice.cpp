/*
 * Runs the unlock notice as a scene overlay. Update starts a notice, PostUpdate advances its timer
 * and pops the front of Game's unlock queue when the notice ends, and Render draws while the timer
 * is not -1. The timer and that queue are the only state involved, and the front of the queue is
 * always the notice on screen.
 */
#include "screens/unlock_notice.h"

#include <algorithm>
#include <string>

#include "actors/player.h"
#include "core/draw_layers.h"
#include "core/game.h"
#include "core/math.h"
#include "core/sound_ids.h"
#include "core/sprite_text.h"
#include "screens/achievement_icon.h"

namespace {}  // namespace

void UnlockNotice::Update(int32_t frame) {
  // A notice starts only on a frame that is a multiple of 80 and only while none is showing, so
  // several queued unlocks come out spaced apart.
  if (frame % 80 == 0 && timer == -1 && !game_.unlockQueue.empty()) {
    timer = 0;
    game_.PlaySE(SOUND_ACV);
  }
}

void UnlockNotice::Render(int32_t frame) {
  if (timer >= 0) Draw(frame);
}

void UnlockNotice::PostUpdate() {
  if (timer < 0) return;
  ++timer;
  // At 180 the timer goes back to -1 and the front is popped, so the next queued notice waits for
  // the next multiple of 80.
  if (timer == kNoticeFrames) {
    timer = -1;
    game_.PopUnlockNotice();
  }
}

void UnlockNotice::Draw(int32_t frame) const {
  Game& game = game_;
  if (game.unlockQueue.empty()) return;
  const int32_t id = game.unlockQueue.front();
  const std::string title = game.achievements != nullptr ? game.achievements->Title(id) : "";
  const int32_t t = timer;
  // flash alternates between 0 and 1 every two frames.
  const float flash = static_cast<float>((frame / 2) % 2);

  // The width grows with the title, counting at least 10 characters: a 4-character title gives
  // 10*6+31 = 91, which is right-aligned to x 229.
  const int32_t width = std::max(static_cast<int32_t>(title.size()), 10) * 6 + 31;
  const float x = static_cast<float>(320 - width);
  // The notice slides down from y -30 and reaches 0 at t 15; t 5 gives -20.
  const float y = static_cast<float>(std::min(2 * t - 30, 0));

  float proximity = 1.0f;
  if (game.player != nullptr) {
    const float d = Distance(game.player->x, game.player->y, 256.0f, 0.0f);
    // Within 100 of the point (256, 0) the notice dims with the player's distance, never below
    // 0.1: at a distance of 50 the alpha is halved.
    if (d < 100.0f) proximity = std::max(d / 100.0f, 0.1f);
  }
  float fade = 1.0f;
  // The fade covers the last frames: t 170 gives 11/20 = 0.55 and t 179 gives 0.1.
  if (t > 160) fade = std::max(static_cast<float>(181 - t) / 20.0f, 0.0f);
  const float alpha = fade * proximity;

  Selene::ISpriteRenderer* sprites = game.spriteRenderer;
  const float w = static_cast<float>(width);
  sprites->FillRect(Selene::RectF{x, y, w, 30.0f}, kPriorityNotice,
                    Selene::ColorF{0.0f, 0.0f, 0.0f, 0.7f * alpha}, Selene::AB_BLEND);
  sprites->FillRect(Selene::RectF{x + 1.0f, y + 1.0f, w - 2.0f, 28.0f}, kPriorityNotice,
                    Selene::ColorF{0.2f, 0.2f, 0.2f, 0.7f * alpha}, Selene::AB_BLEND);
  DrawAchievementIcon(id, x + 3.0f, y + 4.0f,
                      Selene::ColorF{1.0f, 1.0f, 1.0f, (0.7f + 0.29f * flash) * alpha});

  SpriteText& text = *game.spriteText;
  const int32_t priority = text.priority;
  // The shared text renderer's priority is swapped for the notice's and restored afterwards, so
  // other text keeps its own layer.
  text.priority = kPriorityNotice;
  text.Render("UNLOCKED:", x + 28.0f, y + 5.0f, Selene::ColorF{1.0f, 1.0f, 1.0f, alpha});
  text.Render(title, x + 28.0f, y + 16.0f,
              Selene::ColorF{1.0f - 0.2f * flash, 1.0f - 0.4f * flash, 1.0f - 0.4f * flash, alpha});
  text.priority = priority;
}
