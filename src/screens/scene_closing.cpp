/*
 * Draws the closing screen over a pulsing red veil that fades in from black, and calls
 * LeaveToTitle on a title request.
 */
#include "screens/scene_closing.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/game.h"
#include "core/shift_jis.h"
#include "core/sprite_text.h"

namespace {

constexpr int32_t kTextPriority = 19;
constexpr int32_t kVeilPriority = 5;
// The fade (20) sits above the text (19), and the text above the veil (5), so the fade covers the
// text too in the first frames.
constexpr int32_t kFadePriority = 20;

const std::string& ThanksLine() {
  static const std::string line = ToShiftJis("さいごまであそんでくれて、ありがとう！！");
  return line;
}

// The maker's name pushed to the right by twelve ideographic spaces.
const std::string& MakerLine() {
  static const std::string line = ToShiftJis(
      "\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000"
      "Ｑｕｅｌｍａｒｎ");
  return line;
}

}  // namespace

SceneFin::SceneFin() : SceneRunEnd(SCENE_FIN) {}

void SceneFin::Render() {
  SpriteText& text = *Game::Instance().spriteText;
  // The shared text priority is saved and restored at the end, so other text draws keep theirs.
  const int32_t savedPriority = text.priority;
  text.priority = kTextPriority;
  const float f = static_cast<float>(frame);

  // The veil's colour cycles about every 113 frames (2π × 18).
  const float s = std::sin(f / 18.0f);
  spriteRenderer->FillRect(
      Selene::RectF{0.0f, 0.0f, 320.0f, 240.0f}, kVeilPriority,
      Selene::ColorF{0.275f + 0.06f * s, 0.075f + 0.02f * s, 0.095f + 0.02f * s, 0.65f},
      Selene::AB_BLEND);
  spriteRenderer->FillRect(Selene::RectF{0.0f, 0.0f, 320.0f, 240.0f}, kFadePriority,
                           Selene::ColorF{0.0f, 0.0f, 0.0f, std::max(1.0f - f / 40.0f, 0.0f)},
                           Selene::AB_BLEND);

  // Every 8 frames green and blue drop to 0.5, which makes the heading blink red.
  const float e = 1.0f - 0.5f * static_cast<float>((frame / 8) % 2);
  text.size = 2.0f;
  text.Render("THANKS FOR PLAYING !", 40.0f, 95.0f, Selene::ColorF{1.0f, e, e, 1.0f});
  text.size = 1.0f;
  const Selene::ColorF white{1.0f, 1.0f, 1.0f, 1.0f};
  text.RenderP(ThanksLine(), 80.0f, 129.0f, white);
  text.RenderP(MakerLine(), 80.0f, 145.0f, white);
  text.priority = savedPriority;
}

void SceneFin::NextScene() {
  if (request != SCENE_TITLE) return;
  request = SCENE_NONAME;
  LeaveToTitle();
}
