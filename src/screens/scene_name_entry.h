// The score name entry, pushed over the configuration screen: the player
// picks characters from a 13 by 4 grid, cancel deletes the last one, and a
// decide on the END cell stores the name in the settings in memory and pops
// back. At most 8 characters are typed; a longer configured name is kept
// whole, cannot grow and can be shortened.
#pragma once

#include <cstdint>

#include "core/scene.h"

class SceneNameEntry : public Scene {
 public:
  static constexpr int32_t kColumns = 13;
  static constexpr int32_t kRows = 4;
  static constexpr int32_t kEndColumn = 12;  // columns 11 and 12 of the last row: END
  static constexpr int32_t kMaxTyped = 8;

  // Loads the configured score name; the cursor on "A".
  SceneNameEntry();

  // Cursor moves (wrapping; the last row's END cell spans two columns),
  // decide types a character or finishes on END, cancel deletes.
  void Update() override;
  void PostUpdate() override { ++frame; }
  void Render() override;
  // On request SCENE_END: copies the name into the settings and pops. This
  // scene is gone afterwards.
  void NextScene() override;

  char grid[kColumns * kRows];
  int32_t column = 0;
  int32_t row = 0;
  char name[16] = {};  // zero after its end
  int32_t length = 0;
  int32_t lastMoveFrame = 0;   // frame of the last cursor move
  int32_t lastInputFrame = 0;  // frame of the last decide on a character

 private:
  bool OnEnd() const { return row == kRows - 1 && column == kEndColumn; }
};
