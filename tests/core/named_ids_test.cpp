// The program's named numbers that the scripts and the engine also know by
// name: both must give a name the same number.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/buttons.h"
#include "core/draw_layers.h"
#include "core/sound_ids.h"
#include "script/constant_table.h"
#include "selene/Selene.h"

namespace {

// Each name must be present in the script's constant table and map to the program's own constant
// of that meaning.
TEST(NamedIds, AgreeWithTheScriptsConstants) {
  // The button names pair with the kButton constants by position (01 is decide, 04 is shot), not
  // with any like-named symbol.
  const struct {
    const char* name;
    int32_t value;
  } cases[] = {
      {"SOUND_SHOT", SOUND_SHOT},
      {"SOUND_ITEM", SOUND_ITEM},
      {"SOUND_DEAD1", SOUND_DEAD1},
      {"SOUND_CURSOR", SOUND_CURSOR},
      {"SOUND_DAMAGE", SOUND_DAMAGE},
      {"SOUND_DECIDE", SOUND_DECIDE},
      {"SOUND_BOMB", SOUND_BOMB},
      {"SOUND_OPTION", SOUND_OPTION},
      {"SOUND_EXTEND", SOUND_EXTEND},
      {"SOUND_BOMBRDY", SOUND_BOMBRDY},
      {"SOUND_LSRNOISE", SOUND_LSRNOISE},
      {"SOUND_LSRNOISE2", SOUND_LSRNOISE2},
      {"SOUND_HIT", SOUND_HIT},
      {"SOUND_ACV", SOUND_ACV},
      {"PRIORITY_BG", PRIORITY_BG},
      {"PRIORITY_LAND", PRIORITY_LAND},
      {"PRIORITY_DEFAULT", PRIORITY_DEFAULT},
      {"CONTROLLER_BUTTON_01", kButtonDecide},
      {"CONTROLLER_BUTTON_02", kButtonCancel},
      {"CONTROLLER_BUTTON_03", kButtonPause},
      {"CONTROLLER_BUTTON_04", kButtonShot},
  };
  // A freshly built table is searched, so nothing set at run time can make a name match.
  script::ConstantTable table;
  const auto& entries = table.entries();
  for (const auto& c : cases) {
    const auto entry = entries.find(c.name);
    // This stops the test at the first missing name, before the iterator is used.
    ASSERT_NE(entry, entries.end()) << c.name;
    EXPECT_EQ(entry->second, c.value) << c.name;
  }
}

// Only decide and the four directions are compared with the engine's constants. Cancel, pause and
// shot are checked only against the script table above.
TEST(NamedIds, DirectionsAreTheEnginesControllerButtons) {
  EXPECT_EQ(kButtonDecide, Selene::CONTROLLER_BUTTON_01);
  EXPECT_EQ(kButtonUp, Selene::CONTROLLER_BUTTON_UP);
  EXPECT_EQ(kButtonDown, Selene::CONTROLLER_BUTTON_DOWN);
  EXPECT_EQ(kButtonLeft, Selene::CONTROLLER_BUTTON_LEFT);
  EXPECT_EQ(kButtonRight, Selene::CONTROLLER_BUTTON_RIGHT);
}

}  // namespace
