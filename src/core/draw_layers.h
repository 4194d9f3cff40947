// The draw priorities the program uses (higher draws on top; sprites of one
// priority keep their call order). Blend codes are Selene::AB_*.
#pragma once

#include <cstdint>

inline constexpr int32_t PRIORITY_BG = 5;         // the stage background
inline constexpr int32_t PRIORITY_LAND = 10;      // ground actors
inline constexpr int32_t kPriorityItem = 15;      // items, every frame
inline constexpr int32_t kPriorityBackdrop = 15;  // screen backdrops under panels
inline constexpr int32_t PRIORITY_DEFAULT = 16;   // actors, panels, text, the frame's target
inline constexpr int32_t kPriorityLogo = 17;      // the title logo
inline constexpr int32_t kPriorityOverlay = 18;   // fades, flashes, the life and bomb gauges
inline constexpr int32_t kPriorityNotice = 20;    // the unlock notice, over everything
