// Names inside a pack: '/' separated paths relative to the pack's root.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Selene::impl {

// The canonical form of a pack path: backslashes become '/', empty and "."
// segments are dropped. Nothing when the name would leave the pack (absolute
// path, drive letter, a ".." segment) or names nothing at all.
std::optional<std::string> NormalisePackName(std::string_view name);

}  // namespace Selene::impl
