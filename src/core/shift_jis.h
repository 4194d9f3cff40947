// The bitmap font's two-byte glyphs are addressed by Shift-JIS codes, while
// the program's own texts are UTF-8 in the source; this converts them once,
// where they are built.
#pragma once

#include <string>
#include <string_view>

// The Shift-JIS (code page 932) bytes of a UTF-8 text. Characters without a
// Shift-JIS code become '?'.
std::string ToShiftJis(std::string_view utf8);
