/*
 * Reads the script API back out of a Lua state that the host has filled. ListApi takes the classes
 * from the binding registry in registry order, puts the constant table into titled groups, and
 * walks the global table. It compares each global it did not already list against a fresh Lua
 * state that has only the standard libraries open, so it can find what the host added or replaced.
 * Along the way every binding signature is split into forms, and TypeWord turns each type into the
 * reference's word. The result is sorted by name wherever the Lua table order would otherwise
 * decide it.
 */
#include "api_listing.h"

#include <lua.hpp>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "script/bind/class.h"
#include "script/bind/object.h"
#include "script/bind/overload.h"
#include "script/constant_table.h"

namespace apilist {

namespace {

namespace bind = script::bind;

// The parts of a binding signature "RESULT NAME(P1, P2)", or "NAME(P1, P2)"
// for a constructor.
Form ParseSignature(const std::string& signature, const std::string& name, bool constructor,
                    bool dropReceiver) {
  // For a non-constructor the search pattern is " NAME(". The text before that pattern is the
  // result type, and the text up to the last ')' holds the parameters, split on ", ". For example,
  // "void SpeedChange(Bullet*, float, int)" with dropReceiver set gives the result "" and the
  // params number and integer. When the pattern is not found, the form comes back empty.
  Form form;
  const std::string opening = (constructor ? "" : " ") + name + "(";
  const size_t at = signature.find(opening);
  if (at == std::string::npos) return form;
  if (!constructor) form.result = TypeWord(signature.substr(0, at), false);
  const size_t first = at + opening.size();
  const std::string params = signature.substr(first, signature.rfind(')') - first);
  for (size_t start = 0; start < params.size();) {
    size_t end = params.find(", ", start);
    if (end == std::string::npos) end = params.size();
    form.params.push_back(TypeWord(params.substr(start, end - start), true));
    // Steps past the ", " separator. At the last parameter, end is the size of the text, so start
    // goes past it and the loop ends.
    start = end + 2;
  }
  // Methods receive their object as the first argument, and the reference does not list it as an
  // argument.
  if (dropReceiver && !form.params.empty()) form.params.erase(form.params.begin());
  return form;
}

// Gives one Form for each registered form of the set, in the order they were registered.
std::vector<Form> Forms(lua_State* L, const bind::OverloadSet& set, bool constructor,
                        bool dropReceiver) {
  std::vector<Form> forms;
  for (const auto& f : set.forms) {
    forms.push_back(ParseSignature(f->Signature(L, set.name), set.name, constructor, dropReceiver));
  }
  return forms;
}

// The overload set behind a value that is a bound function, or null.
const bind::OverloadSet* BoundFunction(lua_State* L, int idx) {
  // Only functions that the binding dispatches hold an overload set; it is stored in their first
  // upvalue as userdata. Any other value gives null.
  if (lua_tocfunction(L, idx) != &bind::DispatchOverloads) return nullptr;
  if (lua_getupvalue(L, idx, 1) == nullptr) return nullptr;
  const auto* set = static_cast<const bind::OverloadSet*>(lua_touserdata(L, -1));
  // lua_getupvalue pushed the upvalue, so it is popped here to leave the stack as it was.
  lua_pop(L, 1);
  return set;
}

// Collects the class's base names, its constructor forms, its own properties from the members
// table in the registry, and its methods.
BoundClass DescribeClass(lua_State* L, const bind::ClassInfo& info) {
  BoundClass c;
  c.name = info.name;
  for (const bind::BaseLink& b : info.bases) c.bases.push_back(b.base->name);
  if (info.constructors != nullptr) c.constructors = Forms(L, *info.constructors, true, false);
  // Members hold properties as light userdata and methods as functions; the
  // members of the bases are copied in, so only those the class owns count.
  lua_rawgeti(L, LUA_REGISTRYINDEX, info.members);
  // Walks the members table with lua_next: each value is popped and the key is kept for the next
  // step.
  lua_pushnil(L);
  while (lua_next(L, -2) != 0) {
    if (lua_type(L, -1) == LUA_TLIGHTUSERDATA) {
      const auto* p = static_cast<const bind::Property*>(lua_touserdata(L, -1));
      // Properties copied in from a base point to the base's ClassInfo, so this check keeps only
      // the class's own properties.
      if (p->owner == &info) {
        const bool writable = p->writable();
        // Writability is passed as the parameter flag, so a writable "const char*" field reads
        // "string or nil", because a script can assign nil to it.
        c.fields.push_back(Field{p->name, TypeWord(p->TypeName(L), writable), writable});
      }
    }
    lua_pop(L, 1);
  }
  // Pops the members table, leaving the stack as it was when the call began.
  lua_pop(L, 1);
  for (const auto& [name, set] : info.methods) {
    // Methods are always described without their receiver.
    c.methods.push_back(Callable{name, Forms(L, *set, false, true)});
  }
  // Fields come from lua_next, whose order is not fixed, so sorting by name keeps the output the
  // same from one run to the next.
  std::sort(c.fields.begin(), c.fields.end(),
            [](const Field& a, const Field& b) { return a.name < b.name; });
  std::sort(c.methods.begin(), c.methods.end(),
            [](const Callable& a, const Callable& b) { return a.name < b.name; });
  return c;
}

// The groups of the constant table, in the order the reference lists them.
// A name goes to the first group that takes it.
struct GroupRule {
  // The group heading, as it appears in the reference.
  const char* title;
  // Decides from a constant's name and value whether this group takes it.
  bool (*takes)(const std::string& name, int32_t value);
};

// rfind starting at position 0 can only match at the beginning, so this is a prefix test.
bool Starts(const std::string& name, const char* prefix) { return name.rfind(prefix, 0) == 0; }
bool IsActorType(const std::string& n) { return Starts(n, "BULLET_"); }

// The order of the rules decides the group, because a name goes to the first rule that takes it.
// ANIM_ENEMY_ names must come before the catch-all "ANIM_" rule. A BULLET_ value with both 0x100
// and 0x80 set, such as 0x180, would also pass the enemies test, so bosses must come first. ITEM,
// SHOT and BOMB must be caught before the rule that takes any name without an underscore.
constexpr GroupRule kGroups[] = {
    {"Play field", [](const std::string& n,
                      int32_t) { return Starts(n, "FIELD_") || n == "MARGIN" || n == "BOMB_MAX"; }},
    {"Texture slots", [](const std::string& n, int32_t) { return Starts(n, "TEXTURE_"); }},
    {"Sound slots", [](const std::string& n, int32_t) { return Starts(n, "SOUND_"); }},
    {"Animation types: enemies",
     [](const std::string& n, int32_t) { return Starts(n, "ANIM_ENEMY_"); }},
    {"Animation types: items",
     [](const std::string& n, int32_t) { return Starts(n, "ANIM_ITEM_"); }},
    {"Animation types: effects",
     [](const std::string& n, int32_t) { return Starts(n, "ANIM_EFFECT_"); }},
    {"Animation types: player shots",
     [](const std::string& n, int32_t) { return Starts(n, "ANIM_SHOT_"); }},
    {"Animation types: bullets",
     [](const std::string& n, int32_t) { return Starts(n, "ANIM_BULLET_"); }},
    {"Animation types: background objects",
     [](const std::string& n, int32_t) { return Starts(n, "ANIM_BGOBJ_"); }},
    {"Animation types: none, gauges, player, options and bombs",
     [](const std::string& n, int32_t) { return Starts(n, "ANIM_"); }},
    {"Actor types: bosses",
     [](const std::string& n, int32_t v) { return IsActorType(n) && (v & 0x180) == 0x180; }},
    {"Actor types: enemies",
     [](const std::string& n, int32_t v) { return IsActorType(n) && (v & 0x100) != 0; }},
    {"Actor types: items",
     [](const std::string& n, int32_t v) { return IsActorType(n) && (v & 0x200) != 0; }},
    {"Actor types: effects",
     [](const std::string& n, int32_t v) { return IsActorType(n) && (v & 0x400) != 0; }},
    {"Actor types: player shots",
     [](const std::string& n, int32_t v) { return IsActorType(n) && (v & 0x800) != 0; }},
    {"Actor types: bombs",
     [](const std::string& n, int32_t v) { return IsActorType(n) && (v & 0x2000) != 0; }},
    {"Actor types without a category",
     [](const std::string& n, int32_t) { return IsActorType(n); }},
    {"Result states", [](const std::string& n, int32_t) { return Starts(n, "RS_"); }},
    {"Actor list kinds besides ENEMY, BULLET and EFFECT",
     [](const std::string& n, int32_t) { return n == "ITEM" || n == "SHOT" || n == "BOMB"; }},
    {"Stage event types (ENEMY, BULLET and EFFECT are also the list kinds 0 to 2)",
     [](const std::string& n, int32_t) { return n.find('_') == std::string::npos; }},
    {"Text alignment", [](const std::string& n, int32_t) { return Starts(n, "TEXTALIGN_"); }},
    {"Draw priorities", [](const std::string& n, int32_t) { return Starts(n, "PRIORITY_"); }},
    {"Controller buttons",
     [](const std::string& n, int32_t) { return Starts(n, "CONTROLLER_BUTTON_"); }},
    {"Blend modes", [](const std::string& n, int32_t) { return Starts(n, "AB_"); }},
    {"Player states", [](const std::string& n, int32_t) { return Starts(n, "PLAYER_STATE_"); }},
    {"Laser modes", [](const std::string& n, int32_t) { return Starts(n, "LASER_"); }},
    {"Parent-sync modes", [](const std::string& n, int32_t) { return Starts(n, "SYNC_"); }},
    {"Other constants", [](const std::string&, int32_t) { return true; }},
};

// Starts with one empty group per rule, in rule order, and puts each constant into the first group
// that takes it. The entries map gives the constants in name order. Empty groups are then dropped,
// and each group is sorted by value, with ties broken by name.
std::vector<ConstantGroup> GroupConstants(const std::map<std::string, int32_t>& entries) {
  std::vector<ConstantGroup> groups;
  for (const GroupRule& rule : kGroups) groups.push_back(ConstantGroup{rule.title, {}});
  for (const auto& [name, value] : entries) {
    for (size_t i = 0; i < std::size(kGroups); ++i) {
      if (kGroups[i].takes(name, value)) {
        groups[i].constants.push_back(Constant{name, value});
        break;
      }
    }
  }
  // Groups no constant went into are dropped, so the "Other constants" group shows up only when
  // some name matched no other rule.
  std::erase_if(groups, [](const ConstantGroup& g) { return g.constants.empty(); });
  for (ConstantGroup& g : groups) {
    std::sort(g.constants.begin(), g.constants.end(), [](const Constant& a, const Constant& b) {
      // Compares by value first and then by name, so two constants with the same value, such as 3,
      // are ordered by name.
      return std::tie(a.value, a.name) < std::tie(b.value, b.name);
    });
  }
  return groups;
}

// What a Lua value is, in a word.
std::string Kind(lua_State* L, int idx) {
  // A userdata whose metatable has a string __metatable field is named after that string, giving
  // for example "Game object". Any other value gets its Lua type name. luaL_getmetafield pushes a
  // value only when it returns non-zero, so the pop happens only in that case.
  if (lua_type(L, idx) == LUA_TUSERDATA && luaL_getmetafield(L, idx, "__metatable") != 0) {
    std::string kind = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : "";
    lua_pop(L, 1);
    if (!kind.empty()) return kind + " object";
  }
  return luaL_typename(L, idx);
}

// Whether the value at `idx` of `L` is not the same as the value at `pidx`
// of `plain`, where only functions can be told apart across two states: C
// functions by their address, a Lua function is never one of the libraries'.
bool Replaced(lua_State* L, int idx, lua_State* plain, int pidx) {
  if (lua_type(L, idx) != lua_type(plain, pidx)) return true;
  if (lua_type(L, idx) != LUA_TFUNCTION) return false;
  const lua_CFunction f = lua_tocfunction(L, idx);
  // A Lua function, which has no C address, always counts as replaced. A C function counts as
  // replaced when its address differs from the one in the plain state.
  return f == nullptr || f != lua_tocfunction(plain, pidx);
}

// The fields of the library table on top of `L` that are new or replaced
// against the one on top of `plain`, named "library.field".
void CompareLibrary(lua_State* L, lua_State* plain, const std::string& library,
                    std::vector<Addition>& out) {
  // Expects the library table on top of L and the plain library on top of plain, and leaves both
  // stacks as it found them. Keys that are not strings are skipped.
  lua_pushnil(L);
  while (lua_next(L, -2) != 0) {
    if (lua_type(L, -2) == LUA_TSTRING) {
      const std::string field = lua_tostring(L, -2);
      lua_getfield(plain, -1, field.c_str());
      // A field the plain library lacks is new and is reported under its kind. A field it has is
      // reported only when it was replaced.
      if (lua_isnil(plain, -1)) {
        out.push_back(Addition{library + "." + field, Kind(L, -1)});
      } else if (Replaced(L, -1, plain, -1)) {
        out.push_back(Addition{library + "." + field, "replaced " + Kind(L, -1)});
      }
      lua_pop(plain, 1);
    }
    lua_pop(L, 1);
  }
}

}  // namespace

// Looks up the fixed words first; "void" maps to "" and so means no result. Then
// std::shared_ptr<T> gives T, and a pointer "Bullet*" gives "Bullet or nil". Any other name, such
// as a class name, is kept as it is.
std::string TypeWord(const std::string& name, bool param) {
  static const std::map<std::string, std::string> kWords = {
      {"void", ""},
      {"int", "integer"},
      {"unsigned char", "integer (its low 8 bits)"},
      {"float", "number"},
      {"bool", "boolean"},
      {"std::string", "string"},
      {"object", "any value"},
      {"__int64", "64-bit integer (no conversion: unusable)"},
  };
  if (const auto it = kWords.find(name); it != kWords.end()) return it->second;
  // A text parameter also accepts nil, but a text result is always a string.
  if (name == "const char*") return param ? "string or nil" : "string";
  const std::string shared = "std::shared_ptr<";
  if (Starts(name, shared.c_str()) && name.back() == '>') {
    return name.substr(shared.size(), name.size() - shared.size() - 1);
  }
  if (!name.empty() && name.back() == '*') return name.substr(0, name.size() - 1) + " or nil";
  return name;
}

Listing ListApi(lua_State* L) {
  Listing listing;
  // Classes come in registry order, which the header describes as bases first. Their names are
  // remembered so that their global tables are skipped below.
  const bind::Registry& registry = bind::Registry::Of(L);
  std::set<std::string> classNames;
  for (const bind::ClassInfo* info : registry.ordered()) {
    listing.classes.push_back(DescribeClass(L, *info));
    classNames.insert(info->name);
  }
  const auto& constants = script::ConstantTable::Instance().entries();
  listing.constants = GroupConstants(constants);

  // A fresh state with only the standard libraries open is the baseline for spotting what the host
  // added or replaced. It is closed once the walk is done.
  lua_State* plain = luaL_newstate();
  luaL_openlibs(plain);
  // In Lua 5.1 the globals table sits at LUA_GLOBALSINDEX. It is pushed here so that lua_next can
  // walk it.
  lua_pushvalue(L, LUA_GLOBALSINDEX);
  lua_pushnil(L);
  while (lua_next(L, -2) != 0) {
    // Keys that are not strings are skipped. Only the value is popped, so the key is left for
    // lua_next.
    if (lua_type(L, -2) != LUA_TSTRING) {
      lua_pop(L, 1);
      continue;
    }
    const std::string name = lua_tostring(L, -2);
    if (const bind::OverloadSet* set = BoundFunction(L, -1)) {
      listing.functions.push_back(Callable{name, Forms(L, *set, false, false)});
    } else if (classNames.count(name) != 0 && lua_istable(L, -1)) {
      // Listed from the registry, in its order.
    } else if (constants.count(name) != 0 && lua_type(L, -1) == LUA_TNUMBER) {
      // Listed from the constant table, by group.
    } else if (name != "_G" && name != "package") {
      // A global the plain state lacks is new. When both values are tables they are compared field
      // by field as a library. Otherwise the global is reported only when it was replaced.
      lua_getglobal(plain, name.c_str());
      if (lua_isnil(plain, -1)) {
        listing.globals.push_back(Addition{name, Kind(L, -1)});
      } else if (lua_istable(L, -1) && lua_istable(plain, -1)) {
        CompareLibrary(L, plain, name, listing.libraryFields);
      } else if (Replaced(L, -1, plain, -1)) {
        listing.globals.push_back(Addition{name, "replaced " + Kind(L, -1)});
      }
      // Pops the plain state's value; L's value is popped just below, which again leaves the key
      // for lua_next.
      lua_pop(plain, 1);
    }
    lua_pop(L, 1);
  }
  // Pops the globals table that was pushed before the walk.
  lua_pop(L, 1);
  lua_close(plain);

  // lua_next visits globals in no fixed order, so sorting makes the listing the same from one run
  // to the next, and the --check comparison depends on that.
  const auto byName = [](const auto& a, const auto& b) { return a.name < b.name; };
  std::sort(listing.functions.begin(), listing.functions.end(), byName);
  std::sort(listing.globals.begin(), listing.globals.end(), byName);
  std::sort(listing.libraryFields.begin(), listing.libraryFields.end(), byName);
  return listing;
}

}  // namespace apilist
