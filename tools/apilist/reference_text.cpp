/*
 * Turns a Listing into the Markdown part of the reference, finds that part between the marker
 * lines, and checks which bound names the reference mentions. RenderListing gives the text that
 * --write puts between the markers and that GeneratedPart reads back. PartBounds counts the line
 * feed before the end marker as part of that text, and RenderListing ends with exactly one line
 * feed to match. MissingNames searches for names in backticks, and for class members it searches
 * only the sections whose heading names their class.
 */
#include "reference_text.h"

#include <set>

namespace apilist {

namespace {

std::string Code(const std::string& name) { return "`" + name + "`"; }

std::string JoinTypes(const std::vector<std::string>& types) {
  // A form that takes no arguments shows a dash in the arguments column.
  if (types.empty()) return "—";
  std::string text;
  for (const std::string& t : types) text += (text.empty() ? "" : ", ") + t;
  return text;
}

// One row per form: name, arguments, result.
void RenderForms(std::string& out, const char* heading, const std::vector<Callable>& callables) {
  // Writes the table header and its separator row. Each form of each callable then gets its own
  // row, so an overloaded name appears once per form.
  out += std::string("| ") + heading + " | arguments | result |\n|---|---|---|\n";
  for (const Callable& c : callables) {
    for (const Form& f : c.forms) {
      out += "| " + Code(c.name) + " | " + JoinTypes(f.params) + " | " +
             (f.result.empty() ? "—" : f.result) + " |\n";
    }
  }
}

void RenderClass(std::string& out, const BoundClass& c) {
  out += "#### " + Code(c.name) + "\n\n";
  if (c.bases.empty()) {
    out += "No base class.";
  } else {
    out += "Base class: ";
    for (size_t i = 0; i < c.bases.size(); ++i) out += (i == 0 ? "" : ", ") + Code(c.bases[i]);
    out += " (its fields and methods apply too).";
  }
  if (c.constructors.empty()) {
    out += " Scripts cannot make one.\n\n";
  } else {
    out += " Made by calling the class:";
    for (size_t i = 0; i < c.constructors.size(); ++i) {
      // Forms are joined with "; ". A constructor without parameters reads as "`Name`()", because
      // the dash is left out here.
      out += (i == 0 ? " " : "; ") + Code(c.name) + "(" +
             (c.constructors[i].params.empty() ? "" : JoinTypes(c.constructors[i].params)) + ")";
    }
    out += ".\n\n";
  }
  if (!c.fields.empty()) {
    out += "| field | type | access |\n|---|---|---|\n";
    for (const Field& f : c.fields) {
      out += "| " + Code(f.name) + " | " + f.type + " | " +
             (f.writable ? "read-write" : "read-only") + " |\n";
    }
    out += "\n";
  }
  if (!c.methods.empty()) {
    RenderForms(out, "method", c.methods);
    out += "\n";
  }
}

// Constants as a paragraph of "`NAME` value" items, wrapped near 100 columns.
void RenderConstants(std::string& out, const ConstantGroup& g) {
  out += "#### " + g.title + "\n\n";
  std::string line;
  // Each item is joined to the line with a space. When adding the next item would take the line
  // past 100 characters, the line is written out first. An item longer than 100 characters still
  // gets a line of its own.
  for (size_t i = 0; i < g.constants.size(); ++i) {
    std::string item = Code(g.constants[i].name) + " " + std::to_string(g.constants[i].value);
    // Every item but the last ends with a comma.
    if (i + 1 < g.constants.size()) item += ",";
    if (!line.empty() && line.size() + 1 + item.size() > 100) {
      out += line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + item;
  }
  out += line + "\n\n";
}

void RenderAdditions(std::string& out, const char* heading, const std::vector<Addition>& list) {
  out += std::string("| ") + heading + " | what |\n|---|---|\n";
  for (const Addition& a : list) out += "| " + Code(a.name) + " | " + a.what + " |\n";
  out += "\n";
}

// A line counts as a heading when it starts with '#', whatever its level. A section therefore runs
// until the next heading of any level.
bool IsHeading(std::string_view line) { return !line.empty() && line.front() == '#'; }

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  // Text ending in a line feed gives a last empty line, so "a\n" becomes "a" and "".
  for (size_t start = 0; start <= text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The text of every section whose heading names `className` in backticks.
std::string ClassSections(std::string_view reference, const std::string& className) {
  const std::string name = Code(className);
  std::string sections;
  bool inside = false;
  for (std::string_view line : Lines(reference)) {
    // Each heading either opens or closes a section. The backticks keep `Bullet` from matching a
    // heading that names `BulletLaser`.
    if (IsHeading(line)) inside = line.find(name) != std::string_view::npos;
    if (inside) {
      sections += line;
      sections += '\n';
    }
  }
  return sections;
}

// Where the marker lines are: the offsets of the part between them.
std::optional<std::pair<size_t, size_t>> PartBounds(std::string_view reference) {
  const std::string begin = std::string(kBeginMarker) + "\n";
  const std::string end = "\n" + std::string(kEndMarker);
  const size_t b = reference.find(begin);
  if (b == std::string_view::npos) return std::nullopt;
  const size_t from = b + begin.size();
  // The search starts one character back, so the begin line's own line feed can serve as the end
  // pattern's leading one. That lets an empty part be found.
  const size_t e = reference.find(end, from - 1);
  if (e == std::string_view::npos) return std::nullopt;
  // The end offset is one past the line feed before the end marker, so the part keeps its last
  // line feed.
  return std::make_pair(from, e + 1);
}

}  // namespace

std::string RenderListing(const Listing& listing) {
  std::string out = "### Functions\n\n";
  RenderForms(out, "function", listing.functions);
  out += "\n### Classes\n\n";
  for (const BoundClass& c : listing.classes) RenderClass(out, c);
  out += "### Constants\n\n";
  for (const ConstantGroup& g : listing.constants) RenderConstants(out, g);
  out += "### Other globals\n\n";
  RenderAdditions(out, "global", listing.globals);
  out += "### Library fields added or replaced\n\n";
  RenderAdditions(out, "field", listing.libraryFields);
  // RenderAdditions ends the last table with a blank line, and this keeps only one of its two line
  // feeds.
  out.pop_back();  // one line feed at the end
  return out;
}

std::optional<std::string> GeneratedPart(std::string_view reference) {
  const auto bounds = PartBounds(reference);
  if (!bounds) return std::nullopt;
  return std::string(reference.substr(bounds->first, bounds->second - bounds->first));
}

std::optional<std::string> WithGeneratedPart(std::string_view reference, std::string_view part) {
  const auto bounds = PartBounds(reference);
  if (!bounds) return std::nullopt;
  // The marker lines stay where they are; only the text between them is swapped for `part`.
  std::string text(reference.substr(0, bounds->first));
  text += part;
  text += reference.substr(bounds->second);
  return text;
}

// Reports names in this order: functions, then each class followed by its missing members, then
// constants, globals and library fields. A function, constant, global or library field counts as
// mentioned if it appears in backticks anywhere in the text.
std::vector<std::string> MissingNames(const Listing& listing, std::string_view reference) {
  std::vector<std::string> missing;
  const auto mentions = [&reference](const std::string& name) {
    return reference.find(Code(name)) != std::string_view::npos;
  };
  for (const Callable& f : listing.functions) {
    if (!mentions(f.name)) missing.push_back("function " + f.name);
  }
  for (const BoundClass& c : listing.classes) {
    const std::string sections = ClassSections(reference, c.name);
    // When a class has no section, its sections are empty, so each of its members is reported
    // after it as well.
    if (sections.empty()) missing.push_back("class " + c.name);
    std::set<std::string> members;
    for (const Field& f : c.fields) members.insert(f.name);
    for (const Callable& m : c.methods) members.insert(m.name);
    // The set removes duplicate names and sorts them before reporting, so a name that is both a
    // field and a method is reported only once.
    for (const std::string& m : members) {
      if (sections.find(Code(m)) == std::string::npos) missing.push_back(c.name + "." + m);
    }
  }
  for (const ConstantGroup& g : listing.constants) {
    for (const Constant& k : g.constants) {
      if (!mentions(k.name)) missing.push_back("constant " + k.name);
    }
  }
  for (const Addition& a : listing.globals) {
    if (!mentions(a.name)) missing.push_back("global " + a.name);
  }
  for (const Addition& a : listing.libraryFields) {
    if (!mentions(a.name)) missing.push_back("library field " + a.name);
  }
  return missing;
}

}  // namespace apilist
