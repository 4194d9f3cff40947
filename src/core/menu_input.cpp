/*
 * One push of up or down moves the cursor by a wrapping step. Up is checked first, so it wins when
 * both are pushed in the same frame.
 */
#include "core/menu_input.h"

#include "core/buttons.h"
#include "core/input.h"
#include "core/menu.h"

bool StepMenuCursor(Menu& menu, Input& input) {
  if (input.IsPush(kButtonUp)) {
    menu.CursorUp();
    return true;
  }
  if (input.IsPush(kButtonDown)) {
    menu.CursorDown();
    return true;
  }
  return false;
}
