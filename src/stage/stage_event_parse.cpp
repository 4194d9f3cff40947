/*
 * Turns a stage event file into entries of the frame and position queues, one line at a time.
 * ParseStageEvents cuts the text at line feeds and skips blank and comment lines. For every other
 * line it builds a Line, names the type from column 0 through the constant table, and lets
 * ReadColumns fill only the columns that type uses. Line holds the split fields and does every
 * conversion; bad input is reported on standard output and replaced by 0, so reading goes on.
 * Argument tables are created in the given Lua state while each line is read.
 */
#include "stage/stage_event_parse.h"

#include <lua.hpp>

#include <boost/tokenizer.hpp>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

#include "script/constant_table.h"
#include "stage/event_numbers.h"

namespace {

constexpr std::string_view kBlanks = " \t\r\n";

std::string_view Trim(std::string_view s) {
  const size_t first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  // The last non-blank byte must exist once a first one was found; for "  a,b \r" first is 2 and
  // last is 4, giving substr(2, 3) = "a,b".
  return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

// A field as a report shows it: at most its first kShownBytes bytes, the
// printable ASCII ones as they are (a backslash and a quote behind a
// backslash), every other byte as \xNN; a longer field ends in "..." and
// its length in bytes.
constexpr size_t kShownBytes = 64;

std::string Shown(std::string_view field) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Only the first 64 bytes are escaped, so a report stays short whatever the field's length.
  for (const char ch : field.substr(0, kShownBytes)) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\\' || c == '"') {
      out += '\\';
      out += ch;
    } else if (c >= 0x20 && c < 0x7F) {
      out += ch;
    } else {
      out += "\\x";
      // Each byte is split into nibbles: byte 0x8E gives "\x8E" (high 8, low E).
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  if (field.size() > kShownBytes) out += "...(" + std::to_string(field.size()) + " bytes)";
  return out;
}

// The fields of one line and the conversions of its columns. Each Read leaves
// its target alone when the column is missing.
class Line {
 public:
  // The Line keeps references to `file` and `constants`, so both must outlive it; they do inside
  // ParseStageEvents' loop.
  Line(const std::string& file, size_t number, const script::ConstantTable& constants, lua_State* L)
      : file_(file), number_(number), constants_(constants), L_(L) {}

  void Report(const std::string& message) const {
    std::printf("%s line %zu: %s\n", file_.c_str(), number_, message.c_str());
  }

  // False, after a report, when the line holds a bad escape.
  bool Split(std::string_view line) {
    using Tokenizer = boost::tokenizer<boost::escaped_list_separator<char>,
                                       std::string_view::const_iterator, std::string>;
    try {
      const Tokenizer tokens(line.begin(), line.end(), boost::escaped_list_separator<char>());
      // fields_ holds its own copies of the fields, so they do not depend on the trimmed view.
      fields_.assign(tokens.begin(), tokens.end());
    } catch (const boost::escaped_list_error& e) {
      Report(std::string("bad escape (") + e.what() + "); line skipped");
      return false;
    }
    return true;
  }

  bool Has(size_t column) const { return column < fields_.size(); }
  size_t size() const { return fields_.size(); }

  int32_t Name(size_t column) const {
    // No bounds check is made here; ReadName guards the column with Has, and ParseStageEvents
    // calls this directly for column 0.
    const std::string& name = fields_[column];
    const auto& entries = constants_.entries();
    const auto it = entries.find(name);
    if (it != entries.end()) return it->second;
    // The fallback 0 equals EVENT_ENEMY, so an unknown type name is read as an ENEMY line.
    Report("name \"" + Shown(name) + "\" is not a constant; it counts 0");
    return 0;
  }

