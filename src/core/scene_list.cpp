/*
 * Runs the scene stack. Update and PostUpdate reach only the top scene and the overlay, while
 * Render draws every scene from the bottom up, so lower scenes stay visible under screens pushed
 * over them. PostUpdate advances the list's own frame counter, which the overlay receives. Render
 * draws into the game's 320 × 240 target, then stretches that target onto the window, with an
 * optional random shake.
 */
#include "core/scene_list.h"

#include "core/draw_layers.h"
#include "core/game.h"
#include "core/window_scale.h"
#include "core/wrap.h"
#include "platform/random.h"

void SceneList::Push(std::shared_ptr<Scene> scene) { scenes_.push_back(std::move(scene)); }

void SceneList::Pop() {
  if (!scenes_.empty()) scenes_.pop_back();
}

std::shared_ptr<Scene> SceneList::FindGameScene() const {
  for (const auto& scene : scenes_) {
    if (scene->scene == SCENE_ACTORSTEST1) return scene;
  }
  return nullptr;
}

int32_t TopSceneFrame(const Game& game) {
  if (game.sceneList == nullptr) return 0;
  const std::shared_ptr<Scene> top = game.sceneList->Top();
  return top ? top->frame : 0;
}

void SceneList::Update() {
  // The stack must not be empty here, since back() on an empty vector is undefined.
  scenes_.back()->Update();
  if (overlay_ != nullptr) overlay_->Update(frame);
}

void SceneList::Render() {
  Game& game = Game::Instance();
  Selene::ICore* core = game.engineCore;
  Selene::IGraphicsManager* graphics = core->GetGraphicsManager();
  Selene::ISpriteRenderer* sprites = game.spriteRenderer;
  const Selene::ColorF black{0.0f, 0.0f, 0.0f, 1.0f};

  core->GetSoundManager()->Update();
  graphics->Clear(1, 0, black);
  core->BeginDrawing();
  graphics->SetRenderTarget(game.renderTarget);
  graphics->Clear(1, 0, black);
  game.line->Begin(0);
  sprites->Begin();
  for (const auto& scene : scenes_) scene->Render();
  if (overlay_ != nullptr) overlay_->Render(frame);
  sprites->End();
  game.line->End();
  graphics->SetRenderTarget(nullptr);

  sprites->Begin();
  float x = 0.0f, y = 0.0f;
  if (game.quake != 0 && !StageCovered()) {
    const int32_t r1 = platform::Random();
    const int32_t r2 = platform::Random();
    // For a non-negative draw the offset lies in -4..3; for example 13 gives 13 % 8 = 5, then 5 -
    // 4 = 1.
    x = static_cast<float>(r1 % 8 - 4);
    y = static_cast<float>(r2 % 8 - 4);
    // Only frames that actually shake count quake down, so a covered stage keeps its shake for
    // later.
    game.quake = WrapSub(game.quake, 1);
  }
  // The source rectangle is the target's 320 × 240 area, drawn at the window size (scale × 320 by
  // scale × 240) and shifted by the shake offset.
  sprites->DrawSquare(Selene::RectF{x, y, screenWidthF, screenHeightF}, PRIORITY_DEFAULT,
                      Selene::ColorF{1.0f, 1.0f, 1.0f, 1.0f},
                      Selene::RectF{0.0f, 0.0f, 320.0f, 240.0f}, game.renderTarget, 0, 0, 0);
  sprites->End();
  core->EndDrawing();
  graphics->EndFrame();
}

bool SceneList::StageCovered() const {
  // The test i + 1 < size skips the top scene and never underflows on an empty stack. For [stage,
  // pause] only index 0 is checked and the stage is found; for [stage] the loop does not run.
  for (size_t i = 0; i + 1 < scenes_.size(); ++i) {
    if (scenes_[i]->scene == SCENE_ACTORSTEST1) return true;
  }
  return false;
}

void SceneList::PostUpdate() {
  scenes_.back()->PostUpdate();
  if (overlay_ != nullptr) overlay_->PostUpdate();
  // The counter rises last, so the overlay's Update, Render and PostUpdate in one frame all see
  // the same value.
  ++frame;
}
