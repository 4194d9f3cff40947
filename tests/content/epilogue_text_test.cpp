// The epilogue's story lines are the program's own: every character of both
// routes must have a glyph in the sample pack's fonts, and every line must
// fit the screen from where it is drawn.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "pack_fixture.h"
#include "sample_pack_lint.h"
#include "screens/scene_epilogue.h"

namespace content_test {
namespace {

constexpr int kLastCounter = 4000;  // past both routes' ends
constexpr int kStoryX = 30, kScreenWidth = 320;

// The width RenderP gives a Shift-JIS line at size 1.
int Width(const std::string& s) {
  int w = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const bool pair = static_cast<unsigned char>(s[i]) > 90;
    w += pair ? 8 : 6;
    if (pair) ++i;
  }
  return w;
}

TEST(EpilogueText, EveryLineOfBothRoutesHasItsGlyphsAndFits) {
  lint::LintPack pack;
  for (const PackEntry& e : Pack()) pack.files[e.name] = e.data;
  for (const bool routeA : {true, false}) {
    SCOPED_TRACE(routeA ? "route A" : "route B");
    std::set<std::string> lines;
    for (int counter = 0; counter <= kLastCounter; ++counter)
      if (!EpilogueLine(routeA, counter).empty()) lines.insert(EpilogueLine(routeA, counter));
    EXPECT_GE(lines.size(), 7u) << "the story is told in several lines";
    EXPECT_EQ(lint::MissingGlyphs(pack, {lines.begin(), lines.end()}, true), lint::Findings{});
    for (const std::string& line : lines) EXPECT_LE(kStoryX + Width(line), kScreenWidth) << line;
  }
}

// The check itself finds a character the font lacks (a row of the two-byte
// table that holds no characters).
TEST(EpilogueText, AMissingGlyphIsFound) {
  lint::LintPack pack;
  for (const PackEntry& e : Pack()) pack.files[e.name] = e.data;
  EXPECT_EQ(lint::MissingGlyphs(pack, {"\x82\xA0\x85\x40", "\x82\xA0\x81\x40"}, true),
            lint::Findings{"\"\x82\xA0\x85\x40\": no glyph for the two-byte character at byte 2"});
}

}  // namespace
}  // namespace content_test
