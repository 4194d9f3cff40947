/*
 * Runs the achievement list. Update moves the cursor kept in the public row and column and records
 * a return request. Render draws the grid, the summary and the detail under the cursor, and
 * NextScene acts on the request by popping the screen. PostUpdate's frame count drives the
 * blinking of the selected cell.
 */
#include "screens/scene_achievement_list.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "core/achievement.h"
#include "core/buttons.h"
#include "core/draw_layers.h"
#include "core/game.h"
#include "core/input.h"
#include "core/scene_list.h"
#include "core/shift_jis.h"
#include "core/sound_ids.h"
#include "core/sprite_text.h"
#include "screens/achievement_icon.h"

namespace {

constexpr int32_t kRepeatFirst = 20, kRepeatInterval = 4;

constexpr int32_t kColumns = 10;
constexpr int32_t kLastRow = 5;         // the short row
constexpr int32_t kLastRowColumns = 5;  // its cells
constexpr int32_t kMaxPoints = 150;
constexpr int32_t kTitleHintAcv = 2;  // once unlocked, locked titles show

constexpr float kCellPitch = 26.0f;
constexpr float kGridX = 33.0f, kGridY = 36.0f;

Selene::ColorF Grey(float v) { return Selene::ColorF{v, v, v, 1.0f}; }

std::string PointsText(int32_t points) {
  char text[16];
  std::snprintf(text, sizeof text, "%3d PT", static_cast<int>(points));
  return text;
}

// Any state but 0 counts as unlocked for the total and the detail lines.
bool Unlocked(const AchievementEntry& entry) { return entry.state != 0; }

}  // namespace

// The key repeat set here is turned off again in NextScene before the pop.
SceneAcv::SceneAcv() : Scene(SCENE_ACV) {
  if (Selene::IController* controller = Game::Instance().controller) {
    controller->SetRepeat(kRepeatFirst, kRepeatInterval);
  }
}

void SceneAcv::Update() {
  core->GetInputManager()->Update();
  Game& game = Game::Instance();
  Input& input = *game.input;
  // Cancel counts only when Decide is not pushed in the same frame; the cursor can still move in
  // that frame, because processing goes on.
  if (input.IsPush(kButtonCancel) && !input.IsPush(kButtonDecide)) {
    request = SCENE_TITLE;
    game.PlaySE(SOUND_CURSOR);
  }
  // Row 5 holds columns 0..4 only: a move that would land past them wraps.
  const bool shortRowColumn = column >= kLastRowColumns;
  if (input.IsPush(kButtonUp)) {
    // Up from row 0 goes to row 5, or to row 4 when the column is 5..9; for example, column 7
    // lands on row 4.
    if (--row < 0) row = shortRowColumn ? kLastRow - 1 : kLastRow;
  } else if (input.IsPush(kButtonDown)) {
    if (++row > kLastRow) row = 0;
    // Down onto row 5 from column 5..9 skips that row: row 4, column 7 goes to row 0.
    if (row == kLastRow && shortRowColumn) row = 0;
  } else if (input.IsPush(kButtonLeft)) {
    // Left from column 0 wraps to the row's last cell: column 4 on row 5, column 9 elsewhere.
    if (--column < 0) column = row == kLastRow ? kLastRowColumns - 1 : kColumns - 1;
  } else if (input.IsPush(kButtonRight)) {
    if (++column >= kColumns) column = 0;
    // On row 5, Right from column 4 reaches 5 and wraps to 0.
    if (row == kLastRow && column >= kLastRowColumns) column = 0;
  } else {
    // With no direction pushed, the method returns before the cursor sound below, so that sound is
    // skipped when nothing moved.
    return;
  }
  game.PlaySE(SOUND_CURSOR);
}

