/*
 * Runs the title screen. An intro builds the logo cell by cell and flashes to white; after it come
 * the rotating backdrop and the menu. From kMenuFrame, Update maps the decided item's id through
 * kDecisions to a request. After kIdleDemoFrames updates without a move or a decide, it asks for a
 * demonstration instead. NextScene acts on the request by pushing a scene over the title,
 * replacing the title, or popping it, and frame is set forward so the title skips its intro or
 * fade when it shows again.
 */
#include "screens/scene_title.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "actors/player.h"
#include "actors/player_select.h"
#include "core/buttons.h"
#include "core/draw_layers.h"
#include "core/game.h"
#include "core/input.h"
#include "core/menu_input.h"
#include "core/replay.h"
#include "core/scene_factory.h"
#include "core/scene_list.h"
#include "core/sound_ids.h"
#include "core/sprite_text.h"
#include "screens/scene_player_select.h"
#include "stage/map_background.h"
#include "stage/scene_stage.h"

namespace {

constexpr int32_t kMenuFrame = 119;     // first frame that reads the menu
constexpr int32_t kFadeFrame = 145;     // the menu shows from here; later titles start here
constexpr int32_t kSettledFrame = 205;  // the fade from white is over
// Counted in updates from kMenuFrame on, reset by a cursor move or a decide.
constexpr int32_t kIdleDemoFrames = 1200;

constexpr int32_t kTitleTexture = 11;

// Also picked out by RenderMenu, which draws the extra stage's name for this item.
constexpr int32_t kItemExtra = 4;

// The demonstrations the idle title plays in turn: the tutorial, the first
// stage, the tutorial, the second stage.
struct DemoRun {
  int32_t stage;
  const char* file;
  int32_t next;
};
constexpr const char* kTutorialReplay = "replay/demo0.dat";
// The next fields cycle 0→1→2→3→0; demoIndex is reduced modulo the table size, so any stored value
// picks an entry.
constexpr DemoRun kDemoCycle[] = {
    {kTutorialStageId, kTutorialReplay, 1},
    {0, "replay/demo.dat", 2},
    {kTutorialStageId, kTutorialReplay, 3},
    {1, "replay/demo2.dat", 0},
};

// Item id -> request, and whether deciding it sets the menu inactive.
struct Decision {
  int32_t id;
  Scenes request;
  bool deactivate;
};
// An item id without an entry sets no request. The entries that keep the menu active are the ones
// pushed over the title or ending the program.
constexpr Decision kDecisions[] = {
    {0, SCENE_ACTORSTEST1, true},
    {1, SCENE_ACTORSTEST1_STAGE2, true},
    {2, SCENE_ACTORSTEST1_STAGE3, true},
    {3, SCENE_ACTORSTEST1_STAGE0, true},
    {4, SCENE_ACTORSTEST1_STAGEEX, true},
    {5, kSceneTutorialRequest, true},
    {6, SCENE_SELECTREPLAY, true},
    {7, SCENE_RANKING, true},
    {8, SCENE_KEYCONFIG, false},
    {9, SCENE_ACV, false},
    {10, SCENE_TEST, false},
    {12, SCENE_END, false},
};

// Logo cells: 45 × 49, ten side by side in two rows of the title texture.
constexpr float kLogoX[10] = {15, 43, 70, 97, 124, 152, 184, 211, 232, 265};
constexpr float kLogoW = 45.0f, kLogoH = 49.0f, kLogoY = 85.0f;
constexpr float kLogoFirstRow = 382.0f, kLogoSecondRow = 431.0f;

constexpr float kMenuX = 176.0f;

Selene::ColorF White(float alpha) { return Selene::ColorF{1.0f, 1.0f, 1.0f, alpha}; }

void PlaySound(int32_t id) { Game::Instance().PlaySE(id); }

// Replaces the title by a demonstration of stage `stage`, played by TYPE-A
// from `replayFile`. It starts a run of its own: no per-stage counters. The
// file is loaded first: when it is missing or refused, the line saying so is
// printed, nothing changes and the result is false.
bool StartDemo(Game& game, int32_t stage, const char* replayFile) {
  std::string reason;
  if (!game.replayData->Load(replayFile, &reason)) {
    std::printf("demonstration %s skipped: %s\n", replayFile, reason.c_str());
    // Flushed so the line appears at once.
    std::fflush(stdout);
    return false;
  }
  game.sceneList->Pop();
  SelectPlayer(game, 0);
  game.ClearRunCounters();
  game.sceneList->Push(std::make_shared<SceneActorsTest1>(stage, true, true, replayFile, nullptr));
  return true;
}

}  // namespace

