// The controller buttons by their role in the game: the numbers that
// Input::IsPush and the other state questions take (values of
// Selene::eControllerButton). Buttons 7..9 are bound and saved like the
// others but have no role.
#pragma once

#include <cstdint>

inline constexpr int32_t kButtonDecide = 0;  // menus
inline constexpr int32_t kButtonCancel = 1;  // menus
inline constexpr int32_t kButtonPause = 2;   // the stage, on the live input only
inline constexpr int32_t kButtonShot = 3;    // shots and lasers
inline constexpr int32_t kButtonBomb = 4;
inline constexpr int32_t kButtonOption = 5;  // the options' firing mode
inline constexpr int32_t kButtonSlow = 6;    // movement speed change
// The four directions, always from the arrow keys and the stick.
inline constexpr int32_t kButtonUp = 16;
inline constexpr int32_t kButtonDown = 17;
inline constexpr int32_t kButtonLeft = 18;
inline constexpr int32_t kButtonRight = 19;
