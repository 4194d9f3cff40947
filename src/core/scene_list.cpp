#include "core/scene_list.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/game.h"
#include "core/screen.h"
#include "platform/random.h"
#include "screens/achievement_icon.h"
#include "script/utility.h"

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

void SceneList::Update() {
  scenes_.back()->Update();
  Game& game = Game::Instance();
  if (frame % 80 == 0 && noticeTimer == -1 && !game.unlockQueue.empty()) {
    noticeTimer = 0;
    if (Selene::IStaticSound* sound = game.GetSound(16)) {
      sound->Stop(-1);
      sound->Play(0, false);
    }
  }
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
  if (noticeTimer >= 0) DrawUnlockNotice();
  sprites->End();
  game.line->End();
  graphics->SetRenderTarget(nullptr);

  sprites->Begin();
  float x = 0.0f, y = 0.0f;
  if (game.quake != 0) {
    const int32_t r1 = platform::Random();
    const int32_t r2 = platform::Random();
    x = static_cast<float>(r1 % 8 - 4);
    y = static_cast<float>(r2 % 8 - 4);
    --game.quake;
  }
  sprites->DrawSquare(Selene::RectF{x, y, screenWidthF, screenHeightF}, 16,
                      Selene::ColorF{1.0f, 1.0f, 1.0f, 1.0f},
                      Selene::RectF{0.0f, 0.0f, 320.0f, 240.0f}, game.renderTarget, 0, 0, 0);
  sprites->End();
  core->EndDrawing();
  graphics->EndFrame();
}

void SceneList::PostUpdate() {
  scenes_.back()->PostUpdate();
  if (noticeTimer >= 0) {
    ++noticeTimer;
    if (noticeTimer == kNoticeFrames) {
      noticeTimer = -1;
      Game::Instance().PopUnlockNotice();
    }
  }
  ++frame;
}

void SceneList::DrawUnlockNotice() {
  Game& game = Game::Instance();
  if (game.unlockQueue.empty()) return;
  const int32_t id = game.unlockQueue.front();
  const std::string title = game.achievements != nullptr ? game.achievements->Title(id) : "";
  const int32_t t = noticeTimer;
  const float flash = static_cast<float>((frame / 2) % 2);

  const int32_t width = std::max(static_cast<int32_t>(title.size()), 10) * 6 + 31;
  const float x = static_cast<float>(320 - width);
  const float y = static_cast<float>(std::min(2 * t - 30, 0));

  float proximity = 1.0f;
  if (game.player != nullptr) {
    const float d = script::Distance(game.player->x, game.player->y, 256.0f, 0.0f);
    if (d < 100.0f) proximity = std::max(d / 100.0f, 0.1f);
  }
  float fade = 1.0f;
  if (t > 160) fade = std::max(static_cast<float>(181 - t) / 20.0f, 0.0f);
  const float alpha = fade * proximity;

  Selene::ISpriteRenderer* sprites = game.spriteRenderer;
  const float w = static_cast<float>(width);
  sprites->FillRect(Selene::RectF{x, y, w, 30.0f}, 20,
                    Selene::ColorF{0.0f, 0.0f, 0.0f, 0.7f * alpha}, 1);
  sprites->FillRect(Selene::RectF{x + 1.0f, y + 1.0f, w - 2.0f, 28.0f}, 20,
                    Selene::ColorF{0.2f, 0.2f, 0.2f, 0.7f * alpha}, 1);
  DrawAchievementIcon(id, x + 3.0f, y + 4.0f,
                      Selene::ColorF{1.0f, 1.0f, 1.0f, (0.7f + 0.29f * flash) * alpha});

  SpriteText& text = *game.spriteText;
  const int32_t priority = text.priority;
  text.priority = 20;
  text.Render("UNLOCKED:", x + 28.0f, y + 5.0f, Selene::ColorF{1.0f, 1.0f, 1.0f, alpha});
  text.Render(title, x + 28.0f, y + 16.0f,
              Selene::ColorF{1.0f - 0.2f * flash, 1.0f - 0.4f * flash, 1.0f - 0.4f * flash, alpha});
  text.priority = priority;
}
