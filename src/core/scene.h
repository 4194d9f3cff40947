// The base of every screen. A scene asks for a change only by storing a
// Scenes value in `request`; it pushes and pops scenes only in its own
// NextScene, after setting `request` back to SCENE_NONAME. A scene that pops
// itself there touches none of its members afterwards. Scripts may hold a
// scene that is destroyed later: its `lifespan` ends with it.
#pragma once

#include <cstdint>

#include "core/scene_ids.h"
#include "script/bind/lifespan.h"
#include "selene/Selene.h"

class Scene {
 public:
  // Sets the id, no request, frame 0, and copies the engine pointers from
  // Game (no extra references).
  explicit Scene(Scenes id);
  virtual ~Scene() = default;

  virtual void Update() = 0;
  virtual void PostUpdate() = 0;
  virtual void Render() = 0;
  virtual void NextScene() = 0;

  Scenes scene;
  Scenes request = SCENE_NONAME;
  int32_t frame = 0;
  Selene::ICore* core;
  Selene::ISpriteRenderer* spriteRenderer;
  Selene::ITexture* texture0;
  Selene::IKeyboard* keyboard;
  Selene::IJoystick* joystick;
  // Begun by the constructor; ends when the scene is destroyed.
  script::bind::Lifespan lifespan;
};
