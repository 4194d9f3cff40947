// The program's own objects as the scripts see them: the screens (`Scene`,
// the stage scene `SceneActorsTest1`),
// the application object `Game`, reached through the global `game`, the
// input source and text drawer it holds (`Input`, `SpriteText`), and the
// actors' script coroutine (`Coroutine`). Members that do more than read or
// store one field are accessors here.
#include <lua.hpp>

#include "actors/coroutine.h"
#include "actors/player.h"
#include "actors/roofs.h"
#include "api/api.h"
#include "core/game.h"
#include "core/input.h"
#include "core/scene.h"
#include "core/scene_list.h"
#include "core/sprite_text.h"
#include "script/bind/class.h"
#include "script/bind/number.h"
#include "stage/scene_stage.h"

namespace {

namespace bind = script::bind;

// A controller button id: any number (or numeric string), truncated.
enum ControllerButtonArg : int32_t {};
// A stage id as the scripts see it: a number.
enum StageArg : int32_t {};

void RegisterScene(lua_State* L) {
  bind::Class<Scene>(L, "Scene").ReadOnly("scene", &Scene::scene).ReadOnly("frame", &Scene::frame);
}

// The stage scene's script-facing members; the face line is a constant text
// (nil draws an empty line).
void RegisterStageScene(lua_State* L) {
  bind::Class<SceneActorsTest1, Scene>(L, "SceneActorsTest1")
      .ReadOnly("stageId", [](SceneActorsTest1& s) { return static_cast<StageArg>(s.stageId); })
      .ReadOnly("isDemoMode", &SceneActorsTest1::isDemoMode)
      .Method("SetFaceId", [](SceneActorsTest1& s, int32_t id) { s.SetFaceId(id); })
      .Method("SetFaceStr",
              [](SceneActorsTest1& s, int32_t line, const char* text) { s.SetFaceStr(line, text); })
      .Method("SetEndStage", [](SceneActorsTest1& s) { s.SetEndStage(); })
      .Method("GetSecret", [](SceneActorsTest1& s) { return s.GetSecret(); });
}

// The stage scene on the scene stack, looked up at each read; null (nil)
// when there is none.
SceneActorsTest1* GameScene(const Game& g) {
  if (g.sceneList == nullptr) return nullptr;
  return dynamic_cast<SceneActorsTest1*>(g.sceneList->FindGameScene().get());
}

void RegisterGame(lua_State* L) {
  bind::Class<Game>(L, "Game")
      .ReadOnly("frame", [](Game& g) { return TopSceneFrame(g); })
      .ReadOnly("player", [](Game& g) { return g.player; })
      // During a replay this is the replay input, which reaches scripts as Input.
      .ReadOnly("input", &Game::input)
      .ReadOnly("line", &Game::line)
      .ReadOnly("spriteRenderer", &Game::spriteRenderer)
      .ReadOnly("keyboard", &Game::keyboard)
      .ReadOnly("spriteText", &Game::spriteText)
      .Property("scrollX", &Game::scrollX)
      .Property("scrollY", &Game::scrollY)
      .Property("scrollSpeed", &Game::scrollSpeed)
      .Property("scrollAngle", &Game::scrollAngle)
      .Property(
          "ratio", [](Game& g) { return g.ratio; }, [](Game& g, int32_t v) { g.SetRatio(v); })
      .Property("point", &Game::point)
      .Property("bgcolor", &Game::bgcolor)
      .Property("quake", &Game::quake)
      .ReadOnly("ratioEffectCount",
                [](Game& g) { return static_cast<int32_t>(g.scorePopups.size()); })
      .Property("rank", &Game::rank)
      .ReadOnly("gameScene", [](Game& g) { return GameScene(g); })
      .ReadOnly("mild", [](Game& g) { return g.settings.mild; })
      .Property(
          "volumeBGM", [](Game& g) { return g.settings.volumeBGM; },
          [](Game& g, int32_t v) { g.settings.volumeBGM = v; })
      .Method("AddRoof", [](Game& g, float x, float y, float w, float h,
                            bind::Linked<Bullet*> owner) { g.AddRoof(x, y, w, h, owner.get()); })
      .Method("IsInRoof", [](Game& g, Bullet* actor) { return IsInRoof(g, actor); })
      .Method("GetSound", [](Game& g, int32_t id) { return g.GetSound(id); })
      .Method("GetBGM", [](Game& g, int32_t index) { return g.GetBGM(index); });
}

}  // namespace

namespace api {

void RegisterGameClasses(lua_State* L) {
  RegisterScene(L);
  RegisterStageScene(L);
  RegisterGame(L);
}

void RegisterGameObjectClasses(lua_State* L) {
  bind::Class<Coroutine>(L, "Coroutine")
      .Property("finished", &Coroutine::finished, &Coroutine::set_finished)
      .ReadOnly("func", &Coroutine::func);
  // Each query goes through the input source's own operation, so the replay
  // input answers from the replay.
  bind::Class<Input>(L, "Input")
      .Method("IsHold", [](Input& in, ControllerButtonArg b) { return in.IsHold(b); })
      .Method("IsPush", [](Input& in, ControllerButtonArg b) { return in.IsPush(b); })
      .Method("IsPull", [](Input& in, ControllerButtonArg b) { return in.IsPull(b); });
  bind::Class<SpriteText>(L, "SpriteText")
      .Method("Render", [](SpriteText& t, const char* text, float x, float y,
                           const Selene::ColorF& color) { t.Render(text, x, y, color); })
      .Method("RenderP", [](SpriteText& t, const char* text, float x, float y,
                            const Selene::ColorF& color) { t.RenderP(text, x, y, color); })
      // Stores the float; reads it truncated toward zero.
      .Property(
          "size", [](SpriteText& t) { return script::TruncateToInt(t.size); },
          [](SpriteText& t, float v) { t.size = v; })
      .ReadOnly("height", &SpriteText::height)
      .Property("priority", &SpriteText::priority);
}

void PublishGame(lua_State* L) {
  bind::PushPointer(L, &Game::Instance());
  lua_setglobal(L, "game");
}

}  // namespace api