SceneTitle::SceneTitle() : Scene(SCENE_TITLE) {
  Game& game = Game::Instance();
  std::vector<MenuItem> items{{0, "GAME START"}};
  // Shown only when the extra setting is nonzero; the other ids always appear in this order.
  if (game.settings.extra != 0) items.emplace_back(kItemExtra, "EXTRA GAME");
  items.emplace_back(5, "1 MINUTE TUTORIAL");
  items.emplace_back(6, "REPLAY");
  items.emplace_back(7, "SCORE RANKING");
  items.emplace_back(8, "CONFIG");
  items.emplace_back(9, "ACHIEVEMENT");
  items.emplace_back(12, "QUIT");
  menu = std::make_shared<Menu>(std::move(items));
  menu->active = true;

  // Leaves any earlier run or demonstration behind: score and rank back to 0, no replay, and input
  // back to the live device.
  game.player->score = 0;
  game.replaying = 0;
  game.input = game.liveInput;
  game.rank = 0;
  // titleSeen is set by Update once the menu is read, so later titles open at the fade from white
  // instead of the logo build.
  if (game.titleSeen) frame = kFadeFrame;
  game.UpdateContinueCredits();
}

void SceneTitle::Update() {
  core->GetInputManager()->Update();
  if (frame < kMenuFrame) return;
  Game& game = Game::Instance();
  game.titleSeen = true;

  Input& input = *game.input;
  const bool moved = StepMenuCursor(*menu, input);
  if (moved) PlaySound(SOUND_CURSOR);

  if (input.IsPush(kButtonDecide)) {
    const MenuItem& item = menu->items[static_cast<size_t>(menu->cursor)];
    // A disabled item only restarts the idle count.
    if (!item.enabled) {
      idleFrames = 0;
      return;
    }
    for (const Decision& d : kDecisions) {
      if (d.id != item.id) continue;
      request = d.request;
      if (d.deactivate) menu->active = false;
      PlaySound(SOUND_ITEM);
      idleFrames = 0;
    }
    return;
  }
  if (moved) {
    idleFrames = 0;
  } else if (++idleFrames == kIdleDemoFrames) {
    request = SCENE_DEMO;
    idleFrames = 0;
  }
}

void SceneTitle::PostUpdate() { ++frame; }

void SceneTitle::ResumeMenu() {
  menu->active = true;
  idleFrames = 0;
}

void SceneTitle::Render() {
  // Reset every frame because other scenes draw text at double size.
  Game::Instance().spriteText->size = 1.0f;
  RenderIntro();
  if (frame < kFadeFrame) return;
  RenderBackground();
  RenderMenu();
}

