// The rules of the texts the event files show: captions and face talks.
#include <map>
#include <optional>
#include <string>

#include "lint_stage_plan.h"
#include "pack_files.h"
#include "pack_lint.h"

namespace packlint {
namespace {

constexpr int kCaptionSize = 2;    // captions are drawn twice the font's size
constexpr int kCaptionChars = 21;  // what fits the field at that size
constexpr int kFieldWidth = 256;
constexpr int kFaceWindow = 64;  // the face talk's width in pixels
constexpr int kFaceLines = 3;
constexpr int kGaugeNameX = 75;

// Any byte above 90 is read as the first byte of a two-byte character, lower case letters
// included.
bool Lead(unsigned char c) { return c > 90; }

// Single-byte glyphs: 6 by 8 cells from the space on, 16 a row. Two-byte
// glyphs: 6 (Render) or 8 (RenderP) by 8 cells, column (second - 64) mod
// 95, two rows per first byte.
class Fonts {
 public:
  explicit Fonts(const LintPack& pack)
      : single_(Load(pack, "img/fonta.png")),
        narrow_(Load(pack, "img/font6.png")),
        wide_(Load(pack, "img/font8.png")) {}

  Findings Missing(const std::string& text, bool proportional) const {
    Findings out;
    const std::optional<Picture>& pair = proportional ? wide_ : narrow_;
    const int pairWidth = proportional ? 8 : 6;
    for (size_t i = 0; i < text.size(); ++i) {
      const auto c = static_cast<unsigned char>(text[i]);
      if (!Lead(c)) {
        // Example: 'A' (65) is 33 past the space, so its cell is column 1, row 2, at x 6, y 16 of
        // the single-byte sheet. The space needs no glyph.
        if (c != ' ' && !Shows(single_, (c - 32) % 16 * 6, (c - 32) / 16 * 8, 6))
          out.push_back("\"" + text + "\": no glyph for '" + std::string(1, text[i]) + "'");
        continue;
      }
      // A lead byte at the end of the text gets a trail of 0, whose column (0 - 64) % 95 is -64,
      // so the cell falls off the sheet and is reported.
      const auto t = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
      ++i;
      if (c == 0x81 && t == 0x40) continue;  // the two-byte space
      // Example: bytes 130 and 96 give column 32 and row 2, so the cell is at x 192 on the 6-wide
      // sheet or x 256 on the 8-wide one, and y 16.
      const int column = (t - 64) % 95, row = 2 * c - 258 + (t >= 159 ? 1 : 0);
      if (!Shows(pair, column * pairWidth, row * 8, pairWidth))
        out.push_back("\"" + text + "\": no glyph for the two-byte character at byte " +
                      std::to_string(i - 1));
    }
    return out;
  }

