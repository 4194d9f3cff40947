// The scene stack (last = top, the active scene) and the three phases of a
// frame over it, with the achievement unlock notice drawn over all scenes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/scene.h"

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

  // The top scene's update; every 80 frames a queued unlock starts its notice.
  void Update();
  // Draws every scene bottom to top into the render target, the notice over
  // them, then the target stretched (and shaken by `quake`) onto the window.
  void Render();
  // The top scene's post-update, the notice timer and the frame counter.
  void PostUpdate();

  // Draws the notice for the current `noticeTimer` (>= 0).
  void DrawUnlockNotice();

  int32_t noticeTimer = -1;  // -1: no notice showing; else 0..179
  int32_t frame = 0;         // frames since the list was made

 private:
  std::vector<std::shared_ptr<Scene>> scenes_;
};

// Frames an unlock notice stays on screen.
inline constexpr int32_t kNoticeFrames = 180;
