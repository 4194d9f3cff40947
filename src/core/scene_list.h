// The scene stack (last = top, the active scene) and the three phases of a
// frame over it, with an overlay stepped with the frame and drawn over all
// scenes (the program's is the achievement unlock notice).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/scene.h"

class Game;

// Stepped after the top scene's update and post-update, drawn over every
// scene into the frame's target. `frame` is the scene list's frame count.
class SceneOverlay {
 public:
  virtual ~SceneOverlay() = default;
  virtual void Update(int32_t frame) = 0;
  virtual void Render(int32_t frame) = 0;
  virtual void PostUpdate() = 0;
};

class SceneList {
 public:
  virtual ~SceneList() = default;

  void Push(std::shared_ptr<Scene> scene);
  // Removes the top scene; it is destroyed when this held its last reference.
  void Pop();
  // The first scene from the bottom whose id is SCENE_ACTORSTEST1, or empty.
  std::shared_ptr<Scene> FindGameScene() const;

  bool empty() const { return scenes_.empty(); }
  size_t size() const { return scenes_.size(); }
  std::shared_ptr<Scene> Top() const { return scenes_.empty() ? nullptr : scenes_.back(); }
  // The scenes, bottom first.
  const std::vector<std::shared_ptr<Scene>>& scenes() const { return scenes_; }

  void SetOverlay(std::shared_ptr<SceneOverlay> overlay) { overlay_ = std::move(overlay); }

  // The top scene's update, then the overlay's.
  void Update();
  // Draws every scene bottom to top into the render target, the overlay over
  // them, then the target stretched (and shaken by `quake`) onto the window.
  // While a stage scene lies under another scene the shake is held: no
  // random draws, `quake` kept and no offset, so a screen over the stage
  // changes nothing a replay of the stage depends on.
  void Render();
  // The top scene's post-update, the overlay's and the frame counter.
  void PostUpdate();

  int32_t frame = 0;  // frames since the list was made

 private:
  // A stage scene lies below the top scene.
  bool StageCovered() const;

  std::vector<std::shared_ptr<Scene>> scenes_;
  std::shared_ptr<SceneOverlay> overlay_;
};

// The frame counter of the top scene of `game`'s stack (the stage's while a
// stage runs); 0 without a stack or a scene.
int32_t TopSceneFrame(const Game& game);