 private:
  // Decoded once per distinct sheet: every rule test reads the same fonts.
  static std::optional<Picture> Load(const LintPack& pack, const std::string& name) {
    // Keyed by the sheet's bytes, not its name, and kept for the whole run. A sheet the pack lacks
    // gives nullopt, and then every glyph on it is reported missing.
    static std::map<std::string, std::optional<Picture>> decoded;
    const std::string* bytes = pack.File(name);
    if (bytes == nullptr) return std::nullopt;
    auto it = decoded.find(*bytes);
    if (it == decoded.end()) it = decoded.emplace(*bytes, DecodePng(*bytes)).first;
    return it->second;
  }
  static bool Shows(const std::optional<Picture>& p, int x, int y, int w) {
    // The whole w by 8 cell must lie on the sheet and hold at least one opaque pixel.
    return p && x >= 0 && y >= 0 && x + w <= p->width && y + 8 <= p->height &&
           p->AnyOpaque(x, y, w, 8);
  }
  std::optional<Picture> single_, narrow_, wide_;
};

// Bytes 32..90 are single characters; a byte above 90 starts a Shift-JIS
// pair. Gives the characters and the width RenderP gives them, or a reason.
struct Measure {
  int chars = 0, singles = 0, pairs = 0;
  std::string error;
};
Measure Measured(const std::string& s) {
  Measure m;
  for (size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    // Each single byte and each pair counts as one character. Example: "AB" followed by one pair
    // gives 3 characters, 2 singles and 1 pair.
    ++m.chars;
    if (c >= 32 && c <= 90) {
      ++m.singles;
      continue;
    }
    const bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xEA);
    const auto t = i + 1 < s.size() ? static_cast<unsigned char>(s[i + 1]) : 0;
    // Measuring stops at the first byte that is neither 32..90 nor a lead followed by a trail in
    // 0x40..0xFC other than 0x7F. The counts then cover only what came before it.
    if (!lead || t < 0x40 || t > 0xFC || t == 0x7F) {
      m.error = "byte " + std::to_string(c) + " at " + std::to_string(i) +
                " is no character of the font (upper case, digits, punctuation or Shift-JIS)";
      return m;
    }
    ++m.pairs;
    ++i;
  }
  return m;
}

void StageTexts(const LintPack& pack, lua_State* L, const Fonts& fonts, const StageRules& s,
                Findings& out) {
  const std::string* file = pack.File(s.events);
  if (file == nullptr) return;
  const StagePlan plan = PlanStage(*file, s.events, s.startX, L);
  for (const StageEventEntry& e : plan.queues.frame) {
    const std::string at = std::string(s.events) + " line " + std::to_string(plan.LineOf(e)) + ": ";
    // Face numbers are checked on every EVENT_FACE entry, before the text rules.
    if (e.type == EVENT_FACE && (e.anim < 1 || e.anim > 8))
      out.push_back(at + "face " + std::to_string(e.anim) + " is not 1..8");
    if (e.type != EVENT_TEXT && e.type != EVENT_FACESTR) continue;
    const Measure m = Measured(e.text);
    if (!m.error.empty()) {
      out.push_back(at + "\"" + e.text + "\": " + m.error);
      continue;
    }
    for (const std::string& missing : fonts.Missing(e.text, e.type == EVENT_FACESTR))
      out.push_back(at + missing);
    if (e.type == EVENT_TEXT) {
      // Each caption character takes 6 pixels times kCaptionSize, which is 12.
      const int width = m.chars * 6 * kCaptionSize;
      // With align 1 the left edge is 128 less 6 per byte of the text; otherwise it is the entry's
      // x. Example: a 10-byte centred caption starts at 68 and, being 120 pixels wide, ends at
      // 188, inside 256.
      const int left =
          e.align == 1 ? 128 - 6 * static_cast<int>(e.text.size()) : static_cast<int>(e.x);
      // A caption over 21 characters is reported for its length only, and not also for running off
      // the field.
      if (m.chars > kCaptionChars)
        out.push_back(at + "\"" + e.text + "\" has " + std::to_string(m.chars) +
                      " characters, more than " + std::to_string(kCaptionChars));
      else if (left < 0 || left + width > kFieldWidth)
        out.push_back(at + "\"" + e.text + "\" runs off the field");
    } else {
      // Face talk uses the proportional widths, 6 per single and 8 per pair, so the earlier
      // example is 20 pixels wide.
      const int width = 6 * m.singles + 8 * m.pairs;
      if (width > kFaceWindow)
        out.push_back(at + "\"" + e.text + "\" is " + std::to_string(width) +
                      " pixels wide, more than the face window's " + std::to_string(kFaceWindow));
      // count selects the face window's line, from 0 to 2.
      if (e.count < 0 || e.count >= kFaceLines)
        out.push_back(at + "face line " + std::to_string(e.count) + " is not 0..2");
    }
  }
}

}  // namespace

Findings MissingGlyphs(const LintPack& pack, const std::vector<std::string>& texts,
                       bool proportional) {
  // Each call builds its own Fonts, but the decoded sheets come from Load's shared cache.
  const Fonts fonts(pack);
  Findings out;
  for (const std::string& text : texts) {
    const Findings more = fonts.Missing(text, proportional);
    out.insert(out.end(), more.begin(), more.end());
  }
  return out;
}

Findings TextFindings(const LintPack& pack, lua_State* L) {
  const Fonts fonts(pack);
  Findings out;
  for (const StageRules& s : SampleStages()) StageTexts(pack, L, fonts, s, out);
  // Boss names go on the gauge at x 75, at the font's size.
  for (const auto& [type, name] : pack.facts.dispnames) {
    const std::string at = TypeName(type) + ": name ";
    const Measure m = Measured(name);
    if (!m.error.empty()) {
      out.push_back(at + "\"" + name + "\": " + m.error);
      continue;
    }
    for (const std::string& missing : fonts.Missing(name, false)) out.push_back(at + missing);
    // Each character is taken as 6 pixels, so names of at most 30 characters fit: 75 + 180 = 255.
    if (kGaugeNameX + 6 * m.chars > kFieldWidth)
      out.push_back(at + "\"" + name + "\" runs off the field");
  }
  return out;
}

}  // namespace packlint
