/*
 * Moves the menu cursor by one item and wraps past either end of the items.
 */
#include "core/menu.h"

void Menu::CursorDown() {
  ++cursor;
  if (cursor >= static_cast<int32_t>(items.size())) cursor = 0;
}

void Menu::CursorUp() {
  --cursor;
  if (cursor < 0) cursor = static_cast<int32_t>(items.size()) - 1;
}
