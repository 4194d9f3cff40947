// The vertical text menu of the screens: items with ids, labels and values,
// and a cursor that wraps at both ends. Drawing and input belong to the
// screen that owns the menu.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct MenuItem {
  MenuItem(int32_t id, std::string text, int32_t value = 0)
      : id(id), text(std::move(text)), value(value) {}

  int32_t id;          // what the item stands for
  std::string text;    // label
  int32_t value;       // a number kept for the owner
  int32_t value2 = 0;  // a second number kept for the owner
  bool enabled = true; // a decision on a disabled item is ignored by its screen
};

class Menu {
 public:
  explicit Menu(std::vector<MenuItem> items) : items(std::move(items)) {}
  virtual ~Menu() = default;

  // Next item, wrapping from the last to the first.
  void CursorDown();
  // Previous item, wrapping from the first to the last.
  void CursorUp();

  int32_t cursor = 0;
  std::vector<MenuItem> items;
  bool active = false;  // set by the owning screen
};
