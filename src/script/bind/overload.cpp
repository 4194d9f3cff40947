#include "script/bind/overload.h"

#include <cctype>
#include <climits>

#include "script/bind/errors.h"

namespace script::bind {

namespace {

// Registry keys of the binding's last raise: its error value and the
// position of the calling Lua code.
char g_raisedValueKey;
char g_raisedAtKey;

// Whether the first line of `message` holds a position, ":LINE:", as Lua's
// own errors and reports give one.
bool NamesAPosition(const char* message) {
  for (const char* p = message; *p != '\0' && *p != '\n'; ++p) {
    if (*p != ':') continue;
    const char* d = p + 1;
    while (std::isdigit(static_cast<unsigned char>(*d)) != 0) ++d;
    if (d != p + 1 && *d == ':') return true;
  }
  return false;
}

int PushCandidates(lua_State* L, const OverloadSet& set, const char* head) {
  std::string text = head;
  bool firstLine = true;
  for (const auto& f : set.forms) {
    if (!firstLine) text += "\n";
    firstLine = false;
    text += f->Signature(L, set.name);
  }
  lua_pushlstring(L, text.data(), text.size());
  return -1;
}

// The form with the lowest score for the `n` arguments from `first` on, run;
// no form or several with that score push the error instead.
int CallBest(lua_State* L, const OverloadSet& set, int first, int n) {
  const Overload* best = nullptr;
  int bestScore = INT_MAX;
  bool ambiguous = false;
  for (const auto& f : set.forms) {
    if (f->Arity() != n) continue;
    const int s = f->Match(L, first);
    if (s < 0) continue;
    if (s < bestScore) {
      best = f.get();
      bestScore = s;
      ambiguous = false;
    } else if (s == bestScore) {
      ambiguous = true;
    }
  }
  if (best == nullptr) return PushCandidates(L, set, "No matching overload found, candidates:\n");
  if (ambiguous) return PushCandidates(L, set, "Ambiguous, candidates:\n");
  return best->Call(L, first, n);
}

int DispatchGuarded(lua_State* L) {
  const auto* set = static_cast<const OverloadSet*>(lua_touserdata(L, lua_upvalueindex(1)));
  try {
    return set->Invoke(L);
  } catch (...) {
    return PushCurrentError(L);
  }
}

}  // namespace

int OverloadSet::Invoke(lua_State* L) const {
  const int first = 1 + skip;
  const int n = lua_gettop(L) - skip;
  if (forms.size() != 1) return CallBest(L, *this, first, n);
  // The arguments fit the only form or none: no scores to compare.
  const int r = forms.front()->Call(L, first, n);
  if (r != Overload::kNoMatch) return r;
  return PushCandidates(L, *this, "No matching overload found, candidates:\n");
}

void NoteRaise(lua_State* L) {
  if (lua_checkstack(L, 2) == 0) return;
  lua_pushlightuserdata(L, &g_raisedValueKey);
  lua_pushvalue(L, -2);
  lua_rawset(L, LUA_REGISTRYINDEX);
  lua_pushlightuserdata(L, &g_raisedAtKey);
  luaL_where(L, 1);  // level 0 is the C function raising
  lua_rawset(L, LUA_REGISTRYINDEX);
}

std::string RaisePosition(lua_State* L, int index) {
  if (index < 0) index = lua_gettop(L) + index + 1;
  if (lua_type(L, index) != LUA_TSTRING || NamesAPosition(lua_tostring(L, index))) return {};
  std::string where;
  lua_pushlightuserdata(L, &g_raisedValueKey);
  lua_rawget(L, LUA_REGISTRYINDEX);
  if (lua_rawequal(L, -1, index) != 0) {
    lua_pushlightuserdata(L, &g_raisedAtKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_type(L, -1) == LUA_TSTRING) where = lua_tostring(L, -1);
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
  return where;
}

int DispatchOverloads(lua_State* L) { return RaiseOnFailure<DispatchGuarded>(L); }

void PushOverloadSet(lua_State* L, OverloadSet* set) {
  lua_pushlightuserdata(L, set);
  lua_pushcclosure(L, &DispatchOverloads, 1);
}

void AddFunction(lua_State* L, const char* name, std::unique_ptr<Overload> form) {
  Registry& r = Registry::Of(L);
  OverloadSet*& set = r.functions[name];
  if (set == nullptr) {
    set = r.Keep(std::make_unique<OverloadSet>());
    set->name = name;
    PushOverloadSet(L, set);
    lua_setglobal(L, name);
  }
  set->forms.push_back(std::move(form));
}

}  // namespace script::bind
