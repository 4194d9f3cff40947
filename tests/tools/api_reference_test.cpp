// The authors' reference (content/REFERENCE.md) against the script API the
// program binds, as tools/apilist lists it: every bound name is in the
// reference, its listing part is the one the tool makes now, a name taken
// out is reported, and the listing reads the registrations right.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "api/api.h"
#include "api_listing.h"
#include "reference_text.h"
#include "script/script.h"

namespace {

// Builds the listing once for the whole test program: the static is filled on the first call by
// starting the singleton script host with the program's registrations and reading it back, so
// later tests reuse the same host and listing.
const apilist::Listing& BoundApi() {
  static const apilist::Listing listing = [] {
    script::Script& host = script::Script::Instance();
    host.Init(api::ScriptApi());
    return apilist::ListApi(host.state());
  }();
  return listing;
}

// The reference comes from QV_SOURCE_DIR when that is set and from the working directory
// otherwise. EXPECT is used rather than ASSERT because this function returns a value, so a file
// that cannot be read is reported and the test goes on with whatever text was read.
std::string Reference() {
  const char* source = std::getenv("QV_SOURCE_DIR");
  const std::string path = std::string(source != nullptr ? source : ".") + "/content/REFERENCE.md";
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << "cannot read " << path;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Puts each name on its own indented line so that a failure message can list them.
std::string Lines(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& n : names) text += "\n  " + n;
  return text;
}

// `text` with every occurrence of `from` replaced by `to`.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  // The next search starts after the text just put in, so a `to` that contains `from` is not
  // replaced again and the loop ends.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Searches the bound classes by name and gives null when no class has that name.
const apilist::BoundClass* FindClass(const std::string& name) {
  for (const apilist::BoundClass& c : BoundApi().classes) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

TEST(ApiReference, NamesEveryBoundName) {
  const std::vector<std::string> missing = apilist::MissingNames(BoundApi(), Reference());
  // A message saying what is missing and how to remake the listing.
  EXPECT_TRUE(missing.empty()) << "content/REFERENCE.md misses" << Lines(missing)
                               << "\nremake its listing: build/tools/apilist/apilist --write "
                                  "content/REFERENCE.md";
}

TEST(ApiReference, HoldsTheCurrentListing) {
  const std::optional<std::string> part = apilist::GeneratedPart(Reference());
  // The markers must be there before the part between them can be compared, so a missing marker
  // stops the test.
  ASSERT_TRUE(part.has_value()) << "content/REFERENCE.md has lost its marker lines";
  EXPECT_TRUE(*part == apilist::RenderListing(BoundApi()))
      << "the listing in content/REFERENCE.md is not the current one; remake it: "
         "build/tools/apilist/apilist --write content/REFERENCE.md";
}

// Each kind of name, its every mention taken out of the reference, is
// reported, and nothing else is.
TEST(ApiReference, ReportsANameTakenOut) {
  // One reference text is read once, and each case replaces every mention of one name in it with
  // `gone`.
  const std::string reference = Reference();
  const struct {
    const char* mention;
    const char* reported;
  } cases[] = {
      {"`CreateBulletAim`", "function CreateBulletAim"},
      {"`SceneActorsTest1`", "class SceneActorsTest1"},
      {"`laserAngle`", "BulletLaser.laserAngle"},
      {"`FadeOut`", "BulletLaser.FadeOut"},
      {"`SOUND_ACV`", "constant SOUND_ACV"},
      {"`repl_from`", "global repl_from"},
      {"`string.split`", "library field string.split"},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> missing =
        apilist::MissingNames(BoundApi(), ReplaceAll(reference, c.mention, "`gone`"));
    // A name taken out must be reported first; the message lists everything that was reported.
    ASSERT_FALSE(missing.empty()) << c.mention;
    EXPECT_EQ(missing.front(), c.reported) << c.mention << Lines(missing);
    // Taking out a class's name also takes away its sections, so each of its members is reported
    // after the class itself. Only the other kinds must report exactly one name.
    if (std::string(c.reported).rfind("class ", 0) != 0) {
      EXPECT_EQ(missing.size(), 1u) << c.mention << Lines(missing);
    }
  }
  // A member named only outside its class's sections counts as missing.
  const std::string moved =
      ReplaceAll(reference, "| `laserAngle` |", "| `gone` |") + "\n## Elsewhere\n\n`laserAngle`\n";
  // The table row for `laserAngle` is changed, and the name is added again under a heading that
  // does not name BulletLaser. A plain search of the text finds it, but the search within the
  // class's sections does not, so only the member is reported.
  const std::vector<std::string> missing = apilist::MissingNames(BoundApi(), moved);
  EXPECT_EQ(missing, std::vector<std::string>{"BulletLaser.laserAngle"});
}

TEST(ApiReference, ListsWhatTheHostBinds) {
  const apilist::Listing& api = BoundApi();
  // These counts are fixed to the present registrations, so any class or constant that is added or
  // removed means updating these numbers.
  ASSERT_EQ(api.classes.size(), 29u);
  EXPECT_EQ(api.classes.front().name, "Point2DF");
  EXPECT_EQ(api.classes.back().name, "lque");
  size_t constants = 0;
  // Adds up the constants over every group.
  for (const apilist::ConstantGroup& g : api.constants) constants += g.constants.size();
  EXPECT_EQ(constants, 457u);
  // Nothing fell through the groups.
  EXPECT_NE(api.constants.back().title, "Other constants");

  // Own members only, with the base named; read-only and types as bound.
  const apilist::BoundClass* bullet = FindClass("Bullet");
  const apilist::BoundClass* laser = FindClass("BulletLaser");
  const apilist::BoundClass* player = FindClass("Player");
  // Every field check below goes through these pointers, so a class that is not bound stops the
  // test here.
  ASSERT_TRUE(bullet && laser && player);
  // These are only the fields and methods the class owns. The members it takes from its bases are
  // not counted.
  EXPECT_EQ(bullet->fields.size(), 38u);
  EXPECT_EQ(bullet->methods.size(), 20u);
  EXPECT_EQ(laser->bases, std::vector<std::string>{"Bullet"});
  EXPECT_EQ(laser->fields.size(), 4u);
  EXPECT_EQ(player->fields.size(), 10u);
  const struct {
    const apilist::BoundClass* cls;
    const char* field;
    const char* type;
    bool writable;
  } fields[] = {
      {bullet, "x", "number", true},
      {bullet, "animType", "integer", false},
      {bullet, "parent", "Bullet or nil", true},
      {bullet, "color", "ColorF", true},
      {bullet, "vars", "any value", true},
      {bullet, "tag", "string or nil", true},
      {bullet, "text", "string", true},
      {player, "continued", "integer", false},
      {FindClass("Game"), "player", "Player", false},
      {FindClass("Game"), "gameScene", "SceneActorsTest1 or nil", false},
  };
  // Each expected field is looked up by name in its class; its type word and its access must
  // match.
  for (const auto& f : fields) {
    ASSERT_NE(f.cls, nullptr) << f.field;
    const auto it = std::find_if(f.cls->fields.begin(), f.cls->fields.end(),
                                 [&f](const apilist::Field& x) { return x.name == f.field; });
    ASSERT_NE(it, f.cls->fields.end()) << f.cls->name << "." << f.field;
    EXPECT_EQ(it->type, f.type) << f.cls->name << "." << f.field;
    EXPECT_EQ(it->writable, f.writable) << f.cls->name << "." << f.field;
  }

  // Overload forms, the receiver left out of a method's arguments.
  const auto forms = [&api](const std::string& name) -> const apilist::Callable* {
    for (const apilist::Callable& f : api.functions) {
      if (f.name == name) return &f;
    }
    return nullptr;
  };
  // The checks below dereference these results, so a missing function stops the test.
  ASSERT_TRUE(forms("Create") && forms("random") && forms("_bullet"));
  EXPECT_EQ(forms("Create")->forms.size(), 4u);
  EXPECT_EQ(forms("random")->forms.size(), 2u);
  EXPECT_EQ(forms("_bullet")->forms.front().result, "Bullet or nil");
  const auto speedChange =
      std::find_if(bullet->methods.begin(), bullet->methods.end(),
                   [](const apilist::Callable& m) { return m.name == "SpeedChange"; });
  ASSERT_NE(speedChange, bullet->methods.end());
  // The second form of SpeedChange lists only the arguments a script passes, because the receiver
  // is taken out.
  ASSERT_EQ(speedChange->forms.size(), 2u);
  EXPECT_EQ(speedChange->forms[1].params, (std::vector<std::string>{"number", "integer"}));

  // What the host adds to plain Lua: `game`, and math.random replaced.
  const auto has = [](const std::vector<apilist::Addition>& list, const std::string& name,
                      const std::string& what) {
    // True when some entry has both the given name and the given description.
    return std::any_of(list.begin(), list.end(), [&](const apilist::Addition& a) {
      return a.name == name && a.what == what;
    });
  };
  EXPECT_TRUE(has(api.globals, "game", "Game object"));
  EXPECT_TRUE(has(api.libraryFields, "math.random", "replaced function"));
}

}  // namespace
