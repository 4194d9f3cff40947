/*
 * Turns a pack path into its canonical '/'-joined form, or refuses it.
 */
#include "file/pack_name.h"

#include <cctype>

namespace Selene::impl {

std::optional<std::string> NormalisePackName(std::string_view name) {
  std::string path(name);
  for (char& c : path) {
    // Converting first means a leading backslash also counts as an absolute path.
    if (c == '\\') c = '/';
  }
  if (path.empty() || path.front() == '/') return std::nullopt;
  if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) {
    return std::nullopt;
  }

  std::string out;
  size_t pos = 0;
  // The condition includes pos == size so that the final segment is taken; for example, "a\\.//b/"
  // gives "a/b".
  while (pos <= path.size()) {
    size_t end = path.find('/', pos);
    if (end == std::string::npos) end = path.size();
    const std::string_view segment(path.data() + pos, end - pos);
    // Any ".." is refused, even one that would stay inside the pack, such as "a/../b".
    if (segment == "..") return std::nullopt;
    if (!segment.empty() && segment != ".") {
      if (!out.empty()) out += '/';
      out += segment;
    }
    pos = end + 1;
  }
  if (out.empty()) return std::nullopt;
  return out;
}

}  // namespace Selene::impl
