/*
 * Checks Menu. MakeMenu builds n items whose id, text and value all follow the index. The tests
 * read those fields back and move the cursor past either end of the list.
 */
#include <gtest/gtest.h>

#include "core/menu.h"

namespace {

// Item i gets id i*10, text "ITEM" plus i, and value i, so item 2 is (20, "ITEM2", 2).
Menu MakeMenu(int n) {
  std::vector<MenuItem> items;
  for (int i = 0; i < n; ++i) items.emplace_back(i * 10, "ITEM" + std::to_string(i), i);
  return Menu(items);
}

TEST(Menu, ItemsKeepOrderAndDefaults) {
  const Menu menu = MakeMenu(3);
  EXPECT_EQ(menu.cursor, 0);
  ASSERT_EQ(menu.items.size(), 3u);
  EXPECT_EQ(menu.items[2].id, 20);
  EXPECT_EQ(menu.items[2].text, "ITEM2");
  EXPECT_EQ(menu.items[2].value, 2);
  EXPECT_EQ(menu.items[2].value2, 0);
  EXPECT_TRUE(menu.items[2].enabled);
  // A MenuItem built from id and text alone has value 0.
  EXPECT_EQ(MenuItem(5, "X").value, 0);
}

TEST(Menu, CursorWrapsAtBothEnds) {
  Menu menu = MakeMenu(8);
  menu.items[1].enabled = false;
  menu.cursor = 7;
  menu.CursorDown();
  EXPECT_EQ(menu.cursor, 0);
  menu.CursorDown();
  EXPECT_EQ(menu.cursor, 1);  // a disabled item holds the cursor
  menu.cursor = 0;
  menu.CursorUp();
  EXPECT_EQ(menu.cursor, 7);

  // With one item, a move either way wraps back onto index 0.
  Menu single = MakeMenu(1);
  single.CursorDown();
  EXPECT_EQ(single.cursor, 0);
  single.CursorUp();
  EXPECT_EQ(single.cursor, 0);
}

}  // namespace
