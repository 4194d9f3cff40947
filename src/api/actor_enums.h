// The actor enumerations as script parameters and results. A parameter of
// one of these types takes any number or numeric string, truncated toward
// zero (the binding's enumeration rule, where an integer parameter takes only
// a number, rounded); a result reaches the script as a number.
#pragma once

#include <cstdint>

namespace api {

enum BulletTypeArg : int32_t {};
enum AnimationTypeArg : int32_t {};
enum SyncPosModeArg : int32_t {};
enum PlayerStateArg : int32_t {};

}  // namespace api