void SceneAcv::Render() {
  Game& game = Game::Instance();
  SpriteText& text = *game.spriteText;
  spriteRenderer->FillRect(Selene::RectF{0.0f, 0.0f, 320.0f, 240.0f}, PRIORITY_DEFAULT,
                           Selene::ColorF{0.0f, 0.0f, 0.0f, 0.85f}, Selene::AB_BLEND);
  text.size = 2.0f;
  text.Render("ACHIEVEMENT.", 33.0f, 7.0f, Grey(1.0f));
  text.size = 1.0f;

  const float f = static_cast<float>(frame);
  // Row 2, column 3 gives cursor 23, which is compared with each id as the grid is drawn.
  const int32_t cursor = row * kColumns + column;
  int32_t total = 0;
  const int32_t count =
      game.achievements != nullptr ? static_cast<int32_t>(game.achievements->entries.size()) : 0;
  // Draws Achievement::kCount cells whatever the table size; ids at or past count are drawn
  // locked, add nothing to the total and get no detail.
  for (int32_t id = 0; id < Achievement::kCount; ++id) {
    if (id < count) {
      const AchievementEntry& entry = game.achievements->entries[static_cast<size_t>(id)];
      if (Unlocked(entry)) total += entry.points;
    }
    const float x = kGridX + kCellPitch * static_cast<float>(id % kColumns);
    const float y = kGridY + kCellPitch * static_cast<float>(id / kColumns);
    const bool selected = id == cursor;
    // The selected cell's grey swings between 0.4 and 1.0 with the sine of the frame count in
    // radians.
    const float back = selected ? 0.7f + 0.3f * std::sin(f) : 0.3f;
    spriteRenderer->FillRect(Selene::RectF{x, y, 22.0f, 22.0f}, kPriorityNotice, Grey(back),
                             Selene::AB_BLEND);
    const float icon = selected ? 1.0f - 0.2f * static_cast<float>((frame / 2) % 2) : 0.8f;
    DrawAchievementIcon(id, x + 1.0f, y + 1.0f, Grey(icon));
    if (selected && id < count) RenderDetail(id);
  }

  char summary[32];
  // The percentage of kMaxPoints is truncated by integer division: 100 points gives 100 × 100 /
  // 150 = 66%.
  std::snprintf(summary, sizeof summary, "%3d PT (%3d%%)", static_cast<int>(total),
                static_cast<int>(total * 100 / kMaxPoints));
  text.RenderP(summary, 215.0f, 15.0f, Grey(1.0f));
}

void SceneAcv::RenderDetail(int32_t id) const {
  Game& game = Game::Instance();
  SpriteText& text = *game.spriteText;
  // Needs a non-null table and an id below its size, which the call in Render checks.
  const std::deque<AchievementEntry>& entries = game.achievements->entries;
  const AchievementEntry& entry = entries[static_cast<size_t>(id)];
  if (Unlocked(entry)) {
    text.RenderP(entry.title, 33.0f, 204.0f, Grey(1.0f));
    text.RenderP(entry.description, 57.0f, 216.0f, Grey(1.0f));
    text.RenderP(PointsText(entry.points), 251.0f, 204.0f, Grey(1.0f));
    return;
  }
  // The title hint tests for a state of at least 1, while Unlocked counts any nonzero state.
  const bool hint = entries.size() > kTitleHintAcv && entries[kTitleHintAcv].state >= 1;
  static const std::string kHidden = ToShiftJis("？？？？");
  text.RenderP(hint ? entry.title : std::string("LOCKED"), 33.0f, 204.0f, Grey(1.0f));
  text.RenderP(kHidden, 57.0f, 216.0f, Grey(1.0f));
  text.RenderP("--- PT", 251.0f, 204.0f, Grey(1.0f));
}

void SceneAcv::NextScene() {
  if (request != SCENE_TITLE) return;
  request = SCENE_NONAME;
  if (Selene::IController* controller = Game::Instance().controller) controller->SetRepeat(0, 0);
  // This scene is destroyed by the pop: nothing of it is touched after.
  Game::Instance().sceneList->Pop();
}
