// Conversion of the UTF-8 sources (scripts, stage files) to the Shift-JIS
// bytes (code page 932) the game reads.
#pragma once

#include <string>

namespace packgen {

// Throws when the text holds a character without a Shift-JIS form.
std::string Utf8ToSjis(const std::string& utf8, const std::string& what);

}  // namespace packgen
