#include "core/menu_input.h"

#include "core/input.h"
#include "core/menu.h"

bool StepMenuCursor(Menu& menu, Input& input) {
  if (input.IsPush(Selene::CONTROLLER_BUTTON_UP)) {
    menu.CursorUp();
    return true;
  }
  if (input.IsPush(Selene::CONTROLLER_BUTTON_DOWN)) {
    menu.CursorDown();
    return true;
  }
  return false;
}
