/*
 * Runs the score-name entry over a 13 by 4 character grid. Update moves a wrapping cursor over the
 * grid and appends or deletes characters in `name`. Render draws the typed slots, the grid and the
 * END cell. NextScene copies `name` into the settings and pops. Update stamps lastMoveFrame and
 * lastInputFrame with `frame`, which PostUpdate advances, and Render turns their distance from
 * `frame` into the cursor's fading red.
 */
#include "screens/scene_name_entry.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/buttons.h"
#include "core/game.h"
#include "core/input.h"
#include "core/scene_list.h"
#include "core/sound_ids.h"
#include "core/sprite_text.h"

namespace {

// Each string has exactly kColumns characters and only those are copied, so `grid` holds no
// terminators. The last row's two final spaces lie under the END cell and can never be typed.
constexpr const char* kGridRows[SceneNameEntry::kRows] = {
    "ABCDEFGHIJKLM",
    "NOPQRSTUVWXYZ",
    "0123456789.-+",
    "!?#()=       ",
};

constexpr int32_t kFillPriority = 16;

constexpr Selene::ColorF kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Selene::ColorF kGrey{0.5f, 0.5f, 0.5f, 1.0f};
constexpr Selene::ColorF kBlack{0.0f, 0.0f, 0.0f, 1.0f};

}  // namespace

SceneNameEntry::SceneNameEntry() : Scene(SCENE_KEYCONFIG) {
  for (int32_t r = 0; r < kRows; ++r) std::memcpy(grid + r * kColumns, kGridRows[r], kColumns);
  const std::string configured = Game::Instance().GetPlayerName();
  // Capped at 15 so the zero-filled `name` keeps a terminator. A configured name of 11 characters
  // keeps length 11, above kMaxTyped, so decide types nothing until cancel brings it below 8.
  length = static_cast<int32_t>(std::min(configured.size(), sizeof name - 1));
  std::memcpy(name, configured.data(), static_cast<size_t>(length));
}

void SceneNameEntry::Update() {
  core->GetInputManager()->Update();
  Game& game = Game::Instance();
  Input& input = *game.input;
  const auto moved = [&] {
    lastMoveFrame = frame;
    game.PlaySE(SOUND_CURSOR);
  };

  if (input.IsPush(kButtonUp)) {
    row = row == 0 ? kRows - 1 : row - 1;
    moved();
  } else if (input.IsPush(kButtonDown)) {
    row = row == kRows - 1 ? 0 : row + 1;
    moved();
  }
  if (input.IsPush(kButtonLeft)) {
    // Leaving END to the left lands on column 10, passing over column 11, which belongs to END.
    if (OnEnd()) {
      column = kEndColumn - 2;
    } else {
      column = column == 0 ? kColumns - 1 : column - 1;
    }
    moved();
  } else if (input.IsPush(kButtonRight)) {
    column = column == kColumns - 1 ? 0 : column + 1;
    moved();
  }
  // The END cell spans the last two columns of the last row.
  if (row == kRows - 1 && column > kEndColumn - 2) column = kEndColumn;

  if (input.IsPush(kButtonDecide)) {
    if (OnEnd()) {
      request = SCENE_END;
    } else {
      // With the name full, a decide types nothing but still restarts the red frame's flash.
      if (length < kMaxTyped) name[length++] = grid[row * kColumns + column];
      lastInputFrame = frame;
    }
    game.PlaySE(SOUND_ITEM);
  }
  if (input.IsPush(kButtonCancel)) {
    // Writing zero keeps every byte after the end zero, which Render's slot test and NextScene's
    // strnlen rely on.
    if (length > 0) name[--length] = '\0';
    game.PlaySE(SOUND_CURSOR);
  }
}

