// A Game whose engine objects come from the recording fake engine, with the
// objects the frame loop needs (render target, renderers, text, actor lists,
// an empty scene stack), all released again at the end of each test.
#pragma once

#include <gtest/gtest.h>

#include "actors/actor_list.h"
#include "actors/player.h"
#include "core/game.h"
#include "core/scene_list.h"
#include "core/sprite_text.h"
#include "fake_engine.h"

// Gives each test a Game singleton wired to its own recording fake engine, so that engine calls
// can be checked through `engine` and `sprites()`.
class GameFixture : public ::testing::Test {
 protected:
  // The core comes from the fake library's CreateCore, so the render target, both renderers and
  // every later engine object are recorded and counted in `engine.live`. Settings, quake and the
  // unlock queue are reset here because Game outlives each test.
  void SetUp() override {
    Game& game = Game::Instance();
    std::unique_ptr<EngineLibrary> library = engine.Library();
    library->Load();
    game.engineCore = library->FindCreateCore()();
    Selene::IGraphicsManager* graphics = game.engineCore->GetGraphicsManager();
    game.renderTarget = graphics->CreateRenderTarget(Selene::Point2DI{320, 240}, 11, 0, "NODATA");
    game.spriteRenderer = graphics->CreateSpriteRenderer();
    game.line = graphics->CreateLineRenderer();
    // SpriteText is built after the sprite renderer because it draws through game.spriteRenderer
    // and game.textures.
    game.spriteText = new SpriteText(8, 16, game.spriteRenderer, game.textures);
    game.sceneList = new SceneList();
    for (ActorList** list : {&game.enemyBulletList, &game.enemyList, &game.itemList,
                             &game.effectList, &game.shotList, &game.optionList, &game.bombList}) {
      *list = new ActorList();
    }
    game.player = std::make_shared<PlayerOA>();
    game.player->x = 128.0f;
    game.player->y = 200.0f;
    game.settings = GameSettings();
    game.quake = 0;
    game.unlockQueue.clear();
    // The log is cleared last, so a test's Count and Entries see only its own calls and not the
    // set-up's creations.
    engine.log.clear();
  }

  // Objects are freed roughly in the reverse order of SetUp, with the engine core released last,
  // after everything made through it. The closing check fails any test that still holds an engine
  // object it did not release.
  void TearDown() override {
    Game& game = Game::Instance();
    for (ActorList** list : {&game.enemyBulletList, &game.enemyList, &game.itemList,
                             &game.effectList, &game.shotList, &game.optionList, &game.bombList}) {
      // Each list is emptied before it is deleted.
      ClearActorList(**list);
      delete *list;
      *list = nullptr;
    }
    delete game.sceneList;
    game.sceneList = nullptr;
    delete game.spriteText;
    game.spriteText = nullptr;
    // Slots the test filled, such as through NewTexture, are released and nulled, so the next test
    // starts with empty slots.
    for (Selene::IStaticSound*& sound : game.sounds) Release(sound);
    for (Selene::IStreamSound*& bgm : game.bgms) Release(bgm);
    for (Selene::ITexture*& texture : game.textures) Release(texture);
    Release(game.line);
    Release(game.spriteRenderer);
    Release(game.renderTarget);
    Release(game.engineCore);
    game.player.reset();
    game.achievements.reset();
    game.unlockQueue.clear();
    game.quake = 0;
    EXPECT_EQ(engine.live, 0);
  }

  // Drops one reference and nulls the pointer. A null pointer is only nulled again, so unfilled
  // slots and a second call cost nothing.
  template <class T>
  static void Release(T*& p) {
    if (p != nullptr) p->Release();
    p = nullptr;
  }

  Game& game() { return Game::Instance(); }
  // Valid after SetUp. It is the last sprite renderer the engine created, which is
  // game.spriteRenderer unless the test created another.
  fake::RecordingSprites& sprites() { return *engine.sprites; }

  fake::Engine engine;
};