void SceneTitle::RenderIntro() const {
  Game& game = Game::Instance();
  Selene::ITexture* texture = game.textures[kTitleTexture];
  const float f = static_cast<float>(frame);
  for (int32_t i = 0; i < 10; ++i) {
    // Cell i appears at t = 34+5i. For i = 2, t = 44: frames 40–43 draw its first-row image and
    // 44–46 its second-row image.
    const int32_t t = 34 + 5 * i;
    const Selene::RectF dst{kLogoX[i], kLogoY, kLogoW, kLogoH};
    const float u = kLogoW * static_cast<float>(i);
    if (frame >= t - 4 && frame < t) {
      spriteRenderer->DrawSquare(dst, kPriorityLogo, White(1.0f),
                                 Selene::RectF{u, kLogoFirstRow, kLogoW, kLogoH}, texture, 0, 0,
                                 Selene::AB_BLEND);
    } else if (frame >= t && frame < t + 3) {
      spriteRenderer->DrawSquare(dst, kPriorityLogo, White(1.0f),
                                 Selene::RectF{u, kLogoSecondRow, kLogoW, kLogoH}, texture, 0, 0,
                                 Selene::AB_BLEND);
    }
    // From frame 86 to 114, every cell shows its first-row image fading out over 18 frames. A
    // white band is centred at y 113 with height (f−85)²·240/900: 0.27 at 86, 60 at 100 and 240 at
    // 115.
    if (frame >= 86 && frame < 115) {
      spriteRenderer->DrawSquare(
          dst, kPriorityLogo, White(std::max(1.0f - (f - 86.0f) / 18.0f, 0.0f)),
          Selene::RectF{u, kLogoFirstRow, kLogoW, kLogoH}, texture, 0, 0, Selene::AB_BLEND);
      const float d = (f - 85.0f) * (f - 85.0f) * 240.0f / 900.0f;
      spriteRenderer->FillRect(Selene::RectF{0.0f, 113.0f - d / 2.0f, 320.0f, d}, kPriorityOverlay,
                               White(std::max(1.0f - (f - 86.0f) / 25.0f, 0.0f)), Selene::AB_BLEND);
    }
  }

  float white = 0.0f;
  // Full-screen white rises from 0 to 1 over frames 90–115, holds until kFadeFrame and then falls;
  // at frame 160 it is 0.667.
  if (frame >= 90 && frame < 115) {
    white = (f - 90.0f) / 25.0f;
  } else if (frame >= 115 && frame < kFadeFrame) {
    white = 1.0f;
  } else if (frame >= kFadeFrame && frame < kSettledFrame) {
    white = 1.0f - (f - 145.0f) / 45.0f;
  } else {
    return;
  }
  spriteRenderer->FillRect(Selene::RectF{0.0f, 0.0f, 320.0f, 240.0f}, kPriorityOverlay,
                           White(white), Selene::AB_BLEND);
}

void SceneTitle::RenderBackground() const {
  Game& game = Game::Instance();
  Selene::ITexture* texture = game.textures[kTitleTexture];
  const float f = static_cast<float>(frame);

  const Selene::RectF bandDst{0.0f, 20.0f, 320.0f, 70.0f};
  const Selene::RectF bandSrc{0.0f, 310.0f, 320.0f, 70.0f};
  spriteRenderer->DrawSquare(bandDst, PRIORITY_DEFAULT, White(0.5f), bandSrc, texture, 0, 0,
                             Selene::AB_BLEND);
  // One to three extra additive copies by frame%3; frame 7 gives two copies, so the band flickers.
  for (int32_t copy = 0; copy < frame % 3 + 1; ++copy) {
    spriteRenderer->DrawSquare(bandDst, PRIORITY_DEFAULT, White(0.15f), bandSrc, texture, 0, 0,
                               Selene::AB_ADD);
  }

  const Selene::RectF squareSrc{0.0f, 0.0f, 256.0f, 256.0f};
  const Selene::Point2DF centre{0.0f, 0.0f};
  // Three large squares rotate at different rates, with blend, subtract and add, while their
  // alphas swing slowly on sine or cosine.
  spriteRenderer->DrawSquareRotate(Selene::RectF{-65.0f, -105.0f, 550.0f, 550.0f},
                                   kPriorityBackdrop, White(0.875f + 0.075f * std::sin(-f / 80.0f)),
                                   squareSrc, texture, 0, 0, Selene::AB_BLEND, f / 320.0f, centre);
  spriteRenderer->DrawSquareRotate(Selene::RectF{-165.0f, -205.0f, 550.0f, 550.0f},
                                   kPriorityBackdrop, White(0.5f + 0.05f * std::sin(f / 64.0f)),
                                   squareSrc, texture, 0, 0, Selene::AB_SUB, -f / 210.0f, centre);
  spriteRenderer->DrawSquareRotate(Selene::RectF{-60.0f, -160.0f, 500.0f, 500.0f},
                                   kPriorityBackdrop, White(0.45f + 0.05f * std::cos(f / 100.0f)),
                                   squareSrc, texture, 0, 0, Selene::AB_ADD, -f / 400.0f, centre);
}