void SceneNameEntry::Render() {
  SpriteText& text = *Game::Instance().spriteText;
  const bool blinkOn = (frame / 2) % 2 == 0;
  spriteRenderer->FillRect(Selene::RectF{0.0f, 0.0f, 320.0f, 240.0f}, kFillPriority, kBlack,
                           Selene::AB_OPACITY);

  text.size = 2.0f;
  text.Render("ENTER SCORE NAME", 20.0f, 8.0f, kWhite);
  text.RenderFont4(">", 64.0f, 45.0f, kGrey);

  // Only the first eight characters are shown. The green box marks slot `length`, so no slot
  // lights once eight or more are held.
  for (int32_t i = 0; i < kMaxTyped; ++i) {
    const float x = 81.0f + 20.0f * static_cast<float>(i);
    const Selene::ColorF box = i == length && blinkOn ? Selene::ColorF{0.0f, 0.3f, 0.0f, 1.0f}
                                                      : Selene::ColorF{0.1f, 0.1f, 0.1f, 1.0f};
    spriteRenderer->FillRect(Selene::RectF{x, 40.0f, 18.0f, 26.0f}, kFillPriority, box,
                             Selene::AB_OPACITY);
    if (name[i] != '\0') text.Render(std::string(1, name[i]), x + 3.0f, 45.0f, kWhite);
  }

  spriteRenderer->FillRect(Selene::RectF{14.0f, 84.0f, 294.0f, 112.0f}, kFillPriority,
                           Selene::ColorF{0.2f, 0.2f, 0.2f, 1.0f}, Selene::AB_BLEND);
  spriteRenderer->FillRect(Selene::RectF{15.0f, 85.0f, 292.0f, 110.0f}, kFillPriority, kBlack,
                           Selene::AB_BLEND);

  for (int32_t i = 0; i < kRows; ++i) {
    const float y = 88.0f + 26.0f * static_cast<float>(i);
    for (int32_t j = 0; j < kColumns; ++j) {
      const float x = 18.0f + 22.0f * static_cast<float>(j);
      const bool cursor = i == row && j == column;
      if (cursor) {
        // A red frame that flashes on each decide and a red cell that flashes
        // on each move, both fading.
        const float decided = 1.0f / (0.25f * static_cast<float>(frame - lastInputFrame) + 1.0f);
        // With a distance of 0 frames the outer frame is 1.0 red and the cell 0.9. After 4 frames
        // they are 0.5 and about 0.43. The cell never drops below 0.2.
        const float moved = 0.7f / (0.5f * static_cast<float>(frame - lastMoveFrame) + 1.0f) + 0.2f;
        spriteRenderer->FillRect(Selene::RectF{x - 1.0f, y - 1.0f, 24.0f, 28.0f}, kFillPriority,
                                 Selene::ColorF{decided, 0.0f, 0.0f, 1.0f}, Selene::AB_BLEND);
        spriteRenderer->FillRect(Selene::RectF{x, y, 22.0f, 26.0f}, kFillPriority,
                                 Selene::ColorF{moved, 0.0f, 0.0f, 1.0f}, Selene::AB_BLEND);
      }
      text.Render(std::string(1, grid[i * kColumns + j]), x + 5.0f, y + 5.0f,
                  cursor && blinkOn ? kWhite : kGrey);
    }
  }

  // END is drawn over the last row's two final cells and turns white on the blink while the cursor
  // is there.
  text.RenderFont4("END", 277.0f, 171.0f, OnEnd() && blinkOn ? kWhite : kGrey);
  text.size = 1.0f;
}

void SceneNameEntry::NextScene() {
  if (request != SCENE_END) return;
  request = SCENE_NONAME;
  Game& game = Game::Instance();
  // The settings hold 16 bytes. Zeroing them first and copying at most 15 leaves a terminator, so
  // a 15-character name is stored whole.
  char(&stored)[16] = game.settings.name;
  std::memset(stored, 0, sizeof stored);
  std::memcpy(stored, name, strnlen(name, sizeof stored - 1));
  // This scene is destroyed by the pop: nothing of it is touched after.
  game.sceneList->Pop();
}