  void ReadInt(size_t column, int32_t* to) const {
    if (Has(column)) *to = stage::TextToInt(fields_[column]);
  }
  void ReadFloat(size_t column, float* to) const {
    if (Has(column)) *to = Float(fields_[column]);
  }
  void ReadName(size_t column, int32_t* to) const {
    if (Has(column)) *to = Name(column);
  }
  // The field bounds by name, else a number.
  void ReadCoord(size_t column, float* to) const {
    // Only the four exact upper-case names are matched; any other text, lower-case names included,
    // goes to Float.
    if (!Has(column)) return;
    const std::string& f = fields_[column];
    if (f == "X_MIN") {
      *to = -48.0f;
    } else if (f == "X_MAX") {
      *to = 304.0f;
    } else if (f == "Y_MIN") {
      *to = -48.0f;
    } else if (f == "Y_MAX") {
      *to = 288.0f;
    } else {
      *to = Float(f);
    }
  }
  void ReadAlign(size_t column, int32_t* to) const {
    if (!Has(column)) return;
    const std::string& f = fields_[column];
    *to = f == "NONE" ? 0 : f == "CENTER" ? 1 : stage::TextToInt(f);
  }
  void ReadText(size_t column, std::string* to) const {
    if (Has(column)) *to = fields_[column];
  }

  // A table of the numbers in the columns from `first` on; nil when there
  // are none.
  script::bind::LuaRef NumberTable(size_t first) const {
    // With no columns from `first` on the result is nil, and SpawnFromEvent then leaves the
    // actor's vars alone.
    if (!Has(first)) return {};
    std::vector<double> values;
    // Every remaining column becomes a double; a bad one is reported and stored as 0, so the table
    // keeps its length: columns "1,x,3" give {1, 0, 3}.
    for (size_t c = first; c < fields_.size(); ++c) values.push_back(Double(fields_[c]));
    return script::bind::NumberTable(L_, values);
  }

  // The table {0, n}.
  script::bind::LuaRef PairTable(int32_t n) const {
    // A TEXT line's seventh column n becomes {0, n}.
    const double values[] = {0.0, static_cast<double>(n)};
    return script::bind::NumberTable(L_, values);
  }