void SceneTitle::RenderMenu() const {
  SpriteText& text = *Game::Instance().spriteText;
  const int32_t h = text.height;
  const int32_t count = static_cast<int32_t>(menu->items.size());
  // The menu is anchored to the bottom: 7 items with h = 8 give top = 224−112 = 112, and 8 items
  // give 96.
  const int32_t top = 224 - count * (h + 8);
  const int32_t cursor = menu->cursor;
  const float blink = static_cast<float>((frame / 3) % 2);

  spriteRenderer->FillRect(Selene::RectF{kMenuX, static_cast<float>(top + cursor * (h + 8) + 2),
                                         132.0f, static_cast<float>(h + 4)},
                           PRIORITY_DEFAULT, Selene::ColorF{1.0f, 0.0f, 0.0f, 0.4f + 0.3f * blink},
                           Selene::AB_BLEND);

  for (int32_t i = 0; i < count; ++i) {
    const MenuItem& item = menu->items[static_cast<size_t>(i)];
    const float y = static_cast<float>(top + i * (h + 8) + 4);
    if (i != cursor) {
      const float alpha =
          item.enabled ? static_cast<float>(235 - 30 * std::abs(i - cursor)) / 255.0f : 0.5f;
      text.Render(item.text, kMenuX + 12.0f, y, White(alpha));
      continue;
    }
    const float x = kMenuX + 18.0f;
    const float alpha = item.enabled ? 1.0f : 0.5f;
    // Only under the cursor is the extra item's text replaced; elsewhere it reads EXTRA GAME.
    if (item.id != kItemExtra) {
      text.Render(item.text, x, y, White(alpha));
      continue;
    }
    // The extra stage's name, its gap filled by a pulsing EX.
    const float pulse = 0.3f + 0.7f * blink;
    text.Render("MOLTEN   CAVATION", x, y, White(alpha));
    text.Render("       EX", x, y, Selene::ColorF{1.0f, pulse, pulse, alpha});
  }
}

void SceneTitle::NextScene() {
  const Scenes r = request;
  if (r == SCENE_NONAME) return;
  // Cleared before any branch runs, because several branches pop and destroy this scene.
  request = SCENE_NONAME;
  if (r == SCENE_END) {
    // The title is the last scene: the stack is empty and the program ends.
    Game::Instance().sceneList->Pop();
    return;
  }
  Game& game = Game::Instance();
  switch (static_cast<int32_t>(r)) {
    case SCENE_DEMO: {
      // The index moves on before the start is tried, so a failed demonstration is followed by the
      // next one.
      const DemoRun demo = kDemoCycle[static_cast<size_t>(game.demoIndex) % std::size(kDemoCycle)];
      game.demoIndex = demo.next;
      if (!StartDemo(game, demo.stage, demo.file)) ResumeMenu();
      return;
    }
    case kSceneTutorialRequest:
      // Started from the menu, the tutorial leaves the demonstration cycle where it is.
      if (!StartDemo(game, kTutorialStageId, kTutorialReplay)) ResumeMenu();
      return;
    // The title stays below the player select, which receives the request.
    case SCENE_ACTORSTEST1:
    case SCENE_ACTORSTEST1_STAGE2:
    case SCENE_ACTORSTEST1_STAGE3:
    case SCENE_ACTORSTEST1_STAGE0:
    case SCENE_ACTORSTEST1_STAGEEX:
      // Shown without the fade under the player select, and when it is the
      // top again.
      frame = kSettledFrame;
      game.sceneList->Push(std::make_shared<ScenePlayerSelect>(r));
      return;
    case SCENE_KEYCONFIG:
      // Pushed over the title, which continues when it pops.
      if (std::shared_ptr<Scene> config = MakeScene(SCENE_KEYCONFIG)) {
        frame = kSettledFrame;
        game.sceneList->Push(std::move(config));
      }
      return;
    case SCENE_TEST:
      // The test scene replaces the title for good.
      if (std::shared_ptr<Scene> test = MakeScene(SCENE_TEST)) {
        frame = kSettledFrame;
        game.sceneList->Pop();
        game.sceneList->Push(std::move(test));
      }
      return;
    case SCENE_ACV:
      if (std::shared_ptr<Scene> list = MakeScene(SCENE_ACV)) {
        frame = kSettledFrame;
        game.sceneList->Push(std::move(list));
      }
      return;
    case SCENE_RANKING:
      // Replaces the title; the ranking makes a new one when left.
      game.sceneList->Pop();
      PushNewScene(*game.sceneList, SCENE_RANKING);
      return;
    case SCENE_SELECTREPLAY:
      // Replaces the title; the list makes a new one when left.
      game.sceneList->Pop();
      PushNewScene(*game.sceneList, SCENE_SELECTREPLAY);
      return;
    // Other requests are dropped.
    default: return;
  }
}
