// The snow effect: waves of flakes, their fall and renewal, and their drawing.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "actors/actor_classes.h"
#include "core/draw_layers.h"
#include "core/game.h"
#include "platform/random.h"

namespace {

constexpr AnimationType kAnimFlake = 87;
constexpr int32_t kWaveFrames = 40;  // the timer's start; a wave every 41 updates
constexpr float kBottom = 240.0f;

}  // namespace

// Starts with a cap of 10 flakes and one flake per wave, and the first wave waits for the full
// timer; any flakes left from before are dropped.
void BulletEffectSnow::Reset() {
  Bullet::Reset();
  flakes.clear();
  flakeCap = 10;
  flakesPerWave = 1;
  waveTimer = kWaveFrames;
  SetAnimation(kAnimFlake);
}

void BulletEffectSnow::Renew(SnowFlake& f) {
  // Four draws in this order, whatever becomes of the flake.
  f.x = static_cast<float>(platform::Random() % 256);
  f.y = static_cast<float>(platform::Random() % 40);
  f.size = static_cast<float>(platform::Random() % 3 + 1);
  // The phase runs from 1 to 254 at birth and then counts up by one per update. Render fades a
  // flake in while its phase is below 180.
  f.phase = platform::Random() % 254 + 1;
}

void BulletEffectSnow::AddFlake() {
  SnowFlake f;
  Renew(f);
  flakes.push_back(f);
}

void BulletEffectSnow::Update() {
  const auto count = [this] { return static_cast<int64_t>(flakes.size()); };
  // The wave timer counts down only while there are fewer flakes than the cap. At the cap it stays
  // where it is until a flake is erased or the cap is raised.
  if (count() < flakeCap) {
    const int32_t t = waveTimer;
    waveTimer = t - 1;
    // The test uses the value read before the decrement, so a wave comes on the update that finds
    // the timer at 0. That update also sets the timer back to its start.
    if (t <= 0) {
      waveTimer = kWaveFrames;
      // A wave stops early at the cap or at kMaxFlakes, whichever is reached first, so a wave can
      // add fewer than flakesPerWave flakes.
      for (int32_t i = 0; i < flakesPerWave && count() < kMaxFlakes; ++i) AddFlake();
    }
  }

  // At most one flake is erased per update. Lowering flakeCap therefore thins the snow by one
  // flake per update, and only as flakes pass the bottom.
  bool removed = false;
  for (size_t i = 0; i < flakes.size();) {
    SnowFlake& f = flakes[i];
    if (f.y > kBottom) {
      Renew(f);
      if (!removed && count() > flakeCap) {
        removed = true;
        // The flake is renewed before it is erased, so its random draws are spent anyway. The
        // `continue` skips `++i` because the next flake has moved into slot i.
        flakes.erase(flakes.begin() + static_cast<std::ptrdiff_t>(i));
        continue;
      }
    } else {
      const float p = static_cast<float>(f.phase);
      const double wobble =
          (std::sin(static_cast<double>(p / 16.0f)) + std::cos(static_cast<double>(p / 8.0f))) *
          0.08;
      // The sideways drift depends on size: size 1 gives (1 - 2.4) * 0.2 = -0.28 per update, and
      // size 3 gives +0.12, with the phase wobble of up to about ±0.16 added on top.
      f.x = static_cast<float>(f.x + wobble + (f.size - 2.4) * 0.2);
      // Small flakes fall faster: size 1 falls (4 - 1) / 2.2 + 0.3 ≈ 1.66 per update, and size 3
      // falls about 0.75.
      f.y = static_cast<float>(f.y + (4.0 - f.size) / 2.2 + 0.3);
      ++f.phase;
    }
    ++i;
  }
}

void BulletEffectSnow::Render() {
  // An animation nothing registered has no flake sprite: nothing is drawn.
  if (spriteRenderer == nullptr || !spriteRenderer->IsDrawing() ||
      static_cast<int64_t>(animInfo.frames) * animInfo.interval <= 0) {
    return;
  }
  Selene::ITexture* texture = nullptr;
  // A texture index outside the slots leaves the texture null, and the square is still drawn.
  if (animInfo.texture >= 0 && animInfo.texture < kTextureSlots) {
    texture = Game::Instance().textures[animInfo.texture];
  }
  // Each flake uses frame 0 only, so the animation never advances.
  const Selene::RectF src = animInfo.GetFrameRect(0);
  for (const SnowFlake& f : flakes) {
    const double p = f.phase;
    // The alpha flickers between 0 and 1 with sin(18 * phase) in radians. Below phase 180 it is
    // scaled by phase / 180, so at phase 90 it is at most 0.5.
    double a = (std::sin(18.0 * p) + 1.0) / 2.0;
    if (f.phase < 180) a = p * a / 180.0;
    // The side length is 3.33 for size 1 and 4 for size 3.
    const float s = f.size / 3.0f + 3.0f;
    spriteRenderer->DrawSquare({f.x, f.y, s, s}, PRIORITY_BG,
                               {1.0f, 1.0f, 1.0f, static_cast<float>(a)}, src, texture, 1, 0,
                               Selene::AB_ADD);
  }
}
