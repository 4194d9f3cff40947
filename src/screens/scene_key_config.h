// The configuration screen, pushed over the title. It edits copies of the
// settings (MILD, the two volumes, WAIT, VSYNC, EFFECT, SHOW FPS), the pad
// index and the pad button and key of the controller buttons 0..6, opens the
// score-name entry, and applies and saves everything only on QUIT: the
// settings and "config.dat", the scripts' globals PadId, Button1..7 and
// KB1..7, the current input source's bindings and "key.cfg", then the
// devices for the new pad. Cancel does nothing here; QUIT is the only way
// out.
//
// On the rows of the seven controller buttons, a pad button pushed on the
// joystick or a key typed becomes that row's binding; Escape, the Alt keys
// and the arrow keys are never taken.
#pragma once

#include <cstdint>
#include <memory>

#include "core/menu.h"
#include "core/scene.h"

class SceneKeyConfig : public Scene {
 public:
  // Copies the settings, the pad index and the bindings of the current input
  // source, builds the active menu and sets the controller's key repeat.
  SceneKeyConfig();

  void Update() override;
  void PostUpdate() override;
  void Render() override;
  void NextScene() override;

  // Writes the seven rows' bindings and the pad index to the scripts'
  // globals and to the current input source, rebinding its controller.
  void ApplyBindings();

  std::shared_ptr<Menu> menu;
  // The edited copies; the last four are 0 or 1.
  int32_t mild, volumeSE, volumeBGM, wait, vsync, effect, showFps;
  int32_t padId;

 private:
  void Capture(MenuItem& item) const;
  // Left (`right` false) or right on `item`.
  void Change(MenuItem& item, bool right);
  void Quit();
  void RenderRow(int32_t row, float y) const;
  void RenderHelp(int32_t id) const;
};
