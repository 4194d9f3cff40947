/*
 * Checks the comma-separated columns of one event line against the layout its event type reads.
 * The line is split with the same escaped-list tokenizer the program uses. The first field is
 * looked up in the script constant table to get the event type, and `LayoutOf` gives that type's
 * needed columns, optional columns and whether trailing arguments are allowed. Each finding is
 * returned as a sentence: a shortfall, a surplus, and one entry for each column that is not a
 * valid number of its kind.
 */
#include "event_columns.h"

#include <boost/tokenizer.hpp>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <regex>
#include <utility>
#include <vector>

#include "script/constant_table.h"
#include "stage/event_numbers.h"
#include "stage/stage_event_entry.h"

namespace packlint {
namespace {

// kName and kText are never checked. kCoord also accepts X_MIN, X_MAX, Y_MIN and Y_MAX, and kAlign
// also accepts NONE and CENTER; apart from those, both are parsed as numbers.
enum class Kind { kInt, kFloat, kName, kCoord, kAlign, kText };

struct Column {
  const char* name;
  Kind kind;
};

// The layout of one event type, counting columns after the type name.
struct Layout {
  std::vector<Column> needed;
  std::vector<Column> optional;  // after the needed ones
  bool args = false;             // any number of numbers after those
};

const Column kFrame{"frame", Kind::kInt};
const Column kPosA{"posA", Kind::kFloat}, kPosB{"posB", Kind::kFloat};
const std::vector<Column> kSpawn = {{"type", Kind::kName},   {"animation", Kind::kName},
                                    {"x", Kind::kCoord},     {"y", Kind::kCoord},
                                    {"angle", Kind::kFloat}, {"speed", Kind::kFloat}};

// Takes `a` by value so the caller's vector is left unchanged.
std::vector<Column> Join(std::vector<Column> a, const std::vector<Column>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A layout with only needed columns, no optional ones and no trailing arguments.
Layout Needs(std::vector<Column> columns) { return {std::move(columns), {}, false}; }

// Example: FACE gives the needed columns frame and face, so "FACE,10" has 1 column and is reported
// as needing 2 columns (frame, face).
Layout LayoutOf(int32_t type) {
  const Column count{"count", Kind::kInt};
  switch (type) {
    case EVENT_ENEMY:
    case EVENT_BULLET:
    // A spawn needs 7 columns (frame plus the 6 spawn columns), and any later columns are checked
    // as numbered arguments.
    case EVENT_EFFECT: return {Join({kFrame}, kSpawn), {}, true};
    case EVENT_ENEMY2:
    case EVENT_BULLET2:
    case EVENT_EFFECT2: return {Join({kPosA, kPosB}, kSpawn), {}, true};
    case EVENT_SCROLLSPEED:
    case EVENT_SCROLLANGLE:
      return Needs({kFrame, {"y", Kind::kFloat}, {"value", Kind::kFloat}, {"frames", Kind::kInt}});
    case EVENT_SCROLLSPEED2:
    case EVENT_SCROLLANGLE2:
      return Needs({kPosA, kPosB, {"value", Kind::kFloat}, {"frames", Kind::kInt}});
    case EVENT_BGCOLOR:
      return Needs({kFrame,
                    {"red", Kind::kFloat},
                    {"green", Kind::kFloat},
                    {"blue", Kind::kFloat},
                    {"alpha", Kind::kFloat}});
    case EVENT_BGM: return Needs({});
    case EVENT_TEXT:
      return {{kFrame,
               {"align", Kind::kAlign},
               {"x", Kind::kFloat},
               {"y", Kind::kFloat},
               {"text", Kind::kText}},
              {{"n", Kind::kInt}},
              false};
    case EVENT_FACE: return Needs({kFrame, {"face", Kind::kInt}});
    case EVENT_FACESTR: return Needs({kFrame, {"line", Kind::kInt}, {"text", Kind::kText}});
    case EVENT_BGFADEOUT:
    case EVENT_BGFADEIN:
    case EVENT_SNOWNUM:
    case EVENT_DSNOWNUM: return Needs({kFrame, count});
    case EVENT_WAIT: return Needs({kFrame});
    case EVENT_WAITPOS: return Needs({kPosA, kPosB});
    // Also reached for any type in the event range that no case names.
    default: return Needs({count});  // SKIP
  }
}

std::string Names(const std::vector<Column>& columns) {
  std::string out;
  for (const Column& c : columns) out += (out.empty() ? "" : ", ") + std::string(c.name);
  return out;
}

// Columns(1) is "1 column", Columns(3) is "3 columns".
std::string Columns(size_t n) { return std::to_string(n) + (n == 1 ? " column" : " columns"); }

// Strips spaces and tabs only, not other whitespace; an all-blank string becomes empty.
std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

std::string Shown(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", v);
  return buffer;
}

// What is wrong with a number column, or nothing. Blanks at the ends are
// left to the blank rule.
std::optional<std::string> NumberProblem(const std::string& name, Kind kind,
                                         const std::string& field) {
  const std::string f = Trim(field);
  if (kind == Kind::kName || kind == Kind::kText) return std::nullopt;
  if (kind == Kind::kCoord && (f == "X_MIN" || f == "X_MAX" || f == "Y_MIN" || f == "Y_MAX"))
    return std::nullopt;
  if (kind == Kind::kAlign && (f == "NONE" || f == "CENTER")) return std::nullopt;
  // Whole-number kinds must match an optional sign followed by digits, so "1.0" and "1e3" are
  // rejected.
  const bool whole = kind == Kind::kInt || kind == Kind::kAlign;
  if (whole) {
    static const std::regex integer(R"([+-]?[0-9]+)");
    if (std::regex_match(f, integer)) return std::nullopt;
  } else {
    char* end = nullptr;
    // strtod must consume the whole trimmed text. For example, "1.5x" stops at 'x' and is
    // reported.
    std::strtod(f.c_str(), &end);
    if (!f.empty() && end == f.c_str() + f.size()) return std::nullopt;
  }
  // The value the program would read is taken from the untrimmed field. When TextToDouble gives no
  // value, 0 is shown.
  const std::string reads = whole ? std::to_string(stage::TextToInt(field))
                                  : Shown(stage::TextToDouble(field).value_or(0));
  if (f.empty()) return name + " is empty; it reads as " + reads;
  return name + " \"" + field + "\" is not " + (whole ? "a whole number" : "a number") +
         "; it reads as " + reads;
}

}  // namespace

// Returns nothing both for unbalanced quotes or escapes (which the tokenizer rejects) and for
// lines whose first field is not an event type.
Findings ColumnFindings(const std::string& line) {
  using Tokenizer = boost::tokenizer<boost::escaped_list_separator<char>>;
  std::vector<std::string> fields;
  try {
    const Tokenizer tokens(line, boost::escaped_list_separator<char>());
    fields.assign(tokens.begin(), tokens.end());
  } catch (const boost::escaped_list_error&) {
    return {};
  }
  if (fields.empty()) return {};
  const auto& names = script::ConstantTable::Instance().entries();
  const auto type = names.find(fields[0]);
  // Only constants from EVENT_ENEMY through EVENT_SKIP count as event types; any other constant is
  // left unchecked.
  if (type == names.end() || type->second < EVENT_ENEMY || type->second > EVENT_SKIP) return {};

  const std::string& event = fields[0];
  const Layout layout = LayoutOf(type->second);
  // The type name is not counted, so "WAIT,10" has 1 column.
  const size_t have = fields.size() - 1;
  Findings out;
  if (have < layout.needed.size()) {
    out.push_back(event + " needs " + Columns(layout.needed.size()) + " (" + Names(layout.needed) +
                  "), the line has " + std::to_string(have) +
                  "; the missing ones keep their defaults");
  }
  const std::vector<Column> all = Join(layout.needed, layout.optional);
  // A surplus is only reported for types without trailing arguments. "at most" appears only when
  // some columns are optional.
  if (!layout.args && have > all.size()) {
    out.push_back(event + " reads " + (layout.optional.empty() ? "" : "at most ") +
                  (all.empty() ? std::string("no column") : Columns(all.size())) +
                  (all.empty() ? "" : " (" + Names(all) + ")") + ", the line has " +
                  std::to_string(have) + "; the rest is ignored");
  }
  // Column `c` counts from 0 after the type name. With a spawn's 7 fixed columns, field 9 gives c
  // = 8, which is checked as "args 2".
  for (size_t i = 1; i < fields.size(); ++i) {
    const size_t c = i - 1;
    std::optional<std::string> problem;
    if (c < all.size()) {
      problem = NumberProblem(all[c].name, all[c].kind, fields[i]);
    } else if (layout.args) {
      problem =
          NumberProblem("args " + std::to_string(c - all.size() + 1), Kind::kFloat, fields[i]);
    }
    if (problem) out.push_back(*problem);
  }
  return out;
}

}  // namespace packlint
