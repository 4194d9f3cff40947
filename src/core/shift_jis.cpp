/*
 * Converts UTF-8 to code page 932 with iconv, 256 output bytes at a time. Each character iconv
 * rejects becomes '?' and the conversion goes on. When the converter cannot be opened, the text
 * comes back unchanged.
 */
#include "core/shift_jis.h"

#include <iconv.h>

#include <cerrno>

std::string ToShiftJis(std::string_view utf8) {
  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(utf8);
  std::string out;
  char* in = const_cast<char*>(utf8.data());
  size_t inLeft = utf8.size();
  char buffer[256];
  while (inLeft > 0) {
    char* dst = buffer;
    size_t dstLeft = sizeof buffer;
    const size_t rc = iconv(cd, &in, &inLeft, &dst, &dstLeft);
    out.append(buffer, sizeof buffer - dstLeft);
    // E2BIG only means the buffer filled up, so the loop continues with an empty buffer.
    if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
      // Skip one undecodable or unmappable UTF-8 character.
      out.push_back('?');
      do {
        ++in;
        --inLeft;
      } while (inLeft > 0 && (static_cast<unsigned char>(*in) & 0xC0) == 0x80);
    }
  }
  iconv_close(cd);
  return out;
}
