/*
 * Converts UTF-8 text to code page 932 bytes in one iconv pass, and throws with the byte offset
 * where conversion stopped.
 */
#include "sjis.h"

#include <iconv.h>

#include <stdexcept>
#include <vector>

namespace packgen {

std::string Utf8ToSjis(const std::string& utf8, const std::string& what) {
  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv CP932 unavailable");
  std::vector<char> in(utf8.begin(), utf8.end());
  // Each character takes at most two bytes in code page 932 and at least one in UTF-8, so twice
  // the input size is always enough room.
  std::vector<char> out(utf8.size() * 2 + 16);
  char* ip = in.data();
  char* op = out.data();
  size_t il = in.size(), ol = out.size();
  const size_t r = iconv(cd, &ip, &il, &op, &ol);
  iconv_close(cd);
  if (r == static_cast<size_t>(-1))
    throw std::runtime_error(what + ": text without a Shift-JIS form near byte " +
                             std::to_string(ip - in.data()));
  return std::string(out.data(), op);
}

}  // namespace packgen