 private:
  float Float(const std::string& text) const {
    const std::optional<float> value = stage::TextToFloat(text);
    // Every float column goes through this, so each of them gets the same report and the same
    // fallback of 0.
    if (!value) Report("number \"" + Shown(text) + "\" is not a finite float; it reads as 0");
    return value.value_or(0.0f);
  }
  double Double(const std::string& text) const {
    const std::optional<double> value = stage::TextToDouble(text);
    if (!value) Report("number \"" + Shown(text) + "\" is not finite; it reads as 0");
    return value.value_or(0.0);
  }
  const std::string& file_;
  size_t number_;
  const script::ConstantTable& constants_;
  lua_State* L_;
  std::vector<std::string> fields_;
};

// The two columns of a position event's scroll position.
void ReadPosition(const Line& line, StageEventEntry& e) {
  line.ReadFloat(1, &e.posA);
  line.ReadFloat(2, &e.posB);
}

// A spawn's columns from `first` on: actor type, animation, x, y, angle,
// speed and the script's arguments.
void ReadSpawn(const Line& line, size_t first, StageEventEntry& e) {
  // In a timed spawn line first is 2, so column 2 is the actor type and columns 8 onward form
  // args; a position spawn moves all of these one column right.
  line.ReadName(first, &e.actorType);
  line.ReadName(first + 1, &e.anim);
  line.ReadCoord(first + 2, &e.x);
  line.ReadCoord(first + 3, &e.y);
  line.ReadFloat(first + 4, &e.angle);
  line.ReadFloat(first + 5, &e.speed);
  e.args = line.NumberTable(first + 6);
}

// A scroll change's columns from `first` on: the target value and its frames.
void ReadScrollChange(const Line& line, size_t first, StageEventEntry& e) {
  line.ReadFloat(first, &e.value);
  line.ReadInt(first + 1, &e.count);
}

// Reads the columns after the type into `e`.
void ReadColumns(const Line& line, StageEventEntry& e) {
  switch (e.type) {
    case EVENT_ENEMY:
    case EVENT_BULLET:
    case EVENT_EFFECT:
      line.ReadInt(1, &e.frame);
      ReadSpawn(line, 2, e);
      break;
    case EVENT_ENEMY2:
    case EVENT_BULLET2:
    case EVENT_EFFECT2:
      ReadPosition(line, e);
      ReadSpawn(line, 3, e);
      break;
    case EVENT_SCROLLSPEED:
    case EVENT_SCROLLANGLE:
      // The timed scroll forms have an extra column 2 before the value, so the value is in column
      // 3 for both the timed and the position forms.
      line.ReadInt(1, &e.frame);
      line.ReadFloat(2, &e.y);  // kept, never used
      ReadScrollChange(line, 3, e);
      break;
    case EVENT_SCROLLSPEED2:
    case EVENT_SCROLLANGLE2:
      ReadPosition(line, e);
      ReadScrollChange(line, 3, e);
      break;
    case EVENT_BGCOLOR:
      line.ReadInt(1, &e.frame);
      line.ReadFloat(2, &e.colour.r);
      line.ReadFloat(3, &e.colour.g);
      line.ReadFloat(4, &e.colour.b);
      line.ReadFloat(5, &e.colour.a);
      break;
    // BGM reads no columns, not even a delay: its frame stays 0, so it runs as soon as the queue
    // reaches it.
    case EVENT_BGM: break;
    case EVENT_TEXT:
      line.ReadInt(1, &e.frame);
      line.ReadAlign(2, &e.align);
      line.ReadFloat(3, &e.x);
      line.ReadFloat(4, &e.y);
      line.ReadText(5, &e.text);
      // The pair table is made only when column 6 is present; otherwise args stays nil.
      if (line.Has(6)) {
        int32_t n = 0;
        line.ReadInt(6, &n);
        e.args = line.PairTable(n);
      }
      break;
    case EVENT_FACE:
      line.ReadInt(1, &e.frame);
      // FACE reads its face id as a plain integer into anim, not through the constant table as
      // spawn animations are.
      line.ReadInt(2, &e.anim);
      break;
    case EVENT_FACESTR:
      line.ReadInt(1, &e.frame);
      line.ReadInt(2, &e.count);
      line.ReadText(3, &e.text);
      break;
    case EVENT_BGFADEOUT:
    case EVENT_BGFADEIN:
    case EVENT_SNOWNUM:
    case EVENT_DSNOWNUM:
      line.ReadInt(1, &e.frame);
      line.ReadInt(2, &e.count);
      break;
    // WAIT uses frame as its delay like any other timed entry; WAITPOS reads only its scroll
    // position.
    case EVENT_WAIT: line.ReadInt(1, &e.frame); break;
    case EVENT_WAITPOS: ReadPosition(line, e); break;
    // SKIP has no frame column, and unknown types read nothing beyond their name.
    case EVENT_SKIP: line.ReadInt(1, &e.count); break;
    default: break;
  }
}

void ReportWaitingType(const Line& line, int32_t type) {
  // Only the two types that can never run and values outside ENEMY..SKIP are reported; the entry
  // is queued anyway.
  if (type == EVENT_BULLET || type == EVENT_BULLET2) {
    line.Report(std::string(type == EVENT_BULLET ? "BULLET" : "BULLET2") +
                " events never run; the stage waits on this one for good");
  } else if (type < EVENT_ENEMY || type > EVENT_SKIP) {
    line.Report("event type " + std::to_string(type) +
                " is unknown; the stage waits on it for good");
  }
}

}  // namespace

StageEventQueues ParseStageEvents(std::string_view text, const std::string& file,
                                  const script::ConstantTable& constants, lua_State* L) {
  StageEventQueues queues;
  size_t number = 0;
  // The loop runs while start <= size, so a last line without a line feed is still read; a text
  // ending in a line feed adds one empty line, which is skipped, and an empty text is a single
  // empty line.
  for (size_t start = 0; start <= text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view content = Trim(text.substr(start, end - start));
    start = end + 1;
    // Blank and comment lines are counted too, so the numbers in reports match the file's own line
    // numbers.
    ++number;
    if (content.empty() || content.front() == '#') continue;

    Line line(file, number, constants, L);
    if (!line.Split(content)) continue;
    StageEventEntry entry;
    entry.type = line.Name(0);
    ReportWaitingType(line, entry.type);
    ReadColumns(line, entry);
    (IsPositionEvent(entry.type) ? queues.position : queues.frame).push_back(std::move(entry));
  }
  return queues;
}
