// The stage scene's ratio rules (decay and boost) and its score pop-ups.
#include <deque>
#include <string>

#include "actors/actor_pool.h"
#include "actors/player.h"
#include "core/achievement.h"
#include "core/game.h"
#include "stage/scene_stage.h"

namespace {

constexpr int32_t kBoostGauge = 128;  // boost starts above it, holds at it
constexpr int32_t kDecayFrames = 8;   // frames counted before a step down
constexpr int32_t kDyingDecayFrames = 20;
constexpr int32_t kBoostFramesMax = 2100;
constexpr int32_t kBoostFramesPerStep = 140;
constexpr int32_t kBoostTop = 16;
constexpr Acv kAcvBoostTop{39};
constexpr size_t kPopupsPerExtraText = 8;

}  // namespace

// On each call outside boost, the ratio steps down by one after a run of calls without a rise, and
// a bomb gauge above 128 at ratio 1 starts boost instead; in boost, the ratio is raised to a
// target that grows with boost time.
void SceneActorsTest1::AdjustRatio() {
  Game& game = Game::Instance();
  const Player* player = game.player.get();
  if (player == nullptr) return;
  if (game.ratioBoost == 0) {
    boostFrames = 0;
    if (player->bomb > kBoostGauge && game.ratio == 1) {
      game.ratioBoost = 1;
      return;
    }
    const int32_t limit = player->IsDying() ? kDyingDecayFrames : kDecayFrames;
    // Any rise since the last call restarts the count, so decay begins only once the ratio stops
    // climbing.
    if (game.ratio > ratioLastFrame) ratioDecayCounter = 0;
    const int32_t c = ratioDecayCounter;
    ratioLastFrame = game.ratio;
    ratioDecayCounter = c + 1;
    // The count is read before it is bumped, so with a limit of 8 the step down comes on the ninth
    // call, and then the count restarts.
    if (c < limit) return;
    if (game.ratio > 1) game.SetRatio(game.ratio - 1);
    ratioDecayCounter = 0;
    return;
  }

  // A gauge of exactly 128 keeps boost going, though starting boost needs more than 128.
  if (player->bomb < kBoostGauge) {
    game.ratioBoost = 0;
    boostFrames = 0;
    return;
  }
  if (player->IsDying()) {
    game.ratioBoost = 0;
    return;
  }
  if (boostFrames < kBoostFramesMax) ++boostFrames;
  // The target rises one step per 140 frames and is capped at 2100/140 + 1 = 16, the top ratio
  // that unlocks the achievement.
  const int32_t target = boostFrames / kBoostFramesPerStep + 1;
  if (game.ratio <= target) {
    game.SetRatio(target);
    if (game.ratio == kBoostTop) UnlockAcv(kAcvBoostTop);
    return;
  }
  const int32_t c = ratioDecayCounter;
  ratioDecayCounter = c + 1;
  if (c < kDecayFrames) return;
  if (game.ratio > 1) game.SetRatio(game.ratio - 1);
  ratioDecayCounter = 0;
}

void SceneActorsTest1::ProcessScorePopups() {
  Game& game = Game::Instance();
  std::deque<ScorePopupRequest>& queue = game.scorePopups;
  // Each call handles one request plus one per 8 queued: a backlog of 20 gives 20/8 + 1 = 3 this
  // call.
  const size_t n = queue.size() / kPopupsPerExtraText + 1;
  for (size_t i = 0; i < n && !queue.empty(); ++i) {
    const ScorePopupRequest r = queue.front();
    queue.pop_front();
    auto text =
        SpawnBullet(*game.effectList, r.actorType, ANIM_EFFECT_TEXT, r.x, r.y, r.angle, r.speed);
    if (!text) continue;
    text->flag = r.value;
    text->text = "*" + std::to_string(r.value);
  }
}
